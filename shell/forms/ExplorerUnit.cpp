/*
 * A dialog that shows web content in a browser view. It has back, forward, reload, print preview
 * and close buttons, an address box and a status line with load progress. Two modes share the
 * view. fnk_GoToURL loads one local file with m_local set, and the mayShow and mayFetch hooks then
 * limit the page to that file. postForm sends form fields to a remote address in an unrestricted
 * page and runs the dialog modally. The view's beforeNavigate hook records each address in
 * m_history and refreshes the buttons. The page title replaces the window title while the dialog
 * is open, and each way of ending it puts the fixed caption back.
 */
#include "shell/forms/ExplorerUnit.h"

#include "platform/browser/BridgeScope.h"
#include "platform/browser/BrowserHistory.h"
#include "platform/browser/widgets/BrowserView.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "shell/AppForms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The fixed caption, restored whenever the dialog ends, because page titles replace it while it is
// open.
const QString kCaption = QStringLiteral("Sorvanta Web İşlemleri");

} // namespace

TFrmExplorer::TFrmExplorer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmExplorer"));
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleBar = formkit::named(new QFrame(this), "pnlTitle");
    titleBar->setStyleSheet(QStringLiteral("background-color: #2e2e39;")); // the colour value 3747374
    auto* titleLayout = new QHBoxLayout(titleBar);
    lblTitle = formkit::label("lblTitle", QString(), titleBar);
    lblTitle->setStyleSheet(QStringLiteral("color: white; font: bold 21px 'Segoe UI';"));
    titleLayout->addWidget(lblTitle);
    layout->addWidget(titleBar);

    auto* toolBar = formkit::named(new QFrame(this), "pnlToolbar");
    toolBar->setStyleSheet(QStringLiteral(
        "QFrame#pnlToolbar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #a7404e, "
        "stop:1 #6b2c36); } "
        // The buttons let the gradient through: white captions on a native light face are unreadable.
        "QPushButton { color: white; font-weight: bold; background: transparent; "
        "border: 1px solid rgba(255, 255, 255, 110); border-radius: 2px; padding: 3px 10px; } "
        "QPushButton:hover { background: rgba(255, 255, 255, 40); } "
        "QPushButton:pressed { background: rgba(0, 0, 0, 50); } "
        "QPushButton:disabled { color: rgba(255, 255, 255, 110); }")); // from the colour value 5128359
    auto* toolLayout = new QHBoxLayout(toolBar);
    btnGeri = formkit::button("btnGeri", QStringLiteral("Geri"), toolBar);
    btnIleri = formkit::button("btnIleri", QStringLiteral("İleri"), toolBar);
    btnYenile = formkit::button("btnYenile", QStringLiteral("Yenile"), toolBar);
    btnOnizleme = formkit::button("btnOnizleme", QStringLiteral(" BASKI ÖNİZLEME "), toolBar);
    btnKapat = formkit::button("btnKapat", QStringLiteral("  KAPAT  "), toolBar);
    for (QPushButton* b : {btnGeri, btnIleri, btnYenile, btnOnizleme})
        toolLayout->addWidget(b);
    toolLayout->addStretch(1);
    toolLayout->addWidget(btnKapat);
    layout->addWidget(toolBar);

    PNLAdres = formkit::named(new QFrame(this), "PNLAdres");
    auto* addressLayout = new QHBoxLayout(PNLAdres);
    URLs = formkit::named(new QComboBox(PNLAdres), "URLs");
    URLs->setEditable(true);
    addressLayout->addWidget(URLs);
    layout->addWidget(PNLAdres);

    cxPageControl1 = formkit::named(new QTabWidget(this), "cxPageControl1");
    TBSayfa = formkit::named(new QWidget, "TBSayfa");
    auto* pageLayout = new QVBoxLayout(TBSayfa);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The hooks capture this, so the window must outlive the view; the destructor deletes the view
    // first for that reason.
    platform::browser::ExplorerView::Hooks hooks;
    // With m_local false every address may show. With it set, only the file recorded by allowOnly
    // may show.
    hooks.mayShow = [this](const QUrl& url) { return mayShow(url); };
    hooks.beforeNavigate = [this](const QUrl& url) { beforeNavigate(url); };
    // Of the local files, a page gets only the one the window was sent to.
    hooks.mayFetch = [this](const QUrl& url) { return platform::browser::onlyThisFile(url, m_shownFile); };
    WebBrowser1 =
        formkit::named(platform::browser::newExplorerView(std::move(hooks), TBSayfa), "WebBrowser1");
    pageLayout->addWidget(WebBrowser1);
    cxPageControl1->addTab(TBSayfa, QStringLiteral("Sayfa"));
    layout->addWidget(cxPageControl1, 1);

    auto* statusBar = formkit::named(new QFrame(this), "pnlStatus");
    auto* statusLayout = new QHBoxLayout(statusBar);
    LBLStatus = formkit::label("LBLStatus", QString(), statusBar);
    SayacWeb = formkit::named(new QProgressBar(statusBar), "SayacWeb");
    SayacWeb->setMaximumWidth(200);
    statusLayout->addWidget(LBLStatus, 1);
    statusLayout->addWidget(SayacWeb);
    layout->addWidget(statusBar);

    PopupMenu1 = formkit::named(new QMenu(this), "PopupMenu1");
    // The context menu's only entry prints through the system print dialog.
    PopupMenu1->addAction(QStringLiteral("Yazdır"), this, &TFrmExplorer::mnYazdirClick);
    WebBrowser1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WebBrowser1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(WebBrowser1->mapToGlobal(p)); });

    connect(btnGeri, &QPushButton::clicked, this, &TFrmExplorer::btnGeriClick);
    connect(btnIleri, &QPushButton::clicked, this, &TFrmExplorer::btnIleriClick);
    connect(btnYenile, &QPushButton::clicked, this, &TFrmExplorer::btnYenileClick);
    connect(btnOnizleme, &QPushButton::clicked, this, &TFrmExplorer::btnOnizlemeClick);
    connect(WebBrowser1, &platform::browser::BrowserView::linkHovered, this,
            [this](const QString& text) { LBLStatus->setText(platform::browser::statusLineText(text)); });
    connect(WebBrowser1, &platform::browser::BrowserView::loadProgress, this, [this](int progress) {
        // Progress arrives as a percentage, so the bar's maximum is kept at 100.
        SayacWeb->setMaximum(100);
        SayacWeb->setValue(progress);
    });
    connect(WebBrowser1, &platform::browser::BrowserView::titleChanged, this,
            [this](const QString& title) { setWindowTitle(title); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::close);
    // The size it comes back to from maximised, and keeps where no window manager maximises it:
    // its layout's own hint is a strip a few lines high. Set before any caller maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr)
        resize(screen->availableGeometry().size() * 4 / 5);
    // The page comes with the first address: a window never used starts no engine.
    updateButtons();
}

