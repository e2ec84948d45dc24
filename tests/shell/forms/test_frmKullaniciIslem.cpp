// The users screen on a main database with the real user, company and period tables: who sees
// which rows, adding a user who then logs in through the login form, the soft delete, the rename
// and password rules, the rights text written back as it was read, and menu 5005.

#include "tests/shell/forms/AyarTestEnv.h"

#include "data/KullaniciHesap.h"
#include "data/common/SifreHash.h"
#include "data/forms/frmSystemLOG.h"
#include "data/frmCreateAyarDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "shell/AppForms.h"
#include "shell/forms/ShellMenu.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmKullaniciIslem.h"
#include "shell/forms/frmLogin.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <ostream>

namespace kullaniciyetki {
// Failures show the values, not the bytes.
void PrintTo(const Yetkiler& y, std::ostream* os) {
    *os << "menu";
    // gtest finds this PrintTo by argument-dependent lookup, which is why it sits in the Yetkiler
    // namespace; it writes each menu flag, then each work-area flag, then the company id and name.
    for (int v : y.menu)
        *os << ' ' << v;
    *os << " alan";
    for (int v : y.alan)
        *os << ' ' << v;
    *os << " sirket " << y.sirketId << " \"" << y.sirketAdi.toStdString() << '"';
}
} // namespace kullaniciyetki

namespace {

using platform::db::Connection;
using platform::db::Params;

constexpr int kTestIterations = 1000; // a fast verifier for the rows the tests write themselves
// A fixed clock, so the soft-delete time can be compared exactly.
const QDateTime kSimdi(QDate(2026, 3, 14), QTime(9, 26, 53));

// Every member at a value other than the initial one, the company name with characters the text
// escapes.
const QString kTumYetkiler = QString::fromUtf8(
    "{\"MenuKisitla\":{\"ScrMDLCari\":1,\"ScrMDLKasa\":0,\"ScrMDLBanka\":1,\"ScrMDLStok\":1,"
    "\"ScrMDLFatura\":0,\"ScrMDLIrsaliye\":1,\"ScrMDLSiparis\":1,\"ScrMDLGelirGider\":0,\"ScrMDLCek\":1,"
    "\"ScrMDLSenet\":1,\"ScrMDLPerakende\":0,\"ScrMDLDepo\":1,\"ScrMDLUretim\":1,\"ScrMDLPersonel\":0,"
    "\"ScrMDLTServis\":1,\"ScrMDLAyarlar\":1},"
    "\"Yetkiler\":{\"ScrYetkiCari\":1,\"ScrYetkiCariHareket\":1,\"ScrYetkiKasaHareket\":0,"
    "\"ScrYetkiKasalar\":1,\"ScrYetkiStoklar\":1,\"ScrYetkiStokHareket\":0,\"ScrYetkiFaturalar\":1,"
    "\"ScrYetkiIrsaliyeler\":1,\"ScrYetkiPersoneller\":0,\"ScrYetkiPersonelHareket\":1,"
    "\"ScrYetkiCekler\":1,\"ScrYetkiSenetler\":0,\"ScrYetkiSiparisler\":1,"
    "\"ScrSirketAdi\":\"\\u015eEN \\u00c7\\u0130FT\\u00c7\\u0130 \\\"A\\\" \\\\ \\u0001\\n\x7f~\","
    "\"ScrSirketID\":7}}");
// The company name as it should read once the rights text above is loaded, with the JSON escapes
// turned back into characters.
const QString kTumYetkilerSirketAdi = QString::fromUtf8("ŞEN ÇİFTÇİ \"A\" \\ \x01\n\x7f~");

// The rights text of a user whose values were never set.
const QString kIlkYetkiler = QStringLiteral(
    "{\"MenuKisitla\":{\"ScrMDLCari\":0,\"ScrMDLKasa\":0,\"ScrMDLBanka\":0,\"ScrMDLStok\":0,"
    "\"ScrMDLFatura\":0,\"ScrMDLIrsaliye\":0,\"ScrMDLSiparis\":0,\"ScrMDLGelirGider\":0,\"ScrMDLCek\":0,"
    "\"ScrMDLSenet\":0,\"ScrMDLPerakende\":0,\"ScrMDLDepo\":0,\"ScrMDLUretim\":0,\"ScrMDLPersonel\":0,"
    "\"ScrMDLTServis\":0,\"ScrMDLAyarlar\":0},"
    "\"Yetkiler\":{\"ScrYetkiCari\":0,\"ScrYetkiCariHareket\":0,\"ScrYetkiKasaHareket\":0,"
    "\"ScrYetkiKasalar\":0,\"ScrYetkiStoklar\":0,\"ScrYetkiStokHareket\":0,\"ScrYetkiFaturalar\":0,"
    "\"ScrYetkiIrsaliyeler\":0,\"ScrYetkiPersoneller\":0,\"ScrYetkiPersonelHareket\":0,"
    "\"ScrYetkiCekler\":0,\"ScrYetkiSenetler\":0,\"ScrYetkiSiparisler\":0,"
    "\"ScrSirketAdi\":\"\",\"ScrSirketID\":0}}");

// The refusal texts of the new-user panel and of the rename, each expected as the single warning
// of a refused attempt.
const QString kAdminAdi = QStringLiteral("admin isimli kullanıcı adı veremezsiniz!.");
const QString kKisa = QStringLiteral("Kullanıcı Adı çok küçük veya yok.");
const QString kUzun = QStringLiteral("Kullanıcı Adı en fazla 150 karakter olabilir.");
const QString kIsimUzun = QStringLiteral("İsim en fazla 100 karakter olabilir.");
const QString kTemizlik =
    QStringLiteral("Kullanıcı Adında ' \" * işaretleri ve SELECT, UPDATE, DELETE sözcükleri kullanılamaz.");
const QString kVar = QStringLiteral("Kullanıcı Zaten Var!");
const QString kSifreKisa = QStringLiteral("Şifre en az 4 karakter olmalı.");

class KullaniciIslem : public ayartest::AyarFixture {
protected:
    // Tables come first, then the system account and the log form; the clock is fixed before any
    // row is written, and the admin row is added before the screen and login form are made.
    void SetUp() override {
        AyarFixture::SetUp();
        createTables({"KULLANICI", "SIRKETKARTI", "SIRKETDONEM"});
        TfrmCreateAyarDB().btnCreateSystemACC();
        systemLog.make();
        // The tests' SQL names the tables QB_…, and the forms are pointed at the same prefix.
        DBConnInfo.tabloAdi_Main = QStringLiteral("qb_");
        platform::clock::setNow([] { return kSimdi; });
        // One company with one period: a good login starts the session at once.
        conn()->execute("INSERT INTO QB_SIRKETKARTI (SIRKETADI, PARABIRIMID) VALUES ('ŞİRKET', 'TRY')");
        conn()->execute("INSERT INTO QB_SIRKETDONEM (BAGLISIRKETID, DONEMKODU) VALUES (1, '2026')");
        // The admin row goes in with ADMIN unset; the first test shows that opening the screen
        // sets it.
        adminId = addUser("admin", "Yönetici Hesap", "admin1234");
        // Both forms are made once here; tests that need a fresh one call make() again.
        form.make();
        login.make();
        // Modals return at once instead of blocking; their object names, collected in modals, tell
        // whether the screen opened.
        dialogs.onModal = [this](QDialog* d) {
            modals << d->objectName();
            return 0;
        };
        // Connected to the form made just above, so any test that makes a new form must connect
        // again.
        watchFinished();
    }
    void TearDown() override {
        // The modal hook is dropped before the forms are reset, and failNthStatement(0) switches
        // off any injected statement failure a test left set.
        dialogs.onModal = nullptr;
        form.reset();
        login.reset();
        systemLog.reset();
        platform::clock::reset();
        testenv::failNthStatement(0);
        AyarFixture::TearDown();
    }

