// The balance of one account per currency, run through the real connection on the real schema:
// exclusions, cheques and notes, currencies, the whole-day date filter; the sign fields and the
// reconciliation band; the date-range conditions in both dialects.

#include "accounts/CariBakiye.h"
#include "tests/accounts/AccountsFixture.h"

#include <cmath>

namespace {

using accountstest::AccountsFixture;
using accountstest::Query;
using caribakiye::bakiyeAlanlari;
using caribakiye::cariBakiyeSql;
using caribakiye::mutabakatAlanlari;

// kBas and kBit bound one whole month; the date conditions treat the end day as a whole day, so
// their upper literal is the day after kBit, 2031-04-01, as the text tests below check.
const QDate kBas(2031, 3, 1);
const QDate kBit(2031, 3, 31);

// Adds to the shared fixture a helper that opens the balance SQL through the same fnk_tblOPEN path
// and returns one map of column values per currency row.
class CariBakiye : public AccountsFixture {
protected:
    // The balance rows of the account, by currency, as the card and the statement open them.
    QMap<QString, QVariantMap> bakiye(int cariId, bool tarihFiltre = false) {
        Query q;
        q.setObjectName(QStringLiteral("adoBakiye"));
        q.setConnection(&conn());
        // Both bounds are passed at midnight, but the time part does not shape the conditions: a
        // later test passes 09:00 and 18:00 and still gets whole-day literals.
        q.setSql(
            cariBakiyeSql(cariId, tarihFiltre, QDateTime(kBas, QTime(0, 0)), QDateTime(kBit, QTime(0, 0))));
        // On failure the messages gathered by the fixture's dialogs are printed, so a broken
        // statement shows the database error and not only false.
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(&q)) << dialogs.messages().join('\n').toStdString();
        QMap<QString, QVariantMap> out;
        for (q.first(); !q.eof(); q.next()) {
            QVariantMap r;
            for (const QString& f : q.fieldNames())
                r.insert(f, q.value(f));
            // Rows are keyed by PARABIRIMID; the SQL groups by that column, so each currency
            // yields one row and no key is overwritten.
            out.insert(q.value("PARABIRIMID").toString(), r);
        }
        return out;
    }
    static double n(const QVariantMap& r, const char* f) { return r.value(f).toDouble(); }
};

// Traced: the counted types 0, 1, 2 and 9 give debit 100+5+7+1=113, and types 0, 6 and 50 give
// credit 30+2+4=36. Types 3 and 7 and every type from 100 up are left out, as is the deleted 600.
// The other account's 55 never appears, and all rows share one currency, so one row comes back.
TEST_F(CariBakiye, TotalsLeaveOutInvoiceLinesRetailLinesAndTypesFrom100AndDeletedRows) {
    const int cari = addCari("ALICI A.Ş.");
    const int diger = addCari("BAŞKA");
    struct Row {
        int tur;
        double borc, alacak;
        bool silindi;
    };
    const Row rows[] = {
        {0, 100, 0, false}, {0, 0, 30, false},    {1, 5, 0, false},     {2, 7, 0, false},
        {6, 0, 2, false},   {9, 1, 0, false},     {50, 0, 4, false},    {3, 1000, 0, false},
        {7, 0, 900, false}, {100, 800, 0, false}, {150, 0, 700, false}, {0, 600, 0, true},
    };
    for (const Row& r : rows)
        addHareket(
            {.cariId = cari, .borc = r.borc, .alacak = r.alacak, .hareketTuru = r.tur, .silindi = r.silindi});
    addHareket({.cariId = diger, .borc = 55});

    const auto b = bakiye(cari);
    ASSERT_EQ(b.size(), 1);
    const QVariantMap& t = b["TRY"];
    EXPECT_EQ(t["CARIID"].toInt(), cari);
    EXPECT_DOUBLE_EQ(n(t, "TOP_BORC"), 100 + 5 + 7 + 1);
    EXPECT_DOUBLE_EQ(n(t, "TOP_ALACAK"), 30 + 2 + 4);
    // With the date filter off, the date columns stay zero, and no type 4 or 5 rows exist, so the
    // cheque and note columns are zero too.
    for (const char* f :
         {"CEK_BORC", "CEK_ALACAK", "SENET_BORC", "SENET_ALACAK", "ONCEKI_BORC", "ONCEKI_ALACAK",
          "SONRAKI_BORC", "SONRAKI_ALACAK", "TARIHARALIK_BORC", "TARIHARALIK_ALACAK"})
        EXPECT_DOUBLE_EQ(n(t, f), 0.0) << f;
}

