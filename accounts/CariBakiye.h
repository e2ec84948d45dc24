#pragma once
// The per-currency balance of one current account: the statement text (what fnk_HSBCariBakiye of
// the account card returns; the card and the statement put it into their balance query and open it
// with fnk_tblOPEN), the sign fields computed on each balance row, and the whole-day date-range
// conditions that every screen with a date range uses. Nothing here needs a form or a connection:
// the texts come out in the neutral dialect ("#True", "#FLOAT") with the session's table prefix and
// the date literals of the active database kind.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Query;
}

namespace caribakiye {

// ---- date ranges ----------------------------------------------------------------------------------
// A date filter takes whole days: a row stamped 15:30 on the end date is in the range and one at
// 00:00 on the start date is not before it. Comparing with date-only literals (BETWEEN start AND end,
// > end) would put the first after the range, so the end is compared with the day after it.

// "<alan> >= <start> AND <alan> < <day after end>", in parentheses.
QString tarihAraligi(const QString& alan, const QDate& baslangic, const QDate& bitis);
// "<alan> < <start>": before the range.
QString tarihOncesi(const QString& alan, const QDate& baslangic);
// "<alan> >= <day after end>": after the range.
QString tarihSonrasi(const QString& alan, const QDate& bitis);

// ---- the balance statement ------------------------------------------------------------------------

// The movement types an account balance counts: "HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU<100",
// the columns under the alias when one is given ("tblCHARBAKIYE" gives tblCHARBAKIYE.HAREKETTURKODU).
// The picker and the statement's account pane join a card to its movements with it.
QString bakiyeTurKosulu(const QString& alias = {});

// The HAVING clause of the "Bakiye Durumu" choice over the grouped difference `fark` (debit minus
// credit): 1 a debit left, 2 a credit left, 3 zero, 4 not zero; "" for 0 (every account). The sum
// is compared rounded to kuruş (as the sign words are), the same on both engines. The picker and the
// statement's account pane filter by it.
QString bakiyeDurumuKosulu(int bakiyeDurumu, const QString& fark);
// The same bands as a condition over `bakiye`, one balance that is never NULL (no sum, no HAVING),
// for a statement that has its sums already; "" for 0.
QString bakiyeDurumuSarti(int bakiyeDurumu, const QString& bakiye);
// The captions of the "Bakiye Durumu" choice, by its value 0 to 4.
const QStringList& bakiyeDurumuMetinleri();

// One row per currency of the account: CARIID, PARABIRIMID, TOP_BORC, TOP_ALACAK, CEK_BORC,
// CEK_ALACAK, SENET_BORC, SENET_ALACAK, ONCEKI_BORC, ONCEKI_ALACAK, SONRAKI_BORC, SONRAKI_ALACAK,
// TARIHARALIK_BORC, TARIHARALIK_ALACAK. Types 3, 7 and 100 and above stay out; cheques (5) and notes
// (4) with payment code 0 count in their own columns as well as in the totals; the totals take every
// date, the date filter only adds the before/after/in-range columns.
QString cariBakiyeSql(int vCariID, bool vTarihFiltre, const QDateTime& vBaslaTarih,
                      const QDateTime& vBitisTarih);

// ---- sign fields ----------------------------------------------------------------------------------

// CALC_BORCBAKIYE, CALC_ALACAKBAKIYE, CALC_BAKIYEDURUM of one balance row.
struct BakiyeAlanlari {
    double CALC_BORCBAKIYE = 0.0;
    double CALC_ALACAKBAKIYE = 0.0;
    QString CALC_BAKIYEDURUM = QStringLiteral("-");
};
// d = TOP_BORC - TOP_ALACAK rounded to kuruş: d > 0 "BORÇLU", d < 0 "ALACAKLI", 0 "-"; no other
// tolerance band. The amounts are the rounded d, so a word never stands beside 0,00.
BakiyeAlanlari bakiyeAlanlari(double topBorc, double topAlacak);

// The statement's reconciliation CALC_MTBKT_BAKIYE (null when within the band) and
// CALC_MTBKT_BAKIYEDURUM.
struct MutabakatAlanlari {
    QVariant CALC_MTBKT_BAKIYE;
    QString CALC_MTBKT_BAKIYEDURUM = QStringLiteral("-");
};
// m = (ONCEKI_BORC - ONCEKI_ALACAK) + (TARIHARALIK_BORC - TARIHARALIK_ALACAK) rounded to kuruş:
// m > 0.1 "BORÇLU", m < -0.1 "ALACAK" (the statement's word, not "ALACAKLI"), otherwise "-" and no
// amount.
MutabakatAlanlari mutabakatAlanlari(double oncekiBorc, double oncekiAlacak, double aralikBorc,
                                    double aralikAlacak);

// The same read from the current row of an open balance query (null sums count as 0).
BakiyeAlanlari bakiyeAlanlari(const platform::db::Query& bakiye);
MutabakatAlanlari mutabakatAlanlari(const platform::db::Query& bakiye);

} // namespace caribakiye
