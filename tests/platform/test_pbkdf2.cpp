// The one password verifier routine: its bound on the iteration count, its compare, and the two
// stored forms (hex in a database file, base64 in the user rows) that files and rows written
// before still verify by. The database file is opened through Connection as the program opens it.

#include "platform/crypto/Pbkdf2.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>

namespace crypto = platform::crypto;
using platform::db::Connection;
using platform::db::DbError;

namespace {

// Computed independently (Python hashlib.pbkdf2_hmac, salt bytes 16..31, 50000 iterations), as
// the engine stores a database password.
const QString kStoredFileVerifier =
    QStringLiteral("pbkdf2-sha256$50000$101112131415161718191a1b1c1d1e1f$"
                   "100f64f01cfcff5c4a42d66146ee52bb4de736eb334ab254a15f0759c3b3cfc9");
const QString kStoredFilePassword = QStringLiteral("Kasa-Şifre9");

// Salt bytes 0..15, 1000 iterations, as a user row stores a password.
const QString kStoredRowVerifier = QStringLiteral(
    "pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$kZCQ72y/fgjG0HM4IQ8NeHG9chrukATC0dJbhcRYQFU=");
const QString kStoredRowPassword = QStringLiteral("Şifre-İ123");

// Throws away the parsed verifier and returns only the read status, for checks that care only
// about how a stored text is classified.
crypto::ReadResult read(const QString& text, crypto::Encoding encoding) {
    crypto::Verifier v;
    return crypto::readVerifier(text, encoding, v);
}

} // namespace

// Reads each stored verifier with its own encoding and checks three passwords against it. The
// stored password must match, while the same password with a trailing space, or upper-cased, must
// not. Then a verifier freshly made in the same encoding must read back and match as well.
TEST(Pbkdf2, StoredVerifiersOfBothFormsStillVerify) {
    const struct {
        QString stored;
        crypto::Encoding encoding;
        QString password;
    } cases[] = {
        {kStoredFileVerifier, crypto::Encoding::Hex, kStoredFilePassword},
        {kStoredRowVerifier, crypto::Encoding::Base64, kStoredRowPassword},
    };
    for (const auto& c : cases) {
        crypto::Verifier v;
        // ASSERT stops the test when the stored text does not parse, because matching against an
        // unfilled verifier would prove nothing.
        ASSERT_EQ(crypto::readVerifier(c.stored, c.encoding, v), crypto::ReadResult::Ok)
            << c.stored.toStdString();
        EXPECT_TRUE(crypto::matches(c.password, v));
        // One extra character must change the result, so the whole password is hashed, not a
        // prefix of it.
        EXPECT_FALSE(crypto::matches(c.password + QLatin1Char(' '), v));
        // Upper-casing changes the Turkish letters and the ASCII ones, so this fails unless the
        // comparison is case-sensitive.
        EXPECT_FALSE(crypto::matches(c.password.toUpper(), v));
        // A new verifier in the same form verifies the same way.
        ASSERT_EQ(
            crypto::readVerifier(crypto::makeVerifier(c.password, 1000, c.encoding, 16, 32), c.encoding, v),
            crypto::ReadResult::Ok);
        // v now holds the verifier makeVerifier just produced with 1000 iterations, so this checks
        // a new verifier, not the stored one.
        EXPECT_TRUE(crypto::matches(c.password, v));
    }
    // Each form is read by its own encoding only: a hex salt is also valid base64, of other bytes.
    crypto::Verifier v;
    // Ok is expected here, because the text passes the base64 syntax check. Only the failed match
    // below shows that the encoding decides which bytes are compared.
    ASSERT_EQ(crypto::readVerifier(kStoredFileVerifier, crypto::Encoding::Base64, v), crypto::ReadResult::Ok);
    EXPECT_FALSE(crypto::matches(kStoredFilePassword, v));
}

// Flips the lowest bit of the first, middle and last hash byte in turn, and each copy must fail to
// match. A comparison that stopped early or skipped a range would let one of them through.
TEST(Pbkdf2, TheComparisonSeesEveryByteOfTheHash) {
    crypto::Verifier v;
    ASSERT_EQ(crypto::readVerifier(kStoredFileVerifier, crypto::Encoding::Hex, v), crypto::ReadResult::Ok);
    // The stored hash is 64 hex digits, which is 32 bytes, so the indices are 0, 16 and 31.
    for (qsizetype i : {qsizetype(0), v.hash.size() / 2, v.hash.size() - 1}) {
        crypto::Verifier changed = v;
        // changed is a copy, so v keeps the intact hash for the next index.
        changed.hash[i] = static_cast<char>(changed.hash[i] ^ 0x01);
        EXPECT_FALSE(crypto::matches(kStoredFilePassword, changed)) << "byte " << i;
    }
}

