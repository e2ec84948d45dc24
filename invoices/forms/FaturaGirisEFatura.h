#pragma once
// The e-invoice part of the invoice entry: the controls of the header's two e-invoice tabs
// ("E-FATURA / E-ARŞİV" with its buttons, "E-FATURA BİLGİ ") and what those buttons do: the send dialog, its
// preview, the draft's send, a new ETTN, the status, the integrator's HTML view and the download dialog. The
// e-invoice subsystem sits above the invoices, so the part reaches it through the entry-point table that the
// program's main fills. The form owns one part and keeps its button names as forwarding members.

#include <QObject>

#include <array>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TfrmFaturaGiris;

class FaturaGirisEFatura : public QObject {
public:
    explicit FaturaGirisEFatura(TfrmFaturaGiris* form);

    // The controls of the two tabs, into the widget each tab's page scrolls.
    void gonderSayfasiniKur(QWidget* sayfa);
    void bilgiSayfasiniKur(QWidget* sayfa);
    // The header's e-invoice fields on both tabs; the number alone while one is drawn.
    void goster();
    void numaraGoster(const QString& evrakNo);

    // The actions, each after the header check where it sends something.
    void gonderimPenceresi(); // "E-DÖNÜŞÜM İŞLEMLERİ"
    void onizleme();          // "ÖNİZLEME"
    void taslakGonder();      // "TASLAK GÖNDER", after the user's "Evet"
    void ettnDegistir();      // "ETTN Değiştir"
    // Queries the status of the invoice's ETTN and writes it to its headers; reloads the invoice
    // when one was written and the header is not being typed.
    void durumGuncelle(bool mesajla);
    void indir();       // "FATURA İNDİR"
    void htmlPreview(); // "Fatura Önizleme"
    // The send dialog's temporary style sheet, checked whenever the form is shown.
    void stilDosyasi();

    QPlainTextEdit* edtEF_Not = nullptr; // "e-Fatura Notu" (FATURA_NOTE), written by the form
    QCheckBox* cbEB_EFaturaAktif = nullptr;
    QPushButton* btnEFtrDurum = nullptr; // where the status refresh says what it found

private:
    // The read-only fields, the same seven on both tabs (edtEF_... and edtEB_...), in the order of
    // the table in the source.
    using Alanlar = std::array<QLineEdit*, 7>;
    void alanlariKur(QWidget* sayfa, QFormLayout* form, const QString& on, Alanlar& alanlar);
    bool kontrol();

    TfrmFaturaGiris* m_form;
    Alanlar m_gonderAlanlari{};
    Alanlar m_bilgiAlanlari{};
};
