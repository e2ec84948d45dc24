/*
 * Shows a local file in a dialog holding a QTextBrowser: HTML as it is, an XML file through the
 * design named in its xml-stylesheet instruction, or as plain text when it names none. One
 * instance is made on first use by htmlOnizleme() and reused, and htmlonizleme::ac hands it the
 * address. A file that cannot be opened or transformed is reported in a message and leaves the
 * recorded file and the title as they were.
 */
#include "einvoice/forms/HtmlOnizleme.h"

#include "einvoice/XsltDonusum.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace {
HtmlOnizleme* g_onizleme = nullptr;
}

HtmlOnizleme::HtmlOnizleme(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HtmlOnizleme"));
    setWindowTitle(QStringLiteral("e-Fatura Önizleme"));
    resize(900, 700);
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setOpenLinks(false); // nothing leaves the shown page
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(browser);
}

void HtmlOnizleme::adresGoster(const QString& url) {
    const QString path = QUrl(url).isLocalFile() ? QUrl(url).toLocalFile() : url;
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw platform::Error(QStringLiteral("Dosya açılamadı: ") + path);
        const QByteArray data = f.readAll();
        f.close();
        if (QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
            const QString stil = htmlonizleme::stilYolu(data);
            if (stil.isEmpty())
                browser->setPlainText(QString::fromUtf8(data));
            else
                browser->setHtml(QString::fromUtf8(xsltdonusum::donustur(path, stil)));
        } else {
            browser->setHtml(QString::fromUtf8(data));
        }
    } catch (const platform::Error& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
        return;
    }
    m_dosya = path;
    setWindowTitle(QStringLiteral("e-Fatura Önizleme - ") + QFileInfo(path).fileName());
    // Over a modal dialog (the send dialog) the viewer must be modal itself, or it could not be
    // scrolled or closed until that dialog closes.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality istenen = modal != nullptr && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    // Qt ignores a modality change on a visible window, so the dialog is hidden first and shown
    // again below.
    if (windowModality() != istenen) {
        hide();
        setWindowModality(istenen);
    }
    show();
    raise();
}

HtmlOnizleme* htmlOnizleme() {
    if (g_onizleme == nullptr) {
        g_onizleme = new HtmlOnizleme();
        // Closing only hides the dialog so the same instance is reused; if it is destroyed anyway,
        // the pointer is cleared and the next call makes a new one.
        g_onizleme->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(g_onizleme, &QObject::destroyed, [] { g_onizleme = nullptr; });
    }
    return g_onizleme;
}

namespace htmlonizleme {

void ac(const QString& url) {
    // The embedded browser window takes this call when it comes.
    htmlOnizleme()->adresGoster(url);
}

QString stilYolu(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    // A reader error also makes atEnd() true, so malformed XML ends the loop with an empty result.
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement)
            break; // the instruction stands before the root
        if (t == QXmlStreamReader::ProcessingInstruction && r.processingInstructionTarget() == QLatin1String("xml-stylesheet")) {
            static const QRegularExpression kHref(QStringLiteral("href\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
            const auto m = kHref.match(r.processingInstructionData().toString());
            if (m.hasMatch()) {
                // Group 2 is null when the href was single-quoted: href='a.xslt' gives a.xslt from
                // group 3.
                QString href = m.captured(2).isNull() ? m.captured(3) : m.captured(2);
                // &quot; is undone before &amp;, so &amp;quot; ends as &quot;, not a quote. A
                // relative href is returned as written.
                href.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
                return QUrl(href).isLocalFile() ? QUrl(href).toLocalFile() : href;
            }
        }
    }
    return {};
}

} // namespace htmlonizleme
