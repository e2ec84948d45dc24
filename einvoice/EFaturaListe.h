#pragma once
// What the integrator's document list computes without a window: the search key of a listing, the
// row one listed document gives, its local invoice and whether its status goes back to that
// invoice's header, and the texts the list shows.
//
// Mended here: a document is matched to a local invoice by its UUID, or by its number only within
// the same direction (ISLEMKODU) and the same party (VERGINO); an empty UUID or number matches
// nothing. Only an outgoing document whose UUID is the header's ETTN writes its status back, with
// the status group and text of the one status table; an incoming one never writes.

#include "einvoice/EFaturaEDMPort.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace efaturaliste {

// "İŞLEM TÜRÜ": the value of the radio group and the ISLEMKODU of the local invoices it matches.
enum Yon { Giden = 0, Gelen = 1 };

// The search controls as typed values.
struct Arama {
    int yon = Giden;
    QString faturaNo; // sent only when longer than 3 characters
    int limit = 20;
    bool tarihAraligi = false;
    QDate basla, bitis;
};
edm::INVOICE_SEARCH_KEY aramaAnahtari(const Arama& arama);

// The title of the direction: "GİDEN (SATIŞ) FATURALARI" / "GELEN (ALIŞ) FATURALARI".
QString yonBasligi(int yon);

// One row of memEFatura.
struct Satir {
    QString profilId;
    QString invoiceType;
    QString faturaTipi;
    QDateTime tarih;
    QString faturaNo;
    QString faturaUUID;
    QString unvan;
    QString efaturaStatu;     // STATUS without blanks
    QString efaturaStatuText; // the status table's Turkish text
    int cariId = 0;
    int bagliFaturaId = 0;
    bool kayitli = false;
};
// The fields a listed document gives (the local invoice is not looked up here).
Satir belgeSatiri(const edm::INVOICE& belge);
// The party of a document for the direction: its receiver's tax number when outgoing, its
// sender's when incoming.
QString karsiTarafVkn(const edm::INVOICE& belge, int yon);

// The local invoice of a listed document.
struct YerelFatura {
    bool okundu = true; // false: the statement failed (its error was shown)
    int faturaId = 0;   // 0: none
    int cariId = 0;
    QString ettn;
};
YerelFatura yerelFatura(int yon, const QString& faturaNo, const QString& uuid, const QString& karsiVkn);

// Whether the document's status is written to the local header: outgoing, a status code, and the
// header's ETTN is the document's UUID.
bool durumYazilir(int yon, const YerelFatura& yerel, const QString& uuid, const QString& durumKodu);
// Writes the code with its group and text (the one status table) to the header. False after a
// failure (shown).
bool durumuYaz(const YerelFatura& yerel, const QString& durumKodu);

QString kayitliMetni(bool kayitli); // "EVET" / "HAYIR"
QString oturumYokMesaji();          // "Kullanmak için ayarlar yapılandırılmamış"
// A listing the integrator or a row refused: what was listed so far stays, and this says why.
QString listeHatasiMesaji(const QString& neden, int listelenen);

} // namespace efaturaliste
