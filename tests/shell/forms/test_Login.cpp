// The login form on a main database with the real user, company and period tables: the rules of
// the user check, the legacy password upgrade, the company and period choice, the session it
// starts, the remembered login, the keyboard, the captions and the password-renewal window.

#include "tests/shell/forms/AyarTestEnv.h"

#include "data/KullaniciHesap.h"
#include "data/common/SifreHash.h"
#include "data/forms/frmLisan.h"
#include "data/forms/frmSystemLOG.h"
#include "data/frmCreateAyarDB.h"
#include "platform/db/Query.h"
#include "shell/forms/frmLogin.h"
#include "tests/platform/browser/BrowserTestSupport.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using platform::db::Connection;
using platform::db::Params;
using Record = platform::dialogs::ScriptedDialogs::Record;

// Every refused case in the user check expects exactly this text, trailing space included. An
// unknown name, an inactive or deleted user and a wrong password all look the same.
const QString kYanlis = QStringLiteral("Yanlış Kullanıcı Adı veya Şifre ");
constexpr int kTestIterations = 1000; // a fast verifier; the count is part of the stored text

// Returns an empty string when the file cannot be opened. It is used to search the whole ini text
// for a password.
QString readFileText(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The ASSERT only leaves this helper. The caller keeps running after a failed open.
void writeFileBytes(const QString& fileName, const QByteArray& data) {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fileName.toStdString();
    f.write(data);
}

// Each test gets a main database with the real user, company and period tables and the system
// account. It also gets a system log form, fixed program info and a new login form.
class Login : public ayartest::AyarFixture {
protected:
    void SetUp() override {
        AyarFixture::SetUp();
        createTables({"KULLANICI", "SIRKETKARTI", "SIRKETDONEM"});
        // The system account and the system log must exist before the login writes its event.
        // logTexts reads that log back.
        TfrmCreateAyarDB().btnCreateSystemACC();
        systemLog.make();
        ProgramInfo.programID = QStringLiteral("Pendra4");
        ProgramInfo.urlAPIRoot = QStringLiteral("https://api.ornek.test/");
        // Session prefixes are built on "qb_", e.g. "qb_2_3_" for company 2 and period 3. The
        // global prefix starts empty so a refused login can be seen to leave it so.
        DBConnInfo.tabloAdi_Main = QStringLiteral("qb_");
        SirketDonemTablePrefix.clear();
        newForm();
    }
    void TearDown() override {
        // Forms go before the fault injection is switched off, and that happens before the base
        // fixture tears down the database.
        login.reset();
        lisan.reset();
        systemLog.reset();
        testenv::failNthStatement(0);
        AyarFixture::TearDown();
    }

    // make replaces the form, so the fields, page and close flag start from their defaults.
    void newForm() { login.make(); }

    // SIFRE is stored exactly as given. Plain text here is how a password kept before hashing
    // looks. Returns the new KULLANICIID.
    int addUser(const QString& name, const QString& storedSifre, bool aktif = true, bool silindi = false) {
        conn()->execute(
            "INSERT INTO QB_KULLANICI (KULLANICIADI, SIFRE, ADISOYADI, AKTIF, SILINDI) "
            "VALUES (:A, :S, :N, :K, :D)",
            Params{{"A", name}, {"S", storedSifre}, {"N", name + " Adı"}, {"K", aktif}, {"D", silindi}});
        return conn()->lastInsertId().toInt();
    }
    // The hash uses the test iteration count, so these users log in quickly.
    int addHashedUser(const QString& name, const QString& password, bool aktif = true, bool silindi = false) {
        return addUser(name, sifrehash::hashPassword(password, kTestIterations), aktif, silindi);
    }
    // The e-invoice endpoints are stored with spaces around them. The single-company test expects
    // the session to hold them trimmed.
    int addCompany(const QString& name, bool varsayilan = false,
                   const QVariant& paraBirim = QStringLiteral("TRY"), bool silindi = false) {
        conn()->execute(
            "INSERT INTO QB_SIRKETKARTI (SIRKETADI, VARSAYILAN, PARABIRIMID, PARABIRIM_HANEADI, "
            "PARABIRIM_HANEONDALIKADI, SILINDI, EFTR_DEFWSDL, EFTR_DEFURL, EFTR_USEWDSL, EIRS_DEFWSDL, "
            "EIRS_DEFURL, EIRS_USEWDSL) VALUES (:A, :V, :P, 'TL', 'KRŞ', :S, '  https://e.test/w?wsdl ', "
            "' https://e.test/s ', True, ' https://i.test/w ', 'https://i.test/s  ', False)",
            Params{{"A", name}, {"V", varsayilan}, {"P", paraBirim}, {"S", silindi}});
        return conn()->lastInsertId().toInt();
    }
    int addPeriod(int sirketId, const QString& kodu, bool silindi = false) {
        conn()->execute("INSERT INTO QB_SIRKETDONEM (BAGLISIRKETID, DONEMKODU, SILINDI) VALUES (:B, :K, :S)",
                        Params{{"B", sirketId}, {"K", kodu}, {"S", silindi}});
        return conn()->lastInsertId().toInt();
    }

    // Presses the continue step directly, with no modal dialog, so the result can be read at once.
    void typeLogin(const QString& name, const QString& password) {
        login->edtUserName->setText(name);
        login->edtUserSifre->setText(password);
        login->btnDevamClick();
    }
    QString storedSifre(int id) {
        return rows("SELECT SIFRE FROM QB_KULLANICI WHERE KULLANICIID = :ID", Params{{"ID", id}})
            .rows[0]
            .value(0)
            .toString();
    }
    // Opens its own connection to the system database and joins each event's five columns with
    // '|', e.g. "...|LOGIN|USERLOGIN|5|0".
    QStringList logTexts() {
        Connection log;
        log.setConnectionString(frmData->fnk_connStrSystemDb());
        log.open();
        QStringList out;
        for (const auto& row : log.executeQuery("SELECT ACIKLAMA, MODULKODU, TABLOADI, SEVIYEID, RECID FROM "
                                                "system_log")
                                   .rows)
            out << QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                               row.value(3).toString(), row.value(4).toString()}
                       .join('|');
        return out;
    }
    // A finished login needs both the session flag and the form's close flag.
    bool sessionStarted() const { return UserInfo.isLogin && login->cbClose->isChecked(); }

    // Each ScopedForm fills the global form pointer it is given. TearDown resets all three
    // explicitly, the login first.
    testenv::ScopedForm<TfrmSystemLOG> systemLog{frmSystemLOG};
    testenv::ScopedForm<TfrmLisan> lisan{frmLisan};
    testenv::ScopedForm<TfrmLogin> login{frmLogin};
};

