/*
 * Applies a stylesheet file to an XML file with libxml2 and libxslt and returns the serialized
 * output. donustur first runs the one-time library setup and installs an error collector for the
 * whole call. It then parses the stylesheet and the invoice, builds a transform context with fresh
 * security preferences, applies the stylesheet and saves the result. Each library object is held
 * by a unique_ptr with its free function, so a throw at any step frees whatever has been created.
 * Failures become platform::Error, with the libraries' collected messages appended.
 */
#include "einvoice/XsltDonusum.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace xsltdonusum {
namespace {

// NONET stops the parser from reaching the network, and NOCDATA turns CDATA sections into plain
// text nodes. The same options serve the stylesheet, the invoice and the documents loaded during
// the transform.
constexpr int kAyristirma = XML_PARSE_NONET | XML_PARSE_NOCDATA;

// The messages libxml2 and libxslt give during one transform (UI thread only, one at a time).
QString* g_hatalar = nullptr;

// Formats one library message into a 1024-byte buffer, cutting longer messages, and appends it.
// When no collector is installed, the message is dropped.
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

// Routes both libraries' generic errors into `metin` for as long as it lives. The destructor
// restores the default handlers and clears the shared pointer, so only one collector may exist at
// a time.
struct HataToplayici {
    QString metin;
    HataToplayici() {
        g_hatalar = &metin;
        xmlSetGenericErrorFunc(nullptr, hataTopla);
        xsltSetGenericErrorFunc(nullptr, hataTopla);
    }
    ~HataToplayici() {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
        g_hatalar = nullptr;
    }
    QString ozet() const { return metin.trimmed(); }
};

// Forbids writing files, creating directories and reading or writing over the network. Reading
// local files stays allowed.
xsltSecurityPrefsPtr yeniGuvenlik() {
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    for (xsltSecurityOption o : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                 XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, o, xsltSecurityForbid);
    return prefs;
}

// The defaults guard what happens before a transform has a context (xsl:import and xsl:include
// while the design is parsed); the context gets the same preferences.
void baslat() {
    // The parser initialization, the EXSLT registration and the default preferences run once per
    // process, however many transforms follow.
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

// Gives each transform its own preference set, freed when the returned pointer goes out of scope.
std::unique_ptr<xsltSecurityPrefs, GuvenlikSil> guvenlik() {
    return std::unique_ptr<xsltSecurityPrefs, GuvenlikSil>(yeniGuvenlik());
}

// libxml2 takes a byte string, so the absolute path is passed in the file-system encoding.
QByteArray dosyaYolu(const QString& path) {
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

// Joins the short message and the collected detail with a carriage return; when nothing was
// collected, only the short message is used.
[[noreturn]] void hata(const QString& ne, const HataToplayici& h) {
    const QString ayrinti = h.ozet();
    throw platform::Error(ayrinti.isEmpty() ? ne : ne + QLatin1Char('\r') + ayrinti);
}

} // namespace

QByteArray donustur(const QString& xmlDosyasi, const QString& xsltDosyasi) {
    baslat();
    HataToplayici h;
    // Both files are checked before anything is parsed, the stylesheet first, so a missing file
    // gives a plain message rather than a parser error.
    if (!QFileInfo(xsltDosyasi).isFile())
        throw platform::Error(QStringLiteral("Tasarım dosyası bulunamadı: ") + xsltDosyasi);
    if (!QFileInfo(xmlDosyasi).isFile())
        throw platform::Error(QStringLiteral("Fatura dosyası bulunamadı: ") + xmlDosyasi);

    const QByteArray stilYolu = dosyaYolu(xsltDosyasi);
    std::unique_ptr<xmlDoc, DocSil> stilDoc(xmlReadFile(stilYolu.constData(), nullptr, kAyristirma));
    if (!stilDoc)
        hata(QStringLiteral("Tasarım dosyası okunamadı: ") + xsltDosyasi, h);
    // A parsed stylesheet owns its document; one that fails to parse leaves it with us.
    std::unique_ptr<xsltStylesheet, StilSil> stil(xsltParseStylesheetDoc(stilDoc.get()));
    // The document is released only when a stylesheet exists, because the stylesheet then frees it
    // and freeing both would free it twice. This holds even if the stylesheet parsed with errors.
    if (stil)
        (void)stilDoc.release();
    if (!stil || stil->errors > 0)
        hata(QStringLiteral("Tasarım dosyası hatalı: ") + xsltDosyasi, h);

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
    // A null result counts as a failure, and so does any context state other than OK, such as a
    // transform stopped by xsl:message with terminate.
    if (!sonuc || ctx->state != XSLT_STATE_OK)
        hata(QStringLiteral("Tasarım uygulanamadı: ") + xsltDosyasi, h);

    xmlChar* bytes = nullptr;
    int size = 0;
    // Serializes according to the stylesheet's xsl:output settings. The library's buffer is copied
    // into the QByteArray and then freed with xmlFree.
    if (xsltSaveResultToString(&bytes, &size, sonuc.get(), stil.get()) != 0)
        hata(QStringLiteral("Tasarımın çıktısı yazılamadı."), h);
    QByteArray out(reinterpret_cast<const char*>(bytes), size);
    xmlFree(bytes);
    return out;
}

} // namespace xsltdonusum
