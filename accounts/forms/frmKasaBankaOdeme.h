#pragma once
// The payment form: one cash, bank or card (POS) movement paid out of or received into a cash/bank
// account, for a current account, for a staff member (type 50) or for no party at all. One modal
// form for the whole run; it also prints a movement's receipt and soft-deletes a cash/bank movement
// for the book and the movement screen.
//
// The row's payment code (1 cash, 2 bank, 3 POS) is the KASABANKATURU of its account; ISLEMKODU 0
// is money out (TEDİYE), 1 money in (TAHSİLAT). The checks and the pure pieces of the save live in
// free functions below, so they are tested without the form.

#include "data/zvk_fonkDB.h"
#include "platform/db/RecordSet.h"
#include "platform/grid/EditorWidths.h"
#include "types/zvk_types.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QWidget;
class TLookupComboBox;

namespace platform::db {
class Query;
}

namespace kasabankaodeme {

// The columns of the movement row and of the party card, in the form's order.
const FieldList& hareketFields();
const FieldList& cariFields();

// The captions of the two "İşlem Türü" items for a payment code; empty for a code the table does
// not name (the items then keep their captions).
QStringList islemTuruCaptions(int odemeKodu);
// Window caption and title for the payment kind given at opening (1 to 3); empty for another kind.
struct Basliklar {
    QString caption;
    QString title;
};
Basliklar formBasliklari(int odemeKodu);

// The first failing check of " DEVAM >" (and of " KAYDET", which adds the staff check); Tamam when
// every check passes. The texts are the messages shown.
enum class Kontrol { Tamam, KasaBanka, Tutar, OdemeTarihi, Personel };
struct KontrolSonuc {
    Kontrol kontrol = Kontrol::Tamam;
    QString mesaj;
};
struct OdemeSatiri {
    int kasaBankaID = 0;
    double tutar = 0.0;
    int odemeKodu = 0;
    bool odemeTarihiBos = true;
    int hareketTurKodu = 0;
    int cariID = 0;
};
KontrolSonuc fnk_DevamKontrol(const OdemeSatiri& satir);
KontrolSonuc fnk_KaydetKontrol(const OdemeSatiri& satir);

// The receipt's two variables, each "'" + word + " '".
struct DekontDegiskenleri {
    QString odemeSekli;
    QString islemTuru;
};
DekontDegiskenleri fnk_DekontDegiskenleri(int odemeKodu, int islemKodu);

} // namespace kasabankaodeme