TEST_F(Login, UserCheckFollowsItsRules) {
    addHashedUser("admin", "Gizli*1'");
    addHashedUser("ayşe", "ayse1234", /*aktif=*/false);
    addHashedUser("mehmet", "mehmet12", true, /*silindi=*/true);
    addHashedUser("Zeynep", "zey\"nep*");
    // An empty stored password is refused even with an empty typed password, as the "bos" case
    // shows.
    addUser("bos", QString()); // no password stored: nobody gets in with it
    const int sirket = addCompany("YENİ ŞİRKET");
    addPeriod(sirket, "2025");

    struct Case {
        const char* name;
        const char* password;
        const char* shownName; // the field after the check
        const char* rowName;   // the user row taken, nullptr when refused
    } cases[] = {
        {"admin", "Gizli*1'", "admin", "admin"},
        {"ADMİN", "Gizli*1'", "ADMİN", "admin"},  // Turkish rules: i and İ are one letter
        {"adm'in", "Gizli*1'", "admin", "admin"}, // the name is cleaned and shown so
        {"ADMIN", "Gizli*1'", "ADMIN", nullptr},  // ... and I is the capital of ı, not of i
        {"admin", "gizli*1'", "admin", nullptr},  // letter case counts in the password
        {"admin", "Gizli1", "admin", nullptr},    // the password is verified as typed
        {"admin", "", "admin", nullptr},
        {"ayşe", "ayse1234", "ayşe", nullptr},       // inactive
        {"mehmet", "mehmet12", "mehmet", nullptr},   // deleted
        {"zeynep", "zey\"nep*", "zeynep", "Zeynep"}, // quote and star in a password
        {"bos", "", "bos", nullptr},
        {"kimse", "Gizli*1'", "kimse", nullptr},
    };
    // Each case starts with a new form, an empty session and no dialog records, so nothing carries
    // over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.password);
        newForm();
        UserInfo = {};
        dialogs.records.clear();
        typeLogin(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        // The name field shows the checked name, e.g. "adm'in" comes back as "admin" with its
        // quote removed.
        EXPECT_EQ(login->edtUserName->text(), QString::fromUtf8(c.shownName));
        if (c.rowName != nullptr) {
            EXPECT_TRUE(sessionStarted());
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
            EXPECT_EQ(frmData->AKtifUser->value("KULLANICIADI").toString(), QString::fromUtf8(c.rowName));
            EXPECT_TRUE(login->edtUserSifre->text().isEmpty()) << "cleared once the login is done";
        } else {
            // A refusal shows exactly one message and leaves the form on the login page with no
            // session.
            EXPECT_EQ(dialogs.messages(), QStringList{kYanlis});
            EXPECT_FALSE(UserInfo.isLogin);
            EXPECT_FALSE(login->cbClose->isChecked());
            EXPECT_EQ(login->pcLogin->currentWidget(), login->tblogin);
        }
    }
}

