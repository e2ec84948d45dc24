// The indexes of the movement and card tables: made with a new database and by the upgrade of an
// existing one, once, with the rows untouched.

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "accounts/TopluHareket.h"
#include "data/VeriKurulum.h"
#include "platform/db/JetSql.h"
#include "tests/accounts/AccountsFixture.h"

#include <sqlite3.h>

namespace {

using accountstest::AccountsFixture;
using accountstest::Connection;

// Checks the program's index set on the movement and card tables, with the expected list given as
// sorted "name|table" entries so it can be compared exactly with what indeksler() reads. Each
// helper opens its own read-only sqlite3 connection on the data file and reads the catalog, an
// index's columns or a query plan from it. The plan tests build SQL with the balance, picker and
// bulk-list builders, rewrite it as the program does, and inspect SQLite's EXPLAIN QUERY PLAN
// text. The upgrade test drops three indexes, runs the schema setup twice and checks that the list
// is complete again and the rows are unchanged.
const QStringList kBeklenen = {
    "IX_QB_1_1_CARIHAREKET_BAGLI_ODENENFATURAID|QB_1_1_CARIHAREKET",
    "IX_QB_1_1_CARIHAREKET_BAKIYE|QB_1_1_CARIHAREKET",
    "IX_QB_1_1_CARIHAREKET_CARIID|QB_1_1_CARIHAREKET",
    "IX_QB_1_1_CARIHAREKET_FATURAID|QB_1_1_CARIHAREKET",
    "IX_QB_1_1_CARIHAREKET_KASABANKAID|QB_1_1_CARIHAREKET",
    "IX_QB_1_1_CARIHAREKET_TARIH|QB_1_1_CARIHAREKET",
    "IX_QB_1_1_CHKART_CHKODUTXT|QB_1_1_CHKART",
    "IX_QB_1_1_CHKART_UNVAN|QB_1_1_CHKART",
    "IX_QB_1_1_IRSALIYEBASLIK_BAGLI_FATURAID|QB_1_1_IRSALIYEBASLIK",
    "IX_QB_1_1_STKHAR_EKVERGI_BAGLI_HAREKETID|QB_1_1_STKHAR_EKVERGI",
};

class HareketIndeksleri : public AccountsFixture {
protected:
    // The file's own index list (name|table), read beside the program's connection.
    QStringList indeksler() {
        sqlite3* db = nullptr;
        const QByteArray path = (AktifDizin.dir_veri + accountstest::kDataFile).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // The ESCAPE clause makes the underscore literal, so only names that really start with
        // "IX_" match and SQLite's automatic indexes are left out.
        sqlite3_prepare_v2(
            db,
            "SELECT name, tbl_name FROM sqlite_master WHERE type='index' AND name LIKE 'IX\\_%' "
            "ESCAPE '\\' ORDER BY name",
            -1, &st, nullptr);
        QStringList out;
        // Each row becomes "name|table", the same form as kBeklenen, and ORDER BY name gives the
        // same sorted order.
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + '|' +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // The columns of one index in their order.
    QStringList sutunlar(const QString& indeks) {
        sqlite3* db = nullptr;
        const QByteArray path = (AktifDizin.dir_veri + accountstest::kDataFile).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno", -1, &st, nullptr);
        const QByteArray name = indeks.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        QStringList out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // SQLite's plan of a statement as the program runs it (translated, rewritten), one line a step.
    QStringList plan(const QString& neutralSql) {
        sqlite3* db = nullptr;
        const QByteArray path = (AktifDizin.dir_veri + accountstest::kDataFile).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // The functions are registered on this connection so that the rewritten statement, which
        // is prepared here, can call them.
        platform::db::jet::registerFunctions(db);
        // The rewrite can return several statements, and only the last one is planned; the earlier
        // ones are not run on this connection.
        const QStringList statements = platform::db::jet::rewrite(db, TFonkDB::fnk_SQL_Suz(neutralSql));
        const QByteArray sql = ("EXPLAIN QUERY PLAN " + statements.last()).toUtf8();
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QStringList out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // The steps that read the movement table.
    static QStringList hareketOkumalari(const QStringList& plan) {
        QStringList out;
        for (const QString& step : plan)
            if (step.contains("QB_1_1_CARIHAREKET", Qt::CaseInsensitive) ||
                step.contains(" tblCHARBAKIYE", Qt::CaseInsensitive))
                out << step;
        return out;
    }

    // The marked start's check on this program folder's database.
    void upgrade() {
        // The schema file is built from the text resource only when it is missing, and later calls
        // reuse it.
        const QString schemaFile = AktifDizin.dir_Root + QStringLiteral("db-quilba-opt.fdata");
        if (!QFile::exists(schemaFile))
            schemasource::writeSchemaFile(
                schemaFile, schemasource::parseFile(testenv::sourceDir() +
                                                    QStringLiteral("/resources/db-quilba-opt.txt")));
        Connection work;
        Connection schema;
        // The setup works with two connections: one on the main database, which it changes, and
        // one on the schema description.
        verikurulum::connectSchema(schema);
        verikurulum::anaVeritabani()->baglan(work);
        verikurulum::VeriKurulum kurulum(work, schema);
        verikurulum::SirketBilgileri sirket;
        sirket.paraBirimId = QStringLiteral("TRY");
        // The prefix "qb_" and the TRY currency are the inputs the setup needs; a false result
        // fails the test but does not stop it.
        EXPECT_TRUE(kurulum.semaVeKayitlar(sirket, QStringLiteral("qb_")));
    }
};

TEST_F(HareketIndeksleri, NewDatabaseHasTheMovementAndCardIndexes) {
    // A fresh fixture database already has exactly these ten indexes and no other IX_ ones.
    EXPECT_EQ(indeksler(), kBeklenen);
    // Every column the balances filter, group and add up, the account and currency first.
    EXPECT_EQ(sutunlar("IX_QB_1_1_CARIHAREKET_BAKIYE"),
              (QStringList{"CARIID", "PARABIRIMID", "SILINDI", "HAREKETTURKODU", "ODEMEKODU", "TARIH", "BORC",
                           "ALACAK"}));
}

TEST_F(HareketIndeksleri, TheBalanceStatementAndThePickerReadMovementsFromTheBalanceIndexAlone) {
    const QDateTime bas(QDate(2031, 3, 1), QTime(0, 0));
    const QDateTime bit(QDate(2031, 3, 31), QTime(0, 0));
    cariarama::Filtre acilis; // the picker's opening search
    cariarama::Filtre aralik;
    aralik.tarihAraligi = true;
    aralik.baslaTarih = bas.date();
    aralik.bitisTarih = bit.date();
    // Setting a balance band together with the date range checks that these extra filters still
    // leave the index fully covering.
    aralik.bakiyeDurumu = 4;
    platform::db::Params params;
    const struct {
        const char* what;
        QString sql;
    } cases[] = {
        {"statement", caribakiye::cariBakiyeSql(7, false, bas, bit)},
        {"statement with dates", caribakiye::cariBakiyeSql(7, true, bas, bit)},
        {"picker", cariarama::secimListesiSql(acilis, params)},
        {"picker with dates and a band", cariarama::secimListesiSql(aralik, params)},
    };
    for (const auto& c : cases) {
        const QStringList steps = hareketOkumalari(plan(c.sql));
        // This guard stops the test from passing trivially when no step reads the movement table
        // at all.
        ASSERT_FALSE(steps.isEmpty()) << c.what;
        for (const QString& step : steps)
            EXPECT_TRUE(step.contains("USING COVERING INDEX IX_QB_1_1_CARIHAREKET_BAKIYE"))
                << c.what << ": " << step.toStdString();
    }
}

TEST_F(HareketIndeksleri, TheBulkListsWalkTheDateIndexNewestFirstWithoutASort) {
    for (const topluhareket::Liste liste : {topluhareket::Liste::Cari, topluhareket::Liste::KasaBanka}) {
        topluhareket::Filtre f;
        // The two lists differ in this filter, so the date index is checked under both forms of
        // the WHERE clause.
        f.odemeKodu = liste == topluhareket::Liste::KasaBanka ? 1 : -1;
        const QStringList steps = plan(topluhareket::aramaSQL(liste, f).sql);
        const QString all = steps.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains("INDEX IX_QB_1_1_CARIHAREKET_TARIH")) << all.toStdString();
        // SQLite reports "USE TEMP B-TREE FOR ORDER BY" when it must sort; without it, rows come
        // straight from the TARIH index in descending order.
        EXPECT_FALSE(all.contains("TEMP B-TREE")) << "the first rows come without sorting every row";
    }
}

TEST_F(HareketIndeksleri, UpgradeAddsMissingIndexesOnceAndKeepsTheRows) {
    const int cari = addCari("İNDEKSLİ", "C-1");
    addHareket({.cariId = cari, .borc = 12});
    // The first three entries, which include the BAKIYE and CARIID indexes, are dropped using the
    // program's "DROP INDEX ... ON table" form through the fixture's connection.
    for (const QString& entry : kBeklenen.mid(0, 3)) {
        const QStringList parts = entry.split('|');
        conn().execute("DROP INDEX " + parts[0] + " ON " + parts[1]);
    }
    // This stops the test early if a drop did not happen, since the upgrade check would then prove
    // nothing.
    ASSERT_EQ(indeksler(), kBeklenen.mid(3));

    upgrade();
    EXPECT_EQ(indeksler(), kBeklenen);
    upgrade(); // an upgrade of a complete file changes nothing
    EXPECT_EQ(indeksler(), kBeklenen);

    // One movement and one card row were written before the drops; the upgrade must have left both
    // of them in place.
    EXPECT_EQ(sql("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET WHERE CARIID=" + QString::number(cari))
                  .value(0, "N")
                  .toInt(),
              1);
    EXPECT_EQ(sql("SELECT UNVAN FROM qb_1_1_CHKART WHERE CHKODUTXT=\"C-1\"").value(0, "UNVAN").toString(),
              "İNDEKSLİ");
    // Any dialog message raised by the setup, for example about an existing index, fails the test.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}

} // namespace
