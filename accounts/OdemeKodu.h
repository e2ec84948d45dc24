#pragma once
// The payment codes of a movement (ODEMEKODU) and every caption the screens show for them: the
// payment-kind choices of the movement entry and the payment form, the statement's payment filter
// and grid column, the captions of the two directions ("İŞLEM TÜRÜ") and the word for the account
// a payment goes through. One table, so a kind is named the same on every screen.

#include <QList>
#include <QString>

namespace odemekodu {

inline constexpr int kAcikHesap = 0; // no payment: the open account
inline constexpr int kKasa = 1;      // cash
inline constexpr int kBanka = 2;
inline constexpr int kKrediKarti = 3; // card (POS)
inline constexpr int kVirman = 10;    // a transfer to another account

struct OdemeSekli {
    int kod = 0;
    QString secim;        // the payment-kind choice ("ÖDEME YOK", "KASA İŞLEMİ", ...)
    QString filtre;       // the statement's payment filter ("AÇIK HESAP", "KASA - PEŞİN", ...)
    QString listeAdi;     // the statement grid's payment column; "" where it names none
    QString borcIslemi;   // "İŞLEM TÜRÜ" of ISLEMKODU 0 ("BORC GİRİŞİ", "NAKİT TEDİYE ", ...)
    QString alacakIslemi; // and of ISLEMKODU 1
    QString hesapTuru;    // the account a payment names ("KASA", "BANKA", "POS"); "" for no payment
};

// Codes 0, 1, 2, 3 and 10, in the order of the movement entry's choices.
const QList<OdemeSekli>& odemeSekilleri();
// The row of a code; nullptr for a code the table does not know.
const OdemeSekli* odemeSekli(int kod);
// True for the codes that pay through a cash, bank or card account (1 to 3).
bool kasaBankaOdemesi(int kod);

} // namespace odemekodu
