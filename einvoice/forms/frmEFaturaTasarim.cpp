/*
 * Screen for the e-invoice and e-dispatch designs. hazirla runs once per opening: it disables both
 * save buttons, hides the save panel, creates the design folder under AktifDizin, reads its design
 * files and drops any held designs. ayarlar snapshots the controls, and onizle passes that
 * snapshot with the files and folder to onizlemeYaz. onizle then loads the resulting page into the
 * matching browser and keeps the design text; only a held design enables its save button. A save
 * button opens the centred pnlKaydet, whose confirm hands the held design and the ticked choices
 * to efaturatasarim::kaydet. closeEvent clears m_hazir, so the next fnkFormShow prepares the
 * screen again.
 */
#include "einvoice/forms/frmEFaturaTasarim.h"

#include "einvoice/forms/HtmlPreview.h"
#include "platform/Error.h"
#include "platform/browser/widgets/BrowserView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "shell/forms/SaveFileDialog.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmUploadResim.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

using efaturatasarim::Belge;
using platform::dialogs::DialogType;

namespace {

// No context menu in a preview page.
const QString kSagTusYok = QStringLiteral(
    "document.addEventListener(\"contextmenu\", function(event) { event.preventDefault(); });");

} // namespace

TfrmEFaturaTasarim::TfrmEFaturaTasarim(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEFaturaTasarim"));
    setWindowTitle(QStringLiteral("e-Fatura/e-Arşiv Tasarımı"));
    buildControls();

    connect(btnEFaturaOnizleme, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnEFaturaOnizlemeClick);
    connect(btnEIrsOnizleme, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnEIrsOnizlemeClick);
    connect(btnEFaturaKaydet, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnEFaturaKaydetClick);
    connect(btnEIrsKaydet, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnEIrsKaydetClick);
    connect(btnEFaturaKapat, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnKapatClick);
    connect(btnEIrsKapat, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnKapatClick);
    connect(btnLogoSec, &QToolButton::clicked, this, &TfrmEFaturaTasarim::btnLogoSecClick);
    connect(btnImzaSec, &QToolButton::clicked, this, &TfrmEFaturaTasarim::btnImzaSecClick);
    connect(btnPnlKaydet, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnPnlKaydetClick);
    connect(btnPnlKapat, &QPushButton::clicked, this, &TfrmEFaturaTasarim::btnPnlKapatClick);
    // Once either preview finishes loading, kSagTusYok runs on it. Every later preview reload
    // loses its context menu too.
    for (platform::browser::BrowserView* browser : {wbEFatura, wbEIrsaliye})
        // A page whose script fails still shows; the failure is of no interest here.
        connect(browser, &platform::browser::BrowserView::loadFinished, this,
                [browser](bool) { browser->runJavaScript(kSagTusYok); });
}

TfrmEFaturaTasarim::~TfrmEFaturaTasarim() = default;

// ---- showing -----------------------------------------------------------------------------------

void TfrmEFaturaTasarim::hazirla() {
    btnEFaturaKaydet->setEnabled(false);
    btnEIrsKaydet->setEnabled(false);
    pnlKaydet->hide();
    // An empty folder skips makePath. A failed makePath is only reported: the file list is still
    // read from the same folder.
    m_klasor = efaturatasarim::tasarimKlasoru(AktifDizin);
    if (!m_klasor.isEmpty() && !platform::files::makePath(m_klasor))
        platform::dialogs::showMessage(QStringLiteral("Tasarım klasörü oluşturulamadı: ") + m_klasor,
                                       DialogType::Error);
    m_dosyalar = efaturatasarim::tasarimDosyalari(m_klasor);
    // With the held designs emptied, the save buttons do nothing until a new preview succeeds.
    m_efaturaTasarim.clear();
    m_eirsTasarim.clear();
    pgcTasarim->setCurrentWidget(tabEFatura);
}

void TfrmEFaturaTasarim::fnkFormShow() {
    // Docked, the form may already be showing in its new tab: it is prepared once per opening.
    if (!m_hazir) {
        hazirla();
        m_hazir = true;
    }
    if (isVisible())
        raise();
    else
        show();
}

// Centring on show and on every resize keeps the save panel in the middle of the current size.
void TfrmEFaturaTasarim::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    panelOrtala();
}

