// The schema source that the build turns into db-quilba-opt.fdata: complete against the
// cross-reference of every table and column the program uses (a fixture of the tests),
// well-formed, and written into the two-level tree that the database check reads.

#include "data/VeriKurulum.h"
#include "platform/db/Connection.h"
#include "resources/tools/SchemaSource.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// The schema source file in the source tree, the same file the build reads.
QString sourcePath() {
    return testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt");
}

// One line of the cross-reference. The scope is "main" or "period". A type ending in '?' is a
// guess, and an empty default means none is required.
struct InventoryRow {
    QString scope, table, column, type, defaultValue;
};

// Throws when the cross-reference is missing or unreadable: every test using it then fails.
QList<InventoryRow> inventory() {
    // The cross-reference is a test fixture, not part of the source tree.
    QFile file(testenv::fixture(QStringLiteral("schema-inventory.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    QList<InventoryRow> rows;
    QTextStream in(&file);
    // The first line holds the column titles and is never compared.
    in.readLine(); // header
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        // Lines with fewer than five fields, or with a scope other than main or period, are
        // dropped without notice.
        if (f.size() >= 5 && (f[0] == QLatin1String("main") || f[0] == QLatin1String("period")))
            rows.append({f[0], f[1], f[2], f[3], f[4]});
    }
    return rows;
}

// Parses the source once per test and indexes it by upper-cased names, so lookups ignore case.
// Column keys look like "KULLANICI.SIFRE".
class SchemaSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parse failure here is fatal in SetUp, so gtest never runs the test body on a broken
        // source.
        ASSERT_NO_THROW(m_source = schemasource::parseFile(sourcePath())) << sourcePath().toStdString();
        // The hashes hold pointers into m_source, so m_source must stay unchanged after SetUp or
        // they dangle.
        for (const auto& t : m_source.tables) {
            m_tables.insert(t.name.toUpper(), &t);
            for (const auto& c : t.columns)
                m_columns.insert(t.name.toUpper() + QLatin1Char('.') + c.name.toUpper(), &c);
        }
    }

    schemasource::Source m_source;
    QHash<QString, const schemasource::Table*> m_tables;
    QHash<QString, const schemasource::Column*> m_columns;
};

TEST_F(SchemaSourceTest, ListsEveryTableAndColumnOfTheCrossReferenceWithItsScope) {
    const auto rows = inventory();
    // Guards against an empty or truncated fixture, which would let the loop below pass without
    // checking anything.
    ASSERT_GT(rows.size(), 400) << "schema-inventory.tsv holds too few rows";
    for (const auto& r : rows) {
        const auto* table = m_tables.value(r.table.toUpper());
        ASSERT_NE(table, nullptr) << "missing table " << r.table.toStdString();
        // A "main" row needs a table whose main flag is true, and a "period" row needs one whose
        // flag is false.
        EXPECT_EQ(table->main, r.scope == QLatin1String("main")) << r.table.toStdString();
        EXPECT_TRUE(m_columns.contains(r.table.toUpper() + QLatin1Char('.') + r.column.toUpper()))
            << "missing column " << r.table.toStdString() << "." << r.column.toStdString();
    }
}

TEST_F(SchemaSourceTest, KeepsTheTypesAndDefaultsTheProgramRelyOn) {
    for (const auto& r : inventory()) {
        const auto* col = m_columns.value(r.table.toUpper() + QLatin1Char('.') + r.column.toUpper());
        if (!col)
            continue; // reported by the completeness test
        const QString where = r.table + QLatin1Char('.') + r.column;
        // A type without "?" is one the program's statements state; a guessed one may differ.
        if (!r.type.endsWith(QLatin1Char('?'))) {
            // Both sides go through the check's own mapping, so two spellings that map to the same
            // database type count as equal.
            EXPECT_EQ(verikurulum::fieldTuru(col->type), verikurulum::fieldTuru(r.type))
                << where.toStdString();
        }
        if (!r.defaultValue.isEmpty()) {
            // Defaults compare as exact text, including quotes, so 'A' and A differ.
            EXPECT_EQ(col->defaultValue, r.defaultValue) << where.toStdString();
        }
    }
}

TEST_F(SchemaSourceTest, EveryTableHasOneIdentityKeyFirstAndEveryYesNoColumnADefault) {
    for (const auto& t : m_source.tables) {
        ASSERT_FALSE(t.columns.isEmpty()) << t.name.toStdString();
        // The key must be the first column, because the tree writer keeps source order.
        EXPECT_EQ(t.columns.first().type.toUpper(), QStringLiteral("ID")) << t.name.toStdString();
        int ids = 0;
        for (const auto& c : t.columns) {
            // The bool adds 0 or 1, so ids counts the ID columns and must end at exactly one.
            ids += c.type.toUpper() == QLatin1String("ID");
            if (c.type.toUpper() == QLatin1String("BIT")) {
                // Every BIT column needs a default, whatever its name.
                EXPECT_FALSE(c.defaultValue.isEmpty()) << t.name.toStdString() << "." << c.name.toStdString();
            }
        }
        EXPECT_EQ(ids, 1) << t.name.toStdString();
    }
}