// Type 5 rows feed the CEK columns and type 4 rows the SENET columns, but only when ODEMEKODU is
// 0. Every row still counts in the totals: debit 10+20+40=70 and credit 3+8+80=91, while CEK takes
// 10/3 and SENET 40/8.
TEST_F(CariBakiye, ChequesAndNotesWithPaymentCodeZeroCountTwiceOthersOnlyInTheTotals) {
    const int cari = addCari("ÇEKÇİ");
    addHareket({.cariId = cari, .borc = 10, .hareketTuru = 5, .odemeKodu = 0});
    addHareket({.cariId = cari, .alacak = 3, .hareketTuru = 5, .odemeKodu = 0});
    addHareket({.cariId = cari, .borc = 20, .hareketTuru = 5, .odemeKodu = 1});
    addHareket({.cariId = cari, .borc = 40, .hareketTuru = 4, .odemeKodu = 0});
    addHareket({.cariId = cari, .alacak = 8, .hareketTuru = 4, .odemeKodu = 0});
    addHareket({.cariId = cari, .alacak = 80, .hareketTuru = 4, .odemeKodu = 10});

    const QVariantMap t = bakiye(cari)["TRY"];
    EXPECT_DOUBLE_EQ(n(t, "TOP_BORC"), 70);
    EXPECT_DOUBLE_EQ(n(t, "TOP_ALACAK"), 91);
    EXPECT_DOUBLE_EQ(n(t, "CEK_BORC"), 10);
    EXPECT_DOUBLE_EQ(n(t, "CEK_ALACAK"), 3);
    EXPECT_DOUBLE_EQ(n(t, "SENET_BORC"), 40);
    EXPECT_DOUBLE_EQ(n(t, "SENET_ALACAK"), 8);
}

// No exchange rate is applied: each currency sums on its own row. The QMap returns its keys
// sorted, hence EUR before TRY. bakiyeAlanlari(100, 40) leans to debit, so it reads BORÇLU, and
// (0, 25) reads ALACAKLI.
TEST_F(CariBakiye, EachCurrencyHasItsOwnRowWithoutConversion) {
    const int cari = addCari("DÖVİZLİ");
    addHareket({.cariId = cari, .borc = 100, .paraBirimi = "TRY"});
    addHareket({.cariId = cari, .alacak = 40, .paraBirimi = "TRY"});
    addHareket({.cariId = cari, .alacak = 25, .paraBirimi = "EUR"});

    const auto b = bakiye(cari);
    ASSERT_EQ(b.keys(), (QStringList{"EUR", "TRY"}));
    EXPECT_DOUBLE_EQ(n(b["TRY"], "TOP_BORC"), 100);
    EXPECT_DOUBLE_EQ(n(b["TRY"], "TOP_ALACAK"), 40);
    EXPECT_DOUBLE_EQ(n(b["EUR"], "TOP_BORC"), 0);
    EXPECT_DOUBLE_EQ(n(b["EUR"], "TOP_ALACAK"), 25);
    EXPECT_EQ(bakiyeAlanlari(b["TRY"]["TOP_BORC"].toDouble(), 40).CALC_BAKIYEDURUM, "BORÇLU");
    EXPECT_EQ(bakiyeAlanlari(0, b["EUR"]["TOP_ALACAK"].toDouble()).CALC_BAKIYEDURUM, "ALACAKLI");
}

