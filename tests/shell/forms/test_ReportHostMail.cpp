// Mail from a report preview the way the user gets there: the sender saved on the settings form
// (its password stored protected), the data module's mail row reloaded, a preview, its mail button,
// and what the mail sender is handed.

#include "platform/db/Query.h"
#include "platform/report/SmtpMail.h"
#include "shell/KayitliSifre.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/shell/forms/AyarTestEnv.h"

#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::report::SmtpMessage;

// Each test starts with the mail, code and unit tables, one report file under the print folder,
// and the host's mail sender swapped for a lambda, so a send is captured in sent and nothing goes
// out.
class ReportHostMail : public ayartest::AyarFixture {
protected:
    void SetUp() override {
        AyarFixture::SetUp();
        createTables({"MAILAYAR", "KODLAR", "STOKBIRIMLIST"});
        // The file is written with a forward slash, but mailFromPreview loads it by a backslash
        // path, and that load is asserted to succeed.
        const QString file = AktifDizin.dir_Yazdir + QStringLiteral("cari/sade.fr3");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            R"(<report title="Cari Liste"><reportTitle height="8"><text width="40" height="8">Liste</text></reportTitle></report>)");
        f.close();
        // sent keeps the last message handed over; while it is empty, no send reached the sender.
        host.mailSender = [this](const SmtpMessage& m) { sent = m; };
    }

    // The password goes through the settings form and its save button, so it is stored in the
    // protected form the first test asserts, not as typed.
    void saveMailSettings(const QString& password) {
        TFrmAyarlar form;
        form.FormShow();
        form.dbedtUNVAN->setText(QStringLiteral("Işık Gıda Ltd"));
        form.dbedtSTRMAIL->setText(QStringLiteral("muhasebe@example.test"));
        form.dbedtSTRSIFRE->setText(password);
        form.dbedtSMTPHOST->setText(QStringLiteral("smtp.example.test"));
        form.dbedtSMTPPORT->setValue(587);
        form.btnMailKaydetClick();
    }

    // A print handler's load and preview, with the mail button pressed in the preview.
    void mailFromPreview() {
        ASSERT_TRUE(
            host.frxLoadFromFile(host.frxReport1, AktifDizin.dir_Yazdir + QStringLiteral("cari\\sade.fr3")));
        // Every modal returns 1; only the preview has its mail button clicked, while the recipient
        // prompt takes its answer from the queued inputs.
        dialogs.onModal = [](QDialog* d) {
            if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
                p->btnMail->click();
            return 1;
        };
        host.fnk_Preview(false, QString());
    }

    TFrmYazdirDizayn host;
    std::optional<SmtpMessage> sent;
};

TEST_F(ReportHostMail, ThePasswordSavedOnTheSettingsFormReachesTheSenderInPlain) {
    saveMailSettings(QStringLiteral("Gizli-Şifre-42"));
    // Checked before mailing, so the plain password the sender later receives must have been
    // opened from the stored form.
    ASSERT_TRUE(kayitlisifre::isProtected(data->adoMailAyar->value(QStringLiteral("STRSIFRE")).toString()));

    // Clears the save's own notices so messages() holds only what mailing shows.
    dialogs.records.clear();
    dialogs.inputs.enqueue(QStringLiteral("alici@example.test"));
    mailFromPreview();
    ASSERT_TRUE(sent.has_value()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent->login, QStringLiteral("muhasebe@example.test"));
    EXPECT_EQ(sent->password, QStringLiteral("Gizli-Şifre-42"));
    EXPECT_EQ(sent->host, QStringLiteral("smtp.example.test"));
    EXPECT_EQ(sent->port, 587);
    EXPECT_EQ(sent->to, QStringList{QStringLiteral("alici@example.test")});
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("E-posta gönderildi.")});
}

TEST_F(ReportHostMail, APasswordThisInstallationCannotOpenIsNamedWithItsPageAndNothingIsSent) {
    saveMailSettings(QStringLiteral("Gizli-Şifre-42"));
    // Another installation's key: the stored form can no longer be opened here.
    testenv::setKurulum(kurulum::PostaSifreAnahtari, QStringLiteral("baska-kurulum"));

    dialogs.records.clear();
    dialogs.inputs.enqueue(QStringLiteral("alici@example.test"));
    mailFromPreview();
    EXPECT_FALSE(sent.has_value());
    EXPECT_EQ(dialogs.messages(), QStringList{TFrmYazdirDizayn::unreadablePasswordText()});
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("Mail Gönderme Ayarları")));
    EXPECT_FALSE(dialogs.messages().first().contains(QStringLiteral("{AES1}")));
    // The recipient queued above is still waiting, so the password is found unreadable before the
    // recipient is asked.
    EXPECT_EQ(dialogs.inputs.size(), 1) << "the recipient was not asked";
    // The host keeps an empty password rather than the text it could not open.
    EXPECT_TRUE(host.mailSettings().password.isEmpty());
}

TEST_F(ReportHostMail, APasswordStoredInTheClearIsSentAsItStands) {
    // The row is written straight into the table with a plain password, bypassing the form, and
    // btnac_MailBilgi reloads the data module's mail row from it.
    conn()->execute(
        QStringLiteral("INSERT INTO QB_MAILAYAR (UNVAN, STRMAIL, STRSIFRE, SMTPHOST, SMTPPORT) "
                       "VALUES ('Eski', 'eski@example.test', 'eski-sifre', 'smtp.example.test', 465)"));
    ASSERT_TRUE(data->btnac_MailBilgi());
    dialogs.inputs.enqueue(QStringLiteral("alici@example.test"));
    mailFromPreview();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->password, QStringLiteral("eski-sifre"));
    // 465 comes from this row, not the 587 the form tests save.
    EXPECT_EQ(sent->port, 465);
}

} // namespace
