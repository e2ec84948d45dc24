/*
 * Shows the rows of system_log in a read-only grid, with a detail pane under it. The constructor
 * builds the buttons, the grid whose columns come from gridColumns(), and the read-only detail
 * fields. LİSTELE runs btnAraClick, which opens its own connection on each click, reads every row
 * newest first and makes one item per cell. Moving the current cell runs showCurrentRow, which
 * copies that row's displayed text into the detail fields, so the pane reads only what the grid
 * shows. fnk_addEvent just forwards to systemlog::addEvent.
 */
#include "data/forms/frmSystemLOG.h"

#include "data/SystemLog.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using platform::db::Connection;

namespace {

// Date and date-time values are formatted with the "dd.MM.yyyy" pattern, with " HH:mm:ss" added
// only when withTime is set. Every other value goes through QVariant::toString, so a null value
// shows as empty text.
QString displayText(const QVariant& value, bool withTime) {
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate) {
        const QDateTime dt = value.toDateTime();
        return dt.toString(withTime ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
    }
    return value.toString();
}

} // namespace

TfrmSystemLOG::TfrmSystemLOG(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSystemLOG"));
    setWindowTitle(QStringLiteral("Sistem Olay Kayıtları"));

    btnAra = new QPushButton(QStringLiteral("LİSTELE"), this);
    btnAra->setObjectName(QStringLiteral("btnAra"));
    btnKapat = new QPushButton(QStringLiteral("KAPAT"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));

    grdSystemLog = new QTableWidget(this);
    grdSystemLog->setObjectName(QStringLiteral("grdSystemLog"));
    // The column count and the header labels come from the same static list. This keeps grid
    // column c equal to gridColumns()[c], which btnAraClick and showCurrentRow both rely on.
    grdSystemLog->setColumnCount(static_cast<int>(gridColumns().size()));
    grdSystemLog->setHorizontalHeaderLabels(gridColumns());
    grdSystemLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSystemLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSystemLog->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSystemLog->horizontalHeader()->setStretchLastSection(true);

    dbTARIH = formkit::lineEdit("dbTARIH", this, true);
    dbSAAT = formkit::lineEdit("dbSAAT", this, true);
    dbMODULKODU = formkit::lineEdit("dbMODULKODU", this, true);
    dbTABLOADI = formkit::lineEdit("dbTABLOADI", this, true);
    dbACIKLAMA = new QPlainTextEdit(this);
    dbACIKLAMA->setObjectName(QStringLiteral("dbACIKLAMA"));
    dbACIKLAMA->setReadOnly(true);

    auto* detail = new QFormLayout;
    detail->addRow(QStringLiteral("Tarih"), dbTARIH);
    detail->addRow(QStringLiteral("Saat"), dbSAAT);
    detail->addRow(QStringLiteral("Modül"), dbMODULKODU);
    detail->addRow(QStringLiteral("Tablo"), dbTABLOADI);
    detail->addRow(QStringLiteral("Açıklama"), dbACIKLAMA);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAra);
    buttons->addStretch();
    buttons->addWidget(btnKapat);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grdSystemLog, 3);
    layout->addLayout(detail, 1);

    connect(btnAra, &QPushButton::clicked, this, [this] { btnAraClick(); });
    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    // The lambda ignores the signal's arguments and reads currentRow itself. It also fires when
    // setCurrentCell in btnAraClick moves the selection.
    connect(grdSystemLog, &QTableWidget::currentCellChanged, this, [this] { showCurrentRow(); });
}

// The list is built once on the first call. Its order is the grid's column order and header text,
// and each name is also the key used to read a value from a result row.
const QStringList& TfrmSystemLOG::gridColumns() {
    static const QStringList columns = {
        QStringLiteral("TARIH"),  QStringLiteral("SAAT"),      QStringLiteral("SEVIYEKODU"),
        QStringLiteral("LOGID"),  QStringLiteral("ACIKLAMA"),  QStringLiteral("SEVIYEID"),
        QStringLiteral("USERID"), QStringLiteral("SIRKETID"),  QStringLiteral("DONEMID"),
        QStringLiteral("RECID"),  QStringLiteral("MODULKODU"), QStringLiteral("TABLOADI"),
    };
    return columns;
}

bool TfrmSystemLOG::fnk_addEvent(const tfSystemLog& vSystemLOG) {
    return systemlog::addEvent(vSystemLOG);
}

bool TfrmSystemLOG::btnAraClick() {
    // The grid is emptied first, so a failed read leaves no rows from the previous listing.
    grdSystemLog->setRowCount(0);
    try {
        // Without the data module there is no connection string. This DbError goes to the same
        // catch and message box as a database failure.
        if (!frmData)
            throw platform::db::DbError(QStringLiteral("Veri modülü oluşturulmamış."));
        Connection conn;
        conn.setConnectionString(frmData->fnk_connStrSystemDb());
        conn.open();
        const auto rows = conn.executeQuery(QStringLiteral("select * from system_log") +
                                            QStringLiteral(" ORDER BY TARIH DESC, SAAT DESC"));
        conn.close();
        grdSystemLog->setRowCount(static_cast<int>(rows.rows.size()));
        for (int r = 0; r < rows.rows.size(); ++r) {
            for (int c = 0; c < gridColumns().size(); ++c) {
                const QString& column = gridColumns()[c];
                const QVariant value = rows.value(r, column);
                // Only the SAAT column shows the time; TARIH shows the date alone. The raw
                // QVariant is kept under Qt::UserRole beside the formatted text.
                auto* item = new QTableWidgetItem(displayText(value, column == QLatin1String("SAAT")));
                item->setData(Qt::UserRole, value);
                grdSystemLog->setItem(r, c, item);
            }
        }
        // Making the first row current selects the newest event, because of the DESC ordering, and
        // fills the detail pane.
        if (grdSystemLog->rowCount() > 0)
            grdSystemLog->setCurrentCell(0, 0);
        // Called directly so the pane also follows an empty result, where no row becomes current.
        showCurrentRow();
        return true;
    } catch (const platform::db::DbError& e) {
        // The message and the engine's text are joined with "\r". The false return tells a caller
        // the listing failed after the user has seen why.
        platform::dialogs::showMessage(QStringLiteral("Olay kayıtları okunamadı.\r") + e.message(),
                                       platform::dialogs::DialogType::Error);
        return false;
    }
}

// With no current row (-1) or no item in a cell, every field gets an empty string. Each column
// index is found by name in gridColumns, so the fields follow the grid's order.
void TfrmSystemLOG::showCurrentRow() {
    const int row = grdSystemLog->currentRow();
    const auto text = [&](const char* column) {
        const int c = static_cast<int>(gridColumns().indexOf(QLatin1String(column)));
        const QTableWidgetItem* item = row >= 0 ? grdSystemLog->item(row, c) : nullptr;
        return item ? item->text() : QString();
    };
    dbTARIH->setText(text("TARIH"));
    dbSAAT->setText(text("SAAT"));
    dbMODULKODU->setText(text("MODULKODU"));
    dbTABLOADI->setText(text("TABLOADI"));
    dbACIKLAMA->setPlainText(text("ACIKLAMA"));
}
