// The Jet engine end to end: each input is one statement run through platform::db::Connection
// inside a transaction that is rolled back, so every input meets the same small schema. It must
// give rows, a count or a DbError, never a crash or a hang, and never escape the transaction.
// Statements that end or leave the transaction themselves, or touch other files, are not sent:
// the harness depends on the rollback.

#include "fuzz/FuzzSupport.h"
#include "fuzz/SchemaFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetLexer.h"

#include <QTemporaryDir>

using platform::db::Connection;
using platform::db::DbError;

namespace {

struct Fixture {
    QTemporaryDir dir;
    Connection conn;

    Fixture() {
        fuzz::require(dir.isValid(), "temporary folder");
        const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                           dir.filePath(QStringLiteral("fuzz.fdb")) + QStringLiteral(";");
        Connection::createJetDatabase(cs);
        conn.setConnectionString(cs);
        conn.open();
        for (const QString& sql : fuzz::schemaStatements())
            conn.execute(sql);
    }
};

bool leavesTransaction(const QString& sql) {
    platform::db::jet::TokenList tokens;
    try {
        tokens = platform::db::jet::tokenize(sql);
    } catch (const DbError&) {
        return false;
    }
    if (tokens.isEmpty())
        return false;
    for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "ATTACH", "DETACH",
                             "VACUUM", "PRAGMA"})
        if (tokens.first().isWord(word))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const QString sql = fuzz::text(data, size);
    if (leavesTransaction(sql))
        return 0;
    Connection& conn = fixture.conn;
    conn.beginTransaction();
    try {
        conn.executeQuery(sql);
    } catch (const DbError&) {
    }
    fuzz::require(conn.transactionDepth() == 1, "statement left the transaction");
    try {
        conn.rollback();
    } catch (const DbError& e) {
        std::fprintf(stderr, "rollback: %s\n", e.what());
        fuzz::require(false, "statement ended the transaction behind the connection");
    }
    const auto rows = conn.executeQuery(QStringLiteral("SELECT COUNT(*) AS N FROM HAREKET"));
    fuzz::require(!rows.isEmpty() && rows.value(0, QStringLiteral("N")).toInt() == 2,
                  "the rollback gave the rows back");
    return 0;
}
