// The rules of the invoice lines on a real period database: the two units and their conversions,
// the unit list, the discount typed as an amount, the VAT rate check, a new line's defaults, the
// lines statement, the code lists of the constants file, deleting a line and the scale barcode.

#include "data/frmCreateAyarDB.h"
#include "invoices/FaturaKalemKural.h"
#include "resources/tools/SabitTanimlarSource.h"
#include "tests/invoices/FaturaFixture.h"
#include "tests/support/StatementFaults.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using faturatest::FaturaFixture;
using faturatest::Params;
using faturatest::Query;
using faturatest::RecordSet;
namespace kural = faturakalemkural;

// The message the two conversions and birimSec return when the factor is refused. It is compared
// as an exact string.
const QString kKatsayiHatasi =
    QStringLiteral("Birim Katsayısı Hatalı. Birimin katsayısı sıfırdan büyük olmalı.");

// Opens an invoice's lines through the same statement preparation the grid uses, on the fixture's
// period database.
class FaturaKalemKural : public FaturaFixture {
protected:
    // The lines of the invoice as the grid reads them.
    std::unique_ptr<Query> kalemler(int faturaId) {
        // The object name is set before kalemlerHazirla prepares the query. A failed open is
        // recorded by EXPECT_TRUE, but the query is still returned, so the calling test carries
        // on.
        auto q = std::make_unique<Query>();
        q->setObjectName(QStringLiteral("adoStokHareket"));
        kural::kalemlerHazirla(*q, faturaId);
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(q.get()));
        return q;
    }
    // A line of the invoice opened in edit.
    std::unique_ptr<Query> duzenle(int faturaId) {
        // Edits the row the query stands on after opening, which is its first line. The invoice is
        // expected to have at least one line.
        auto q = kalemler(faturaId);
        EXPECT_FALSE(q->isEmpty());
        q->edit();
        return q;
    }
};

// ---- the two units --------------------------------------------------------------------------------

TEST(FaturaKalemBirim, TheConversionsGoBothWaysByTheOperationUnrounded) {
    struct Case {
        const char* ne;
        QString islem;
        double katsayi;
        kural::BirimDegeri ikinci; // what the user typed
        kural::BirimDegeri temel;  // the base unit's values
    };
    // "X" multiplies the quantity by the factor and divides the price by it: 3 × 12 = 36 and 120 /
    // 12 = 10. "/" does the reverse: 1250 / 1000 = 1.25 and 0.05 × 1000 = 50. Any other operation,
    // including an empty one with factor 0, leaves both values unchanged.
    const Case cases[] = {
        {"3 boxes of 12 at 120 a box", "X", 12, {3, 120}, {36, 10}},
        {"a unit of a quarter", "X", 0.25, {5, 2}, {1.25, 8}},
        {"grams of a kilogram price", "/", 1000, {1250, 0.05}, {1.25, 50}},
        {"factor 1", "X", 1, {7, 9}, {7, 9}},
        {"a third, unrounded", "X", 3, {1, 10}, {3, 10.0 / 3.0}},
        {"any other operation converts nothing", "*", 12, {3, 120}, {3, 120}},
        {"an empty operation converts nothing", "", 0, {3, 120}, {3, 120}},
    };
    // Each case goes to the base unit and then back from the expected base values, so the two
    // directions must be exact inverses of each other.
    for (const Case& c : cases) {
        const kural::Cevrim temele = kural::ikinciBirimdenTemele(c.ikinci, c.islem, c.katsayi);
        ASSERT_TRUE(temele.ok()) << c.ne;
        EXPECT_DOUBLE_EQ(temele.deger.miktar, c.temel.miktar) << c.ne;
        EXPECT_DOUBLE_EQ(temele.deger.fiyat, c.temel.fiyat) << c.ne;
        const kural::Cevrim ikinciye = kural::temeldenIkinciBirime(c.temel, c.islem, c.katsayi);
        ASSERT_TRUE(ikinciye.ok()) << c.ne;
        EXPECT_DOUBLE_EQ(ikinciye.deger.miktar, c.ikinci.miktar) << c.ne;
        EXPECT_DOUBLE_EQ(ikinciye.deger.fiyat, c.ikinci.fiyat) << c.ne;
    }
    // Exact equality: 10 / 3 is kept unrounded, not cut to kuruş.
    EXPECT_EQ(kural::ikinciBirimdenTemele({1, 10}, "X", 3).deger.fiyat, 10.0 / 3.0);
}

TEST(FaturaKalemBirim, AFactorOfZeroOrBelowIsRefusedForTheOperationsThatUseIt) {
    // NaN is included because every comparison with NaN is false, so a check written only as
    // "factor ≤ 0" would let it through. Both operations that use the factor must refuse it.
    for (const char* islem : {"X", "/"}) {
        for (const double k : {0.0, -12.0, std::numeric_limits<double>::quiet_NaN()}) {
            EXPECT_EQ(kural::ikinciBirimdenTemele({3, 120}, islem, k).hata, kKatsayiHatasi)
                << islem << " " << k;
            EXPECT_EQ(kural::temeldenIkinciBirime({3, 120}, islem, k).hata, kKatsayiHatasi)
                << islem << " " << k;
        }
    }
    // "*" never uses the factor, so a factor of 0 is accepted with it.
    EXPECT_TRUE(kural::ikinciBirimdenTemele({3, 120}, "*", 0).ok());
}

