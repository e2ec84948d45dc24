#include "shell/forms/frmAnaForm.h"

#include "data/AnaDosyaDenetimi.h"
#include "data/common/zvk_dizin.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/files/FileMode.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/StartupError.h"
#include "shell/StartupRecords.h"
#include "shell/StartupSteps.h"
#include "shell/forms/AppStyle.h"
#include "shell/forms/PageControl.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAcilisForm.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>

using platform::dialogs::DialogType;

namespace {

const QString kTabPrefix = QStringLiteral("pform_");
constexpr int kMenuButtonSize = 36;
// Random(130): the splash window lasts 546 to 675 days after the build date.
constexpr int kAcilisGunSayisi = 546;
constexpr int kAcilisRastgeleAralik = 130;

QString fieldText(platform::db::Query* query, const char* field) {
    if (query == nullptr || !query->isOpen() || query->isEmpty())
        return {};
    try {
        return query->value(QString::fromLatin1(field)).toString();
    } catch (const platform::db::DbError&) {
        return {};
    }
}
} // namespace

// ---- construction ------------------------------------------------------------------------------

TfrmAnaForm::TfrmAnaForm(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_programFolder(shell::normalizedFolder(
          programFolder.isEmpty() ? platform::process::installationFolder() : programFolder)) {
    setObjectName(QStringLiteral("frmAnaForm"));
    resize(1200, 760);
    buildControls();
    connectSignals();
    FormCreate();
    // Key preview: the main window sees the keys (and the label clicks, the start page's show) of
    // every control it holds.
    qApp->installEventFilter(this);
}

TfrmAnaForm::~TfrmAnaForm() {
    if (qApp)
        qApp->removeEventFilter(this);
    if (frmAnaForm == this)
        frmAnaForm = nullptr;
}

void TfrmAnaForm::connectSignals() {
    connect(tmrShow, &QTimer::timeout, this, &TfrmAnaForm::tmrShowTimer);
    connect(tmrDataCtrl, &QTimer::timeout, this, &TfrmAnaForm::tmrDataCtrlTimer);
    connect(pageCtrlMain, &QTabWidget::tabCloseRequested, this,
            [this](int index) { pageCtrlMainCanClose(index); });
    connect(pageCtrlMain, &QTabWidget::currentChanged, this, &TfrmAnaForm::pageCtrlMainChange);
    connect(m_tabBar, &TPageTabBar::dragStarted, this, [this] { pageCtrlMainMouseDown(); });
    connect(btnKapatFull, &QToolButton::clicked, this, &TfrmAnaForm::btnKapatFullClick);
    connect(btnMinimize, &QToolButton::clicked, this, &TfrmAnaForm::btnMinimizeClick);
    connect(btnWinState, &QToolButton::clicked, this, &TfrmAnaForm::btnWinStateClick);
    connect(btnAyarlar, &QToolButton::clicked, this, &TfrmAnaForm::btnAyarlarClick);
    connect(btnTabListesi->menu(), &QMenu::aboutToShow, this, &TfrmAnaForm::rebuildTabList);
    connectMenu();
}

// ---- logging and state -------------------------------------------------------------------------

void TfrmAnaForm::log(const QString& line) {
    m_log.line(line);
}

void TfrmAnaForm::showState(const QString& line) {
    m_stateLines << line;
    lblBaslangicDurumu->setText(m_stateLines.join(QLatin1Char('\n')));
}

void TfrmAnaForm::endProgram(int exitCode) {
    m_programEndRequested = true;
    m_programExitCode = exitCode;
    tmrShow->stop();
    tmrDataCtrl->stop();
    if (m_programEndHandler)
        m_programEndHandler(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

void TfrmAnaForm::closeBySignal(int signalNumber) {
    if (m_programEndRequested)
        return;
    log(QStringLiteral("Kapatma sinyali alındı (%1): program kapanıyor").arg(signalNumber));
    m_programEndRequested = true; // the close event then asks nothing
    m_programExitCode = 0;
    tmrShow->stop();
    tmrDataCtrl->stop();
    close();
}

void TfrmAnaForm::startupFailed(const QString& message) {
    log(QStringLiteral("Başlangıç hatası: ") + message);
    tmrShow->stop();
    platform::dialogs::showMessage(QStringLiteral("Program başlatılamadı.\r") + message, DialogType::Error);
    hide();
    endProgram(1);
}

// ---- creation ----------------------------------------------------------------------------------

void TfrmAnaForm::FormCreate() {
    // 1. Start page forward, window behind the others (the login comes on top).
    pageCtrlMain->setCurrentWidget(tabmain_start);
    lower();

    // 2. to 7. The program's own preparation (formats, identity, folders); the notice only when
    //    the regional settings were really changed (once, not every start).
    if (shell::prepareProgram(m_programFolder, m_log))
        platform::dialogs::showMessage(
            QStringLiteral("Tarih Formatınız TR Standardında Yeniden Ayarlandı.\r"
                           "Hata mesajı alırsanız programınızı yeniden başlatmanız "
                           "gerekebilir"),
            DialogType::Information);
    pnlMainFormTitle->setText(ProgramInfo.ProgramAdi);
    lblTitle->setText(ProgramInfo.ProgramAdi);
    setWindowTitle(ProgramInfo.ProgramAdi);
    lblBuildName->setText(ProgramInfo.surumText + QStringLiteral(" Build ") +
                          QString(ProgramInfo.sonGuncellemeTarih).remove(QLatin1Char('.')));

    // 8. The look.
    btnLoad_DevExp_Skin();

    // 9. Turkish texts of the UI kit's own dialogs; a missing translation is ignored.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // This window was made under the old default and its children take its locale: without this
    // a grid's number editor reads "85,50" as 8550.
    setLocale(QLocale());
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void TfrmAnaForm::btnLoad_DevExp_Skin() {
    shell::applyAppStyle();
}

void TfrmAnaForm::btn_SkinLoad() {
    auto& ep = shell::entryPoints();
    if (!ep.paletteColour) {
        m_log.missing({"frmAyarSkin (renk paneli)", "menü renkleri uygulanmadı"});
        return;
    }
    const auto apply = [&](const QString& panel, std::initializer_list<QWidget*> widgets) {
        QColor background;
        QColor font;
        if (!ep.paletteColour(panel, background, font)) {
            log(QStringLiteral("Renk paneli bulunamadı: ") + panel);
            return;
        }
        for (QWidget* w : widgets) {
            if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
                // Under the program's style sheet a tree takes its colours from a sheet of its own.
                tree->setStyleSheet(
                    QStringLiteral("QTreeView { background: %1; color: %2; border: none; }"
                                   "QTreeView::item:selected { background: %3; color: white; }")
                        .arg(background.name(), font.name(), background.darker(125).name()));
                continue;
            }
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, background);
            palette.setColor(QPalette::Base, background);
            palette.setColor(QPalette::WindowText, font);
            palette.setColor(QPalette::Text, font);
            w->setPalette(palette);
            w->setAutoFillBackground(true);
        }
    };
    apply(QStringLiteral("pcolor_content_new4"), {SVMenu, TreeViewMenu});
    apply(QStringLiteral("pcolor_content_new2"), {pnlAltMenu, TreeViewAltMenu});
    QColor background; // the sub-menu's images are drawn in its font colour
    if (!ep.paletteColour(QStringLiteral("pcolor_content_new2"), background, m_altMenuYaziRengi))
        m_altMenuYaziRengi = QColor();
}

// ---- first showing -----------------------------------------------------------------------------

void TfrmAnaForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_formShowDone || m_programEndRequested)
        return;
    m_formShowDone = true;
    runStartupSteps([this] { FormShow(); });
}

