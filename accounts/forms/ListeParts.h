#pragma once
// What the account and cash/bank lists, the monthly report and the pickers share: the classes
// their headers (and the cards') name, and the pieces of their layout and of their list handling that they
// build the same way (title panel, print menu, search choices, currency and group combos, the
// filtered print, the close of a docked list).

#include "types/zvk_types.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QCheckBox;
class QDate;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QObject;
class QToolButton;
class QVBoxLayout;

namespace cariarama {
struct Filtre;
}
namespace platform::db {
class Params;
class Query;
} // namespace platform::db
namespace platform::grid {
class GridView;
struct GridColumn;
} // namespace platform::grid
namespace platform::report {
class Report;
}

namespace listeparts {

// A read-only column of a list grid.
platform::grid::GridColumn column(const QString& caption, const QString& field, int width,
                                  bool visible = true);

// The title panel "pnlTitle" with its label "lblTitle" (hidden by the forms in the tabbed window
// style).
QFrame* baslikPaneli(QWidget* parent, const QString& baslik, QLabel*& etiket);

// The report items of a print menu; each prints by its text.
void raporMenusu(QMenu* menu, const QStringList& raporlar, QObject* context,
                 const std::function<void(const QString& menuText)>& yazdir);
// "YAZDIR" ("btnYazdir") with its print menu, which opens at once.
QToolButton* yazdirButonu(QWidget* parent, const char* menuAdi, QMenu*& menu);

// The search fields of the account search, the first ("Cari Adı") ticked.
QListWidget* aramaKriterListesi(QWidget* parent, const char* name, int maxHeight);
// The indexes of the ticked search fields.
QList<int> isaretliKriterler(const QListWidget* liste);
// "VE" (AND) / "VEYA" (OR).
QComboBox* sorguKosulu(QWidget* parent, const char* name);
// The balance states to filter on, by their index.
QComboBox* bakiyeDurumu(QWidget* parent, const char* name);
// The account groups, "Tümü" (0) alone until the list drops down.
QComboBox* grupSecimi(QWidget* parent, const char* name);
// The groups as they are now, the chosen one kept ("Tümü" when it is gone); each time the list
// drops down.
void grupListesiniTazele(QComboBox* grup);

// The currencies for a search ("TÜMÜ" first), the chosen one kept when it is still listed.
void paraBirimleriniYukle(QComboBox* paraBirimleri);
// The chosen currency (its value, or its text without one); empty when the list holds fewer than
// two items, as one that was never loaded does.
QString secilenParaBirimi(const QComboBox* paraBirimleri);

// A warning in red under a list's search, wrapped and hidden until there is one; `kalin`: in bold.
QLabel* uyariEtiketi(QVBoxLayout* layout, QWidget* parent, const char* name, bool kalin);

// The grid's menu "popGrid", which a right click on the grid opens.
QMenu* gridMenusu(platform::grid::GridView* grid);

// A checkable date range group and its two dates, read into `acik`, `baslaTarih` and `bitisTarih`.
void tarihAraligiOku(const QGroupBox* grup, const QDateEdit* basla, const QDateEdit* bitis, bool& acik,
                     QDate& baslaTarih, QDate& bitisTarih);

// The account search controls the picker and the account lists share, each screen building them
// in its own layout (an owner value-initializes it); the currency combo and the date range are
// optional (none: every currency, no range).
struct AramaAlanlari {
    QLineEdit* metin;
    QListWidget* kriterler;
    QComboBox* kosul; // "VE" / "VEYA"
    QComboBox* grup;
    QCheckBox* eskiCariler;
    QCheckBox* devirCariler;
    QCheckBox* sikKullanilan;
    QComboBox* bakiyeDurumu;
    QComboBox* paraBirimi = nullptr;
    QGroupBox* tarih = nullptr; // checkable
    QDateEdit* basla = nullptr;
    QDateEdit* bitis = nullptr;
};
// What those controls hold, into `filtre` (what has no control stays as it is); "TÜMÜ" ("-") of the
// currency is no currency.
void aramaFiltresiniOku(const AramaAlanlari& alanlar, cariarama::Filtre& filtre);

// Prints the list as its grid filters it: the filter goes into the query for the report and comes
// off again. `veriler` registers the report's datasets and variables.
void filtreliYazdir(platform::grid::GridView* grid, platform::db::Query* liste, const QString& sablon,
                    const std::function<void(platform::report::Report& report)>& veriler);

// Opens a list on its statement over the main connection, through the query service (a failure
// has been shown and the list stays closed). True when it opened.
bool listeyiAc(platform::db::Query* liste, const QString& sql, const platform::db::Params& params);

// Reads the row whose `anahtar` is `id` again into an open list (a failure is shown). A closed list
// with `ara` is searched first and goes to that row; without it, it stays closed.
void satiriYenile(platform::db::Query* liste, const QString& anahtar, const QVariant& id,
                  const std::function<void()>& ara = {});

// The balance of an account list's row by the sign rule: CALC_BORCBAKIYESI, CALC_ALACAKBAKIYESI
// and CALC_BAKIYEDURUM from its HSB_Borc and HSB_Alacak. `bakiyeAlanlari` adds the three fields
// and computes them as the rows are read; a list with more calculated fields adds them itself
// and calls `bakiyeyiHesapla` from its own hook.
void bakiyeAlanlari(platform::db::Query* liste);
void bakiyeyiHesapla(platform::db::Query& satir);

// Controls beside their captions, one row each from `satir` on, the caption in `sutun`.
void etiketliSatirlar(QGridLayout* grid, QWidget* parent, int satir, int sutun,
                      std::initializer_list<std::pair<QString, QWidget*>> satirlar);

// The head of a cash/bank screen in rows 0 to 3 of `head`: the title "lblBaslik", the account's
// name "lblKasaAdi", then "lblAdres" and "lblAciklama" under their captions.
void kasaBasligi(QGridLayout* head, QWidget* parent, const QString& baslik, QLabel*& lblBaslik,
                 QLabel*& lblKasaAdi, QLabel*& lblAdres, QLabel*& lblAciklama);
// The current account of `liste` in that head; blank without one.
void kasaBilgisi(const platform::db::Query* liste, QLabel* lblKasaAdi, QLabel* lblAdres, QLabel* lblAciklama);
// The cash/bank balance group "KASA/BANKA BAKİYESİ": the grid "grdBakiye" on `bakiye`, without a
// footer; its columns the currency, then what came in, went out and is left, in `format`.
QGroupBox* kasaBakiyesi(QWidget* parent, platform::db::Query* bakiye, platform::grid::GridView*& grdBakiye);
void kasaBakiyeKolonlari(platform::grid::GridView* grdBakiye, const QString& format, int birimGenisligi,
                         int tutarGenisligi);

// The account card in its entry form, a new one for id 0; the id of the card it saved, 0 for none.
int cariKarti(int cariId, tfFormAcIT mod);

// A docked list closes its tab (a free-standing one, itself).
void listeyiKapat(QWidget* form);
// A list already shown comes to the front; another is shown.
void listeyiGoster(QWidget* form);

} // namespace listeparts

