// The stored form of a kept password (the outgoing mail's, the company card's): protected with the
// installation key, never the password itself; values from before the protection are read as they
// stand.

#include "data/common/KurulumAyar.h"
#include "platform/ini/IniFile.h"
#include "shell/KayitliSifre.h"
#include "tests/support/TestEnv.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Fixture that points the installation settings at the test's own program folder before each test
// and back (an empty folder) after it, so a key written by one test never reaches the next.
class KayitliSifre : public ::testing::Test {
protected:
    void SetUp() override { kurulum::setFolder(prog.path()); }
    void TearDown() override { kurulum::setFolder({}); }
    // Writes the key straight into the installation file's "kurulum" section under the name the
    // protection reads, so a test can change keys between protect and unprotect.
    void setKey(const QString& key) {
        platform::ini::IniFile(kurulum::fileName())
            .writeString(QStringLiteral("kurulum"), QLatin1String(kurulum::PostaSifreAnahtari), key);
    }
    testenv::ProgramFolder prog;
};

// Each plain text must survive a round trip: the stored form is marked as protected, does not
// contain the text, fits the stored column and unprotects to the same text. The cases are one
// character, Turkish letters, a text that begins like the marker, and 100 characters.
TEST_F(KayitliSifre, PasswordsComeBackFromTheirProtectedForm) {
    setKey(QStringLiteral("kurulum-anahtari"));
    for (const QString& plain : {QStringLiteral("a"), QStringLiteral("Gizli-Şifre-42 ığüşöç İĞÜŞÖÇ"),
                                 QStringLiteral("{AES1}gibi başlayan"), QString(100, QLatin1Char('x'))}) {
        const QString stored = kayitlisifre::protect(plain);
        EXPECT_TRUE(kayitlisifre::isProtected(stored));
        // Containment is checked only above two characters, because a one-character password such
        // as "a" can turn up in the encoded text by chance.
        EXPECT_FALSE(plain.size() > 2 && stored.contains(plain)) << stored.toStdString();
        // Even the 100-character case must fit kStoredMaxLength, while the 200-character one below
        // is refused.
        EXPECT_LE(stored.size(), kayitlisifre::kStoredMaxLength);
        EXPECT_EQ(kayitlisifre::unprotect(stored), plain);
    }
    // A fresh nonce each time: the same password never gives the same text.
    EXPECT_NE(kayitlisifre::protect(QStringLiteral("aynı")), kayitlisifre::protect(QStringLiteral("aynı")));
    // An empty password stays an empty stored value instead of becoming a protected form.
    EXPECT_EQ(kayitlisifre::protect(QString()), QString());
}

// Text without the protected marker comes back unchanged rather than as nullopt. This holds for
// the empty string and for a text that names the marker without its braces.
TEST_F(KayitliSifre, AValueStoredInTheClearIsReadAsItStands) {
    for (const QString& legacy : {QStringLiteral("eski-sifre"), QString(), QStringLiteral("AES1 değil")})
        EXPECT_EQ(kayitlisifre::unprotect(legacy), legacy);
}

// unprotect answers nullopt rather than a wrong password in five cases: a value sealed under
// another key, one changed character, a bare marker, a marker followed by text that is not base64,
// and a short base64 body.
TEST_F(KayitliSifre, AnotherKeyOrADamagedValueCannotBeOpened) {
    setKey(QStringLiteral("birinci"));
    const QString stored = kayitlisifre::protect(QStringLiteral("sifre"));
    setKey(QStringLiteral("ikinci"));
    EXPECT_EQ(kayitlisifre::unprotect(stored), std::nullopt);

    setKey(QStringLiteral("birinci"));
    QString flipped = stored;
    // The third character from the end lies ahead of the at most two '=' characters base64 can end
    // with. Swapping 'A' and 'B' changes it whatever it held.
    const int last = flipped.size() - 3;
    flipped[last] = flipped[last] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    for (const QString& bad :
         {flipped, QStringLiteral("{AES1}"), QStringLiteral("{AES1}!!!"),
          QStringLiteral("{AES1}") + QString::fromLatin1(QByteArray(10, 'x').toBase64())})
        EXPECT_EQ(kayitlisifre::unprotect(bad), std::nullopt) << bad.toStdString();
}