// The date columns split the movements around the range: before it 1, inside it 2+4+8+16=30 (a
// 15:30 time on the last day still counts), and after it 32+64=96. The totals ignore the range and
// sum all of them to 127.
TEST_F(CariBakiye, DateFilterTakesWholeDaysAndLeavesTheTotalsAlone) {
    const int cari = addCari("TARİHLİ");
    struct Row {
        QDateTime at;
        double borc;
        const char* where; // ONCEKI, TARIHARALIK or SONRAKI
    };
    const Row rows[] = {
        {QDateTime(kBas.addDays(-1), QTime(23, 59, 59)), 1, "ONCEKI"},
        {QDateTime(kBas, QTime(0, 0)), 2, "TARIHARALIK"},
        {QDateTime(kBas.addDays(10), QTime(12, 0)), 4, "TARIHARALIK"},
        {QDateTime(kBit, QTime(0, 0)), 8, "TARIHARALIK"},
        {QDateTime(kBit, QTime(15, 30)), 16, "TARIHARALIK"},
        {QDateTime(kBit.addDays(1), QTime(0, 0)), 32, "SONRAKI"},
        {QDateTime(kBit.addDays(40), QTime(9, 0)), 64, "SONRAKI"},
    };
    QMap<QString, double> expected;
    for (const Row& r : rows) {
        addHareket({.cariId = cari, .borc = r.borc, .tarih = r.at});
        expected[r.where] += r.borc;
    }
    addHareket({.cariId = cari, .alacak = 5, .tarih = QDateTime(kBas.addDays(-3), QTime(0, 0))});
    // Excluded types stay out of the date columns too.
    addHareket({.cariId = cari, .borc = 500, .tarih = QDateTime(kBas, QTime(1, 0)), .hareketTuru = 3});

    const QVariantMap on = bakiye(cari, true)["TRY"];
    EXPECT_DOUBLE_EQ(n(on, "ONCEKI_BORC"), expected["ONCEKI"]);
    EXPECT_DOUBLE_EQ(n(on, "ONCEKI_ALACAK"), 5);
    EXPECT_DOUBLE_EQ(n(on, "TARIHARALIK_BORC"), expected["TARIHARALIK"]);
    EXPECT_DOUBLE_EQ(n(on, "TARIHARALIK_ALACAK"), 0);
    EXPECT_DOUBLE_EQ(n(on, "SONRAKI_BORC"), expected["SONRAKI"]);
    EXPECT_DOUBLE_EQ(n(on, "TOP_BORC"), 127);
    EXPECT_DOUBLE_EQ(n(on, "TOP_ALACAK"), 5);

    // The same account with the filter off keeps the total of 127 but leaves every date column at
    // zero. Reconciliation built from those zeros has nothing to show, so it gives "-".
    const QVariantMap off = bakiye(cari, false)["TRY"];
    EXPECT_DOUBLE_EQ(n(off, "TOP_BORC"), 127);
    for (const char* f : {"ONCEKI_BORC", "ONCEKI_ALACAK", "TARIHARALIK_BORC", "SONRAKI_BORC"})
        EXPECT_DOUBLE_EQ(n(off, f), 0.0) << f;
    EXPECT_EQ(mutabakatAlanlari(n(off, "ONCEKI_BORC"), n(off, "ONCEKI_ALACAK"), n(off, "TARIHARALIK_BORC"),
                                n(off, "TARIHARALIK_ALACAK"))
                  .CALC_MTBKT_BAKIYEDURUM,
              "-");
}

// With no movements there is no group for GROUP BY PARABIRIMID, so no row comes back, not even a
// zero one.
TEST_F(CariBakiye, AccountWithoutMovementsHasNoBalanceRow) {
    EXPECT_TRUE(bakiye(addCari("BOŞ")).isEmpty());
}