    void watchFinished() {
        QObject::connect(form.get(), &QDialog::finished, [this](int result) { finished << result; });
    }

    // Writes the row directly, hashed with kTestIterations and bypassing the screen; a default
    // yetki leaves YETKI_JSON NULL, as the closing test checks. The new key is returned.
    int addUser(const QString& name, const QString& adiSoyadi, const QString& password, bool silindi = false,
                const QVariant& yetki = {}) {
        conn()->execute("INSERT INTO QB_KULLANICI (KULLANICIADI, ADISOYADI, SIFRE, SILINDI, YETKI_JSON) "
                        "VALUES (:A, :N, :S, :D, :Y)",
                        Params{{"A", name},
                               {"N", adiSoyadi},
                               {"S", sifrehash::hashPassword(password, kTestIterations)},
                               {"D", silindi},
                               {"Y", yetki}});
        return conn()->lastInsertId().toInt();
    }

    // The session user as the login leaves it: the data module's active-user row.
    void oturum(int id) {
        // The query is closed before its SQL and parameter change, then opened again for the one
        // id.
        frmData->AKtifUser->close();
        frmData->AKtifUser->setSql(
            kullanicihesap::kullaniciSql(QStringLiteral("WHERE tblMAIN.KULLANICIID=:KULLANICIID")));
        frmData->AKtifUser->parameters().clear();
        frmData->AKtifUser->parameters().set("KULLANICIID", id);
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AKtifUser));
    }

    // The login form's "DEVAM ET" with the name and password; true when the session started as
    // the named row.
    bool logsIn(const QString& name, const QString& password) {
        // A new login form and a cleared UserInfo each time, so an earlier login's flags cannot
        // make this one look successful.
        login.make();
        UserInfo = {};
        login->edtUserName->setText(name);
        login->edtUserSifre->setText(password);
        login->btnDevamClick();
        // Both must hold: isLogin, and cbClose checked, which the one-company, one-period setup
        // gives on a good login.
        return UserInfo.isLogin && login->cbClose->isChecked();
    }

    void openAs(int id) {
        // The session row is set first, then the collectors are cleared so each check sees only
        // what this opening produced.
        oturum(id);
        modals.clear();
        dialogs.records.clear();
        form->fnkShowForm();
    }
    // The rows the list shows, "person / login" each.
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < form->lstKullanicilar->count(); ++i)
            out << form->lstKullanicilar->item(i)->text().replace('\n', " / ");
        return out;
    }
    void choose(const QString& kullaniciAdi) {
        for (int i = 0; i < form->lstKullanicilar->count(); ++i)
            if (form->lstKullanicilar->item(i)->text().endsWith('\n' + kullaniciAdi)) {
                form->lstKullanicilar->setCurrentRow(i);
                return;
            }
        // A missing row fails the test but lets it go on with the current row unchanged.
        ADD_FAILURE() << "not listed: " << kullaniciAdi.toStdString();
    }
    QVariant column(int id, const char* name) {
        // The column name is put into the SQL text as given; an id with no row gives an invalid
        // QVariant.
        const auto rs = rows(QStringLiteral("SELECT %1 FROM QB_KULLANICI WHERE KULLANICIID = :ID").arg(name),
                             Params{{"ID", id}});
        return rs.rows.isEmpty() ? QVariant() : rs.rows[0].value(0);
    }
    // Soft-deleted rows are counted too, so a delete leaves the count unchanged.
    int userCount() { return rows("SELECT KULLANICIID FROM QB_KULLANICI").rows.size(); }
    void addThroughPanel(const QString& adiSoyadi, const QString& name, const QString& password) {
        form->btnYeniKullaniciClick();
        form->edtPnlAdiSoyadi->setText(adiSoyadi);
        form->edtPnlKullaniciAdi->setText(name);
        form->edtPnlSifre->setText(password);
        form->btnPnlKaydetClick();
    }

    int adminId = 0;
    QStringList modals;
    QList<int> finished;
    testenv::ScopedForm<TfrmSystemLOG> systemLog{frmSystemLOG};
    testenv::ScopedForm<TfrmLogin> login{frmLogin};
    testenv::ScopedForm<TfrmKullaniciIslem> form{frmKullaniciIslem};
};

