// A new user's first day: the program starts on an empty folder, creates the company, the user logs
// in as the first administrator with the installation's first password, lands on the main window
// with company and user in the status bar and the login in the event log; the next start offers
// the remembered name.

#include "tests/shell/forms/ShellFixture.h"

#include "data/FonkDB.h"
#include "data/forms/frmDbCreate.h"
#include "data/forms/frmLisan.h"
#include "data/forms/frmSystemLOG.h"
#include "data/frmCreateAyarDB.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SchemaSource.h"
#include "shell/forms/frmLogin.h"
#include "tests/support/ScopedForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

using shelltest::ShellFixture;

const QString kIlkSifre = QStringLiteral("İlk-Yönetici*1");

class LoginScenario : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Long after the build date: no splash window.
        platform::clock::setNow([] { return QDateTime(QDate(2028, 3, 1), QTime(9, 30)); });
        kurulum::setFolder(prog.path());
        platform::ini::IniFile(kurulum::fileName())
            .writeString("kurulum", kurulum::IlkYoneticiSifresi, kIlkSifre);
        schemasource::writeSchemaFile(
            prog.file("db-quilba-opt.fdata"),
            schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt")));
    }
    void TearDown() override {
        freeOthers();
        ShellFixture::TearDown();
    }

    // The forms this start needs, in the program's order, and the slots the program's main fills.
    void startProgram() {
        createForms();
        dbCreate.make();
        fonk.make(frmData->Bagla_AdoMainConnect);
        lisan.make();
        createAyar.make();
        login.make();
        systemLog.make();

        shell::EntryPoints& ep = shell::entryPoints();
        ep.createAyarDb = [] { frmCreateAyarDB->btnCreateACC(); };
        ep.createSystemDb = [] { frmCreateAyarDB->btnCreateSystemACC(); };
        ep.dbCheckNeeded = [] { return TfrmDbCreate::kontrolGerekli(); };
        ep.dbCreateShow = [](const QString& tableOnEki) {
            frmDbCreate->edtTableOnEki->setText(tableOnEki);
            frmDbCreate->fnk_Show();
        };
        shell::installLoginEntryPoints();

        form->show(); // the first showing: settings, small databases, database check, connection
    }

    void freeOthers() {
        systemLog.reset();
        login.reset();
        createAyar.reset();
        lisan.reset();
        fonk.reset();
        dbCreate.reset();
    }

    void restart() {
        freeOthers();
        form.reset();
        data.reset();
        resetGlobals();
        shell::resetEntryPoints();
        platform::locale::resetFormatSettings();
        startProgram();
    }

    QStringList logTexts() {
        platform::db::Connection log;
        log.setConnectionString(frmData->fnk_connStrSystemDb());
        log.open();
        QStringList out;
        for (const auto& row : log.executeQuery("SELECT ACIKLAMA FROM system_log").rows)
            out << row.value(0).toString();
        return out;
    }

    testenv::ScopedForm<TfrmDbCreate> dbCreate{frmDbCreate};
    testenv::ScopedForm<TFonkDB> fonk{FonkDB};
    testenv::ScopedForm<TfrmLisan> lisan{frmLisan};
    testenv::ScopedForm<TfrmCreateAyarDB> createAyar{frmCreateAyarDB};
    testenv::ScopedForm<TfrmLogin> login{frmLogin};
    testenv::ScopedForm<TfrmSystemLOG> systemLog{frmSystemLOG};
};