TEST_F(Login, PasswordStoredBeforeHashingLogsInOnceAndIsThenReplacedByItsHash) {
    const int id = addUser("eski", "düz'*Şifre");
    const int sirket = addCompany("Şirket");
    addPeriod(sirket, "2024");

    // The plain-text form also compares case exactly. A refusal leaves the stored text untouched.
    typeLogin("eski", "düz'*şifre"); // case counts for the old form too
    EXPECT_FALSE(UserInfo.isLogin);
    EXPECT_EQ(storedSifre(id), "düz'*Şifre");

    dialogs.records.clear();
    typeLogin("eski", "düz'*Şifre");
    EXPECT_TRUE(sessionStarted()) << dialogs.messages().join('|').toStdString();
    // A successful plain-text login rewrites SIFRE as a hash of the typed password, and the
    // session's user row carries the same hash.
    const QString hash = storedSifre(id);
    EXPECT_TRUE(sifrehash::isPasswordHash(hash)) << hash.toStdString();
    EXPECT_TRUE(sifrehash::verifyPassword("düz'*Şifre", hash));
    EXPECT_LE(hash.size(), 225); // the width the schema gives SIFRE
    EXPECT_EQ(frmData->AKtifUser->value("SIFRE").toString(), hash);

    // From now on only the password itself opens it, the stored text no longer does.
    newForm();
    UserInfo = {};
    // Typing the stored hash itself is refused, so the hash is verified against the input, not
    // compared with it.
    typeLogin("eski", hash);
    EXPECT_FALSE(UserInfo.isLogin);
    newForm();
    typeLogin("eski", "düz'*Şifre");
    EXPECT_TRUE(sessionStarted());
    // A later login with the password does not hash again. The stored value stays the same.
    EXPECT_EQ(storedSifre(id), hash);
}

TEST_F(Login, FailedUpgradeKeepsTheOldPasswordAndLetsTheUserIn) {
    const int id = addUser("eski", "eski-sifre");
    const int sirket = addCompany("Şirket");
    addPeriod(sirket, "2024");

    // The upgrade's UPDATE fails as a too narrow column or a locked file would make it fail.
    login->edtUserName->setText("eski");
    login->edtUserSifre->setText("eski-sifre");
    // Returning 1 dismisses the database-error dialog the failed statement brings up.
    dialogs.onModal = [](QDialog*) { return 1; }; // the database-error dialog
    testenv::failNthStatement(2);                 // 1: the user query, 2: the upgrade
    login->btnDevamClick();
    // Faults go off at once, so the session start after the login runs normally.
    testenv::failNthStatement(0);

    EXPECT_TRUE(sessionStarted());
    // The failed upgrade leaves the plain text in place, and the user is still let in.
    EXPECT_EQ(storedSifre(id), "eski-sifre"); // nothing half-written, nothing lost
}

TEST_F(Login, ColumnTooNarrowForTheHashKeepsTheOldPasswordAndSaysSo) {
    const int id = addUser("eski", "eski-sifre");
    const int sirket = addCompany("Şirket");
    addPeriod(sirket, "2024");
    // An old database whose SIFRE keeps only 40 characters, as a narrow column of an engine that
    // cuts silently would.
    conn()->execute(
        "CREATE TRIGGER SIFRE_KES AFTER UPDATE OF SIFRE ON QB_KULLANICI WHEN length(NEW.SIFRE) > 40 "
        "BEGIN UPDATE QB_KULLANICI SET SIFRE = substr(NEW.SIFRE, 1, 40) WHERE KULLANICIID = "
        "NEW.KULLANICIID; END");

    // The trigger cuts the new hash to 40 characters. The login reads the value back, sees it
    // differs and restores the old text.
    typeLogin("eski", "eski-sifre");

    EXPECT_TRUE(sessionStarted());
    EXPECT_EQ(storedSifre(id), "eski-sifre"); // put back: a cut hash would let nobody in
    EXPECT_EQ(dialogs.messages(), QStringList{kullanicihesap::sifreAlaniDarMesaji()});
    EXPECT_TRUE(dialogs.messages().value(0).contains("SIFRE alanı en az 225 karakter"));

    // And the next login still works the same way.
    newForm();
    UserInfo = {};
    typeLogin("eski", "eski-sifre");
    EXPECT_TRUE(sessionStarted());
}

