#pragma once
// The rules of the e-invoice send dialog that need no window: the scenarios and invoice types a
// receiver is offered, the registration date and its warning, the choices stored on the header,
// the checks a send must pass before anything is built or uploaded, the texts of its messages,
// and the two writes back to FATURABASLIK (the integrator's number, the status by ETTN).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace efaturagonder {

// The company kinds of EFATURA_GIB_MUKELLEFTURU that send.
inline const QString kEFatura = QStringLiteral("efatura");
inline const QString kInteraktif = QStringLiteral("interaktif");

// The radio group's items.
enum Profil { EFatura = 0, EArsiv = 1 };

struct Senaryolar {
    Profil profil = EArsiv;
    QStringList liste; // the first is selected
};
// "interaktif" or an unregistered receiver: e-archive ("EARSIVFATURA"); any other kind with a
// registered receiver: "TEMELFATURA", "TICARIFATURA". "KAMU" is not offered: the writer writes
// none of the parts that scenario needs (the public buyer, the payment account).
Senaryolar senaryolar(const QString& mukellefTuru, bool kayitli);
// "SATIS", "TEVKIFAT", "ISTISNA" and, when asked, "KONAKLAMAVERGISI". "IADE" is not offered: the
// writer has no returned invoice's number and date to write.
QStringList faturaTipleri(bool konaklamaIle);

// The date part of the integrator's registration time ("yyyy-mm-dd" before a "T"); a null date
// when it cannot be read.
QDate kayitTarihi(const QString& registerTime);
// "DİKKAT ..." when the invoice is dated before the receiver's registration; empty otherwise (also
// for an unreadable registration date).
QString kayitUyarisi(const QDate& kayit, const QDate& faturaTarihi);

// What the dialog stores on the header before a preview or a send.
struct Secimler {
    QString senaryo;
    QString faturaTipi;
    bool irsaliyeYerineGecer = false;
    Profil profil = EArsiv;
    QString gibUnvan; // the registered title of the chosen mailbox
};
// The header's UNVAN after the store: the registered title on "E-FATURA" when it is longer than 5
// characters, else the header's own.
QString saklanacakUnvan(const Secimler& s, const QString& baslikUnvan);
// Writes the choices to the header FATURAID. False when the statement failed (its error shown).
bool secimleriYaz(int faturaId, const Secimler& s, const QString& baslikUnvan);

// The message boxes of the send, exactly as the user sees them.
QString onayYokMesaji();
QString gonderimSorusu();
QString basarisizMesaji(const QString& sonuc);
QString gonderildiMesaji(const QString& faturaNo, const QString& sonuc);
QString taslakSorusu(const QString& faturaNo);
QString smsIstemi(const QString& referans);

// Why a send must not start, or empty when it may. Checked before anything is stored or built:
// an invoice already sent (EFATURA_AKTIF, or a status group of a sent invoice) goes again only when
// its status group is "RESEND"; a
// company kind other than "efatura" and "interaktif" sends nothing; a receiver lookup that did not
// answer leaves no mailbox to send to.
QString ikinciGonderimEngeli(bool efaturaAktif, const QString& durumYap, const QString& evrakNo);
QString mukellefTuruEngeli(const QString& mukellefTuru);
QString sorguEngeli(bool sorguYapildi, const QString& sorguHatasi);

// After a successful upload: EFATURA_AKTIF true and EVRAKNO = the integrator's number on the header
// FATURAID, one statement. False when it failed (shown).
bool gonderimiYaz(int faturaId, const QString& faturaNo);

// The status columns of every header with the ETTN, in one transaction; the values travel as
// parameters. `metin` receives the statement with its values for the diagnostics memo. False when
// it failed (shown) or when the ETTN is empty.
bool durumuYaz(const QString& ettn, const QString& kod, const QString& yap, const QString& aciklama,
               QString* metin = nullptr);

} // namespace efaturagonder