void TfrmAnaForm::runStartupSteps(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const platform::Error& e) {
        startupFailed(e.message());
    } catch (const std::exception& e) { // not ours (std::bad_alloc): the start still ends cleanly
        startupFailed(QString::fromUtf8(e.what()));
    }
}

void TfrmAnaForm::FormShow() {
    auto& ep = shell::entryPoints();

    // 1. Settings file into the settings form, so later steps can read settings.
    m_log.call(ep.ayarYukle, {"FrmAyarlar.btnAyarYukle", "ayarlar varsayılan değerlerinde"});

    // 2. The small databases (settings, event log).
    m_log.call(ep.createAyarDb, {"frmCreateAyarDB.btnCreateACC", "ayar veritabanı oluşturulmadı"});
    m_log.call(ep.createSystemDb,
               {"frmCreateAyarDB.btnCreateSystemACC", "olay günlüğü veritabanı oluşturulmadı"});

    // 3. Connection settings and the two prefixes.
    if (frmData == nullptr)
        throw shell::StartupError(QStringLiteral("Veri modülü (frmData) oluşturulmamış."));
    shell::loadConnectionSettings(*frmData, !ep.createAyarDb, m_log);
    MainTablePrefix = DBConnInfo.tabloAdi_Main;
    SirketDonemTablePrefix = DBConnInfo.tabloAdi_SirketDonem;

    // 4. Maximised, menu colours.
    setWindowState(windowState() | Qt::WindowMaximized);
    btnFormResize();
    btn_SkinLoad();

    // 5. and 6. Database check, then the one main connection. A close during the check's own
    //    dialog (a termination signal) ends the first showing here.
    const shell::DatabaseCheck check = shell::checkDatabase(
        ep, [this] { return m_programEndRequested; }, m_log);
    if (check.result == shell::DatabaseCheck::Interrupted)
        return;
    if (check.result == shell::DatabaseCheck::NoFile) {
        const QString file = QDir::toNativeSeparators(check.dataFile);
        showState(QStringLiteral("Ana veri dosyası bulunamadı: ") + file);
        showState(QStringLiteral("Veritabanına bağlanılmadı."));
        platform::dialogs::showMessage(
            QStringLiteral("Ana veri dosyası bulunamadı:\r%1\rProgram veritabanına bağlanmadan açık kalacak.")
                .arg(file),
            DialogType::Warning);
    } else {
        shell::connectMainDatabase(*frmData, m_log);
        m_connected = true;
        showState(QStringLiteral("Veritabanına bağlanıldı (%1).").arg(DBConnInfo.Db_Type));
    }

    // 7. Captions.
    setWindowTitle(ProgramInfo.ProgramAdi + QStringLiteral(" - ver ") + ProgramInfo.surumText +
                   QLatin1Char(' ') + DBConnInfo.Db_Type);
    lblProgramAdi_Alt->setText(windowTitle());
    const QString progInfo =
        QStringLiteral("Pendra 4 - ver ") + ProgramInfo.surumText + QLatin1Char(' ') + DBConnInfo.Db_Type;
    m_log.call(ep.setLoginProgInfo, {"frmLogin.lblProgInfo", "giriş formu sürüm bilgisi yazılmadı"},
               progInfo);

    // 8. The start timer.
    tmrShow->start();

    // 9. The identity file the updater reads.
    btnAppIniSave();
}

