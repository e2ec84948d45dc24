#pragma once
// The cash/bank movement screen, docked as a tab: a pane of the accounts of one kind (cash or
// bank), the chosen account's movements in a read-only grid with a running balance per currency,
// the account's cash balance with a warning when money left is negative, and the receipts and
// movement reports. Entry, editing and deletion go to the payment form and the account card.

#include "types/zvk_types.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

class TfrmKasaHareket : public QWidget {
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
    void tmrAramaTimer();    // the account search
    void tmrBakiyeTimer();   // the balance panel when one is owed, then the running balance
    void btnListeleClick();  // "LİSTELE"
    void fnk_Bakiye();       // the running balance over the grid as displayed
    void fnk_BakiyePaneli(); // the cash balance of the chosen account, and the warning
    void btnYeniHareketClick();
    void btnDuzeltClick();
    void btnKayitSilClick();
    void btnAramaClick();
    void btnDisaAktarClick();
    void btnKapatClick();
    void mnuMakbuzClick(); // "Tahsilat / Tediye Makbuzu"
    // The report items, by their menu text.
    void fnk_RaporYazdir(const QString& menuText);
    void btnKasaEkleClick();
    void btnKasaDuzeltClick();
    void btnKasaSilClick();
    // Called when the tab closes: the next showing is a first one again.
    void fnk_FormClose();

    int kasaBankaTuru() const;
    bool shownOnce() const { return m_shownOnce; }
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

    // ---- account pane ------------------------------------------------------------------------
    QLineEdit* edtArama = nullptr;
    QToolButton* btnAra = nullptr;
    QToolButton* imgAramaAyar = nullptr;
    QWidget* pnlAramaAyar = nullptr;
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
    QLabel* lblAdres = nullptr;
    QLabel* lblAciklama = nullptr;
    platform::grid::GridView* grdBakiye = nullptr; // "KASA/BANKA BAKİYESİ"

    // ---- tool bar ----------------------------------------------------------------------------
    QToolButton* btnYeniHareket = nullptr;
    QToolButton* btnDuzelt = nullptr;
    QToolButton* btnArama = nullptr;
    QToolButton* btnKayitSil = nullptr;
    QToolButton* btnDisaAktar = nullptr;
    QToolButton* btnYazdir = nullptr;
    QMenu* popKasaYazdir = nullptr;
    QMenu* popBankaYazdir = nullptr;
    QToolButton* btnKapat = nullptr;

    // ---- movement search panel ---------------------------------------------------------------
    QWidget* pnlHareketArama = nullptr;
    QToolButton* btnListele = nullptr;
    QGroupBox* grpTarihAralik = nullptr; // "Ödeme Tarih Aralığı"
    QDateEdit* dtBaslangic = nullptr;
    QDateEdit* dtBitis = nullptr;
    QLineEdit* edtAciklamaAra = nullptr;
    QComboBox* cbParaBirimi = nullptr;

    // ---- movement grid -----------------------------------------------------------------------
    platform::grid::GridView* DBGCxCariHareket = nullptr;

    QTimer* tmrArama = nullptr;
    QTimer* tmrBakiye = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    Private* d = nullptr;

    // The controls, in frmKasaHareketLayout.cpp.
    void buildControls();
    void buildPane(QWidget* parent);
    void buildToolBar(QWidget* parent);
    void buildSearchPanel(QWidget* parent);
    void ayarUygula();
    void firstShow();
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

    bool m_shownOnce = false;
};

inline TfrmKasaHareket* frmKasaHareket = nullptr;
