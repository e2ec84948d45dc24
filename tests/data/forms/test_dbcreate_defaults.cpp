// A default the schema gives to a column that older files hold without one: a new file has it from
// its creation; an old file gets it at the next marked start in one table rebuild that keeps every
// row, key, index and Yes/No rule, and that is undone whole when any step of it fails.

#include "tests/data/forms/DbCreateFixture.h"

#include <sqlite3.h>

namespace {

using namespace dbcreatetest;

// This is the first company's first-period movement table, the only table whose default these
// tests change.
const QString kHareket = QStringLiteral("QB_1_1_CARIHAREKET");

// What the file itself keeps of a table: its definition and its index names.
struct Tanim {
    // Holds the CREATE TABLE text as sqlite_master stores it.
    QString sql;
    // Holds the index names on the table, sorted by the query's ORDER BY name, so lists taken
    // before and after a rebuild can be compared directly.
    QStringList indexes;
};

// Reads the table's definition and index names straight from the SQLite file. An empty Tanim comes
// back when the file cannot be opened.
Tanim tanimOf(const QString& path, const QString& table) {
    Tanim t;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 ORDER BY name",
                               -1, &stmt, nullptr) == SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bound text.
            sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto text = [stmt](int i) {
                    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
                };
                // Rows of type table supply the definition and rows of type index supply names.
                // Other entries, such as triggers or views on the table, are skipped.
                if (text(0) == QLatin1String("table"))
                    t.sql = text(2);
                else if (text(0) == QLatin1String("index"))
                    t.indexes << text(1);
            }
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return t;
}

schemasource::Source realSchema() {
    return schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
}

// The schema as files were made before HAREKETTURKODU had its default.
schemasource::Source oldSchema() {
    // Returns the real schema with only the HAREKETTURKODU default in CARIHAREKET cleared. Every
    // other table and column stays as parsed.
    schemasource::Source source = realSchema();
    for (auto& table : source.tables) {
        if (table.name != QLatin1String("CARIHAREKET"))
            continue;
        for (auto& column : table.columns) {
            if (column.name == QLatin1String("HAREKETTURKODU"))
                column.defaultValue.clear();
        }
    }
    return source;
}

class DbCreateDefaults : public DbCreate {
protected:
    // A row as a writer leaves it when it names no movement type.
    int insertWithoutType(Connection& conn, double borc, bool silindi = false) {
        // The same BORC value is bound to both BORC and TUTAR, and CARIID is fixed at 7.
        // HAREKETTURKODU is left out, so it takes the column default, or NULL when the column has
        // none.
        conn.execute(QStringLiteral("INSERT INTO ") + kHareket +
                         QStringLiteral(" (CARIID, BORC, TUTAR, SILINDI) VALUES (7, :BORC, :BORC, :SILINDI)"),
                     {{QStringLiteral("BORC"), borc}, {QStringLiteral("SILINDI"), silindi}});
        // Returns the key of the inserted row, which the tests use to read that row back.
        return conn.lastInsertId().toInt();
    }
    // Returns the stored movement type of one row as a QVariant, so a NULL remains distinguishable
    // from 0.
    QVariant typeOf(Connection& conn, int id) {
        return conn
            .executeQuery(QStringLiteral("SELECT HAREKETTURKODU FROM ") + kHareket +
                              QStringLiteral(" WHERE CARIHAREKETID = :ID"),
                          {{QStringLiteral("ID"), id}})
            .value(0, QStringLiteral("HAREKETTURKODU"));
    }
    // The rows the balances and lists read (HAREKETTURKODU NOT IN (3,7) AND below 100).
    int listedRows(Connection& conn) {
        // A NULL HAREKETTURKODU makes both NOT IN and < yield NULL rather than true, so such a row
        // is never counted. This is how a missing default hides rows.
        return conn
            .executeQuery(QStringLiteral("SELECT COUNT(*) AS N FROM ") + kHareket +
                          QStringLiteral(" WHERE SILINDI <> True AND HAREKETTURKODU NOT IN (3,7) AND "
                                         "HAREKETTURKODU < 100"))
            .value(0, QStringLiteral("N"))
            .toInt();
    }
};

TEST_F(DbCreateDefaults, ANewFileWritesTypeZeroForARowThatNamesNoType) {
    writeSchema(realSchema());
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
    }
    auto conn = mainConnection();
    const int id = insertWithoutType(*conn, 40);
    EXPECT_EQ(typeOf(*conn, id).toInt(), 0);
    // toInt of a NULL also gives 0, so the isNull check is what proves the default was actually
    // stored.
    EXPECT_FALSE(typeOf(*conn, id).isNull());
    EXPECT_EQ(listedRows(*conn), 1);
}

