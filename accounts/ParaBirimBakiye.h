#pragma once
// The running balance per currency over movement rows in the order a grid shows them: each row's
// currency keeps its own running value, so rows of several currencies never mix. No widgets: the
// screens read their rows in display order and write the values back into their grids.

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace parabirimbakiye {

// Balances are compared with a tolerance, never after rounding: a sum of doubles carries noise far
// below a kuruş (0.3 - 0.4 is -0.10000000000000003, which is -0.1), while a typed amount may hold
// more decimals than the kuruş (-0.104 is below -0.1). The tolerance is a millionth, or a few
// units of the last digit a double holds for a large value (1e-15 of the larger magnitude).
// -1 when `tutar` is below `sinir`, 1 when above, 0 when the two are the same within the tolerance.
int karsilastir(double tutar, double sinir);

// One row as displayed. A null amount counts as 0: the row still gets its currency's running value.
struct Satir {
    std::optional<double> giren; // in (ALACAK)
    std::optional<double> cikan; // out (BORC)
    QString paraBirimi;          // "" for a row without a currency (a currency of its own)
};

// Which way a row moves the balance: the cash/bank screens count in minus out.
enum class Isaret { GirenEksiCikan, CikanEksiGiren };

struct SatirBakiye {
    QString paraBirimi;
    double bakiye = 0.0;  // the currency's running value after this row
    double borcB = 0.0;   // "BORÇ B.": the value when it is above 0, else 0
    double alacakB = 0.0; // "ALACAK B.": its negation when it is below 0, else 0 (within the
                          // tolerance of 0 both are 0)
};

struct ParaBirimToplam {
    QString paraBirimi;
    double bakiye = 0.0;
};

struct Sonuc {
    std::vector<SatirBakiye> satirlar; // per row, in the order given
    QList<ParaBirimToplam> toplamlar;  // the last value of each currency, in the order first met
};

Sonuc yuruyenBakiye(const std::vector<Satir>& satirlar, Isaret isaret);

} // namespace parabirimbakiye
