/*
 * Lays out the diagnostics window over the data module. It shows a read-only, single-row-select
 * table of the SQL history model, with a text box below that shows the selected row's third column
 * in full. TEMİZLE goes straight to the module's BTNEkle slot. Connect goes through a lambda that
 * turns a database error into an error dialog. A model reset empties the text box, because the row
 * it showed is gone.
 */
#include "data/forms/frmDataWindow.h"

#include "data/SqlHistoryModel.h"
#include "data/frmData.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmDataWindow::TfrmDataWindow(TfrmData* data, QWidget* parent)
    : QWidget(parent), m_data(data), m_model(new SqlHistoryModel(data, this)) {
    setObjectName(QStringLiteral("frmData"));
    setWindowTitle(QStringLiteral("frmData"));

    cbSQLMonitorAcik = formkit::checkBox("cbSQLMonitorAcik", QStringLiteral("SQL Monitor Açık"), this, true);
    BTNEkle = formkit::button("BTNEkle", QStringLiteral("TEMİZLE"), this);
    btnConnect = formkit::button("btnConnect", QStringLiteral("Connect"), this);
    lblDbType = formkit::label("lblDbType", QString(), this);

    cxGridSQLHistory = new QTableView(this);
    cxGridSQLHistory->setObjectName(QStringLiteral("cxGridSQLHistory"));
    cxGridSQLHistory->setModel(m_model);
    cxGridSQLHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridSQLHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGridSQLHistory->horizontalHeader()->setStretchLastSection(true);
    mmSQL = new QPlainTextEdit(this);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    mmSQL->setReadOnly(true);

    auto* tools = new QHBoxLayout;
    tools->addWidget(cbSQLMonitorAcik);
    tools->addWidget(BTNEkle);
    tools->addWidget(btnConnect);
    tools->addStretch();
    tools->addWidget(lblDbType);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(cxGridSQLHistory, 3);
    layout->addWidget(mmSQL, 1);

    // The database kind is read once, here; nothing in this window refreshes the label after a
    // later connect.
    lblDbType->setText(settingsDbType());
    connect(BTNEkle, &QPushButton::clicked, m_data, &TfrmData::BTNEkle);
    connect(btnConnect, &QPushButton::clicked, this, [this] {
        // The error is caught inside the slot so it never reaches the event loop; other exception
        // types are not caught here.
        try {
            m_data->btnConnect();
        } catch (const platform::db::DbError& e) {
            platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
        }
    });
    // The table's selection model exists only after setModel, so this connection must come after
    // it.
    connect(cxGridSQLHistory->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmDataWindow::showSelected);
    connect(m_model, &QAbstractItemModel::modelReset, mmSQL, &QPlainTextEdit::clear);
}

QString TfrmDataWindow::settingsDbType() const {
    platform::db::Query* row = m_data->adoBaglantiAyar;
    // No settings query, a closed or empty one, or one without a dbType field each give an empty
    // label rather than an error.
    if (row == nullptr || !row->isOpen() || row->isEmpty() || !row->hasField(QStringLiteral("dbType")))
        return {};
    return row->value(QStringLiteral("dbType")).toString();
}

void TfrmDataWindow::showSelected() {
    const QModelIndex current = cxGridSQLHistory->currentIndex();
    // The statement is read from column 2 of the model by position; an invalid current index
    // clears the box.
    mmSQL->setPlainText(current.isValid() ? m_model->index(current.row(), 2).data().toString() : QString());
}
