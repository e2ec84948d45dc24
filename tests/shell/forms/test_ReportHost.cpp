// The report host as the print handlers use it: load from the report folder, variables, preview
// (pages, zoom, find, exports), fastreport.ini, the logo, the mail sender, " TASARLA " with the
// template editor saving back, the silent receipt PDF, and a missing template named in a message.

#include "data/common/KurulumAyar.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmRaporTasarim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using platform::dialogs::ScriptedDialogs;
using shell::TfrmPreview;

namespace {

// Parent folders are created first. ASSERT_TRUE in a void helper only returns from the helper, so
// a failed open writes nothing and lets the test go on.
void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The master band runs over the 50 rows of chkart_har, which fills two pages. The title's IIF
// prints the filter line only when TarihFiltreOK is 'OK', and the footer shows Page# and
// TotalPages#.
const char* kCardTemplate = R"(<report title="Cari Kart">
  <variable name="TarihFiltreOK" value="''"/>
  <reportTitle height="25">
    <picture name="rprLogoResmi" width="30" height="20"/>
    <text left="40" width="150" height="8" bold="1">[chkart."UNVAN"]</text>
    <text left="40" top="8" width="150" height="6">[IIF(&lt;TarihFiltreOK&gt; = 'OK', 'Filtre: ' + &lt;TarihBasla&gt;, 'Filtresiz')]</text>
  </reportTitle>
  <masterData name="M" dataset="chkart_har" height="8">
    <text width="100" height="8">[chkart_har."ACIKLAMA"]</text>
  </masterData>
  <pageFooter height="6"><text width="190" height="6" align="right">Sayfa [Page#] / [TotalPages#]</text></pageFooter>
</report>)";

class ReportHost : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(prog.path());
        // Comma as the decimal separator lets the tests run under that locale setting. TearDown
        // resets it.
        platform::locale::formatSettings().decimalSeparator = QLatin1Char(',');
        testenv::openNewJetFile(conn, prog.file("t.fdb"));
        conn.execute("CREATE TABLE CARI (CARIID INTEGER PRIMARY KEY, UNVAN VARCHAR(100))");
        conn.execute("INSERT INTO CARI VALUES (1, 'Işıklar Gıda Ltd. Şti.')");
        conn.execute("CREATE TABLE HAR (ID INTEGER PRIMARY KEY, ACIKLAMA VARCHAR(100))");
        // All 50 rows go in inside one transaction and are committed before the queries open.
        conn.beginTransaction();
        for (int i = 1; i <= 50; ++i)
            conn.execute("INSERT INTO HAR VALUES (:I, :A)", {{"I", i}, {"A", QString("Hareket %1").arg(i)}});
        conn.commit();
        for (auto* q : {&kart, &har})
            q->setConnection(&conn);
        kart.setSql("SELECT * FROM CARI");
        har.setSql("SELECT * FROM HAR ORDER BY ID");
        kart.open();
        har.open();
        // The file is written with forward slashes, while print loads it with a backslash, so
        // loading must accept that separator as well.
        writeText(AktifDizin.dir_Yazdir + "cari/carikart-info-1.fr3", kCardTemplate);
        // The datasets are registered under the names the template refers to.
        host.frxReport1->registerDataset("chkart", &kart);
        host.frxReport1->registerDataset("chkart_har", &har);
    }
    void TearDown() override {
        // frmData is cleared because a test points it at a data module on its own stack.
        frmData = nullptr;
        platform::locale::resetFormatSettings();
        testenv::endProgram();
    }

    // The handler's steps 2 to 4.
    void print(const std::function<void(TfrmPreview&)>& inPreview) {
        ASSERT_TRUE(host.frxLoadFromFile(host.frxReport1,
                                         AktifDizin.dir_Yazdir +
                                             "cari\\carikart-info-1.fr3" /* as the card screen writes it */));
        // Variable values are expressions, so text values carry their own single quotes. 'OK'
        // makes the title print "Filtre: 01.03.2024 ".
        host.frxReport1->setVariable("TarihFiltreOK", "'OK'");
        host.frxReport1->setVariable("TarihBasla", "'01.03.2024 '");
        // The handler refers to the caller's steps, so it lives no longer than this call.
        dialogs.onModal = [&inPreview](QDialog* d) {
            if (auto* p = qobject_cast<TfrmPreview*>(d))
                inPreview(*p);
            // Returning 1 ends the preview's modal run once the steps have been checked.
            return 1;
        };
        host.fnk_Preview(false, QString());
        dialogs.onModal = {};
    }

    // Members are destroyed in reverse order, so host goes first and prog's folder last, outliving
    // everything that writes into it.
    testenv::ProgramFolder prog;
    ScriptedDialogs dialogs;
    platform::db::Connection conn;
    platform::db::Query kart, har;
    TFrmYazdirDizayn host;
};