TEST_F(KullaniciIslem, TheAdministratorSeesEveryLiveUserAndOpeningMarksTheAdminRow) {
    addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    addUser("silinen", "Silinmiş Kişi", "sil12345", /*silindi=*/true);
    addUser("mehmet", "Mehmet Kaya", "mehmet12");
    // Unset here, so the check after opening shows the screen set it.
    ASSERT_FALSE(column(adminId, "ADMIN").toBool());

    openAs(adminId);

    EXPECT_EQ(modals, QStringList{"frmKullaniciIslem"});
    EXPECT_EQ(form->windowTitle(), "Kullanıcı Hesabı");
    EXPECT_TRUE(column(adminId, "ADMIN").toBool());
    // The soft-deleted row is left out of the administrator's list.
    EXPECT_EQ(listed(),
              (QStringList{"Yönetici Hesap / admin", "Ayşe Yılmaz / ayşe", "Mehmet Kaya / mehmet"}));
    EXPECT_EQ(form->pcKullanici->currentWidget(), form->tabKullaniciBilgi);
    EXPECT_FALSE(form->pnlYeniKullanici->isVisibleTo(form.get()));
    // The administrator's row: its login name cannot be edited, the box says what it is.
    EXPECT_EQ(form->edtKullaniciAdi->text(), "admin");
    EXPECT_TRUE(form->edtKullaniciAdi->isReadOnly());
    EXPECT_TRUE(form->cbAdmin->isChecked());
    EXPECT_EQ(form->cbAdmin->text(), "Bu hesap Yönetici Hesabıdır. ");
    // Choosing a row refills the edits, and the login name becomes editable again for a row that
    // is not the administrator's.
    choose("mehmet");
    EXPECT_EQ(form->edtAdiSoyadi->text(), "Mehmet Kaya");
    EXPECT_EQ(form->edtSifreKullaniciAdi->text(), "mehmet");
    EXPECT_FALSE(form->edtKullaniciAdi->isReadOnly());
    EXPECT_FALSE(form->cbAdmin->isChecked());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

TEST_F(KullaniciIslem, AnyOtherUserSeesOnlyTheirOwnRowAndWithoutASessionNothingOpens) {
    addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    const int mehmet = addUser("mehmet", "Mehmet Kaya", "mehmet12");
    addUser("Admin2", "Başka", "baska123");

    openAs(mehmet);
    EXPECT_EQ(modals, QStringList{"frmKullaniciIslem"});
    EXPECT_EQ(listed(), QStringList{"Mehmet Kaya / mehmet"});

    // The session user's row is found by its key, whatever case the login was typed in.
    ASSERT_TRUE(logsIn("AYŞE", "ayse1234"));
    modals.clear();
    form->fnkShowForm();
    EXPECT_EQ(listed(), QStringList{"Ayşe Yılmaz / ayşe"});

    // No session user: no row, no screen.
    frmData->AKtifUser->close();
    modals.clear();
    form->fnkShowForm();
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(KullaniciIslem, AnAddedUserLogsInThroughTheLoginWithTheHashedPassword) {
    openAs(adminId);
    // Quote and asterisk characters are taken in a password, though the panel refuses them in a
    // login name.
    addThroughPanel("Zeynep Demir", "Zeynep", "z'*\"ş1");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_FALSE(form->pnlYeniKullanici->isVisibleTo(form.get()));
    EXPECT_TRUE(form->edtPnlSifre->text().isEmpty());
    EXPECT_EQ(listed(), (QStringList{"Yönetici Hesap / admin", "Zeynep Demir / Zeynep"}));
    EXPECT_EQ(form->edtKullaniciAdi->text(), "Zeynep") << "the new user is the current row";

    const auto rs = rows("SELECT KULLANICIID, SIFRE, AKTIF, ADMIN, SILINDI FROM QB_KULLANICI WHERE "
                         "KULLANICIADI = 'Zeynep'");
    ASSERT_EQ(rs.rows.size(), 1);
    const QString stored = rs.rows[0].value(1).toString();
    EXPECT_TRUE(sifrehash::isPasswordHash(stored)) << stored.toStdString();
    // The stored text lacks the typed password's first characters, so the hash is stored in its
    // place.
    EXPECT_FALSE(stored.contains("z'*")) << "the password itself is never stored";
    // AKTIF, ADMIN and SILINDI in that order: the new user is active, not an administrator and not
    // deleted.
    EXPECT_TRUE(rs.rows[0].value(2).toBool());
    EXPECT_FALSE(rs.rows[0].value(3).toBool());
    EXPECT_FALSE(rs.rows[0].value(4).toBool());

    // The name is typed in lower case, while the row keeps Zeynep as entered.
    EXPECT_TRUE(logsIn("zeynep", "z'*\"ş1"));
    EXPECT_EQ(frmData->AKtifUser->value("KULLANICIADI").toString(), "Zeynep");
    // Only ş against Ş differs, and that alone is refused.
    EXPECT_FALSE(logsIn("zeynep", "z'*\"Ş1")) << "letter case counts in the password";
}

TEST_F(KullaniciIslem, TheNewUserPanelRefusesWhatTheRulesRefuseAndKeepsTheTypedTexts) {
    addUser("silinen", "Silinmiş", "sil12345", /*silindi=*/true);
    addUser("Ayşe", "Ayşe Yılmaz", "ayse1234");
    openAs(adminId);
    // One character over the 150 the refusal names.
    const QString uzunAd(151, QLatin1Char('k'));
    struct Case {
        QString adiSoyadi;
        QString name;
        QString password;
        QString refusal; // "" when the row is added
    } cases[] = {
        {"A", "admin", "sifre123", kAdminAdi},
        {"A", "Admin", "sifre123", kVar},      // the administrator's row has it in any case
        {"A", "ADMİN", "sifre123", kVar},      // i and İ are one letter to the database
        {"A", "ADMIN", "sifre123", kAdminAdi}, // another name to the database, but it reads as admin
        {"A", "admın", "sifre123", kAdminAdi},
        {"A", "ab", "sifre123", kKisa},
        {"A", "", "sifre123", kKisa},
        {"A", uzunAd, "sifre123", kUzun},
        {"A", "o'neil", "sifre123", kTemizlik}, // the login would look for "oneil"
        {"A", "yıl*dız", "sifre123", kTemizlik},
        {"A", "SELECTer", "sifre123", kTemizlik},
        {"A", "yeni1", "abc", kSifreKisa},
        {QString(101, QLatin1Char('i')), "yeni1", "sifre123", kIsimUzun},
        {"A", "SİLİNEN", "sifre123", kVar}, // deleted rows keep their names
        {"A", "AYŞE", "sifre123", kVar},
        {"A", "ayse", "abcd", ""}, // s and ş are different letters; 4 characters do
        {QString(100, QLatin1Char('i')), QString(150, QLatin1Char('u')), "sifre123", ""},
    };
    // Each case counts rows before and clears the dialog records, so its refusal or its added row
    // is judged alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const int before = userCount();
        dialogs.records.clear();
        addThroughPanel(c.adiSoyadi, c.name, c.password);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
            EXPECT_EQ(userCount(), before + 1);
            continue;
        }
        // A refusal is exactly one warning, adds no row, leaves the panel open with the typed name
        // and password, and does not repeat the password in its text.
        EXPECT_EQ(dialogs.messages(), QStringList{c.refusal});
        EXPECT_EQ(dialogs.records.value(0).type, platform::dialogs::DialogType::Warning);
        EXPECT_EQ(userCount(), before) << "nothing added";
        EXPECT_TRUE(form->pnlYeniKullanici->isVisibleTo(form.get()));
        EXPECT_EQ(form->edtPnlKullaniciAdi->text(), c.name);
        EXPECT_EQ(form->edtPnlSifre->text(), c.password);
        EXPECT_FALSE(dialogs.messages().value(0).contains(c.password));
    }
    // The panel's close hides it and forgets the password.
    form->btnYeniKullaniciClick();
    form->edtPnlSifre->setText("gizli");
    form->btnPnlKapatClick();
    EXPECT_FALSE(form->pnlYeniKullanici->isVisibleTo(form.get()));
    EXPECT_TRUE(form->edtPnlSifre->text().isEmpty());
}

