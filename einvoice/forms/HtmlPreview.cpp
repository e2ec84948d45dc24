#include "einvoice/forms/HtmlPreview.h"

#include "einvoice/XsltTransform.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "shell/forms/ExplorerUnit.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace htmlpreview {

namespace {
QString g_gosterilen;
QPointer<TFrmExplorer> g_pencere; // the window that showed it
} // namespace

QString sayfaDosyasi(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Dosya açılamadı: ") + path);
    const QByteArray data = f.readAll();
    f.close();
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
        return path;
    QString stil = stilYolu(data);
    if (stil.isEmpty())
        return path;
    // A relative design is the one beside the document, wherever the program runs from.
    if (QFileInfo(stil).isRelative())
        stil = info.absolutePath() + QLatin1Char('/') + stil;
    // The engine would apply the design itself; the page shown is libxslt's, as everywhere else.
    const QString sayfa =
        info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".onizleme.html");
    // Written as every file of the program is: complete or absent, with the mode of its folder.
    if (!platform::files::writeAtomically(sayfa, xslttransform::donustur(path, stil)))
        throw platform::Error(QStringLiteral("Önizleme dosyası yazılamadı: ") + sayfa);
    return sayfa;
}

void ac(const QString& url, Icerik icerik) {
    const QString path = QUrl(url).isLocalFile() ? QUrl(url).toLocalFile() : url;
    QString sayfa;
    try {
        sayfa = sayfaDosyasi(path);
    } catch (const platform::Error& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
        return;
    }
    TFrmExplorer* window = frmExplorer();
    g_gosterilen = path;
    g_pencere = window;
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality istenen =
        modal != nullptr && modal != window ? Qt::ApplicationModal : Qt::NonModal;
    if (window->windowModality() != istenen) {
        window->hide();
        window->setWindowModality(istenen);
    }
    const QString adres = QUrl::fromLocalFile(sayfa).toString();
    if (icerik == Icerik::Entegrator)
        window->showOutsideContent(adres);
    else
        window->fnk_GoToURL(adres);
    window->raise();
}

QString gosterilenDosya() {
    return g_pencere ? g_gosterilen : QString();
}

QString stilYolu(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement)
            break; // the instruction stands before the root
        if (t == QXmlStreamReader::ProcessingInstruction &&
            r.processingInstructionTarget() == QLatin1String("xml-stylesheet")) {
            static const QRegularExpression kHref(QStringLiteral("href\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
            const auto m = kHref.match(r.processingInstructionData().toString());
            if (m.hasMatch()) {
                QString href = m.captured(2).isNull() ? m.captured(3) : m.captured(2);
                // The writer's three escapes (ubl::stilTalimati), undone in the reverse order.
                href.replace(QLatin1String("?&gt;"), QLatin1String("?>"))
                    .replace(QLatin1String("&quot;"), QLatin1String("\""))
                    .replace(QLatin1String("&amp;"), QLatin1String("&"));
                return QUrl(href).isLocalFile() ? QUrl(href).toLocalFile() : href;
            }
        }
    }
    return {};
}

} // namespace htmlpreview