TEST_F(CariBakiye, SignFieldsHaveNoBandButTheReconciliationHasOneOfATenth) {
    struct Case {
        double borc, alacak;
        double borcBakiye, alacakBakiye;
        const char* durum;
    };
    const Case cases[] = {
        {100, 100, 0, 0, "-"},
        {100.05, 100, 0.05, 0, "BORÇLU"},
        {100, 100.05, 0, 0.05, "ALACAKLI"},
        {0, 0, 0, 0, "-"},
    };
    for (const Case& c : cases) {
        const auto a = bakiyeAlanlari(c.borc, c.alacak);
        EXPECT_NEAR(a.CALC_BORCBAKIYE, c.borcBakiye, 1e-9) << c.borc << " " << c.alacak;
        EXPECT_NEAR(a.CALC_ALACAKBAKIYE, c.alacakBakiye, 1e-9) << c.borc << " " << c.alacak;
        EXPECT_EQ(a.CALC_BAKIYEDURUM, QString::fromUtf8(c.durum)) << c.borc << " " << c.alacak;
    }

    struct MCase {
        double oncekiBorc, oncekiAlacak, aralikBorc, aralikAlacak;
        double bakiye; // NAN: empty
        const char* durum;
    };
    const MCase mcases[] = {
        {0, 0, 0.05, 0, NAN, "-"},       {0, 0, 0, 0.05, NAN, "-"},       {0.1, 0, 0, 0, NAN, "-"},
        {0, 0, 0.11, 0, 0.11, "BORÇLU"}, {0, 0.11, 0, 0, 0.11, "ALACAK"}, {50, 10, 0, 100, 60, "ALACAK"},
        {50, 10, 100, 0, 140, "BORÇLU"},
    };
    for (const MCase& c : mcases) {
        const auto m = mutabakatAlanlari(c.oncekiBorc, c.oncekiAlacak, c.aralikBorc, c.aralikAlacak);
        EXPECT_EQ(m.CALC_MTBKT_BAKIYEDURUM, QString::fromUtf8(c.durum))
            << c.aralikBorc << " " << c.aralikAlacak;
        // NAN marks an expected null; it is tested with std::isnan because NAN never compares
        // equal to itself.
        if (std::isnan(c.bakiye))
            EXPECT_TRUE(m.CALC_MTBKT_BAKIYE.isNull());
        else
            EXPECT_NEAR(m.CALC_MTBKT_BAKIYE.toDouble(), c.bakiye, 1e-9);
    }
}