TEST_F(KullaniciIslem, TheDeleteFlagsTheRowOnlyWhenTheAnswerIsEvet) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    addUser("mehmet", "Mehmet Kaya", "mehmet12");
    openAs(adminId);

    // The administrator's row is never deleted.
    dialogs.records.clear();
    form->btnKullaniciSilClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"admin yönetici hesabı silinemez. Sadece şifre değiştirebilirsiniz"});
    EXPECT_FALSE(column(adminId, "SILINDI").toBool());

    choose("ayşe");
    // Both mrNo and mrCancel leave the row as it was; mrYes is tried only after them.
    for (int answer : {platform::dialogs::mrNo, platform::dialogs::mrCancel}) {
        SCOPED_TRACE(answer);
        dialogs.records.clear();
        dialogs.answers.enqueue(answer);
        form->btnKullaniciSilClick();
        ASSERT_EQ(dialogs.records.size(), 1);
        EXPECT_EQ(dialogs.records[0].kind, platform::dialogs::ScriptedDialogs::Record::Ask);
        // The question starts with the chosen login name, with \r between its parts.
        EXPECT_EQ(dialogs.records[0].text, "ayşe\rKullanıcı Hesabını Silmek istiyor musunuz?\r");
        EXPECT_EQ(dialogs.records[0].captions, (QStringList{"Evet", "Hayır"}));
        EXPECT_FALSE(column(ayse, "SILINDI").toBool());
        // SILINDI_TARIHSAAT stays NULL until a confirmed delete.
        EXPECT_TRUE(column(ayse, "SILINDI_TARIHSAAT").isNull());
        EXPECT_EQ(listed().size(), 3);
    }

    dialogs.records.clear();
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    form->btnKullaniciSilClick();
    EXPECT_TRUE(column(ayse, "SILINDI").toBool());
    // The time is the fixed clock set in SetUp.
    EXPECT_EQ(column(ayse, "SILINDI_TARIHSAAT").toDateTime(), kSimdi);
    EXPECT_EQ(userCount(), 3) << "never removed";
    EXPECT_EQ(listed(), (QStringList{"Yönetici Hesap / admin", "Mehmet Kaya / mehmet"}));
    // After the delete the list moves to another row, here the administrator's.
    EXPECT_EQ(form->edtKullaniciAdi->text(), "admin") << "another row became current";
    EXPECT_FALSE(logsIn("ayşe", "ayse1234")) << "a deleted user cannot log in";
}

