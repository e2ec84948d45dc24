// The totals of an invoice on a real period database: the screen totals of the open invoice, the
// totals of any invoice, the payments' currency, the header copy into the lines, the breakdowns,
// and the linked waybills and orders with the unlink of a waybill.

#include "invoices/FaturaKalem.h"
#include "invoices/FaturaToplam.h"
#include "tests/invoices/FaturaFixture.h"
#include "tests/support/StatementFaults.h"

#include <vector>

namespace {

using faturatest::FaturaFixture;
using faturatest::kSimdi;
using faturatest::Params;
using faturatest::Query;
using faturatest::RecordSet;
namespace toplam = faturatoplam;

// The seven header total columns, in the order every expected vector below uses: subtotal,
// discount, gross VAT, withholding, VAT after withholding, net and paid. baslik() reads them in
// this order, so reordering this list reorders every expectation.
const char* const kBaslikSutunlari[] = {"CALC_ARATOPLAM",   "CALC_TOPISKTUTAR", "CALC_TOPKDVTUTAR_BRUT",
                                        "CALC_TOPTEVKIFAT", "CALC_TOPKDVTUTAR", "CALC_NETTUTAR",
                                        "CALC_ODENENTUTAR"};

// Fixture for the totals unit. Its helpers read and seed the seven header columns, and run the
// unit's listing statements with the invoice id bound.
class FaturaToplam : public FaturaFixture {
protected:
    // The seven header columns as stored.
    std::vector<double> baslik(int faturaId) const {
        std::vector<double> out;
        for (const char* sutun : kBaslikSutunlari) {
            const QVariant v = baslikDegeri(faturaId, sutun);
            // A null column fails the test and names the column. It still adds 0, because a null
            // QVariant converts to 0, so the vector comparison that follows also reports.
            EXPECT_FALSE(v.isNull()) << sutun;
            out.push_back(v.toDouble());
        }
        return out;
    }
    // Header columns the test can tell from any computed ones.
    void eskiToplamlar(int faturaId) const {
        // Seeds all seven columns with 999, a value no test's lines produce. Seven 999s afterwards
        // mean the header was not written; seven zeros mean it was.
        Params p{{"F", faturaId}};
        QStringList set;
        for (const char* sutun : kBaslikSutunlari) {
            // Every column binds the same :V placeholder, so the one parameter set below serves
            // all seven assignments.
            set << QString::fromLatin1(sutun) + "=:V";
        }
        p.set("V", 999.0);
        exec("UPDATE qb_1_1_FATURABASLIK SET " + set.join(',') + " WHERE FATURAID=:F", p);
    }
    // A statement of this unit opened for the invoice.
    RecordSet liste(const QString& sql, int faturaId) const {
        // The parameter named sql hides the fixture's sql(), hence this->. The invoice-id
        // placeholder takes its name from the unit's own constant, so the statements and the test
        // agree on it.
        return this->sql(sql, Params{{QLatin1String(toplam::kFaturaIdParametresi), faturaId}});
    }
};

// ---- the open invoice -----------------------------------------------------------------------------

TEST_F(FaturaToplam, TheScreenTotalsSumTheLiveLinesAndThePaymentsInTheInvoicesCurrency) {
    // The live lines give subtotal 100 + 2 × 25 = 150 and VAT 18 + 9 = 27, so net 177. The deleted
    // line, the waybill row and the other invoice's line add nothing. Paid is 50 + 20 = 70: the
    // USD payment, the deleted one and the other invoice's one are left out.
    const int fatura = addFatura();
    // Net 118 and 59: 100 and 2 x 25, each with 18 % VAT.
    addHesapliSatir({.faturaId = fatura, .fiyat = 100, .kdvOran = 18});
    addHesapliSatir({.faturaId = fatura, .fiyat = 25, .kdvOran = 18, .miktar = 2});
    addHesapliSatir({.faturaId = fatura, .fiyat = 1000, .silindi = true});
    addHesapliSatir({.faturaId = fatura, .fiyat = 1000, .hareketTuru = 300}); // not a line of its own
    addHesapliSatir({.faturaId = fatura + 1, .fiyat = 1000});
    addOdeme(fatura, 50, "TRY");
    addOdeme(fatura, 20, "TRY");
    addOdeme(fatura, 30, "USD");
    // The fourth argument marks the payment deleted, so its 40 stays out of the paid sum.
    addOdeme(fatura, 40, "TRY", true);
    addOdeme(fatura + 1, 60, "TRY");

    Query calc;
    // The totals land both in the header and in the calc query's row.
    const toplam::EkranToplami t = toplam::ekranToplamlari(calc, fatura, "TRY");
    ASSERT_TRUE(t.tamam);
    EXPECT_FALSE(t.fazlaOdeme);
    EXPECT_EQ(baslik(fatura), (std::vector<double>{150, 0, 27, 0, 27, 177, 70}));
    EXPECT_DOUBLE_EQ(calc.value("calc_TopFiyat_KDVDahil").toDouble(), 177);
    EXPECT_DOUBLE_EQ(calc.value("calc_KDVTutar").toDouble(), 27);
    EXPECT_DOUBLE_EQ(calc.value("calc_AraToplam").toDouble(), 150);
    // 125 is 100 + 25, the unit prices without quantity, while the subtotal 150 counts the
    // quantity 2.
    EXPECT_DOUBLE_EQ(calc.value("calc_BFiyat_KDVHaric").toDouble(), 125);
    EXPECT_DOUBLE_EQ(calc.value("calc_OdenenTutar").toDouble(), 70);
    // One row of aggregates, whatever the number of lines.
    EXPECT_EQ(calc.recordCount(), 1);
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();

    // More paid than the net total: the flag for its label, whatever the header held before.
    addOdeme(fatura, 107.5, "TRY");
    // Paid becomes 70 + 107.5 = 177.5, above the net 177, which sets the flag.
    const toplam::EkranToplami fazla = toplam::ekranToplamlari(calc, fatura, "TRY");
    EXPECT_TRUE(fazla.fazlaOdeme);
    EXPECT_DOUBLE_EQ(fazla.toplamlar.CALC_ODENENTUTAR, 177.5);
    EXPECT_EQ(QString::fromUtf8(toplam::kFazlaOdeme), QStringLiteral("Fazla Ödeme Yapılmış"));
}

TEST_F(FaturaToplam, DiscountsAndWithholdingReachTheHeader) {
    const int fatura = addFatura();
    // The numbers below fit a price of 100 and VAT of 20 % on both lines. The first line is 2 ×
    // 100 less 10 %, which is 180 with VAT 36. The second line's VAT is 20, of which 5/10 is
    // withheld.
    addHesapliSatir({.faturaId = fatura, .miktar = 2, .extra = Params{{"ISKORAN1", 10.0}}});
    addHesapliSatir(
        {.faturaId = fatura,
         .extra = Params{{"TEVKIFATKULLAN", true}, {"TEVKIFATPAYORAN", 5.0}, {"TEVKIFATPAYDAORAN", 10.0}}});
    // Net 326 is the subtotal 300, less the discount 20, plus the VAT left after withholding (56 −
    // 10 = 46). Nothing is paid.
    Query calc;
    ASSERT_TRUE(toplam::ekranToplamlari(calc, fatura, "TRY").tamam);
    // Subtotal before discount 300, discount 20, gross VAT 36 + 20, withheld 10.
    EXPECT_EQ(baslik(fatura), (std::vector<double>{300, 20, 56, 10, 46, 326, 0}));
    EXPECT_DOUBLE_EQ(calc.value("calc_KalemIskToplamTutar").toDouble(), 20);
    EXPECT_DOUBLE_EQ(calc.value("calc_TevkifatTutar").toDouble(), 10);
}

// Marking a line deleted does not change the header by itself. The next run of the screen totals
// drops it, from 118 + 59 = 177 down to 118.
TEST_F(FaturaToplam, ADeletedLineLeavesTheTotalsAtTheNextRun) {
    const int fatura = addFatura();
    addHesapliSatir({.faturaId = fatura, .fiyat = 100, .kdvOran = 18});
    const int ikinci = addHesapliSatir({.faturaId = fatura, .fiyat = 50, .kdvOran = 18});
    Query calc;
    ASSERT_TRUE(toplam::ekranToplamlari(calc, fatura, "TRY").tamam);
    EXPECT_DOUBLE_EQ(baslikDegeri(fatura, "CALC_NETTUTAR").toDouble(), 177);
    // Written straight to the table, so only the next totals run can take the delete into account.
    exec("UPDATE qb_1_1_CARIHAREKET SET SILINDI=True WHERE CARIHAREKETID=:ID", Params{{"ID", ikinci}});
    ASSERT_TRUE(toplam::ekranToplamlari(calc, fatura, "TRY").tamam);
    EXPECT_DOUBLE_EQ(baslikDegeri(fatura, "CALC_NETTUTAR").toDouble(), 118);
}

TEST_F(FaturaToplam, AnInvoiceWithoutLinesShowsAndGetsZeros) {
    const int fatura = addFatura();
    // The 999s seeded first show that the zeros below were written, not left from before.
    eskiToplamlar(fatura);
    Query calc;
    const toplam::EkranToplami t = toplam::ekranToplamlari(calc, fatura, "TRY");
    ASSERT_TRUE(t.tamam);
    EXPECT_EQ(baslik(fatura), std::vector<double>(7, 0.0));
    // Sums over no lines come back as values, not nulls, so the screen has zeros to show.
    EXPECT_FALSE(calc.value("calc_TopFiyat_KDVDahil").isNull());
}

// Neither the screen totals nor the balance writer change a deleted header. The writer still
// reports success, and all seven seeded 999s stay.
TEST_F(FaturaToplam, ADeletedHeaderKeepsItsTotals) {
    Baslik b;
    b.silindi = true;
    const int fatura = addFatura(b);
    eskiToplamlar(fatura);
    addHesapliSatir({.faturaId = fatura});
    Query calc;
    // Its result is not checked; only the header afterwards is.
    toplam::ekranToplamlari(calc, fatura, "TRY");
    EXPECT_TRUE(toplam::faturaBakiyesiniYaz(fatura));
    EXPECT_EQ(baslik(fatura), std::vector<double>(7, 999.0));
}

TEST_F(FaturaToplam, AFailingTotalsQueryLeavesTheHeader) {
    const int fatura = addFatura();
    eskiToplamlar(fatura);
    addHesapliSatir({.faturaId = fatura});
    // Each of the first three statements is made to fail in turn. Every time, the run reports
    // failure, records exactly one error and leaves the seeded header as it was.
    for (const int n : {1, 2, 3}) {
        Query calc;
        hatalar.clear();
        testenv::failNthStatement(n);
        EXPECT_FALSE(toplam::ekranToplamlari(calc, fatura, "TRY").tamam) << n;
        // The fault is switched off before the checks, so the header read that follows is not
        // itself failed.
        testenv::failNthStatement(0);
        EXPECT_EQ(hatalar.size(), 1) << n;
        EXPECT_EQ(baslik(fatura), std::vector<double>(7, 999.0)) << n;
    }
}

// Lines and payments each within the limit can add up beyond it: such totals are refused, with
// the reason, and never written; the header keeps what it had. A line about to be stored is
// refused when it would take the invoice there.
TEST_F(FaturaToplam, TotalsBeyondTheAmountLimitAreRefusedAndNotWritten) {
    // The three sentences of the refusal are joined by carriage returns.
    const QString hata = QStringLiteral(
        "Fatura Toplamı Hatalı.\rÇok Büyük Tutar Girdiniz.\rTutar En Fazla 9.999.999.999.999,99 Olabilir.");
    const int satirlar = addFatura();
    // Two lines of 5 × 10^12 without VAT total 10^13, which is beyond the limit though each line
    // is within it.
    addHesapliSatir({.faturaId = satirlar, .fiyat = 5e12, .kdvOran = 0});
    addHesapliSatir({.faturaId = satirlar, .fiyat = 5e12, .kdvOran = 0});
    const int odemeler = addFatura();
    addHesapliSatir({.faturaId = odemeler, .fiyat = 100});
    // Two payments of 6 × 10^12 total 1.2 × 10^13. The single line of 100 keeps the lines' own
    // totals small, so only the paid sum is too large.
    addOdeme(odemeler, 6e12, "TRY");
    addOdeme(odemeler, 6e12, "TRY");
    for (const int fatura : {satirlar, odemeler}) {
        eskiToplamlar(fatura);
        Query calc;
        // The screen totals return the refusal text in hata and write nothing.
        const toplam::EkranToplami t = toplam::ekranToplamlari(calc, fatura, "TRY");
        EXPECT_FALSE(t.tamam) << fatura;
        EXPECT_EQ(t.hata, hata) << fatura;
        // Cleared here so that the one message checked below is the balance writer's.
        dialogs.records.clear();
        // The balance writer refuses the same totals, shows the text once as a dialog and writes
        // nothing.
        EXPECT_FALSE(toplam::faturaBakiyesiniYaz(fatura)) << fatura;
        EXPECT_EQ(dialogs.messages(), QStringList{hata}) << fatura;
        EXPECT_EQ(baslik(fatura), std::vector<double>(7, 999.0)) << fatura;
    }

    // A third line without VAT on an invoice of 2 x 4.999.999.999.999,95: 0,10 more makes 10^13;
    // a line already stored counts with the amount typed for it, not twice.
    const int fatura = addFatura();
    // ilk is kept so that it can be passed back below as the line being edited.
    const int ilk = addHesapliSatir({.faturaId = fatura, .fiyat = 4999999999999.95, .kdvOran = 0});
    addHesapliSatir({.faturaId = fatura, .fiyat = 4999999999999.95, .kdvOran = 0});
    faturakalem::KalemGirdisi yeni;
    yeni.BFIYAT = 100;
    yeni.MIKTAR = 1;
    // The two stored lines make 9.999.999.999.999,90. A new line (id 0, nothing stored to replace)
    // of 100 goes beyond the limit.
    EXPECT_EQ(toplam::faturaToplamiHatasi(fatura, 0, yeni), hata);
    yeni.BFIYAT = 0.1;
    EXPECT_EQ(toplam::faturaToplamiHatasi(fatura, 0, yeni), hata) << "10^13 itself is beyond";
    // 0,09 brings the total to exactly 9.999.999.999.999,99, the largest accepted total.
    yeni.BFIYAT = 0.09;
    EXPECT_EQ(toplam::faturaToplamiHatasi(fatura, 0, yeni), QString());
    // With the stored line's id passed, its own 4.999.999.999.999,95 is taken out before the typed
    // amount is added, so the total stays 9.999.999.999.999,90.
    yeni.BFIYAT = 4999999999999.95;
    EXPECT_EQ(toplam::faturaToplamiHatasi(fatura, ilk, yeni), QString()) << "the first line typed again";
    // A quantity of 1,01 adds about 5 × 10^10 to that total, beyond the limit.
    yeni.MIKTAR = 1.01;
    EXPECT_EQ(toplam::faturaToplamiHatasi(fatura, ilk, yeni), hata);
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

// ---- any invoice ----------------------------------------------------------------------------------

TEST_F(FaturaToplam, AnyInvoiceTakesTheGroupOfItsOwnCurrency) {
    // Only the invoice's currency counts. The USD line of 100 at 18 % (118) and the USD waybill
    // row of 50 at 18 % (59) make subtotal 150, VAT 27 and net 177. The EUR line and the deleted
    // line drop out, and only the 25 USD counts as paid.
    Baslik b;
    b.paraBirimi = QStringLiteral("USD");
    const int fatura = addFatura(b);
    // "TRY" sorts after "EUR" and the database may give any group first: the invoice's is "USD".
    addHesapliSatir({.faturaId = fatura, .fiyat = 1000, .paraBirimi = "EUR"});
    addHesapliSatir({.faturaId = fatura, .fiyat = 100, .kdvOran = 18, .paraBirimi = "USD"});
    addHesapliSatir(
        {.faturaId = fatura, .fiyat = 50, .kdvOran = 18, .paraBirimi = "USD", .hareketTuru = 300});
    addHesapliSatir({.faturaId = fatura, .fiyat = 70, .paraBirimi = "USD", .silindi = true});
    addOdeme(fatura, 25, "USD");
    addOdeme(fatura, 40, "EUR");
    // The balance writer takes no currency argument; the result shows it uses the header's own
    // currency.
    ASSERT_TRUE(toplam::faturaBakiyesiniYaz(fatura));
    // Rows of any type count here, the waybill's too.
    EXPECT_EQ(baslik(fatura), (std::vector<double>{150, 0, 27, 0, 27, 177, 25}));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(FaturaToplam, AnyInvoiceWithoutRowsInItsCurrencyGetsZerosNeverNull) {
    const int bos = addFatura();
    // Both invoices are seeded with 999 first, so the zeros below show a write.
    eskiToplamlar(bos);
    // This invoice has a payment of 25 but no lines, and still its paid column ends at 0.
    addOdeme(bos, 25, "TRY");
    Baslik b;
    b.paraBirimi = QStringLiteral("EUR");
    const int baskaParaBirimi = addFatura(b);
    eskiToplamlar(baskaParaBirimi);
    // The only line is in TRY on a EUR invoice, so no row falls in the invoice's currency.
    addHesapliSatir({.faturaId = baskaParaBirimi, .paraBirimi = "TRY"});
    for (const int fatura : {bos, baskaParaBirimi}) {
        ASSERT_TRUE(toplam::faturaBakiyesiniYaz(fatura)) << fatura;
        EXPECT_EQ(baslik(fatura), std::vector<double>(7, 0.0)) << fatura;
    }
    EXPECT_FALSE(toplam::faturaBakiyesiniYaz(9999)); // no such invoice: nothing to write
}

// ---- header values into the lines and payments ----------------------------------------------------

TEST_F(FaturaToplam, OnlyPaymentsWithoutACurrencyTakeTheInvoicesOne) {
    const int fatura = addFatura();
    const int bos = addOdeme(fatura, 10, "");
    const int yok = addOdeme(fatura, 10, QVariant());
    const int silinmis = addOdeme(fatura, 10, "", true);
    const int dolar = addOdeme(fatura, 10, "USD");
    const int baska = addOdeme(fatura + 1, 10, "");
    // The currency is written only where none was set, deleted payments included, and only on this
    // invoice.
    ASSERT_TRUE(toplam::odemeParaBirimiYaz(fatura, "TRY"));
    for (const int id : {bos, yok, silinmis})
        EXPECT_EQ(satir(id, "PARABIRIMID").toString(), "TRY") << id;
    EXPECT_EQ(satir(dolar, "PARABIRIMID").toString(), "USD");
    EXPECT_EQ(satir(baska, "PARABIRIMID").toString(), "");

    // So the dollar payment stays out of the paid sum of a lira invoice.
    EXPECT_DOUBLE_EQ(*toplam::odenenTutar(fatura, "TRY"), 20);
    EXPECT_DOUBLE_EQ(*toplam::odenenTutar(fatura, "USD"), 10);

    // The payment list holds the live payments only, in the order they were added, and has the
    // cash or bank name column.
    const RecordSet odemeler = liste(toplam::odemeListesiSql(), fatura);
    QList<int> ids;
    for (int i = 0; i < odemeler.rowCount(); ++i)
        ids << odemeler.value(i, "CARIHAREKETID").toInt();
    EXPECT_EQ(ids, (QList<int>{bos, yok, dolar}));
    EXPECT_TRUE(odemeler.fieldIndex("KASABANKAADI") >= 0);
}

TEST_F(FaturaToplam, TheHeaderIsCopiedIntoTheLiveLinesWithTheDateAloneAndTheTimeNow) {
    Baslik b;
    b.cariId = addCari("KOPYA ALICI");
    b.unvan = QStringLiteral("KOPYA ALICI");
    b.islemKodu = 1;
    b.evrakNo = QStringLiteral("ALS000042");
    b.depoId = 3;
    b.depoAdi = QStringLiteral("ŞUBE");
    const int fatura = addFatura(b);
    const int kalem = addSatir({.faturaId = fatura, .paraBirimi = "EUR"});
    const int silinmis = addSatir({.faturaId = fatura, .paraBirimi = "EUR", .silindi = true});
    const int irsaliye = addSatir({.faturaId = fatura, .paraBirimi = "EUR", .hareketTuru = 300});
    const int odeme = addOdeme(fatura, 10, "");
    // The clock is fixed so the copied time column can be compared exactly.
    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 6), QTime(12, 34, 56)); });

    auto h = baslikAc(fatura);
    ASSERT_TRUE(toplam::baslikKalemlereYaz(*h));
    const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", kalem);
    // The line's date is the header's date with the time cut to midnight, while SAAT takes the
    // fixed clock's moment.
    EXPECT_EQ(r.value(0, "TARIH").toDateTime(), QDateTime(QDate(2031, 5, 4), QTime(0, 0)));
    EXPECT_EQ(r.value(0, "SAAT").toDateTime(), QDateTime(QDate(2031, 5, 6), QTime(12, 34, 56)));
    EXPECT_EQ(r.value(0, "EVRAKNO").toString(), "ALS000042");
    EXPECT_EQ(r.value(0, "ISLEMKODU").toInt(), 1);
    EXPECT_EQ(r.value(0, "CARIID").toInt(), b.cariId);
    EXPECT_EQ(r.value(0, "UNVAN").toString(), "KOPYA ALICI");
    // The EUR line takes the invoice's TRY along with the other header values.
    EXPECT_EQ(r.value(0, "PARABIRIMID").toString(), "TRY");
    EXPECT_EQ(r.value(0, "DEPOID").toInt(), 3);
    EXPECT_EQ(r.value(0, "DEPOADI").toString(), "ŞUBE");
    // Deleted lines and waybill rows are not copied into: they keep EUR and have no document
    // number.
    for (const int id : {silinmis, irsaliye}) {
        EXPECT_EQ(satir(id, "PARABIRIMID").toString(), "EUR") << id;
        EXPECT_TRUE(satir(id, "EVRAKNO").isNull()) << id;
    }
    // The payment without a currency takes the invoice's currency in the same call.
    EXPECT_EQ(satir(odeme, "PARABIRIMID").toString(), "TRY");
}

