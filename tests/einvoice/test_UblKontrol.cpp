// The checks of an invoice model before it becomes a file: the ETTN's form, an invoice without
// lines, a return invoice without the invoice it returns, a KAMU invoice, every number of the file
// against the amount limit; and the receiver's rules against its code lists (which must be the
// schematron's own) and the program's withholding and exemption codes.

#include "einvoice/UblKontrol.h"
#include "einvoice/UblWriter.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/Locale.h"
#include "tests/einvoice/UblTestSupport.h"
#include "tests/support/TestEnv.h"

#include <QRegularExpression>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

using Ayar = std::function<void(ttEFaturaUBLInfo&)>;

// ubl::ettnGecerli is expected to accept the bare 8-4-4-4-12 hexadecimal form in upper or lower
// case. Every other case in the table is refused: braces, one digit too few or too many, no
// hyphens, a non-hex letter, a leading blank, a trailing newline, path pieces and the empty
// string.
TEST(UblKontrol, AnEttnIsAUuidAndNothingElse) {
    const std::pair<const char*, bool> durumlar[] = {
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", true},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", true},
        {"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C330", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C33011", false},
        {"3F2504E04F8911D39A0C0305E82C3301", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C330G", false},
        {" 3F2504E0-4F89-11D3-9A0C-0305E82C3301", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301\n", false},
        {"../../x/abc", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301/../../x", false},
        {"", false},
    };
    // Streaming the candidate names the failing case in the gtest output, since the loop alone
    // would report only the assertion's place.
    for (const auto& [ettn, gecerli] : durumlar)
        EXPECT_EQ(ubl::ettnGecerli(QString::fromLatin1(ettn)), gecerli) << ettn;
}

TEST(UblKontrol, AWrongEttnIsRefusedBeforeAnythingIsWritten) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // A path-like value shows that the writer itself refuses a bad ETTN before producing any
    // bytes, and that the message quotes the value exactly as given.
    m.eftr_ETTN = QStringLiteral("../../x/abc");
    // messageOf yields the text of the error the call raises, or an empty string when the call
    // goes through, as the passing cases below expect.
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublYaz(m, {}); }), "../../x/abc -ETTN formatı uygun değil!");
}

TEST(UblKontrol, AnInvoiceWithoutLinesIsRefused) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // The list and its count are both emptied so the model is consistently lineless. In every
    // message the part before \r is the headline and the part after it is the explanation.
    m.eftr_KalemList.clear();
    m.eftr_LineCountNumeric = 0;
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }),
              "Faturada Kalem Bulunamadı. \rKalemi olmayan fatura e-Fatura olarak oluşturulamaz.");
}

TEST(UblKontrol, AReturnInvoiceNeedsTheInvoiceItReturns) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // Setting only the type to IADE, with no returned invoice listed, is enough to trip the rule.
    m.eftr_InvoiceTypeCode = QStringLiteral("IADE");
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }),
              "İade Edilen Fatura Bilgisi Bulunamadı. \rİade faturası, iade edilen faturanın numarası ve "
              "tarihi olmadan oluşturulamaz.");

    // Only the returned invoice's number and date are filled; the two trailing members stay empty
    // and the check still passes. The writer then puts both values under
    // BillingReference/InvoiceDocumentReference.
    m.eftr_IadeFaturaListArr = {{QStringLiteral("ABC2024000000012"), QStringLiteral("2024-02-01"), {}, {}}};
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }), QString());
    const ubltest::Xml xml(ubl::ublYaz(m, {}));
    EXPECT_EQ(xml.text("cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"), "ABC2024000000012");
    EXPECT_EQ(xml.text("cac:BillingReference/cac:InvoiceDocumentReference/cbc:IssueDate"), "2024-02-01");
    // Only a return needs it.
    m.eftr_InvoiceTypeCode = QStringLiteral("SATIS");
    // A SATIS invoice with the list emptied passes, so the requirement depends on the type alone.
    m.eftr_IadeFaturaListArr.clear();
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }), QString());
}

