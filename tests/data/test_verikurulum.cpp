// The statements of the database creation: column types, column statements with their defaults
// per engine, and the SQL Server database text and name check.

#include "data/VeriKurulum.h"

#include <gtest/gtest.h>

namespace {

// Input case does not matter here: a varchar with a length keeps it up to 225 as NVARCHAR and is
// cut to NVARCHAR(225) above that, varchar(max) and nvarchar of 500, 1000 or max become NText, and
// every other type, such as DateTime, is only upper-cased.
TEST(DbCreateStatements, ColumnTypeMapping) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"VarChar(500)", "NVARCHAR(225)"}, Case{"varchar(1000)", "NVARCHAR(225)"},
          Case{"nvarchar(max)", "NText"}, Case{"NVarChar(1000)", "NText"}, Case{"NVARCHAR(500)", "NText"},
          Case{"varchar(max)", "NText"}, Case{"varchar(50)", "NVARCHAR(50)"},
          Case{"VARCHAR(225)", "NVARCHAR(225)"}, Case{"nvarchar(50)", "NVARCHAR(50)"}, Case{"int", "INT"},
          Case{"id", "ID"}, Case{"DateTime", "DATETIME"}, Case{"bit", "BIT"}, Case{"ntext", "NTEXT"}})
        EXPECT_EQ(verikurulum::fieldTuru(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

// Access drops the quotes around a default, and an empty-quoted or blank default gives no DEFAULT
// clause, leaving two spaces before the end; SQL Server keeps the quotes, even for ''. An id
// column in either case becomes an identity primary key whatever default is passed.
TEST(DbCreateStatements, ColumnStatementsAndQuotedDefaultsPerEngine) {
    struct Case {
        const char* field;
        const char* type;
        const char* def;
        const char* dbType;
        const char* sql;
    };
    const Case cases[] = {
        {"parabirimid", "VARCHAR(10)", "'TRY'", "Access",
         "ALTER TABLE QB_X ADD PARABIRIMID NVARCHAR(10) DEFAULT TRY "},
        {"parabirimid", "VARCHAR(10)", "'TRY'", "msSQL",
         "ALTER TABLE QB_X ADD PARABIRIMID NVARCHAR(10) DEFAULT 'TRY' "},
        {"adi", "VARCHAR(10)", "''", "Access", "ALTER TABLE QB_X ADD ADI NVARCHAR(10)  "},
        {"adi", "VARCHAR(10)", "''", "msSQL", "ALTER TABLE QB_X ADD ADI NVARCHAR(10) DEFAULT '' "},
        {"id", "ID", "", "Access", "ALTER TABLE QB_X ADD ID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "},
        {"id", "id", "0", "msSQL", "ALTER TABLE QB_X ADD ID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "},
        {"silindi", "BIT", "0", "Access", "ALTER TABLE QB_X ADD SILINDI BIT DEFAULT 0 "},
        {"n", "INT", "   ", "Access", "ALTER TABLE QB_X ADD N INT  "},
        {"aciklama", "VarChar(500)", "", "msSQL", "ALTER TABLE QB_X ADD ACIKLAMA NVARCHAR(225)  "},
    };
    // The column name is upper-cased and its type goes through the same mapping as above, so
    // VarChar(500) is written as NVARCHAR(225); the stream names the field and engine of a failing
    // case.
    for (const Case& c : cases)
        EXPECT_EQ(verikurulum::addColumnSql(QStringLiteral("QB_X"), QLatin1String(c.field),
                                            QLatin1String(c.type), QLatin1String(c.def),
                                            QLatin1String(c.dbType)),
                  QLatin1String(c.sql))
            << c.field << " " << c.dbType;
    // A new table is created with just one integer column, FRMID, and a trailing space.
    EXPECT_EQ(verikurulum::createTableSql(QStringLiteral("QB_1_1_CHKART")),
              QStringLiteral("CREATE TABLE QB_1_1_CHKART (FRMID  integer) "));
    // Only the ASCII letters a to z are raised, so the ş in the middle stays lower case while the
    // letters around it become capitals.
    EXPECT_EQ(verikurulum::asciiUpper(QStringLiteral("qb_şirket_i")), QStringLiteral("QB_şIRKET_I"));
}

TEST(DbCreateStatements, SqlServerCreateDatabaseText) {
    // The whole text is built from the name alone, which appears in the data and log logical names
    // and in both file names, with fixed sizes and a Turkish case-insensitive collation.
    EXPECT_EQ(verikurulum::createDatabaseSql(QStringLiteral("QUILBA_DB")),
              QStringLiteral(
                  " CREATE DATABASE QUILBA_DB  ON (NAME = QUILBA_DB_dat, FILENAME = "
                  "'C:\\SorvantaDB\\QUILBA_DB.mdf',   SIZE = 10,  MAXSIZE = 50,   FILEGROWTH = 5 )LOG ON"
                  "( NAME = \"QUILBA_DB_log\",   FILENAME = 'C:\\SorvantaDB\\QUILBA_DB.ldf',   SIZE = 10MB,"
                  "   MAXSIZE = 150MB,   FILEGROWTH = 50MB )  COLLATE Turkish_CI_AS "));
    // Letters, digits and underscores pass, with a digit allowed only after the first character;
    // empty names, spaces, semicolons, quotes, hyphens and brackets fail, so a name that passes
    // can stand unquoted in the text above.
    for (const char* good : {"QUILBA_DB", "Pendra4", "_x"})
        EXPECT_TRUE(verikurulum::veritabaniAdiGecerli(QLatin1String(good))) << good;
    for (const char* bad : {"", "a b", "x;DROP", "db'", "4db", "a-b", "[db]"})
        EXPECT_FALSE(verikurulum::veritabaniAdiGecerli(QLatin1String(bad))) << bad;
}

} // namespace
