/*
 * Edits a report template's XML and previews it. Each text change restarts a 400 ms single-shot
 * timer. When the timer fires, the text goes to the injected preparer, and the first page of the
 * result is rendered at 72 into the picture label, or the ReportError message goes into the red
 * error label. The constructor loads the file and runs one preview at once. KAYDET writes the
 * editor's text back to the same file, and m_saved records that a write succeeded.
 */
#include "shell/forms/frmRaporTasarim.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRender.h"
#include "platform/report/TableExport.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

TfrmRaporTasarim::TfrmRaporTasarim(const QString& fileName, Preparer prepare, QWidget* parent)
    : QDialog(parent), m_fileName(fileName), m_prepare(std::move(prepare)) {
    setObjectName(QStringLiteral("frmRaporTasarim"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(fileName));
    resize(1200, 800);
    auto* main = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    memXml = formkit::named(new QPlainTextEdit(split), "memXml");
    memXml->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memXml->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* scroll = new QScrollArea(split);
    imgOnizleme = formkit::label("imgOnizleme", {}, nullptr); // the scroll area takes it
    scroll->setWidget(imgOnizleme);
    scroll->setWidgetResizable(true);
    main->addWidget(split, 1);
    lblHata = formkit::label("lblHata", {}, this);
    lblHata->setStyleSheet(QStringLiteral("color: #b00000"));
    lblHata->setWordWrap(true);
    main->addWidget(lblHata);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnKaydetButton = formkit::dialogButton("btnKaydet", QStringLiteral("KAYDET"), this);
    btnKapat = formkit::dialogButton("btnKapat", QStringLiteral("KAPAT"), this);
    buttons->addWidget(btnKaydetButton);
    buttons->addWidget(btnKapat);
    main->addLayout(buttons);

    tmrOnizleme = formkit::named(new QTimer(this), "tmrOnizleme");
    tmrOnizleme->setSingleShot(true);
    tmrOnizleme->setInterval(400);
    connect(tmrOnizleme, &QTimer::timeout, this, &TfrmRaporTasarim::tmrOnizlemeTimer);
    // Each keystroke restarts the timer, so preparation runs only once typing pauses for the whole
    // interval, not on every change.
    connect(memXml, &QPlainTextEdit::textChanged, tmrOnizleme, qOverload<>(&QTimer::start));
    connect(btnKaydetButton, &QPushButton::clicked, this, [this] { btnKaydet(); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::accept);

    // A file that cannot be opened leaves the editor empty, and the preview below then shows
    // whatever the preparer makes of empty text.
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly))
        memXml->setPlainText(QString::fromUtf8(f.readAll()));
    tmrOnizlemeTimer();
}

void TfrmRaporTasarim::tmrOnizlemeTimer() {
    // This slot is also called directly. Stopping first drops a pending run, such as the one the
    // constructor's setPlainText started, so the same text is not prepared twice.
    tmrOnizleme->stop();
    try {
        const platform::report::PreparedReport r = m_prepare(memXml->toPlainText().toUtf8());
        // m_pages counts the prepared pages even when none is drawn. A result with zero pages
        // clears the error but keeps the previous picture on screen.
        m_pages = static_cast<int>(r.pages.size());
        lblHata->clear();
        if (!r.pages.isEmpty())
            imgOnizleme->setPixmap(QPixmap::fromImage(platform::report::renderPage(r.pages.first(), 72)));
    } catch (const platform::report::ReportError& e) {
        // On failure the page count drops to 0, and the last good picture stays beside the
        // message.
        m_pages = 0;
        lblHata->setText(e.message());
    }
}

// Empty after a successful preparation; the ReportError message otherwise.
QString TfrmRaporTasarim::previewError() const {
    return lblHata->text();
}

bool TfrmRaporTasarim::btnKaydet() {
    try {
        // The editor's text, as UTF-8, replaces the file's content. A ReportError is shown
        // instead, and m_saved keeps its old value.
        platform::report::writeFileAtomically(m_fileName, memXml->toPlainText().toUtf8());
    } catch (const platform::report::ReportError& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
        return false;
    }
    m_saved = true;
    return true;
}

} // namespace shell
