/*
 * Computes a line's screen values in one pass: the unit price without and with VAT, the cascaded
 * discount, the base, VAT and optional withholding, and then the totals built from those sums.
 */
#include "invoices/FaturaKalem.h"

#include <initializer_list>

namespace faturakalem {

EkranHesabi ekranHesabi(const KalemGirdisi& g) {
    EkranHesabi h;
    if (g.BFIYAT == 0.0)
        return h; // even with taxes added to the base: a line without a price shows nothing

    // The VAT rate is a percentage: 18 becomes 0.18. A price of 118 with VAT included gives 100
    // without VAT.
    const double r = g.KDVORAN / 100.0;
    const double kdvHaric = g.KDVDAHIL ? g.BFIYAT / (1.0 + r) : g.BFIYAT;
    const double kdvDahil = g.KDVDAHIL ? g.BFIYAT : g.BFIYAT * (1.0 + r);

    double iskonto = 0.0;
    // Example: two rates of 10 on 100 give 10, then (100 - 10) × 0.1 = 9, for a discount of 19.
    for (const double oran : {g.ISKORAN1, g.ISKORAN2, g.ISKORAN3, g.ISKORAN4, g.ISKORAN5}) {
        if (oran > 0.0)
            iskonto = iskonto + (kdvHaric - iskonto) * oran / 100.0;
    }

    const double iskontolu = kdvHaric - iskonto;
    const double matrah = g.MIKTAR * iskontolu;
    const double araToplam = matrah + g.MATRAHAEKLENECEKVERGITUTARI;
    const double kdvBrut = r * matrah;

    double tevkifat = 0.0;
    double kdv = kdvBrut;
    if (g.TEVKIFATKULLAN && g.TEVKIFATPAYORAN > 0.0 && g.TEVKIFATPAYDAORAN > 0.0) {
        // Example: a share of 5/10 of a VAT of 18 gives a withholding of 9, leaving 9 as the VAT.
        tevkifat = g.TEVKIFATPAYORAN * kdvBrut / g.TEVKIFATPAYDAORAN;
        kdv = kdvBrut - tevkifat;
    }

    h.HSB_BFiyat_KDVHaric = kdvHaric;
    h.HSB_BFiyat_KDVDahil = kdvDahil;
    h.HSB_BFiyat_KDVHaric_IskHaric = iskontolu;
    h.HSB_VergiMatrahi = matrah;
    h.HSB_AraToplam_KDVHaric = araToplam;
    h.HSB_TopFiyat_KDVHaric = araToplam;
    h.HSB_AraToplam_KDVDahil = araToplam + kdv;
    h.HSB_TopFiyat_KDVDahil = araToplam + kdv;
    h.HSB_NetTutar = araToplam + kdv;
    // The unit discount times the quantity.
    h.HSB_KalemIskToplamTutar = g.MIKTAR * iskonto;
    h.HSB_KDVTutar = kdv;
    h.HSB_KDVTutar_Brut = kdvBrut;
    h.HSB_TevkifatTutar = tevkifat;
    return h;
}

KalemGirdisi iskontosuz(KalemGirdisi g) {
    g.ISKORAN1 = g.ISKORAN2 = g.ISKORAN3 = g.ISKORAN4 = g.ISKORAN5 = 0.0;
    return g;
}

} // namespace faturakalem
