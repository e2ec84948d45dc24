#pragma once
// The dashboard in the main window's start tab: three shortcut buttons, the local pages in
// embedded browsers (they read the data files written by shell/AnaSayfaVeri), the agenda over
// the main-prefix FAJANDA table, the information strip from the maker's service and the status
// page. Everything runs from timers on the UI thread; tests call the timer slots.

#include <QDateTime>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace platform::browser {
class BrowserView;
}
namespace platform::db {
class Query;
}

class TfrmContent : public QWidget {
    Q_OBJECT
public:
    explicit TfrmContent(QWidget* parent = nullptr);
    ~TfrmContent() override;

    // The four browsers, and with them the browser engine, once: the dashboard is shown only after
    // the login, and the engine costs the start half a second and a hundred megabytes (its library
    // is loaded with the first view). Showing the form builds them, and so does every operation
    // that loads a page.
    void tarayicilariKur();
    bool tarayicilarKuruldu() const { return WebMain != nullptr; }

    // Hidden operations the main window and the timers run.
    void btnCreateAyar();    // the chart years
    void btnAc_WebStart();   // the start page
    void btnUpdateAnaHTML(); // the information strip
    void btn_JSON_Main();    // "data-start.dat"; throws DbError
    void btn_WEB_Cari();     // the eight chart files of the chosen year; throws DbError
    void btn_AcAjanda();     // load and position the agenda

    // Timer slots.
    void tmrBaslatTimer();
    void mainRefreshTimer();
    void tmrBaslatSonraTimer();
    // The main window's start tab was shown again.
    void startTabShown();
    // F11: the status page.
    void showStatusPage();

    void btnYenileClick();
    void btnCariEkleClick();
    void btnCariListeleClick();
    void btnBorcAlacakClick();
    void page_mainAltChange(int index);

    // ---- the agenda ----------------------------------------------------------------------------
    enum class AjandaGorunum { Gun, Hafta };
    struct AjandaOlayi {
        QString konu;     // Caption
        QString yer;      // Location
        QString aciklama; // Message
        QDateTime basla;
        QDateTime bitis;
        bool tumGun = false;
        bool tamamlandi = false;
    };
    void setAjandaGorunum(AjandaGorunum gorunum);
    AjandaGorunum ajandaGorunum() const { return m_gorunum; }
    void setAjandaTarih(const QDate& gun);
    // The events of the view (day or week of the chosen date), by start; their ids.
    QList<int> gorunenOlaylar() const;
    // Store through the agenda query; each returns false after reporting a failure.
    int ajandaEkle(const AjandaOlayi& olay); // the new id; 0 on failure
    bool ajandaDuzelt(int id, const AjandaOlayi& olay);
    bool ajandaTasi(int id, const QDateTime& yeniBasla); // the duration stays
    bool ajandaSil(int id);                              // asks first
    AjandaOlayi ajandaOlayi(int id) const;

    // Where the main window is asked (tests give their own answers).
    std::function<bool()> anaFormGorunur;
    std::function<bool()> baslangicSekmesiGorunur;
    std::function<int()> yenilemeSaniye; // the refresh setting, seconds

    // Top strip.
    QFrame* pnlUst = nullptr;
    QPushButton* btnCariEkle = nullptr;
    QPushButton* btnCariListele = nullptr;
    QPushButton* btnBorcAlacakEkle = nullptr;
    QFrame* pnl_Baslangic = nullptr;
    QTabWidget* page_mainAlt = nullptr;
    QWidget* tab_Start = nullptr;
    QWidget* tab_ajanda = nullptr;
    QWidget* tabweb_velmora = nullptr;
    QWidget* tab_yardim = nullptr;
    QWidget* tab_durumInfo = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    QFrame* pnlYil = nullptr;
    QPushButton* btnYenile = nullptr;
    QComboBox* cbchart_YEAR = nullptr;

    // Null until tarayicilariKur().
    platform::browser::BrowserView* WebMain = nullptr;
    platform::browser::BrowserView* WebGrafik = nullptr;
    platform::browser::BrowserView* WebYardim = nullptr;
    platform::browser::BrowserView* WebBilgi = nullptr; // remote content: no bridge, no local files

    // The agenda.
    QDateEdit* dtAjandaTarih = nullptr;
    QPushButton* btnGunGorunum = nullptr;
    QPushButton* btnHaftaGorunum = nullptr;
    QPushButton* btnAjandaYeni = nullptr;
    QPushButton* btnAjandaKaydet = nullptr;
    QPushButton* btnAjandaGeri = nullptr;
    QPushButton* btnAjandaIleri = nullptr;
    QPushButton* btnAjandaSil = nullptr;
    QTableWidget* Scheduler = nullptr;
    QLineEdit* edtKonu = nullptr;
    QLineEdit* edtYer = nullptr;
    QPlainTextEdit* mmAciklama = nullptr;
    QDateTimeEdit* dtBasla = nullptr;
    QDateTimeEdit* dtBitis = nullptr;
    QCheckBox* cbTumGun = nullptr;
    QCheckBox* cbTamamlandi = nullptr;
    platform::db::Query* AdoAjanda = nullptr;

    QTimer* tmrBaslat = nullptr;
    QTimer* mainRefresh = nullptr;
    QTimer* tmrBaslatSonra = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void buildBrowsers(); // in frmContentLayout.cpp
    void log(const QString& line);
    QString veriKlasoru() const;
    int seciliYil() const;
    void grafikSekmesi();
    void ajandaGoster();
    void ajandaSatirSecildi();
    void ajandaKaydetClick();
    void ajandaYeniClick();
    void ajandaKaydir(int gun);
    int seciliOlay() const;
    bool ajandaYaz(int id, const AjandaOlayi& olay);
    bool ajandaBul(int id) const;

    AjandaGorunum m_gorunum = AjandaGorunum::Gun;
    int m_duzenlenen = 0; // the event in the editor; 0: a new one
    int m_sonKayit = 0;   // the event stored last
};

inline TfrmContent* frmContent = nullptr;

namespace shell {
// Fills the dashboard's entry points of the main window.
void installDashboardEntryPoints();
} // namespace shell