TEST_F(Login, OneCompanyWithOnePeriodStartsTheSessionAtOnce) {
    addHashedUser("admin", "sifre123");
    // A deleted company and a deleted period do not count. This leaves exactly one company with
    // one live period, 2025.
    const int eski = addCompany("SİLİNMİŞ", false, "TRY", /*silindi=*/true);
    addPeriod(eski, "2020");
    // A null currency is written back as TRY, the value checked in the table below.
    const int sirket = addCompany("YENİ ŞİRKET", false, QVariant()); // currency empty: repaired
    addPeriod(sirket, "2019", /*silindi=*/true);
    const int donem = addPeriod(sirket, "2025");

    typeLogin("admin", "sifre123");

    ASSERT_TRUE(sessionStarted()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_NE(login->pcLogin->currentWidget(), login->tbSirketSec); // the company page never came
    EXPECT_EQ(UserInfo.userName, "admin");
    EXPECT_EQ(DBConnInfo.tabloAdi_SirketId, QString::number(sirket));
    EXPECT_EQ(DBConnInfo.tabloAdi_DonemId, QString::number(donem));
    // With company 2 and period 3 the prefix would be "qb_2_3_". The global prefix and the
    // connection info carry the same text.
    const QString prefix = QStringLiteral("qb_%1_%2_").arg(sirket).arg(donem);
    EXPECT_EQ(DBConnInfo.tabloAdi_SirketDonem, prefix);
    EXPECT_EQ(SirketDonemTablePrefix, prefix);
    EXPECT_EQ(ProgramInfo.paraBirimInfo.ParaBirimID, "TRY");
    EXPECT_EQ(ProgramInfo.paraBirimInfo.HaneAdi, "TL");
    EXPECT_EQ(ProgramInfo.paraBirimInfo.HaneOndalikAdi, "KRŞ");
    EXPECT_EQ(rows("SELECT PARABIRIMID FROM QB_SIRKETKARTI WHERE SIRKETID = :I", Params{{"I", sirket}})
                  .rows[0]
                  .value(0)
                  .toString(),
              "TRY");

    // The data module's session rows.
    EXPECT_EQ(frmData->AKtifUser->value("KULLANICIADI").toString(), "admin");
    EXPECT_EQ(frmData->AktifSirket->recordCount(), 1);
    EXPECT_EQ(frmData->AktifSirket->value("SIRKETADI").toString(), "YENİ ŞİRKET");
    // The active company row holds exactly the fields TfrmLogin::sirketAlanlari lists.
    EXPECT_EQ(frmData->AktifSirket->fieldNames().size(), TfrmLogin::sirketAlanlari().size());
    EXPECT_EQ(frmData->AktifDonemList->recordCount(), 1);
    EXPECT_EQ(frmData->AktifDonemList->value("DONEMKODU").toString(), "2025");

    // E-invoice endpoints, trimmed.
    EXPECT_EQ(EFtrConnInfo.cnn_defWSDL, "https://e.test/w?wsdl");
    EXPECT_EQ(EFtrConnInfo.cnn_defURL, "https://e.test/s");
    EXPECT_TRUE(EFtrConnInfo.cnn_UseWSDL);
    EXPECT_EQ(EIrsConnInfo.cnn_defWSDL, "https://i.test/w");
    EXPECT_EQ(EIrsConnInfo.cnn_defURL, "https://i.test/s");
    EXPECT_FALSE(EIrsConnInfo.cnn_UseWSDL);

    // The eleven session folders, made owner-only like every folder the program makes outside a
    // group-shared one (the user's files hold the company's books).
    const QString u = AktifDizin.dir_userData + prefix;
    const QString a = AktifDizin.dir_appdata + prefix + "data";
    const struct {
        const QString& field;
        QString expected;
    } folders[] = {
        {AktifDizin.dir_userDataSirket, u},
        {AktifDizin.dir_userDataSirket_Resim, u + "/resimler/"},
        {AktifDizin.dir_userDataSirket_efatura, u + "/e-fatura/"},
        {AktifDizin.dir_userDataSirket_efatura_gelen, u + "/e-fatura/gelen/"},
        {AktifDizin.dir_userDataSirket_efatura_giden, u + "/e-fatura/giden/"},
        {AktifDizin.dir_userDataSirket_dosyalar, u + "/dosyalar/"},
        {AktifDizin.dir_userDataSirket_download, u + "/indirilen/"},
        {AktifDizin.dir_userDataSirket_temp, u + "/temp/"},
        {AktifDizin.dir_appdataSirket, a},
        {AktifDizin.dir_appdataSkin, a + "/skin/"},
        {AktifDizin.dir_appdataSkin_edonusum, a + "/skin/e-donusum/"},
    };
    // Each folder must match its path in AktifDizin, exist, and have mode 0700.
    for (const auto& f : folders) {
        EXPECT_EQ(f.field, f.expected);
        EXPECT_TRUE(QFileInfo(f.expected).isDir()) << f.expected.toStdString();
        EXPECT_EQ(testenv::modeOf(f.expected), 0700) << f.expected.toStdString();
    }

    // The login event, exactly.
    EXPECT_EQ(logTexts(),
              QStringList{"admin Kullanıcı girişi yapıldı| Şirket :YENİ ŞİRKET| Dönem :2025|LOGIN|"
                          "USERLOGIN|5|0"});
    // The log's user id is 0 once the event is written.
    EXPECT_EQ(SystemLogInfo.lg_userid, 0);
}

TEST_F(Login, CompanyPagePreselectsTheDefaultCompanyAndTheLastPeriod) {
    addHashedUser("admin", "sifre123");
    const int birinci = addCompany("BİRİNCİ");
    addPeriod(birinci, "2023");
    const int varsayilan = addCompany("VARSAYILAN ŞİRKET", /*varsayilan=*/true);
    const int d2024 = addPeriod(varsayilan, "2024");
    const int d2025 = addPeriod(varsayilan, "2025");
    // The deleted 2026 is not listed, so the last live period, 2025, is preselected.
    addPeriod(varsayilan, "2026", /*silindi=*/true);

    typeLogin("admin", "sifre123");

    EXPECT_FALSE(UserInfo.isLogin);
    EXPECT_EQ(login->pcLogin->currentWidget(), login->tbSirketSec);
    EXPECT_EQ(login->cb_SirketSec->count(), 2);
    EXPECT_EQ(login->cb_SirketSec->currentText(), "VARSAYILAN ŞİRKET");
    EXPECT_EQ(login->cb_DonemSec->count(), 2);
    EXPECT_EQ(login->cb_DonemSec->currentText(), "2025"); // the last of the natural order

    // Another company brings its periods; choosing a period makes it the session's.
    login->cb_SirketSec->setCurrentIndex(0);
    EXPECT_EQ(login->cb_DonemSec->count(), 1);
    EXPECT_EQ(login->cb_DonemSec->currentText(), "2023");
    login->cb_SirketSec->setCurrentIndex(1);
    login->cb_DonemSec->setCurrentIndex(0);
    // The session takes the chosen 2024, not the preselected 2025.
    login->btnSirketGirisClick();

    ASSERT_TRUE(sessionStarted());
    EXPECT_EQ(SirketDonemTablePrefix, QStringLiteral("qb_%1_%2_").arg(varsayilan).arg(d2024));
    EXPECT_NE(d2024, d2025);
    EXPECT_EQ(frmData->AktifSirket->value("SIRKETADI").toString(), "VARSAYILAN ŞİRKET");
    // Only the first three '|' fields are compared: the text, the company and the period.
    EXPECT_EQ(logTexts().value(0).section('|', 0, 2),
              "admin Kullanıcı girişi yapıldı| Şirket :VARSAYILAN ŞİRKET| Dönem :2024");
}

TEST_F(Login, GirisYapWithoutCompanyOrPeriodIsRefused) {
    addHashedUser("admin", "sifre123");
    const int bos = addCompany("DÖNEMSİZ");
    const int ikinci = addCompany("İKİNCİ");
    addPeriod(ikinci, "2025");

    typeLogin("admin", "sifre123");
    ASSERT_EQ(login->pcLogin->currentWidget(), login->tbSirketSec);
    // With no default company the first one is preselected. It has no period, so the period list
    // is empty.
    ASSERT_EQ(login->cb_SirketSec->currentText(), "DÖNEMSİZ");
    EXPECT_EQ(login->cb_DonemSec->count(), 0);
    EXPECT_NE(bos, 0);

    dialogs.records.clear();
    login->btnSirketGirisClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Giriş için bir Şirket ve Dönem seçmelisiniz!"});
    EXPECT_FALSE(UserInfo.isLogin);
    EXPECT_FALSE(login->cbClose->isChecked());
    EXPECT_TRUE(SirketDonemTablePrefix.isEmpty());
    // A refusal writes no login event.
    EXPECT_TRUE(logTexts().isEmpty());

    // No live company at all: the lists are empty and the refusal is the same.
    conn()->execute("UPDATE QB_SIRKETKARTI SET SILINDI = True");
    // The company page is reloaded after every company is deleted, so both lists come back empty.
    login->sirketSayfasiGoster();
    EXPECT_EQ(login->cb_SirketSec->count(), 0);
    dialogs.records.clear();
    login->btnSirketGirisClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Giriş için bir Şirket ve Dönem seçmelisiniz!"});
    EXPECT_FALSE(UserInfo.isLogin);
}

TEST_F(Login, RemembersTheNameNeverThePassword) {
    addHashedUser("zeynep", "zeynep12");
    const int sirket = addCompany("Şirket");
    addPeriod(sirket, "2025");
    platform::ini::IniFile ini(AktifDizin.dir_iniFileMain);
    // A password key left in the ini must be removed by the next login.
    ini.writeString("login", "edtUserSifre", "eski-acik-sifre"); // left by an older version
    ini.writeString("GenelAyarlar", "cbProgramLanguage", "0");

    // A new form: the defaults of its creation.
    EXPECT_EQ(login->edtUserName->text(), "admin");
    EXPECT_TRUE(login->edtUserSifre->text().isEmpty());
    EXPECT_EQ(login->edtUserSifre->echoMode(), QLineEdit::Password);

    login->FormShow();
    login->cbSifreHatirla->setChecked(true);
    typeLogin("zeynep", "zeynep12");
    ASSERT_TRUE(sessionStarted());

    EXPECT_EQ(ini.readString("login", "edtUserName"), "zeynep");
    EXPECT_EQ(ini.readString("login", "cbSifreHatirla"), "1");
    // The old password key is gone, and the password typed now appears nowhere in the file.
    EXPECT_FALSE(ini.valueExists("login", "edtUserSifre"));
    EXPECT_EQ(ini.readString("GenelAyarlar", "cbProgramLanguage"), "0"); // other sections stay
    EXPECT_FALSE(readFileText(AktifDizin.dir_iniFileMain).contains("zeynep12"));

    // The next start shows the remembered name and an empty password.
    newForm();
    login->FormShow();
    EXPECT_TRUE(login->cbSifreHatirla->isChecked());
    EXPECT_EQ(login->edtUserName->text(), "zeynep");
    EXPECT_TRUE(login->edtUserSifre->text().isEmpty());

    // Without the box the name is still stored, but not shown at the next start.
    login->cbSifreHatirla->setChecked(false);
    // The name is saved with the box off, but FormShow shows the default "admin" instead.
    typeLogin("zeynep", "zeynep12");
    EXPECT_EQ(ini.readString("login", "cbSifreHatirla"), "0");
    newForm();
    login->FormShow();
    EXPECT_FALSE(login->cbSifreHatirla->isChecked());
    EXPECT_EQ(login->edtUserName->text(), "admin");
}

TEST_F(Login, BothKapatButtonsCloseTheFormWithoutASession) {
    // Both close buttons are tried through member pointers, each on a new form with an empty
    // session.
    for (QPushButton* TfrmLogin::*button : {&TfrmLogin::btnkapat1, &TfrmLogin::btnKapat}) {
        newForm();
        UserInfo = {};
        dialogs.onModal = [this, button](QDialog* d) {
            EXPECT_EQ(d, login.get());
            (login.get()->*button)->click();
            return d->result();
        };
        // Closing returns an empty string and rejects the form. The close flag is still set, but
        // there is no session.
        EXPECT_TRUE(login->fnkLoginFormAc("KullaniciPanel").isEmpty());
        EXPECT_TRUE(login->cbClose->isChecked());
        EXPECT_EQ(login->result(), QDialog::Rejected);
        EXPECT_FALSE(UserInfo.isLogin);
    }
}

TEST_F(Login, KeyboardFocusAndEnterLeadToTheSession) {
    addHashedUser("admin", "sifre123");
    const int sirket = addCompany("Şirket");
    addPeriod(sirket, "2025");
    QWidget* afterEnter[2] = {};
    QString typed;
    bool startedBeforeButton = true;
    dialogs.onModal = [&](QDialog* d) {
        // Keys go to the focused widget only once the window is active. If it never becomes active
        // the hook returns 0, and the expectations then fail.
        d->show();
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            return 0;
        EXPECT_EQ(QApplication::focusWidget(), login->edtUserName);
        // Enter in the name field moves focus to the password field without logging in.
        QTest::keyClick(login->edtUserName, Qt::Key_Return);
        afterEnter[0] = QApplication::focusWidget();
        QTest::keyClicks(QApplication::focusWidget(), "sifre123");
        typed = login->edtUserSifre->text();
        // Enter in the password field only moves focus to the continue button. The next Enter
        // presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        afterEnter[1] = QApplication::focusWidget();
        startedBeforeButton = UserInfo.isLogin; // Enter in the password field pressed nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // presses "DEVAM ET"
        return d->result();
    };
    login->fnkLoginFormAc("KullaniciPanel");

    EXPECT_EQ(afterEnter[0], login->edtUserSifre);
    EXPECT_EQ(afterEnter[1], login->btnDevam);
    EXPECT_EQ(typed, "sifre123");
    EXPECT_TRUE(login->edtUserSifre->text().isEmpty()) << "the password stays in no control";
    EXPECT_TRUE(sessionStarted()) << dialogs.messages().join('|').toStdString();
    EXPECT_FALSE(startedBeforeButton);
    EXPECT_FALSE(login->isVisible());
}

TEST_F(Login, EnterInTheCompanyListsMovesOn) {
    addHashedUser("admin", "sifre123");
    const int sirket = addCompany("Şirket");
    addPeriod(sirket, "2024");
    const int son = addPeriod(sirket, "2025");
    typeLogin("admin", "sifre123");
    ASSERT_EQ(login->pcLogin->currentWidget(), login->tbSirketSec);

    // Enter moves focus along the company page: from company to period to the enter button, which
    // the last Enter presses.
    dialogs.onModal = [&](QDialog* d) {
        d->show();
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            return 0;
        login->cb_SirketSec->setFocus();
        QTest::keyClick(login->cb_SirketSec, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), login->cb_DonemSec);
        QTest::keyClick(login->cb_DonemSec, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), login->btnSirketGiris);
        QTest::keyClick(login->btnSirketGiris, Qt::Key_Return);
        return d->result();
    };
    // The form opens straight on the company page, which the login above already reached.
    login->fnkLoginFormAc("SirketSec");
    EXPECT_TRUE(sessionStarted());
    EXPECT_EQ(SirketDonemTablePrefix, QStringLiteral("qb_%1_%2_").arg(sirket).arg(son));
}

