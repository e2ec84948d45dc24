#pragma once
// The screen rule of an invoice line: the thirteen values the lines grid shows beside what the user
// typed, computed from the line's inputs alone. Nothing here touches a dataset or a connection, and
// nothing is stored or rounded: the stored columns come from the statements of TfonkKontrol, which
// follow their own rule (VAT on the base with the added taxes, the subtotal before discount, every
// discount rate applied), so the two may differ on such a line.

#include <array>
#include <cstddef>
#include <iterator>

namespace faturakalem {

// The inputs of one line as the screen reads them (empty numbers 0, empty Booleans false).
struct KalemGirdisi {
    double BFIYAT = 0.0;
    bool KDVDAHIL = false;
    double KDVORAN = 0.0;
    double MIKTAR = 0.0;
    double MATRAHAEKLENECEKVERGITUTARI = 0.0;
    double ISKORAN1 = 0.0;
    double ISKORAN2 = 0.0;
    double ISKORAN3 = 0.0;
    double ISKORAN4 = 0.0;
    double ISKORAN5 = 0.0;
    bool TEVKIFATKULLAN = false;
    double TEVKIFATPAYORAN = 0.0;
    double TEVKIFATPAYDAORAN = 0.0;
};

// The thirteen screen values, named as the lines dataset's calculated fields.
struct EkranHesabi {
    double HSB_BFiyat_KDVHaric = 0.0;
    double HSB_BFiyat_KDVDahil = 0.0;
    double HSB_BFiyat_KDVHaric_IskHaric = 0.0;
    double HSB_VergiMatrahi = 0.0;
    double HSB_AraToplam_KDVHaric = 0.0;
    double HSB_AraToplam_KDVDahil = 0.0;
    double HSB_TopFiyat_KDVHaric = 0.0;
    double HSB_TopFiyat_KDVDahil = 0.0;
    double HSB_NetTutar = 0.0;
    double HSB_KalemIskToplamTutar = 0.0;
    double HSB_KDVTutar = 0.0;
    double HSB_KDVTutar_Brut = 0.0;
    double HSB_TevkifatTutar = 0.0;
};

// The thirteen values by the names of the calculated fields a lines dataset declares for them, in
// that order.
struct EkranAlani {
    const char* ad;
    double EkranHesabi::*deger;
};
inline constexpr EkranAlani kEkranAlanlari[] = {
    {"HSB_BFiyat_KDVHaric", &EkranHesabi::HSB_BFiyat_KDVHaric},
    {"HSB_BFiyat_KDVDahil", &EkranHesabi::HSB_BFiyat_KDVDahil},
    {"HSB_BFiyat_KDVHaric_IskHaric", &EkranHesabi::HSB_BFiyat_KDVHaric_IskHaric},
    {"HSB_VergiMatrahi", &EkranHesabi::HSB_VergiMatrahi},
    {"HSB_AraToplam_KDVHaric", &EkranHesabi::HSB_AraToplam_KDVHaric},
    {"HSB_AraToplam_KDVDahil", &EkranHesabi::HSB_AraToplam_KDVDahil},
    {"HSB_TopFiyat_KDVHaric", &EkranHesabi::HSB_TopFiyat_KDVHaric},
    {"HSB_TopFiyat_KDVDahil", &EkranHesabi::HSB_TopFiyat_KDVDahil},
    {"HSB_NetTutar", &EkranHesabi::HSB_NetTutar},
    {"HSB_KalemIskToplamTutar", &EkranHesabi::HSB_KalemIskToplamTutar},
    {"HSB_KDVTutar", &EkranHesabi::HSB_KDVTutar},
    {"HSB_KDVTutar_Brut", &EkranHesabi::HSB_KDVTutar_Brut},
    {"HSB_TevkifatTutar", &EkranHesabi::HSB_TevkifatTutar},
};

// The names alone, in the same order.
inline constexpr auto kHsbAdlari = [] {
    std::array<const char*, std::size(kEkranAlanlari)> adlar{};
    for (std::size_t i = 0; i < adlar.size(); ++i)
        adlar[i] = kEkranAlanlari[i].ad;
    return adlar;
}();

// A price of exactly 0 gives all zeros. Otherwise: the price without and with VAT; the discount
// rates above 0 in cascade, each on what the earlier ones left (rates of 0 or below are skipped);
// the VAT base shown is quantity x discounted price, VAT on it; the taxes added to the base raise
// the subtotals but not the VAT; withholding only when switched on with numerator and denominator
// both above 0.
EkranHesabi ekranHesabi(const KalemGirdisi& girdi);

// The same line before its discount (every discount rate 0): its subtotal as the stored rule
// keeps it (CALC_ARATOPLAM) is the VAT base shown for it.
KalemGirdisi iskontosuz(KalemGirdisi girdi);

} // namespace faturakalem
