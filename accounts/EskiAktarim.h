#pragma once
// The one-shot imports from the maker's older products into the session's company and period:
// the cash boxes and cash movements of the cash-book product Ostrika, and the account cards and
// movements of the previous edition Pendra3. They read the older product's tables through the
// table-source interface and write through insert buffers on the main connection, every movement
// by the posting rules. Each box or card is written with its movements as one transaction, so a
// failure never leaves one without them; what was copied before it stays. Nothing checks for an
// earlier import: a second run copies everything again.

#include <QList>
#include <QString>

#include <functional>

namespace platform::tablesource {
class TableSource;
}

namespace eskiaktarim {

// One line for the form's log, given as each record is written (the form keeps its window
// responsive there).
using Gunluk = std::function<void(const QString& satir)>;

struct Sonuc {
    bool ok = false;       // every record copied
    int kartSayisi = 0;    // boxes or cards written, each with all its movements
    int hareketSayisi = 0; // movement rows written
    // Why it stopped, for the caller to show; empty when the query services have shown it.
    QString mesaj;
};

Sonuc ostrikaAktar(platform::tablesource::TableSource& kaynak, const Gunluk& gunluk);
Sonuc pendra3Aktar(platform::tablesource::TableSource& kaynak, const Gunluk& gunluk);

// The rows a Pendra3 movement becomes, debit part first. Both sides filled: two rows. A negative
// side goes to the other side with its magnitude (a debit of -50 is a credit of 50), so no amount
// is lost; `ters` marks that row. Nothing filled: one row of zeros.
struct Pendra3Satir {
    double borc = 0.0;
    double alacak = 0.0;
    bool ters = false;
};
QList<Pendra3Satir> pendra3Satirlari(double borc, double alacak);

} // namespace eskiaktarim
