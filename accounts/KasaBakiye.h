#pragma once
// The two measures of a cash/bank/POS account's money, both per currency, as statement texts in
// the neutral dialect (table prefix of the session, placeholders, ":NAME" parameters). No form and
// no connection: the screens put the text into their own query and open it.
//
// - The list balance: every live movement that carries the account's KASABANKAID counts, whatever
//   its payment code, type or date; in = SUM(ALACAK), out = SUM(BORC), left = in - out. One row per
//   account and currency; an account without movements gives one row with an empty currency and 0.
//   The cash/bank lists, the picker and the account choices of the entry, transfer, book and
//   movement screens all read it through kasaBankaListeSQL.
// - The cash balance: the account's live rows whose payment code is not 0, totals and the split by
//   payment date into before / within / after a range (the card's balance tab, the book and the
//   movement screen). A range counts whole days: a payment stamped 15:30 on the last day is within.

#include "data/zvk_fonkDB.h"
#include "platform/db/Params.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::db {
class Query;
}

namespace kasabakiye {

// The account kinds (KASABANKATURU, also the payment code of payments through the account).
enum KasaBankaTuru { kbtKasa = 1, kbtBanka = 2, kbtPos = 3 };

// The 14 columns of an account card, in the card's dataset order.
const FieldList& kasaBankaKartAlanlari();
// The 11 of them the entry, transfer, book and movement lists carry (no delete and old-card flags).
const FieldList& kasaBankaListeAlanlari();

// Which old accounts (ESKIKASABANKA) a list shows.
enum class EskiKasaBanka {
    Hepsi,        // no condition: the entry forms and books list old accounts too
    SadeceGuncel, // "ESKIKASABANKA=False": the lists and the picker with the box unticked
    SadeceEski,   // "ESKIKASABANKA=True": the box ticked
};

struct KasaBankaListeSecim {
    int kasaBankaTuru = kbtKasa;  // the kind listed (always a condition, as the screens write it)
    bool turSifirHaric = false;   // also "KasaBankaTuru<>0" (the lists and the picker write it)
    bool sadecePozitifId = true;  // "KasaBankaID >0" (the transfer lists leave it out)
    int kasaBankaID = 0;          // > 0: only this account
    bool tumKartAlanlari = false; // the 14 card columns instead of the 11 list columns
    bool girenCikan = false;      // TT_BORCCIKAN (out) and TT_ALACAKGIREN (in) besides TT_KALANTUTAR
    EskiKasaBanka eski = EskiKasaBanka::Hepsi;
    // Search: every named card column must be LIKE the text between two "%" (a parameter); an
    // empty text adds nothing. Only card columns may be named (platform::Error otherwise).
    QString aramaMetni;
    QStringList aramaKolonlari;
    // Only movements in this currency are listed; an account without such movements drops out.
    // "" or "-" (the currency combo's "TÜMÜ"): every currency.
    QString paraBirimi;
    // Only movements in this currency are counted, in the join itself: every account keeps one
    // row, with an empty currency and 0 when it has none in it. "": every currency.
    QString hareketParaBirimi;
};

struct KasaBankaSorgu {
    QString sql;
    platform::db::Params params;
};

// The list balance statement; columns: the account columns (alias tblMAIN), TT_PARABIRIMID, with
// girenCikan TT_BORCCIKAN and TT_ALACAKGIREN, then TT_KALANTUTAR. No order clause, no row limit.
KasaBankaSorgu kasaBankaListeSQL(const KasaBankaListeSecim& secim);
// The selection of the cash/bank lists and the picker from their filter controls: the kind, the
// 14 card columns with in and out, old accounts only or the others, the search text on one
// criterion column and the currency ("-" or "": every currency).
KasaBankaListeSecim listeEkraniSecimi(int kasaBankaTuru, bool eskiler, const QString& aramaMetni,
                                      const QString& aramaKolonu, const QString& paraBirimi);
// Closes the query and gives it the statement's text and parameters (the caller opens it).
void kasaBankaSorguUygula(platform::db::Query* query, const KasaBankaSorgu& sorgu);

// The cash balance statement of one account (the text behind fnk_HSBKasaBakiye); columns
// KASABANKAID, PARABIRIMID, GIRENTUTAR, CIKANTUTAR, KALANTUTAR, HSB_GIREN_TARIHARALIK,
// HSB_CIKAN_TARIHARALIK, HSB_ONCEKIBAKIYEGIREN, HSB_ONCEKIBAKIYECIKAN, HSB_SONRAKIBAKIYEGIREN,
// HSB_SONRAKIBAKIYECIKAN, one row per currency. Totals cover every date; without the date filter
// the range columns equal the totals and before / after are 0. Only the dates of the range count.
QString kasaBakiyeSQL(int kasaBankaID, bool tarihFiltre, const QDate& baslaTarih, const QDate& bitisTarih);

// Whether a listed movement opens in the payment form for editing: only the form's own rows (type 0,
// paid through a cash, bank or card account). An invoice line, a staff payment or a transfer is
// edited where it was made; the screens then show digerModulMesaji().
bool odemeFormuDuzeltir(int hareketTurKodu, int odemeKodu);
QString digerModulMesaji();

} // namespace kasabakiye
