#pragma once
// What the invoice list computes without a window: its list statement (typed filter values in,
// text and parameters out), the search fields of "Arama Kriteri", the kind's name in its
// questions, the e-document word of a row, the checks before an e-document is sent, the status
// refresh's statement and the delete of an invoice with its linked rows in one transaction.

#include "data/Transaction.h"
#include "platform/db/Params.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace faturaliste {

// One search field of "Arama Kriteri": its caption, its code and the column it searches.
struct AramaAlani {
    QString metin;
    QString kod;
    QString sutun;
};
// In the check list's order; only the first is ticked when the screen opens.
const QList<AramaAlani>& aramaAlanlari();

// The header columns the list selects under tblMAIN: those of faturabaslik::baslikAlanlari() but
// the staff name and id, in that order.
const QStringList& baslikAlanlari();

// What the search controls hold, as typed values.
struct Filtre {
    int islemKodu = 0; // 0 sales, 1 purchase
    bool iade = false;
    QString aramaMetni;
    QList<int> alanlar; // ticked search fields, indexes into aramaAlanlari()
    bool veya = false;  // "VEYA": the terms joined by OR
    int grupId = 0;     // 0: "Tümü"
    bool tarihAraligi = false;
    QDate baslaTarih, bitisTarih; // whole days, both included
};

struct Sorgu {
    QString sql; // neutral dialect, table prefixes in place
    platform::db::Params params;
    bool aramaKosulu = false; // LIKE terms were built; otherwise the grid's find panel filters
};
Sorgu listeSql(const Filtre& filtre);

// The kind's name in the questions: "SATIŞ FATURASI", "ALIŞ İADE FATURASI", ...
QString turAdi(int islemKodu, bool iade);
// What "İŞLEM TÜRÜ" shows for a code: the type text followed by " FATURA ".
QString islemTuruGosterimi(int islemKodu, bool iade);
QString duzeltSorusu(int islemKodu, bool iade);
QString silSorusu(int islemKodu, bool iade);
// The same question naming the invoice: its number, its party and its total as shown.
QString silSorusu(int islemKodu, bool iade, const QString& evrakNo, const QString& unvan,
                  const QString& toplam);

// CALC_EDONUSUM of a row.
QString edonusumMetni(bool efaturaAktif, const QString& senaryo);

// "E-Dönüşüm İşlemleri" for a row: refused with a message, or allowed with a warning before it.
struct GonderKarari {
    bool gonder = false;
    QString red;   // the refusal shown when not sent
    QString uyari; // shown before the send dialog opens
};
// Dates are compared as days: a time stored with the date changes nothing.
GonderKarari gonderKarari(bool efaturaAktif, const QDateTime& tarih, bool bugunZorunlu, const QDate& bugun);
QString indirmeyeUygunDegil();

// The status refresh of a row runs for a sent e-document whose status group is not final.
bool durumSorgulanir(bool efaturaAktif, const QString& eftrDurumYap);
QString durumBulunamadiMesaji(const QString& ettn, const QString& evrakNo);
// Writes the mapped status into the header of that id and ETTN. False after a failure (shown).
bool durumYaz(int faturaId, const QString& ettn, const QString& kod, const QString& yap,
              const QString& aciklama);
QString tumDurumlarGuncellendi();

// The header as the delete reads it first.
struct SilinecekFatura {
    int faturaId = 0;
    int cariId = 0;
    QString evrakNo;
    bool efaturaAktif = false;
    QString ettn;
    QString durumKodu;
    QString durumYap;
};
// std::nullopt when there is no such header (or the read failed, which has been shown).
std::optional<SilinecekFatura> silinecekFatura(int faturaId);
QString efaturaSilmeSorusu();
// Frees the waybills and their lines, flags the payments, postings, lines and the header deleted
// with the moment and the user: every statement or none.
transaction::YazmaSonucu faturaSil(int faturaId);

} // namespace faturaliste