void TfrmAnaForm::btnAppIniSave() {
    shell::writeAppAyarIni();
}

// ---- start timer -------------------------------------------------------------------------------

void TfrmAnaForm::tmrShowTimer() {
    tmrShow->stop(); // before the modal login, so its message loop cannot fire us again
    runStartupSteps([this] { runStartTimerSteps(); });
}

void TfrmAnaForm::runStartTimerSteps() {
    auto& ep = shell::entryPoints();
    setWindowState(windowState() | Qt::WindowMaximized);

    // Login loop.
    if (!ep.loginFormAc || !ep.loginCbClose) {
        m_log.missing({"frmLogin.fnkLoginFormAc", "oturum açılmadı, başlangıç burada durdu"});
        showState(QStringLiteral("Oturum açılmadı: giriş formu yok."));
        return;
    }
    if (!m_connected) {
        log(QStringLiteral("Veritabanı bağlı değil: giriş formu açılmadı"));
        showState(QStringLiteral("Oturum açılmadı: veritabanı bağlı değil."));
        return;
    }
    for (;;) {
        ep.loginFormAc(QStringLiteral("KullaniciPanel"));
        // A stop request (termination signal) ends the login's modal loop: the form is not shown again.
        if (UserInfo.isLogin || ep.loginCbClose() || m_programEndRequested)
            break;
    }
    if (m_programEndRequested && !UserInfo.isLogin)
        return;
    if (!UserInfo.isLogin) {
        log(QStringLiteral("Giriş yapılmadı: program kapanıyor"));
        endProgram(0);
        return;
    }
    durumCubuguYenile();

    btn_MMenuCreate();

    m_log.call(ep.yukleParaBirim, {"FrmAyarlar.btn_YukleER_ParaBirim", "para birimi listeleri boş"});

    btnIlkKayitlar();

    if (!fnk_AcilisSuresiDoldu()) {
        // A new splash owned by the main window replaces the start-up instance.
        auto* splash = new TfrmAcilisForm(this);
        frmAcilisForm = splash;
        splash->Timer1->start();
        splash->tmrCreateForm->start();
        platform::dialogs::execModal(splash);
    }

    m_log.call(ep.startIntegratorLogin, {"frmEDM_EFaturaFonk.tmrLoginEDM", "entegratör oturumu açılmayacak"});

    if (ep.dashboardStart)
        lblBaslangicDurumu->hide();
    if (!m_log.call(ep.dashboardStart, {"frmContent (kontrol paneli)", "başlangıç sayfası boş"},
                    pnlContent)) {
        showState(QStringLiteral("Oturum açıldı: ") + UserInfo.userName);
        showState(QStringLiteral("Soldaki menüden bir işlem seçin."));
    }

    // Last, so nothing of the start waits for it: the whole read of the main file that the
    // connection left for later.
    if (frmData != nullptr)
        anadosya::arkaPlanKontrolBaslat(*frmData);
}

