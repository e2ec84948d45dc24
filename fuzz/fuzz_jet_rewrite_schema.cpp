// The Jet rewriter against a schema (DDL and date typing read the tables): any text is either
// rewritten or refused with DbError, in bounded time, and what it gives SQLite must be one
// statement SQLite can at least be asked to prepare. Nothing is run, so the schema stays.

#include "fuzz/FuzzSupport.h"
#include "fuzz/SchemaFixture.h"
#include "platform/db/DbError.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/JetSql.h"

#include <sqlite3.h>

namespace {

sqlite3* schemaDb() {
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        fuzz::require(sqlite3_open(":memory:", &handle) == SQLITE_OK, "in-memory database opens");
        platform::db::jet::registerFunctions(handle);
        for (const QString& sql : fuzz::schemaStatements())
            for (const QString& statement : platform::db::jet::rewrite(handle, sql))
                fuzz::require(sqlite3_exec(handle, statement.toUtf8().constData(), nullptr, nullptr,
                                           nullptr) == SQLITE_OK,
                              "schema statement runs");
        return handle;
    }();
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sqlite3* db = schemaDb();
    platform::db::jet::Rewritten result;
    try {
        result = platform::db::jet::rewriteStatement(db, fuzz::text(data, size));
    } catch (const platform::db::DbError&) {
        return 0;
    }
    for (const QString& statement : result.statements) {
        const QByteArray utf8 = statement.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
        sqlite3_finalize(stmt);
    }
    return 0;
}
