// The screen rule of an invoice line on its own: the thirteen values the lines grid shows, from the
// typed inputs alone.

#include "invoices/FaturaKalem.h"

#include <array>

#include <gtest/gtest.h>

namespace {

using faturakalem::EkranHesabi;
using faturakalem::KalemGirdisi;

// The thirteen values in the order of EkranHesabi.
using Alanlar = std::array<double, 13>;

// Flattens the thirteen results into an array in the same order as kAdlar, so a failing index can
// be reported by its field name.
Alanlar alanlar(const EkranHesabi& h) {
    return {h.HSB_BFiyat_KDVHaric,     h.HSB_BFiyat_KDVDahil,    h.HSB_BFiyat_KDVHaric_IskHaric,
            h.HSB_VergiMatrahi,        h.HSB_AraToplam_KDVHaric, h.HSB_AraToplam_KDVDahil,
            h.HSB_TopFiyat_KDVHaric,   h.HSB_TopFiyat_KDVDahil,  h.HSB_NetTutar,
            h.HSB_KalemIskToplamTutar, h.HSB_KDVTutar,           h.HSB_KDVTutar_Brut,
            h.HSB_TevkifatTutar};
}

// Field names used only in failure messages. They must stay in the same order as alanlar, or a
// mismatch is reported under the wrong name.
const char* const kAdlar[13] = {
    "HSB_BFiyat_KDVHaric",     "HSB_BFiyat_KDVDahil",    "HSB_BFiyat_KDVHaric_IskHaric",
    "HSB_VergiMatrahi",        "HSB_AraToplam_KDVHaric", "HSB_AraToplam_KDVDahil",
    "HSB_TopFiyat_KDVHaric",   "HSB_TopFiyat_KDVDahil",  "HSB_NetTutar",
    "HSB_KalemIskToplamTutar", "HSB_KDVTutar",           "HSB_KDVTutar_Brut",
    "HSB_TevkifatTutar"};

// Sets only price, VAT-included flag, VAT rate and quantity. Every other input keeps the default
// that KalemGirdisi gives it.
KalemGirdisi satir(double fiyat, bool kdvDahil, double kdvOran, double miktar) {
    KalemGirdisi g;
    g.BFIYAT = fiyat;
    g.KDVDAHIL = kdvDahil;
    g.KDVORAN = kdvOran;
    g.MIKTAR = miktar;
    return g;
}

TEST(FaturaKalemEkran, ComputesTheThirteenShownValues) {
    struct Case {
        const char* ne;
        KalemGirdisi girdi;
        //        P, P+VAT, U, base, sub, sub+VAT, tot, tot+VAT, net, line disc, VAT, gross VAT, withheld
        Alanlar beklenen;
    };
    // With price 0, neither the 30 added to the base nor the 10 % discount may produce any shown
    // value. The empty expectation {} value-initialises all thirteen to 0.
    KalemGirdisi fiyatsiz = satir(0, false, 20, 2);
    fiyatsiz.MATRAHAEKLENECEKVERGITUTARI = 30;
    fiyatsiz.ISKORAN1 = 10;
    // Cascaded discounts: 100 × 0.9 × 0.9 = 81 a unit, × 2 = 162. The line discount is 200 − 162 =
    // 38, and VAT at 20 % is 32.4, giving 194.4.
    KalemGirdisi iskontolu = satir(100, false, 20, 2);
    iskontolu.ISKORAN1 = 10;
    iskontolu.ISKORAN2 = 10;
    // Withholding 5/10 takes half of the 40 VAT: 20 is withheld, the VAT shown drops to 20 and the
    // total to 220, while the gross VAT stays 40.
    KalemGirdisi tevkifatli = satir(100, false, 20, 2);
    tevkifatli.TEVKIFATKULLAN = true;
    tevkifatli.TEVKIFATPAYORAN = 5;
    tevkifatli.TEVKIFATPAYDAORAN = 10;
    // The same line with denominator 0, a negative numerator, or the switch off expects exactly
    // the figures of a line without withholding.
    KalemGirdisi paydasiz = tevkifatli;
    paydasiz.TEVKIFATPAYDAORAN = 0;
    KalemGirdisi paysiz = tevkifatli;
    paysiz.TEVKIFATPAYORAN = -5;
    KalemGirdisi kapali = tevkifatli;
    kapali.TEVKIFATKULLAN = false;
    // ISKORAN1 of −10 is skipped while ISKORAN3 of 10 still applies: 100 → 90, so the discount is
    // 10 and VAT at 20 % is 18.
    KalemGirdisi eksiOran = satir(100, false, 20, 1);
    eksiOran.ISKORAN1 = -10;
    eksiOran.ISKORAN3 = 10;
    // The 20 added to the base lifts the subtotal from 200 to 220 and the total to 260. VAT stays
    // 40, that is 20 % of 200, not of 220.
    KalemGirdisi matrahaEk = satir(100, false, 20, 2);
    matrahaEk.MATRAHAEKLENECEKVERGITUTARI = 20;
    // Five cascaded discounts of 50: 100 × 0.5⁵ = 3.125, a discount of 96.875. The VAT rate is 0,
    // so the with-VAT values equal the without-VAT ones.
    KalemGirdisi besIskonto = satir(100, false, 0, 1);
    besIskonto.ISKORAN1 = besIskonto.ISKORAN2 = besIskonto.ISKORAN3 = besIskonto.ISKORAN4 =
        besIskonto.ISKORAN5 = 50;

    // In the VAT-included case, 120 / 1.2 = 100 without VAT, so it shows the same figures as the
    // case with price 100 without VAT.
    const Case cases[] = {
        {"no price shows nothing, even with base additions", fiyatsiz, {}},
        {"price with VAT 120 at 20 %, quantity 2",
         satir(120, true, 20, 2),
         {100, 120, 100, 200, 200, 240, 200, 240, 240, 0, 40, 40, 0}},
        {"price without VAT",
         satir(100, false, 20, 2),
         {100, 120, 100, 200, 200, 240, 200, 240, 240, 0, 40, 40, 0}},
        {"discounts 10 and 10 in cascade",
         iskontolu,
         {100, 120, 81, 162, 162, 194.4, 162, 194.4, 194.4, 38, 32.4, 32.4, 0}},
        {"five discounts of 50",
         besIskonto,
         {100, 100, 3.125, 3.125, 3.125, 3.125, 3.125, 3.125, 3.125, 96.875, 0, 0, 0}},
        {"withholding 5/10", tevkifatli, {100, 120, 100, 200, 200, 220, 200, 220, 220, 0, 20, 40, 20}},
        {"withholding with denominator 0",
         paydasiz,
         {100, 120, 100, 200, 200, 240, 200, 240, 240, 0, 40, 40, 0}},
        {"withholding with a negative numerator",
         paysiz,
         {100, 120, 100, 200, 200, 240, 200, 240, 240, 0, 40, 40, 0}},
        {"withholding switched off", kapali, {100, 120, 100, 200, 200, 240, 200, 240, 240, 0, 40, 40, 0}},
        {"negative discount rate skipped",
         eksiOran,
         {100, 120, 90, 90, 90, 108, 90, 108, 108, 10, 18, 18, 0}},
        {"tax added to the base raises the subtotal, not the VAT",
         matrahaEk,
         {100, 120, 100, 200, 220, 260, 220, 260, 260, 0, 40, 40, 0}},
    };
    // Each case compares all thirteen fields, and a failure message names both the case and the
    // field.
    for (const Case& c : cases) {
        const Alanlar got = alanlar(faturakalem::ekranHesabi(c.girdi));
        for (int i = 0; i < 13; ++i)
            EXPECT_DOUBLE_EQ(got[i], c.beklenen[i]) << c.ne << ": " << kAdlar[i];
    }
}

// EXPECT_EQ rather than EXPECT_DOUBLE_EQ demands bit equality. 100 / (1 + 200 / 100) must come out
// exactly as 100.0 / 3.0, never rounded to two decimals.
TEST(FaturaKalemEkran, NothingIsRounded) {
    // 100 with VAT at 200 %: a third of it without VAT, kept to the last bit.
    const EkranHesabi h = faturakalem::ekranHesabi(satir(100, true, 200, 1));
    EXPECT_EQ(h.HSB_BFiyat_KDVHaric, 100.0 / 3.0);
    EXPECT_EQ(h.HSB_VergiMatrahi, 100.0 / 3.0);
    EXPECT_NE(h.HSB_VergiMatrahi, 33.33);
}

} // namespace