void TfrmAnaForm::btnIlkKayitlar() {
    m_log.call(shell::entryPoints().ilkKayitlar,
               {"btnIlkKayitlar (ilk kayıtlar)", "dönemin ilk kayıtları eklenmedi"});
}

bool TfrmAnaForm::acilisSuresiDoldu(const QString& buildDate, const QDateTime& now, int r) {
    QDate date;
    if (!platform::locale::tryStrToDate(buildDate, date) || !date.isValid())
        return true; // no readable build date: no splash
    // Day arithmetic as the platform's date-time does it: n times 24 hours, clock-time unchanged.
    const QDateTime deadline = QDateTime(date, QTime(0, 0)).addDays(kAcilisGunSayisi + r);
    return !(now < deadline && now.date().year() <= deadline.date().year());
}

bool TfrmAnaForm::fnk_AcilisSuresiDoldu() {
    return acilisSuresiDoldu(ProgramInfo.sonGuncellemeTarih, platform::clock::now(),
                             platform::clock::random(kAcilisRastgeleAralik));
}

void TfrmAnaForm::durumCubuguYenile() {
    dbtxtSirketAdi->setText(fieldText(frmData ? frmData->AktifSirket : nullptr, "SirketAdi"));
    dbtxtKullaniciAdi->setText(fieldText(frmData ? frmData->AKtifUser : nullptr, "KullaniciAdi"));
}

void TfrmAnaForm::tmrDataCtrlTimer() {
    tmrDataCtrl->stop();
    if (AktifDizin.dir_appdataSkin_edonusum.isEmpty())
        return;
    for (const QLatin1String name : {dizin::kEFaturaOnizlemeTasarimi, dizin::kEFaturaGonderimTasarimi}) {
        const QString target = AktifDizin.dir_appdataSkin_edonusum + name;
        if (QFileInfo::exists(target))
            continue; // a company's copy is made once and never overwritten
        QFile source(dizin::tasarimSablonKlasoru(AktifDizin) + name);
        // Written aside and published whole: a kill never leaves a half copy that counts as made.
        if (source.open(QIODevice::ReadOnly))
            platform::files::writeNew(target, source.readAll());
    }
}