// Each case gets a fresh account so that the sums of different cases never mix. The rows fall on
// kBas+1 and kBas+2, inside the range, so they reach both the sign fields and the reconciliation.
TEST_F(CariBakiye, SignWordsAndTheReconciliationCompareTheBalanceRoundedToKurus) {
    struct Case {
        QList<double> borc, alacak; // one movement each, in the range
        double borcBakiye, alacakBakiye;
        const char* durum;
        const char* mutabakat;
    };
    const Case cases[] = {
        // 0.1 + 0.2 - 0.3 leaves 5.6e-17: nothing is owed.
        {{0.1, 0.2}, {0.3}, 0, 0, "-", "-"},
        {{0.3}, {0.1, 0.2}, 0, 0, "-", "-"},
        // Half a kuruş rounds away from zero.
        {{0.005}, {}, 0.01, 0, "BORÇLU", "-"},
        {{}, {0.005}, 0, 0.01, "ALACAKLI", "-"},
        {{0.0049}, {}, 0, 0, "-", "-"},
        // 0.1 + 0.2 - 0.2 is 0.10000000000000003, a tenth to the user: inside the band.
        {{0.1, 0.2}, {0.2}, 0.1, 0, "BORÇLU", "-"},
        {{0.104}, {}, 0.1, 0, "BORÇLU", "-"},
        // The double of 0.105 lies just below it; read with 15 digits it is the 0.105 typed.
        {{0.105}, {}, 0.11, 0, "BORÇLU", "BORÇLU"},
        {{}, {0.105}, 0, 0.11, "ALACAKLI", "ALACAK"},
    };
    for (const Case& c : cases) {
        const int cari = addCari(QStringLiteral("KURUŞ"));
        for (double b : c.borc)
            addHareket({.cariId = cari, .borc = b, .tarih = QDateTime(kBas.addDays(1), QTime(0, 0))});
        for (double a : c.alacak)
            addHareket({.cariId = cari, .alacak = a, .tarih = QDateTime(kBas.addDays(2), QTime(0, 0))});
        Query q;
        q.setConnection(&conn());
        q.setSql(cariBakiyeSql(cari, true, QDateTime(kBas, QTime(0, 0)), QDateTime(kBit, QTime(0, 0))));
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(&q));
        ASSERT_EQ(q.recordCount(), 1);
        // These overloads read the balance fields straight from the open query row instead of
        // taking the amounts as arguments.
        const auto a = bakiyeAlanlari(q);
        const QString at = QString::number(cari);
        EXPECT_DOUBLE_EQ(a.CALC_BORCBAKIYE, c.borcBakiye) << at.toStdString();
        EXPECT_DOUBLE_EQ(a.CALC_ALACAKBAKIYE, c.alacakBakiye) << at.toStdString();
        EXPECT_EQ(a.CALC_BAKIYEDURUM, QString::fromUtf8(c.durum)) << at.toStdString();
        const auto m = mutabakatAlanlari(q);
        EXPECT_EQ(m.CALC_MTBKT_BAKIYEDURUM, QString::fromUtf8(c.mutabakat)) << at.toStdString();
        // Only the two 0.105 cases pass the reconciliation band, and both round to 0.11, so a
        // single expected value is enough here.
        if (m.CALC_MTBKT_BAKIYEDURUM != QLatin1String("-")) {
            EXPECT_DOUBLE_EQ(m.CALC_MTBKT_BAKIYE.toDouble(), 0.11) << at.toStdString();
        }
    }
}

// bakiyeDurumuKosulu(band, field) builds a neutral HAVING clause that fnk_SQL_Suz translates per
// dialect. Band 1 keeps sums of at least 0.1 and band 2 sums of at most -0.1. Band 3 keeps sums
// strictly between -0.01 and 0.01, band 4 the sums outside them, and band 0 gives no condition at
// all.
TEST_F(CariBakiye, BandsRoundTheSumToKurusAlikeOnBothEngines) {
    // Jet's Format and SQL Server's FORMAT both round the 15-digit reading half away from zero;
    // ROUND would round halves to even on Jet only.
    struct Case {
        const char* dbType;
        int band;
        const char* having;
    };
    const Case cases[] = {
        {"Access", 1, "HAVING CDbl(Format( IIF( sum(F) IS NOT NULL , sum(F) , 0.0 ) , '0.00')) >= 0.1"},
        {"Access", 4,
         "HAVING (CDbl(Format( IIF( sum(F) IS NOT NULL , sum(F) , 0.0 ) , '0.00')) <= -0.01 OR "
         "CDbl(Format( IIF( sum(F) IS NOT NULL , sum(F) , 0.0 ) , '0.00')) >= 0.01)"},
        {"msSQL", 2,
         "HAVING CAST(FORMAT( CASE WHEN sum(F) IS NOT NULL THEN sum(F) ELSE 0 END , 'F2', 'en-US') AS "
         "FLOAT) <= -0.1"},
        {"msSQL", 3,
         "HAVING CAST(FORMAT( CASE WHEN sum(F) IS NOT NULL THEN sum(F) ELSE 0 END , 'F2', 'en-US') AS "
         "FLOAT) > -0.01 AND CAST(FORMAT( CASE WHEN sum(F) IS NOT NULL THEN sum(F) ELSE 0 END , 'F2', "
         "'en-US') AS FLOAT) < 0.01"},
    };
    DBConnInfo.AdoConn = nullptr; // the kind of the text, not of the open connection
    for (const Case& c : cases) {
        // Db_Type is set for each case as well as passed to the translator, since the clause is
        // built while that global is in force.
        DBConnInfo.Db_Type = c.dbType;
        EXPECT_EQ(TFonkDB::fnk_SQL_Suz(caribakiye::bakiyeDurumuKosulu(c.band, "F"), c.dbType), c.having)
            << c.dbType << " " << c.band;
    }
    // The global is put back to Access before the band-0 check, so later tests see the fixture's
    // dialect again.
    DBConnInfo.Db_Type = "Access";
    EXPECT_EQ(caribakiye::bakiyeDurumuKosulu(0, "F"), "");
}