// On a row, the conversions read the operation and factor from STOKBIRIM2_KATSAYIISLEMKODU and
// STOKBIRIM2_KATSAYI. They write the other unit's columns and return an empty string on success.
TEST_F(FaturaKalemKural, ALineConvertsItsTypedUnitAndKeepsBothWhenTheFactorIsRefused) {
    const int fatura = addFatura();
    addSatir({.faturaId = fatura,
              .extra = Params{{"STOKBIRIM2_KATSAYIISLEMKODU", "X"}, {"STOKBIRIM2_KATSAYI", 12.0}}});
    auto q = duzenle(fatura);
    q->setValue("MIKTAR2", 3.0);
    q->setValue("BFIYAT2", 120.0);
    EXPECT_EQ(kural::ikinciBirimdenTemele(*q), QString());
    EXPECT_DOUBLE_EQ(q->value("MIKTAR").toDouble(), 36);
    EXPECT_DOUBLE_EQ(q->value("BFIYAT").toDouble(), 10);

    // Back from the base: 24 / 12 = 2 boxes, and the base price 10 × 12 = 120 a box.
    q->setValue("MIKTAR", 24.0); // "TEMEL MİKTAR"
    EXPECT_EQ(kural::temeldenIkinciBirime(*q), QString());
    EXPECT_DOUBLE_EQ(q->value("MIKTAR2").toDouble(), 2);
    EXPECT_DOUBLE_EQ(q->value("BFIYAT2").toDouble(), 120);

    // With factor 0, both directions return the message and leave the target columns untouched.
    // MIKTAR keeps 24 and MIKTAR2 keeps the typed 5.
    q->setValue("STOKBIRIM2_KATSAYI", 0.0);
    q->setValue("MIKTAR2", 5.0);
    EXPECT_EQ(kural::ikinciBirimdenTemele(*q), kKatsayiHatasi);
    EXPECT_DOUBLE_EQ(q->value("MIKTAR").toDouble(), 24);
    EXPECT_EQ(kural::temeldenIkinciBirime(*q), kKatsayiHatasi);
    EXPECT_DOUBLE_EQ(q->value("MIKTAR2").toDouble(), 5);
}

// Before a post the typed side of the units is converted into the other: the stored row against
// the buffer tells which side was typed, the second unit before the base unit.
TEST_F(FaturaKalemKural, TheTypedSideOfTheUnitsIsReadFromTheStoredRowAgainstTheBuffer) {
    using Yazilan = kural::YazilanBirim;
    const int fatura = addFatura();
    // The stored row is consistent in both units: 3 boxes × 12 = 36 pieces, and 120 / 12 = 10 a
    // piece.
    addSatir({.faturaId = fatura,
              .fiyat = 10,
              .miktar = 36,
              .extra = Params{{"MIKTAR2", 3.0},
                              {"BFIYAT2", 120.0},
                              {"STOKBIRIM2_KATSAYIISLEMKODU", "X"},
                              {"STOKBIRIM2_KATSAYI", 12.0}}});
    struct Case {
        const char* ne;
        std::vector<std::pair<const char*, QVariant>> yazilan;
        Yazilan beklenen;
    };
    // Typing the stored value again counts as nothing typed, so the rule compares values, not the
    // fact that setValue was called. Emptying a column counts as typing, and when both sides
    // change the second unit wins.
    const std::vector<Case> cases = {
        {"nothing typed", {}, Yazilan::Yok},
        {"another column", {{"ACIKLAMA", "NOT"}}, Yazilan::Yok},
        {"the same quantity again", {{"MIKTAR2", 3.0}}, Yazilan::Yok},
        {"the quantity", {{"MIKTAR2", 4.0}}, Yazilan::Ikinci},
        {"the price", {{"BFIYAT2", 100.0}}, Yazilan::Ikinci},
        {"a unit chosen", {{"STOKBIRIM2_STOK_EKBIRIMID", 7}}, Yazilan::Ikinci},
        {"the base quantity", {{"MIKTAR", 24.0}}, Yazilan::Temel},
        {"the base price", {{"BFIYAT", 5.0}}, Yazilan::Temel},
        {"both sides", {{"MIKTAR", 24.0}, {"BFIYAT2", 100.0}}, Yazilan::Ikinci},
        {"the quantity emptied", {{"MIKTAR2", QVariant()}}, Yazilan::Ikinci},
    };
    for (const Case& c : cases) {
        auto q = duzenle(fatura);
        for (const auto& [alan, deger] : c.yazilan)
            q->setValue(alan, deger);
        EXPECT_EQ(kural::yazilanBirim(*q), c.beklenen) << c.ne;
        // Cancelling after each case lets the next one start again from the stored row.
        q->cancel();
    }
    // A new line is typed in the second unit from its first key.
    auto q = kalemler(fatura);
    // A new row has no stored row to compare against; the rule treats it as typed in the second
    // unit.
    q->append();
    EXPECT_EQ(kural::yazilanBirim(*q), Yazilan::Ikinci);
    q->cancel();
}

TEST_F(FaturaKalemKural, TheUnitListOffersTheCardsOwnUnitThenItsLiveExtraUnits) {
    // The card gets one live extra unit, one deleted extra unit, and one extra unit belonging to
    // the next card id. The general unit list holds two units.
    const int stok = addStok({});
    const int koli = insert("STOKKART_EKBIRIMLER", Params{{"STOKID", stok},
                                                          {"STOKBIRIM", "KOLİ"},
                                                          {"STOKBIRIMKODU", "BX"},
                                                          {"KATSAYI_ISLEMKODU", "X"},
                                                          {"KATSAYI", 12.0}});
    insert("STOKKART_EKBIRIMLER", Params{{"STOKID", stok}, {"STOKBIRIM", "PAKET"}, {"SILINDI", true}});
    insert("STOKKART_EKBIRIMLER", Params{{"STOKID", stok + 1}, {"STOKBIRIM", "BAŞKA"}});
    insert("STOKBIRIMLIST", Params{{"STOKBIRIMADI", "ADET"}, {"STOKBIRIMKODU", "C62"}});
    const int kg = insert("STOKBIRIMLIST", Params{{"STOKBIRIMADI", "KİLOGRAM"}, {"STOKBIRIMKODU", "KGM"}});

    // Reads each row through kural::birim and formats id, name, code, operation and factor into
    // one string per unit.
    const auto liste = [](Query& q) {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            const kural::Birim b = kural::birim(q);
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(b.id).arg(b.adi, b.kodu, b.islem).arg(b.katsayi);
        }
        return out;
    };
    Query q;
    ASSERT_TRUE(kural::birimListesiAc(q, stok));
    // For a card, the list is its own unit with id 0 and factor 1, then only its own live extra
    // units. The deleted PAKET and the other card's BAŞKA are left out.
    EXPECT_EQ(liste(q), (QStringList{"0 ADET C62 X 1", QStringLiteral("%1 KOLİ BX X 12").arg(koli)}));
    // With card 0, the general unit list is offered with its own ids, each as "X" with factor 1.
    // The expected ids assume the two list rows got consecutive keys.
    ASSERT_TRUE(kural::birimListesiAc(q, 0));
    EXPECT_EQ(liste(q), (QStringList{QStringLiteral("%1 ADET C62 X 1").arg(kg - 1),
                                     QStringLiteral("%1 KİLOGRAM KGM X 1").arg(kg)}));
}

