/*
 * Builds a menu of account titles from one query on the company-period account table. Each action
 * carries that row's CARIID as data, so the caller can look up the chosen account.
 */
#include "data/forms/DBPopup.h"

#include "data/FonkDB.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

using platform::db::RecordSet;

QMenu* fnk_DBPopup(TFonkDB& fonk, QWidget* parent, bool showAtCursor) {
    const std::optional<RecordSet> rs = fonk.fnk_ExecSQLf(QStringLiteral("Select CARIID,UNVAN from ") +
                                                          sirketDonemTablosu("CHKART") + QStringLiteral(" "));
    // An empty optional means the query failed, and no menu is made.
    if (!rs)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("DBPopup"));
    for (int row = 0; row < rs->rows.size(); ++row) {
        QAction* action = menu->addAction(rs->value(row, QStringLiteral("UNVAN")).toString());
        action->setData(rs->value(row, QStringLiteral("CARIID")));
    }
    // popup does not block, so the menu comes back while it is still open.
    if (showAtCursor)
        menu->popup(QCursor::pos());
    return menu;
}