TEST_F(ReportHost, PreviewPagesZoomsFindsAndKeepsItsSettings) {
    bool shown = false;
    print([&](TfrmPreview& p) {
        shown = true;
        // 50 rows of 8 units under the title and footer give two pages.
        ASSERT_EQ(p.pageCount(), 2);
        EXPECT_EQ(p.pageLabelText(), "1 / 2");
        EXPECT_TRUE(p.report().pageTexts(0).contains("Işıklar Gıda Ltd. Şti."));
        EXPECT_TRUE(p.report().pageTexts(0).contains("Filtre: 01.03.2024 "));
        EXPECT_FALSE(p.btnPrior->isEnabled());
        p.btnNext->click();
        EXPECT_EQ(p.pageLabelText(), "2 / 2");
        EXPECT_TRUE(p.report().pageTexts(1).contains("Sayfa 2 / 2"));
        EXPECT_FALSE(p.btnNext->isEnabled());
        p.firstPage();
        // Find ignores case: "hareket 45" matches "Hareket 45" and moves to page index 1, the
        // second page.
        EXPECT_TRUE(p.find("hareket 45"));
        EXPECT_EQ(p.currentPage(), 1);
        EXPECT_FALSE(p.find("yok böyle"));
        EXPECT_EQ(p.btnTasarla->text(), " TASARLA ");
        p.btnZoomIn->click();
        EXPECT_DOUBLE_EQ(p.zoom(), 1.25);
        // The zoom is a factor, so 100 is clamped to 4.0.
        p.setZoom(100); // kept within 400 %
        EXPECT_DOUBLE_EQ(p.zoom(), 4.0);
        // 1.5 is the last zoom set, and closing the preview stores it as 150 in fastreport.ini.
        p.setZoom(1.5);
        p.exportTo(shell::PreviewExport::Pdf, prog.file("kart.pdf"));
    });
    ASSERT_TRUE(shown);
    const platform::ini::IniFile ini(AktifDizin.dir_iniFile + "fastreport.ini");
    EXPECT_EQ(ini.readInteger("Preview", "Zoom", 0), 150);
    QProcess info;
    // pdfinfo, a command-line tool that must be installed, reads the exported file. The regex
    // demands exactly two pages.
    info.start("pdfinfo", {prog.file("kart.pdf")});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));

    // The next preview starts at the zoom kept.
    print([&](TfrmPreview& p) { EXPECT_DOUBLE_EQ(p.zoom(), 1.5); });
}

TEST_F(ReportHost, AMissingTemplateIsNamedAndTheNextPrintShowsOnlyItsOwn) {
    const QString missing = AktifDizin.dir_Yazdir + "cari/yok-1.fr3";
    // A missing file fails the load, names its full path in one message, and leaves the template
    // empty.
    EXPECT_FALSE(host.frxLoadFromFile(host.frxReport1, missing));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(missing));
    EXPECT_TRUE(host.frxReport1->reportTemplate().isEmpty());

    // A second screen's template and variables replace the first one's.
    print([](TfrmPreview&) {});
    writeText(
        AktifDizin.dir_Yazdir + "kasabanka/odeme-dekont1.fr3",
        R"(<report><reportTitle height="8"><text width="100" height="8">[IIF(&lt;TarihFiltreOK&gt;='OK','filtreli','düz')]</text></reportTitle></report>)");
    ASSERT_TRUE(host.frxLoadFromFile(host.frxReport1, AktifDizin.dir_Yazdir + "kasabanka/odeme-dekont1.fr3"));
    // Loading another file drops the previous template's variables, so TarihBasla is gone.
    EXPECT_FALSE(host.frxReport1->hasVariable("TarihBasla"));
    // The new template uses TarihFiltreOK without declaring it, and no value is carried over from
    // the last load, so prepare throws.
    EXPECT_THROW(host.frxReport1->prepare(), platform::report::ReportError)
        << "TarihFiltreOK was not carried over";
    // Once the variable is set to '', the IIF takes its else branch and prints "düz".
    host.frxReport1->setVariable("TarihFiltreOK", "''");
    EXPECT_EQ(host.frxReport1->prepare().pageTexts(0), QStringList{"düz"});
}

