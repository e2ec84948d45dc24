// Calculated fields of a dataset: filled per row from that row when it opens and after a post,
// seen by the views as ordinary fields, and never written back to the table.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Three rows cover the three outcomes: 100 - 30 = 70 gives BORÇLU, 0 - 50 = -50 gives ALACAKLI,
// and the all-NULL EUR row gives -. The calculated fields and the handler are set up before any
// test opens the query.
class CalcFields : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::openNewJetFile(conn, prog.file(QStringLiteral("c.fdb")));
        conn.execute(QStringLiteral("CREATE TABLE BKY (ID INTEGER PRIMARY KEY, PB VARCHAR(10), BORC FLOAT, "
                                    "ALACAK FLOAT)"));
        conn.execute(QStringLiteral("INSERT INTO BKY VALUES (1, 'TRY', 100, 30)"));
        conn.execute(QStringLiteral("INSERT INTO BKY VALUES (2, 'USD', 0, 50)"));
        conn.execute(QStringLiteral("INSERT INTO BKY VALUES (3, 'EUR', NULL, NULL)"));
        q.setObjectName(QStringLiteral("qryBky"));
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT * FROM BKY ORDER BY ID"));
        // Calculated fields are declared with a type before open. The tests show them after the
        // statement's own columns in fieldNames.
        q.addCalculatedField(QStringLiteral("FARK"), QMetaType::Double);
        q.addCalculatedField(QStringLiteral("DURUM"), QMetaType::QString);
        q.setOnCalcFields([this](Query& row) {
            ++calls;
            const double d =
                row.value(QStringLiteral("BORC")).toDouble() - row.value(QStringLiteral("ALACAK")).toDouble();
            row.setValue(QStringLiteral("FARK"), d);
            row.setValue(QStringLiteral("DURUM"), d > 0   ? QStringLiteral("BORÇLU")
                                                  : d < 0 ? QStringLiteral("ALACAKLI")
                                                          : QStringLiteral("-"));
        });
    }

    // Walks every row with first, eof and next, pairing PB with DURUM. This moves the query's
    // current row, so tests call it only after checking recNo.
    QStringList durumlar() {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.value(QStringLiteral("PB")).toString() + QLatin1Char(' ') +
                       q.value(QStringLiteral("DURUM")).toString();
        return out;
    }

    testenv::ProgramFolder prog;
    Connection conn;
    Query q;
    int calls = 0;
};

} // namespace

TEST_F(CalcFields, EachRowIsCalculatedFromItsOwnValuesWhenTheDatasetOpens) {
    q.open();
    // Open calculates once per stored row: three rows, three calls.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(q.fieldNames(), (QStringList{"ID", "PB", "BORC", "ALACAK", "FARK", "DURUM"}));
    EXPECT_TRUE(q.isCalculatedField(q.fieldIndex(QStringLiteral("FARK"))));
    EXPECT_FALSE(q.isCalculatedField(q.fieldIndex(QStringLiteral("ALACAK"))));
    // Calculating walks the rows, yet the open must still end on row 0.
    EXPECT_EQ(q.recNo(), 0) << "the calculation leaves the dataset on its first row";
    EXPECT_EQ(durumlar(), (QStringList{"TRY BORÇLU", "USD ALACAKLI", "EUR -"}));
    // Views read the cells in place.
    EXPECT_DOUBLE_EQ(q.cell(0, q.fieldIndex(QStringLiteral("FARK"))).toDouble(), 70.0);
    EXPECT_EQ(q.fieldType(q.fieldIndex(QStringLiteral("DURUM"))), QMetaType::QString);

    // Reopening calculates the rows as they are now.
    conn.execute(QStringLiteral("UPDATE BKY SET ALACAK = 500 WHERE ID = 1"));
    // requery reads the rows again and recalculates them: TRY now gives 100 - 500 = -400, so
    // ALACAKLI.
    q.requery();
    EXPECT_EQ(durumlar(), (QStringList{"TRY ALACAKLI", "USD ALACAKLI", "EUR -"}));
}

TEST_F(CalcFields, APostRecalculatesTheRowAndWritesOnlyTheTablesColumns) {
    q.open();
    q.edit();
    q.setValue(QStringLiteral("BORC"), 10.0);
    q.post();
    // After the post the row is recalculated from the new BORC: 10 - 30 = -20.
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("FARK")).toDouble(), -20.0);
    EXPECT_EQ(q.value(QStringLiteral("DURUM")).toString(), QStringLiteral("ALACAKLI"));
    q.append();
    q.setValue(QStringLiteral("ID"), 4);
    q.setValue(QStringLiteral("PB"), QStringLiteral("GBP"));
    q.setValue(QStringLiteral("BORC"), 5.0);
    q.setValue(QStringLiteral("ALACAK"), 0.0);
    q.post();
    EXPECT_EQ(q.value(QStringLiteral("DURUM")).toString(), QStringLiteral("BORÇLU"));
    // The table keeps its four columns and gains the appended row, so neither FARK nor DURUM was
    // written by either post.
    const RecordSet stored = conn.executeQuery(QStringLiteral("SELECT * FROM BKY ORDER BY ID"));
    EXPECT_EQ(stored.fields.size(), 4);
    EXPECT_DOUBLE_EQ(stored.value(0, QStringLiteral("BORC")).toDouble(), 10.0);
    EXPECT_EQ(stored.rows.size(), 4);
}