TEST_F(FaturaKalemKural, ChoosingABoxConvertsTheLineAndKeepsItsBaseUnit) {
    const int fatura = addFatura();
    addSatir({.faturaId = fatura,
              .extra = Params{{"STOKBIRIM", "ADET"},
                              {"STOKBIRIMKODU", "C62"},
                              {"STOKBIRIM2", "ADET"},
                              {"STOKBIRIMKODU2", "C62"},
                              {"MIKTAR2", 3.0},
                              {"BFIYAT2", 120.0}}});
    auto q = duzenle(fatura);
    // Choosing the box fills the second unit's id, name, code and factor, then converts the typed
    // 3 at 120 into 36 at 10 in the base unit.
    EXPECT_EQ(kural::birimSec(*q, {7, "KOLİ", "BX", "X", 12}), QString());
    EXPECT_EQ(q->value("STOKBIRIM2_STOK_EKBIRIMID").toInt(), 7);
    EXPECT_EQ(q->value("STOKBIRIM2").toString(), "KOLİ");
    EXPECT_EQ(q->value("STOKBIRIMKODU2").toString(), "BX");
    EXPECT_DOUBLE_EQ(q->value("STOKBIRIM2_KATSAYI").toDouble(), 12);
    EXPECT_DOUBLE_EQ(q->value("MIKTAR").toDouble(), 36);
    EXPECT_DOUBLE_EQ(q->value("BFIYAT").toDouble(), 10);
    // 36 are pieces: the base unit still says so.
    EXPECT_EQ(q->value("STOKBIRIM").toString(), "ADET");
    EXPECT_EQ(q->value("STOKBIRIMKODU").toString(), "C62");

    // A unit of factor 1 is the base unit as well.
    EXPECT_EQ(kural::birimSec(*q, {2, "KİLOGRAM", "KGM", "X", 1}), QString());
    EXPECT_EQ(q->value("STOKBIRIM").toString(), "KİLOGRAM");
    EXPECT_EQ(q->value("STOKBIRIMKODU").toString(), "KGM");
    EXPECT_DOUBLE_EQ(q->value("MIKTAR").toDouble(), 3);

    // A unit with a factor of 0 sets nothing.
    EXPECT_EQ(kural::birimSec(*q, {9, "BOŞ", "XX", "/", 0}), kKatsayiHatasi);
    EXPECT_EQ(q->value("STOKBIRIM2").toString(), "KİLOGRAM");
    EXPECT_EQ(q->value("STOKBIRIM2_STOK_EKBIRIMID").toInt(), 2);
}

// ---- the discount typed as an amount --------------------------------------------------------------

faturakalem::KalemGirdisi girdiler(double fiyat, double miktar, bool kdvDahil = false, double iskonto1 = 0) {
    faturakalem::KalemGirdisi g;
    g.BFIYAT = fiyat;
    g.MIKTAR = miktar;
    g.KDVDAHIL = kdvDahil;
    g.KDVORAN = 20;
    g.ISKORAN1 = iskonto1;
    return g;
}

TEST(FaturaKalemIskonto, TheAmountIsARateOfTheLineBeforeAnyDiscount) {
    struct Case {
        const char* ne;
        faturakalem::KalemGirdisi kalem;
        double tutar;
        double oran;
        QString hata;
    };
    faturakalem::KalemGirdisi ucIskonto = girdiler(100, 2, false, 10);
    ucIskonto.ISKORAN2 = 5;
    ucIskonto.ISKORAN3 = 3;
    // The rate is the amount over the line's total without VAT and before any discount: 10 / 200 =
    // 5 %. With 10 % already given, 20 still gives 10 %, not 20 / 180. With a VAT-included price,
    // 120 → 100, so 2 × 100 = 200 is the base.
    const Case cases[] = {
        {"10 on a total without VAT of 200", girdiler(100, 2), 10, 5, {}},
        {"20 on 2 x 100 with 10 % already given: 10 %, not 11,11", girdiler(100, 2, false, 10), 20, 10, {}},
        {"10 on 2 x 100 with 10 % already given", girdiler(100, 2, false, 10), 10, 5, {}},
        {"three rates given are replaced as well", ucIskonto, 50, 25, {}},
        {"a price with VAT: the base is without it", girdiler(120, 2, true), 20, 10, {}},
        {"the whole line", girdiler(100, 2), 200, 100, {}},
        {"nothing", girdiler(100, 2), 0, 0, {}},
        {"no price", girdiler(0, 2), 10, 0, QLatin1String(kural::kIskontoYok)},
        {"no quantity", girdiler(100, 0), 10, 0, QLatin1String(kural::kIskontoYok)},
        {"a negative quantity", girdiler(100, -2), 10, 0, QLatin1String(kural::kIskontoYok)},
        {"a negative amount", girdiler(100, 2), -10, 0,
         QStringLiteral("İskonto tutarı sıfırdan küçük olamaz.")},
        {"more than the line", girdiler(100, 2), 200.01, 0,
         QStringLiteral("İskonto tutarı satırın iskontosuz tutarından büyük olamaz.")},
    };
    for (const Case& c : cases) {
        const kural::IskontoOrani o = kural::iskontoTutarindanOran(c.tutar, c.kalem);
        EXPECT_EQ(o.hata, c.hata) << c.ne;
        EXPECT_DOUBLE_EQ(o.oran, c.oran) << c.ne;
        if (!c.hata.isEmpty())
            continue;
        // The line then shows the typed amount as its discount.
        faturakalem::KalemGirdisi sonra = c.kalem;
        sonra.ISKORAN1 = o.oran;
        sonra.ISKORAN2 = sonra.ISKORAN3 = sonra.ISKORAN4 = sonra.ISKORAN5 = 0;
        EXPECT_NEAR(faturakalem::ekranHesabi(sonra).HSB_KalemIskToplamTutar, c.tutar, 1e-9) << c.ne;
    }
}

