#pragma once
// The main window: start-up steps (creation, first showing, start timer), the tabbed module area
// into which the module forms are docked, the borderless window behaviour, the status bar and the
// start of the updater.

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include "shell/StartupSteps.h"

#include <functional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;
class QFrame;
class TPageTabBar;
class TTabSheet;

class TfrmAnaForm : public QWidget {
    Q_OBJECT
public:
    // `programFolder` is the folder of the program's executable; empty means the running one.
    // Construction runs FormCreate; a StartupError leaves it (the caller shows it and ends).
    explicit TfrmAnaForm(const QString& programFolder = {}, QWidget* parent = nullptr);
    ~TfrmAnaForm() override;

    // ---- tab operations -----------------------------------------------------------------------
    // Docks the form into its tab "pform_" + its name and brings the tab forward; AutoShow is
    // accepted and ignored. The caller shows the form afterwards.
    void fnk_TabForm_Show(QWidget* myform, bool AutoShow = true);
    TTabSheet* fnk_TabFind(const QWidget* myform) const;
    TTabSheet* fnk_TabFindName(const QString& vTabSheetName) const;
    // Closes the form's tab through the close question; nothing happens without a tab.
    void fnk_TabForm_Close(QWidget* myform);
    // Frees the tab "pform_" + vFormName and the application-owned form of that name, when they exist.
    void fnk_TabReCreate(const QString& vFormName);

    // ---- hidden operation buttons -------------------------------------------------------------
    void btnLoad_DevExp_Skin();
    void btn_SkinLoad();
    // Builds the top-level tree (once per run, after the login).
    void btn_MMenuCreate();
    void btnIlkKayitlar();
    void btnFormResize();
    void btnAppIniSave();

    // ---- tree menu (frmAnaFormMenu.cpp) --------------------------------------------------------
    static constexpr int kAltMenuWidth = 300;  // the sub-menu panel while it is open, wider for long captions
    static constexpr int kSideMenuWidth = 270; // the side menu, wider when a caption needs it
    static constexpr int kMenuInset = 3;       // each tree from its panel's edges
    // The top-level click: 6000 closes the window, a module id is dispatched, a group opens,
    // toggles or refills the sub-menu panel.
    void fnkMenuSECAltMenu(int MenuID);
    // The dispatcher: opens the id's screen (entryPoints().menuActions), or names a screen this
    // build does not have yet. 1 for the ids after which no sub-menu is wanted, else 0.
    int fnkMenuSEC(int MenuID);
    // A pop-up item: dispatches the item's menu id.
    void fnk_MainMenuFonk(QAction* item);
    // Clicks (and Enter) on the two trees, for their selected node; no node does nothing.
    void TreeViewMenuClick();
    void TreeViewAltMenuClick();
    // The menu id a node carries (-1 for a separator or no node).
    static int menuId(const QTreeWidgetItem* node);

    // ---- entry points run by the platform (public so that tests drive them) -------------------
    void FormCreate();
    void FormShow();
    void tmrShowTimer();
    void tmrDataCtrlTimer();
    // The program-close question; true when the program may close (only on "Evet", and when no
    // docked form with work being typed stays).
    bool FormCloseQuery();
    // The docked form's own question before it goes (work being typed); true when it may go.
    static bool formKapatilabilir(QWidget* form);
    void FormKeyDown(int key);
    void FormResize();
    // The page control's close question for the tab at `index`; on "Evet" the tab is closed and
    // freed (the form survives). Returns true when the tab was closed.
    bool pageCtrlMainCanClose(int index);
    void pageCtrlMainChange(int index);
    // A drag from the tab area: true when a window move was started (only when not maximised).
    bool pageCtrlMainMouseDown();
    void tabmain_startShow();
    void btnWinStateClick();
    void btnMinimizeClick();
    void btnKapatFullClick();
    void btnAyarlarClick();
    // Clicks of lbldurumapp / lblBuildName: the updater start. True when Gorvalin was started.
    bool lbldurumappClick();

    // The build-age test: false while the splash is still to be shown.
    static bool fnk_AcilisSuresiDoldu();
    // The same rule on given values (r = the draw, 0 to 129).
    static bool acilisSuresiDoldu(const QString& buildDate, const QDateTime& now, int r);

    // Refreshes the data-bound company and user names of the status bar.
    void durumCubuguYenile();