// Each case renames ayşe on the details tab and saves; a refusal shows one message, writes nothing
// and keeps the screen and the typed text, while a success writes both columns and closes.
TEST_F(KullaniciIslem, ARenameIsRefusedWhenTheNameCouldNotServeAsALoginName) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    addUser("Mehmet", "Mehmet Kaya", "mehmet12");
    addUser("eski", "Eski Kullanıcı", "eski1234", /*silindi=*/true);
    struct Case {
        QString name;
        QString adiSoyadi;
        QString refusal; // "" when it is saved
    } cases[] = {
        {"admin", "Ayşe Yılmaz", kAdminAdi},
        {"Admin", "Ayşe Yılmaz", kVar},
        {"ADMİN", "Ayşe Yılmaz", kVar},
        {"ADMIN", "Ayşe Yılmaz", kAdminAdi},
        {"admın", "Ayşe Yılmaz", kAdminAdi},
        {"ay", "Ayşe Yılmaz", kKisa},
        {"", "Ayşe Yılmaz", kKisa},
        {QString(151, QLatin1Char('a')), "Ayşe Yılmaz", kUzun},
        {"mehmet", "Ayşe Yılmaz", kVar}, // another row's name in another case
        {"ESKİ", "Ayşe Yılmaz", kVar},   // a deleted row's name
        {"ay\"şe", "Ayşe Yılmaz", kTemizlik},
        {"DELETEme", "Ayşe Yılmaz", kTemizlik},
        {"ayşe", QString(101, QLatin1Char('x')), kIsimUzun},
        {"AYŞE", "Ayşe Kaya", ""}, // the own name in another case
        {"ayşe.y", QString(100, QLatin1Char('x')), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A successful save closes the screen, so each case starts with a new form, reconnects
        // finished and clears what earlier cases collected.
        form.make();
        watchFinished();
        finished.clear();
        openAs(adminId);
        // Chosen by the name now stored, since a successful case earlier in the list renames the
        // row.
        choose(column(ayse, "KULLANICIADI").toString());
        const QString nameBefore = column(ayse, "KULLANICIADI").toString();
        form->edtKullaniciAdi->setText(c.name);
        form->edtAdiSoyadi->setText(c.adiSoyadi);
        dialogs.records.clear();
        form->btnKaydetClick();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
            EXPECT_EQ(column(ayse, "KULLANICIADI").toString(), c.name);
            EXPECT_EQ(column(ayse, "ADISOYADI").toString(), c.adiSoyadi);
            EXPECT_EQ(finished, QList<int>{QDialog::Accepted});
            continue;
        }
        EXPECT_EQ(dialogs.messages(), QStringList{c.refusal});
        EXPECT_EQ(column(ayse, "KULLANICIADI").toString(), nameBefore) << "nothing written";
        EXPECT_TRUE(finished.isEmpty()) << "the screen stays open";
        EXPECT_EQ(form->edtKullaniciAdi->text(), c.name) << "with the typed text";
    }
    // The renamed user logs in under the new name.
    EXPECT_TRUE(logsIn("ayşe.y", "ayse1234"));
}

TEST_F(KullaniciIslem, TheAdministratorsLoginNameStaysAdmin) {
    openAs(adminId);
    ASSERT_TRUE(form->edtKullaniciAdi->isReadOnly());
    // setText goes around the read-only edit, so the save's own check is what keeps the name.
    form->edtKullaniciAdi->setText("patron");
    dialogs.records.clear();
    form->btnKaydetClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"admin yönetici hesabının kullanıcı adı değiştirilemez."});
    EXPECT_EQ(column(adminId, "KULLANICIADI").toString(), "admin");
}

TEST_F(KullaniciIslem, AFailedSaveWritesNothingAndKeepsTheScreenOpen) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234", false, kTumYetkiler);
    openAs(adminId);
    choose("ayşe");
    form->edtAdiSoyadi->setText("Ayşe Kaya");
    dialogs.records.clear();
    testenv::failNthStatement(1); // the row's update (the name is not changed, so not checked)
    form->btnKaydetClick();
    testenv::failNthStatement(0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Kullanıcı kaydedilemedi.\r"));
    EXPECT_EQ(column(ayse, "ADISOYADI").toString(), "Ayşe Yılmaz");
    // The rights text is unchanged too, so no part of the save reached the row.
    EXPECT_EQ(column(ayse, "YETKI_JSON").toString(), kTumYetkiler);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(form->edtAdiSoyadi->text(), "Ayşe Kaya");
}

