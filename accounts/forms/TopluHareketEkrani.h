#pragma once
// What the two bulk movement lists share: the filter panel (search text and its fields, direction,
// payment kind, two date ranges, the chosen accounts, the currency, the result count), the one
// search of topluhareket, the read-only movement grid with the operation text, the description and
// the running balance per currency, and the delete, export and close of the tool bar. Each list
// adds its own columns, choices and actions.

#include "accounts/ParaBirimBakiye.h"
#include "accounts/TopluHareket.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
struct GridColumn;
} // namespace platform::grid

class TopluHareketEkrani : public QWidget {
    Q_OBJECT
public:
    ~TopluHareketEkrani() override;

    // The description column: the stored text, or for a row without one the automatic text.
    static inline const QString kAciklama = QStringLiteral("HSB_ACIKLAMA");

    // ---- operations (buttons and timers, public so that tests drive them) ---------------------
    void fnk_AramaYap();        // "ARAMA YAP": the search, then the running balance
    void tmrAramaBaslatTimer(); // stops itself and searches
    void fnk_Bakiye();          // the running balance over the grid as displayed
    void btnKayitSilClick();    // "KAYIT SİL"
    void btnDisaAktarClick();
    void btnKapatClick();
    void btnCariEkleClick();    // the accounts through the multi-select picker
    void btnCariTemizleClick(); // empties both account lists
    void btnCariProfilClick();  // the button of "CARİ UNVAN": the row's account profile

    // The search as the filter panel gives it.
    topluhareket::Filtre filtre() const;
    // The running balance of a displayed row of the grid; null when the pass gave it none.
    QVariant bakiyeOf(int gridRow) const;
    // The chosen accounts' ids, from the hidden list.
    QList<int> cariIDleri() const;
    // The stored row under the mouse; -1 for none (or a list that does not follow it).
    int fareSatiri() const { return m_fareSatiri; }
    // The current row's movement id; 0 without one.
    int currentHareketID() const;

    // ---- datasets ----------------------------------------------------------------------------
    platform::db::Query* hareketQuery() const { return m_hareket; }

    // ---- title and tool bar ------------------------------------------------------------------
    QWidget* pnlTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QToolButton* btnAramaYap = nullptr;
    QToolButton* btnDuzelt = nullptr;
    QToolButton* btnKayitSil = nullptr;
    QToolButton* btnDisaAktar = nullptr;
    QToolButton* btnKapat = nullptr;

    // ---- filter panel ------------------------------------------------------------------------
    QTabWidget* pgAramaSecenek = nullptr; // "Arama Seçenekleri", "Devam"
    QLineEdit* EdtAraBul = nullptr;
    QCheckBox* cbAraUnvan = nullptr;
    QCheckBox* cbAraEvrakNo = nullptr;
    QCheckBox* cbaraAciklama = nullptr;
    QGroupBox* RDIslemTuru = nullptr;
    QList<QRadioButton*> RDIslemTuruItems;
    QGroupBox* RDOdemeSekli = nullptr;
    QList<QRadioButton*> RDOdemeSekliItems;
    QGroupBox* CBFiltreKayitTarih = nullptr;
    QDateEdit* EDTBaslaTarih = nullptr;
    QDateEdit* EdtBitisTarih = nullptr;
    QGroupBox* grpIkinciTarih = nullptr; // the due date, or the payment date
    QDateEdit* EDTIkinciBasla = nullptr;
    QDateEdit* EdtIkinciBitis = nullptr;
    QListWidget* lstCariUnvan = nullptr; // "LİSTELENECEK CARİLER": the titles
    QListWidget* lstCariID = nullptr;    // hidden: their ids
    QToolButton* btnCariEkle = nullptr;
    QToolButton* btnCariTemizle = nullptr;
    QComboBox* lbox_parabirimlist = nullptr;
    QSpinBox* edt_SonucSayisi = nullptr;

    platform::grid::GridView* DBGCxCariHareket = nullptr;
    QTimer* tmrAramaBaslat = nullptr; // 500 ms, one shot

    // What one list is: the object and dataset names, its texts and its choices.
    struct Tanim {
        const char* formAdi;
        const char* hareketAdi;     // the movement dataset's name
        QString baslik;             // the caption
        QStringList islemTurleri;   // "İŞLEM TÜRÜ" items
        QStringList odemeSekilleri; // "ÖDEME ŞEKLİ" items
        bool odemeSekliDevamda;     // on the "Devam" tab
        const char* ikinciTarihAdi;
        QString ikinciTarihBaslik;
        topluhareket::Liste liste;
        parabirimbakiye::Isaret isaret;
        bool tiklamaArar; // the payment kinds and the account buttons start the search timer
    };

protected:
    TopluHareketEkrani(const Tanim& tanim, QWidget* parent);

    // The grid's columns in the settings' amount format.
    virtual QList<platform::grid::GridColumn> kolonlar(const QString& format) const = 0;
    // The payment code of the chosen "ÖDEME ŞEKLİ" item; -1 for none.
    virtual int odemeKodu() const = 0;
    // What the list adds to the search (the account list's types).
    virtual void filtreEkle(topluhareket::Filtre& f) const { Q_UNUSED(f) }
    // After each running balance pass, with its totals.
    virtual void bakiyeSonrasi(const parabirimbakiye::Sonuc& sonuc) { Q_UNUSED(sonuc) }

    // The preparation every show does: the filter tab forward, the currency list, both date groups
    // unticked on the current month, the sort, maximised, the search timer started.
    void gosterimHazirla();
    // The grid's columns, read-only editing and formats.
    void gridAyarla();
    // The row under the mouse takes the hover colours of the shared style.
    void satirIzle();
    void reloadOn(int cariHareketId);
    bool satirVar() const;
    // With a current row: `islem` on its movement id, then that row read again.
    void satirIslemi(const std::function<void(int cariHareketId)>& islem);
    static int secilenIndex(const QList<QRadioButton*>& items);
    // The lists' column kinds: an amount 90 wide in `format`, and a hidden column.
    static platform::grid::GridColumn tutarKolonu(const QString& alan, const QString& baslik,
                                                  const QString& format, bool gorunur = true);
    static platform::grid::GridColumn gizliKolon(const char* alan, const char* baslik);

    // Layout slots the lists fill: the tool bar row (before "KAPAT") and the "Devam" tab.
    QHBoxLayout* toolBarLayout = nullptr;
    QVBoxLayout* devamLayout = nullptr;
    QVBoxLayout* aramaLayout = nullptr;

    platform::db::Query* m_hareket = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariant movementCell(int sourceRow, int column, int role) const;
    void buildControls();
    void buildFilter(QWidget* page);
    void profilButonuKur(); // the button inside the "CARİ UNVAN" cells

    Tanim m_tanim;
    std::optional<carihareket::Statement> m_sonArama; // the last search that opened
    int m_fareSatiri = -1;                            // the stored row under the mouse; -1: none
    bool m_satirIzle = false;
    std::vector<std::optional<parabirimbakiye::SatirBakiye>> m_bakiye;
};
