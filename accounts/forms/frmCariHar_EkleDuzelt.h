#pragma once
// The debit/credit movement entry: one type-0 row of an account, a plain debit or credit, a cash,
// bank or card payment, or a transfer between two accounts written as a main row and its counter
// row. It also prints the receipt of a movement.
//
// A transfer's two rows are written by one transaction when the transfer page is saved: " KAYDET"
// on the entry page only checks the main row and moves on to the transfer page, so closing the
// form there writes nothing and a failure of either row leaves neither in the table. Every other
// payment kind is written by the entry page's " KAYDET" (main row, the removal of a former
// transfer's counter rows and the card stamp in one transaction).

#include "types/zvk_types.h"

#include <QDialog>
#include <QString>
#include <QVariant>

class QAction;
class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QToolButton;
class TLookupComboBox;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

class TfrmCariHar_EkleDuzelt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCariHar_EkleDuzelt(QWidget* parent = nullptr);
    ~TfrmCariHar_EkleDuzelt() override;

    // Adds a movement to the account vCariID (0: the user picks it in the form). Afterwards the
    // out record carries the movement id (0 when nothing was saved), account, operation code and
    // date of the row the form holds; ch_OdemeKodu is left untouched.
    void fnk_CHHAR_EKLE(int vCariID, tfCariHarInfo& out);
    // Edits the movement vHareketID; a counter row offers its main row instead. "Kayıt Bulunamadı"
    // when the row does not exist or is flagged deleted. The out record is left untouched.
    void fnk_CHHAR_DUZELT(int vHareketID, tfCariHarInfo& out);
    // The receipt preview of a movement, without showing the form (the statement's print).
    void fnk_CharDekontYazdir(int vHareketID, int vCariID, tfCariHarInfo& out);

    // Buttons and handlers, public so that other code and tests "click" them.
    void btnCariSecClick();       // "CARİ SEÇ"
    void btnEvrakNoClick();       // "Evrak No" ellipsis
    void rgODEMEKODUChange();     // " ÖDEME ŞEKLİ" change: captions, due date, cash/bank list
    void btnKaydetClick();        // " KAYDET" of the entry page
    void btnVirmanCariSecClick(); // the counter account's ellipsis
    void btnVirmanEvrakNoClick(); // "Evrak No" ellipsis of the transfer page
    void btnVirmanKaydetClick();  // " KAYDET" of the transfer page
    void btnAnaHareketGitClick(); // "Ana Hareket Kaydına Git"
    void btnKapatClick();         // " KAPAT" (any page)
    void actOnizlemeClick();      // "ÖNİZLEME"
    bool actPdfKaydetClick(const QString& pdfFileName = {}); // "PDF Olarak Kaydet"; asks when empty

    // The payment code of a radio position (0, 1, 2, 3, 10) and back; -1 / 0 when unknown.
    static int fnk_OdemeKoduOfIndex(int index);
    static int fnk_IndexOfOdemeKodu(int odemeKodu);
    // The captions of "İŞLEM TÜRÜ" (0 / 1) for a payment code.
    static QStringList fnk_IslemTuruCaptions(int odemeKodu);

    // Datasets (all on the main connection).
    platform::db::Query* FDCariBul = nullptr;
    platform::db::Query* ADOHareketCH = nullptr;
    platform::db::Query* fdqBagliCariHar = nullptr;
    platform::db::Query* fdqAnaCariHarBul = nullptr;
    platform::db::Query* FDKasaBankaList = nullptr;

    // Pages.
    QStackedWidget* pgcMain = nullptr;
    QWidget* tabGiris = nullptr;
    QWidget* tabVirman = nullptr;
    QWidget* tabSonuc = nullptr;
    QTabWidget* pgcHareket = nullptr;
    QWidget* tabCariHareket = nullptr;
    QWidget* tabDigerBilgiler = nullptr;
    QWidget* tabBagliHareketler = nullptr;
    QWidget* tabAnaHareket = nullptr;

    // Title bar and the account at the top.
    QFrame* pnlBaslik = nullptr;
    QLabel* lblBaslik = nullptr;
    QToolButton* imgKapat = nullptr; // the close button of the borderless form
    QLabel* imgCariResim = nullptr;
    QLabel* lblUNVAN = nullptr;
    QLabel* lblADRES1 = nullptr;
    QLabel* lblSEHIR1 = nullptr;
    QLabel* lblILCE1 = nullptr;
    QLabel* lblTEL1 = nullptr;
    QLabel* lblTEL2 = nullptr;
    QPushButton* btnCariSec = nullptr;

    // Tab "Cari Hareket ".
    QDateEdit* edtTARIH = nullptr;
    QTimeEdit* edtSAAT = nullptr;
    QLineEdit* edtEVRAKNO = nullptr;
    QToolButton* btnEvrakNo = nullptr;
    QLineEdit* edtACIKLAMA = nullptr;
    QLineEdit* edtTUTAR = nullptr;
    TLookupComboBox* lupPARABIRIMID = nullptr;
    QGroupBox* rgISLEMKODU = nullptr;
    QRadioButton* rbBorc = nullptr;
    QRadioButton* rbAlacak = nullptr;
    QGroupBox* rgODEMEKODU = nullptr;
    QList<QRadioButton*> rbOdeme; // positions 0 to 4
    QLabel* lblNotTadiye = nullptr;
    QLabel* lblNotBorc = nullptr;
    QLabel* lblNotAlacak = nullptr;
    QFrame* pnlKasaBanka = nullptr;
    QLabel* lblOdemeYeri = nullptr;
    QDateEdit* edtODEMETARIHI = nullptr;
    TLookupComboBox* lupKASABANKAID = nullptr;

    // Tab "Diğer Bilgiler".
    QLineEdit* edtOZELKOD1 = nullptr;
    QLineEdit* edtOZELKOD2 = nullptr;
    QLineEdit* edtOZELKOD3 = nullptr;
    QLabel* lblParaBirimi = nullptr;
    QDateEdit* edtVADETARIHI = nullptr;
    QCheckBox* cbVADEUYARIVER = nullptr;
    QSpinBox* edtGUNONCEUYAR = nullptr;

    // Tab "Bağlı Hareketler".
    platform::grid::GridView* grdBagliHareket = nullptr;
    QLineEdit* dbB_TARIH = nullptr;
    QLineEdit* dbB_ISLEMKODU = nullptr;
    QLineEdit* dbB_EVRAKNO = nullptr;
    QLineEdit* dbB_ACIKLAMA = nullptr;
    QLineEdit* dbB_UNVAN = nullptr;
    QLineEdit* dbB_TUTAR = nullptr;

    // Tab "Ana Hareket Bilgileri".
    QLineEdit* dbA_TARIH = nullptr;
    QLineEdit* dbA_ISLEMKODU = nullptr;
    QLineEdit* dbA_EVRAKNO = nullptr;
    QLineEdit* dbA_ACIKLAMA = nullptr;
    QLineEdit* dbA_UNVAN = nullptr;
    QLineEdit* dbA_TUTAR = nullptr;
    QPushButton* btnAnaHareketGit = nullptr;

    QPushButton* btnKaydet = nullptr;
    QPushButton* btnKapat = nullptr;

    // Transfer page ("KARŞI CARİ KARTI SEÇİN").
    QLabel* lblVirmanBaslik = nullptr;
    QDateEdit* edtV_TARIH = nullptr;
    QLineEdit* edtV_EVRAKNO = nullptr;
    QToolButton* btnV_EvrakNo = nullptr;
    QLineEdit* edtV_ACIKLAMA = nullptr;
    QLineEdit* edtV_UNVAN = nullptr;
    QToolButton* btnV_CariSec = nullptr;
    QLineEdit* edtV_ISLEMKODU = nullptr;
    QLineEdit* edtV_TUTAR = nullptr;
    QPushButton* btnV_Kaydet = nullptr;
    QPushButton* btnV_Kapat = nullptr;

    // Result page.
    QLabel* lblSonuc = nullptr;
    QPushButton* btnS_Kapat = nullptr;
    QPushButton* btnYazdir = nullptr;
    QMenu* mnuYazdir = nullptr;
    QAction* actOnizleme = nullptr;
    QAction* actPdfKaydet = nullptr;

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, in frmCariHar_EkleDuzeltLayout.cpp.
    void buildControls();
    void buildEntryPage();
    void buildTransferPage();
    void buildResultPage();
    void prepareForm();
    bool loadCari(int cariId);
    void showCari();
    bool openHareket(int hareketId);
    void openAnaHareket();
    void newMainRow();
    void editorsFromRow();
    QString editorsToRow();
    void virmanEditorsFromRow();
    void virmanEditorsToRow();
    void relabel(int odemeKodu);
    void loadKasaBankaList(int kasaBankaTuru);
    int selectedOdemeKodu() const;
    void setOdemeKodu(int odemeKodu);
    bool prepareCounterRow();
    bool saveRows(bool withCounter);
    void openBagliFor(int anaHareketId);
    void showBagliHareket();
    void showPage(QWidget* page);
    void showModalForm();
    void loadReportTemplate(bool temp);
    void registerReportDatasets();
    void captureHeld();
    void dropPending();
    void fillOut(tfCariHarInfo& out) const;
    int mainCariId() const;

    bool m_closed = false;
    tfCariHarInfo m_held; // the row the form held when it closed
    // What editorsFromRow put on the screen: a value still shown so was not changed by the user.
    QString m_gosterilenTutar;
    int m_gosterilenOdemeKodu = 0;
    QVariant m_gosterilenKasaBanka;
    bool m_yukleniyor = false; // editorsFromRow is filling the editors
};

inline TfrmCariHar_EkleDuzelt* frmCariHar_EkleDuzelt = nullptr;
