#pragma once
// What the account statement computes without a window: the statements of its account pane and
// its movement list (typed filter values in, text and parameters out), the running balance over
// the rows as the grid shows them, the delete and edit decisions by movement type, and the report
// variables of its print menu.

#include "accounts/CariArama.h"
#include "platform/db/Params.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace carihareket {

struct Statement {
    QString sql; // neutral dialect, table prefixes in place
    platform::db::Params params;
};

// The account pane's search: the picker's choices, of which the pane reads the currency (also "-":
// any) only with tumParaBirimleri, and its own.
struct PaneFilter : cariarama::Filtre {
    int cariID = 0;               // > 0: only that account, every other condition is off
    int sonucSayisi = 100;        // TOP n
    QString varsayilanParaBirimi; // only this currency counts in the pane's balance
    // The account list: every currency counts, a row per account and currency, and its choices.
    bool tumParaBirimleri = false;
};

// The card columns of the loaded account: the pane's (cariarama::kartAlanlari) and two more.
const QStringList& cariKartAlanlari();
// The columns of the movement list.
const QStringList& hareketAlanlari();

// " AND (<column> LIKE :ARAn ...)" of the search text over the ticked criteria, "" when there is no
// text or no criterion; its parameters go into `params`.
QString aramaKosulu(const PaneFilter& f, platform::db::Params& params);
// Select columns: the card's, JNCBky_PARABIRIMID, HSB_GRUPADI, HSB_KalanBKY, HSB_Borc, HSB_Alacak.
Statement paneSQL(const PaneFilter& f);
// The account profile: the list's row of one account of kind 0 (deleted and old ones too), the
// default currency's row first and then by currency code.
Statement profilSQL(int cariID, const QString& varsayilanParaBirimi);
// The loaded account's card: TOP 1 of the card columns by id.
Statement cariKartSQL(int cariID);

// The movement list ("LİSTELE").
struct MovementFilter {
    int cariID = 0;
    QString paraBirimi; // empty or "-": every currency
    QString aciklama;   // "Açıklama Ara :"
    bool tarihFiltre = false;
    QDate tarihBasla, tarihBitis; // whole days
    bool vadeFiltre = false;
    QDate vadeBasla, vadeBitis;
    int odemeKodu = -1; // -1: "Tümü"
};
Statement movementSQL(const MovementFilter& f);

// The invoice lines of the listed movements' invoices, for the detailed reports: one statement for
// every invoice the movements name (each row's lines follow it by FATURAID = BAGLI_FATURAID).
Statement faturaKalemSQL(const QList<int>& faturaIDs);

// The running balance over the rows in display order. The first row's currency becomes the
// statement's; rows of another currency keep no balance. A read that throws stops the pass and
// leaves it failed: its total is not a final one.
struct BalanceRow {
    QString paraBirimi;
    double borc = 0.0;
    double alacak = 0.0;
};
struct RunningBalance {
    QString paraBirimi;
    std::vector<std::optional<double>> bakiye; // per displayed row
    double toplam = 0.0;
    bool ok = false;
};
// `readRow` gives the amounts of a displayed row; `afterRow` runs after each row (the window's
// pending events) and may return false to stop the pass as failed (the rows changed under it).
RunningBalance runningBalance(int rowCount, const std::function<BalanceRow(int row)>& readRow,
                              const std::function<bool(int row)>& afterRow = {});

// An amount through the settings' format, never "-0,00" for a value that rounds to zero.
QString tutarText(const QString& format, double value);
// A value that would show as zero at two decimals is zero (no "-0,00" in the grid).
double gosterimTutari(double value);

// The delete of one movement, decided from its row.
struct SilRow {
    int hareketTurKodu = 0;
    int ciroAnaHareketID = 0;
    int odemeKodu = 0;
    int bagliOdenenFaturaID = 0;
};
struct SilKarar {
    enum class Islem { Hicbiri, Reddet, Sor } islem = Islem::Hicbiri;
    QString mesaj;           // the refusal or the question
    bool stokSatiri = false; // type 1: the stock row goes with it
    bool log = false;        // type 0 writes the level-5 entry
    // Type 4: the question comes first, then a transfer note is refused.
    bool sorusonraReddet = false;
    QString sonrakiRed;
};
SilKarar silKarari(const SilRow& row);

// The edit of one movement.
struct DuzeltRow {
    int hareketTurKodu = 0;
    int bagliCariHareketID = 0;
    int bagliOdenenFaturaID = 0;
};
struct DuzeltKarar {
    QString bagliUyari;          // shown first, then the edit goes on
    QString soru;                // a Yes/No question
    QString mesaj;               // a plain message
    bool hareketGirisi = false;  // type 0: the movement entry's edit
    bool perakendeSekme = false; // type 7: unless "Hayır", re-create the retail sale tab
};
DuzeltKarar duzeltKarari(const DuzeltRow& row);

// The question the edit of an invoice payment asks (the delete refuses it: faturaOdemesiReddi).
QString faturaOdemeMesaji();

// The report variables of the print menu.
struct RaporDegisken {
    QString name;
    QString expression;
};
// `ikinciAile`: the reports that close the date with a blank ("'01.03.2024 '"). `pbSet`: the
// first family passes the currency (the balance row's when filtered, the default otherwise).
QList<RaporDegisken> raporDegiskenleri(bool tarihFiltre, const QDate& basla, const QDate& bitis,
                                       bool ikinciAile, const QString& bakiyePB, const QString& varsayilanPB);

struct RaporTanim {
    QString menu;
    QString sablon; // under the report folder
    bool hostPreview = false;
    bool ikinciAile = false;
    bool faturaKalem = false;
    bool tarihGerekli = false; // "Cari Mutabakat Formu"
};
const QList<RaporTanim>& raporlar();

} // namespace carihareket
