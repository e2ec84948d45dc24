/*
 * Keeps one Connection to the constant-definitions file, owned by frmData as its child
 * "AdoConnSabit", and opens queries on it. baglanti finds or creates that child and points it at
 * the current folder's file. listeAc opens the connection when needed, then hands the query to
 * FonkDB's fnk_tblOPEN.
 */
#include "data/SabitListe.h"

#include "data/FonkDB.h"
#include "data/frmData.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"

#include <exception>

namespace sabitliste {

platform::db::Connection* baglanti() {
    if (frmData == nullptr)
        return nullptr;
    const QString ad = QStringLiteral("AdoConnSabit");
    auto* conn = frmData->findChild<platform::db::Connection*>(ad, Qt::FindDirectChildrenOnly);
    if (conn == nullptr) {
        conn = new platform::db::Connection(frmData);
        conn->setObjectName(ad);
    }
    const QString connStr = frmData->fnk_connStrVariableDb(QLatin1String(kDosyaAdi));
    // Closing before the string changes keeps an open connection from staying on the previous
    // folder's file; when the string is unchanged, an open connection is left as it is.
    if (conn->connectionString() != connStr) {
        conn->close();
        conn->setConnectionString(connStr);
    }
    return conn;
}

bool listeAc(platform::db::Query& query, const QString& sql) {
    platform::db::Connection* conn = baglanti();
    if (conn == nullptr || FonkDB == nullptr)
        return false;
    try {
        if (!conn->isOpen())
            conn->open();
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(QStringLiteral("Sabit tanımlar dosyası açılamadı.\r") +
                                           platform::errorText(e),
                                       platform::dialogs::DialogType::Error);
        return false;
    }
    // The query is closed before it is moved onto this connection, so no earlier result set stays
    // attached.
    query.close();
    query.setConnection(conn);
    query.setSql(sql);
    return FonkDB->fnk_tblOPEN(&query);
}

} // namespace sabitliste