    // ---- start-up state ----------------------------------------------------------------------
    QString programFolder() const { return m_programFolder; }
    QString gorvalinPath() const;
    // Lines telling which start-up step ran, was skipped or is still missing.
    const QStringList& startupLog() const { return m_log.lines(); }
    bool isConnected() const { return m_connected; }
    // The group whose items the sub-menu panel holds; 0 before the first group.
    int altMenuGrup() const { return m_altMenuGrup; }

    // Ends the program at once (no question, nothing saved). By default QCoreApplication::exit;
    // tests install their own handler.
    void endProgram(int exitCode);
    // SIGTERM / SIGINT: the window closes as by its close button, without the close question; the
    // start-up steps still to come are skipped. Exit code 0. A second signal changes nothing.
    void closeBySignal(int signalNumber);
    void setProgramEndHandler(std::function<void(int)> handler) { m_programEndHandler = std::move(handler); }
    bool programEndRequested() const { return m_programEndRequested; }
    int programExitCode() const { return m_programExitCode; }

    // ---- controls ----------------------------------------------------------------------------
    QLabel* pnlMainFormTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QTabWidget* pageCtrlMain = nullptr;
    TTabSheet* tabmain_start = nullptr;
    QFrame* pnlContent = nullptr;
    QLabel* lblBaslangicDurumu = nullptr; // start-up state shown until the dashboard is docked
    QFrame* SVMenu = nullptr;
    QTreeWidget* TreeViewMenu = nullptr;
    QFrame* pnlAltMenu = nullptr;
    QLabel* lbl_altMenu = nullptr;
    QLabel* lbl_altmenu_bilgi = nullptr;
    QTreeWidget* TreeViewAltMenu = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    QToolButton* btnTabListesi = nullptr;

    QFrame* pnlAltPanel = nullptr;
    QLabel* lblProgramAdi_Alt = nullptr;
    QLabel* lblSirketAdi_Baslik = nullptr;
    QLabel* dbtxtSirketAdi = nullptr;
    QLabel* lblKullanici_Baslik = nullptr;
    QLabel* dbtxtKullaniciAdi = nullptr;
    QLabel* lbldurumapp = nullptr;
    QLabel* lblBuildName = nullptr;
    QToolButton* btnAyarlar = nullptr;

    QFrame* pnlToolbar1 = nullptr;
    QToolButton* btnKapatFull = nullptr;
    QToolButton* btnMinimize = nullptr;
    QToolButton* btnWinState = nullptr;

    QFrame* pnlTabMenu = nullptr;
    QToolButton* btnMainMenu = nullptr;
    QMenu* popMainMenu = nullptr;
    QMenu* CariHesap1 = nullptr; // the pop-up's parent item "Cari Hesap"
    QAction* YeniCariEkle1 = nullptr;
    QAction* CariHareketler1 = nullptr;
    QAction* BorAlacakRaporlar1 = nullptr;
    QAction* N1 = nullptr;

    QTimer* tmrShow = nullptr;
    QTimer* tmrDataCtrl = nullptr;

signals:
    // The window closed after the close question: the program ends.
    void programClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, in frmAnaFormLayout.cpp.
    void buildControls();
    void buildStatusBar();
    void buildToolStrip();
    void buildPopupMenu();
    void connectMenu();
    QString menuCaption(const QString& section, const QString& key, const QString& defaultText);
    void fitSideMenu();
    void dispatchGuarded(int MenuID, const std::function<void()>& run);
    void reloadActiveRow(const char* query, const char* keyField);
    void connectSignals();
    void log(const QString& line);
    void showState(const QString& line);
    void runStartTimerSteps();
    // Runs start-up steps; any failure is shown and ends the program (never a dead main window).
    void runStartupSteps(const std::function<void()>& steps);
    void startupFailed(const QString& message);
    void rebuildTabList();
    // The form docked in a page of the main tabs; none for the start page or any other page.
    QWidget* tabFormu(const QWidget* page) const;

    QString m_programFolder;
    shell::StartupLog m_log;
    QStringList m_stateLines;
    int m_altMenuGrup = 0;     // the group the sub-menu panel shows (its tag)
    QColor m_altMenuYaziRengi; // the sub-menu's font colour once the skin is applied
    bool m_formShowDone = false;
    bool m_connected = false;
    bool m_programEndRequested = false;
    int m_programExitCode = 0;
    std::function<void(int)> m_programEndHandler;
    TPageTabBar* m_tabBar = nullptr;
};

inline TfrmAnaForm* frmAnaForm = nullptr;
