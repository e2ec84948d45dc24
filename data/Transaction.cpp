/*
 * Runs a caller's work as one transaction: it begins, runs the work, and commits when the work
 * returns true. On false or any exception it rolls back to the depth taken before beginning, so a
 * nested call undoes only its own level. Exceptions become a not-ok YazmaSonucu that carries the
 * error text.
 */
#include "data/Transaction.h"

#include "data/FonkDB.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <exception>

namespace transaction {

namespace {

YazmaSonucu hata(const std::exception& e) {
    const QString metin = platform::errorText(e);
    return {false, QStringLiteral("HATA : ") + metin, metin};
}

} // namespace

YazmaSonucu birIslemde(platform::db::Connection& conn, const std::function<bool()>& work) {
    // Read before beginning, so geriAl returns to the caller's level. For example, depth 1 inside
    // an outer transaction becomes 2 after beginning, and the rollback stops at 1.
    const int derinlik = conn.transactionDepth();
    try {
        conn.beginTransaction();
    } catch (const std::exception& e) {
        return hata(e);
    }
    try {
        if (!work()) {
            geriAl(conn, derinlik);
            // A false from the work gives a result with no message.
            return {};
        }
        conn.commit();
    } catch (const std::exception& e) {
        geriAl(conn, derinlik);
        return hata(e);
    }
    return {true, {}, {}};
}

YazmaSonucu birIslemde(const std::function<bool()>& work) {
    if (FonkDB == nullptr || FonkDB->mainConnection() == nullptr)
        return {};
    return birIslemde(*FonkDB->mainConnection(), work);
}

void geriAl(platform::db::Connection& conn, int depth) {
    try {
        while (conn.transactionDepth() > depth)
            conn.rollback();
    } catch (const std::exception&) {
        // the connection has ended the transaction itself
    }
}

} // namespace transaction
