#pragma once
// The company screen: the administrator edits the live company cards (name, address, tax and
// contact data, picture, the e-invoice account and the integrator's addresses), fetches the
// company's e-invoice account from the maker's web API and tests the integrator login. Companies
// and periods are neither added nor deleted here; the period page is never shown.
//
// The two passwords of the card (E_FATURA_SIFRE, EFTR_LOGINPASS) are stored protected with the
// installation key (the mail password's protector) and opened only to be sent; a legacy plain value
// is read as it stands. Installation setting read here: kurulum::EFaturaTestAdresi.

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace platform::db {
class Query;
}

class TfrmSirketDonemIslem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSirketDonemIslem(QWidget* parent = nullptr);
    ~TfrmSirketDonemIslem() override;

    // Opens the screen modally for the administrator when there is a live company; always 0.
    int fnkShowForm();

    // The default endpoint of each integrator service: the test root + its path ("" without a root).
    struct TestAdresleri {
        QString eftrWsdl, eftrUrl, eirsWsdl, eirsUrl;
    };
    static TestAdresleri testAdresleri();

    // ---- the buttons ---------------------------------------------------------------------------
    void btnKaydetClick();        // "KAYDET": saves, rebinds the session's endpoints, closes
    void btnKapatClick();         // "KAPAT": closes; unsaved edits are given up
    void btnEFaturaBaglanClick(); // "E-Fatura Bağlan": saves, then tests the integrator login
    void btnEGirisYukleClick();   // "E-Giriş Bilgilerini Yükle": the account from the web API
    void btnKontorDurumClick() {} // "e-Fatura Kontör Durumu" does nothing
    void btnResimYukleClick();
    void btnResimSilClick();
    // The company list's current row changed (click, up/down keys).
    void sirketSecildi(int row);

    QLabel* lblSirketSec = nullptr;
    QListWidget* lstSirket = nullptr;
    QTabWidget* pcSirket = nullptr;
    QWidget* tbSirketBilgi = nullptr;
    QWidget* tbEDonusumAyar = nullptr;
    QWidget* tbEDonusumBaglanti = nullptr;
    QWidget* tbDiger = nullptr;
    QWidget* tbDonem = nullptr; // the period page: never shown

    // "Şirket Bilgiler"
    QLineEdit* edtSIRKETADI = nullptr;
    QLineEdit* edtADISOYADI = nullptr;
    QLineEdit* edtADRES1 = nullptr;
    QLineEdit* edtSEHIR1 = nullptr;
    QLineEdit* edtILCE1 = nullptr;
    QLineEdit* edtVERGIDAIRESI = nullptr;
    QLineEdit* edtVERGINO = nullptr;
    QLineEdit* edtTEL1 = nullptr;
    QLineEdit* edtTEL2 = nullptr; // the mobile number, typed through its mask
    QLabel* lblTEL2 = nullptr;
    QLineEdit* edtTEL3 = nullptr;
    QLineEdit* edtTEL4 = nullptr;
    QLineEdit* edtMERSISNO = nullptr;
    QLineEdit* edtTICSICILNO = nullptr;
    QLineEdit* edtMAILADRESI = nullptr;
    QLineEdit* edtWEBSITESI = nullptr;
    QLabel* imgResim = nullptr;
    QPushButton* btnResimYukle = nullptr;
    QPushButton* btnResimSil = nullptr;

    // "E-Dönüşüm Ayarları"
    QGroupBox* gbEFatura = nullptr; // checkable: E_FATURA
    QLineEdit* edtEFTR_LOGINMAIL = nullptr;
    QLineEdit* edtEFTR_LOGINPASS = nullptr;
    QPushButton* btnEGirisYukle = nullptr;
    QCheckBox* cbFirmaBilgiYukle = nullptr;
    QLineEdit* edtE_FATURA_USERNAME = nullptr;
    QLineEdit* edtE_FATURA_IDENTIFIER_PK = nullptr;
    QLineEdit* edtE_FATURA_IDENTIFIER_GB = nullptr;
    QComboBox* cbMukellefTuru = nullptr; // EFATURA_GIB_MUKELLEFTURU
    QPushButton* btnKontorDurum = nullptr;
    QPushButton* btnEFaturaBaglan = nullptr;

    // "E-Dönüşüm Bağlantı": a group a service, its controls and columns named after the service's
    // prefix (cbEFTR_USEWDSL on EFTR_USEWDSL, edtEFTR_DEFWSDL, edtEFTR_DEFURL).
    struct ServisGrubu {
        QGroupBox* gb = nullptr;
        QCheckBox* cbUseWdsl = nullptr;
        QLineEdit* edtDefWsdl = nullptr;
        QLineEdit* edtDefUrl = nullptr;
    };
    ServisGrubu eFaturaBaglanti;   // gbEFaturaBaglanti, prefix EFTR
    ServisGrubu eIrsaliyeBaglanti; // gbEIrsaliyeBaglanti, prefix EIRS

    // "Diğer"
    QLineEdit* edtPARABIRIMID = nullptr;

    QPushButton* btnKaydet = nullptr;
    QPushButton* btnKapat = nullptr;

    platform::db::Query* adoSirket = nullptr;
    QImage resim; // the picture shown

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls(); // frmSirketDonemIslemLayout.cpp
    struct Bag {
        QWidget* editor;
        QString field;
    };
    // The editor shows `field` of the current company and marks the card edited when the user
    // changes it (a line editor, a check box, a checkable group box or a combo box).
    template <typename Editor> void bind(Editor* editor, const char* field);
    void editorChanged(QWidget* editor);
    void loadEditors();
    void fillList();
    void resimGoster();
    void resimCiz(); // the held picture into its box
    bool hasRow() const;
    bool ensureEditing();
    // Posts the current row (EFATURA_KONNEKTORID 1, the typed password protected); false, with the
    // error shown and nothing written, when it could not be saved.
    bool kaydet();
    // Refreshes the session's endpoints from the saved row when it is the session's company.
    void oturumAdresleri(bool eIrsaliyeDe);
    // The addresses of the row that are not https, for the warning.
    void httpsUyarisi();
    int sirketId() const;
    bool oturumSirketi() const;

    QList<Bag> m_bags;
    bool m_loading = false;
    // The login password as the editor was filled, and whether the stored one could not be opened.
    QString m_loginPassYuklenen;
    bool m_loginPassOkunamadi = false;
};

inline TfrmSirketDonemIslem* frmSirketDonemIslem = nullptr;