// With no key in the installation file, the first protect makes one and every later protect reuses
// it. That first protect also makes the file readable by its owner only.
TEST_F(KayitliSifre, TheKeyIsMadeOnceWhenTheInstallationHasNone) {
    // Reading never makes a key.
    EXPECT_EQ(kayitlisifre::unprotect(QStringLiteral("{AES1}AAAA")), std::nullopt);
    EXPECT_TRUE(kurulum::value(kurulum::PostaSifreAnahtari).isEmpty());

    const QString stored = kayitlisifre::protect(QStringLiteral("sifre"));
    const auto permissions = QFile::permissions(kurulum::fileName());
    EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString key = kurulum::value(kurulum::PostaSifreAnahtari);
    EXPECT_GE(key.size(), 40);
    // The generated key must not carry the password's text.
    EXPECT_FALSE(key.contains(QStringLiteral("sifre")));
    kayitlisifre::protect(QStringLiteral("ikinci"));
    EXPECT_EQ(kurulum::value(kurulum::PostaSifreAnahtari), key);
    EXPECT_EQ(kayitlisifre::unprotect(stored), QStringLiteral("sifre"));
}

// After protect, the key file's mode follows the program folder, not the file's earlier mode. A
// group-writable folder gives 0660 and any other gives 0600. For example, folder 0775 with file
// 0666 gives 0660, and folder 0755 with file 0640 gives 0600.
TEST_F(KayitliSifre, TheKeyFileIsOwnerOnlyOrGroupSharedWhateverModeItHadBefore) {
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    struct Case {
        const char* ad;
        int klasor; // the program folder's mode: group-writable is a shared folder
        int once;   // the file's mode before the key is written; -1: no file yet
        int sonra;
    };
    const Case cases[] = {
        {"new file", 0700, -1, 0600},
        {"readable by all", 0700, 0644, 0600},
        {"writable by all", 0700, 0666, 0600},
        {"group-readable", 0755, 0640, 0600},
        {"already owner-only", 0700, 0600, 0600},
        {"new file, shared folder", 0770, -1, 0660},
        {"readable by all, shared folder", 0770, 0644, 0660},
        {"writable by all, shared folder", 0775, 0666, 0660},
    };
    const QString file = kurulum::fileName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        // Each case sets the folder's mode first. The folder is set back to 0700 after the loop.
        ASSERT_EQ(::chmod(QFile::encodeName(prog.path()).constData(), mode_t(c.klasor)), 0);
        QFile::remove(file);
        if (c.once >= 0) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // A file that already exists holds another setting, so the case also shows that
            // writing the key keeps the rest of the file.
            f.write("[kurulum]\r\nWebSunucu=ornek.test\r\n");
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.once)), 0);
        }
        const QString stored = kayitlisifre::protect(QStringLiteral("sifre"));
        // On failure the actual mode is printed in octal, to compare with the octal literals
        // above.
        EXPECT_EQ(mode(file), c.sonra) << std::oct << mode(file);
        EXPECT_FALSE(kurulum::value(kurulum::PostaSifreAnahtari).isEmpty());
        if (c.once >= 0)
            EXPECT_EQ(kurulum::value(kurulum::WebSunucu), QStringLiteral("ornek.test"));
        EXPECT_EQ(kayitlisifre::unprotect(stored), QStringLiteral("sifre"));
    }
    ::chmod(QFile::encodeName(prog.path()).constData(), 0700);
}

// A 200-character password is longer than the stored column allows, and protect throws
// std::runtime_error instead of returning a stored form.
TEST_F(KayitliSifre, APasswordTooLongForTheColumnIsRefused) {
    setKey(QStringLiteral("k"));
    EXPECT_THROW(kayitlisifre::protect(QString(200, QLatin1Char('x'))), std::runtime_error);
}

} // namespace