TEST(UblKontrol, AKamuInvoiceIsRefusedForThePartsItsFileWouldLack) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // Only the profile is changed, and ublYaz refuses it by itself, so a caller that skips
    // ublKontrol still cannot write a KAMU file.
    m.eftr_ProfileID = QStringLiteral("KAMU");
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublYaz(m, {}); }),
              "KAMU Senaryosu Desteklenmiyor. \rKamu faturasının alıcı kurum ve ödeme hesabı bilgileri "
              "e-Faturaya yazılamaz.");
}

// Any number of the file that is not finite or not below the amount limit stops the writer, with
// the place it stands and the amount rule's own text; the last amount below the limit goes.
TEST(UblKontrol, EveryNumberOfTheFileIsHeldToTheAmountLimit) {
    // Infinity and NaN stand for the values that are not finite. They are refused like numbers
    // over the limit and under the same place names.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Returns a reference to the second line's first tax entry, so a case can spoil that entry in
    // place.
    const auto vergi = [](ttEFaturaUBLInfo& m) -> ttEFtrVergiInfo& {
        return m.eftr_KalemList[1].eftr_KalemVergiArr[0];
    };
    // Makes the model a TEVKIFAT invoice with one 602 withholding entry: 90 % of 20 taxable gives
    // 18. The entry is set on the first line and on the invoice total, so both withholding blocks
    // are written and their numbers checked.
    const auto tevkifatli = [](ttEFaturaUBLInfo& m) {
        m.eftr_InvoiceTypeCode = QStringLiteral("TEVKIFAT");
        ttEFtrVergiInfo t;
        t.ev_XML_Namespace = QStringLiteral("WithholdingTaxTotal");
        t.ev_TaxableAmount = 20;
        t.ev_TaxAmount = 18;
        t.ev_Percent = 90;
        t.ev_TaxTypeCode = QStringLiteral("602");
        m.eftr_KalemList[0].eftr_KalemTevkifatArr = {t};
        m.eftr_TevkifatListArr = {t};
    };
    // yer is the place name the message must begin with; ayar puts one bad number into a fresh
    // sample model.
    struct Durum {
        const char* yer;
        Ayar ayar;
    };
    // The limit is exclusive: exactly 1e13 is refused. Negative values (-1e13, -1e300) are refused
    // by size as well. The two discount cases show that both the amount and its base report under
    // the same place name.
    const QList<Durum> durumlar{
        {"1. Kalemin Miktarı", [&](auto& m) { m.eftr_KalemList[0].eftr_Miktar = 1e13; }},
        {"1. Kalemin Birim Fiyatı", [&](auto& m) { m.eftr_KalemList[0].eftr_BFiyat = 1e308; }},
        {"2. Kalemin Birim Fiyatı", [&](auto& m) { m.eftr_KalemList[1].eftr_BFiyat = -1e13; }},
        {"2. Kalemin Tutarı", [&](auto& m) { m.eftr_KalemList[1].eftr_TopFiyat = inf; }},
        {"1. Kalemin İskontosu", [&](auto& m) { m.eftr_KalemList[0].eftr_iskontolar.isk_Amount = nan; }},
        {"1. Kalemin İskontosu", [&](auto& m) { m.eftr_KalemList[0].eftr_iskontolar.isk_BaseAmount = -inf; }},
        {"2. Kalemin KDV Tutarı", [&](auto& m) { vergi(m).ev_TaxAmount = 1e308; }},
        {"2. Kalemin KDV Tutarı", [&](auto& m) { vergi(m).ev_TaxableAmount = nan; }},
        {"1. Kalemin Tevkifat Tutarı",
         [&](auto& m) {
             tevkifatli(m);
             // tevkifatli must run first so that the line has a withholding entry to overwrite.
             m.eftr_KalemList[0].eftr_KalemTevkifatArr[0].ev_TaxAmount = inf;
         }},
        {"Faturanın KDV Toplamı", [&](auto& m) { m.eftr_VergiListArr[0].ev_TaxAmount = 1e20; }},
        // Two subtotals each below the limit whose written sum is not.
        {"Faturanın KDV Toplamı",
         [&](auto& m) {
             // The written sum is 6e12 + 6e12 = 1.2e13, which is not below 1e13, so the total is
             // checked after summing and not only per subtotal.
             m.eftr_VergiListArr[0].ev_TaxAmount = 6e12;
             // append copies the already changed first entry, so both subtotals carry 6e12.
             m.eftr_VergiListArr.append(m.eftr_VergiListArr[0]);
         }},
        {"Faturanın Tevkifat Toplamı",
         [&](auto& m) {
             tevkifatli(m);
             // The invoice-level withholding list exists only after tevkifatli, so it runs before
             // the taxable amount is spoiled.
             m.eftr_TevkifatListArr[0].ev_TaxableAmount = 1e308;
         }},
        {"Faturanın İskonto Toplamı", [&](auto& m) { m.eftr_ToplamIskonto = 1e13; }},
        {"Faturanın Döviz Kuru",
         [&](auto& m) {
             // The exchange rate is checked only for a foreign currency, so the currency is
             // switched to USD before the rate is made infinite.
             m.eftr_PBK = QStringLiteral("USD");
             m.eftr_dovizInfo.CalculationRate = inf;
         }},
        {"Faturanın Mal Hizmet Toplamı", [&](auto& m) { m.eftr_AltToplam.at_LineExtensionAmount = 1e308; }},
        {"Faturanın Vergiler Hariç Tutarı", [&](auto& m) { m.eftr_AltToplam.at_TaxExclusiveAmount = nan; }},
        {"Faturanın Vergiler Dahil Tutarı", [&](auto& m) { m.eftr_AltToplam.at_TaxInclusiveAmount = 1e13; }},
        {"Faturanın İskonto Toplamı", [&](auto& m) { m.eftr_AltToplam.at_AllowanceTotalAmount = -1e300; }},
        {"Faturanın Ödenecek Tutarı", [&](auto& m) { m.eftr_AltToplam.at_PayableAmount = 1.7e308 * 10; }},
    };
    // Each case starts from a fresh sample model, so one case's bad number cannot leak into the
    // next.
    for (const Durum& d : durumlar) {
        ttEFaturaUBLInfo m = ubltest::ornekModel();
        d.ayar(m);
        const QString mesaj = testenv::messageOf([&] { ubl::ublYaz(m, {}); });
        // The expected text is the place, a fixed sentence, \r, then amountLimitMessage(1e13). The
        // limit's wording therefore comes from the locale module and is not repeated in this test.
        EXPECT_EQ(mesaj, QString::fromUtf8(d.yer) + QStringLiteral(" e-Faturada gönderilemez.\r") +
                             platform::locale::amountLimitMessage(1e13))
            << d.yer;
    }
    // The rate of a lira invoice is not written, so it is not checked; the largest amount goes.
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // With the currency left as lira, an infinite rate passes because it is never written.
    m.eftr_dovizInfo.CalculationRate = inf;
    // 9999999999999.99 is the largest two-decimal amount below 1e13. It goes as a payable amount,
    // and negated as a unit price.
    m.eftr_AltToplam.at_PayableAmount = 9999999999999.99;
    m.eftr_KalemList[0].eftr_BFiyat = -9999999999999.99;
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublYaz(m, {}); }), QString());
}