TEST_F(FaturaToplam, TheHeaderCopyNeedsASavedInvoiceWithAnAccountAndIsAllOrNothing) {
    const int hesapsiz = addFatura(Baslik{});
    const int kalem = addSatir({.faturaId = hesapsiz, .paraBirimi = "EUR"});
    auto h = baslikAc(hesapsiz);
    // statementsRun() counts the statements run so far. An equal count afterwards means the copy
    // ran none for an invoice without an account, yet reported success.
    const qint64 once = testenv::statementsRun();
    EXPECT_TRUE(toplam::baslikKalemlereYaz(*h));
    EXPECT_EQ(testenv::statementsRun(), once);
    EXPECT_EQ(satir(kalem, "PARABIRIMID").toString(), "EUR");

    const int fatura = addFatura();
    const int satirId = addSatir({.faturaId = fatura, .paraBirimi = "EUR"});
    const int odeme = addOdeme(fatura, 10, "");
    auto baslik = baslikAc(fatura);
    // herAdimdaHata fails the copy's steps one at a time and runs the check after each failure. A
    // failure at either step leaves both the line and the payment unchanged.
    const int adim = herAdimdaHata([&] { return toplam::baslikKalemlereYaz(*baslik).ok; },
                                   [&](int n) {
                                       EXPECT_EQ(satir(satirId, "PARABIRIMID").toString(), "EUR") << n;
                                       EXPECT_EQ(satir(odeme, "PARABIRIMID").toString(), "") << n;
                                   });
    // The step count is 2. Once all steps succeed, the line carries TRY.
    EXPECT_EQ(adim, 2);
    EXPECT_EQ(satir(satirId, "PARABIRIMID").toString(), "TRY");
}

