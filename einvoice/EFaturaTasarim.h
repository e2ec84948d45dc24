#pragma once
// The print designs of e-invoices and e-waybills as the design editor builds them: a template
// (an XSLT stylesheet with five tag pairs) gets the logo, signature, bank-text and QR blocks, the
// result is previewed on a sample document and saved as the program-wide preview or send design.
// No widgets here: the editor (einvoice/forms/frmEFaturaTasarim) reads its controls into Ayarlar.
//
// Mended here: every typed text is XML-escaped before it enters the stylesheet (a "&" or "<" in
// the bank text would otherwise break the design that travels inside every invoice sent); a saved
// e-invoice design also replaces the active company's own copy, which the writer and the send
// dialog read; every file is written whole or not at all.

#include "types/zvk_types.h"
#include "types/zvk_types_efatura.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace efaturatasarim {

enum class Belge { EFatura, EIrsaliye };

// The editor's left panel.
struct Ayarlar {
    QString logoDosyasi;
    bool olcuKullan = false; // "Ölçü Birimlerini kullan"
    int yukseklik = 150;
    QString yukseklikBirimi = QStringLiteral("px");
    int genislik = 100;
    QString genislikBirimi = QStringLiteral("%");
    QString konum = QStringLiteral("center"); // "center", "right" or "left"
    QString bankaMetni = QStringLiteral("BANKA BİLGİSİ");
    QString imzaDosyasi;
    QString karekodYeri = QStringLiteral("orta"); // "orta" or "sag"
    int karekodBoyutu = 150;                      // pixels, 0 to 300
};

// The tag pair `etiket` (<etiket>...</etiket>) with `icerik` between its tags. The old content is
// the text between the first start tag and the first end tag after it when it is at least two
// characters long, otherwise empty; every start tag + old content + end tag is replaced, left to
// right. A text without the pair, or whose pair holds one character, comes back unchanged.
QString etiketDoldur(const QString& metin, const QString& etiket, const QString& icerik);

// The blocks. A picture that is named but cannot be read throws platform::Error.
QString logoBlogu(const Ayarlar& a);
QString imzaBlogu(const Ayarlar& a);
QString bankaBlogu(const QString& metin);
QString karekodBlogu(int boyut);
// The template with every block between its pair (the QR block only in the pair of its place).
QString tasarimYap(const QString& sablon, const Ayarlar& a);

// A picture of 64 KB or more is refused: size div 1024 above 63.
bool resimBoyutuUygun(qint64 bayt);
inline const QString kResimBuyukMesaji =
    QStringLiteral("Dosya boyutu çok yüksek. Lütfen 64kb altı bir dosya seçin");

// dir_Skin + "e-fatura/tasarim/"; empty while the skin folder is unknown.
QString tasarimKlasoru(const tfAktifDizin& d);
// The editor's file set in the design folder.
tfTasarimFile tasarimDosyalari(const QString& klasor);

// The shipped e-invoice design: the editor's default template and the send dialog's default
// preview design.
QByteArray varsayilanTasarim();
// The template and the sample document of a kind: the file of the set when it exists, otherwise
// the built-in one. A file that exists but cannot be read throws platform::Error.
QString sablonMetni(Belge b, const tfTasarimFile& f);
QByteArray ornekBelge(Belge b, const tfTasarimFile& f);

// The document with an "xml-stylesheet" instruction naming `xsltYolu` as its first node.
QByteArray talimatli(const QByteArray& xml, const QString& xsltYolu);

// The preview of one kind: the design built from the template and the settings, written as the
// preview stylesheet ("_tmp-file.XSLT" / "_tmp-file-irs.XSLT") and the sample document naming it
// ("_tmp-file.xml" / "_tmp-file-irs.xml") in the design folder. Throws platform::Error when a file
// cannot be written.
struct Onizleme {
    QString tasarim; // the design text
    QString xsltYolu;
    QString xmlYolu;
};
Onizleme onizlemeYaz(Belge b, const tfTasarimFile& f, const Ayarlar& a, const QString& klasor);

// Where a design is saved: a file of the user's choice (empty: none), the program-wide preview
// design, the program-wide send design.
struct KayitSecimi {
    QString farkliDosya;
    bool onizleme = true;
    bool gonderim = false;
};
// Writes the design to each chosen place and returns the info lines, in order ("KAYDETİLDİ :" +
// path, "Önizleme Tasarımı Kaydedildi ", "Gönderim Tasarımı Kaydedildi "). The program-wide
// e-invoice designs also go to the active company's copy when a session has one. A design that
// does not parse and compile as a stylesheet throws platform::Error before anything is written;
// the first file that cannot be written throws platform::Error; the ones before it stay written.
QStringList kaydet(Belge b, const QString& tasarim, const KayitSecimi& secim, const tfAktifDizin& d);

} // namespace efaturatasarim
