#include "accounts/ParaBirimBakiye.h"

namespace parabirimbakiye {

Sonuc yuruyenBakiye(const std::vector<Satir>& satirlar, Isaret isaret) {
    Sonuc out;
    out.satirlar.reserve(satirlar.size());
    for (const Satir& s : satirlar) {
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
        toplam += isaret == Isaret::GirenEksiCikan ? fark : -fark;
        SatirBakiye b;
        b.paraBirimi = s.paraBirimi;
        b.bakiye = toplam;
        if (toplam > 0)
            b.borcB = toplam;
        else
            b.alacakB = -toplam;
        out.satirlar.push_back(b);
    }
    return out;
}

} // namespace parabirimbakiye