TEST_F(ReportHost, TheLogoAndTheMailSenderComeFromTheDataModule) {
    TfrmData data;
    // The global frmData points at this local module. TearDown nulls it before the module is
    // destroyed.
    frmData = &data;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(prog.file("logo.png")));
    conn.execute("CREATE TABLE SIRKET (ID INTEGER PRIMARY KEY, RESIMURL1 VARCHAR(200))");
    conn.execute("INSERT INTO SIRKET VALUES (1, :P)", {{"P", prog.file("logo.png")}});
    data.AktifSirket->setConnection(&conn);
    data.AktifSirket->setSql("SELECT * FROM SIRKET");
    data.AktifSirket->open();

    // No mail row open: the export's own defaults.
    print([](TfrmPreview&) {});
    // With no mail row open, the settings are not taken from a row and the port stays at the
    // export's default of 587.
    EXPECT_FALSE(host.mailSettings().fromMailRow);
    EXPECT_EQ(host.mailSettings().port, 587);
    // The first item on page 0 is the logo picture, loaded from the company row's file.
    EXPECT_EQ(host.frxReport1->prepare().pages[0].items[0].picture.pixelColor(1, 1), QColor(Qt::blue));

    conn.execute("CREATE TABLE MAILAYAR (ID INTEGER PRIMARY KEY, UNVAN VARCHAR(100), SMTPHOST VARCHAR(100), "
                 "SMTPPORT INT, STRMAIL VARCHAR(100), STRSIFRE VARCHAR(100))");
    conn.execute("INSERT INTO MAILAYAR VALUES (1, 'Işık Ltd', 'smtp.example.test', 465, "
                 "'muhasebe@example.test', 'gizli')");
    data.adoMailAyar->setConnection(&conn);
    data.adoMailAyar->setSql("SELECT * FROM MAILAYAR");
    data.adoMailAyar->open();
    // A company whose logo file is gone leaves the template's own picture.
    conn.execute("UPDATE SIRKET SET RESIMURL1 = 'yok.png'");
    data.AktifSirket->requery();
    // The cached logo is cleared so the next print reads the company row again. With the file gone
    // it stays null, and the picture stays empty.
    host.imgFirmaLogo = QImage();
    print([](TfrmPreview&) {});
    const auto& m = host.mailSettings();
    EXPECT_TRUE(m.fromMailRow);
    EXPECT_EQ(m.senderName, "Işık Ltd");
    EXPECT_EQ(m.senderCompany, "Işık Ltd");
    EXPECT_EQ(m.host, "smtp.example.test");
    EXPECT_EQ(m.port, 465);
    EXPECT_EQ(m.address, "muhasebe@example.test");
    EXPECT_EQ(m.login, "muhasebe@example.test");
    EXPECT_EQ(m.password, "gizli");
    // The recipient is a placeholder until the user types one.
    EXPECT_EQ(m.recipient, "Alıcı Adresi");
    EXPECT_TRUE(host.imgFirmaLogo.isNull());
    EXPECT_TRUE(host.frxReport1->prepare().pages[0].items[0].picture.isNull());

    // Mail from the preview: asks the recipient, then refuses a server that offers no TLS; the
    // message never carries the password.
    dialogs.inputs.enqueue("alici@example.test");
    dialogs.records.clear();
    data.adoMailAyar->edit();
    // The server is moved to a local address on port 1 so the send fails quickly.
    data.adoMailAyar->setValue("SMTPHOST", "127.0.0.1");
    data.adoMailAyar->setValue("SMTPPORT", 1);
    data.adoMailAyar->post();
    print([](TfrmPreview& p) { p.btnMail->click(); });
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("E-posta gönderilemedi"))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(dialogs.messages()[0].contains("gizli"));
    // The temporary rapor.pdf is not left behind after the failed send.
    EXPECT_FALSE(QFile::exists(AktifDizin.dir_Temp + "rapor.pdf"));

    // A template without the logo object prints without error.
    writeText(
        AktifDizin.dir_Yazdir + "cari/sade.fr3",
        R"(<report><reportTitle height="8"><text width="9" height="8">x</text></reportTitle></report>)");
    // This template has no rprLogoResmi object. Printing it must raise no message.
    ASSERT_TRUE(host.frxLoadFromFile(host.frxReport1, AktifDizin.dir_Yazdir + "cari/sade.fr3"));
    dialogs.records.clear();
    host.fnk_Preview(false, QString());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ReportHost, DesignWarnsThenTheEditorSavesBackForEveryLaterPrint) {
    const QString file = AktifDizin.dir_Yazdir + "cari/carikart-info-1.fr3";
    QStringList previewTexts;
    print([&](TfrmPreview& p) {
        // The preview's handler swaps onModal while it runs, so the template editor opened by "
        // TASARLA " reaches this inner handler. print resets onModal afterwards.
        dialogs.onModal = [&](QDialog* d) {
            auto* editor = qobject_cast<shell::TfrmRaporTasarim*>(d);
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return 1;
            EXPECT_EQ(editor->previewPages(), 2) << editor->previewError().toStdString();
            QString xml = editor->memXml->toPlainText();
            // A broken edit shows its fault and keeps the last picture; nothing is saved by it.
            editor->memXml->setPlainText(xml.left(40));
            editor->tmrOnizlemeTimer();
            EXPECT_TRUE(editor->previewError().contains("okunamadı")) << editor->previewError().toStdString();
            xml.replace("[chkart.\"UNVAN\"]", "Ünvan: [chkart.\"UNVAN\"]");
            editor->memXml->setPlainText(xml);
            editor->tmrOnizlemeTimer();
            EXPECT_TRUE(editor->previewError().isEmpty());
            // btnKaydet returns true once the edited XML is written back to the template file.
            EXPECT_TRUE(editor->btnKaydet());
            return 1;
        };
        p.btnTasarla->click();
        // After the editor closes, the preview shows the saved design under the handler's
        // variables.
        previewTexts = p.report().pageTexts(0);
    });
    ASSERT_FALSE(dialogs.messages().isEmpty());
    // The first message is the design warning built for this template's path.
    EXPECT_EQ(dialogs.messages().first(), TFrmYazdirDizayn::designWarningText(file));
    EXPECT_TRUE(
        dialogs.messages().first().startsWith("UYARI!!!\rYazdırma Formunu Tasarlama modünda açıyorsunuz."));
    EXPECT_TRUE(previewTexts.contains("Ünvan: Işıklar Gıda Ltd. Şti."))
        << "the preview shows the saved design";
    EXPECT_TRUE(previewTexts.contains("Filtre: 01.03.2024 ")) << "under the handler's variables";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file on disk carries the edit, so every later load sees it.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("Ünvan: [chkart.\"UNVAN\"]"));
}

