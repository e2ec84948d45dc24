#pragma once
// The search over the current-account cards that the account picker and the statement's account
// pane both offer: the criteria of "Arama Kriteri" (the card column each one searches and its
// caption), the card columns both lists carry, the account group (its column, kind and the name
// read beside each card), the captions of their option boxes, and the picker's list statement.

#include "platform/db/Params.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace cariarama {

// One criterion of "Arama Kriteri": the card column it searches and the caption of its tick.
struct AramaKriteri {
    QString alan;
    QString metin;
};
// In the check list's order; the first one (the title) is ticked when a screen opens.
const QList<AramaKriteri>& aramaKriterleri();

// The card columns the picker and the pane list, in select order (the lists group by them too).
const QStringList& kartAlanlari();

// The account group: the card's column, the group kind of the account groups, and the select item
// "(SELECT GRUPADI ...) AS HSB_GRUPADI" that names the group of the card under `alias`.
inline constexpr const char* kGrupAlani = "GRUP_ID1";
inline constexpr const char* kGrupTurKodu = "CariGrup_1";
QString grupAdiSecimi(const QString& alias);

// A field the search text may be looked for in: "<alan> LIKE :<param>" when it is ticked.
struct MetinAlani {
    bool isaretli;
    const char* alan;
    const char* param;
};
// The conditions of the ticked fields over `metin` (none when it is empty), each with its parameter
// "%metin%" in `params`.
QStringList metinKosullari(const QString& metin, std::initializer_list<MetinAlani> alanlar,
                           platform::db::Params& params);

// The captions of the option boxes both search screens show.
QString sikKullanilanMetni(); // "Sık Kullanılan Cari Hesapları Listele"
QString eskiCariMetni();      // "Eski olarak işeretlenmiş carileri göster"
QString devirCariMetni();     // "Devir cari hesapları göster"

// The statement the picker, the account list and the statement's account pane list accounts with:
// the first `ilk` rows in title order (then account and currency, so that the rows are the same on
// every engine), a row per account and currency of its live movements of the balance types, an
// account without any in one row without a currency and with zero sums. The movements are summed
// per account and currency first and the cards joined to the sums; without a condition on the
// joined sums the first `ilk` cards are taken before the join and only their movements summed.
struct BakiyeListesi {
    int ilk = 500;
    QString kartSecimi;       // the card's select items under the alias tblMAIN
    QString kartKosulu;       // over tblMAIN's columns alone
    QString hareketKosulu;    // " AND ..." over the summed movements, alias tblCHARBAKIYE
    QString paraBirimiKosulu; // a parameter (":PB"): only rows of that currency, accounts without one drop
    int bakiyeDurumu = 0;     // the "Bakiye Durumu" band over the joined difference
    bool kalanBakiye = false; // HSB_KalanBKY, the summed difference, before HSB_Borc
};
// SELECT TOP ilk <kartSecimi>, JNCBky_PARABIRIMID, HSB_GRUPADI[, HSB_KalanBKY], HSB_Borc, HSB_Alacak.
QString bakiyeListesiSql(const BakiyeListesi& liste);

// What the search controls of the picker and the account lists hold, as typed values.
struct Filtre {
    QString aramaMetni;
    QList<int> kriterler; // indexes into aramaKriterleri()
    bool veyaIle = false; // "VEYA": the criteria joined by OR
    int grupId = 0;       // 0: "Tümü"
    QString paraBirimi;   // empty: every currency
    bool sikKullanilan = false;
    bool eskiCariler = false;
    bool devirCariler = false;
    bool tarihAraligi = false; // whole days of the movement date, inside the join
    QDate baslaTarih;
    QDate bitisTarih;
    int bakiyeDurumu = 0; // 0 "Tümü" ... 4 "Bakiyesi Sıfır OlMAYANLAR"
};
// " AND ..." of the card's old, carried-over, frequent and group choices of `filtre` over tblMAIN;
// the group's parameter into `params`.
QString kartSecimleri(const Filtre& filtre, platform::db::Params& params);
// " AND ..." of the date range of `filtre` over the summed movements (tblCHARBAKIYE); "" without one.
QString tarihKosulu(const Filtre& filtre);
// The picker's list statement (TOP 500, a row per account and currency with its sums), in the
// neutral dialect, with the typed values as parameters.
QString secimListesiSql(const Filtre& filtre, platform::db::Params& params);

} // namespace cariarama