// ---- tabs --------------------------------------------------------------------------------------

TTabSheet* TfrmAnaForm::fnk_TabFindName(const QString& vTabSheetName) const {
    for (int i = 0; i < pageCtrlMain->count(); ++i) {
        QWidget* page = pageCtrlMain->widget(i);
        if (page != nullptr && page->objectName() == vTabSheetName)
            return qobject_cast<TTabSheet*>(page);
    }
    return nullptr;
}

TTabSheet* TfrmAnaForm::fnk_TabFind(const QWidget* myform) const {
    if (myform == nullptr || myform->objectName().isEmpty())
        return nullptr;
    return fnk_TabFindName(kTabPrefix + myform->objectName());
}

void TfrmAnaForm::fnk_TabForm_Show(QWidget* myform, bool AutoShow) {
    Q_UNUSED(AutoShow);
    if (myform == nullptr)
        return;
    if (TTabSheet* sheet = fnk_TabFind(myform)) {
        sheet->dock(myform);
        pageCtrlMain->setCurrentWidget(sheet);
        return;
    }
    auto* sheet = new TTabSheet(kTabPrefix + myform->objectName(), pageCtrlMain);
    pageCtrlMain->addTab(sheet, myform->windowTitle());
    // As a child of the sheet the form gets a show event each time its tab is selected, which
    // runs the form's own show handler as the sheet's show event did.
    sheet->dock(myform);
    sheet->setToolTip(myform->toolTip());
    pageCtrlMain->setCurrentWidget(sheet);
}

QWidget* TfrmAnaForm::tabFormu(const QWidget* page) const {
    if (page == nullptr || page == tabmain_start || !page->objectName().startsWith(kTabPrefix))
        return nullptr;
    return qobject_cast<QWidget*>(shell::findAppForm(page->objectName().mid(kTabPrefix.size())));
}

bool TfrmAnaForm::pageCtrlMainCanClose(int index) {
    QPointer<QWidget> page = pageCtrlMain->widget(index);
    QPointer<QWidget> form = tabFormu(page);
    if (form == nullptr)
        return false; // no question: the tab stays
    const int answer = fnk_AskDialog(form->windowTitle() + QStringLiteral("\rKapatmak istiyor musunuz?"),
                                     DialogType::Confirmation, platform::dialogs::kEvetHayir);
    // The questions' own message loops may have moved, closed or freed the tab or its form.
    if (answer != platform::dialogs::mrYes || page == nullptr || form == nullptr)
        return false;
    // A form with work being typed asks about it first and may stay.
    if (!formKapatilabilir(form) || page == nullptr || form == nullptr)
        return false;
    index = pageCtrlMain->indexOf(page);
    if (index < 0)
        return false;
    if (form->isVisible())
        form->close();
    if (auto* sheet = qobject_cast<TTabSheet*>(page.data()))
        sheet->release(form); // the form outlives its tab
    pageCtrlMain->removeTab(index);
    delete page.data();
    return true;
}

void TfrmAnaForm::fnk_TabForm_Close(QWidget* myform) {
    TTabSheet* sheet = fnk_TabFind(myform);
    if (sheet == nullptr)
        return;
    // The same path as the tab's own close button, question included.
    const int index = pageCtrlMain->indexOf(sheet);
    if (index >= 0)
        pageCtrlMainCanClose(index);
}

void TfrmAnaForm::fnk_TabReCreate(const QString& vFormName) {
    QPointer<TTabSheet> sheet = fnk_TabFindName(kTabPrefix + vFormName);
    QPointer<QObject> form = shell::findAppForm(vFormName);
    if (form)
        delete form.data(); // also leaves its sheet when it is docked there
    if (sheet)
        delete sheet.data();
}

void TfrmAnaForm::pageCtrlMainChange(int index) {
    const bool modulePage = pageCtrlMain->widget(index) != tabmain_start;
    pnlTabMenu->setVisible(modulePage);
    btnMainMenu->setVisible(modulePage);
    if (modulePage) {
        FormResize();
        pnlTabMenu->raise();
    }
}