// With the old schema in place, creation makes the column without a default. A marked start with
// the real schema must then add the default and keep the rows, keys, indexes and Jet Yes/No
// values.
TEST_F(DbCreateDefaults, AnOldFileTakesTheDefaultAtTheMarkedStartAndKeepsItsRowsKeysAndIndexes) {
    writeSchema(oldSchema());
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
    }
    int eski = 0, fatura = 0, silinen = 0;
    QStringList columns;
    Tanim before;
    {
        auto conn = mainConnection();
        eski = insertWithoutType(*conn, 10);
        silinen = insertWithoutType(*conn, 20, true);
        conn->execute(QStringLiteral("INSERT INTO ") + kHareket +
                      QStringLiteral(" (CARIID, BORC, TUTAR, HAREKETTURKODU) VALUES (7, 30, 30, 3)"));
        fatura = conn->lastInsertId().toInt();
        ASSERT_TRUE(typeOf(*conn, eski).isNull()) << "the fault as old files have it";
        // Zero is expected because eski has a NULL type, silinen is deleted, and fatura's type 3
        // is excluded.
        EXPECT_EQ(listedRows(*conn), 0);
        columns = conn->columnNames(kHareket);
    }
    before = tanimOf(mainPath(), kHareket);
    // The table must have at least one index, otherwise comparing the index lists would prove
    // nothing.
    ASSERT_FALSE(before.indexes.isEmpty());

    writeSchema(realSchema());
    m_dialogs.records.clear();
    {
        auto form = newForm();
        ASSERT_EQ(markedStart(*form), QDialog::Accepted);
    }
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("İŞLEM TAMAMLANDI")});

    const Tanim after = tanimOf(mainPath(), kHareket);
    // The rebuilt definition carries the default, and the index names match the ones taken before
    // the rebuild.
    EXPECT_TRUE(after.sql.contains(QStringLiteral("HAREKETTURKODU INTEGER DEFAULT 0")))
        << after.sql.toStdString();
    EXPECT_EQ(after.indexes, before.indexes);
    {
        auto conn = mainConnection();
        // The rebuild keeps the column names and their order.
        EXPECT_EQ(conn->columnNames(kHareket), columns);
        // Stored rows keep what they hold; only rows written from now on take the default.
        EXPECT_TRUE(typeOf(*conn, eski).isNull());
        EXPECT_EQ(typeOf(*conn, fatura).toInt(), 3);
        const auto rows = conn->executeQuery(QStringLiteral("SELECT CARIHAREKETID, BORC, SILINDI FROM ") +
                                             kHareket + QStringLiteral(" ORDER BY CARIHAREKETID"));
        ASSERT_EQ(rows.rows.size(), 3);
        EXPECT_EQ(rows.value(1, QStringLiteral("CARIHAREKETID")).toInt(), silinen);
        EXPECT_DOUBLE_EQ(rows.value(1, QStringLiteral("BORC")).toDouble(), 20.0);
        const int yeni = insertWithoutType(*conn, 50, true);
        EXPECT_EQ(yeni, fatura + 1) << "the key counter goes on";
        EXPECT_EQ(typeOf(*conn, yeni).toInt(), 0);
        // Yes/No stays Jet's: a true is stored as -1, the old row's and the new one's.
        const auto dogru = conn->executeQuery(QStringLiteral("SELECT CARIHAREKETID FROM ") + kHareket +
                                              QStringLiteral(" WHERE SILINDI = -1 ORDER BY CARIHAREKETID"));
        // Two rows match: silinen and yeni, both written with silindi true.
        ASSERT_EQ(dogru.rows.size(), 2);
        EXPECT_EQ(dogru.value(0, QStringLiteral("CARIHAREKETID")).toInt(), silinen);
        EXPECT_EQ(dogru.value(1, QStringLiteral("CARIHAREKETID")).toInt(), yeni);
    }

    // A second marked start finds the default and leaves the table alone.
    {
        auto form = newForm();
        ASSERT_EQ(markedStart(*form), QDialog::Accepted);
    }
    // The second marked start leaves the definition text identical, so no further rebuild took
    // place.
    EXPECT_EQ(tanimOf(mainPath(), kHareket).sql, after.sql);
}

