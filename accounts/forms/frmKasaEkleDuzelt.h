#pragma once
// The cash/bank/POS account card: adds or edits one account of a kind (the kind decides the new
// card's name, the window and title texts, the tabs and the code counter), removes an account
// (soft delete, or an old account while it still has live movements) and builds the cash balance
// statement that the card's balance tab, the book and the movement screen open.

#include "accounts/forms/ListeParts.h"
#include "types/zvk_types.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

#include <initializer_list>

class QStackedWidget;
class QTabWidget;

class TfrmKasaEkleDuzelt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKasaEkleDuzelt(QWidget* parent = nullptr);
    ~TfrmKasaEkleDuzelt() override;

    // Adds (faitYeniEkle: the id is ignored) or edits (faitDuzelt) an account of the kind, shown
    // modally; returns the KASABANKAID of the card's row when the form closes, 0 when that row was
    // never saved. An id that is not there: "Düzeltilecek Kasa/Banka Bulunamadı", the form is not
    // shown and the given id comes back.
    int fnk_FormShow(int vKasaBankaID, int vKasaBankaTurKodu, tfFormAcIT vFormAcIT);
    // Removes the account after a question: with live movements it becomes an old account, without
    // them it is soft-deleted. The movements are never touched. Always 0.
    int fnk_KasaBankaSil(int iKasaBankaID);
    // The cash balance statement of the account (kasabakiye::kasaBakiyeSQL); the kind and currency
    // take no part: every currency of the account comes back.
    static QString fnk_HSBKasaBakiye(int vKasaBankaID, int vKasaBankaTurID, bool vTarihFiltre,
                                     const QDateTime& vBaslaTarih, const QDateTime& vBitisTarih,
                                     const QString& vPB);

    // The texts of a kind; "" for a kind other than 1 to 3.
    static QString fnk_YeniKartAdi(int kasaBankaTuru);
    static QString fnk_BaslikText(int kasaBankaTuru, bool duzelt);
    // The code counter of a kind ("KasaKoduTXT", "BankaKoduTXT"); "" for a POS account.
    static QString fnk_KodSayacAdi(int kasaBankaTuru);

    // Buttons.
    void btnKaydetClick();
    void btnKapatClick();
    // The ellipsis button of "Kasa Kodu" / "Banka Kodu": the next number of the kind's counter
    // while the code is empty.
    void btnKodVerClick();
    // Rebuilds and reopens the balance tab's statement for the current row.
    void fnk_BakiyeHesapla();

    int kasaBankaTuru() const { return m_kasaBankaTuru; }

    QWidget* pnlBaslik = nullptr; // title panel: drags the borderless window
    QLabel* lblBaslik = nullptr;
    QToolButton* imgKapat = nullptr;
    QStackedWidget* pgcSayfalar = nullptr; // entry page, result page
    QWidget* tabGiris = nullptr;
    QWidget* tabSonuc = nullptr;
    QTabWidget* pgcKart = nullptr;
    QWidget* tabGenelBilgiler = nullptr; // "Genel Bilgiler"
    QWidget* tabBankaBilgi = nullptr;    // "Banka Bilgileri "
    QWidget* tabBankaEkBilgi = nullptr;  // "Banka Ek Bilgi"
    QWidget* tabDiger = nullptr;         // "Diğer"
    QWidget* tabBakiye = nullptr;        // "Bakiye "
    // "Genel Bilgiler"
    QLineEdit* edtKasaKodu = nullptr;
    QToolButton* btnKasaKodu = nullptr;
    QLineEdit* edtKasaAdi = nullptr;
    QLineEdit* edtKasaAciklama = nullptr;
    QLineEdit* edtKasaAdres1 = nullptr;
    // "Banka Bilgileri "
    QLineEdit* edtBankaKodu = nullptr;
    QToolButton* btnBankaKodu = nullptr;
    QLineEdit* edtBankaKartAdi = nullptr;
    QLineEdit* edtBankaAciklama = nullptr;
    QLineEdit* edtBankaAdres1 = nullptr;
    // "Banka Ek Bilgi"
    QLineEdit* edtBankaSube = nullptr;
    QLineEdit* edtBankaHesapNo = nullptr;
    QLineEdit* edtBankaAdi = nullptr;
    QLineEdit* edtIbanNo = nullptr;
    // "Diğer"
    QCheckBox* cbEskiKasaBanka = nullptr;
    // "Bakiye "
    QLabel* lblBakiye = nullptr;
    platform::grid::GridView* grdBakiye = nullptr;
    // Tool bar and result page.
    QToolButton* btnKaydet = nullptr;
    QToolButton* btnKapat = nullptr;
    QLabel* lblSonuc = nullptr;
    QToolButton* btnSonucKapat = nullptr;

    platform::db::Query* adoKasaBanka = nullptr; // the card's row
    platform::db::Query* adoBakiye = nullptr;    // the cash balance statement

private:
    // The controls, in frmKasaEkleDuzeltLayout.cpp.
    void buildControls();
    struct Bag {
        QWidget* editor;
        QString field;
    };
    void bind(QLineEdit* editor, const QString& field);
    // The text fields of the card's tabs, in their tabs' order: each editor under its caption and
    // bound to its column; a code with its ellipsis button ("btn" for the editor's "edt").
    struct KartAlani {
        QWidget* TfrmKasaEkleDuzelt::*sekme;
        QLineEdit* TfrmKasaEkleDuzelt::*editor;
        const char* ad;
        const char* baslik;
        const char* alan;
        QToolButton* TfrmKasaEkleDuzelt::*dugme = nullptr;
    };
    void metinSekmeleri(std::initializer_list<KartAlani> alanlar);
    void bind(QCheckBox* editor, const QString& field);
    void editorChanged(QWidget* editor);
    void loadEditors();
    bool hasRow() const;
    bool ensureEditing();
    void kindTabs(int kasaBankaTuru);
    void setBalanceFormats();

    QList<Bag> m_bags;
    int m_kasaBankaTuru = 0;
    bool m_loading = false;
};

inline TfrmKasaEkleDuzelt* frmKasaEkleDuzelt = nullptr;
