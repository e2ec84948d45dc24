#pragma once
// The rules every writer of an account-side CARIHAREKET row follows, one function per numbered
// rule, so the movement entry, the card's opening balance, the statement's inline grid, the payment
// form, the cash book and the imports write rows the same way. The row functions work on the
// writer's own dataset while it is in insert or edit (the fields they name must be in its query);
// the statement functions run on the main connection through the query services of FonkDB, whose
// error dialog reports a failure of a statement; nothing here shows or asks anything else itself.
//
// Also here: the counter row of a transfer between two accounts, the soft delete of a movement
// (a type-1 row takes its stock row with it), deleting or retiring a card, and the title cascade
// that follows a renamed card.

#include "data/Transaction.h"
#include "platform/db/Params.h"
#include "types/zvk_types.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform::db {
class Query;
}

namespace carihareket {

// The counter of document numbers shared by debit and credit rows.
inline constexpr const char* kEvrakNoSayaci = "CariHareketEvrakNo";

// ---- rule 1: direction and amounts ----------------------------------------------------------------

// From ISLEMKODU and TUTAR: ISLEMKODU 0 gives BORC = TUTAR, ALACAK = 0; any other ISLEMKODU gives
// BORC = 0, ALACAK = TUTAR. A null TUTAR counts as 0.
void kural1_BorcAlacak(platform::db::Query& row);
// The statement's inline grid, from what was typed into BORC and ALACAK: BORC > 0, or a negative
// BORC with no ALACAK, gives ISLEMKODU 0, ALACAK 0, TUTAR = BORC; otherwise ISLEMKODU 1, BORC 0,
// TUTAR = ALACAK. So a typed amount of either sign is stored as the movement entry stores it.
void kural1_GridBorcAlacak(platform::db::Query& row);
// The direction of a transfer's counter row: 1 when the main row's is 0, else 0.
int kural1_KarsiIslemKodu(int anaIslemKodu);

// ---- rule 2: document number ----------------------------------------------------------------------

// An empty EVRAKNO gets the next number of the counter "CariHareketEvrakNo" (fnk_OtoKodVer, which
// consumes the number); a non-empty one is left alone. False when a number was needed and the
// counter gave none (the row keeps its empty number). The evrak-no ellipsis calls it too.
bool kural2_EvrakNo(platform::db::Query& row);

// ---- rule 3: reference ----------------------------------------------------------------------------

// An empty REF_NO gets a new unique reference (fnk_UniqueId). Not for a transfer's counter row.
void kural3_RefNo(platform::db::Query& row);

// ---- rule 4: title copy ---------------------------------------------------------------------------

// UNVAN = the account card's current title (at new-record and again before posting).
void kural4_Unvan(platform::db::Query& row, const QString& kartUnvan);

// ---- rule 5: payment code -------------------------------------------------------------------------

// Before posting in the movement entry: ODEMEKODU 1, 2 or 3 takes the chosen cash/bank/POS account
// (KASABANKAID, KASABANKAADI) and clears VADETARIHI; any other code writes 0 and "" and keeps the
// due date. A payment must name its account: codes 1 to 3 with an id below 1 change nothing and
// give false (the caller refuses the save).
bool kural5_OdemeKodu(platform::db::Query& row, int kasaBankaId, const QString& kasaBankaAdi);
// The same with the account the row itself names: its KASABANKAID (the lookup's value, not the
// list's cursor) and the name looked up by that id. Codes 1 to 3 without a live account of that id
// change nothing and give false.
bool kural5_OdemeKodu(platform::db::Query& row);
// The opening balance: KASABANKAID 0 and an empty name, whatever the code.
void kural5_DevirBakiyesi(platform::db::Query& row);
// A transfer's counter row: ODEMEKODU 0, KASABANKAID 0, an empty name and a null ODEMETARIHI.
void kural5_KarsiHareket(platform::db::Query& row);
// The name of a live cash/bank/POS account by its id (KASABANKATANIM of the session); nothing when
// there is no such account or it cannot be read (the failure has been shown).
std::optional<QString> kasaBankaBul(int kasaBankaId);
// The same, "" for nothing.
QString kasaBankaAdi(int kasaBankaId);

// ---- rule 6: new-row defaults ---------------------------------------------------------------------

// Where a new row's currency comes from.
enum class ParaBirimiKaynagi {
    Varsayilan,          // the movement entry: the program's default currency
    KartYoksaVarsayilan, // the opening balance: the card's when it has at least 2 characters
    Kart,                // the inline grid: the card's as it stands, even when empty
};
// The currency of a new row for the source and the card's PARABIRIMID.
QString kural6_ParaBirimi(ParaBirimiKaynagi kaynak, const QString& kartParaBirimi = {});
// TARIH = today (no time), SAAT = now, ISLEMKODU = ODEMEKODU = HAREKETTURKODU = 0,
// BORC = ALACAK = TUTAR = 0, PARABIRIMID as above: the values, for a writer that inserts its rows
// by statement, and the same values set into a dataset row.
platform::db::Params kural6_YeniSatirDegerleri(ParaBirimiKaynagi kaynak, const QString& kartParaBirimi = {});
void kural6_YeniSatir(platform::db::Query& row, ParaBirimiKaynagi kaynak, const QString& kartParaBirimi = {});

// ---- rule 7: event log ----------------------------------------------------------------------------

// Level 3, "CARI", "CARIHAREKET", the id + " Nolu Cari Hareket Kaydedildi " (trailing blank kept).
tfSystemLog kural7_KayitLogu(int cariHareketId);
// Level 5, the id + " Nolu Cari Hareket SİLİNDİ": deleting a type-0 row on the statement.
tfSystemLog kural7_SilmeLogu(int cariHareketId);
// Fills SystemLogInfo with the entry and writes it (fnk_addEvent). False when the log file could
// not be written; that failure has been shown and the saved row stands.
bool kural7_LogYaz(const tfSystemLog& entry);

// ---- rule 8: last-movement stamp ------------------------------------------------------------------

// "UPDATE <prefix>CHKart SET LastUpdate_Hareket=<moment with time> WHERE CARIID=<id>".
QString kural8_SonHareketSql(int cariId, const QDateTime& an);
// Runs it for now through fnk_ExecSQLf; false after a failure (shown).
bool kural8_SonHareketDamgasi(int cariId);

// ---- the transfer pair ----------------------------------------------------------------------------

// A new counter row: CIROANAHAREKETID = the main row's key, the main row's currency, ACIKLAMA
// "VİRMAN YAPILDI " + the main account's title, TARIH today, SAAT now, codes and amounts 0.
void karsiHareketYeniSatir(platform::db::Query& karsi, int anaHareketId, const QString& anaUnvan,
                           const QString& anaParaBirimi);
// Before the counter row is posted: the main row's currency (not the default one), SAAT now,
// VADEUYARIVER, GUNONCEUYAR and TUTAR of the main row, the opposite direction and rule 1, and
// rule 5's counter-row values. No reference, stamp or log entry.
void karsiHareketKayitOncesi(platform::db::Query& karsi, const platform::db::Query& ana);
// Flags every counter row of the main row deleted (the main row stopped being a transfer).
bool karsiHareketleriSil(int anaHareketId);

// ---- invoice payments -----------------------------------------------------------------------------

// An invoice payment (BAGLI_ODENENFATURAID set) belongs to its invoice: the screens that edit or
// delete single movements refuse it with this text.
QString faturaOdemesiReddi();

// ---- soft delete ----------------------------------------------------------------------------------

// What a write of several statements in one transaction came to (data/Transaction.h).
using YazmaSonucu = transaction::YazmaSonucu;

// The logged-in user's KULLANICIID (frmData->AKtifUser); 0 without a session.
int aktifKullaniciId();
// Flags the movement deleted with the moment and the user; a type-1 row also flags its STOKHAREKET
// row (BAGLI_CARIHAREKETID). Both or neither: one transaction.
YazmaSonucu hareketSil(int cariHareketId, int hareketTurKodu, int bagliCariHareketId);

// ---- cards ----------------------------------------------------------------------------------------

// The card's movements not flagged deleted, of any type; -1 when they cannot be counted.
int canliHareketSayisi(int cariId);

enum class KartSilmeSonucu { Silindi, EskiCariYapildi, Hata };
struct KartSilme {
    KartSilmeSonucu sonuc = KartSilmeSonucu::Hata;
    QString mesaj; // as YazmaSonucu's, for Hata
};
// A card without live movements is flagged deleted; one with movements becomes an old card
// (ESKICARI) and keeps them.
KartSilme cariKartSil(int cariId);

// After the card is posted: its title goes into its rows of types 0, 1, 4 and 5 (deleted ones too)
// whose UNVAN differs (a change of letter case too) or is null. The title travels as a parameter.
bool unvanDegisikliginiYay(int cariId, const QString& unvan);

} // namespace carihareket
