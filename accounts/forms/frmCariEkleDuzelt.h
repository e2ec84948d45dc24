#pragma once
// The current-account card: adds and edits one CHKART row, warns about duplicate codes, titles,
// national ids and tax numbers, shows the per-currency balances, adds an opening-balance movement,
// keeps a picture and a group, and prints the card. Every screen that adds or edits an account
// opens it through fnk_ShowForm; the form is created once and reused.
//
// The card query never reads or writes the cashier and web passwords (KASIYER_PASSWORD,
// WEB_SIFRE): the card shows neither, and a password has no business in a screen's buffer.

#include "accounts/forms/ListeParts.h"
#include "types/zvk_types.h"

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <initializer_list>

class QDateTimeEdit;
class QFormLayout;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TLookupComboBox;

class TfrmCariEkleDuzelt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCariEkleDuzelt(QWidget* parent = nullptr);
    ~TfrmCariEkleDuzelt() override;

    // Loads the card (a new one with faitYeniEkle and 0), shows the form modally and, after it
    // closes, puts the id, title and address of the card the form holds into `out` (id 0 when a
    // new card was never saved); the other fields of `out` stay as passed.
    void fnk_ShowForm(int CariID, tfFormAcIT vFormAcIT, tfCariInfo& out);

    // The SQL text (neutral dialect) of the balance query of one account: one row per currency.
    // vPB takes no part in it. Needs no form and no connection.
    static QString fnk_HSBCariBakiye(int vCariID, bool vTarihFiltre, const QDateTime& vBaslaTarih,
                                     const QDateTime& vBitisTarih, const QString& vPB);

    // Another live card (not old, not deleted, not the one on the form) whose column equals the
    // trimmed text; ck_CariID 0 when there is none or the text is empty. The column is one of
    // CHKODUTXT, UNVAN, TCKIMLIK, VERGINO; the text travels as a parameter.
    tfCariInfo fnkCtrl_Field(const QString& fieldName, const QString& text, int cariId);

    // ---- handlers (public so that tests drive them as a user would) ---------------------------
    void btnKaydetClick();          // "KAYDET" of the entry page (F5 there)
    void btnDevirBakiyeEkleClick(); // "DEVİR BAKİYE EKLE"
    void btnDevirKaydetClick();     // "KAYDET" of the opening-balance page (F5 there)
    void btnKapatClick();           // every "KAPAT"
    void btnCariKoduVerClick();     // the ellipsis of "Cari Kodu"
    void btnCariGruplarClick();     // "Cari Gruplar"
    void btnResimYukleClick();      // picture upload
    void btnResimTemizleClick();    // picture clear
    void btnTekrarHesaplaClick();   // "TEKRAR HESAPLA"
    void btnYazdirClick();          // "YAZDIR" of the result page
    void lupGrupSecChange();        // a group chosen in "Cari Grubu Seç"
    // Leaving one of the four checked editors.
    void edtCHKODUTXTExit();
    void edtUNVANExit();
    void edtTCKIMLIKExit();
    void edtVERGINOExit();

    // ---- pages -------------------------------------------------------------------------------
    QWidget* pnlBaslik = nullptr; // the title bar that moves the borderless window
    QLabel* lblBaslik = nullptr;
    QStackedWidget* pcCariKart = nullptr; // tabs hidden: the code switches the pages
    QWidget* tsGiris = nullptr;
    QWidget* tsDevirBakiye = nullptr;
    QWidget* tsSonuc = nullptr;
    QTabWidget* pcGiris = nullptr;
    QWidget* tsGenelBilgiler = nullptr;
    QWidget* tsAyrintilar = nullptr;
    QWidget* tsBakiyeler = nullptr;

    // "Genel Bilgiler"
    QComboBox* cbKARTTURID = nullptr; // 0 "Ticari Hesap", 1 "Kişisel Hesap"
    QLabel* lblCARIID = nullptr;
    QLineEdit* edtCHKODUTXT = nullptr;
    QToolButton* btnCariKoduVer = nullptr;
    QLineEdit* edtTCKIMLIK = nullptr;
    QLineEdit* edtUNVAN = nullptr;
    QLineEdit* edtADRES1 = nullptr;
    QLineEdit* edtSEHIR1 = nullptr;
    QLineEdit* edtILCE1 = nullptr;
    QLineEdit* edtPOSTAKODU = nullptr;
    QLineEdit* edtTEL1 = nullptr;
    QLineEdit* edtTEL2 = nullptr;
    QLineEdit* edtTEL3 = nullptr;
    QLineEdit* edtTEL4 = nullptr;
    QLineEdit* edtVERGIDAIRESI = nullptr;
    QLineEdit* edtVERGINO = nullptr;
    QLineEdit* edtEPOSTA = nullptr;
    TLookupComboBox* lupGrupSec = nullptr;
    QPushButton* btnCariGruplar = nullptr;
    QLabel* imgResim = nullptr;
    QToolButton* btnResimYukle = nullptr;
    QToolButton* btnResimTemizle = nullptr;

    // "Ayrıntılar"
    QLineEdit* edtYETKILI = nullptr;
    QLineEdit* edtOZELKOD1 = nullptr;
    QLineEdit* edtOZELKOD2 = nullptr;
    QLineEdit* edtOZELKOD3 = nullptr;
    QLineEdit* edtEKACIKLAMA = nullptr;
    TLookupComboBox* lupPARABIRIMID = nullptr;
    QCheckBox* cbSIKKULLANILAN = nullptr;
    QCheckBox* cbESKICARI = nullptr;
    QLabel* lblURLRESIM1 = nullptr;

    // "Bakiyeler"
    QLineEdit* edtBorcBakiye = nullptr;
    QLineEdit* edtAlacakBakiye = nullptr;
    QLineEdit* edtBakiyeDurum = nullptr;
    QPushButton* btnTekrarHesapla = nullptr;
    QGroupBox* gbTarihFiltre = nullptr; // checkable: its tick is the date filter
    QDateEdit* dtBaslaTarih = nullptr;
    QDateEdit* dtBitisTarih = nullptr;
    platform::grid::GridView* grdBakiye = nullptr;

    QPushButton* btnKaydet = nullptr;
    QPushButton* btnDevirBakiyeEkle = nullptr;
    QPushButton* btnKapat = nullptr;

    // "DEVİR BAKİYESİ GİRİŞİ"
    QLabel* lblDevirBaslik = nullptr;
    QDateEdit* dtDevirTARIH = nullptr;
    QDateTimeEdit* dtDevirSAAT = nullptr;
    QLineEdit* edtDevirEVRAKNO = nullptr;
    QLineEdit* edtDevirACIKLAMA = nullptr;
    QGroupBox* rgISLEMKODU = nullptr;
    QRadioButton* rbBorc = nullptr;   // "BORC", 0
    QRadioButton* rbAlacak = nullptr; // "ALACAK", 1
    QLineEdit* edtDevirTUTAR = nullptr;
    TLookupComboBox* lupDevirPARABIRIMID = nullptr;
    QPushButton* btnDevirKaydet = nullptr;
    QPushButton* btnDevirKapat = nullptr;

    // Result page
    QLabel* lblSonuc = nullptr;
    QLineEdit* edtSonucUNVAN = nullptr;
    QLineEdit* edtSonucADRES1 = nullptr;
    platform::grid::GridView* grdSonucBakiye = nullptr;
    QPushButton* btnYazdir = nullptr;
    QPushButton* btnSonucKapat = nullptr;

    // ---- datasets (main connection) ------------------------------------------------------------
    platform::db::Query* fdCariKart = nullptr;    // the card; report dataset "chkart_info"
    platform::db::Query* adoGrupList = nullptr;   // the "CariGrup_1" groups
    platform::db::Query* fdHareketCH = nullptr;   // the opening-balance movement
    platform::db::Query* hsbCariBakiye = nullptr; // the balance rows; report dataset "chkart_info_bakiye"

    QImage resim() const { return m_resim; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // The controls, in frmCariEkleDuzeltLayout.cpp.
    void buildControls();
    QWidget* buildGenelPage();
    QWidget* buildAyrintiPage();
    QWidget* buildBakiyePage();
    QWidget* buildDevirPage();
    QWidget* buildSonucPage();
    // Text fields of the card, each an editor "edt" + its CHKART column with the label "lbl" +
    // column, in rows of the form and listed among the card's editors.
    struct MetinAlani {
        QLineEdit* TfrmCariEkleDuzelt::*editor;
        const char* alan;
        const char* baslik;
    };
    void metinAlanlari(QFormLayout* form, QWidget* page, std::initializer_list<MetinAlani> alanlar);
    void connectSignals();

    void loadCard(int cariId);
    void loadGroups();
    void fillControls();
    void fillDevirControls();
    void editCard(const QString& field, const QVariant& value);
    void editHareket(const QString& field, const QVariant& value);
    bool postCard();    // then the rename cascade; false after a failure (shown)
    int cardId() const; // 0 for a card never saved
    bool cardModified() const;
    void checkDuplicate(QLineEdit* editor, const QString& fieldName);
    void showPicture();
    void clearPicture();
    void showSonuc();
    void calcBakiyeFields(platform::db::Query& q);
    void applyAmountFormat();
    void pcGirisChange(int index);

    QImage m_resim;
    bool m_showing = false;
    bool m_filling = false;    // controls are being filled from the datasets
    QString m_devirTutarMetni; // the amount text fillDevirControls showed
    QPoint m_dragStart;
    QList<std::pair<QWidget*, QString>> m_cardEditors; // editor and its CHKART column
};

inline TfrmCariEkleDuzelt* frmCariEkleDuzelt = nullptr;