TEST_F(FaturaKalemKural, TheTypedDiscountAmountIsReadAndReplacesTheRates) {
    const int fatura = addFatura();
    // The quantity is 2 and the price is the fixture's default. The result of 6.25 for 12,5
    // implies an undiscounted total of 200 without VAT.
    addSatir({.faturaId = fatura,
              .miktar = 2,
              .extra = Params{{"ISKORAN1", 10.0}, {"ISKORAN2", 5.0}, {"ISKORAN5", 1.0}}});
    auto q = duzenle(fatura);
    // The spaces are trimmed and the decimal comma is read. The returned rate goes to ISKORAN1,
    // and rates 2 to 5 are set to 0 even where they held 5 and 1.
    EXPECT_EQ(kural::iskontoTutariUygula(*q, QStringLiteral(" 12,5 ")), QString());
    EXPECT_DOUBLE_EQ(q->value("ISKORAN1").toDouble(), 6.25);
    for (const char* alan : {"ISKORAN2", "ISKORAN3", "ISKORAN4", "ISKORAN5"})
        EXPECT_EQ(q->value(alan).toDouble(), 0.0) << alan;

    // A dot as decimal mark and a word are both refused. The rate set before stays, so nothing is
    // written on a refusal.
    for (const QString& yanlis : {QStringLiteral("12.5"), QStringLiteral("on")}) {
        EXPECT_TRUE(kural::iskontoTutariUygula(*q, yanlis).startsWith("Tutar geçersiz"))
            << yanlis.toStdString();
        EXPECT_DOUBLE_EQ(q->value("ISKORAN1").toDouble(), 6.25);
    }
    // An amount the program cannot keep is refused as every typed amount is.
    EXPECT_EQ(kural::iskontoTutariUygula(*q, QStringLiteral("1E308")),
              QStringLiteral("Çok Büyük Tutar Girdiniz.\rTutar En Fazla 9.999.999.999.999,99 Olabilir."));
    EXPECT_DOUBLE_EQ(q->value("ISKORAN1").toDouble(), 6.25);
    // With the price set to 0 there is no base to take a rate from: kIskontoYok is returned and
    // the rate is kept.
    q->setValue("BFIYAT", 0.0);
    EXPECT_EQ(kural::iskontoTutariUygula(*q, QStringLiteral("10")), QLatin1String(kural::kIskontoYok));
    EXPECT_DOUBLE_EQ(q->value("ISKORAN1").toDouble(), 6.25);
}

// ---- VAT, a new line and the lines statement ------------------------------------------------------

TEST(FaturaKalemKdv, ARateBelowZeroIsRefused) {
    // Any negative rate, even −0.01, is refused. 0, 1 and 20 pass.
    EXPECT_EQ(kural::kdvOranHatasi(-1), QStringLiteral("KDV Oranı Hatalı. KDV oranı sıfırdan küçük olamaz."));
    EXPECT_EQ(kural::kdvOranHatasi(-0.01).isEmpty(), false);
    for (const double oran : {0.0, 1.0, 20.0})
        EXPECT_EQ(kural::kdvOranHatasi(oran), QString()) << oran;
}

TEST(FaturaKalemKdv, RatesAboveAHundredOrNoNumberAreRefused) {
    // 100 itself is accepted; only rates above it are refused. NaN has its own message.
    EXPECT_EQ(kural::kdvOranHatasi(100), QString());
    EXPECT_EQ(kural::kdvOranHatasi(100.01),
              QStringLiteral("KDV Oranı Hatalı. KDV oranı 100'den büyük olamaz."));
    EXPECT_EQ(kural::kdvOranHatasi(std::numeric_limits<double>::quiet_NaN()),
              QStringLiteral("KDV Oranı Hatalı. Girilen değer bir sayı değil."));
    const QString iskonto = QStringLiteral("İskonto Oranı Hatalı. İskonto oranı 0 ile 100 arasında olmalı.");
    // Discount rates are accepted from 0 to 100 inclusive. Negative values, values above 100, NaN
    // and infinity all get the one same message.
    for (const double oran : {0.0, 0.5, 100.0})
        EXPECT_EQ(kural::iskontoOranHatasi(oran), QString()) << oran;
    for (const double oran : {-0.01, -10.0, 100.01, 150.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()})
        EXPECT_EQ(kural::iskontoOranHatasi(oran), iskonto) << oran;
}