TEST_F(SchemaSourceTest, TypesSurviveTheCheckUnshortened) {
    // The check maps VARCHAR(500)/(1000) down to 225 characters: the source must not rely on that.
    for (const auto& t : m_source.tables) {
        for (const auto& c : t.columns) {
            // Every source type must map to a type the parser's list accepts.
            const QString mapped = verikurulum::fieldTuru(c.type);
            EXPECT_TRUE(schemasource::isKnownType(mapped))
                << c.name.toStdString() << " " << mapped.toStdString();
            const QString upper = c.type.toUpper();
            if (upper.startsWith(QLatin1String("VARCHAR(")) || upper.startsWith(QLatin1String("NVARCHAR("))) {
                // VARCHAR(n) must keep "(n)" after mapping: VARCHAR(50) must yield a type
                // containing "(50)". The only other accepted result is NText. A width the check
                // shortens, such as 500 to 225, fails here.
                EXPECT_TRUE(mapped.contains(upper.mid(upper.indexOf(QLatin1Char('(')))) ||
                            mapped == QLatin1String("NText"))
                    << t.name.toStdString() << "." << c.name.toStdString() << " " << c.type.toStdString()
                    << " -> " << mapped.toStdString();
            }
        }
    }
}

// Each malformed text must throw runtime_error, and its message must contain both the given reason
// and "line ", so a user can find the bad line.
TEST(SchemaSourceParse, RefusesMalformedSources) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"C X INT\n", "column before any table"},
        {"T main A\nC X INT\nT main a\n", "table given twice"},
        {"T main A\nC X INT\nC x BIT 0\n", "column given twice"},
        {"T other A\n", "scope"},
        {"T main A\nC X VARCHAR\n", "unknown type"},
        {"T main A\nC X VARCHAR(0)\n", "unknown type"},
        {"T main A\nC X MONEY\n", "unknown type"},
        {"T main A\nC X INT abc\n", "default"},
        {"T main A\nC X VARCHAR(10) 'open\n", "default"},
        {"X main A\n", "unknown line kind"},
        {"T main A-B\n", "bad table name"},
    };
    for (const auto& c : cases) {
        try {
            schemasource::parse(QString::fromUtf8(c.text));
            // Reached only when parse accepted the text.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // The reason is matched as a substring of the message, not as the whole message.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
        }
    }
}

// Comment and blank lines are skipped but still counted. A quoted default keeps its quotes, and
// its inner space does not end the field.
TEST(SchemaSourceParse, ReadsDefaultsWithBlanksAndComments) {
    const auto source =
        schemasource::parse(QStringLiteral("# comment\n\nT period P\nC PID ID\n"
                                           "C ADI NVARCHAR(50) 'YENİ ŞİRKET'\nC N FLOAT -1.5\n"));
    ASSERT_EQ(source.tables.size(), 1);
    // A table declared with scope "period" has main set to false.
    EXPECT_FALSE(source.tables[0].main);
    ASSERT_EQ(source.tables[0].columns.size(), 3);
    EXPECT_EQ(source.tables[0].columns[1].defaultValue, QStringLiteral("'YENİ ŞİRKET'"));
    EXPECT_EQ(source.tables[0].columns[2].defaultValue, QStringLiteral("-1.5"));
    EXPECT_EQ(source.tables[0].columns[2].line, 6);
}

// Writes the parsed source with writeSchemaFile, then reads it back through a Jet connection with
// the same queries the database check uses.
TEST_F(SchemaSourceTest, WritesTheTreeTheCheckReads) {
    testenv::ProgramFolder folder;
    const QString path = folder.file(QStringLiteral("db-quilba-opt.fdata"));
    schemasource::writeSchemaFile(path, m_source);

    platform::db::Connection conn;
    conn.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    conn.open();
    // The root node is the single row whose ana_createid is 0. Tables hang under it and columns
    // hang under each table.
    const auto root =
        conn.executeQuery(QStringLiteral("Select * from info_quilba_db_v3 Where ana_createid=0 "));
    ASSERT_EQ(root.rows.size(), 1);
    const int rootId = root.value(0, QStringLiteral("createid")).toInt();

    int columns = 0;
    // Main tables are stored with KokDizin True and period tables with KokDizin False. Both passes
    // must find only tables of the matching kind.
    for (bool kok : {true, false}) {
        const auto tables = conn.executeQuery(
            QStringLiteral(
                "Select * From info_quilba_db_v3 Where ana_createid=%1 and Silindi=False AND KokDizin=%2 "
                "ORDER BY SN ASC ,createid ASC ")
                .arg(rootId)
                .arg(kok ? QStringLiteral("True") : QStringLiteral("False")));
        // baslik holds the table name, which is matched back to the source without regard to case.
        for (int t = 0; t < tables.rows.size(); ++t) {
            const auto* table =
                m_tables.value(tables.value(t, QStringLiteral("baslik")).toString().toUpper());
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->main, kok);
            // A table's columns are its children, ordered by SN and then createid. That order must
            // equal source order, because the loop below compares by index.
            const auto cols = conn.executeQuery(
                QStringLiteral(
                    "Select * from info_quilba_db_v3 Where ana_createid=%1 and Silindi=False ORDER BY SN "
                    "ASC ,createid ASC")
                    .arg(tables.value(t, QStringLiteral("createid")).toInt()));
            // Stops before indexing table->columns[c] past its end when the counts differ.
            ASSERT_EQ(cols.rows.size(), table->columns.size()) << table->name.toStdString();
            for (int c = 0; c < cols.rows.size(); ++c) {
                EXPECT_EQ(cols.value(c, QStringLiteral("FieldAdi")).toString(), table->columns[c].name);
                EXPECT_EQ(cols.value(c, QStringLiteral("FieldTuru")).toString(), table->columns[c].type);
                EXPECT_EQ(cols.value(c, QStringLiteral("DefaultDeger")).toString(),
                          table->columns[c].defaultValue);
            }
            columns += static_cast<int>(cols.rows.size());
        }
    }
    int expected = 0;
    for (const auto& t : m_source.tables)
        expected += static_cast<int>(t.columns.size());
    // The total proves every table of the source reached the tree. A missing table would not fail
    // the per-table loop.
    EXPECT_EQ(columns, expected);
}

} // namespace