TEST_F(LoginScenario, FirstStartCreatesTheCompanyAndTheAdministratorLogsIn) {
    QStringList shown;
    int loginShows = 0;
    dialogs.onModal = [&](QDialog* d) {
        shown << d->objectName();
        if (d == frmDbCreate) {
            EXPECT_EQ(frmDbCreate->pcMain->currentWidget(), frmDbCreate->tabSirketOlustur);
            frmDbCreate->edtSirketAdi->setText("YENİ ŞİRKET");
            frmDbCreate->btnSirketOlusturClick();
            return frmDbCreate->result();
        }
        if (d == frmLogin) {
            ++loginShows;
            EXPECT_EQ(frmLogin->pcLogin->currentWidget(), frmLogin->tblogin);
            EXPECT_EQ(frmLogin->lblProgInfo->text(), "Pendra 4 - ver 4.3.56 Access");
            EXPECT_EQ(frmLogin->edtUserName->text(), "admin");
            if (loginShows == 1) {
                // A wrong password first: the message, and the form stays on the user page.
                frmLogin->edtUserSifre->setText("yanlış");
                frmLogin->btnDevam->click();
                EXPECT_FALSE(UserInfo.isLogin);
            }
            frmLogin->cbSifreHatirla->setChecked(true);
            frmLogin->edtUserSifre->setText(kIlkSifre);
            frmLogin->btnDevam->click();
            return frmLogin->result();
        }
        return 1;
    };

    startProgram();
    ASSERT_TRUE(form->isConnected()) << dialogs.messages().join(" | ").toStdString();
    ASSERT_TRUE(form->tmrShow->isActive());
    form->tmrShowTimer();

    EXPECT_EQ(shown, QStringList({"frmDbCreate", "frmLogin"}));
    EXPECT_EQ(loginShows, 1);
    // The creation's own notice, then the wrong password's message.
    EXPECT_EQ(dialogs.messages().filter("Yanlış"), QStringList{"Yanlış Kullanıcı Adı veya Şifre "});
    EXPECT_EQ(dialogs.messages().size(), 2) << dialogs.messages().join(" | ").toStdString();
    EXPECT_TRUE(endCodes.isEmpty());
    ASSERT_TRUE(UserInfo.isLogin);
    EXPECT_EQ(UserInfo.userName, "admin");
    EXPECT_EQ(SirketDonemTablePrefix, "qb_1_1_");
    EXPECT_TRUE(QFileInfo(prog.file("user-files/qb_1_1_/e-fatura/gelen")).isDir());
    EXPECT_TRUE(QFileInfo(prog.file("app-data/qb_1_1_data/skin/e-donusum")).isDir());

    // The main window: company and user in the status bar, the session timer armed.
    EXPECT_EQ(form->dbtxtSirketAdi->text(), "YENİ ŞİRKET");
    EXPECT_EQ(form->dbtxtKullaniciAdi->text(), "admin");
    EXPECT_TRUE(form->tmrDataCtrl->isActive());
    EXPECT_EQ(form->tmrDataCtrl->interval(), 1000);
    // The menu is there and the start page says so, nothing more.
    EXPECT_EQ(form->TreeViewMenu->topLevelItemCount(), 10);
    EXPECT_EQ(form->lblBaslangicDurumu->text(),
              "Veritabanına bağlanıldı (Access).\nOturum açıldı: admin\nSoldaki menüden bir işlem seçin.");

    QStringList periods;
    for (const auto& row :
         frmData->Bagla_AdoMainConnect->executeQuery("SELECT DONEMKODU FROM QB_SIRKETDONEM").rows)
        periods << row.value(0).toString();
    ASSERT_EQ(periods.size(), 1);
    EXPECT_EQ(logTexts(),
              QStringList{"admin Kullanıcı girişi yapıldı| Şirket :YENİ ŞİRKET| Dönem :" + periods[0]});

    // The language file in use got the login's captions.
    EXPECT_TRUE(
        platform::ini::IniFile(AktifDizin.dir_langfileName).valueExists("frmlogin", "btnsirketgiris"));

    // The next start: no creation, the remembered name offered, the password field empty.
    QString offeredName = "?";
    QString offeredPassword = "?";
    bool boxChecked = false;
    shown.clear();
    dialogs.onModal = [&](QDialog* d) {
        shown << d->objectName();
        if (d == frmLogin) {
            offeredName = frmLogin->edtUserName->text();
            offeredPassword = frmLogin->edtUserSifre->text();
            boxChecked = frmLogin->cbSifreHatirla->isChecked();
            frmLogin->btnkapat1->click();
        }
        return 0;
    };
    const platform::ini::IniFile settings(AktifDizin.dir_iniFileMain);
    EXPECT_EQ(settings.readString("login", "edtUserName"), "admin");
    EXPECT_EQ(settings.readString("login", "cbSifreHatirla"), "1");
    EXPECT_FALSE(settings.valueExists("login", "edtUserSifre"));
    restart();
    ASSERT_TRUE(form->isConnected());
    form->tmrShowTimer();
    EXPECT_EQ(shown, QStringList{"frmLogin"});
    EXPECT_EQ(offeredName, "admin");
    EXPECT_TRUE(offeredPassword.isEmpty());
    EXPECT_TRUE(boxChecked);
    // "KAPAT" without a session ends the program.
    EXPECT_EQ(endCodes, QList<int>({0}));
    EXPECT_FALSE(UserInfo.isLogin);
}

} // namespace
