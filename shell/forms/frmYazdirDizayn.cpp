/*
 * Owns two report objects and drives previewing, PDF export, template editing and mailing of the
 * shared report. Print screens load a template into frxReport1 with frxLoadFromFile and call
 * fnk_Preview. That call fills the mail settings and logo through previewSetup, prepares the
 * report and runs the preview window modally, whose design and mail buttons call back into
 * designFromPreview and mailFromPreview. fnk_PdfKaydet prepares frxReportTemp alone. ReportError
 * from loading, preparing, exporting or sending is shown as a message, and the call then returns
 * false or nothing.
 */
#include "shell/forms/frmYazdirDizayn.h"

#include "data/frmData.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/files/FileMode.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRender.h"
#include "platform/report/SmtpMail.h"
#include "shell/KayitliSifre.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmRaporTasarim.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::dialogs::DialogType;
using platform::report::Report;
using platform::report::ReportError;

namespace {

// A column missing from the query reads as an empty string instead of being asked for.
QString fieldText(platform::db::Query* q, const char* field) {
    return q->hasField(QLatin1String(field)) ? q->value(QLatin1String(field)).toString() : QString();
}

} // namespace

// The unique_ptr members own both reports; frxReport1 and frxReportTemp are plain views of them,
// valid as long as this object lives. The global dataset is registered only if the data module and
// its company row already exist at construction.
TFrmYazdirDizayn::TFrmYazdirDizayn(QWidget* parent)
    : QWidget(parent), m_report1(std::make_unique<Report>()), m_reportTemp(std::make_unique<Report>()) {
    setObjectName(QStringLiteral("FrmYazdirDizayn"));
    frxReport1 = m_report1.get();
    frxReportTemp = m_reportTemp.get();
    // The data module's active company row is in the global dataset list every template sees.
    if (frmData && frmData->AktifSirket)
        Report::registerGlobalDataset(QStringLiteral("frAktifSirket"), frmData->AktifSirket);
}

TFrmYazdirDizayn::~TFrmYazdirDizayn() = default;

bool TFrmYazdirDizayn::frxLoadFromFile(Report* report, const QString& fileName) {
    // The screens write their paths with a backslash ("cari\carikart-info-1.fr3"); folders use "/" here.
    QString path = fileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only ReportError is caught. The report is then cleared so no half-loaded template is left,
    // the message is shown as a warning, and the caller gets false.
    try {
        report->loadFromFile(path);
        return true;
    } catch (const ReportError& e) {
        // Mended: the platform's load gave an empty preview without a word.
        report->clear();
        platform::dialogs::showMessage(e.message(), DialogType::Warning);
        return false;
    }
}

QString TFrmYazdirDizayn::iniFileName() const {
    return AktifDizin.dir_iniFile + QStringLiteral("fastreport.ini");
}

void TFrmYazdirDizayn::previewSetup() {
    // 2. The mail sender from the data module's mail row, when it is open.
    m_mail = MailSettings{};
    if (frmData && frmData->adoMailAyar && frmData->adoMailAyar->isOpen() &&
        !frmData->adoMailAyar->isEmpty()) {
        platform::db::Query* q = frmData->adoMailAyar;
        m_mail.senderName = fieldText(q, "UNVAN");
        m_mail.senderCompany = m_mail.senderName;
        m_mail.host = fieldText(q, "SMTPHOST");
        bool ok = false;
        const int port = fieldText(q, "SMTPPORT").toInt(&ok);
        // A port that is not a number, or not positive, falls back to 587: "abc" and "0" give 587,
        // while "465" stays 465.
        m_mail.port = ok && port > 0 ? port : 587;
        m_mail.address = fieldText(q, "STRMAIL");
        m_mail.login = m_mail.address;
        // The settings form stores the password protected; the server needs it in plain.
        const std::optional<QString> password = kayitlisifre::unprotect(fieldText(q, "STRSIFRE"));
        m_mail.password = password.value_or(QString());
        // A password that cannot be opened becomes empty and sets the flag that mailFromPreview
        // checks before asking anything.
        m_mail.passwordUnreadable = !password.has_value();
        m_mail.recipient = QStringLiteral("Alıcı Adresi");
        m_mail.fromMailRow = true;
    }
    // 3. The company logo into a picture named "rprLogoResmi", when the file is there.
    if (frmData && frmData->AktifSirket && frmData->AktifSirket->isOpen() &&
        !frmData->AktifSirket->isEmpty()) {
        const QString logo = fieldText(frmData->AktifSirket, "RESIMURL1");
        // Only a file that exists and loads replaces imgFirmaLogo and the report's picture.
        if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
            QImage image;
            if (image.load(logo)) {
                imgFirmaLogo = image;
                frxReport1->setPicture(QStringLiteral("rprLogoResmi"), imgFirmaLogo);
            }
        }
    }
}

// On a ReportError the message is shown and out is left as it was.
bool TFrmYazdirDizayn::prepareInto(Report* report, platform::report::PreparedReport& out) {
    try {
        out = report->prepare();
        return true;
    } catch (const ReportError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return false;
    }
}

