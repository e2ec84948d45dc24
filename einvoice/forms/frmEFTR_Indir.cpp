/*
 * Builds the download dialog and runs the download. Both fnk_ShowForm and modalGoster fill the
 * number and ETTN fields through doldur, then show the dialog either beside its caller or modally.
 * btnIndirClick reads the fields and dosyaTuru, and asks for a target file whose filter and
 * suggested name come from the chosen type. It calls fnkIsaretle on the shared frmEDM_EFaturaFonk,
 * then fnkEFaturaINDIR, and reports success only when all three result checks hold. The dialog
 * closes after every outcome except a failed fnkIsaretle call.
 */
#include "einvoice/forms/frmEFTR_Indir.h"

#include "einvoice/frmEDM_EFaturaFonk.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "shell/AppForms.h"
#include "shell/forms/SaveFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::dialogs::DialogType;

namespace {

// Joins the two lines of each message text.
const QChar CR = QLatin1Char('\r');

// Any type other than "PDF", "HTML" or "ZIP" gets the XML filter, so dosyaTuru's "XML" fallback
// and its filter agree.
QString filtre(const QString& tur) {
    if (tur == u"PDF")
        return QStringLiteral("PDF Dosyası (*.pdf *.PDF)");
    if (tur == u"HTML")
        return QStringLiteral("HTML Dosyası (*.html *.HTML)");
    if (tur == u"ZIP")
        return QStringLiteral("ZIP Sıkıştırılmış Dosya (*.zip *.ZIP)");
    return QStringLiteral("XML Dosyası (*.xml *.XML)");
}

} // namespace

TfrmEFTR_Indir::TfrmEFTR_Indir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEFTR_Indir"));
    setWindowTitle(QStringLiteral("E-Fatura Arşiv İndir"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    root->addLayout(form);
    edtFaturaNo = formkit::labelledLineEdit(form, "edtFaturaNo", "lblFaturaNo", QStringLiteral("Fatura No"),
                                            this, true);
    edtETTN = formkit::lineEdit("edtETTN", this, true);
    edtETTN->setMinimumWidth(300);
    formkit::labelledRow(form, "lblETTN", QStringLiteral("ETTN Numarası"), edtETTN);

    rgDosyaTuru = formkit::radioGroup("rgDosyaTuru", QStringLiteral("İndirme Dosya Türü"), this,
                                      {{"rbXML", QStringLiteral("XML"), &rbXML},
                                       {"rbPDF", QStringLiteral("PDF"), &rbPDF},
                                       {"rbHTML", QStringLiteral("HTML"), &rbHTML},
                                       {"rbZIP", QStringLiteral("ZIP Sıkıştırılmış Dosya"), &rbZIP}},
                                      false)
                      .box;
    // The "deger" property carries the code that dosyaTuru returns, because the ZIP button's label
    // is not its code.
    rbXML->setProperty("deger", QStringLiteral("XML"));
    rbPDF->setProperty("deger", QStringLiteral("PDF"));
    rbHTML->setProperty("deger", QStringLiteral("HTML"));
    rbZIP->setProperty("deger", QStringLiteral("ZIP"));
    root->addWidget(rgDosyaTuru);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnIndir = formkit::button("btnIndir", QStringLiteral(" İNDİR"), this);
    btnKapat = formkit::button("btnKapat", QStringLiteral("KAPAT"), this);
    buttons->addWidget(btnIndir);
    buttons->addWidget(btnKapat);
    root->addLayout(buttons);

    connect(btnIndir, &QPushButton::clicked, this, &TfrmEFTR_Indir::btnIndirClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmEFTR_Indir::btnKapatClick);
}

// Clears the global only while it still points at this dialog, so a later registered instance is
// not lost.
TfrmEFTR_Indir::~TfrmEFTR_Indir() {
    if (frmEFTR_Indir == this)
        frmEFTR_Indir = nullptr;
}

void TfrmEFTR_Indir::doldur(const QString& eFaturaNo, const QString& myUUID) {
    edtFaturaNo->setText(eFaturaNo);
    edtETTN->setText(myUUID);
}

void TfrmEFTR_Indir::fnk_ShowForm(const QString& eFaturaNo, const QString& myUUID) {
    doldur(eFaturaNo, myUUID);
    setModal(false);
    showNormal();
    raise();
    activateWindow();
}

void TfrmEFTR_Indir::modalGoster(const QString& eFaturaNo, const QString& myUUID) {
    doldur(eFaturaNo, myUUID);
    platform::dialogs::execModal(this);
}

// Returns the first checked button's code in the order XML, PDF, HTML, ZIP, and "XML" when none is
// checked.
QString TfrmEFTR_Indir::dosyaTuru() const {
    for (const QRadioButton* b : {rbXML, rbPDF, rbHTML, rbZIP})
        if (b->isChecked())
            return b->property("deger").toString();
    return QStringLiteral("XML");
}

void TfrmEFTR_Indir::btnKapatClick() {
    close();
}

void TfrmEFTR_Indir::btnIndirClick() {
    const QString faturaNo = edtFaturaNo->text();
    const QString uuid = edtETTN->text();
    const QString tur = dosyaTuru();
    // For number A1 and type PDF, the default extension passed is "pdf" and the suggested name is
    // "A1.PDF".
    const QString dosya =
        shell::askSaveFileName(windowTitle(), tur.toLower(), filtre(tur), faturaNo + QLatin1Char('.') + tur);
    // An empty name means the save dialog was cancelled: no mark and no download.
    if (dosya.isEmpty()) {
        close();
        return;
    }
    TfrmEDM_EFaturaFonk* fonk = shell::appForm(frmEDM_EFaturaFonk, "frmEDM_EFaturaFonk");
    try {
        // Runs before the download. If it throws, the dialog stays open with its fields intact, so
        // the user can try again.
        fonk->fnkIsaretle(faturaNo, uuid, false);
    } catch (const std::exception& e) {
        // The mark failed: the download is not tried.
        platform::dialogs::showMessage(platform::errorText(e), DialogType::Error);
        return;
    }
    const ttDownFile d = fonk->fnkEFaturaINDIR(faturaNo, uuid, dosya, tur);
    // The returned path must equal the requested one exactly and name an existing regular file. A
    // missing file or a different returned path counts as a failure even without tt_Error.
    if (!d.tt_Error && d.tt_FileDirName == dosya && QFileInfo(dosya).isFile()) {
        platform::dialogs::showMessage(QStringLiteral("Dosya Başarıyla İndirildi") + CR +
                                           QDir::toNativeSeparators(dosya),
                                       DialogType::Information);
    } else {
        // With no message from the download, the warning still gives a reason.
        const QString neden = d.tt_ErrorMsg.isEmpty()
                                  ? QStringLiteral("E-Fatura entegratörü bu fatura için dosya göndermedi.")
                                  : d.tt_ErrorMsg;
        platform::dialogs::showMessage(QStringLiteral("Dosya İndirilemedi.") + CR + neden,
                                       DialogType::Warning);
    }
    close();
}