void TfrmAnaForm::rebuildTabList() {
    QMenu* menu = btnTabListesi->menu();
    menu->clear();
    for (int i = 0; i < pageCtrlMain->count(); ++i) {
        QAction* action = menu->addAction(pageCtrlMain->tabText(i).trimmed());
        action->setCheckable(true);
        action->setChecked(i == pageCtrlMain->currentIndex());
        QPointer<QWidget> page = pageCtrlMain->widget(i);
        connect(action, &QAction::triggered, this, [this, page] {
            if (page)
                pageCtrlMain->setCurrentWidget(page);
        });
    }
}

void TfrmAnaForm::tabmain_startShow() {
    auto& ep = shell::entryPoints();
    if (ep.dashboardStartTabShown)
        ep.dashboardStartTabShown();
}

// ---- window behaviour --------------------------------------------------------------------------

void TfrmAnaForm::btnFormResize() {
    // Maximised, the window system gives a frameless window the work area (the task bar stays
    // visible); setting the geometry here would drop the maximised state. Otherwise it keeps to
    // the top edge.
    const QScreen* s = screen();
    const QRect work = s ? s->availableGeometry() : QRect();
    if (work.isValid() && !isMaximized() && !isMinimized() && y() != work.top())
        move(x(), work.top());
    // Restored, it keeps its own size only as far as the screen allows.
    if (!isMaximized() && !isMinimized() && !isFullScreen())
        platform::dialogs::fitToScreen(this);
    pnlToolbar1->adjustSize();
    pnlToolbar1->move(width() - pnlToolbar1->width(), 0);
    pnlToolbar1->raise();
    pnlToolbar1->show();
    btnWinState->setIcon(style()->standardIcon(isMaximized() ? QStyle::SP_TitleBarNormalButton
                                                             : QStyle::SP_TitleBarMaxButton));
}

void TfrmAnaForm::FormResize() {
    btnFormResize();
    const int height = kMenuButtonSize + (pnlMainFormTitle->isVisible() ? pnlMainFormTitle->height() : 0);
    pnlTabMenu->setGeometry(0, 0, kMenuButtonSize, height);
    btnMainMenu->setGeometry(0, height - kMenuButtonSize, kMenuButtonSize, kMenuButtonSize);
    // The menu button floats over the top left corner of the module area: a docked screen starts
    // below its reach, so the screen's first button and its header are never covered.
    if (QWidget* first = pageCtrlMain->widget(0); first != nullptr && first->parentWidget() != nullptr) {
        const int top = first->parentWidget()->mapTo(this, QPoint(0, 0)).y();
        const int inset = std::max(0, height - top);
        for (int i = 0; i < pageCtrlMain->count(); ++i)
            if (auto* sheet = qobject_cast<TTabSheet*>(pageCtrlMain->widget(i));
                sheet && sheet != tabmain_start)
                sheet->layout()->setContentsMargins(0, inset, 0, 0);
    }
}

void TfrmAnaForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

bool TfrmAnaForm::pageCtrlMainMouseDown() {
    if (isMaximized())
        return false;
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
    return true;
}

void TfrmAnaForm::btnWinStateClick() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TfrmAnaForm::btnMinimizeClick() {
    showMinimized();
}

void TfrmAnaForm::btnKapatFullClick() {
    close();
}

void TfrmAnaForm::btnAyarlarClick() {
    m_log.call(shell::entryPoints().settingsFormShow, {"FrmAyarlar (ayarlar formu)", "ayarlar açılamadı"});
}

void TfrmAnaForm::FormKeyDown(int key) {
    if (key != Qt::Key_F11)
        return;
    m_log.call(shell::entryPoints().dashboardShowStatusPage,
               {"frmContent.tab_durumInfo", "durum sayfası gösterilemedi"});
}