TEST_F(KullaniciIslem, AFailedAddOrDeleteWritesNothingAndSaysSo) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    openAs(adminId);

    dialogs.records.clear();
    testenv::failNthStatement(2); // 1: the names are read, 2: the insert
    addThroughPanel("Yeni Kişi", "yenikisi", "sifre123");
    testenv::failNthStatement(0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Kullanıcı eklenemedi.\r"));
    // Still just the administrator and ayşe.
    EXPECT_EQ(userCount(), 2);
    EXPECT_TRUE(form->pnlYeniKullanici->isVisibleTo(form.get())) << "the panel stays with its texts";
    EXPECT_EQ(form->edtPnlKullaniciAdi->text(), "yenikisi");

    choose("ayşe");
    dialogs.records.clear();
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    testenv::failNthStatement(1); // the row's update
    form->btnKullaniciSilClick();
    testenv::failNthStatement(0);
    // The first message is the delete question, the second the failure.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].startsWith("Kullanıcı silinemedi.\r"));
    EXPECT_FALSE(column(ayse, "SILINDI").toBool());
    EXPECT_TRUE(column(ayse, "SILINDI_TARIHSAAT").isNull());
}

TEST_F(KullaniciIslem, APasswordColumnTooNarrowForTheHashKeepsTheOldPassword) {
    // An old database whose SIFRE keeps only 40 characters, as a narrow column of an engine that
    // cuts silently would, and a row still holding its password from before hashing.
    conn()->execute("INSERT INTO QB_KULLANICI (KULLANICIADI, ADISOYADI, SIFRE) VALUES ('ayşe', 'Ayşe', "
                    "'ayse1234')");
    const int ayse = conn()->lastInsertId().toInt();
    // The trigger cuts any SIFRE longer than 40 characters after an update, so a written hash
    // would come back shortened.
    conn()->execute(
        "CREATE TRIGGER SIFRE_KES AFTER UPDATE OF SIFRE ON QB_KULLANICI WHEN length(NEW.SIFRE) > 40 "
        "BEGIN UPDATE QB_KULLANICI SET SIFRE = substr(NEW.SIFRE, 1, 40) WHERE KULLANICIID = "
        "NEW.KULLANICIID; END");
    const QString before = column(ayse, "SIFRE").toString();
    openAs(ayse);
    form->edtEskiSifre->setText("ayse1234");
    form->edtYeniSifre->setText("yeni1234");
    form->btnSifreDegistirClick();
    EXPECT_EQ(dialogs.messages(), QStringList{kullanicihesap::sifreAlaniDarMesaji()});
    EXPECT_EQ(column(ayse, "SIFRE").toString(), before) << "a cut hash would let nobody in";
    EXPECT_TRUE(logsIn("ayşe", "ayse1234"));
    // Logging in with the plain password leaves the stored text as it was, still plain.
    EXPECT_EQ(column(ayse, "SIFRE").toString(), "ayse1234");
}

TEST_F(KullaniciIslem, APasswordChangeIsVerifiedAsTheLoginVerifiesAndTheLoginThenTakesOnlyTheNewOne) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    openAs(ayse);
    form->pcKullanici->setCurrentWidget(form->tabSifreDegistir);
    EXPECT_EQ(form->edtSifreKullaniciAdi->text(), "ayşe");
    // The password tab shows the session user's login name read-only, and both password edits are
    // masked.
    EXPECT_TRUE(form->edtSifreKullaniciAdi->isReadOnly());
    EXPECT_EQ(form->edtEskiSifre->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->edtYeniSifre->echoMode(), QLineEdit::Password);
    const QString before = column(ayse, "SIFRE").toString();

    // The old-password refusals come first, wrong case and empty, then a three-character new
    // password; the expected texts keep the leading space and spelling exactly as shown.
    struct Case {
        const char* old;
        const char* fresh;
        const char* refusal;
    } refusals[] = {
        {"AYSE1234", "yeni*Şifre", " Eski şifreyi yalnış girdiniz"}, // letter case counts
        {"", "yeni*Şifre", " Eski şifreyi yalnış girdiniz"},
        {"ayse1234", "abc", "Yeni şifre en az 4 karakter olmalı"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.old);
        dialogs.records.clear();
        form->edtEskiSifre->setText(QString::fromUtf8(c.old));
        form->edtYeniSifre->setText(QString::fromUtf8(c.fresh));
        form->btnSifreDegistirClick();
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.refusal)});
        // Each refusal leaves the stored hash exactly as before.
        EXPECT_EQ(column(ayse, "SIFRE").toString(), before);
    }

    dialogs.records.clear();
    form->edtEskiSifre->setText("ayse1234");
    form->edtYeniSifre->setText("yeni*Şifre");
    form->btnSifreDegistirClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"ayşe adlı kullanıcı için \rŞifre Başarıyla Değiştirildi"});
    EXPECT_TRUE(form->edtEskiSifre->text().isEmpty());
    EXPECT_TRUE(form->edtYeniSifre->text().isEmpty());
    const QString stored = column(ayse, "SIFRE").toString();
    EXPECT_TRUE(sifrehash::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains("yeni"));

    EXPECT_TRUE(logsIn("ayşe", "yeni*Şifre"));
    // The old password stops working at once.
    EXPECT_FALSE(logsIn("ayşe", "ayse1234"));

    // The screen read the new value back: a second change knowing the new password works.
    openAs(ayse);
    form->edtEskiSifre->setText("yeni*Şifre");
    form->edtYeniSifre->setText("üçüncü1");
    form->btnSifreDegistirClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"ayşe adlı kullanıcı için \rŞifre Başarıyla Değiştirildi"});
    EXPECT_TRUE(logsIn("ayşe", "üçüncü1"));
}

