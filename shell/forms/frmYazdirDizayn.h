#pragma once
// The report host: carries the shared report every screen prints through, the second report the
// movement entry writes a receipt PDF with, and the preview set-up (preview INI file, mail sender,
// company logo). Created at start-up, never shown.
//
// A print handler: hand the grid filter to its dataset, load the template from dir_Yazdir with
// frxLoadFromFile, set its variables, call fnk_Preview, take the filter off again.

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report/SmtpMail.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace shell {
class TfrmPreview;
}

class TFrmYazdirDizayn : public QWidget {
    Q_OBJECT
public:
    // The e-mail export's sender, from the data module's mail row when it is open.
    struct MailSettings {
        QString senderName;
        QString senderCompany;
        QString host;
        int port = 587;
        QString address;
        QString login;
        QString password; // opened from its stored form; kept in memory only, never logged or shown
        bool passwordUnreadable = false; // stored protected, but this installation cannot open it
        QString recipient;
        bool fromMailRow = false;
    };

    explicit TFrmYazdirDizayn(QWidget* parent = nullptr);
    ~TFrmYazdirDizayn() override;

    // The engine's load from file. A missing or unreadable template leaves the report empty and
    // says so with the file's path; false then.
    bool frxLoadFromFile(platform::report::Report* report, const QString& fileName);

    // Prepares frxReport1 and opens the preview window (modal). Both parameters are ignored, as the
    // callers expect; the result carries nothing.
    QVariant fnk_Preview(bool vDirekPrint, const QString& vExportFileExt);

    // The receipt without a window: frxReportTemp prepared and written as a PDF. False when it could
    // not (the message has been shown).
    bool fnk_PdfKaydet(const QString& pdfFileName);

    // Runs before every preview of the shared report.
    void previewSetup();
    QString iniFileName() const; // the user INI folder followed by "fastreport.ini"
    const MailSettings& mailSettings() const { return m_mail; }

    // " TASARLA " of the preview window: the warning, the template editor, then the preview again.
    void designFromPreview(shell::TfrmPreview* preview);
    // The preview's mail button: the recipient asked, the report as PDF sent through SMTP (TLS only).
    void mailFromPreview(shell::TfrmPreview* preview);

    static QString designWarningText(const QString& templateFile);
    // Said instead of sending when the stored mail password cannot be opened.
    static QString unreadablePasswordText();

    // Sends the mail; the SMTP client unless a test puts its own in.
    std::function<void(const platform::report::SmtpMessage&)> mailSender = platform::report::sendSmtp;

    platform::report::Report* frxReport1 = nullptr;
    platform::report::Report* frxReportTemp = nullptr;
    QImage imgFirmaLogo; // the company logo of the active company, loaded by the preview set-up

private:
    bool prepareInto(platform::report::Report* report, platform::report::PreparedReport& out);
    std::unique_ptr<platform::report::Report> m_report1;
    std::unique_ptr<platform::report::Report> m_reportTemp;
    MailSettings m_mail;
};

inline TFrmYazdirDizayn* FrmYazdirDizayn = nullptr;