TEST_F(DbCreateDefaults, ARebuildThatFailsHalfwayLeavesTheTableAsItWasAndTheNextStartCompletesIt) {
    const QString columns =
        QStringLiteral("C CARIID INT 0\nC TUTAR FLOAT 0\nC SILINDI BIT 0\nC HAREKETTURKODU INT");
    writeSchema(kSmallSchema + columns + QStringLiteral("\n"));
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
    }
    int eski = 0;
    {
        auto conn = mainConnection();
        eski = insertWithoutType(*conn, 10);
        // A view on the table makes the rebuild's last step (the rename) fail after the copy.
        conn->execute(QStringLiteral("CREATE VIEW V_HAREKET AS SELECT CARIHAREKETID, BORC FROM ") + kHareket);
    }
    const Tanim before = tanimOf(mainPath(), kHareket);
    writeSchema(kSmallSchema + columns + QStringLiteral(" 0\n"));
    {
        auto form = newForm();
        // The marked start still ends Accepted even though its rebuild of this table fails.
        ASSERT_EQ(markedStart(*form), QDialog::Accepted);
    }
    const Tanim failed = tanimOf(mainPath(), kHareket);
    // The definition and indexes equal those from before the start, so the copied table did not
    // replace the original.
    EXPECT_EQ(failed.sql, before.sql);
    EXPECT_EQ(failed.indexes, before.indexes);
    {
        auto conn = mainConnection();
        const auto rows = conn->executeQuery(QStringLiteral("SELECT CARIHAREKETID, BORC FROM ") + kHareket);
        ASSERT_EQ(rows.rows.size(), 1);
        EXPECT_EQ(rows.value(0, QStringLiteral("CARIHAREKETID")).toInt(), eski);
        EXPECT_EQ(conn->executeQuery(QStringLiteral("SELECT * FROM V_HAREKET")).rows.size(), 1);
        // No copy named jet_rebuild_ plus the table name is left in the file.
        EXPECT_FALSE(
            conn->tableNames().contains(QStringLiteral("jet_rebuild_") + kHareket, Qt::CaseInsensitive));
        // Dropping the view removes what blocked the rename, so the next marked start can finish
        // the rebuild.
        conn->execute(QStringLiteral("DROP VIEW V_HAREKET"));
    }
    {
        auto form = newForm();
        ASSERT_EQ(markedStart(*form), QDialog::Accepted);
    }
    EXPECT_TRUE(
        tanimOf(mainPath(), kHareket).sql.contains(QStringLiteral("HAREKETTURKODU INTEGER DEFAULT 0")));
}

// The column name is upper-cased. Access gets ALTER COLUMN with the type and the default, while
// msSQL gets ADD DEFAULT ... FOR. Every statement ends with a space.
TEST(DbCreateStatements, AColumnDefaultPerEngine) {
    EXPECT_EQ(verikurulum::columnDefaultSql(kHareket, QStringLiteral("hareketturkodu"), QStringLiteral("INT"),
                                            QStringLiteral("0"), QStringLiteral("Access")),
              QStringLiteral("ALTER TABLE QB_1_1_CARIHAREKET ALTER COLUMN HAREKETTURKODU INT DEFAULT 0 "));
    EXPECT_EQ(verikurulum::columnDefaultSql(kHareket, QStringLiteral("HAREKETTURKODU"), QStringLiteral("INT"),
                                            QStringLiteral("0"), QStringLiteral("msSQL")),
              QStringLiteral("ALTER TABLE QB_1_1_CARIHAREKET ADD DEFAULT 0 FOR HAREKETTURKODU "));
    // In Access, VARCHAR(10) is written as NVARCHAR(10) and the quoted 'TRY' loses its quotes.
    EXPECT_EQ(verikurulum::columnDefaultSql(QStringLiteral("QB_X"), QStringLiteral("pb"),
                                            QStringLiteral("VARCHAR(10)"), QStringLiteral("'TRY'"),
                                            QStringLiteral("Access")),
              QStringLiteral("ALTER TABLE QB_X ALTER COLUMN PB NVARCHAR(10) DEFAULT TRY "));
    // The names match regardless of case. Another table with the same column name is not selected.
    EXPECT_TRUE(
        verikurulum::sonradanVarsayilan(QStringLiteral("CariHareket"), QStringLiteral("HareketTurKodu")));
    EXPECT_FALSE(verikurulum::sonradanVarsayilan(QStringLiteral("CHKART"), QStringLiteral("HAREKETTURKODU")));
}

} // namespace
