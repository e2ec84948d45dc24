#pragma once
// The account side's save, once: the movement entry, the payment form and the card run it and
// show what it returns. A save is one transaction (transaction::birIslemde): the posting rules in their
// order, the post, the card's last-movement stamp and the copies that follow the row are written
// together or not at all. After a failure the table is as it was and the datasets are back in edit
// with what was typed, so the user may try again; numbers drawn inside the transaction are gone
// with it. Nothing here asks or shows anything itself, apart from the query services' own error
// reports (the outcome says when one has been shown).

#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class Query;
}

namespace carikayit {

enum class Durum {
    Kaydedildi, // committed
    Reddedildi, // a posting rule refused the row: `mesaj` says why
    Gosterildi, // a statement failed and the query services have shown it already
    Hata,       // a statement threw: `mesaj` is its text, `veri` the dataset being written
};

struct Sonuc {
    Durum durum = Durum::Gosterildi;
    QString mesaj;
    const platform::db::Query* veri = nullptr;
    int hareketId = 0; // the saved movement's key
    explicit operator bool() const { return durum == Durum::Kaydedildi; }
};

// What becomes of a transfer's counter row with the main one.
enum class KarsiHareket {
    Yok,    // the form holds none
    Kaydet, // the main row is a transfer: its counter row is posted with it
    Sil,    // the main row is no transfer any more: its counter rows go
};

// A CARIHAREKET row to save, as the writer's dataset holds it (a stored row it only browses is put
// in edit first).
struct HareketKaydi {
    platform::db::Query* hareket = nullptr;
    QString kartUnvan;         // rule 4
    bool yeniReferans = false; // rule 3 first (the movement entry gives every row a reference)
    // Rule 5: with a name, the row's KASABANKAID takes that name (the payment form's list); without
    // one, the name is looked up by the row's id and a payment without a live account is refused.
    std::optional<QString> kasaBankaAdi;
    // After the post: the account's name goes into its other rows that hold another one.
    bool kasaBankaAdiniYay = false;
    // The counter row of a transfer, in edit with the main row (or open on its stored rows).
    platform::db::Query* karsi = nullptr;
    KarsiHareket karsiHareket = KarsiHareket::Yok;
    // Reopen a dataset that left edit before the undo, on what the table holds again; they get the
    // main row's key as it was before the save (0 for a new row).
    std::function<void(int anaAnahtar)> hareketiYenidenAc;
    std::function<void(int anaAnahtar)> karsiyiYenidenAc;
    // Rule 7 after the commit (a log that cannot be written has been shown; the rows stand).
    bool kayitLogu = false;
};

// Rules 3 (when asked), 1, 2, 4 and 5, the post, rule 8, then the counter row or the removal of the
// former counter rows, or the account-name copy; one transaction.
Sonuc hareketKaydet(const HareketKaydi& kayit);

// The refusal of a payment code 1 to 3 without an account.
QString odemeYeriReddi();

// Posts the card (CHKART dataset) and copies its title into its movements, in one transaction: a
// card is never stored with its movements left on the old title. `yenidenAc` as above, with the
// card's key before the save.
Sonuc kartKaydet(platform::db::Query& kart, const std::function<void(int anahtar)>& yenidenAc);

// Posts a card's opening balance (its CARIHAREKET row in insert, the amount and direction typed):
// rules 1 to 4 and no place of payment, in one transaction, with no log entry. A row without an
// account or with an amount of 0 or beyond the limit is refused with the text to show. `yenidenAc`
// as above, with the row's key before the save (0).
Sonuc devirKaydet(platform::db::Query& devir, const QString& kartUnvan,
                  const std::function<void(int anahtar)>& yenidenAc);

} // namespace carikayit
