#pragma once
// Where the e-invoice screens open a file for the user to look at: today a plain HTML viewer
// (no scripts, no network), until the embedded browser window comes (FrmExplorer.fnk_GoToURL,
// which takes the same "file://" address). An XML file is shown as a browser shows it: through the
// design its xml-stylesheet instruction names (turned into HTML by libxslt), or as raw XML text
// when it names none.

#include <QDialog>
#include <QString>

class QTextBrowser;

class HtmlOnizleme : public QDialog {
    Q_OBJECT
public:
    explicit HtmlOnizleme(QWidget* parent = nullptr);

    // Shows the "file://" address; a file that cannot be shown gives its reason in a message.
    void adresGoster(const QString& url);

    QTextBrowser* browser = nullptr;
    QString gosterilenDosya() const { return m_dosya; } // the file shown last

private:
    QString m_dosya;
};

// The one instance, made on first use.
HtmlOnizleme* htmlOnizleme();

namespace htmlonizleme {
// The one call site of the browser window (FrmExplorer.fnk_GoToURL when it comes): opens the
// address in the viewer above.
void ac(const QString& url);
// The href of the document's xml-stylesheet instruction ("" when it has none).
QString stilYolu(const QByteArray& xml);
} // namespace htmlonizleme
