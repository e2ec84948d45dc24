#pragma once
// The print-design editor of e-invoices and e-waybills, docked as a tab: the company logo, a
// signature picture, a bank text and the QR code's place and size go into a design template
// (einvoice/EFaturaTasarim.h), the result is previewed on a sample document in the tab's browser
// (turned into HTML by libxslt first, as every e-invoice preview is) and saved as the program-wide
// preview design, the send design, or a file of the user's choice.

#include "einvoice/EFaturaTasarim.h"
#include "types/zvk_types_efatura.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace platform::browser {
class BrowserView;
}

class TfrmEFaturaTasarim : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEFaturaTasarim(QWidget* parent = nullptr);
    ~TfrmEFaturaTasarim() override;

    // Prepares the design folder and the file set (once per opening) and shows the editor when it
    // is not showing.
    void fnkFormShow();
    // Builds the e-invoice design from the template and the settings and writes the preview XSLT.
    void btnUpdateTasarim();

    // ---- operations (buttons, public so that tests drive them) --------------------------------
    void btnEFaturaOnizlemeClick(); // " ÖNİZLEME " of the e-invoice tab
    void btnEIrsOnizlemeClick();    // " ÖNİZLEME " of the e-waybill tab
    void btnEFaturaKaydetClick();   // " KAYDET ": the save panel for e-invoices
    void btnEIrsKaydetClick();
    void btnKapatClick(); // " KAPAT" of a tab: closes the editor's tab
    void btnLogoSecClick();
    void btnImzaSecClick();
    void btnPnlKaydetClick(); // the save panel's " KAYDET "
    void btnPnlKapatClick();  // the save panel's " KAPAT"

    // The settings as the left panel holds them.
    efaturatasarim::Ayarlar ayarlar() const;
    const tfTasarimFile& dosyalar() const { return m_dosyalar; }
    QString tasarimKlasoru() const { return m_klasor; }
    // The page the tab's browser was last sent to ("" before a preview).
    QString onizlemeSayfasi(efaturatasarim::Belge b) const;

    // ---- left panel ----------------------------------------------------------------------------
    QLineEdit* edtLogoFile = nullptr; // "Firma Logosu Seçin"
    QToolButton* btnLogoSec = nullptr;
    QCheckBox* cbOlcuKullan = nullptr; // "Ölçü Birimlerini kullan"
    QSpinBox* spnYukseklik = nullptr;
    QComboBox* cbYukseklikBirim = nullptr;
    QSpinBox* spnGenislik = nullptr;
    QComboBox* cbGenislikBirim = nullptr;
    QComboBox* cbKonum = nullptr;
    QPlainTextEdit* memBankaBilgi = nullptr; // "Alt Açıklamalar"
    QLineEdit* edtImzaFile = nullptr;        // "İmza Resmi Seçin"
    QToolButton* btnImzaSec = nullptr;
    QComboBox* cbKarekodYeri = nullptr;  // "Karekod Nerede "
    QSpinBox* spnKarekodBoyut = nullptr; // "Boyut"
    QPlainTextEdit* mmInfo = nullptr;

    // ---- preview tabs --------------------------------------------------------------------------
    QTabWidget* pgcTasarim = nullptr;
    QWidget* tabEFatura = nullptr;
    QWidget* tabEIrsaliye = nullptr;
    QPushButton* btnEFaturaOnizleme = nullptr;
    QPushButton* btnEFaturaKaydet = nullptr;
    QPushButton* btnEFaturaKapat = nullptr;
    QPushButton* btnEIrsOnizleme = nullptr;
    QPushButton* btnEIrsKaydet = nullptr;
    QPushButton* btnEIrsKapat = nullptr;
    platform::browser::BrowserView* wbEFatura = nullptr;
    platform::browser::BrowserView* wbEIrsaliye = nullptr;

    // ---- save panel ----------------------------------------------------------------------------
    QFrame* pnlKaydet = nullptr;
    QLabel* lblKaydetBaslik = nullptr;
    QCheckBox* cbFarkliKaydet = nullptr;   // "Dosya olarak farklı kaydet"
    QCheckBox* cbOnizlemeKaydet = nullptr; // "Önizlemede bu tasarımı kullan"
    QCheckBox* cbProgramaKaydet = nullptr; // "Tasarım dosyasını programa kaydet. ..."
    QPushButton* btnPnlKaydet = nullptr;
    QPushButton* btnPnlKapat = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls(); // in frmEFaturaTasarimLayout.cpp
    QWidget* buildLeftPanel();
    QWidget* buildPreviewTab(const char* name, const QString& caption, QPushButton*& onizleme,
                             QPushButton*& kaydet, QPushButton*& kapat,
                             platform::browser::BrowserView*& browser);
    void buildSavePanel();

    void hazirla();
    // Builds and writes the preview of one kind and shows it; false (and a message) on failure.
    bool onizle(efaturatasarim::Belge b);
    void kaydetPaneliAc(efaturatasarim::Belge b);
    void resimSec(QLineEdit* alan, bool logo);
    void bilgi(const QString& satir);
    void panelOrtala();

    tfTasarimFile m_dosyalar;
    QString m_klasor;
    // The working designs of the last previews (e-invoice, e-waybill); empty before one.
    QString m_efaturaTasarim;
    QString m_eirsTasarim;
    QString m_efaturaSayfa;
    QString m_eirsSayfa;
    efaturatasarim::Belge m_kaydedilen = efaturatasarim::Belge::EFatura;
    bool m_hazir = false; // prepared since it was last closed
};

inline TfrmEFaturaTasarim* frmEFaturaTasarim = nullptr;