// Every number a line takes and every amount computed from them: a line the program could not keep
// to the kuruş, or whose total would turn negative, is refused with the reason.
TEST(FaturaKalemTutar, ALineOutsideTheLimitsIsRefusedWithItsReason) {
    // The limit message appended to each field's own heading. The field named in the heading tells
    // which input or amount broke it.
    const QString sinir =
        QStringLiteral("Çok Büyük Tutar Girdiniz.\rTutar En Fazla 9.999.999.999.999,99 Olabilir.");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* ne;
        std::function<void(faturakalem::KalemGirdisi&)> ayar;
        QString hata;
    };
    const Case cases[] = {
        {"an ordinary line", [](auto&) {}, {}},
        {"right below the limit with VAT",
         [](auto& g) {
             // With 20 % VAT on top this price stays just within the limit, per the case name; the
             // expected error is empty.
             g.BFIYAT = 8333333333333.33;
             g.MIKTAR = 1;
         },
         {}},
        {"a 100 % discount", [](auto& g) { g.ISKORAN1 = 100; }, {}},
        {"a price of 1E308", [](auto& g) { g.BFIYAT = 1e308; }, "TEMEL B. FİYAT Hatalı.\r" + sinir},
        {"a price of 10^13", [](auto& g) { g.BFIYAT = 1e13; }, "TEMEL B. FİYAT Hatalı.\r" + sinir},
        {"a negative price of 1E308", [](auto& g) { g.BFIYAT = -1e308; }, "TEMEL B. FİYAT Hatalı.\r" + sinir},
        {"an infinite price", [inf](auto& g) { g.BFIYAT = inf; }, "TEMEL B. FİYAT Hatalı.\r" + sinir},
        {"a price that is no number", [nan](auto& g) { g.BFIYAT = nan; },
         QStringLiteral("TEMEL B. FİYAT Hatalı. Girilen değer bir sayı değil.")},
        {"a quantity of 1E14",
         [](auto& g) {
             // 1e14 × 0.01 is only 1e12, yet the quantity itself is refused by its own size.
             g.MIKTAR = 1e14;
             g.BFIYAT = 0.01;
         },
         "TEMEL MİKTAR Hatalı.\r" + sinir},
        {"a quantity that is no number", [nan](auto& g) { g.MIKTAR = nan; },
         QStringLiteral("TEMEL MİKTAR Hatalı. Girilen değer bir sayı değil.")},
        {"9E12 x 2",
         [](auto& g) {
             // 9e12 × 2 = 1.8e13 goes over the limit at 0 % VAT. The next case, 9e12 × 1.2 =
             // 1.08e13, goes over only through its VAT.
             g.BFIYAT = 9e12;
             g.MIKTAR = 2;
             g.KDVORAN = 0;
         },
         "Kalem Tutarı Hatalı.\r" + sinir},
        {"9E12 with 20 % VAT on top",
         [](auto& g) {
             g.BFIYAT = 9e12;
             g.MIKTAR = 1;
         },
         "Kalem Tutarı Hatalı.\r" + sinir},
        {"before its discount the line is beyond the limit",
         [](auto& g) {
             // A 60 % discount would bring 1.8e13 down to 7.2e12, yet the line is refused, so the
             // check is made on the amount before discounts.
             g.BFIYAT = 9e12;
             g.MIKTAR = 2;
             g.KDVORAN = 0;
             g.ISKORAN1 = 60;
         },
         "Kalem Tutarı Hatalı.\r" + sinir},
        {"an added base beyond the limit", [](auto& g) { g.MATRAHAEKLENECEKVERGITUTARI = 2e13; },
         "Matraha Eklenecek Vergi Tutarı Hatalı.\r" + sinir},
        {"a withholding numerator that overflows the VAT",
         [](auto& g) {
             // A numerator of 9e12 over a denominator of 0.001 multiplies the withheld share of
             // the VAT far beyond the limit.
             g.TEVKIFATKULLAN = true;
             g.TEVKIFATPAYORAN = 9e12;
             g.TEVKIFATPAYDAORAN = 0.001;
         },
         "Kalem Tutarı Hatalı.\r" + sinir},
        {"a 150 % discount", [](auto& g) { g.ISKORAN1 = 150; },
         QStringLiteral("İskonto Oranı Hatalı. İskonto oranı 0 ile 100 arasında olmalı.")},
        {"a negative fifth discount", [](auto& g) { g.ISKORAN5 = -1; },
         QStringLiteral("İskonto Oranı Hatalı. İskonto oranı 0 ile 100 arasında olmalı.")},
        {"VAT 101", [](auto& g) { g.KDVORAN = 101; },
         QStringLiteral("KDV Oranı Hatalı. KDV oranı 100'den büyük olamaz.")},
        {"a negative VAT rate", [](auto& g) { g.KDVORAN = -1; },
         QStringLiteral("KDV Oranı Hatalı. KDV oranı sıfırdan küçük olamaz.")},
    };
    for (const Case& c : cases) {
        // Every case starts from 2 × 100 at 20 % VAT and changes only what its lambda sets.
        faturakalem::KalemGirdisi g = girdiler(100, 2);
        c.ayar(g);
        EXPECT_EQ(kural::kalemTutarHatasi(g), c.hata) << c.ne;
    }
}

TEST_F(FaturaKalemKural, ANewLineTakesTheHeaderAndShowsOneUnitAtNoPrice) {
    // The header values here must reach the new line: type 1, EUR, and depot 4 with its name.
    Baslik b;
    b.cariId = addCari("ALICI");
    b.islemKodu = 1;
    b.paraBirimi = QStringLiteral("EUR");
    b.depoId = 4;
    b.depoAdi = QStringLiteral("ŞUBE DEPO");
    const int fatura = addFatura(b);
    auto baslik = baslikAc(fatura);
    auto q = std::make_unique<Query>();
    kural::kalemlerHazirla(*q, fatura);
    // The screen values are added as calculated fields, filled through fnkStokHar_Calc, so the new
    // row's shown values can be read back after the post.
    for (const char* alan : faturakalem::kHsbAdlari)
        q->addCalculatedField(QLatin1String(alan), QMetaType::Double);
    q->setOnCalcFields([](Query& row) { fonkKontrol->fnkStokHar_Calc(row); });
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(q.get()));
    q->append();
    kural::yeniKalem(*q, *baslik);
    q->post();
    const int id = q->value("CARIHAREKETID").toInt();
    ASSERT_GT(id, 0);

    const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", id);
    // REF_NO is "REF-" followed by the document number. The line starts as one ADET at price 0 in
    // both units with factor 1, VAT included at 20 %, and withholding off with empty code and
    // rates.
    const std::vector<std::pair<const char*, QVariant>> beklenen = {
        {"ISLEMKODU", 1},
        {"REF_NO", "REF-FTR000001"},
        {"FATURAID", fatura},
        {"TARIH", b.tarih},
        {"EVRAKNO", "FTR000001"},
        {"PARABIRIMID", "EUR"},
        {"DEPOID", 4},
        {"DEPOADI", "ŞUBE DEPO"},
        {"HAREKETTURKODU", 3},
        {"SILINDI", false},
        {"MIKTAR", 1.0},
        {"BFIYAT", 0.0},
        {"MIKTAR2", 1.0},
        {"BFIYAT2", 0.0},
        {"STOKBIRIM", "ADET"},
        {"STOKBIRIM2", "ADET"},
        {"STOKBIRIMKODU", "C62"},
        {"STOKBIRIMKODU2", "C62"},
        {"STOKBIRIM2_KATSAYIISLEMKODU", "X"},
        {"STOKBIRIM2_KATSAYI", 1.0},
        {"KDVDAHIL", true},
        {"KDVORAN", 20.0},
        {"TEVKIFATKULLAN", false},
        {"TEVKIFAT_KODU", ""},
        {"TEVKIFATACIKLAMA", ""},
        {"TEVKIFATPAYORAN", 0.0},
        {"TEVKIFATPAYDAORAN", 0.0},
        {"ISKORAN1", 0.0}, // the table's default: the rule sets no rate
    };
    for (const auto& [alan, deger] : beklenen)
        EXPECT_EQ(r.value(0, alan), deger) << alan;
    // The header copy gives the account later.
    EXPECT_EQ(r.value(0, "CARIID").toInt(), 0);
    EXPECT_TRUE(r.value(0, "UNVAN").isNull());
    // At price 0 every calculated value is 0, as in the no-price case of the screen rule.
    for (const char* alan : faturakalem::kHsbAdlari)
        EXPECT_EQ(q->value(alan).toDouble(), 0.0) << alan;
}

