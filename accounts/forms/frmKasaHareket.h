#pragma once
// The cash/bank movement screen, docked as a tab: a pane of the accounts of one kind (cash or
// bank), the chosen account's movements in a read-only grid with a running balance per currency,
// the account's cash balance with a warning when money left is negative, and the receipts and
// movement reports. Entry, editing and deletion go to the payment form and the account card.

#include "accounts/forms/HareketEkrani.h"
#include "types/zvk_types.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QCheckBox;
class QMenu;

namespace platform::db {
class Query;
}

class TfrmKasaHareket : public HareketEkrani {
    Q_OBJECT
public:
    explicit TfrmKasaHareket(QWidget* parent = nullptr);
    ~TfrmKasaHareket() override;

    // Sets the kind (1 cash, 2 bank; the texts of another kind stay as they were), the grid and
    // the formats, the currency filter, the captions and the print menu, and starts the account
    // search; the screen starts on the pane's first account. The caller has docked it as a tab.
    // The account id and the open mode take no part. Returns 0.
    int fnk_FormShow1(int vKasaID, int vKasaBankaTuru, tfFormAcIT vFormAcIT);

    // ---- operations (buttons, menu items and timers, public so that tests drive them) --------
    void tmrAramaTimer() override;   // the account search
    void tmrBakiyeTimer() override;  // the balance panel when one is owed, then the running balance
    void btnListeleClick() override; // "LİSTELE"
    void fnk_Bakiye();               // the running balance over the grid as displayed
    void fnk_BakiyePaneli();         // the cash balance of the chosen account, and the warning
    void btnYeniHareketClick();
    void btnDuzeltClick() override;
    void btnKayitSilClick() override;
    void btnDisaAktarClick() override;
    void mnuMakbuzClick(); // "Tahsilat / Tediye Makbuzu"
    // The report items, by their menu text.
    void fnk_RaporYazdir(const QString& menuText);
    void btnKasaEkleClick();
    void btnKasaDuzeltClick();
    void btnKasaSilClick();
    void fnk_FormClose() override;

    int kasaBankaTuru() const;
    // The running balance of a displayed row of the grid; null when the pass gave it none.
    QVariant bakiyeOf(int gridRow) const;
    // The screen's picture for every pane row: the default picture as a 45 x 45 circle.
    QImage paneResmi() const;

    // The print menus' item texts, in order, for a kind (1 cash, 2 bank).
    static QStringList raporMenuleri(int kasaBankaTuru);
    // The warning shown when the first balance currency's money left is below -0.1.
    static QString eksiBakiyeUyarisi();
    static bool eksiBakiyeMi(double kalanTutar);

    // ---- datasets ----------------------------------------------------------------------------
    platform::db::Query* fdqKasaBankList = nullptr; // the account pane
    platform::db::Query* adoHareketCH = nullptr;    // the movements
    platform::db::Query* hsbKasaBakiye = nullptr;   // the cash balance

    // ---- account pane (its search box and options in HareketEkrani) ---------------------------
    QToolButton* btnAra = nullptr;
    QCheckBox* chkKartAdiAra = nullptr;
    QCheckBox* chkAciklamaAra = nullptr;
    QCheckBox* chkEvrakNoAra = nullptr;
    platform::grid::GridView* grdKasaBankList = nullptr;
    QToolButton* imgKasaEkle = nullptr;
    QToolButton* imgKasaDuzelt = nullptr;
    QToolButton* imgKasaSil = nullptr;
    QComboBox* cbKasaBankaTuru = nullptr; // hidden: the screen's kind is its item index

    // ---- head --------------------------------------------------------------------------------
    QLabel* lblBaslik = nullptr;
    QLabel* lblKasaAdi = nullptr;
    QLabel* lblAciklama = nullptr;
    // grdBakiye: "KASA/BANKA BAKİYESİ"

    // ---- tool bar (the print menus by kind on btnYazdir) --------------------------------------
    QToolButton* btnYeniHareket = nullptr;
    QMenu* popKasaYazdir = nullptr;
    QMenu* popBankaYazdir = nullptr;

    // ---- movement grid -----------------------------------------------------------------------
    platform::grid::GridView* DBGCxCariHareket = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShow() override;
    void shownAgain() override;

private:
    struct Private;
    Private* d = nullptr;

    // The controls, in frmKasaHareketLayout.cpp.
    void buildControls();
    void buildPane(QWidget* parent);
    void buildToolBar(QWidget* parent) override;
    void buildSearchPanel(QWidget* parent) override;
    void ayarUygula();
    void hesapBilgisi();
    void reloadOn(int cariHareketId);
    // Starts the balance timer; `panel`: the pass builds the balance panel and its warning too.
    void bakiyeBaslat(bool panel);
    void paneReload(int kasaBankaId);
    bool hesapVar() const;
    int kasaBankaID() const;
    int hesapTuru() const;
    bool satirVar() const;
    QVariant movementCell(int sourceRow, int column, int role) const;
};

inline TfrmKasaHareket* frmKasaHareket = nullptr;
