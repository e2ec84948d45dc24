// The database kind: the stored spellings, a hand-written one mended, and the main connection's
// engine deciding the dialect once it is open.

#include "data/FonkDB.h"
#include "data/common/DbKind.h"
#include "platform/db/Connection.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <gtest/gtest.h>

namespace {

using dbkind::Kind;

// The table sets the two readers side by side. fromText accepts only the exact stored spellings
// "Access" and "msSQL" and gives Unknown for anything else. normalizedText trims the text and
// mends a known spelling written in another case, so " MSSQL " becomes "msSQL". Text it cannot
// match comes back trimmed but otherwise as written: "Oracle", "ms SQL" and "\tAccessX" become
// "AccessX".
TEST(DbKind, StoredSpellingsOnlyAndHandWrittenOnesMended) {
    const struct {
        const char* text;
        Kind exact;
        const char* normalized;
    } cases[] = {
        {"Access", Kind::Access, "Access"},      {"msSQL", Kind::MsSql, "msSQL"},
        {"access", Kind::Unknown, "Access"},     {" MSSQL ", Kind::Unknown, "msSQL"},
        {"Access ", Kind::Unknown, "Access"},    {"", Kind::Unknown, ""},
        {"Oracle", Kind::Unknown, "Oracle"},     {"ms SQL", Kind::Unknown, "ms SQL"},
        {"\tAccessX", Kind::Unknown, "AccessX"},
    };
    for (const auto& c : cases) {
        // Streaming c.text names the failing row of the table in the test output.
        EXPECT_EQ(dbkind::fromText(QString::fromLatin1(c.text)), c.exact) << c.text;
        EXPECT_EQ(dbkind::normalizedText(QString::fromLatin1(c.text)), QString::fromLatin1(c.normalized))
            << c.text;
    }
    EXPECT_EQ(dbkind::text(Kind::Access), "Access");
    EXPECT_EQ(dbkind::text(Kind::MsSql), "msSQL");
    // Unknown has no spelling and gives a null QString, so only Access and MsSql go from kind to
    // text and back again.
    EXPECT_EQ(dbkind::text(Kind::Unknown), QString());
    EXPECT_EQ(dbkind::ofEngine(platform::db::EngineKind::Jet), Kind::Access);
    EXPECT_EQ(dbkind::ofEngine(platform::db::EngineKind::SqlServer), Kind::MsSql);
    EXPECT_EQ(dbkind::ofEngine(platform::db::EngineKind::None), Kind::Unknown);
}

// The stored text is used only while the main connection is closed or absent; an open connection's
// engine wins.
TEST(DbKind, AnOpenMainConnectionDecidesTheDialectOverTheStoredText) {
    resetGlobals();
    testenv::ProgramFolder folder;
    const QString cs = testenv::createJetFile(folder.file("ana.fdb"));
    platform::db::Connection connection;
    connection.setConnectionString(cs);

    DBConnInfo.Db_Type = QStringLiteral("msSQL"); // a stale text the open Jet connection overrules
    DBConnInfo.AdoConn = &connection;
    EXPECT_EQ(dbkind::ofConnection(DBConnInfo), Kind::MsSql); // not open yet: the stored kind
    // While the stored kind is MsSql, the sum expression uses the CASE WHEN form rather than IIF.
    EXPECT_TRUE(TFonkDB::fnk_Sum_SQL("TUTAR").contains("CASE WHEN"));

    // From here on, ofConnection reads the Jet engine of the open connection instead of Db_Type.
    connection.open();
    EXPECT_EQ(dbkind::ofConnection(DBConnInfo), Kind::Access);
    EXPECT_EQ(TFonkDB::fnk_Sum_SQL("TUTAR"), " IIF( sum(TUTAR) IS NOT NULL , sum(TUTAR) , 0.0 ) ");
    EXPECT_EQ(TFonkDB::fnk_SQLDateToStr(false, QDateTime(QDate(2025, 3, 4), QTime(5, 6))), "#2025-03-04#");
    // With no kind argument, fnk_SQL_Suz follows the connection's dialect, so it matches an
    // explicit "Access".
    EXPECT_EQ(TFonkDB::fnk_SQL_Suz("WHERE A=\"X\""), TFonkDB::fnk_SQL_Suz("WHERE A=\"X\"", "Access"));

    // Taking the connection away brings back the stored "msSQL" text, whose date form is a quoted
    // yyyyMMdd with no time.
    DBConnInfo.AdoConn = nullptr;
    EXPECT_EQ(TFonkDB::fnk_SQLDateToStr(false, QDateTime(QDate(2025, 3, 4), QTime(5, 6))), "'20250304'");
    // Resetting again keeps the "msSQL" text set here from reaching later tests.
    resetGlobals();
}

} // namespace