// ---- breakdowns -----------------------------------------------------------------------------------

TEST_F(FaturaToplam, TheBreakdownsGroupTheLiveRowsOfTheInvoice) {
    // There are four live lines. The first two are 100 and 200 at 20 % less 10 %; the second of
    // these has 4/10 withheld under code 601. The third is 50 at 10 % less 5 % twice, and the
    // fourth is 80 at 0 % under exemption 301. The deleted line and the other invoice's line stay
    // out of every breakdown.
    const int fatura = addFatura();
    addHesapliSatir({.faturaId = fatura, .fiyat = 100, .kdvOran = 20, .extra = Params{{"ISKORAN1", 10.0}}});
    addHesapliSatir({.faturaId = fatura,
                     .fiyat = 200,
                     .kdvOran = 20,
                     .extra = Params{{"ISKORAN1", 10.0},
                                     {"TEVKIFATKULLAN", true},
                                     {"TEVKIFAT_KODU", "601"},
                                     {"TEVKIFATPAYORAN", 4.0},
                                     {"TEVKIFATPAYDAORAN", 10.0}}});
    addHesapliSatir({.faturaId = fatura,
                     .fiyat = 50,
                     .kdvOran = 10,
                     .extra = Params{{"ISKORAN1", 5.0}, {"ISKORAN2", 5.0}}});
    addHesapliSatir(
        {.faturaId = fatura, .fiyat = 80, .kdvOran = 0, .extra = Params{{"KDVISTISNAKODU", "301"}}});
    addHesapliSatir({.faturaId = fatura,
                     .fiyat = 999,
                     .kdvOran = 20,
                     .silindi = true,
                     .extra = Params{{"ISKORAN1", 10.0}, {"TEVKIFATKULLAN", true}}});
    addHesapliSatir({.faturaId = fatura + 1, .fiyat = 999, .kdvOran = 20});

    const RecordSet kdv = liste(toplam::kdvListesiSql(), fatura);
    // The 0 % line makes no row here, so two rates remain, the lower first.
    ASSERT_EQ(kdv.rowCount(), 2);
    EXPECT_DOUBLE_EQ(kdv.value(0, "KDVORAN").toDouble(), 10);
    // 50 less 5 % is 47.5, and less 5 % again is 45.125; its 10 % VAT is 4.5125.
    EXPECT_DOUBLE_EQ(kdv.value(0, "HSB_KDVTutar").toDouble(), 4.5125);
    EXPECT_DOUBLE_EQ(kdv.value(1, "KDVORAN").toDouble(), 20);
    // The 20 % group has base 90 + 180 = 270 and gross VAT 18 + 36 = 54. Withholding is 4/10 of 36
    // = 14.4, which leaves 54 − 14.4 = 39.6.
    EXPECT_DOUBLE_EQ(kdv.value(1, "HSB_KDVTutar_Brut").toDouble(), 54);
    EXPECT_DOUBLE_EQ(kdv.value(1, "HSB_TevkifatTutar").toDouble(), 14.4);
    EXPECT_DOUBLE_EQ(kdv.value(1, "HSB_KDVTutar").toDouble(), 39.6);
    EXPECT_DOUBLE_EQ(kdv.value(1, "HSB_TOPFIYAT_KDVHARIC").toDouble(), 270);
    EXPECT_GE(kdv.fieldIndex("KDVISTISNAKODUACIKLAMA"), 0);

    const RecordSet isk = liste(toplam::iskontoListesiSql(), fatura);
    // Lines are grouped by their discount rates; the lines with none make no row.
    ASSERT_EQ(isk.rowCount(), 2);
    EXPECT_DOUBLE_EQ(isk.value(0, "ISKORAN1").toDouble(), 5);
    EXPECT_DOUBLE_EQ(isk.value(0, "ISKORAN2").toDouble(), 5);
    // 2.5 + 2.375 = 4.875 from the two chained 5 % discounts.
    EXPECT_DOUBLE_EQ(isk.value(0, "KalemIskToplamTutar").toDouble(), 4.875);
    EXPECT_DOUBLE_EQ(isk.value(1, "ISKORAN1").toDouble(), 10);
    // 10 + 20, which is 10 % of 100 and of 200.
    EXPECT_DOUBLE_EQ(isk.value(1, "KalemIskToplamTutar").toDouble(), 30);

    const RecordSet tev = liste(toplam::tevkifatListesiSql(), fatura);
    // Only the live line that uses withholding appears, with its code, its share and 14.4.
    ASSERT_EQ(tev.rowCount(), 1);
    EXPECT_EQ(tev.value(0, "TEVKIFAT_KODU").toString(), "601");
    EXPECT_DOUBLE_EQ(tev.value(0, "TEVKIFATPAYORAN").toDouble(), 4);
    EXPECT_DOUBLE_EQ(tev.value(0, "TevkifatTutar").toDouble(), 14.4);
}

