#include "data/forms/frmSystemLOG.h"

#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"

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
using platform::db::Params;
using platform::db::Query;

namespace {

// The id of the session's active row, 0 before login (query closed or empty).
int activeId(const Query* query, const QString& field) {
    if (!query || !query->isOpen() || query->isEmpty() || !query->hasField(field))
        return 0;
    return query->value(field).toInt();
}

// Entries are written after a save and before one (the login): the text holds for both, and
// tells the user the work itself does not need repeating.
void reportWriteFailure(const QString& reason) {
    platform::dialogs::showMessage(QStringLiteral("Olay günlüğüne yazılamadı. Yalnızca bu olayın kaydı eksik "
                                                  "kaldı; yaptığınız işlem bundan etkilenmedi.\r") +
                                       reason,
                                   platform::dialogs::DialogType::Error);
}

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
    grdSystemLog->setColumnCount(static_cast<int>(gridColumns().size()));
    grdSystemLog->setHorizontalHeaderLabels(gridColumns());
    grdSystemLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSystemLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSystemLog->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSystemLog->horizontalHeader()->setStretchLastSection(true);

    const auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        return edit;
    };
    dbTARIH = field("dbTARIH");
    dbSAAT = field("dbSAAT");
    dbMODULKODU = field("dbMODULKODU");
    dbTABLOADI = field("dbTABLOADI");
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
    connect(grdSystemLog, &QTableWidget::currentCellChanged, this, [this] { showCurrentRow(); });
}

const QStringList& TfrmSystemLOG::gridColumns() {
    static const QStringList columns = {
        QStringLiteral("TARIH"),  QStringLiteral("SAAT"),      QStringLiteral("SEVIYEKODU"),
        QStringLiteral("LOGID"),  QStringLiteral("ACIKLAMA"),  QStringLiteral("SEVIYEID"),
        QStringLiteral("USERID"), QStringLiteral("SIRKETID"),  QStringLiteral("DONEMID"),
        QStringLiteral("RECID"),  QStringLiteral("MODULKODU"), QStringLiteral("TABLOADI"),
    };
    return columns;
}

QString TfrmSystemLOG::seviyeKodu(int seviyeId, const QString& callerText) {
    switch (seviyeId) {
    case 0:
    case 1:
        return QStringLiteral("DÜŞÜK");
    case 2:
    case 3:
        return QStringLiteral("NORMAL");
    case 4:
    case 5:
        return QStringLiteral("KRİTİK");
    default:
        return callerText;
    }
}

tfSystemLog TfrmSystemLOG::logCariHareketKaydedildi(int cariHareketId) {
    tfSystemLog log;
    log.lg_seviyeid = 3;
    log.lg_modulkodu = QStringLiteral("CARI");
    log.lg_tabloadi = QStringLiteral("CARIHAREKET");
    log.lg_recid = cariHareketId;
    log.lg_aciklama = QString::number(cariHareketId) + QStringLiteral(" Nolu Cari Hareket Kaydedildi ");
    return log;
}

tfSystemLog TfrmSystemLOG::logCariHareketSilindi(int cariHareketId) {
    tfSystemLog log;
    log.lg_seviyeid = 5;
    log.lg_modulkodu = QStringLiteral("CARI");
    log.lg_tabloadi = QStringLiteral("CARIHAREKET");
    log.lg_recid = cariHareketId;
    log.lg_aciklama = QString::number(cariHareketId) + QStringLiteral(" Nolu Cari Hareket SİLİNDİ");
    return log;
}

tfSystemLog TfrmSystemLOG::logKullaniciGirisi(const QString& userName, const QString& sirketAdi,
                                              const QString& donemKodu) {
    tfSystemLog log;
    log.lg_seviyeid = 5;
    log.lg_modulkodu = QStringLiteral("LOGIN");
    log.lg_tabloadi = QStringLiteral("USERLOGIN");
    log.lg_recid = 0;
    log.lg_aciklama = userName + QStringLiteral(" Kullanıcı girişi yapıldı") + QStringLiteral("| Şirket :") +
                      sirketAdi + QStringLiteral("| Dönem :") + donemKodu;
    return log;
}

bool TfrmSystemLOG::fnk_addEvent(const tfSystemLog& vSystemLOG) {
    tfSystemLog log = vSystemLOG;
    log.lg_seviyekodu = seviyeKodu(log.lg_seviyeid, log.lg_seviyekodu);
    const QDateTime stamp = platform::clock::now();

    // The file is always an Access file, whatever the main database kind: Access dialect, no
    // translation, every text a parameter.
    static const QString sql = QStringLiteral("INSERT INTO system_log (RECID, MODULKODU, TABLOADI, SEVIYEID, "
                                              "USERID, SIRKETID, DONEMID, SEVIYEKODU, "
                                              "TARIH, SAAT, ACIKLAMA) VALUES (:RECID, :MODULKODU, :TABLOADI, "
                                              ":SEVIYEID, :USERID, :SIRKETID, :DONEMID, "
                                              ":SEVIYEKODU, :TARIH, :SAAT, :ACIKLAMA)");
    try {
        if (!frmData)
            throw platform::db::DbError(QStringLiteral("Veri modülü oluşturulmamış."));
        const Params params{
            {QStringLiteral("RECID"), log.lg_recid},
            {QStringLiteral("MODULKODU"), log.lg_modulkodu},
            {QStringLiteral("TABLOADI"), log.lg_tabloadi},
            {QStringLiteral("SEVIYEID"), log.lg_seviyeid},
            {QStringLiteral("USERID"), activeId(frmData->AKtifUser, QStringLiteral("KULLANICIID"))},
            {QStringLiteral("SIRKETID"), activeId(frmData->AktifSirket, QStringLiteral("SIRKETID"))},
            {QStringLiteral("DONEMID"), activeId(frmData->AktifDonemList, QStringLiteral("DONEMID"))},
            {QStringLiteral("SEVIYEKODU"), log.lg_seviyekodu},
            {QStringLiteral("TARIH"), QDateTime(stamp.date(), QTime(0, 0))},
            {QStringLiteral("SAAT"), stamp},
            {QStringLiteral("ACIKLAMA"), log.lg_aciklama},
        };
        // Opened anew for every entry, so several programs on one machine append under the
        // engine's own locking.
        Connection ExecCMD;
        ExecCMD.setConnectionString(frmData->fnk_connStrSystemDb());
        ExecCMD.open();
        ExecCMD.execute(sql, params);
        ExecCMD.close();
        return true;
    } catch (const platform::Error& e) {
        reportWriteFailure(e.message());
    } catch (const std::exception& e) { // not ours either: a log entry never stops its caller
        reportWriteFailure(QString::fromStdString(e.what()));
    }
    return false;
}

bool TfrmSystemLOG::btnAraClick() {
    grdSystemLog->setRowCount(0);
    try {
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
                auto* item = new QTableWidgetItem(displayText(value, column == QLatin1String("SAAT")));
                item->setData(Qt::UserRole, value);
                grdSystemLog->setItem(r, c, item);
            }
        }
        if (grdSystemLog->rowCount() > 0)
            grdSystemLog->setCurrentCell(0, 0);
        showCurrentRow();
        return true;
    } catch (const platform::db::DbError& e) {
        platform::dialogs::showMessage(QStringLiteral("Olay kayıtları okunamadı.\r") + e.message(),
                                       platform::dialogs::DialogType::Error);
        return false;
    }
}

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