TFrmExplorer::~TFrmExplorer() {
    // Its page calls the window until it goes.
    delete WebBrowser1;
    // Cleared so the member never points at a deleted view during the rest of the teardown.
    WebBrowser1 = nullptr;
}

void TFrmExplorer::beforeNavigate(const QUrl& url) {
    // The history returns the text for the address box, so the box then shows the address being
    // loaded.
    URLs->setEditText(m_history.beforeNavigate(url.toString()));
    updateButtons();
}

void TFrmExplorer::updateButtons() {
    btnGeri->setEnabled(m_history.canGoBack());
    btnIleri->setEnabled(m_history.canGoForward());
}

bool TFrmExplorer::mayShow(const QUrl& url) const {
    // Remote mode shows anything; local mode shows only the file given to allowOnly.
    return !m_local || platform::browser::onlyThisFile(url, m_shownFile);
}

void TFrmExplorer::allowOnly(const QString& address) {
    const QUrl url(address);
    m_shownFile = url.isLocalFile() ? url.toLocalFile() : QString();
}

void TFrmExplorer::navigate(const QString& address) {
    // Keeps the current mode, so history steps and reloads stay local or remote as the last entry
    // point set them. In local mode the new address becomes the allowed file before it loads.
    WebBrowser1->usePage(m_local);
    if (m_local)
        allowOnly(address);
    URLs->setEditText(address);
    WebBrowser1->load(QUrl(address));
}

void TFrmExplorer::fnk_GoToURL(const QString& url) {
    // Entry point for local content. Local mode is set before loading, so the hooks already
    // restrict the first page. The window is then shown without blocking.
    m_local = true;
    WebBrowser1->usePage(true);
    allowOnly(url);
    WebBrowser1->load(QUrl(url));
    show();
}

void TFrmExplorer::showOutsideContent(const QString& url) {
    fnk_GoToURL(url);
}

int TFrmExplorer::postForm(const QUrl& url, const platform::browser::FormFields& fields) {
    // Entry point for remote content. The fields are posted, the window is maximised, and the call
    // blocks until the dialog ends, returning its result code.
    m_local = false;
    WebBrowser1->usePage(false);
    WebBrowser1->postForm(url, fields);
    setWindowState(Qt::WindowMaximized);
    return platform::dialogs::execModal(this);
}

void TFrmExplorer::btnGeriClick() {
    // Goes through navigate, so the mode set by the last entry point still applies to history
    // steps.
    if (m_history.canGoBack())
        navigate(m_history.backAddress());
}

void TFrmExplorer::btnIleriClick() {
    if (m_history.canGoForward())
        navigate(m_history.forwardAddress());
}

void TFrmExplorer::btnYenileClick() {
    // Reloads by loading the address box text again; an empty box does nothing.
    if (!URLs->currentText().isEmpty())
        navigate(URLs->currentText());
}

void TFrmExplorer::btnOnizlemeClick() {
    if (!WebBrowser1->hasPage())
        return; // nothing shown yet
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("dlgBaskiOnizleme"));
    // The preview repaints by printing the page into its own printer on each paint request.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { WebBrowser1->print(p); });
    platform::dialogs::execModal(&preview);
}

void TFrmExplorer::mnYazdirClick() {
    if (!WebBrowser1->hasPage())
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgYazdir"));
    // The page is printed only when the print dialog is accepted.
    if (platform::dialogs::execModal(&dialog) == QDialog::Accepted)
        WebBrowser1->print(&printer);
}

void TFrmExplorer::showEvent(QShowEvent* event) {
    // Every show hides the tab bar and the address panel and maximises the window, whatever the
    // caller set before.
    cxPageControl1->tabBar()->hide();
    PNLAdres->hide();
    setWindowState(Qt::WindowMaximized);
    lblTitle->setText(QStringLiteral("Sorvanta Quilba - Web İşlemleri"));
    QDialog::showEvent(event);
}

void TFrmExplorer::done(int result) {
    // Both endings restore the caption: done covers accept, reject and the Escape key, and
    // closeEvent covers close(), which the KAPAT button uses.
    setWindowTitle(kCaption);
    QDialog::done(result);
}

void TFrmExplorer::closeEvent(QCloseEvent* event) {
    setWindowTitle(kCaption);
    QDialog::closeEvent(event);
}

TFrmExplorer* frmExplorer() {
    // Returns the window through shell::appForm, using the global FrmExplorer and its object name.
    return shell::appForm(FrmExplorer, "FrmExplorer");
}
