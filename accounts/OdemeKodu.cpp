/*
 * Holds the one caption table of the payment codes and two lookups over it: odemeSekli walks the
 * table row by row for a code, while kasaBankaOdemesi only tests whether the code lies in the
 * range 1 to 3 and never reads the table.
 */
#include "accounts/OdemeKodu.h"

namespace odemekodu {

const QList<OdemeSekli>& odemeSekilleri() {
    // A function-local static is built once, at the first call, so the reference returned here and
    // every pointer odemeSekli hands out stay valid for the rest of the program.
    static const QList<OdemeSekli> table{
        {kAcikHesap, QStringLiteral("ÖDEME YOK"), QStringLiteral("AÇIK HESAP"), QStringLiteral("AÇIK HESAP"),
         QStringLiteral("BORC GİRİŞİ"), QStringLiteral("ALACAK GİRİŞİ"), QString()},
        {kKasa, QStringLiteral("KASA İŞLEMİ"), QStringLiteral("KASA - PEŞİN"), QStringLiteral("NAKİT"),
         QStringLiteral("NAKİT TEDİYE "), QStringLiteral("NAKİT TAHSİLAT"), QStringLiteral("KASA")},
        {kBanka, QStringLiteral("BANKA İŞLEMİ"), QStringLiteral("BANKA"), QStringLiteral("BANKA"),
         QStringLiteral("BANKA TEDİYE"), QStringLiteral("BANKADAN TAHSİLAT"), QStringLiteral("BANKA")},
        {kKrediKarti, QStringLiteral("POS- KREDİ KARTI"), QStringLiteral("KREDİ KARTI (POS)"), QString(),
         QStringLiteral("POS İADE"), QStringLiteral("POS TAHSİLAT"), QStringLiteral("POS")},
        {kVirman, QStringLiteral("VİRMAN CARİ"), QStringLiteral("VİRMAN - CİRO"), QString(),
         QStringLiteral("BORÇ VİRMANI"), QStringLiteral("ALACAK VİRMANI"), QString()},
    };
    return table;
}

// Returns the address of the row inside the static table: code 10 finds the transfer row, while
// code 5 matches none and gives nullptr.
const OdemeSekli* odemeSekli(int kod) {
    for (const OdemeSekli& s : odemeSekilleri())
        if (s.kod == kod)
            return &s;
    return nullptr;
}

bool kasaBankaOdemesi(int kod) {
    return kod >= kKasa && kod <= kKrediKarti;
}

} // namespace odemekodu
