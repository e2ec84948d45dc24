#pragma once
// The account list, docked as a tab: a search over the ordinary current-account cards with one row
// per account and currency and its balance, the totals per currency for the reports, and the card
// actions (add, edit, delete or retire, the statement). Its card delete also serves the statement.

#include "accounts/forms/ListeParts.h"

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QSpinBox;

class TfrmCariListele : public CariListeEkrani {
    Q_OBJECT
public:
    explicit TfrmCariListele(QWidget* parent = nullptr);
    ~TfrmCariListele() override;

    // Builds the search from the controls and opens the list. Both texts are not read.
    void fnk_AramaYap(const QString& vSqlQuery = {}, const QString& vSqlWhere = {});
    // The card's delete after its question (kartsil::soruylaSil, shared with the statement).
    static void fnk_CariSIL(int iCariID);

    // ---- operations (buttons, menu items and timers, public so that tests drive them) --------
    void tmrAramaBaslatTimer() override; // the search, then the totals
    void btnTopBakiyeClick();            // hidden: the totals per currency
    void btnCariEkleClick();             // F4
    void btnCariDuzeltClick();           // F6
    void btnCariSilClick();              // F9
    void btnBorcAlacakIslemleriClick();  // F2: the statement of the current row's account
    void btnDisaAktarClick();
    // "DİĞER": the movement entry and the payment entry for the current row's account.
    void mnuBorcAlacakEkleClick();
    void mnuKasaTahsilatEkleClick();
    // F10 and Escape close the tab (btnKapatClick).
    void fnk_RaporYazdir(const QString& menuText);
    // Called when the tab closes: stores the layout, the result count and the options panel.
    void fnk_FormClose() override;

    bool shownOnce() const { return m_shownOnce; }

    // ---- datasets ----------------------------------------------------------------------------
    platform::db::Query* adoCariList = nullptr;
    platform::db::Query* HSB_ChTopBKY = nullptr;

    // ---- tool bar (with the common buttons of CariListeEkrani) -------------------------------
    QToolButton* btnCariEkle = nullptr;
    QToolButton* btnCariDuzelt = nullptr;
    QToolButton* btnBorcAlacakIslemleri = nullptr;
    QToolButton* btnDiger = nullptr;
    QMenu* popDiger = nullptr;
    QAction* mnuBorcAlacakEkle = nullptr;
    QAction* mnuKasaTahsilatEkle = nullptr;
    QToolButton* btnCariSil = nullptr;

    // ---- search (with the text, group and currency of CariListeEkrani) ----------------------
    QToolButton* btnAramaSecenekleri = nullptr; // "Arama Kriterlerini Genişlet"
    QWidget* pnlAramaSecenekleri = nullptr;
    listeparts::AramaAlanlari arama{}; // the text, group and currency are CariListeEkrani's
    QSpinBox* edt_SonucSayisi = nullptr;
    QLabel* lblTarihFiltreUyari = nullptr;
    QPlainTextEdit* mmInfo = nullptr; // hidden: the last field condition

    // ---- grid --------------------------------------------------------------------------------
    platform::grid::GridView* DBGCxCariListe = nullptr;
    QMenu* popGrid = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, in frmCariListeleLayout.cpp.
    void buildControls();
    void buildToolBar(QWidget* parent) override;
    void buildSearch(QWidget* parent);
    void buildGrid(QWidget* parent);
    void firstShow();
    void setGridColumns();
    void applyGridSettings();
    void reloadOn(int cariId);
    int currentCariID() const;
    // The current row's account; 0 after the warning `yok` when there is none.
    int seciliCari(const QString& yok);

    bool m_shownOnce = false;
};

inline TfrmCariListele* frmCariListele = nullptr;
