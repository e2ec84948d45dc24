#include "einvoice/XsltTransform.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace xslttransform {
namespace {

constexpr int kAyristirma = XML_PARSE_NONET | XML_PARSE_NOCDATA;

// The messages libxml2 and libxslt give during one transform (UI thread only, one at a time).
QString* g_hatalar = nullptr;

void hataTopla(void*, const char* format, ...) {
    if (g_hatalar == nullptr)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_hatalar->append(QString::fromUtf8(buffer));
}

// libxml2's own report of a parse error quotes the line it stopped at: of a file the design
// named, that line could be anything (a password file's first line). Its errors are taken
// structured instead, as file, line and message, and the quoted line is left out.
void yapiliHataTopla(void*, xmlErrorPtr e) {
    if (g_hatalar == nullptr || e == nullptr)
        return;
    QString satir;
    if (e->file != nullptr)
        satir =
            QString::fromUtf8(e->file) + QLatin1Char(':') + QString::number(e->line) + QStringLiteral(": ");
    satir += QString::fromUtf8(e->message != nullptr ? e->message : "").trimmed();
    g_hatalar->append(satir + QLatin1Char('\n'));
}

// What a transform may read: files inside the design's folder and the document being shown,
// every symbolic link resolved. Set for the time of one transform.
struct Okunabilir {
    QString klasor; // with a trailing slash
    QString belge;
    bool reddedildi = false; // a read was refused: the design fails as a whole
};
Okunabilir* g_okunabilir = nullptr;

bool okunabilir(const QString& yol) {
    if (g_okunabilir == nullptr || yol.isEmpty())
        return false;
    const QString gercek = QFileInfo(yol).canonicalFilePath();
    // What does not exist is not read either.
    const bool izinli =
        !gercek.isEmpty() && ((!g_okunabilir->belge.isEmpty() && gercek == g_okunabilir->belge) ||
                              (!g_okunabilir->klasor.isEmpty() && gercek.startsWith(g_okunabilir->klasor)));
    if (!izinli)
        g_okunabilir->reddedildi = true;
    return izinli;
}

// libxslt's read-file check (document(), xsl:import, xsl:include): it hands over the path part
// of a file address or a plain path.
int dosyaOkumaDenetle(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* yol) {
    return yol != nullptr && okunabilir(QString::fromUtf8(yol)) ? 1 : 0;
}

// Every document and entity libxml2 loads meanwhile (an external entity of an imported design
// among them) passes the same check; the network is never reached.
xmlExternalEntityLoader g_oncekiYukleyici = nullptr;

xmlParserInputPtr varlikYukle(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    const QString adres = QString::fromUtf8(url != nullptr ? url : "");
    const QUrl u(adres);
    const QString yol = u.isLocalFile() ? u.toLocalFile() : (u.scheme().isEmpty() ? adres : QString());
    if (!okunabilir(yol)) {
        if (g_hatalar != nullptr)
            g_hatalar->append(QStringLiteral("Okunmasına izin verilmeyen dosya: ") + adres +
                              QLatin1Char('\n'));
        return nullptr;
    }
    return g_oncekiYukleyici != nullptr ? g_oncekiYukleyici(url, id, ctxt) : nullptr;
}

struct HataToplayici {
    QString metin;
    explicit HataToplayici(Okunabilir& izin) {
        g_hatalar = &metin;
        g_okunabilir = &izin;
        xmlSetGenericErrorFunc(nullptr, hataTopla);
        xmlSetStructuredErrorFunc(nullptr, yapiliHataTopla);
        xsltSetGenericErrorFunc(nullptr, hataTopla);
        g_oncekiYukleyici = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(varlikYukle);
    }
    ~HataToplayici() {
        xmlSetExternalEntityLoader(g_oncekiYukleyici);
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
        g_okunabilir = nullptr;
        g_hatalar = nullptr;
    }
    QString ozet() const { return metin.trimmed(); }
};

xsltSecurityPrefsPtr yeniGuvenlik() {
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    for (xsltSecurityOption o : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                 XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, o, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, dosyaOkumaDenetle);
    return prefs;
}

// The defaults guard what happens before a transform has a context (xsl:import and xsl:include
// while the design is parsed); the context gets the same preferences.
void baslat() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
        xsltSetDefaultSecurityPrefs(yeniGuvenlik()); // kept for the life of the process
    });
}