// The base of the docked account lists (the account list and the monthly report): the title panel,
// the tool bar's search, print, export and close, the search text, group and currency, the search
// timer, and the close of the tab, which stores what the list keeps.
class CariListeEkrani : public QWidget {
    Q_OBJECT
public:
    ~CariListeEkrani() override;

    virtual void tmrAramaBaslatTimer() = 0; // stops itself and searches
    virtual void fnk_FormClose() = 0;       // called when the tab closes
    void btnKapatClick();

    // ---- title and tool bar ------------------------------------------------------------------
    QWidget* pnlTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QToolButton* btnAramaYap = nullptr;
    QToolButton* btnDisaAktar = nullptr;
    QToolButton* btnYazdir = nullptr;
    QMenu* popYazdir = nullptr;
    QToolButton* btnKapat = nullptr;

    // ---- search ------------------------------------------------------------------------------
    QLineEdit* EdtAraBul = nullptr;
    QComboBox* cbAra_GrupList = nullptr;
    QComboBox* lbox_parabirimlist = nullptr;

    QTimer* tmrAramaBaslat = nullptr; // 500 ms, one shot

protected:
    CariListeEkrani(const char* ad, const QString& baslik, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    // A key released in the search text starts the search timer; a press on the group list
    // reads the groups again.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The form's layout with the title panel `baslik` and the tool bar in its first rows.
    QVBoxLayout* baslikVeAraclar(const QString& baslik);
    virtual void buildToolBar(QWidget* parent) = 0;
};