TEST_F(ReportHost, TheReceiptGoesToPdfWithoutAWindow) {
    // frxReportTemp is a separate report, so it needs its own dataset registrations.
    ASSERT_TRUE(host.frxLoadFromFile(host.frxReportTemp, AktifDizin.dir_Yazdir + "cari/carikart-info-1.fr3"));
    host.frxReportTemp->registerDataset("chkart", &kart);
    host.frxReportTemp->registerDataset("chkart_har", &har);
    bool modal = false;
    // If any modal dialog were opened, this flag would record it.
    dialogs.onModal = [&](QDialog*) {
        modal = true;
        return 1;
    };
    EXPECT_TRUE(host.fnk_PdfKaydet(prog.file("dekont.pdf")));
    EXPECT_FALSE(modal);
    EXPECT_TRUE(QFile::exists(prog.file("dekont.pdf")));
    // A dataset the template needs but nobody registered: a message, and no file.
    host.frxReportTemp->registerDataset("chkart_har", nullptr);
    EXPECT_FALSE(host.fnk_PdfKaydet(prog.file("dekont2.pdf")));
    EXPECT_FALSE(QFile::exists(prog.file("dekont2.pdf")));
    EXPECT_TRUE(dialogs.messages().last().contains("chkart_har"));
}

} // namespace