// m_hazir false makes the next fnkFormShow call hazirla, which disables both save buttons again.
void TfrmEFaturaTasarim::closeEvent(QCloseEvent* event) {
    m_hazir = false;
    m_efaturaTasarim.clear();
    m_eirsTasarim.clear();
    pnlKaydet->hide();
    btnEIrsKaydet->setEnabled(false);
    QWidget::closeEvent(event);
}

void TfrmEFaturaTasarim::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panelOrtala();
}

void TfrmEFaturaTasarim::panelOrtala() {
    pnlKaydet->adjustSize();
    // With a width of 800 and a panel 300 wide, x is 250. A panel larger than the form gets a
    // negative offset.
    pnlKaydet->move((width() - pnlKaydet->width()) / 2, (height() - pnlKaydet->height()) / 2);
}

// Docked in a main-form tab, the tab is closed through the main form; otherwise the widget closes
// itself.
void TfrmEFaturaTasarim::btnKapatClick() {
    if (frmAnaForm != nullptr && frmAnaForm->fnk_TabFind(this) != nullptr)
        frmAnaForm->fnk_TabForm_Close(this);
    else
        close();
}

// ---- settings ----------------------------------------------------------------------------------

efaturatasarim::Ayarlar TfrmEFaturaTasarim::ayarlar() const {
    // Read afresh at every call, so each preview uses the controls as they stand. Position and QR
    // location take the item data, while the units take the displayed text.
    efaturatasarim::Ayarlar a;
    a.logoDosyasi = edtLogoFile->text();
    a.olcuKullan = cbOlcuKullan->isChecked();
    a.yukseklik = spnYukseklik->value();
    a.yukseklikBirimi = cbYukseklikBirim->currentText();
    a.genislik = spnGenislik->value();
    a.genislikBirimi = cbGenislikBirim->currentText();
    a.konum = cbKonum->currentData().toString();
    a.bankaMetni = memBankaBilgi->toPlainText();
    a.imzaDosyasi = edtImzaFile->text();
    a.karekodYeri = cbKarekodYeri->currentData().toString();
    a.karekodBoyutu = spnKarekodBoyut->value();
    return a;
}

void TfrmEFaturaTasarim::bilgi(const QString& satir) {
    mmInfo->appendPlainText(satir);
}

// A cancelled or empty choice, or a file that resimBoyutuUygun rejects, leaves the field
// unchanged.
void TfrmEFaturaTasarim::resimSec(QLineEdit* alan, bool logo) {
    QString secilen;
    if (!platform::dialogs::openFileDialog(TfrmUploadResim::fnk_ResimFiltre(), secilen) || secilen.isEmpty())
        return;
    const qint64 boyut = QFileInfo(secilen).size();
    if (!efaturatasarim::resimBoyutuUygun(boyut)) {
        platform::dialogs::showMessage(efaturatasarim::kResimBuyukMesaji, DialogType::Warning);
        return;
    }
    // The size is written in whole KiB by integer division: 150000 bytes shows as 146.
    if (logo)
        bilgi(QStringLiteral("Boyut :") + QString::number(boyut / 1024));
    alan->setText(secilen);
    // The e-dispatch preview is refreshed only when the e-invoice preview succeeded, so at most
    // one error message appears.
    if (onizle(Belge::EFatura))
        onizle(Belge::EIrsaliye);
}

void TfrmEFaturaTasarim::btnLogoSecClick() {
    resimSec(edtLogoFile, true);
}

void TfrmEFaturaTasarim::btnImzaSecClick() {
    resimSec(edtImzaFile, false);
}

// ---- building and previewing -------------------------------------------------------------------