TEST_F(Login, CaptionsComeFromTheLanguageFile) {
    QDir().mkpath(AktifDizin.dir_langfileDir);
    // The language file starts with a UTF-8 byte order mark and gives only three keys. Every other
    // caption must keep the form's own text.
    writeFileBytes(
        AktifDizin.dir_langfileName,
        QByteArrayLiteral("\xEF\xBB\xBF[frmlogin]\r\nbtnkapat=\"CLOSE\"\r\nlbluser=\"User :\"\r\n"));
    // The language form is made after the file is written, so it reads these keys.
    lisan.make();

    login->FormShow();

    EXPECT_EQ(login->btnKapat->text(), "CLOSE");
    EXPECT_EQ(login->btnkapat1->text(), "CLOSE");
    EXPECT_EQ(login->lbluser->text(), "User :");
    EXPECT_EQ(login->lblpass->text(), "Şifre :");
    EXPECT_EQ(login->btnDevam->text(), "DEVAM");
    EXPECT_EQ(login->btnSirketGiris->text(), "GİRİŞ YAP");
    EXPECT_EQ(login->cbSifreHatirla->text(), "Giriş Şifremi Hatırla");
    // After FormShow the file holds all eight login keys, including those it did not contain
    // before.
    const platform::ini::IniFile file(AktifDizin.dir_langfileName);
    for (const char* key : {"lblsirket", "lbluser", "lblpass", "lbldonem", "btnsirketgiris", "btnkapat",
                            "btndevam", "cbsifrehatirla"})
        EXPECT_TRUE(file.valueExists("frmlogin", key)) << key;
}