// A debit of 10 before the range and a credit of 30 on the last day net to -20. That reads
// ALACAKLI 20 on the sign fields and, at 20, clears the tenth band as ALACAK 20.
TEST_F(CariBakiye, SignFieldsReadTheOpenBalanceQuery) {
    const int cari = addCari("OKUNAN");
    addHareket({.cariId = cari, .borc = 10, .tarih = QDateTime(kBas.addDays(-5), QTime(0, 0))});
    addHareket({.cariId = cari, .alacak = 30, .tarih = QDateTime(kBit, QTime(15, 30))});
    Query q;
    q.setConnection(&conn());
    q.setSql(cariBakiyeSql(cari, true, QDateTime(kBas, QTime(0, 0)), QDateTime(kBit, QTime(0, 0))));
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(&q));
    const auto a = bakiyeAlanlari(q);
    EXPECT_DOUBLE_EQ(a.CALC_ALACAKBAKIYE, 20);
    EXPECT_EQ(a.CALC_BAKIYEDURUM, "ALACAKLI");
    const auto m = mutabakatAlanlari(q);
    EXPECT_DOUBLE_EQ(m.CALC_MTBKT_BAKIYE.toDouble(), 20);
    EXPECT_EQ(m.CALC_MTBKT_BAKIYEDURUM, "ALACAK");
}

