#pragma once
// The cash/bank list, docked as a tab: the cash boxes, bank accounts or card (POS) accounts of one
// kind with what went in, what went out and what is left per account and currency (the list
// balance), and the account actions: card, payment, book and transfers, each followed by a reload
// that keeps the current account.

#include "accounts/forms/ListeParts.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class TfrmKasaListe : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKasaListe(QWidget* parent = nullptr);
    ~TfrmKasaListe() override;

    // formAdi "Kasa", "Banka" or "Pos": sets the kind, title, layout and print menu, searches and
    // shows the form. Always 0.
    int fnk_ShowForm(const QString& formAdi);

    // ---- operations (buttons, menu items and the timer, public so that tests drive them) ------
    void btnAraClick();             // the search
    void tmrAramaBaslatTimer();     // stops itself, then searches
    void btnKasaBankaEkleClick();   // "KASA BANKA EKLE", "Yeni Kasa/Banka Ekle"
    void btnOdemeClick();           // "TAHSİLAT /ÖDEME"
    void btnDuzeltClick();          // "DÜZELT", "K/B Düzelt"
    void btnKayitSilClick();        // "KAYIT SİL", "K/B Sil"
    void mnuKasaDefteriClick();     // "Kasa/Banka Defteri"
    void mnuKasayaTransferClick();  // "Kasaya Para Transferi"
    void mnuBankayaTransferClick(); // "Bankaya Para Transferi"
    void btnKapatClick();
    // A print menu item, by its text.
    void fnk_Yazdir(const QString& menuText);

    int kasaBankaTuru() const; // the hidden choice's item index
    int kasaBankaID() const;   // KASABANKAID of the current row; 0 without one

    platform::db::Query* fdKasaBankaList = nullptr;

    QLabel* lblBaslik = nullptr;
    QToolButton* btnKasaBankaEkle = nullptr;
    QToolButton* btnOdeme = nullptr;
    QToolButton* btnDuzelt = nullptr;
    QToolButton* btnKayitSil = nullptr;
    QToolButton* btnYazdir = nullptr;
    QMenu* popKasaYazdir = nullptr;
    QMenu* popBankaYazdir = nullptr;
    QToolButton* btnKapat = nullptr;
    QLineEdit* EdtAraBul = nullptr;
    QToolButton* btnAra = nullptr;
    QComboBox* lbox_AramaKriter = nullptr;
    QComboBox* lbox_parabirimlist = nullptr;
    QCheckBox* CBEskiCariGoster = nullptr;
    QComboBox* rdOdemeTuru = nullptr; // hidden: the kind as item index
    platform::grid::GridView* DBGCxCariHareket = nullptr;
    QMenu* popGrid = nullptr;
    QTimer* tmrAramaBaslat = nullptr; // 200 ms, one shot

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, in frmKasaListeLayout.cpp.
    void buildControls();
    void gridAyar();
    // Reloads the list and goes back to the account (its first row).
    void reloadOn(int kasaBankaId);
    // An action on the current row's account and kind, then the reload on it; without a row, the
    // refusal instead.
    void satirIslemi(const std::function<void(int id, int tur)>& islem);
    int satirTuru() const; // KASABANKATURU of the current row; 0 without one

    std::optional<QString> m_amountFormat; // the one the columns were built with
    bool m_yeniArandi = false;             // fnk_ShowForm has just searched and is showing the form
};

inline TfrmKasaListe* frmKasaListe = nullptr;