class TfrmKasaBankaOdeme : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKasaBankaOdeme(QWidget* parent = nullptr);
    ~TfrmKasaBankaOdeme() override;

    // With faitYeniEkle a new row on the cash/bank account for the current account (0: none); with
    // faitDuzelt the row vHareketID of account vCariID. Shows the form modally and returns the
    // result record when it closes; callers reload their list at its ch_CariHareketID. An invoice
    // payment is not edited here: it is refused (faturaOdemesiReddi) and the record comes back untouched.
    tfCariHarInfo fnk_KBOdeme(int vKasaBankaID, int vHareketID, int vCariID, int vOdemeKodu,
                              tfFormAcIT vFormAcIT);
    // Prints the receipt of row vHareketID of account vCariID without showing the form; the
    // result is never filled. vKasaBankaID and vOdemeKodu take no part.
    tfCariHarInfo fnk_KBDekontYazdir(int vKasaBankaID, int vHareketID, int vCariID, int vOdemeKodu);
    // Soft-deletes the movement; asks nothing, the callers ask first. An invoice payment is refused
    // (faturaOdemesiReddi; std::nullopt, nothing changed), as is a failed update.
    std::optional<platform::db::RecordSet> fnk_KBankHarSIL(int vCariHareketID);

    // The buttons, as the user presses them.
    void btnDevamClick();
    void btnKaydetClick();
    void btnYazdirClick();
    void btnCariSecClick();
    void btnEvrakNoClick();
    void btnKapatClick();

    // The three pages (tabs hidden), the entry page's tabs and its controls.
    QStackedWidget* pcSayfalar = nullptr;
    QWidget* tsGiris = nullptr;
    QWidget* tsCari = nullptr;
    QWidget* tsSonuc = nullptr;
    QTabWidget* pcHareket = nullptr;
    QWidget* tsHareketIslemi = nullptr;
    QWidget* tsEkBilgiler = nullptr;
    QWidget* tsBagliFatura = nullptr;
    QLabel* lblBaslik = nullptr;

    QDateEdit* edtTarih = nullptr;
    QLineEdit* edtEvrakNo = nullptr;
    QPushButton* btnEvrakNo = nullptr;
    QDateEdit* edtOdemeTarihi = nullptr;
    QTimeEdit* edtSaat = nullptr;
    TLookupComboBox* lkpKasaBanka = nullptr;
    QLineEdit* edtAciklama = nullptr;
    QLineEdit* edtTutar = nullptr;
    TLookupComboBox* lkpParaBirim = nullptr;
    QLabel* lblParaBirim = nullptr;
    QGroupBox* rgIslemTuru = nullptr;
    QRadioButton* rbIslemTuru0 = nullptr;
    QRadioButton* rbIslemTuru1 = nullptr;
    QComboBox* cmbOdemeKodu = nullptr; // hidden; shows the row's payment kind
    QLineEdit* edtOzelKod1 = nullptr;
    QLineEdit* edtOzelKod2 = nullptr;
    QLineEdit* edtOzelKod3 = nullptr;
    QPushButton* btnDevam = nullptr;
    QPushButton* btnKapat1 = nullptr;

    QGroupBox* rgHareketTuru = nullptr;
    QRadioButton* rbHareketTuru0 = nullptr;
    QRadioButton* rbHareketTuru50 = nullptr;
    QGroupBox* grpCari = nullptr;
    QLineEdit* edtUnvan = nullptr;
    QPushButton* btnCariSec = nullptr;
    QGroupBox* grpPersonel = nullptr;
    QLineEdit* edtPersonelUnvan = nullptr;
    QPushButton* btnPersonelSec = nullptr;
    QPushButton* btnKaydet = nullptr;
    QPushButton* btnKapat2 = nullptr;

    QLabel* lblSonuc = nullptr;
    QLineEdit* edtSonucTarih = nullptr;
    QLineEdit* edtSonucOdemeTarihi = nullptr;
    QLineEdit* edtSonucAciklama = nullptr;
    QLineEdit* edtSonucKasaBanka = nullptr;
    QLineEdit* edtSonucTutar = nullptr;
    QPushButton* btnYazdir = nullptr;
    QPushButton* btnKapat3 = nullptr;

    // The movement row, the party card and the account list of the payment kind.
    platform::db::Query* adoKBHareket = nullptr;
    platform::db::Query* adoCariKart = nullptr;
    platform::db::Query* adoKasaBankaList = nullptr;

    const tfCariHarInfo& sonuc() const { return m_sonuc; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cariKartYukle(int cariID);
    bool hareketYukle(int hareketID, int cariID);
    bool kasaBankaListYukle(int odemeKodu);
    void yeniSatir(int kasaBankaID, int cariID, int odemeKodu);
    void satirToKontroller();
    void islemTuruBasliklari();
    void hareketTuruGruplari();
    void rowEdit();
    void tutarGoster(double tutar);
    bool kaydet();
    void sonucGoster(int hareketID);
    void setRowValue(const QString& field, const QVariant& value);
    kasabankaodeme::OdemeSatiri odemeSatiri() const;
    QString kartUnvan() const;
    void dekontYazdir();
    // The controls, in frmKasaBankaOdemeLayout.cpp.
    void buildControls();
    void bindControls();

    tfCariHarInfo m_sonuc;
    int m_odemeKodu = 1;
    bool m_yukleniyor = false;
    QString m_tutarMetni; // the amount as last shown, to tell a change of the user's
    // The row's text editors with their columns: typing writes the column, whose width bounds the text.
    QList<platform::grid::EditorField> m_metinAlanlari;
};

inline TfrmKasaBankaOdeme* frmKasaBankaOdeme = nullptr;