// ---- linked waybills and orders -------------------------------------------------------------------

TEST_F(FaturaToplam, TheLinkedWaybillsAndOrdersAreListed) {
    const int fatura = addFatura();
    const int irs = addIrsaliye(fatura, "IRS000001");
    // The further arguments are the waybill type and the deleted flag. Of the five waybills, only
    // the one on this invoice with a number, of type 300 and not deleted is listed.
    addIrsaliye(fatura, "");               // no number
    addIrsaliye(fatura, "IRS000002", 301); // another type
    addIrsaliye(fatura, "IRS000003", 300, true);
    addIrsaliye(fatura + 1, "IRS000004");
    const RecordSet irsaliyeler = liste(toplam::irsaliyeListesiSql(), fatura);
    ASSERT_EQ(irsaliyeler.rowCount(), 1);
    EXPECT_EQ(irsaliyeler.value(0, "IRSALIYEID").toInt(), irs);
    EXPECT_EQ(irsaliyeler.value(0, "EvrakNo").toString(), "IRS000001");
    EXPECT_EQ(irsaliyeler.value(0, "TARIH").toDateTime(), kSimdi);
    EXPECT_EQ(irsaliyeler.value(0, "BAGLI_FATURAID").toInt(), fatura);

    // The order lines are two of one order, one without an order, one of order 0, and a deleted
    // one of another order.
    const int siparis = insert("SIPARISBASLIK", Params{{"EVRAKNO", "SIP000009"}, {"TARIH", kSimdi}});
    addSatir({.faturaId = fatura, .extra = Params{{"SIPARISID", siparis}}});
    addSatir({.faturaId = fatura, .extra = Params{{"SIPARISID", siparis}}});
    addSatir({.faturaId = fatura});
    addSatir({.faturaId = fatura, .extra = Params{{"SIPARISID", 0}}});
    addSatir({.faturaId = fatura, .silindi = true, .extra = Params{{"SIPARISID", siparis + 1}}});
    const RecordSet siparisler = liste(toplam::siparisListesiSql(), fatura);
    // There are two rows: first one with order id 0 and no number, then the order the two lines
    // share. The deleted line's order is not listed.
    ASSERT_EQ(siparisler.rowCount(), 2);
    EXPECT_EQ(siparisler.value(0, "SIPARISID").toInt(), 0);
    EXPECT_TRUE(siparisler.value(0, "EVRAKNO").isNull());
    EXPECT_EQ(siparisler.value(1, "SIPARISID").toInt(), siparis);
    EXPECT_EQ(siparisler.value(1, "EVRAKNO").toString(), "SIP000009");
    EXPECT_EQ(siparisler.value(1, "TARIH").toDateTime(), kSimdi);
}

