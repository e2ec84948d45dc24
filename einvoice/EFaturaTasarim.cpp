/*
 * Builds print designs by filling tag pairs of an XSLT template with generated HTML blocks, writes
 * the preview pair of files, and saves finished designs. tasarimYap passes the template through
 * etiketDoldur once per block. onizlemeYaz applies that to the template from sablonMetni and pairs
 * the result with the sample from ornekBelge. Both prefer an existing file of the tfTasarimFile
 * set over a built-in resource. kaydet compiles the design before writing it to each chosen place
 * in a fixed order. File failures surface as platform::Error.
 */
#include "einvoice/EFaturaTasarim.h"

#include "data/common/zvk_dizin.h"
#include "data/common/zvk_guvenlik.h"
#include "einvoice/UblWriter.h"
#include "einvoice/XsltTransform.h"
#include "platform/Error.h"
#include "platform/files/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace efaturatasarim {
namespace {

const QChar CR = QLatin1Char('\r');

// Reads a built-in file under the :/e-fatura/ resource folder. A missing resource gives an empty
// array, not an error.
QByteArray kaynak(const QString& ad) {
    QFile f(QStringLiteral(":/e-fatura/") + ad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray dosyaOku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Dosya okunamadı: ") + QDir::toNativeSeparators(yol));
    return f.readAll();
}

// Creates the parent folder first, then writes the whole file atomically. Either failure throws,
// with the writer's reason on a second line when it gives one.
void yaz(const QString& yol, const QByteArray& data) {
    QString neden;
    if (!platform::files::makePath(QFileInfo(yol).absolutePath()) ||
        !platform::files::writeAtomically(yol, data, &neden))
        throw platform::Error(QStringLiteral("Tasarım dosyası yazılamadı: ") + QDir::toNativeSeparators(yol) +
                              (neden.isEmpty() ? QString() : QStringLiteral("\r") + neden));
}

// A typed text as it may stand in the stylesheet, as text or inside a quoted attribute.
QString xmlMetni(const QString& s) {
    return s.toHtmlEscaped();
}

// The picture's <img> with the given style attribute; empty without a picture file.
QString resim(const QString& dosya, const QString& stilNiteligi) {
    // A blank or non-file path gives an empty string, so the block holds no picture. A file that
    // exists but cannot be read throws through dosyaOku.
    if (dosya.isEmpty() || !QFileInfo(dosya).isFile())
        return {};
    const QByteArray base64 = fnk_Base64EncodeBytes(dosyaOku(dosya));
    return QStringLiteral("<img ") + stilNiteligi + QStringLiteral(" align=\"middle\" alt=\"firma LOGO\"") +
           QLatin1Char('\t') + CR + QStringLiteral("src=\"data:image/jpeg;base64,") +
           QString::fromLatin1(base64) + QStringLiteral("\"/>");
}

QString resimBlogu(const QString& divBasi, const QString& konum, const QString& img) {
    // divBasi ends in "text-align:", so the escaped position completes that style, e.g.
    // "center;padding-top:15px".
    return divBasi + xmlMetni(konum) + QStringLiteral(";padding-top:15px\">") + CR + img + CR +
           QStringLiteral("</div>");
}

QString onizlemeAdi(Belge b, const char* uzanti) {
    return (b == Belge::EFatura ? QStringLiteral("_tmp-file.") : QStringLiteral("_tmp-file-irs.")) +
           QLatin1String(uzanti);
}

} // namespace

QString etiketDoldur(const QString& metin, const QString& etiket, const QString& icerik) {
    const QString bas = QLatin1Char('<') + etiket + QLatin1Char('>');
    const QString son = QStringLiteral("</") + etiket + QLatin1Char('>');
    const qsizetype i = metin.indexOf(bas);
    QString eski;
    if (i >= 0) {
        const qsizetype j = metin.indexOf(son, i + bas.size());
        // Old content counts only from two characters on. In "<a>xy</a>" it is "xy", and every
        // "<a>xy</a>" is replaced. "<a>x</a>" makes the search look for "<a></a>", finds none and
        // comes back unchanged.
        if (j >= 0 && j - (i + bas.size()) >= 2)
            eski = metin.mid(i + bas.size(), j - (i + bas.size()));
    }
    QString sonuc = metin;
    // QString::replace runs left to right and never looks into what it put in.
    return sonuc.replace(bas + eski + son, bas + icerik + son);
}

QString logoBlogu(const Ayarlar& a) {
    QString stil;
    // A size is written only with olcuKullan. For example, 150 "px" and 100 "%" give "Height :
    // 150px;Width : 100%;". Otherwise the style attribute is empty.
    if (a.olcuKullan)
        stil = QStringLiteral("Height : ") + QString::number(a.yukseklik) + a.yukseklikBirimi +
               QLatin1Char(';') + QStringLiteral("Width : ") + QString::number(a.genislik) +
               a.genislikBirimi + QLatin1Char(';');
    const QString img = resim(a.logoDosyasi, QStringLiteral(" style=\"") + xmlMetni(stil) + QLatin1Char('"'));
    return resimBlogu(QStringLiteral("<div id=\"firmaLOGO\" style=\"text-align:"), a.konum, img);
}

QString imzaBlogu(const Ayarlar& a) {
    const QString img = resim(a.imzaDosyasi, QStringLiteral(" style=\"Height : auto ; width : 150px\""));
    return resimBlogu(QStringLiteral("<div id=\"frmImza\" style=\"text-align:"), a.konum, img);
}

QString bankaBlogu(const QString& metin) {
    // Escaping comes first so the <br/> tags added next survive. CRLF is replaced before lone CR
    // and LF so each line break yields one <br/>. Spaces become &#160; so runs of blanks keep
    // their width.
    QString t = xmlMetni(metin);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"))
        .replace(CR, QStringLiteral("<br/>"))
        .replace(QLatin1Char('\n'), QStringLiteral("<br/>"))
        .replace(QLatin1Char(' '), QStringLiteral("&#160;"));
    return QStringLiteral("<div style=\"padding:5px 15px\">") + CR + t + CR + QStringLiteral("</div>");
}

QString karekodBlogu(int boyut) {
    // One number serves as both width and height of the code.
    const QString n = QString::number(boyut);
    return QStringLiteral("<div id=\"qrcode\" style=\"padding:10px;text-align:center\"></div>") + CR +
           QStringLiteral(
               "<div id=\"qrvalue\" style=\"display: none\"><xsl:value-of select=\"$qrCodeData\"/></div>") +
           CR +
           QStringLiteral("<script type =\"text/javascript\">var qrcode = new "
                          "QRCode(document.getElementById(\"qrcode\"), {width: ") +
           n + QStringLiteral(",height: ") + n + QStringLiteral("});") + CR +
           QStringLiteral(
               "function makeCode(msg){var elText = document.getElementById(\"text\");qrcode.makeCode(msg);}"
               "makeCode(document.getElementById(\"qrvalue\").innerHTML);</script >");
}

QString tasarimYap(const QString& sablon, const Ayarlar& a) {
    QString t = etiketDoldur(sablon, QStringLiteral("pnlLogo"), logoBlogu(a));
    t = etiketDoldur(t, QStringLiteral("pnlImza"), imzaBlogu(a));
    t = etiketDoldur(t, QStringLiteral("pnlBanka"), bankaBlogu(a.bankaMetni));
    // Only exactly "sag" picks the right-hand pair. Any other value, empty included, goes to the
    // middle pair, and the unused pair keeps the template's content.
    const QString yer = a.karekodYeri == QLatin1String("sag") ? QStringLiteral("pnlKareKod_sag")
                                                              : QStringLiteral("pnlKareKod_orta");
    return etiketDoldur(t, yer, karekodBlogu(a.karekodBoyutu));
}

bool resimBoyutuUygun(qint64 bayt) {
    // This is integer division: 65535 bytes gives 63 and passes, while 65536 gives 64 and is
    // refused.
    return bayt / 1024 <= 63;
}

QString tasarimKlasoru(const tfAktifDizin& d) {
    const QString sablonlar = dizin::tasarimSablonKlasoru(d);
    // An unknown template folder gives an empty result rather than a bare "tasarim/".
    return sablonlar.isEmpty() ? QString() : sablonlar + QStringLiteral("tasarim/");
}

tfTasarimFile tasarimDosyalari(const QString& klasor) {
    tfTasarimFile f;
    f.efatura_xmlFile = klasor + QStringLiteral("zvk-efatura-std.xml");
    f.efatura_xlstSablonFile = klasor + QStringLiteral("zvk-tasarim1-eftrstd.xslt");
    f.eirs_xmlFile = klasor + QStringLiteral("zvk-eirsaliye-std.xml");
    f.eirs_xlstSablonFile = klasor + QStringLiteral("zvk-tasarim1-eirsstd.xslt");
    return f;
}

QByteArray varsayilanTasarim() {
    return kaynak(dizin::kEFaturaGonderimTasarimi);
}

QString sablonMetni(Belge b, const tfTasarimFile& f) {
    const QString dosya = b == Belge::EFatura ? f.efatura_xlstSablonFile : f.eirs_xlstSablonFile;
    // A set file wins when it exists. Otherwise the built-in send design of the kind is used,
    // decoded as UTF-8.
    if (!dosya.isEmpty() && QFileInfo(dosya).isFile())
        return QString::fromUtf8(dosyaOku(dosya));
    return QString::fromUtf8(b == Belge::EFatura ? varsayilanTasarim()
                                                 : kaynak(dizin::kEIrsaliyeGonderimTasarimi));
}

QByteArray ornekBelge(Belge b, const tfTasarimFile& f) {
    const QString dosya = b == Belge::EFatura ? f.efatura_xmlFile : f.eirs_xmlFile;
    if (!dosya.isEmpty() && QFileInfo(dosya).isFile())
        return dosyaOku(dosya);
    return kaynak(b == Belge::EFatura ? QStringLiteral("ornek-efatura.xml")
                                      : QStringLiteral("ornek-eirsaliye.xml"));
}

QByteArray talimatli(const QByteArray& xml, const QString& xsltYolu) {
    const QByteArray talimat = "<?xml-stylesheet " + ubl::stilTalimati(xsltYolu).toUtf8() + "?>";
    // A UTF-8 byte order mark is stepped over so it stays the document's first bytes.
    const qsizetype bas = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The XML declaration is no node: the instruction goes after it, before everything else.
    if (xml.mid(bas, 5) == "<?xml" && xml.size() > bas + 5 && QChar::isSpace(uchar(xml.at(bas + 5)))) {
        // Reached only when "<?xml" is followed by whitespace, so a leading "<?xml-stylesheet" is
        // not taken for the declaration. For example, "<?xml version=...?><a/>" becomes the
        // declaration, a newline, the instruction, then "<a/>".
        const qsizetype son = xml.indexOf("?>", bas);
        if (son >= 0)
            return xml.left(son + 2) + '\n' + talimat + xml.mid(son + 2);
    }
    // Without a declaration the instruction goes right after any byte order mark.
    return xml.left(bas) + talimat + '\n' + xml.mid(bas);
}

Onizleme onizlemeYaz(Belge b, const tfTasarimFile& f, const Ayarlar& a, const QString& klasor) {
    if (klasor.isEmpty())
        throw platform::Error(QStringLiteral("Tasarım klasörü tanımlı değil."));
    Onizleme o;
    o.tasarim = tasarimYap(sablonMetni(b, f), a);
    // The paths are made absolute, so the instruction written into the sample names the stylesheet
    // by its full path.
    o.xsltYolu = QFileInfo(klasor + onizlemeAdi(b, "XSLT")).absoluteFilePath();
    o.xmlYolu = QFileInfo(klasor + onizlemeAdi(b, "xml")).absoluteFilePath();
    // The stylesheet is written before the document that names it. A failure on the second write
    // leaves the first in place.
    yaz(o.xsltYolu, o.tasarim.toUtf8());
    yaz(o.xmlYolu, talimatli(ornekBelge(b, f), o.xsltYolu));
    return o;
}

QStringList kaydet(Belge b, const QString& tasarim, const KayitSecimi& secim, const tfAktifDizin& d) {
    const QByteArray data = tasarim.toUtf8();
    // A design that does not compile would break every preview and travel in every invoice sent:
    // it is checked, its imports read as from the design folder, before any file is written.
    const QString klasor = tasarimKlasoru(d);
    xslttransform::derle(data, klasor.isEmpty() ? QString() : klasor + onizlemeAdi(b, "XSLT"));
    QStringList bilgi;
    // Places are written in order: chosen file, preview design, send design. The returned lines
    // follow the same order.
    if (!secim.farkliDosya.isEmpty()) {
        yaz(secim.farkliDosya, data);
        bilgi << QStringLiteral("KAYDETİLDİ :") + secim.farkliDosya;
    }
    const bool efatura = b == Belge::EFatura;
    // Checks the template folder on each call and throws when it is unknown. Only e-invoice
    // designs also get the company copy; e-waybill designs go to the template folder alone.
    const auto programaYaz = [&](QLatin1String ad) {
        const QString sablonlar = dizin::tasarimSablonKlasoru(d);
        if (sablonlar.isEmpty())
            throw platform::Error(QStringLiteral("Tasarım klasörü tanımlı değil."));
        yaz(sablonlar + ad, data);
        // The company in use reads its own copy, made once from the one above: it gets the new
        // design too, or "saved" would not hold for it.
        if (efatura && !d.dir_appdataSkin_edonusum.isEmpty())
            yaz(d.dir_appdataSkin_edonusum + ad, data);
    };
    if (secim.onizleme) {
        programaYaz(efatura ? dizin::kEFaturaOnizlemeTasarimi : dizin::kEIrsaliyeOnizlemeTasarimi);
        bilgi << QStringLiteral("Önizleme Tasarımı Kaydedildi ");
    }
    if (secim.gonderim) {
        programaYaz(efatura ? dizin::kEFaturaGonderimTasarimi : dizin::kEIrsaliyeGonderimTasarimi);
        bilgi << QStringLiteral("Gönderim Tasarımı Kaydedildi ");
    }
    return bilgi;
}

} // namespace efaturatasarim
