#pragma once
// What an invoice model must hold before it becomes a file: checks that refuse, with the text the
// user sees (platform::Error), a model whose file would be unsafe to name or that no receiver
// accepts. The receiver's rules (the tax authority's UBL-TR schematron) are checked against its own
// code lists, which ship with the program (resources/e-fatura/ubl-tr-kod-listeleri.txt), and against
// the program's withholding and exemption code lists of the constants file.

#include "einvoice/zvk_types_efatura_ubl.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace ubl {

// An ETTN is a UUID: 8-4-4-4-12 hexadecimal digits, nothing around it. It names the file in the
// temporary folder, so anything else ("../../x/abc") could name another file.
bool ettnGecerli(const QString& ettn);

// Refuses, in this order: an ETTN that is no UUID (ETTN + " -ETTN formatı uygun değil!"), an invoice
// without lines, a return invoice ("IADE") without the invoice it returns (its billing reference),
// a "KAMU" invoice (the file carries none of the parts that scenario needs), and a number of the
// file that is not finite or not below the amount limit (platform/locale/AmountLimit.h): each
// line's quantity, price, amount, discount and taxes, the invoice's tax totals, overall discount,
// exchange rate and monetary totals.
void ublKontrol(const ttEFaturaUBLInfo& model);

// The receiver's code lists.
struct AliciKodlari {
    QSet<QString> paraBirimleri;   // ISO 4217
    QSet<QString> birimler;        // UN/ECE Recommendation 20
    QSet<QString> istisnaFaturasi; // exemption codes only an ISTISNA (IADE, IHRACKAYITLI) invoice carries
    QSet<QString> ozelMatrah;      // ... only an OZELMATRAH (IADE) invoice
    QSet<QString> ihracKayitli;    // ... only an IHRACKAYITLI (IADE) invoice
};
// The lists of the text: "[section]" lines, then one code a line; "#" starts a comment. Throws
// platform::Error for an unknown section, a code outside a section or a section missing.
AliciKodlari aliciKodlariOku(const QByteArray& text);
// The lists the program ships, read once.
const AliciKodlari& aliciKodlari();

// A withholding code of the program's list: its fraction. A numerator of 0 marks a code whose rate
// the invoice gives ("650").
struct TevkifatOrani {
    int pay = 0;
    int payda = 0;
};

// What the receiver's rules are checked against.
struct KodListeleri {
    const AliciKodlari* alici = nullptr;
    QHash<QString, TevkifatOrani> tevkifat; // the program's withholding codes
    QSet<QString> istisna;                  // the program's VAT exemption codes
};

// A line's withholding as stored (the file carries only its whole percent); sira counts from 1.
struct KalemTevkifati {
    int sira = 0;
    QString kod;
    double pay = 0.0;
    double payda = 0.0;
};

// Refuses, with the text the user sees, what the receiver refuses, in this order: withholding in an
// invoice whose type is neither TEVKIFAT nor IADE; a currency outside ISO 4217; an issue date that
// is unreadable, after `bugun` or before 2005-01-01; then line by line a unit code outside UN/ECE
// Rec 20, a line at VAT rate 0 without an exemption code of the program's list or with one that does
// not fit the invoice type, and a withholding code outside the program's list or with another
// fraction than the list gives it (2/3 is not 7/10; a code whose rate the invoice gives takes a
// whole percent below 100).
void aliciKurallari(const ttEFaturaUBLInfo& model, const QList<KalemTevkifati>& tevkifatlar,
                    const KodListeleri& listeler, const QDate& bugun);

} // namespace ubl
