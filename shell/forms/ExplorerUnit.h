#pragma once
// The browser window: local HTML files (e-invoice previews) and the maker's pages opened with a
// form post. It keeps its own history of addresses, shows the status text and the progress, takes
// the page's title as its caption, prints and previews, and hands every new-window request to the
// system's browser (http and https only).

#include "platform/browser/BrowserHistory.h"
#include "platform/browser/FormPost.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace platform::browser {
class ExplorerView;
}

class TFrmExplorer : public QDialog {
    Q_OBJECT
public:
    explicit TFrmExplorer(QWidget* parent = nullptr);
    ~TFrmExplorer() override;

    // Navigates to the address and shows the window without waiting. The pages it shows (e-invoice
    // previews) run in a profile of their own without the bridge: a local page reaches no local
    // file but itself, its own links and scripts included; the window's buttons go back to the
    // pages it was sent to.
    void fnk_GoToURL(const QString& url);
    // Outside content (HTML the integrator sent), shown the same way.
    void showOutsideContent(const QString& url);
    // The form post: navigates with the request, maximised and modal.
    int postForm(const QUrl& url, const platform::browser::FormFields& fields);

    void btnGeriClick();
    void btnIleriClick();
    void btnYenileClick();
    void btnOnizlemeClick(); // " BASKI ÖNİZLEME "
    void mnYazdirClick();    // "Yazdır"

    const platform::browser::BrowserHistory& history() const { return m_history; }
    // Called before every navigation the engine starts, frames included.
    void beforeNavigate(const QUrl& url);
    // Whether the page may go to the address by itself (a local page: only to its own file).
    bool mayShow(const QUrl& url) const;

    platform::browser::ExplorerView* WebBrowser1 = nullptr;
    QFrame* PNLAdres = nullptr;
    QComboBox* URLs = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* LBLStatus = nullptr;
    QProgressBar* SayacWeb = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QWidget* TBSayfa = nullptr;
    QPushButton* btnGeri = nullptr;
    QPushButton* btnIleri = nullptr;
    QPushButton* btnYenile = nullptr;
    QPushButton* btnOnizleme = nullptr;
    QPushButton* btnKapat = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void allowOnly(const QString& address);
    void navigate(const QString& address);
    void updateButtons();

    platform::browser::BrowserHistory m_history;
    QString m_shownFile; // the one local file the page may load
    bool m_local = false;
};

inline TFrmExplorer* FrmExplorer = nullptr;
// The browser window, created when FrmExplorer is empty.
TFrmExplorer* frmExplorer();
