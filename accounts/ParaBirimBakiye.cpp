/*
 * Compares amounts with a tolerance and keeps a running balance per currency over rows in their
 * given order; yuruyenBakiye uses karsilastir to decide whether a running value goes to the BORÇ
 * B. or the ALACAK B. column.
 */
#include "accounts/ParaBirimBakiye.h"

#include <algorithm>
#include <cmath>

namespace parabirimbakiye {

namespace {

constexpr double kMutlakPay = 1e-6;
constexpr double kGoreliPay = 1e-15;

} // namespace

int karsilastir(double tutar, double sinir) {
    // The millionth wins below a magnitude of 1e9: comparing -0.10000000000000003 with -0.1 gives
    // a tolerance of 1e-6, so the result is 0.
    const double pay = std::max(kMutlakPay, kGoreliPay * std::max(std::fabs(tutar), std::fabs(sinir)));
    if (tutar < sinir - pay)
        return -1;
    if (tutar > sinir + pay)
        return 1;
    return 0;
}

Sonuc yuruyenBakiye(const std::vector<Satir>& satirlar, Isaret isaret) {
    Sonuc out;
    out.satirlar.reserve(satirlar.size());
    for (const Satir& s : satirlar) {
        // Looks the row's currency up among those met so far and appends it with 0 on first sight,
        // so toplamlar keeps the order in which currencies first appear.
        qsizetype at = -1;
        for (qsizetype i = 0; i < out.toplamlar.size() && at < 0; ++i)
            if (out.toplamlar[i].paraBirimi == s.paraBirimi)
                at = i;
        if (at < 0) {
            out.toplamlar.append({s.paraBirimi, 0.0});
            at = out.toplamlar.size() - 1;
        }
        const double fark = s.giren.value_or(0.0) - s.cikan.value_or(0.0);
        double& toplam = out.toplamlar[at].bakiye;
        // With in 100 and out 30, GirenEksiCikan adds 70 and CikanEksiGiren subtracts 70.
        toplam += isaret == Isaret::GirenEksiCikan ? fark : -fark;
        SatirBakiye b;
        b.paraBirimi = s.paraBirimi;
        b.bakiye = toplam;
        // A running value within the tolerance of 0 leaves both side columns at 0.
        const int isaret = karsilastir(toplam, 0.0);
        if (isaret > 0)
            b.borcB = toplam;
        else if (isaret < 0)
            b.alacakB = -toplam;
        out.satirlar.push_back(b);
    }
    return out;
}

} // namespace parabirimbakiye
