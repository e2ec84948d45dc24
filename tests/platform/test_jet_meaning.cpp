// Jet's meaning where SQLite's differs, end to end through Connection: typos give a clear error,
// + joins texts, Turkish comparison of expressions, division by zero, comparisons as values,
// texts that are no numbers in arithmetic, and text parameters bound into typed columns.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RecordSet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;
using platform::db::RecordSet;

namespace {

class JetMeaning : public ::testing::Test {
protected:
    void SetUp() override {
        const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                           dir.filePath(QStringLiteral("meaning.fdb")) + QStringLiteral(";");
        Connection::createJetDatabase(cs);
        conn.setConnectionString(cs);
        conn.open();
        conn.execute(
            QStringLiteral("CREATE TABLE T (ID COUNTER PRIMARY KEY, AD NVARCHAR(50), KOD NVARCHAR(10), "
                           "BORC FLOAT, ADET INTEGER, TARIH DATETIME, AKTIF BIT)"));
    }

    QVariant scalar(const QString& sql, const Params& params = {}) {
        const RecordSet rs = conn.executeQuery(sql, params);
        if (rs.rows.isEmpty() || rs.rows[0].isEmpty())
            return {};
        return rs.rows[0][0];
    }

    QStringList column(const QString& sql, const Params& params = {}) {
        QStringList out;
        for (const auto& row : conn.executeQuery(sql, params).rows)
            out << row.value(0).toString();
        return out;
    }

    QTemporaryDir dir;
    Connection conn;
};

// The message of the DbError that sql raises; empty when it raises none.
QString errorOf(Connection& conn, const QString& sql, const Params& params = {}) {
    try {
        conn.executeQuery(sql, params);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST_F(JetMeaning, TyposGiveAClearErrorNeverAFreezeOrCrash) {
    // each one once looped, crashed or read past the tokens in the rewriter
    for (const char* sql : {"SELECT 1 +", "SELECT a -", "SELECT END + 'a'", "SELECT ) + 'x'",
                            "DELETE FROM a. INNER JOIN b ON 1", "DISTINCTROW", "SELECT 1 &", "SELECT & 1",
                            "SELECT 1 / ", "SELECT - ", "SELECT (", "UPDATE T INNER JOIN", "SELECT TOP",
                            "DELETE T.* FROM", "SELECT CASE END + 'a'", "SELECT ((1) + 'a'"}) {
        EXPECT_FALSE(errorOf(conn, QString::fromUtf8(sql)).isEmpty()) << sql;
    }
}