// A posted line holds the money the rule stored, taken from the rule's own last read: the line is
// written and read back for its defaults, its invoice is checked, the rule runs its five levels and
// its read, and nothing reads the line again. An edit is the same without the read-back.
TEST_F(FaturaKalemKural, APostedLineHoldsTheStoredMoneyFromTheRulesOwnRead) {
    const int fatura = addFatura();
    auto baslik = baslikAc(fatura);
    auto q = kalemler(fatura);
    // Reads the stored row back and compares every money column the query also has: CALC_ columns,
    // MATRAHAEKLENECEKVERGITUTARI, KDVTUTAR, BORC, ALACAK and TUTAR. Requiring at least 30 keeps
    // the comparison from passing on an empty match.
    const auto saklanan = [&](double tutar, const char* ne) {
        const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", q->value("CARIHAREKETID").toInt());
        ASSERT_EQ(r.rowCount(), 1) << ne;
        int para = 0;
        for (const platform::db::FieldDef& f : r.fields) {
            const bool paraSutunu = f.name.startsWith("CALC_") || f.name == "MATRAHAEKLENECEKVERGITUTARI" ||
                                    f.name == "KDVTUTAR" || f.name == "BORC" || f.name == "ALACAK" ||
                                    f.name == "TUTAR";
            if (!paraSutunu || !q->hasField(f.name))
                continue;
            ++para;
            EXPECT_EQ(q->value(f.name), r.value(0, f.name)) << ne << " " << f.name.toStdString();
        }
        EXPECT_GE(para, 30) << ne << ": the money columns were compared";
        EXPECT_DOUBLE_EQ(q->value("TUTAR").toDouble(), tutar) << ne;
    };

    // Counts the statements the post runs, so an extra read of the line would be caught.
    qint64 once = testenv::statementsRun();
    q->append();
    kural::yeniKalem(*q, *baslik);
    // 120 with VAT is 100 without. 2 × 100 = 200, minus 10 % = 180, plus 20 % VAT = 216 in TUTAR.
    q->setValue("BFIYAT", 120.0); // VAT included: 100 without it
    q->setValue("MIKTAR", 2.0);
    q->setValue("ISKORAN1", 10.0);
    q->post();
    EXPECT_EQ(testenv::statementsRun() - once, 2 + 1 + 6);
    saklanan(216, "new line");

    once = testenv::statementsRun();
    q->edit();
    q->setValue("MIKTAR", 3.0);
    q->post();
    // An edit runs one statement fewer, since there is no read-back. Quantity 3: 300 → 270 → 324.
    EXPECT_EQ(testenv::statementsRun() - once, 1 + 1 + 6);
    saklanan(324, "edit");
    // The fixture collects any error raised along the way; none may appear.
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(FaturaKalemKural, BeforePostingALineWithoutWithholdingLosesItsWithholdingValues) {
    const int fatura = addFatura();
    addSatir({.faturaId = fatura,
              .extra = Params{{"TEVKIFATKULLAN", true},
                              {"TEVKIFAT_KODU", "601"},
                              {"TEVKIFATACIKLAMA", "Yapım işleri"},
                              {"TEVKIFATPAYORAN", 4.0},
                              {"TEVKIFATPAYDAORAN", 10.0}}});
    auto q = duzenle(fatura);
    // With withholding on, kayitOncesi leaves the code. Once the switch is off, it clears the code
    // and description and sets both rates to 0.
    kural::kayitOncesi(*q);
    EXPECT_EQ(q->value("TEVKIFAT_KODU").toString(), "601");
    q->setValue("TEVKIFATKULLAN", false);
    kural::kayitOncesi(*q);
    EXPECT_EQ(q->value("TEVKIFAT_KODU").toString(), "");
    EXPECT_EQ(q->value("TEVKIFATACIKLAMA").toString(), "");
    EXPECT_EQ(q->value("TEVKIFATPAYORAN").toDouble(), 0.0);
    EXPECT_EQ(q->value("TEVKIFATPAYDAORAN").toDouble(), 0.0);
}

TEST_F(FaturaKalemKural, TheLinesStatementReadsTheLiveLinesInKeyOrderWithTheirCards) {
    const int fatura = addFatura();
    const int stok = addStok({});
    // Of the six rows, only ilk and son are live lines of this invoice. The deleted row, the one
    // with movement type 0, the other invoice's row and the row of no invoice are all left out.
    const int ilk = addSatir(
        {.faturaId = fatura, .extra = Params{{"STOKID", stok}, {"CARIID", baslikDegeri(fatura, "CARIID")}}});
    addSatir({.faturaId = fatura, .silindi = true});
    addSatir({.faturaId = fatura, .hareketTuru = 0});
    addSatir({.faturaId = fatura + 1});
    const int son = addSatir({.faturaId = fatura});
    addSatir({.faturaId = 0});
    // A line written later for an earlier place still comes after the others.
    exec("UPDATE qb_1_1_CARIHAREKET SET TARIH=#2031-01-01# WHERE CARIHAREKETID=:ID", Params{{"ID", son}});

    // The date of son was moved later, yet it still comes second only because its key is higher.
    // The order is by key, not by date.
    auto q = kalemler(fatura);
    QList<int> ids;
    for (q->first(); !q->eof(); q->next())
        ids << q->value("CARIHAREKETID").toInt();
    EXPECT_EQ(ids, (QList<int>{ilk, son}));
    q->first();
    // The first line carries the stock card's name and the account's title through the statement's
    // joined columns.
    EXPECT_EQ(q->value("JNSTK_STOKADI").toString(), "ÇAY 1 KG");
    EXPECT_EQ(q->value("JNCR_UNVAN").toString(), "ALICI TİCARET");
    // The statement's leading columns must be exactly kalemAlanlari, in the same order.
    QStringList alanlar = q->fieldNames().mid(0, kural::kalemAlanlari().size());
    QStringList beklenen;
    for (const FieldDesc& f : kural::kalemAlanlari())
        beklenen << f.name;
    EXPECT_EQ(alanlar, beklenen);
}

TEST_F(FaturaKalemKural, TheLiveLinesConditionKeepsTheInvoicesOwnLinesWithAndWithoutAnAlias) {
    const int fatura = addFatura();
    const int ilk = addSatir({.faturaId = fatura});
    addSatir({.faturaId = fatura, .silindi = true});
    // A row of movement type 300 belongs to the invoice but is not one of its live lines.
    addSatir({.faturaId = fatura, .hareketTuru = 300}); // a linked waybill's row
    addSatir({.faturaId = fatura + 1});
    const int son = addSatir({.faturaId = fatura});
    addSatir({.faturaId = 0}); // a row of no invoice
    struct Case {
        QString ne;
        QString sql;
    };
    // The same condition is used bare and under an alias. Both take the invoice id through
    // kFaturaIdParametresi.
    const Case cases[] = {
        {"bare", "SELECT CARIHAREKETID FROM qb_1_1_CARIHAREKET WHERE " + kural::canliKalemSarti()},
        {"alias", "SELECT tblMAIN.CARIHAREKETID FROM qb_1_1_CARIHAREKET AS tblMAIN WHERE " +
                      kural::canliKalemSarti(QStringLiteral("tblMAIN"))},
    };
    for (const Case& c : cases) {
        const auto idsOf = [&](int faturaId) {
            const RecordSet rs = sql(c.sql + " ORDER BY 1", Params{{kural::kFaturaIdParametresi, faturaId}});
            QList<int> ids;
            for (int i = 0; i < rs.rowCount(); ++i)
                ids << rs.value(i, 0).toInt();
            return ids;
        };
        EXPECT_EQ(idsOf(fatura), (QList<int>{ilk, son})) << c.ne.toStdString();
        // An invoice not saved yet (id 0) has no lines, whatever rows carry no invoice.
        EXPECT_TRUE(idsOf(0).isEmpty()) << c.ne.toStdString();
    }
}

// ---- the code lists of the constants file ---------------------------------------------------------

TEST_F(FaturaKalemKural, TheCodeListsOfferTheFavouriteCodesAndFillTheLine) {
    // Creates the constants database, then writes parsed rows into it. The inner block ends the
    // connection's scope before the rule opens the lists itself.
    TfrmCreateAyarDB().btnCreateSabitTanimlarACC();
    {
        platform::db::Connection sabit;
        sabit.setConnectionString(frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb")));
        sabit.open();
        // Rows are pipe-separated. Only the rows whose third field is 1 are offered: 601 among the
        // withholding codes, and 301 and 302 among the exemptions.
        sabittanimlar::insertRows(sabit,
                                  sabittanimlar::parse(QStringLiteral("istisna|302|1|Hizmet ihracatı\n"
                                                                      "istisna|301|1|Mal ihracatı\n"
                                                                      "istisna|303|0|Roaming\n"
                                                                      "tevkifat|601|1|4|10|Yapım işleri\n"
                                                                      "tevkifat|602|0|9|10|Etüt\n")));
    }
    Query tevkifat;
    ASSERT_TRUE(kural::tevkifatKodlariAc(tevkifat));
    ASSERT_EQ(tevkifat.recordCount(), 1);
    Query istisna;
    ASSERT_TRUE(kural::istisnaKodlariAc(istisna));
    QStringList kodlar;
    for (istisna.first(); !istisna.eof(); istisna.next())
        kodlar << istisna.value("kodu").toString();
    // 302 was written before 301, yet the list comes back as 301, 302, so it is ordered by code.
    EXPECT_EQ(kodlar, (QStringList{"301", "302"}));

    const int fatura = addFatura();
    addSatir({.faturaId = fatura});
    auto q = duzenle(fatura);
    tevkifat.first();
    // Copies the code, description, numerator and denominator from the list's current row onto the
    // line.
    kural::tevkifatKoduSec(*q, tevkifat);
    EXPECT_EQ(q->value("TEVKIFAT_KODU").toString(), "601");
    EXPECT_EQ(q->value("TEVKIFATACIKLAMA").toString(), "Yapım işleri");
    EXPECT_DOUBLE_EQ(q->value("TEVKIFATPAYORAN").toDouble(), 4);
    EXPECT_DOUBLE_EQ(q->value("TEVKIFATPAYDAORAN").toDouble(), 10);
    istisna.first();
    // Copies the exemption code and description from the current row. A null list clears both
    // columns.
    kural::istisnaKoduSec(*q, &istisna);
    EXPECT_EQ(q->value("KDVISTISNAKODU").toString(), "301");
    EXPECT_EQ(q->value("KDVISTISNAKODUACIKLAMA").toString(), "Mal ihracatı");
    kural::istisnaKoduSec(*q, nullptr);
    EXPECT_EQ(q->value("KDVISTISNAKODU").toString(), "");
    EXPECT_EQ(q->value("KDVISTISNAKODUACIKLAMA").toString(), "");
}

TEST_F(FaturaKalemKural, AMissingConstantsFileIsSaid) {
    // No constants database was created here, so opening fails and exactly one message is shown,
    // beginning with the fixed text.
    Query liste;
    EXPECT_FALSE(kural::tevkifatKodlariAc(liste));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Sabit tanımlar dosyası açılamadı.\r"));
}

// ---- deleting a line ------------------------------------------------------------------------------

TEST_F(FaturaKalemKural, DeletingALineFlagsItWithTheMomentAndTheUserAndSparesWaybillLines) {
    const int fatura = addFatura();
    const int kalem = addSatir({.faturaId = fatura});
    const int irsaliyeli = addSatir({.faturaId = fatura, .extra = Params{{"IRSALIYEID", 12}}});
    // Called without a row, irsaliyeKalemi looks at the current line, which after opening is the
    // first, plain line.
    EXPECT_FALSE(kural::irsaliyeKalemi(*kalemler(fatura)));
    // The grid asks by row, whichever line is current.
    auto hepsi = kalemler(fatura);
    ASSERT_EQ(hepsi->recordCount(), 2);
    EXPECT_EQ(hepsi->recNo(), 0);
    EXPECT_FALSE(kural::irsaliyeKalemi(*hepsi, 0));
    EXPECT_TRUE(kural::irsaliyeKalemi(*hepsi, 1));

    // Fixing the clock lets the deletion time be compared exactly.
    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 6), QTime(11, 22, 33)); });
    // Deleting sets SILINDI and stores the moment and the user; the row itself stays in the table.
    EXPECT_TRUE(kural::kalemSil(kalem));
    EXPECT_TRUE(satir(kalem, "SILINDI").toBool());
    EXPECT_EQ(satir(kalem, "SILINDI_TARIHSAAT").toDateTime(),
              QDateTime(QDate(2031, 5, 6), QTime(11, 22, 33)));
    EXPECT_EQ(satir(kalem, "SILINDI_USERID").toInt(), adminId);

    // After the delete only the waybill line is listed, and it is now the current one.
    auto q = kalemler(fatura);
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_TRUE(kural::irsaliyeKalemi(*q));
    // A line carrying IRSALIYEID is refused with the same text irsaliyeKalemiSilinemez returns,
    // and its flag stays false.
    const transaction::YazmaSonucu red = kural::kalemSil(irsaliyeli);
    EXPECT_FALSE(red);
    EXPECT_EQ(red.mesaj,
              QStringLiteral("Bağlı İrsaliye Hareketi Silinemez. \rİrsaliye Bağlantısını Koparın.  "));
    EXPECT_EQ(red.mesaj, kural::irsaliyeKalemiSilinemez());
    EXPECT_FALSE(satir(irsaliyeli, "SILINDI").toBool());
    EXPECT_EQ(kural::silmeSorusu(), QStringLiteral("Fatura Hareketini SİLMEK İSTİYOR MUSUNUZ?.\r"));

    // A line already flagged is no longer found, so a second delete is refused with its own
    // message.
    EXPECT_EQ(kural::kalemSil(kalem).mesaj, QStringLiteral("Silinecek Fatura Hareketi Bulunamadı."));
}