// The text is built in the neutral dialect, with the #True, #FLOAT and #date# markers left for
// translation. It has six parts joined by plain UNION, and its 60 typed placeholders equal six
// parts times ten columns.
TEST_F(CariBakiye, TextIsTheNeutralDialectWithThePrefixAndTheAccountAsANumber) {
    const QString text = cariBakiyeSql(42, true, QDateTime(kBas, QTime(9, 0)), QDateTime(kBit, QTime(18, 0)));
    EXPECT_TRUE(text.startsWith("SELECT 42 AS CARIID, PARABIRIMID, SUM(SUM_BORC) AS TOP_BORC"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(") AS CARIBKY GROUP BY PARABIRIMID")) << text.toStdString();
    EXPECT_EQ(text.count("FROM qb_1_1_CARIHAREKET WHERE CARIID=42 AND SILINDI<>#True"), 6);
    EXPECT_EQ(text.count(" UNION "), 5);
    EXPECT_FALSE(text.contains("UNION ALL"));
    EXPECT_EQ(text.count("#FLOAT AS "), 60);
    // The 09:00 and 18:00 times are dropped: before, after and inside the range all use day
    // literals, with the day after the end as an exclusive upper bound instead of BETWEEN.
    EXPECT_TRUE(text.contains("TARIH<#2031-03-01#")) << text.toStdString();
    EXPECT_TRUE(text.contains("TARIH>=#2031-04-01#")) << text.toStdString();
    EXPECT_TRUE(text.contains("(TARIH>=#2031-03-01# AND TARIH<#2031-04-01#)")) << text.toStdString();
    EXPECT_FALSE(text.contains("BETWEEN"));

    EXPECT_EQ(caribakiye::bakiyeTurKosulu("tblCHARBAKIYE"),
              "tblCHARBAKIYE.HAREKETTURKODU NOT IN (3,7) AND tblCHARBAKIYE.HAREKETTURKODU<100");
    // The type condition sits in four of the six parts, so the two parts that feed the cheque and
    // note columns do not carry it.
    EXPECT_EQ(text.count(caribakiye::bakiyeTurKosulu()), 4); // the totals and the three date columns

    // Without the filter only three parts remain (the totals, cheques and notes), joined by two
    // UNIONs, and no TARIH comparison appears.
    const QString off = cariBakiyeSql(42, false, QDateTime(kBas, QTime(0, 0)), QDateTime(kBit, QTime(0, 0)));
    EXPECT_EQ(off.count(" UNION "), 2);
    EXPECT_FALSE(off.contains("TARIH<"));
    EXPECT_FALSE(off.contains("TARIH>"));
}

// Translating to SQL Server must replace every marker: the True flag becomes 1, the typed zero
// becomes (0.1-0.1), and the dates become 'yyyyMMdd' strings.
TEST_F(CariBakiye, SqlServerTextHasItsDateLiteralsAndNoPlaceholderLeft) {
    DBConnInfo.AdoConn = nullptr; // the kind of the text, not of the open connection
    DBConnInfo.Db_Type = "msSQL";
    const QString text = TFonkDB::fnk_SQL_Suz(
        cariBakiyeSql(7, true, QDateTime(kBas, QTime(0, 0)), QDateTime(kBit, QTime(0, 0))), "msSQL");
    DBConnInfo.Db_Type = "Access";
    EXPECT_FALSE(text.contains('#')) << text.toStdString();
    EXPECT_EQ(text.count("SILINDI<>1"), 6);
    EXPECT_EQ(text.count("(0.1-0.1) AS "), 60);
    EXPECT_TRUE(text.contains("TARIH<'20310301'")) << text.toStdString();
    EXPECT_TRUE(text.contains("TARIH>='20310401'")) << text.toStdString();
    EXPECT_TRUE(text.contains("(TARIH>='20310301' AND TARIH<'20310401')")) << text.toStdString();
}

// The three helpers read the dialect from DBConnInfo.Db_Type. A 31 December end gives 2032-01-01
// as the exclusive bound, so the day after rolls over into the next year.
TEST_F(CariBakiye, DateRangeConditionsUseTheDayAfterTheEndInBothDialects) {
    struct Case {
        const char* dbType;
        const char* aralik;
        const char* oncesi;
        const char* sonrasi;
    };
    const Case cases[] = {
        {"Access", "(ODEMETARIHI>=#2031-12-01# AND ODEMETARIHI<#2032-01-01#)", "ODEMETARIHI<#2031-12-01#",
         "ODEMETARIHI>=#2032-01-01#"},
        {"msSQL", "(ODEMETARIHI>='20311201' AND ODEMETARIHI<'20320101')", "ODEMETARIHI<'20311201'",
         "ODEMETARIHI>='20320101'"},
    };
    // The kind of the text, not of the open connection.
    DBConnInfo.AdoConn = nullptr;
    for (const Case& c : cases) {
        DBConnInfo.Db_Type = c.dbType;
        const QDate bas(2031, 12, 1);
        const QDate bit(2031, 12, 31);
        EXPECT_EQ(caribakiye::tarihAraligi("ODEMETARIHI", bas, bit), c.aralik) << c.dbType;
        EXPECT_EQ(caribakiye::tarihOncesi("ODEMETARIHI", bas), c.oncesi) << c.dbType;
        EXPECT_EQ(caribakiye::tarihSonrasi("ODEMETARIHI", bit), c.sonrasi) << c.dbType;
    }
    DBConnInfo.Db_Type = "Access";
}

} // namespace