struct DocSil {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct StilSil {
    void operator()(xsltStylesheetPtr s) const { xsltFreeStylesheet(s); }
};
struct CtxSil {
    void operator()(xsltTransformContextPtr c) const { xsltFreeTransformContext(c); }
};
struct GuvenlikSil {
    void operator()(xsltSecurityPrefsPtr p) const { xsltFreeSecurityPrefs(p); }
};

std::unique_ptr<xsltSecurityPrefs, GuvenlikSil> guvenlik() {
    return std::unique_ptr<xsltSecurityPrefs, GuvenlikSil>(yeniGuvenlik());
}

QByteArray dosyaYolu(const QString& path) {
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

// The design's folder, every link resolved, with a trailing slash; empty when it does not exist.
QString klasorOf(const QString& tasarim) {
    if (tasarim.isEmpty())
        return {};
    QString k = QFileInfo(QFileInfo(tasarim).absolutePath()).canonicalFilePath();
    if (!k.isEmpty() && !k.endsWith(QLatin1Char('/')))
        k += QLatin1Char('/');
    return k;
}

[[noreturn]] void hata(const QString& ne, const HataToplayici& h) {
    const QString ayrinti = h.ozet();
    throw platform::Error(ayrinti.isEmpty() ? ne : ne + QLatin1Char('\r') + ayrinti);
}

// The stylesheet of a read document, which it then owns; a document that could not be read or a
// faulty stylesheet throws with what was collected.
std::unique_ptr<xsltStylesheet, StilSil> stilOku(std::unique_ptr<xmlDoc, DocSil> doc, const QString& yol,
                                                 const Okunabilir& izin, const HataToplayici& h) {
    if (!doc)
        hata(QStringLiteral("Tasarım dosyası okunamadı: ") + yol, h);
    std::unique_ptr<xsltStylesheet, StilSil> stil(xsltParseStylesheetDoc(doc.get()));
    if (stil)
        (void)doc.release();
    if (!stil || stil->errors > 0 || izin.reddedildi)
        hata(QStringLiteral("Tasarım dosyası hatalı: ") + yol, h);
    return stil;
}

} // namespace

QByteArray donustur(const QString& xmlDosyasi, const QString& xsltDosyasi) {
    baslat();
    if (!QFileInfo(xsltDosyasi).isFile())
        throw platform::Error(QStringLiteral("Tasarım dosyası bulunamadı: ") + xsltDosyasi);
    if (!QFileInfo(xmlDosyasi).isFile())
        throw platform::Error(QStringLiteral("Fatura dosyası bulunamadı: ") + xmlDosyasi);
    Okunabilir izin{klasorOf(xsltDosyasi), QFileInfo(xmlDosyasi).canonicalFilePath()};
    HataToplayici h(izin);

    const QByteArray stilYolu = dosyaYolu(xsltDosyasi);
    const std::unique_ptr<xsltStylesheet, StilSil> stil =
        stilOku(std::unique_ptr<xmlDoc, DocSil>(xmlReadFile(stilYolu.constData(), nullptr, kAyristirma)),
                xsltDosyasi, izin, h);

    const QByteArray xmlYolu = dosyaYolu(xmlDosyasi);
    std::unique_ptr<xmlDoc, DocSil> doc(xmlReadFile(xmlYolu.constData(), nullptr, kAyristirma));
    if (!doc)
        hata(QStringLiteral("Fatura dosyası okunamadı: ") + xmlDosyasi, h);

    std::unique_ptr<xsltTransformContext, CtxSil> ctx(xsltNewTransformContext(stil.get(), doc.get()));
    if (!ctx)
        hata(QStringLiteral("Tasarım uygulanamadı."), h);
    const auto prefs = guvenlik();
    xsltSetCtxtSecurityPrefs(prefs.get(), ctx.get());
    xsltSetCtxtParseOptions(ctx.get(), kAyristirma);

    std::unique_ptr<xmlDoc, DocSil> sonuc(
        xsltApplyStylesheetUser(stil.get(), doc.get(), nullptr, nullptr, nullptr, ctx.get()));
    if (!sonuc || ctx->state != XSLT_STATE_OK || izin.reddedildi)
        hata(QStringLiteral("Tasarım uygulanamadı: ") + xsltDosyasi, h);

    xmlChar* bytes = nullptr;
    int size = 0;
    if (xsltSaveResultToString(&bytes, &size, sonuc.get(), stil.get()) != 0)
        hata(QStringLiteral("Tasarımın çıktısı yazılamadı."), h);
    QByteArray out(reinterpret_cast<const char*>(bytes), size);
    xmlFree(bytes);
    return out;
}

void derle(const QByteArray& xslt, const QString& yol) {
    baslat();
    Okunabilir izin{klasorOf(yol), QString()};
    HataToplayici h(izin);
    const QByteArray url = yol.isEmpty() ? QByteArray() : dosyaYolu(yol);
    stilOku(std::unique_ptr<xmlDoc, DocSil>(xmlReadMemory(xslt.constData(), int(xslt.size()),
                                                          url.isEmpty() ? nullptr : url.constData(), nullptr,
                                                          kAyristirma)),
            yol, izin, h);
}

} // namespace xslttransform
