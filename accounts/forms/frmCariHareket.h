#pragma once
// The account statement, docked as a tab: an account pane to search and choose a current account,
// the chosen account's card and per-currency balances, and the grid of its movements with a
// running balance. Type-0 movements are typed straight into the grid; other entries go through
// the movement entry and the payment form. Delete and edit dispatch by the movement's type and
// also serve the bulk movement lists and the movement entry.

#include "accounts/forms/HareketEkrani.h"
#include "accounts/forms/ListeParts.h"
#include "types/zvk_types.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QButtonGroup;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace platform::db {
class Query;
}

class TfrmCariHareket : public HareketEkrani {
    Q_OBJECT
public:
    explicit TfrmCariHareket(QWidget* parent = nullptr);
    ~TfrmCariHareket() override;

    // Stores the account (0 = all accounts; the other two arguments are stored and never read),
    // fills the currency filter, shows "BAKİYELER  ", applies the settings and shows the form. The
    // caller has docked it as a tab. Returns 0.
    int fnk_ShowForm(int vCariID, int vCariHareketID = 0, tfFormAcIT vFormAcIT = faitDefault);
    // Fills the pane with the account given to fnk_ShowForm and loads it. The argument is not read.
    void fnkAnaCariAc(int vCariID);

    // Deletes the current movement of any open dataset with a CariHareketID field, by its type,
    // after the question of that type. Callers reload their dataset afterwards. Returns 0.
    static int FNK_CariHarSil(platform::db::Query* adoCariHar);
    // Edits the movement by its type: type 0 in the movement entry, the others ask or tell only
    // (hareketduzelt::duzelt, which the movement entry calls too).
    static void FNK_CariHarDUZELT(int vCariHareketID);

    // ---- operations (buttons, menu items and timers, public so that tests drive them) --------
    void btnAyarUygula();             // hidden: layout, grid mode, amount formats, edition switches
    void tmrAramaTimer() override;    // the account pane search
    void tmrBakiyeTimer() override;   // running balance, then the balance query
    void fnk_LoadAccount();           // the pane's current account into fdCariKart, then LİSTELE
    void btnListeleClick() override;  // "LİSTELE"
    void fnk_Bakiye();                // the running balance over the grid as displayed
    void btnKaydetClick();            // "  KAYDET  "
    void btnDuzeltClick() override;   // "  DÜZELT  "
    void btnKayitSilClick() override; // " KAYIT SİL "
    void btnDisaAktarClick() override;
    void mnuBorcAlacakEkleClick();
    void mnuKasaTahsilatEkleClick();
    void mnuDekontYazdirClick();
    void btnEvrakNoClick(); // the "EVRAK NO" ellipsis
    // A new row for typing (the grid's new-item row, the mouse entering an empty grid).
    void fnk_YeniSatir();
    // The report items, by their template (resources' "cari\..." name); the item texts are the menu's.
    void fnk_RaporYazdir(const QString& menuText);
    void btnCariEkleClick();
    void btnCariDuzeltClick();
    void btnCariSilClick();
    // Called when the tab closes: stores the layout, forgets the account and the first showing.
    void fnk_FormClose() override;

    int aktifCariID() const { return m_cariID; }
    // The statement currency and the last total of the running balance; the pass's success.
    QString bakiyeParaBirimi() const { return m_bakiyePB; }
    double bakiyeToplam() const { return m_bakiyeToplam; }
    bool bakiyeTamam() const { return m_bakiyeOK; }
    // The running balance of a displayed row of the grid; null when the pass left it empty.
    QVariant bakiyeOf(int gridRow) const;

    // The picture cell of a pane row (stored row): its card's picture as a 45 x 45 circle (the
    // default account picture when the file is missing), or without one its kind's icon.
    QImage paneResmi(int sourceRow) const;

    // The report menu's item texts, in order.
    static const QStringList& raporMenuleri();

    // ---- datasets ----------------------------------------------------------------------------
    platform::db::Query* fdAnaCariKart = nullptr;
    platform::db::Query* fdCariKart = nullptr;
    platform::db::Query* ADOHareketCH = nullptr;
    platform::db::Query* hsbCariBakiye = nullptr;
    platform::db::Query* adoFatKalem = nullptr;

    // ---- account pane ------------------------------------------------------------------------
    QWidget* pnlCariListe = nullptr;   // its search box and options panel in HareketEkrani
    listeparts::AramaAlanlari arama{}; // the search box and the options, without currency or dates
    QSpinBox* spnSonucSayisi = nullptr;
    platform::grid::GridView* grdAnaCari = nullptr;
    QToolButton* imgCariEkle = nullptr;
    QToolButton* imgCariDuzelt = nullptr;
    QToolButton* imgCariSil = nullptr;

    // ---- account panel -----------------------------------------------------------------------
    QLabel* lblUnvan = nullptr;
    QLabel* lblSehirIlce = nullptr;
    QLabel* lblTelefon = nullptr;
    QLabel* imgProfil = nullptr;
    QTabWidget* pgBakiye = nullptr;
    QWidget* tabBakiyeler = nullptr;
    QWidget* tabAyrinti = nullptr;
    QLabel* lblBorcBakiye = nullptr;
    QLabel* lblAlacakBakiye = nullptr;
    QLabel* lblDurum = nullptr;
    // grdBakiye: on "Ayrıntı"

    // ---- tool bar ----------------------------------------------------------------------------
    QToolButton* btnYeniGiris = nullptr;
    QMenu* popYeniGiris = nullptr;
    QAction* mnuBorcAlacakEkle = nullptr;
    QAction* mnuKasaTahsilatEkle = nullptr;
    QToolButton* btnKaydet = nullptr;
    QMenu* popYazdir = nullptr;

    // ---- movement search panel ---------------------------------------------------------------
    QGroupBox* grpVadeAralik = nullptr; // exists, never shown
    QDateEdit* dtVadeBaslangic = nullptr;
    QDateEdit* dtVadeBitis = nullptr;
    QButtonGroup* rgOdemeSekli = nullptr;

    // ---- movement grid -----------------------------------------------------------------------
    platform::grid::GridView* grdHareket = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShow() override;
    void shownAgain() override;

private:
    struct Private;
    Private* d = nullptr;

    // The controls, in frmCariHareketLayout.cpp.
    void buildControls();
    void buildPane(QWidget* parent);
    void buildToolBar(QWidget* parent) override;
    void buildSearchPanel(QWidget* parent) override;
    void buildMovementGrid(QWidget* parent);
    void reloadOn(int cariHareketId);
    bool dropPendingRow();
    void beforePost();
    void afterPost();
    void fillBalancePanel();
    bool inlineEditable(int sourceRow) const;
    QVariant paneCell(int sourceRow, int role) const;
    QVariant movementCell(int sourceRow, int column, int role) const;

    int m_cariID = 0;
    int m_cariHareketID = 0;
    tfFormAcIT m_formAcIT = faitDefault;
    QString m_bakiyePB;
    double m_bakiyeToplam = 0.0;
    bool m_bakiyeOK = false;
};

inline TfrmCariHareket* frmCariHareket = nullptr;