QVariant TFrmYazdirDizayn::fnk_Preview(bool vDirekPrint, const QString& vExportFileExt) {
    Q_UNUSED(vDirekPrint)
    Q_UNUSED(vExportFileExt)
    previewSetup();
    platform::report::PreparedReport prepared;
    // A report that does not prepare ends here, before the preview window or the INI file is
    // touched.
    if (!prepareInto(frxReport1, prepared))
        return {};
    shell::TfrmPreview preview(this);
    // 1. The preview keeps its own preferences in fastreport.ini of the user INI folder.
    platform::files::makePath(AktifDizin.dir_iniFile);
    platform::ini::IniFile ini(iniFileName());
    // The INI keeps the zoom as a percentage: 125 becomes 1.25, and after the window closes a zoom
    // of 1.5 is written back as 150.
    preview.setZoom(ini.readInteger(QStringLiteral("Preview"), QStringLiteral("Zoom"), 100) / 100.0);
    preview.setReport(std::move(prepared));
    // The callbacks hold the local preview by reference; execModal blocks until the window closes,
    // which is within the preview's lifetime.
    preview.onDesign = [this, &preview] { designFromPreview(&preview); };
    preview.onMail = [this, &preview] { mailFromPreview(&preview); };
    platform::dialogs::execModal(&preview);
    try {
        ini.writeInteger(QStringLiteral("Preview"), QStringLiteral("Zoom"), qRound(preview.zoom() * 100));
    } catch (const std::exception&) {
        // Preferences that cannot be kept are not worth a message.
    }
    return {};
}

bool TFrmYazdirDizayn::fnk_PdfKaydet(const QString& pdfFileName) {
    platform::report::PreparedReport prepared;
    // Uses frxReportTemp and skips previewSetup, so neither the mail settings nor the logo are
    // applied here.
    if (!prepareInto(frxReportTemp, prepared))
        return false;
    try {
        platform::report::exportPdf(prepared, pdfFileName);
        return true;
    } catch (const ReportError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return false;
    }
}

QString TFrmYazdirDizayn::designWarningText(const QString& templateFile) {
    return QStringLiteral(
               "UYARI!!!\rYazdırma Formunu Tasarlama modünda açıyorsunuz.\rBu bölümü kullanarak formu "
               "kendi isteğinize göre tasarlayabilirsiniz.\rYazdırma formunu tasarlamadan önce yedek "
               "almınızı öneririz.\rForm Adresi :") +
           templateFile;
}

// The warning is shown even for an empty file name, which then ends here. The editor's trial
// callback works on a copy of frxReport1, so trial renders leave the live report untouched. The
// callback uses the logo as it was when the editor opened.
void TFrmYazdirDizayn::designFromPreview(shell::TfrmPreview* preview) {
    const QString file = frxReport1->fileName();
    platform::dialogs::showMessage(designWarningText(file), DialogType::Warning);
    if (file.isEmpty())
        return;
    // The editor previews with the report's own datasets, variables and logo.
    const Report* live = frxReport1;
    const QImage logo = imgFirmaLogo;
    shell::TfrmRaporTasarim editor(
        file,
        [live, logo, file](const QByteArray& xml) {
            Report trial = *live;
            trial.replaceTemplate(platform::report::ReportTemplate::parse(xml, file));
            if (!logo.isNull())
                trial.setPicture(QStringLiteral("rprLogoResmi"), logo);
            return trial.prepare();
        },
        preview);
    platform::dialogs::execModal(&editor);
    if (!editor.saved())
        return;
    // What was saved applies at once: read it back under the handler's variables.
    try {
        // If the saved template cannot be read back, the preview keeps showing its previous
        // rendering.
        frxReport1->replaceTemplate(platform::report::ReportTemplate::load(file));
    } catch (const ReportError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Warning);
        return;
    }
    // The logo is set again after the template swap, as the trial callback also does.
    if (!imgFirmaLogo.isNull())
        frxReport1->setPicture(QStringLiteral("rprLogoResmi"), imgFirmaLogo);
    platform::report::PreparedReport prepared;
    if (prepareInto(frxReport1, prepared))
        preview->setReport(std::move(prepared));
}

QString TFrmYazdirDizayn::unreadablePasswordText() {
    return QStringLiteral("Kayıtlı mail şifresi bu kurulumda açılamadı; e-posta gönderilemedi.\r"
                          "Şifreyi Ayarlar > Genel Ayarlar > Mail Gönderme Ayarları sayfasında yeniden "
                          "girip kaydedin.");
}

void TFrmYazdirDizayn::mailFromPreview(shell::TfrmPreview* preview) {
    // A password flagged as unreadable stops the send before the recipient is asked.
    if (m_mail.passwordUnreadable) {
        platform::dialogs::showMessage(unreadablePasswordText(), DialogType::Warning);
        return;
    }
    QString recipient = m_mail.recipient.isEmpty() ? QStringLiteral("Alıcı Adresi") : m_mail.recipient;
    if (!platform::dialogs::inputBox(QStringLiteral("E-Posta"), QStringLiteral("Alıcı Adresi"), recipient))
        return;
    platform::report::SmtpMessage m;
    m.host = m_mail.host;
    m.port = m_mail.port;
    m.login = m_mail.login;
    m.password = m_mail.password;
    m.fromAddress = m_mail.address;
    m.fromName = m_mail.senderName;
    m.to = recipient.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& t : m.to)
        t = t.trimmed();
    m.subject = preview->report().title.isEmpty() ? QStringLiteral("Rapor") : preview->report().title;
    m.body = m.subject;
    platform::files::makePath(AktifDizin.dir_Temp);
    // The PDF goes to a fixed name in the temp folder. It is removed after sending, and also when
    // a ReportError stops the export or the send.
    m.attachment = AktifDizin.dir_Temp + QStringLiteral("rapor.pdf");
    try {
        platform::report::exportPdf(preview->report(), m.attachment);
        mailSender(m);
    } catch (const ReportError& e) {
        QFile::remove(m.attachment);
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    QFile::remove(m.attachment);
    platform::dialogs::showMessage(QStringLiteral("E-posta gönderildi."), DialogType::Information);
}