TEST_F(KullaniciIslem, TheAdministratorSetsAnyPasswordWithoutTheOldOne) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    // A row without a password at all (NULL), as rows written by hand may be.
    conn()->execute("INSERT INTO QB_KULLANICI (KULLANICIADI, ADISOYADI) VALUES ('bos', 'Boş Şifre')");
    for (const char* name : {"ayşe", "bos"}) {
        SCOPED_TRACE(name);
        openAs(adminId);
        choose(QString::fromUtf8(name));
        // Only the new password is filled, since the administrator is not asked for the old one.
        form->edtYeniSifre->setText("abcd");
        dialogs.records.clear();
        form->btnSifreDegistirClick();
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(name) +
                                                  " adlı kullanıcı için \rŞifre Başarıyla Değiştirildi"});
        EXPECT_TRUE(logsIn(QString::fromUtf8(name), "abcd"));
    }
    // The administrator's change replaced ayşe's old password.
    EXPECT_FALSE(logsIn("ayşe", "ayse1234"));

    // Changed elsewhere since the list was read: nothing is written over it.
    openAs(adminId);
    choose("ayşe");
    // Written behind the screen after the row was chosen, so the stored value no longer matches
    // the one the screen read.
    conn()->execute("UPDATE QB_KULLANICI SET SIFRE = :S WHERE KULLANICIID = :ID",
                    Params{{"S", sifrehash::hashPassword("baska12", kTestIterations)}, {"ID", ayse}});
    form->edtYeniSifre->setText("benimki1");
    dialogs.records.clear();
    form->btnSifreDegistirClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{
                  "Bu kullanıcının şifresi bu arada değiştirilmiş; şifre değiştirilmedi. Yeniden deneyin."});
    // The other change survives: baska12 still logs in.
    EXPECT_TRUE(logsIn("ayşe", "baska12"));
}

TEST_F(KullaniciIslem, RightsAreWrittenBackWithEveryMemberInOrder) {
    // Read in any member order, written in the screen's.
    QString karisik = kTumYetkiler;
    // indexOf finds the comma before "Yetkiler"; the two mid calls cut the Yetkiler member up to
    // the closing brace and the MenuKisitla member after the opening brace, and braces go back
    // around them in the swapped order.
    const qsizetype yetkiler = karisik.indexOf(",\"Yetkiler\"");
    karisik = "{" + karisik.mid(yetkiler + 1, karisik.size() - yetkiler - 2) + "," +
              karisik.mid(1, yetkiler - 1) + "}";
    ASSERT_NE(karisik, kTumYetkiler);
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234", false, kTumYetkiler);
    const int mehmet = addUser("mehmet", "Mehmet Kaya", "mehmet12", false, karisik);

    // Both rows, the original order and the swapped one, must save back to exactly kTumYetkiler.
    for (int id : {ayse, mehmet}) {
        SCOPED_TRACE(id);
        // A new form per row, so nothing loaded for the first row carries into the second.
        form.make();
        openAs(adminId);
        choose(column(id, "KULLANICIADI").toString());
        EXPECT_EQ(form->yetkiler().sirketAdi, kTumYetkilerSirketAdi);
        EXPECT_EQ(form->yetkiler().sirketId, 7);
        // Spot checks: menu[0] is ScrMDLCari (1), menu[1] ScrMDLKasa (0), and alan[12] is
        // ScrYetkiSiparisler (1), the thirteenth work area.
        EXPECT_EQ(form->yetkiler().menu[0], 1);
        EXPECT_EQ(form->yetkiler().menu[1], 0);
        EXPECT_EQ(form->yetkiler().alan[12], 1);
        form->btnKaydetClick();
        EXPECT_EQ(column(id, "YETKI_JSON").toString(), kTumYetkiler);
    }
}