TEST_F(FaturaKalemKural, AFailedDeleteLeavesTheLine) {
    const int fatura = addFatura();
    const int kalem = addSatir({.faturaId = fatura});
    // Per this test's use, herAdimdaHata makes each statement of the delete fail in turn. After
    // every failure the line must still be unflagged, and two steps were counted. The final run
    // without a failure flags it.
    const int adim = herAdimdaHata([&] { return kural::kalemSil(kalem).ok; },
                                   [&](int n) { EXPECT_FALSE(satir(kalem, "SILINDI").toBool()) << n; });
    EXPECT_EQ(adim, 2); // the check and the flag
    EXPECT_TRUE(satir(kalem, "SILINDI").toBool());
}

// ---- scale barcodes -------------------------------------------------------------------------------

TEST(FaturaKalemTerazi, AScaleBarcodeCarriesItsQuantityAndAnyOtherScanAddsOne) {
    struct Case {
        const char* ne;
        QString aranan;
        int tur;
        double bolen;
        double terazi;
        double eklenen;
    };
    // The scanned text starts with the card's barcode of 7 characters; what follows it is read as
    // the weight.
    const QString barkod = QStringLiteral("2100001"); // 7 characters, as the card's barcode length
    // For a scale card (type 1), the rest is a number divided by the divisor: 125 / 10 = 12.5,
    // 00500 / 1000 = 0.5, and with divisor 0 it is taken as is. Letters, a zero, an ordinary card
    // or a short text give 0, and then eklenecekMiktar adds 1.
    const Case cases[] = {
        {"its barcode and 125, divided by 10", barkod + "125", 1, 10, 12.5, 12.5},
        {"exactly its barcode", barkod, 1, 10, 0, 1},
        {"no divisor", barkod + "125", 1, 0, 125, 125},
        {"leading zeros", barkod + "00500", 1, 1000, 0.5, 0.5},
        {"a decimal comma as the session reads it", barkod + "1,5", 1, 0, 1.5, 1.5},
        {"letters after the barcode", barkod + "12A", 1, 10, 0, 1},
        {"a zero weight", barkod + "000", 1, 10, 0, 1},
        {"an ordinary card", barkod + "125", 0, 10, 0, 1},
        {"a text shorter than the barcode", QStringLiteral("21000"), 1, 10, 0, 1},
    };
    for (const Case& c : cases) {
        const double p = kural::teraziMiktari(c.aranan, barkod, c.tur, c.bolen);
        EXPECT_DOUBLE_EQ(p, c.terazi) << c.ne;
        EXPECT_DOUBLE_EQ(kural::eklenecekMiktar(p), c.eklenen) << c.ne;
    }
}

} // namespace