// ---- the receiver's rules ---------------------------------------------------------------------

// The lists the program ships are the schematron's own, code for code: a new schematron copy whose
// lists changed fails here until the program's copy follows it.
TEST(UblKodListeleri, TheShippedCodeListsAreTheSchematronsOwn) {
    // The schematron copy comes from the test fixtures. If it cannot be opened, the test stops,
    // since every comparison below reads it.
    QFile f(testenv::fixture(QStringLiteral("ubl-tr/schematron/UBL-TR_Main_Schematron.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sematron = QString::fromUtf8(f.readAll());
    // Finds the variable with the given name whose value is a single-quoted, comma-separated list:
    // name="X" value="'A,B'" yields {A, B}. Empty items are dropped, and the set discards order
    // and duplicates.
    const auto liste = [&](const char* ad) {
        const QRegularExpression re(
            QStringLiteral("name=\"%1\"\\s+value\\s*=\"'([^\"']*)'\"").arg(QLatin1String(ad)));
        const QRegularExpressionMatch mt = re.match(sematron);
        // EXPECT rather than ASSERT: a missing list reports its name and yields an empty set, so
        // the comparison that follows fails as well.
        EXPECT_TRUE(mt.hasMatch()) << ad;
        QStringList kodlar = mt.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        return QSet<QString>(kodlar.begin(), kodlar.end());
    };
    const ubl::AliciKodlari& a = ubl::aliciKodlari();
    EXPECT_EQ(a.paraBirimleri, liste("CurrencyCodeList"));
    EXPECT_EQ(a.birimler, liste("UnitCodeList"));
    EXPECT_EQ(a.istisnaFaturasi, liste("istisnaTaxExemptionReasonCodeType"));
    EXPECT_EQ(a.ozelMatrah, liste("ozelMatrahTaxExemptionReasonCodeType"));
    EXPECT_EQ(a.ihracKayitli, liste("ihracExemptionReasonCodeType"));
    // Spot checks that the comparisons above are not between two empty sets.
    EXPECT_TRUE(a.paraBirimleri.contains("TRY"));
    EXPECT_TRUE(a.birimler.contains("C62"));

    EXPECT_EQ(testenv::messageOf([] { ubl::aliciKodlariOku("[para-birimi]\nTRY\n[kur]\n"); }),
              "UBL kod listesi, satır 3: bilinmeyen bölüm kur");
    EXPECT_EQ(testenv::messageOf([] { ubl::aliciKodlariOku("# x\nTRY\n"); }),
              "UBL kod listesi, satır 2: bölümsüz kod TRY");
    // A text holding only the currency section is refused too; only the presence of some message
    // is checked.
    EXPECT_FALSE(testenv::messageOf([] { ubl::aliciKodlariOku("[para-birimi]\nTRY\n"); }).isEmpty());
}

class UblAliciKurallari : public ::testing::Test {
protected:
    // 602 and 603 carry fixed fractions, while 650 is listed as 0/10 and accepts several fractions
    // in the cases below. Only 301 and 351 are the program's exemption codes.
    void SetUp() override {
        // The program's codes as the constants file holds them.
        listeler.tevkifat = {{"602", {9, 10}}, {"603", {7, 10}}, {"650", {0, 10}}};
        listeler.istisna = {"301", "351"};
    }
    // Runs the receiver's rules on the model, the line withholdings t, the fixture's lists and the
    // fixed date bugun. It returns the refusal text, or an empty string when nothing is refused.
    QString red(const ttEFaturaUBLInfo& m, const QList<ubl::KalemTevkifati>& t = {}) const {
        return testenv::messageOf([&] { ubl::aliciKurallari(m, t, listeler, bugun); });
    }
    // The first line withheld by the code at the fraction, in a TEVKIFAT invoice.
    static ttEFaturaUBLInfo tevkifatli(const QString& tip = QStringLiteral("TEVKIFAT")) {
        ttEFaturaUBLInfo m = ubltest::ornekModel();
        m.eftr_InvoiceTypeCode = tip;
        ttEFtrVergiInfo t;
        t.ev_XML_Namespace = QStringLiteral("WithholdingTaxTotal");
        // Only the code is set on the entry; the fraction under test comes from the KalemTevkifati
        // list passed to red.
        t.ev_TaxTypeCode = QStringLiteral("602");
        m.eftr_KalemList[0].eftr_KalemTevkifatArr = {t};
        m.eftr_TevkifatListArr = {t};
        return m;
    }
    // The second line at rate 0 with the exemption code.
    static ttEFaturaUBLInfo istisnali(const QString& tip, const QString& kod) {
        ttEFaturaUBLInfo m = ubltest::ornekModel();
        m.eftr_InvoiceTypeCode = tip;
        ttEFtrVergiInfo& v = m.eftr_KalemList[1].eftr_KalemVergiArr[0];
        // Rate and tax amount are both zeroed, so the line is consistently at 0 % and the
        // exemption rules apply to it.
        v.ev_Percent = 0;
        v.ev_TaxAmount = 0;
        v.ev_TaxExemptionReasonCode = kod;
        v.ev_TaxExemptionReason = QStringLiteral("İstisna");
        return m;
    }

    // gtest builds a new fixture for each test, so a test that appends to these lists does not
    // affect the others.
    ubl::KodListeleri listeler;
    // Serves as today's date for the date rules. The sample model's own date passes against it, so
    // that date is not later than bugun.
    QDate bugun{2024, 3, 15};
};

TEST_F(UblAliciKurallari, WithholdingGoesOnlyInATevkifatOrReturnInvoice) {
    const QString mesaj =
        QStringLiteral("1. Kalem (Kalem A) : Tevkifatlı kalem %1 tipindeki faturada gönderilemez.\r"
                       "Fatura Tipi TEVKIFAT seçilmelidir.");
    for (const char* tip : {"SATIS", "ISTISNA", "KONAKLAMAVERGISI", ""})
        EXPECT_EQ(red(tevkifatli(QLatin1String(tip)), {{1, "602", 9, 10}}), mesaj.arg(QLatin1String(tip)))
            << tip;
    // A return invoice may carry withholding just as a TEVKIFAT invoice may.
    for (const char* tip : {"TEVKIFAT", "IADE"})
        EXPECT_EQ(red(tevkifatli(QLatin1String(tip)), {{1, "602", 9, 10}}), QString()) << tip;
    // The invoice's withholding total alone says the same.
    ttEFaturaUBLInfo m = tevkifatli(QStringLiteral("SATIS"));
    // Removing the line's entry leaves only the invoice's withholding list, and a differently
    // worded, invoice-level message is given.
    m.eftr_KalemList[0].eftr_KalemTevkifatArr.clear();
    EXPECT_EQ(red(m), "Tevkifatlı fatura SATIS tipinde gönderilemez.\rFatura Tipi TEVKIFAT seçilmelidir.");
}

// The fraction must be the list's own: the file carries only its whole percent, so 2/3 would be
// written as 66 and 10/10 as 100, neither of them the code's rate.
TEST_F(UblAliciKurallari, AWithholdingCodeGoesOnlyAtTheFractionOfTheProgramsList) {
    const QString kod = QStringLiteral("1. Kalem (Kalem A) : ");
    // floatToStr gives 0.9 in the session's number format, which is also the form the refusal
    // message uses.
    const auto oran = [](double v) { return platform::locale::floatToStr(v); };
    struct Durum {
        const char* kod;
        double pay;
        double payda;
        QString mesaj; // empty: goes
    };
    // 18/20 goes, since it equals 9/10, but 0.9/1 is refused although it has the same value. For
    // 650, 5/10 (50 %) and 2/10 (20 %) go, while 2/3 (66.67 %, not a whole percent) and 10/10 (not
    // below the whole) are refused.
    const QList<Durum> durumlar{
        {"602", 9, 10, {}},
        {"602", 18, 20, {}},
        {"603", 7, 10, {}},
        {"603", 2, 3,
         "603 kodlu tevkifat 2/3 oranıyla gönderilemez.\rTevkifat kod listesinde 603 kodunun oranı 7/10."},
        {"602", 10, 10,
         "602 kodlu tevkifat 10/10 oranıyla gönderilemez.\rTevkifat kod listesinde 602 kodunun oranı 9/10."},
        {"603", 5, 10,
         "603 kodlu tevkifat 5/10 oranıyla gönderilemez.\rTevkifat kod listesinde 603 kodunun oranı 7/10."},
        {"602", 0.9, 1,
         "602 kodlu tevkifat " + oran(0.9) +
             "/1 oranıyla gönderilemez.\rTevkifat kod listesinde 602 kodunun oranı 9/10."},
        {"699", 9, 10, "699 -Tevkifat Kodu listede yok!"},
        {"", 9, 10, " -Tevkifat Kodu listede yok!"},
        // A code whose rate the invoice gives: a whole percent below the whole VAT.
        {"650", 5, 10, {}},
        {"650", 2, 10, {}},
        {"650", 2, 3,
         "650 kodlu tevkifat 2/3 oranıyla gönderilemez.\r650 kodunda oran tam bir yüzde olmalı ve 10/10'dan "
         "küçük olmalıdır."},
        {"650", 10, 10,
         "650 kodlu tevkifat 10/10 oranıyla gönderilemez.\r650 kodunda oran tam bir yüzde olmalı ve "
         "10/10'dan küçük olmalıdır."},
    };
    for (const Durum& d : durumlar) {
        const ttEFaturaUBLInfo m = tevkifatli();
        // A refusal is expected to start with the line's place and item name, followed by the
        // case's own message.
        EXPECT_EQ(red(m, {{1, QString::fromLatin1(d.kod), d.pay, d.payda}}),
                  d.mesaj.isEmpty() ? QString() : kod + d.mesaj)
            << d.kod << " " << d.pay << "/" << d.payda;
    }
    // The line is named by its place.
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    m.eftr_InvoiceTypeCode = QStringLiteral("TEVKIFAT");
    EXPECT_EQ(
        red(m, {{1, "602", 9, 10}, {2, "603", 2, 3}}),
        "2. Kalem (Kalem B) : 603 kodlu tevkifat 2/3 oranıyla gönderilemez.\rTevkifat kod listesinde 603 "
        "kodunun oranı 7/10.");
}

TEST_F(UblAliciKurallari, AnExemptionCodeMustBeTheProgramsAndFitTheInvoiceType) {
    struct Durum {
        const char* tip;
        const char* kod;
        QString mesaj;
    };
    const QString kalem = QStringLiteral("2. Kalem (Kalem B) : ");
    // 301 goes in ISTISNA, IADE and IHRACKAYITLI, but not in SATIS or TEVKIFAT. 351 goes in SATIS,
    // TEVKIFAT and ISTISNA. A 0 % line with no code is refused whatever the type, and 999, which
    // is not in the program's list, is refused as well.
    const QList<Durum> durumlar{
        {"ISTISNA", "301", {}},
        {"IADE", "301", {}},
        {"IHRACKAYITLI", "301", {}},
        {"SATIS", "351", {}},
        {"TEVKIFAT", "351", {}},
        {"ISTISNA", "351", {}},
        {"SATIS", "301",
         "301 kodlu KDV istisnası SATIS tipindeki faturada kullanılamaz.\rBu istisna kodu ISTISNA tipindeki "
         "faturada gönderilir."},
        {"TEVKIFAT", "301",
         "301 kodlu KDV istisnası TEVKIFAT tipindeki faturada kullanılamaz.\rBu istisna kodu ISTISNA "
         "tipindeki faturada "
         "gönderilir."},
        {"ISTISNA", "", "KDV oranı 0 olan kalemin KDV İstisna Kodu seçilmemiş."},
        {"SATIS", "", "KDV oranı 0 olan kalemin KDV İstisna Kodu seçilmemiş."},
        {"ISTISNA", "999", "999 -KDV İstisna Kodu listede yok!"},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(red(istisnali(QLatin1String(d.tip), QLatin1String(d.kod))),
                  d.mesaj.isEmpty() ? QString() : kalem + d.mesaj)
            << d.tip << " " << d.kod;
    // The special base and registered-export codes need their own types, which the program's list
    // would have to give first.
    listeler.istisna << "801"
                     << "701";
    EXPECT_EQ(
        red(istisnali("ISTISNA", "801")),
        kalem +
            "801 kodlu KDV istisnası ISTISNA tipindeki faturada kullanılamaz.\rBu istisna kodu OZELMATRAH "
            "tipindeki faturada gönderilir.");
    EXPECT_EQ(
        red(istisnali("ISTISNA", "701")),
        kalem +
            "701 kodlu KDV istisnası ISTISNA tipindeki faturada kullanılamaz.\rBu istisna kodu IHRACKAYITLI "
            "tipindeki faturada gönderilir.");
    // A line at a rate above 0 carries no exemption, whatever its code.
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // Because the sample's second line has a rate above 0, even a code absent from every list
    // passes.
    m.eftr_KalemList[1].eftr_KalemVergiArr[0].ev_TaxExemptionReasonCode = QStringLiteral("999");
    EXPECT_EQ(red(m), QString());
}

TEST_F(UblAliciKurallari, CurrencyIssueDateAndUnitAreTheReceiversCodes) {
    struct Durum {
        const char* ad;
        Ayar ayar;
        QString mesaj;
    };
    const QString paraBirimi =
        QStringLiteral(" -Para Birimi Kodu uygun değil!\rPara birimi ISO 4217 koduyla yazılmalıdır "
                       "(TRY, USD, EUR...).");
    const QString birim =
        QStringLiteral(" -Birim Kodu uygun değil!\rBirim, UN/ECE birim koduyla yazılmalıdır (C62 adet, "
                       "KGM kilogram...).");
    // Currency codes are matched exactly against the receiver's list: TL and lower-case try are
    // refused. An empty code yields the message with nothing before its leading blank.
    const QList<Durum> durumlar{
        {"lira", [](auto&) {}, {}},
        {"euro", [](auto& m) { m.eftr_PBK = QStringLiteral("EUR"); }, {}},
        {"TL", [](auto& m) { m.eftr_PBK = QStringLiteral("TL"); }, "TL" + paraBirimi},
        {"lower case", [](auto& m) { m.eftr_PBK = QStringLiteral("try"); }, "try" + paraBirimi},
        {"no currency", [](auto& m) { m.eftr_PBK.clear(); }, paraBirimi},
        {"today", [](auto&) {}, {}},
        {"tomorrow", [](auto& m) { m.eftr_tarih = QStringLiteral("2024-03-16"); },
         "Fatura Tarihi " + platform::locale::dateToStr(QDate(2024, 3, 16)) +
             " Günün Tarihinden İleri Olamaz.\rİleri tarihli fatura e-Fatura olarak gönderilemez."},
        {"2005", [](auto& m) { m.eftr_tarih = QStringLiteral("2005-01-01"); }, {}},
        {"2004", [](auto& m) { m.eftr_tarih = QStringLiteral("2004-12-31"); },
         "Fatura Tarihi " + platform::locale::dateToStr(QDate(2004, 12, 31)) +
             " 01.01.2005 Tarihinden Önce Olamaz."},
        {"no date", [](auto& m) { m.eftr_tarih.clear(); },
         "Fatura Tarihi Okunamadı. UBL Dosyası Oluşturulamadı!"},
        {"kilogram", [](auto& m) { m.eftr_KalemList[1].eftr_BirimKodu = QStringLiteral("KGM"); }, {}},
        {"ADET", [](auto& m) { m.eftr_KalemList[1].eftr_BirimKodu = QStringLiteral("ADET"); },
         "2. Kalem (Kalem B) : ADET" + birim},
        {"lower-case unit", [](auto& m) { m.eftr_KalemList[0].eftr_BirimKodu = QStringLiteral("c62"); },
         "1. Kalem (Kalem A) : c62" + birim},
    };
    for (const Durum& d : durumlar) {
        ttEFaturaUBLInfo m = ubltest::ornekModel();
        d.ayar(m);
        // The case name is streamed so a failure shows which change caused it.
        EXPECT_EQ(red(m), d.mesaj) << d.ad;
    }
}

} // namespace