TEST_F(FaturaToplam, UnlinkingAWaybillTakesItsRowsOutOfTheInvoiceAllOrNothing) {
    EXPECT_EQ(toplam::irsaliyeBaglantiSorusu("IRS000001"),
              QStringLiteral("IRS000001 Nolu İrsaliye Bağlantısı Koparılacak\rDevam Etmek İstiyor musunuz?"));
    const int fatura = addFatura();
    const int irs = addIrsaliye(fatura, "IRS000001");
    const int baskaIrs = addIrsaliye(fatura, "IRS000002");
    const int kalem = addHesapliSatir({.faturaId = fatura, .fiyat = 100, .kdvOran = 18});
    const int gelen = addHesapliSatir({.faturaId = fatura,
                                       .fiyat = 50,
                                       .kdvOran = 18,
                                       .hareketTuru = 300,
                                       .extra = Params{{"IRSALIYEID", irs}, {"FATURALANDI", true}}});
    // This row belongs to the second waybill and must stay linked through the unlink of the first.
    const int baskaGelen =
        addHesapliSatir({.faturaId = fatura, .hareketTuru = 300, .extra = Params{{"IRSALIYEID", baskaIrs}}});
    // Written first, so the net includes the waybill row's 59.
    ASSERT_TRUE(toplam::faturaBakiyesiniYaz(fatura));
    const double once = baslikDegeri(fatura, "CALC_NETTUTAR").toDouble();

    // Each of the unlink's steps is failed in turn. Every time, the row and the waybill header
    // stay linked to the invoice and marked invoiced.
    const int adim = herAdimdaHata([&] { return toplam::irsaliyeBaglantisiniKopar(irs).ok; },
                                   [&](int n) {
                                       EXPECT_EQ(satir(gelen, "FATURAID").toInt(), fatura) << n;
                                       EXPECT_TRUE(satir(gelen, "FATURALANDI").toBool()) << n;
                                       const RecordSet h = row("IRSALIYEBASLIK", "IRSALIYEID", irs);
                                       EXPECT_EQ(h.value(0, "BAGLI_FATURAID").toInt(), fatura) << n;
                                       EXPECT_TRUE(h.value(0, "FATURALANDI").toBool()) << n;
                                   });
    EXPECT_EQ(adim, 2);
    // After success the row loses its invoice id and invoiced mark, and so does the waybill
    // header. The invoice's own line and the other waybill keep theirs.
    EXPECT_EQ(satir(gelen, "FATURAID").toInt(), 0);
    EXPECT_FALSE(satir(gelen, "FATURALANDI").toBool());
    const RecordSet h = row("IRSALIYEBASLIK", "IRSALIYEID", irs);
    EXPECT_EQ(h.value(0, "BAGLI_FATURAID").toInt(), 0);
    EXPECT_FALSE(h.value(0, "FATURALANDI").toBool());
    EXPECT_EQ(satir(kalem, "FATURAID").toInt(), fatura);
    EXPECT_EQ(satir(baskaGelen, "FATURAID").toInt(), fatura);
    EXPECT_EQ(row("IRSALIYEBASLIK", "IRSALIYEID", baskaIrs).value(0, "BAGLI_FATURAID").toInt(), fatura);
    EXPECT_EQ(liste(toplam::irsaliyeListesiSql(), fatura).rowCount(), 1);

    // Its rows are gone from the totals at the next recomputation.
    ASSERT_TRUE(toplam::faturaBakiyesiniYaz(fatura));
    // The net falls by the waybill row's 50 plus 18 % VAT, which is 59.
    EXPECT_DOUBLE_EQ(once - baslikDegeri(fatura, "CALC_NETTUTAR").toDouble(), 59);
}

} // namespace