TEST_F(Login, PasswordRenewalPostsTheProgramAndTheAdministratorInTheBrowserWindow) {
    addHashedUser("admin", "sifre123");
    // The address is the API root followed by the renewal page's path.
    const auto istek = TfrmLogin::sifreYenilemeIstegi("admin");
    EXPECT_EQ(istek.url, "https://api.ornek.test/html/quilba-sifre-yenile.php");

    browsertest::LoopbackServer server; // standing in for the maker's page
    ProgramInfo.urlAPIRoot = server.url("/");
    // The program ID holds a space, an ampersand and a non-ASCII letter. The body below shows them
    // form-encoded as "+", "%26" and the UTF-8 percent escapes.
    ProgramInfo.programID = QStringLiteral("Pendra 4&ş");
    bool shown = false;
    dialogs.onModal = [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "FrmExplorer");
        EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
        // Waits up to 30 seconds for the browser window's POST to reach the server.
        shown = QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 30000);
        return 1;
    };
    login->btnSifreHatirlat();
    ASSERT_TRUE(shown);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/html/quilba-sifre-yenile.php");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, "ProgramID=Pendra+4%26%C5%9F&username=admin");
    // The body carries only the program ID and the user name, never the password.
    EXPECT_EQ(seen[0].body.find("sifre123"), std::string::npos);
}

