/*
 * Keeps one query over the company-period currency table and uses it in two ways. It fills plain
 * combos from the rows, and it hands the query itself to lookups as their list source. Both paths
 * reopen the query through reopenList, so each call reruns the SQL.
 */
#include "shell/forms/frmDovizBirimList.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QComboBox>

TfrmDovizBirimList::TfrmDovizBirimList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDovizBirimList"));
    setWindowTitle(QStringLiteral("Para Birimleri"));
    adoParaBirimList = formkit::named(new platform::db::Query(this), "adoParaBirimList");
}

TfrmDovizBirimList::~TfrmDovizBirimList() = default;

QString TfrmDovizBirimList::fnk_ParaBirimListSQL() {
    return QStringLiteral("Select * from ") + sirketDonemTablosu("dvz_PARABIRIMLIST") +
           QStringLiteral(" where AKTIF = #True and SILINDI = #False "
                          "order by VARSAYILAN, PBID");
}

bool TfrmDovizBirimList::reopenList() {
    return shell::reopenDataset(adoParaBirimList, fnk_ParaBirimListSQL());
}

bool TfrmDovizBirimList::fnk_ComboBoxLoad(QComboBox* myCombobox, bool AramaIcin) {
    if (myCombobox == nullptr)
        return false;
    // Cleared first so that repeated loads replace the items instead of adding to them.
    myCombobox->clear();
    if (AramaIcin)
        fnk_ImageComboAdd(myCombobox, QStringLiteral("TÜMÜ"), QStringLiteral("-"));
    if (reopenList()) {
        // The default currency comes from the program settings, not from a row, so it leads the
        // list ahead of the query's rows.
        const QString varsayilan = ProgramInfo.paraBirimInfo.ParaBirimID;
        fnk_ImageComboAdd(myCombobox, varsayilan, varsayilan);
        try {
            for (adoParaBirimList->first(); !adoParaBirimList->eof(); adoParaBirimList->next()) {
                const QString id = adoParaBirimList->value(QStringLiteral("PARABIRIMID")).toString();
                fnk_ImageComboAdd(myCombobox, id, id);
            }
            // Rewinds the dataset, because the same query is the list source of the lookups.
            adoParaBirimList->first();
        } catch (const platform::db::DbError&) {
            // The items added before the failure stay.
        }
    }
    // Item 0 is "TÜMÜ" in search mode and the default currency otherwise. If the list failed to
    // open and search mode is off, the combo is left empty with no selection.
    if (myCombobox->count() > 0)
        myCombobox->setCurrentIndex(0);
    return false;
}

bool TfrmDovizBirimList::fnk_dbLookupLoad(TLookupComboBox* myLookUp) {
    if (myLookUp == nullptr)
        return false;
    TLookupProperties& p = myLookUp->properties();
    p.gridMode = true;
    p.immediatePost = true;
    p.keyField = QStringLiteral("PARABIRIMID");
    p.listSource = DSParaBirimList();
    p.fixedList = true;
    // Columns are added only when the lookup has none, so repeated calls neither duplicate them
    // nor replace ones set by the caller.
    if (p.listColumns.isEmpty()) {
        p.listColumns.append({QStringLiteral("Kodu"), QStringLiteral("PARABIRIMID"), 50, true});
        p.listColumns.append({QStringLiteral("Açıklama"), QStringLiteral("Adi"), 300, true});
    }
    myLookUp->applyProperties();
    // Reopened after the properties are applied; a failure is not passed to the caller.
    reopenList();
    return false;
}