// Checks where the iteration count stops being accepted, both when a stored text is read and when
// a verifier is made.
TEST(Pbkdf2, IterationCountsAreBounded) {
    const QString salt = QStringLiteral("101112131415161718191a1b1c1d1e1f");
    const QString hash = QStringLiteral("100f64f01cfcff5c4a42d66146ee52bb4de736eb334ab254a15f0759c3b3cfc9");
    // Keeps a valid salt and hash, so only the count field differs between cases.
    auto withCount = [&](const QString& count) {
        return QStringLiteral("pbkdf2-sha256$") + count + QLatin1Char('$') + salt + QLatin1Char('$') + hash;
    };
    const struct {
        QString count;
        crypto::ReadResult expected;
    } cases[] = {
        {QString::number(crypto::kMaxIterations), crypto::ReadResult::Ok},
        {QString::number(crypto::kMaxIterations + 1), crypto::ReadResult::TooManyIterations},
        {QStringLiteral("20000000"), crypto::ReadResult::TooManyIterations},
        {QStringLiteral("99999999999999999999999"), crypto::ReadResult::TooManyIterations},
        {QStringLiteral("0"), crypto::ReadResult::Malformed},
        {QStringLiteral("-5"), crypto::ReadResult::Malformed},
        {QStringLiteral("1e6"), crypto::ReadResult::Malformed},
        {QString(), crypto::ReadResult::Malformed},
    };
    // kMaxIterations itself reads Ok and one more reads TooManyIterations. So do 20000000 and a
    // value past any 64-bit integer. Zero, a negative number, exponent notation and an empty field
    // are Malformed instead.
    for (const auto& c : cases)
        EXPECT_EQ(read(withCount(c.count), crypto::Encoding::Hex), c.expected) << c.count.toStdString();

    // makeVerifier refuses the same counts, zero below the range and kMaxIterations + 1 above it,
    // by throwing std::runtime_error. Reaching ADD_FAILURE means the call returned.
    for (int count : {0, crypto::kMaxIterations + 1}) {
        try {
            crypto::makeVerifier(QStringLiteral("a"), count, crypto::Encoding::Hex, 16, 32);
            ADD_FAILURE() << "made a verifier of " << count << " iterations";
        } catch (const std::runtime_error& e) {
            // The message is decoded from UTF-8 because the expected fragment contains non-ASCII
            // letters.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("tekrar sayısı geçersiz")))
                << e.what();
        }
    }
}

// Each text breaks one part of an otherwise valid hex verifier. Every one must read as Malformed
// and not as Ok with partial data.
TEST(Pbkdf2, DamagedVerifiersAreMalformed) {
    const QString salt = QStringLiteral("101112131415161718191a1b1c1d1e1f");
    const QString hash = QStringLiteral("100f64f01cfcff5c4a42d66146ee52bb4de736eb334ab254a15f0759c3b3cfc9");
    const QString bad[] = {
        QStringLiteral("pbkdf2-sha1$1000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QLatin1Char('$') + hash + QStringLiteral("$x"),
        QStringLiteral("pbkdf2-sha256$1000$") + salt.left(31) + QLatin1Char('$') + hash,      // odd hex
        QStringLiteral("pbkdf2-sha256$1000$") + salt.left(30) + QStringLiteral("zz$") + hash, // not hex
        QStringLiteral("pbkdf2-sha256$1000$0011$") + hash,                          // salt too short
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QStringLiteral("$00112233"), // hash too short
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QLatin1Char('$'),
    };
    // The broken parts are: the algorithm tag, an extra fifth field, salt hex of odd length or
    // with non-hex letters, a salt or hash too short, and an empty hash field.
    for (const QString& text : bad)
        EXPECT_EQ(read(text, crypto::Encoding::Hex), crypto::ReadResult::Malformed) << text.toStdString();
}

namespace {

// Creates a database file in a temporary folder. A test can overwrite the file's stored password
// verifier directly and then reopen the file through Connection.
class JetFilePassword : public ::testing::Test {
protected:
    QString connectionString(const QString& password) const {
        return testenv::jetConnectionString(path(), password);
    }
    // The file lives inside dir, so it is deleted together with the fixture.
    QString path() const { return dir.filePath(QStringLiteral("Pendra4_Data.fdb")); }

    // The verifier a file written earlier (or by someone else) keeps.
    void storeVerifier(const QString& verifier) {
        // Writes with raw SQLite, bypassing Connection, so the stored text is exactly the given
        // verifier. An ASSERT failure here returns only from this helper, and the calling test
        // goes on.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE __jet_meta SET value = ?1 WHERE name = 'password'", -1,
                                     &stmt, nullptr),
                  SQLITE_OK);
        const QByteArray utf8 = verifier.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes before utf8 goes away. The explicit length
        // is the UTF-8 byte count, not the character count.
        sqlite3_bind_text(stmt, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        // One changed row confirms the file had a password row; zero would mean the update hit
        // nothing.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }

    // Returns the message of whatever open throws. The tests treat an empty result as a successful
    // open.
    QString openError(const QString& password) {
        Connection conn;
        conn.setConnectionString(connectionString(password));
        return testenv::messageOf([&] { conn.open(); });
    }

    QTemporaryDir dir;
};

} // namespace

// Creates a file under one password, swaps in the stored hex verifier, and expects only the stored
// verifier's password to open it.
TEST_F(JetFilePassword, AFileWrittenBeforeOpensWithItsPasswordOnly) {
    Connection::createJetDatabase(connectionString(QStringLiteral("yeni")));
    EXPECT_EQ(openError(QStringLiteral("yeni")), QString());
    storeVerifier(kStoredFileVerifier);
    EXPECT_EQ(openError(kStoredFilePassword), QString());
    // The password the file was created with no longer opens it, because the verifier is what
    // decides.
    EXPECT_TRUE(openError(QStringLiteral("yeni")).contains(QStringLiteral("şifresi geçersiz")));
}

// Raises the stored count from 50000 to 20000000 and leaves the salt and hash as they were, so
// only the count can cause the refusal.
TEST_F(JetFilePassword, AVerifierAskingTooManyIterationsIsRefusedUnworked) {
    Connection::createJetDatabase(connectionString(kStoredFilePassword));
    storeVerifier(
        QString(kStoredFileVerifier).replace(QStringLiteral("$50000$"), QStringLiteral("$20000000$")));
    // The message must report the excess and quote the count as the file holds it.
    const QString message = openError(kStoredFilePassword);
    EXPECT_TRUE(message.contains(QStringLiteral("izin verilenden fazla tekrar"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("20000000"))) << message.toStdString();
}