TEST_F(Login, TheLoginIsOwnedByTheMainWindowAndThePasswordRenewalByTheLogin) {
    addHashedUser("admin", "sifre123");
    // The login must be transient for this shown top-level window named frmAnaForm.
    QWidget mainWindow; // the main window, up behind the login
    mainWindow.setObjectName("frmAnaForm");
    mainWindow.show();
    QWindow* loginOwner = nullptr;
    QWidget* renewalParent = nullptr;
    bool renewalMinimizedOrLowered = true;
    dialogs.onModal = [&](QDialog* d) {
        if (d == login.get()) {
            loginOwner = d->windowHandle() ? d->windowHandle()->transientParent() : nullptr;
            // Called from inside the login's modal hook, the renewal window opens and comes back
            // through the same hook as a different dialog.
            login->btnSifreHatirlat();
            return 0;
        }
        renewalParent = d->parentWidget();
        // The renewal window must be neither minimized nor lowered when it opens.
        renewalMinimizedOrLowered = d->windowState() & Qt::WindowMinimized;
        return 1;
    };
    login->fnkLoginFormAc("KullaniciPanel");
    EXPECT_EQ(loginOwner, mainWindow.windowHandle());
    EXPECT_EQ(renewalParent, login.get());
    EXPECT_FALSE(renewalMinimizedOrLowered);
}