void TfrmEFaturaTasarim::btnUpdateTasarim() {
    // Refreshes only the held e-invoice design. It loads no page and enables no button, and on
    // error the previous design is kept.
    try {
        m_efaturaTasarim =
            efaturatasarim::onizlemeYaz(Belge::EFatura, m_dosyalar, ayarlar(), m_klasor).tasarim;
    } catch (const platform::Error& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
}

bool TfrmEFaturaTasarim::onizle(Belge b) {
    const bool efatura = b == Belge::EFatura;
    QString sayfa;
    QString tasarim;
    try {
        const efaturatasarim::Onizleme o = efaturatasarim::onizlemeYaz(b, m_dosyalar, ayarlar(), m_klasor);
        // The page shown is libxslt's HTML of the sample, as for every e-invoice preview.
        sayfa = htmlpreview::sayfaDosyasi(o.xmlYolu);
        tasarim = o.tasarim;
    } catch (const platform::Error& e) {
        // Only a design whose preview came out can be saved: not this one, nor the one before.
        (efatura ? m_efaturaTasarim : m_eirsTasarim).clear();
        (efatura ? btnEFaturaKaydet : btnEIrsKaydet)->setEnabled(false);
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return false;
    }
    (efatura ? m_efaturaTasarim : m_eirsTasarim) = tasarim;
    (efatura ? m_efaturaSayfa : m_eirsSayfa) = sayfa;
    platform::browser::BrowserView* browser = efatura ? wbEFatura : wbEIrsaliye;
    browser->load(QUrl::fromLocalFile(sayfa));
    (efatura ? btnEFaturaKaydet : btnEIrsKaydet)->setEnabled(true);
    return true;
}

void TfrmEFaturaTasarim::btnEFaturaOnizlemeClick() {
    onizle(Belge::EFatura);
}

void TfrmEFaturaTasarim::btnEIrsOnizlemeClick() {
    onizle(Belge::EIrsaliye);
}

QString TfrmEFaturaTasarim::onizlemeSayfasi(Belge b) const {
    return b == Belge::EFatura ? m_efaturaSayfa : m_eirsSayfa;
}

// ---- saving ------------------------------------------------------------------------------------

void TfrmEFaturaTasarim::kaydetPaneliAc(Belge b) {
    // Records which document the panel saves; btnPnlKaydetClick reads it.
    m_kaydedilen = b;
    lblKaydetBaslik->setText(b == Belge::EFatura ? QStringLiteral("e-fatura Tasarım Dosyasını Kaydet")
                                                 : QStringLiteral("e-Irsaliye Tasarım Dosyasını Kaydet"));
    // The overwriting choice is never carried over from an earlier save.
    cbFarkliKaydet->setChecked(false);
    // Each opening starts with the preview save ticked and the program save unticked.
    cbOnizlemeKaydet->setChecked(true);
    cbProgramaKaydet->setChecked(false);
    panelOrtala();
    pnlKaydet->show();
    pnlKaydet->raise();
}

void TfrmEFaturaTasarim::btnEFaturaKaydetClick() {
    // Without a held design the panel does not open, so saving always follows a successful
    // preview.
    if (!m_efaturaTasarim.isEmpty())
        kaydetPaneliAc(Belge::EFatura);
}

void TfrmEFaturaTasarim::btnEIrsKaydetClick() {
    if (!m_eirsTasarim.isEmpty())
        kaydetPaneliAc(Belge::EIrsaliye);
}

void TfrmEFaturaTasarim::btnPnlKaydetClick() {
    const bool efatura = m_kaydedilen == Belge::EFatura;
    efaturatasarim::KayitSecimi secim;
    secim.onizleme = cbOnizlemeKaydet->isChecked();
    secim.gonderim = cbProgramaKaydet->isChecked();
    // The file name is asked only when the box is ticked. A cancelled dialog leaves the name
    // empty, which counts as no separate file.
    if (cbFarkliKaydet->isChecked())
        secim.farkliDosya = shell::askSaveFileName(lblKaydetBaslik->text(), QStringLiteral("XSLT"),
                                                   QStringLiteral("XSLT (*.XSLT)"));
    // For example, with the file dialog cancelled and both other boxes unticked, a warning appears
    // and the panel stays open.
    if (secim.farkliDosya.isEmpty() && !secim.onizleme && !secim.gonderim) {
        // Nothing to write: no success to report.
        platform::dialogs::showMessage(QStringLiteral("Kaydetmek için bir seçenek işaretleyin."),
                                       DialogType::Warning);
        return;
    }
    try {
        // Each line that kaydet returns is appended to mmInfo. On an exception, the panel stays
        // open with the choices kept.
        const QStringList satirlar = efaturatasarim::kaydet(
            m_kaydedilen, efatura ? m_efaturaTasarim : m_eirsTasarim, secim, AktifDizin);
        for (const QString& s : satirlar)
            bilgi(s);
    } catch (const platform::Error& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    platform::dialogs::showMessage(
        efatura ? QStringLiteral("e-FATURA TASARIMI KAYDETME\rİŞLEMİ BAŞARIYLA GERÇEKLEŞTİ")
                : QStringLiteral("KAYDETME İŞLEMİ BAŞARIYLA GERÇEKLEŞTİ"));
    // The panel is hidden only after a successful save.
    pnlKaydet->hide();
}

void TfrmEFaturaTasarim::btnPnlKapatClick() {
    pnlKaydet->hide();
}