bool TfrmAnaForm::FormCloseQuery() {
    if (fnk_AskDialog(QStringLiteral("Programı Kapatmak İstediğinize Emin misiniz?\r"), DialogType::Warning,
                      platform::dialogs::kEvetHayir) != platform::dialogs::mrYes)
        return false;
    // Every docked form with work being typed asks about it; one that stays keeps the program open
    // and is brought to the front.
    for (int i = 0; i < pageCtrlMain->count(); ++i) {
        QPointer<QWidget> page = pageCtrlMain->widget(i);
        QWidget* form = tabFormu(page);
        if (form != nullptr && !formKapatilabilir(form)) {
            if (page != nullptr)
                pageCtrlMain->setCurrentWidget(page);
            return false;
        }
    }
    return true;
}

bool TfrmAnaForm::formKapatilabilir(QWidget* form) {
    // A form says so with an invokable "bool kapatilabilir()"; one without it has nothing to ask.
    QPointer<QWidget> f = form;
    const int method = form->metaObject()->indexOfMethod("kapatilabilir()");
    if (method < 0)
        return true;
    bool sonuc = true;
    form->metaObject()->method(method).invoke(form, Qt::DirectConnection, Q_RETURN_ARG(bool, sonuc));
    return sonuc && f != nullptr;
}

void TfrmAnaForm::closeEvent(QCloseEvent* event) {
    if (m_programEndRequested || FormCloseQuery()) {
        event->accept();
        emit programClosed();
    } else {
        event->ignore();
    }
}

bool TfrmAnaForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (widget != nullptr && widget->window() == this && key == Qt::Key_F11) {
            FormKeyDown(Qt::Key_F11);
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (watched == TreeViewMenu || watched == TreeViewAltMenu)) {
            // Enter takes the row under the keyboard cursor, also the one a newly opened panel
            // starts on before any arrow key selected it.
            auto* tree = static_cast<QTreeWidget*>(watched);
            if (QTreeWidgetItem* current = tree->currentItem(); current != nullptr && !current->isSelected())
                tree->setCurrentItem(current);
            if (watched == TreeViewMenu)
                TreeViewMenuClick();
            else
                TreeViewAltMenuClick();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if ((watched == lbldurumapp || watched == lblBuildName) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            lbldurumappClick();
            return true;
        }
        break;
    case QEvent::Show:
        if (watched == tabmain_start)
            tabmain_startShow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- updater -----------------------------------------------------------------------------------

QString TfrmAnaForm::gorvalinPath() const {
    return AktifDizin.dir_Root.isEmpty() ? m_programFolder + QStringLiteral("Gorvalin")
                                         : AktifDizin.dir_Root + QStringLiteral("Gorvalin");
}

bool TfrmAnaForm::lbldurumappClick() {
    const int answer =
        fnk_AskDialog(QStringLiteral("Güncelleme programı açılacak.\rİşleme devam etmek istiyor "
                                     "musunuz?\r"),
                      DialogType::Confirmation, platform::dialogs::kEvetHayir);
    if (answer != platform::dialogs::mrYes)
        return false;

    // By its absolute path in the program folder, never by a bare name resolved elsewhere.
    const QString path = gorvalinPath();
    const QFileInfo info(path);
    if (!info.isFile()) {
        platform::dialogs::showMessage(
            QStringLiteral("Güncelleme programı bulunamadı:\r%1").arg(QDir::toNativeSeparators(path)),
            DialogType::Error);
        return false;
    }
    if (!info.isExecutable()) {
        platform::dialogs::showMessage(
            QStringLiteral("Güncelleme programı çalıştırılamıyor:\r%1").arg(QDir::toNativeSeparators(path)),
            DialogType::Error);
        return false;
    }
    if (fnk_IsProcessRunning(path))
        fnk_KillProcess(path);
    const int result = fnk_ShellOpen(path, QString(), QString());
    if (result <= 32) {
        platform::dialogs::showMessage(
            QStringLiteral("Güncelleme programı başlatılamadı:\r%1").arg(QDir::toNativeSeparators(path)),
            DialogType::Error);
        return false;
    }
    log(QStringLiteral("Güncelleme programı başlatıldı: ") + path);
    return true;
}