TEST_F(Login, AddingUsersRefusesANameThatDiffersOnlyInCase) {
    addHashedUser("admin", "sifre123");
    addHashedUser("silinen", "sifre123", true, /*silindi=*/true);
    struct Case {
        const char* name;
        const char* password;
        const char* refusal;
    } cases[] = {
        {"admin", "sifre123", "admin isimli kullanıcı adı veremezsiniz!."},
        {"Admin", "sifre123", "Kullanıcı Zaten Var!"},
        {"ADMİN", "sifre123", "Kullanıcı Zaten Var!"},
        {"SİLİNEN", "sifre123", "Kullanıcı Zaten Var!"}, // deleted rows count too
        {"ab", "sifre123", "Kullanıcı Adı çok küçük veya yok."},
        {"ayşe", "abc", "Şifre en az 4 karakter olmalı."},
        {"Ayşe", "a'b*\"c", ""},
        {"AYŞE", "başka1234", "Kullanıcı Zaten Var!"},
        {"ayse", "farklı12", ""}, // s and ş are different letters
    };
    // kullaniciEkle returns an empty string when it adds the user, or else the refusal text.
    for (const Case& c : cases)
        EXPECT_EQ(kullanicihesap::kullaniciEkle(*conn(), "Ad Soyad", QString::fromUtf8(c.name),
                                                QString::fromUtf8(c.password)),
                  QString::fromUtf8(c.refusal))
            << c.name;
    // Four rows: admin, the deleted silinen, and the two added users Ayşe and ayse.
    EXPECT_EQ(rows("SELECT * FROM QB_KULLANICI").rows.size(), 4);
    const QString stored =
        rows("SELECT SIFRE FROM QB_KULLANICI WHERE KULLANICIADI = 'Ayşe'").rows[0].value(0).toString();
    // The new user's password is stored hashed, never as the typed text.
    EXPECT_TRUE(sifrehash::isPasswordHash(stored));

    // The new user logs in with the quote and star in the password, in any letter case of the name.
    const int sirket = addCompany("Şirket");
    addPeriod(sirket, "2025");
    typeLogin("AYŞE", "a'b*\"c");
    EXPECT_TRUE(sessionStarted()) << dialogs.messages().join('|').toStdString();
}

} // namespace