TEST_F(KullaniciIslem, EachUsersRightsStartFromTheInitialValuesAndALoadStopsAtTheFirstMissingMember) {
    QString eksik = kTumYetkiler;
    // ScrYetkiStoklar is the fifth work area, index 4 of alan.
    eksik.replace("\"ScrYetkiStoklar\":1,", ""); // the fifth work area is missing
    QString metinDeger = kTumYetkiler;
    // ScrMDLBanka is the third menu, index 2, now given as a JSON string.
    metinDeger.replace("\"ScrMDLBanka\":1", "\"ScrMDLBanka\":\"1\""); // a text where a number goes
    addUser("dolu", "Dolu Yetki", "dolu1234", false, kTumYetkiler);
    addUser("bos", "Boş Yetki", "bos12345"); // no rights text
    addUser("bozuk", "Bozuk", "bozuk123", false, QStringLiteral("{\"MenuKisitla\":"));
    addUser("eksik", "Eksik", "eksik123", false, eksik);
    addUser("metin", "Metin", "metin123", false, metinDeger);
    addUser("dizi", "Dizi", "dizi1234", false, QStringLiteral("[1,2,3]"));
    openAs(adminId);

    // After a row with every value set, a row without a text has the initial values, not those.
    choose("dolu");
    // Asserted so the next choice is known to follow a row with every value set.
    ASSERT_EQ(form->yetkiler().sirketId, 7);
    choose("bos");
    // Yetkiler{} holds the initial values, so none of dolu's values may remain.
    EXPECT_EQ(form->yetkiler(), kullaniciyetki::Yetkiler{});
    form->btnKaydetClick();
    // Saving the row without a text writes the initial rights text, every member at 0 and an empty
    // company.
    EXPECT_EQ(
        rows("SELECT YETKI_JSON FROM QB_KULLANICI WHERE KULLANICIADI='bos'").rows[0].value(0).toString(),
        kIlkYetkiler);

    for (const char* name : {"bozuk", "dizi"}) {
        SCOPED_TRACE(name);
        openAs(adminId);
        // dolu first, so a load that read nothing would leave dolu's values showing.
        choose("dolu");
        choose(QString::fromLatin1(name));
        EXPECT_EQ(form->yetkiler(), kullaniciyetki::Yetkiler{}) << "a text that is no object loads nothing";
        EXPECT_TRUE(dialogs.messages().isEmpty());
    }

    // The first four work areas are read, the rest stay initial.
    openAs(adminId);
    choose("dolu");
    choose("eksik");
    kullaniciyetki::Yetkiler beklenen;
    // Work areas are read first, 1, 1, 0, 1 from the text, and the load stops at the missing
    // fifth; the company and every menu stay initial, though MenuKisitla comes first in the text.
    beklenen.alan = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(form->yetkiler(), beklenen);

    // Every work area and the company are read, then the menus up to the text.
    choose("dolu");
    choose("metin");
    beklenen.alan = {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1};
    beklenen.sirketAdi = kTumYetkilerSirketAdi;
    beklenen.sirketId = 7;
    // Menus are read in order: Cari 1 and Kasa 0 are taken, Banka is a string so the load stops
    // there, and the rest stay 0.
    beklenen.menu = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(form->yetkiler(), beklenen);
}

TEST_F(KullaniciIslem, ClosingDiscardsEditsAndForgetsThePasswords) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    openAs(ayse);
    form->show();
    form->edtAdiSoyadi->setText("Başka İsim");
    form->edtEskiSifre->setText("ayse1234");
    form->edtYeniSifre->setText("yenisifre");
    form->btnKapatClick();
    // Closing gives Rejected and clears the password edits, and nothing reaches the row.
    EXPECT_EQ(finished, QList<int>{QDialog::Rejected});
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->edtEskiSifre->text().isEmpty());
    EXPECT_TRUE(form->edtYeniSifre->text().isEmpty());
    EXPECT_EQ(column(ayse, "ADISOYADI").toString(), "Ayşe Yılmaz");
    EXPECT_TRUE(column(ayse, "YETKI_JSON").isNull()) << "nothing saved";
}

TEST_F(KullaniciIslem, TheNewUserPanelFloatsInFrontCentredBelowTheTop) {
    openAs(adminId);
    form->resize(800, 500);
    form->show();
    form->btnYeniKullaniciClick();
    EXPECT_TRUE(form->pnlYeniKullanici->isVisible());
    // With the form at 800 by 500, the panel is expected at y 125 and centred across, x = (800 −
    // width)/2.
    EXPECT_EQ(form->pnlYeniKullanici->y(), 125);
    EXPECT_EQ(form->pnlYeniKullanici->x(), (800 - form->pnlYeniKullanici->width()) / 2);
    // Qt draws the last child above its siblings, so this checks that the panel was raised.
    EXPECT_EQ(form->children().last(), form->pnlYeniKullanici) << "in front of the other controls";
    form->hide();
    form->show();
    EXPECT_FALSE(form->pnlYeniKullanici->isVisible()) << "showing the screen hides the panel";
}

TEST_F(KullaniciIslem, MenuItem5005OpensTheScreenAndTheStatusBarShowsTheSavedNameAfterwards) {
    const int ayse = addUser("ayşe", "Ayşe Yılmaz", "ayse1234");
    // The session is set before the main window is made, so its status bar reads ayşe.
    oturum(ayse);
    // The fixture's screen is released before the menu opens the screen.
    form.reset();
    testenv::ScopedForm<TfrmAnaForm> main{frmAnaForm};
    main.make(prog.path());
    dialogs.records.clear(); // the window's own start-up notices
    shellmenu::installMenuEntryPoints();
    main->durumCubuguYenile();
    ASSERT_EQ(main->dbtxtKullaniciAdi->text(), "ayşe");

    // Inside the modal the login name is changed and saved, as a user would do before closing.
    dialogs.onModal = [this](QDialog* d) {
        modals << d->objectName();
        if (d == frmKullaniciIslem) {
            frmKullaniciIslem->edtKullaniciAdi->setText("ayşe.k");
            frmKullaniciIslem->btnKaydetClick();
        }
        return 0;
    };
    main->fnkMenuSEC(5005);
    EXPECT_EQ(modals, QStringList{"frmKullaniciIslem"});
    EXPECT_EQ(column(ayse, "KULLANICIADI").toString(), "ayşe.k");
    // The status bar shows the new name once the menu call returns, without another refresh.
    EXPECT_EQ(main->dbtxtKullaniciAdi->text(), "ayşe.k");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    // freeAppForm leaves the global pointer null.
    shell::freeAppForm("frmKullaniciIslem");
    EXPECT_EQ(frmKullaniciIslem, nullptr);
}

} // namespace