TEST_F(CalcFields, TheRowBeingTypedIsCalculatedBeforeItIsStored) {
    q.open();
    q.edit();
    q.setValue(QStringLiteral("BORC"), 10.0);
    // The handler already runs on the unposted edit, so the new BORC shows in FARK at once.
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("FARK")).toDouble(), -20.0) << "an edit, not posted";
    q.cancel();
    // cancel brings back the stored values and their calculation: 100 - 30 = 70.
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("FARK")).toDouble(), 70.0) << "given up: the stored row";
    q.append();
    q.setValue(QStringLiteral("BORC"), 5.0);
    // In the new row ALACAK is still empty and reads as 0, so 5 - 0 = 5 gives BORÇLU; setting
    // ALACAK to 9 then gives 5 - 9 = -4.
    EXPECT_EQ(q.value(QStringLiteral("DURUM")).toString(), QStringLiteral("BORÇLU")) << "a new row";
    q.setValue(QStringLiteral("ALACAK"), 9.0);
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("FARK")).toDouble(), -4.0);
    q.cancel();
    // Cancelling the append discards the typed row, so the count stays at the three stored rows.
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(CalcFields, TheHandlerMayNotChangeTheStatementsOwnFields) {
    // The handler writes BORC, a column of the statement, so open must fail with an error that
    // names the field, and the table must keep its value of 100.
    q.setOnCalcFields([](Query& row) { row.setValue(QStringLiteral("BORC"), 1.0); });
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'BORC' hesaplanan bir alan değil")))
            << e.message().toStdString();
    }
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT BORC FROM BKY WHERE ID = 1")).value(0, 0).toDouble(),
              100.0);
}

// The same SELECT is opened with and without a calculated field. Each stored cell, including the
// NULLs of row 2, the DATETIME and the BIT stored as -1, must match in value and type id.
TEST_F(CalcFields, TheStoredCellsKeepTheirValuesAndTypesBesideTheCalculatedOnes) {
    conn.execute(QStringLiteral("CREATE TABLE FTR (ID INTEGER PRIMARY KEY, NO VARCHAR(10), TARIH DATETIME, "
                                "AKTIF BIT, NET FLOAT, ADET INT)"));
    const QDateTime tarih(QDate(2031, 5, 6), QTime(15, 45));
    conn.execute(QStringLiteral("INSERT INTO FTR VALUES (1, 'ŞİŞ-1', :T, -1, 12.5, 3)"),
                 {{QStringLiteral("T"), tarih}});
    conn.execute(QStringLiteral("INSERT INTO FTR VALUES (2, NULL, NULL, 0, NULL, NULL)"));
    Query plain;
    plain.setConnection(&conn);
    plain.setSql(QStringLiteral("SELECT * FROM FTR ORDER BY ID"));
    plain.open();
    Query calc;
    calc.setConnection(&conn);
    calc.setSql(QStringLiteral("SELECT * FROM FTR ORDER BY ID"));
    calc.addCalculatedField(QStringLiteral("GUN"), QMetaType::QString);
    calc.setOnCalcFields([](Query& row) {
        const QVariant t = row.value(QStringLiteral("TARIH"));
        // The handler formats TARIH for display, and a NULL date gives "-", as row 2 checks.
        row.setValue(QStringLiteral("GUN"),
                     t.isNull() ? QStringLiteral("-") : t.toDateTime().toString("dd.MM.yyyy HH:mm"));
    });
    calc.open();
    for (int r = 0; r < 2; ++r)
        for (int f = 0; f < plain.fieldCount(); ++f) {
            EXPECT_EQ(calc.cell(r, f), plain.cell(r, f)) << r << "," << f;
            EXPECT_EQ(calc.cell(r, f).typeId(), plain.cell(r, f).typeId()) << r << "," << f;
        }
    EXPECT_EQ(calc.cell(0, calc.fieldIndex(QStringLiteral("GUN"))).toString(), "06.05.2031 15:45");
    EXPECT_EQ(calc.cell(1, calc.fieldIndex(QStringLiteral("GUN"))).toString(), "-");
    EXPECT_EQ(calc.cell(0, calc.fieldIndex(QStringLiteral("TARIH"))).toDateTime(), tarih);
    // The copied row is written back as it reads.
    calc.first();
    // Posting a change to NET writes the whole copied row back. TARIH must come out of the table
    // unchanged, so the copied cells keep a type the table takes back without loss.
    calc.edit();
    calc.setValue(QStringLiteral("NET"), 20.0);
    calc.post();
    EXPECT_EQ(
        conn.executeQuery(QStringLiteral("SELECT TARIH FROM FTR WHERE ID = 1")).value(0, 0).toDateTime(),
        tarih);
}
