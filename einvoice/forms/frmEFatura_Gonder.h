#pragma once
// The e-invoice send dialog: shows one saved invoice, looks its receiver up among the registered
// e-invoice users one second after it opens, offers the scenarios and types that fit, stores the
// choices on the header, previews the UBL file through the company's design, sends it (directly,
// or as a draft signed by SMS, by the company's kind) and writes the integrator's number and the
// status back to FATURABASLIK. The invoice entry screen also runs its preview, draft signing and
// status update without showing it (through the entry-point table).
//
// Mended here: a preview writes nothing to the header (the choices are stored inside a
// transaction that is undone once the file is built); a sent invoice goes again only when its
// status group is "RESEND"; a send without an answered receiver lookup, or for a company kind
// that sends nothing, is refused with a message before anything is stored; a failed signing step
// says so with the error; a failed status query leaves the stored status as it was.

#include "einvoice/EFaturaGonderKural.h"
#include "types/zvk_types_efatura.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace platform::db {
class Query;
}

class TfrmEFatura_Gonder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEFatura_Gonder(QWidget* parent = nullptr);
    ~TfrmEFatura_Gonder() override;

    // Loads the header, fills the fields and shows the dialog modally; the lookup follows after
    // one second (tmrShow). Always 0.
    int fnk_ShowForm(int vfaturaID);
    // Without showing the dialog: loads, looks the receiver up, takes the header's stored scenario
    // and type where the lists offer them (else the first) and opens the preview. Writes nothing to
    // the header.
    void fnk_Onizleme(int vFaturaID);
    // Sends a loaded draft and runs the SMS signing.
    void fnk_TaslakGonder(const QString& faturaETTN);
    // Queries the status and writes it to every header with the ETTN; true when it was written.
    bool fnk_eDurumUpdate(const QString& faturaETTN);

    // The buttons and the timer.
    void tmrShowTimer();
    void btnFaturaUpdateClick();  // stores the choices on the header
    void btnCheckTempXSLTClick(); // writes the default preview design when it is missing
    void btnOnizlemeClick();
    void btnGonderClick();
    void btnKapatClick();

    // Where a pause of the dialog goes: a local event loop for `ms` milliseconds unless a test
    // puts its own here (and then drives what follows without waiting).
    std::function<void(int ms)> beklemeYerine;

    // The taxpayer array of the last lookup.
    const arrMukellefInfo& mukellefler() const { return m_mukellefler; }

    QTabWidget* pgcGonder = nullptr;
    QWidget* tabFaturaBilgi = nullptr; // "Fatura Bilgisi "
    QWidget* tabEkAyarlar = nullptr;   // "Ek Ayarlar"
    QLineEdit* edt_faturaNo = nullptr;
    QLineEdit* edt_faturaTarih = nullptr;
    QLineEdit* edt_faturaVergiNo = nullptr;
    QLineEdit* edt_ETTNNo = nullptr;
    QLineEdit* edt_FaturaUnvan = nullptr;
    QLineEdit* edt_FaturaTutar = nullptr; // CALC_NETTUTAR
    QGroupBox* rdFaturaProfil = nullptr;  // "FATURA SENARYOSU"
    QRadioButton* rdEFatura = nullptr;    // index 0
    QRadioButton* rdEArsiv = nullptr;     // index 1
    QComboBox* cbProfileID = nullptr;
    QComboBox* cbInvoiceType = nullptr;
    QGroupBox* pnlGibBilgi = nullptr;
    QLineEdit* edtgib_unvan = nullptr;
    QComboBox* cb_gib_pk_list = nullptr;
    QLineEdit* edtMukOlmaTarih = nullptr;
    QCheckBox* cbFaturayiServereGonder = nullptr;
    QCheckBox* cbIrsaliyeYerineGecer = nullptr;
    QCheckBox* cbSafXMLGoster = nullptr; // "Ham XML dosyası Önizleme"
    QPushButton* btnOnizleme = nullptr;
    QPushButton* btnGonder = nullptr;
    QPushButton* btnKapat = nullptr;
    QPushButton* btnFaturaUpdate = nullptr;  // invisible
    QPushButton* btnCheckTempXSLT = nullptr; // invisible
    QTimer* tmrShow = nullptr;
    platform::db::Query* adoFaturaList = nullptr;

    // The radio group's index (0 "E-FATURA", 1 "E-ARSİV FATURA").
    int profilIndex() const;
    void setProfilIndex(int index);

private:
    void buildLayout();
    bool baslikYukle(int faturaId);
    void alanlariDoldur();
    // Logs in (when the company uses e-invoicing) and looks the receiver up; fills the alias list,
    // the registered title and date, and the registration warning.
    void mukellefSorgula();
    void senaryolariDoldur(bool konaklamaIle);
    efaturagonder::Secimler secimler() const;
    QString baslikMetni(const char* alan) const;
    void bekle(int ms);
    // Builds the preview file (the choices stored in a transaction undone afterwards) and shows it.
    void onizle();
    void goster(const QString& xmlDosyasi, bool ham);
    // Company card values.
    static QString sirket(const char* alan);
    static bool sirketEFatura();

    arrMukellefInfo m_mukellefler;
    bool m_kayitli = false;      // the receiver is a registered e-invoice user
    QString m_gibUnvan;          // the registered title of the chosen mailbox, as the lookup gave it
    bool m_girisTamam = false;   // the login of this opening went through
    bool m_sorguYapildi = false; // the lookup answered (a combo item to send to)
    QString m_sorguHatasi;
    int m_faturaId = 0;
    bool m_diyalogla = false; // opened by fnk_ShowForm (the warning unlocks the radio group)
};

inline TfrmEFatura_Gonder* frmEFatura_Gonder = nullptr;
