// The stored password verifier: format, verification, and refusal of anything malformed.

#include "data/common/SifreHash.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Low count keeps the test quick; the count is part of the verifier, so verification is the same.
constexpr int kFast = 1000;

// Computed independently (Python hashlib.pbkdf2_hmac, salt bytes 0..15, 1000 iterations).
const QString kKnownVerifier = QStringLiteral(
    "pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$kZCQ72y/fgjG0HM4IQ8NeHG9chrukATC0dJbhcRYQFU=");
// The password behind kKnownVerifier. It has non-ASCII letters, so a match also shows that the
// text is turned into the same bytes as in the independent computation.
const QString kKnownPassword = QStringLiteral("Şifre-İ123");

// The stored form is algorithm$count$salt$hash. The salt and the hash decode to kSaltBytes and
// kHashBytes.
TEST(SifreHash, VerifierHasTheStoredFormWithItsOwnCountAndSalt) {
    const QString stored = sifrehash::hashPassword(QStringLiteral("gizli"), kFast);
    // Base64 never uses '$', so a well-formed verifier always splits into exactly four parts.
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts[1], QStringLiteral("1000"));
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), sifrehash::kSaltBytes);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), sifrehash::kHashBytes);
    EXPECT_FALSE(stored.contains(QStringLiteral("gizli")));
    EXPECT_TRUE(sifrehash::isPasswordHash(stored));
    // Fits the user table's password column.
    EXPECT_LE(sifrehash::hashPassword(QStringLiteral("x")).size(), 225);
}

TEST(SifreHash, SamePasswordGetsADifferentSaltEachTime) {
    const QString a = sifrehash::hashPassword(QStringLiteral("parola"), kFast);
    const QString b = sifrehash::hashPassword(QStringLiteral("parola"), kFast);
    // Each call draws a new salt. Both results still verify because each carries its own salt.
    EXPECT_NE(a, b);
    EXPECT_TRUE(sifrehash::verifyPassword(QStringLiteral("parola"), a));
    EXPECT_TRUE(sifrehash::verifyPassword(QStringLiteral("parola"), b));
}

TEST(SifreHash, VerifiesOnlyTheExactPassword) {
    const QString stored = sifrehash::hashPassword(QStringLiteral("Çınar2024ş"), kFast);
    EXPECT_TRUE(sifrehash::verifyPassword(QStringLiteral("Çınar2024ş"), stored));
    // Each text differs from the stored password in one way: a lowercase first letter, a missing
    // last letter, a trailing space, letters folded to ASCII, or an empty password.
    for (const QString& wrong : {QStringLiteral("çınar2024ş"), QStringLiteral("Çınar2024"),
                                 QStringLiteral("Çınar2024ş "), QStringLiteral("Cinar2024s"), QString()})
        EXPECT_FALSE(sifrehash::verifyPassword(wrong, stored)) << wrong.toStdString();
}

TEST(SifreHash, MatchesAnIndependentlyComputedVerifier) {
    EXPECT_TRUE(sifrehash::verifyPassword(kKnownPassword, kKnownVerifier));
    // Only the lowercase dotless-cap i differs, so the comparison is not case-folded.
    EXPECT_FALSE(sifrehash::verifyPassword(QStringLiteral("Şifre-i123"), kKnownVerifier));
}

TEST(SifreHash, MalformedOrTamperedVerifiersNeverMatch) {
    // The third character from the end lies in the hash field, before its padding. Swapping it
    // keeps valid base64 and the same length.
    QString tampered = kKnownVerifier;
    tampered[tampered.size() - 3] =
        tampered[tampered.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString salt = QStringLiteral("AAECAwQFBgcICQoLDA0ODw==");
    const QString hash = QStringLiteral("kZCQ72y/fgjG0HM4IQ8NeHG9chrukATC0dJbhcRYQFU=");
    // A tampered hash keeps the form but must not match.
    EXPECT_TRUE(sifrehash::isPasswordHash(tampered));
    EXPECT_FALSE(sifrehash::verifyPassword(kKnownPassword, tampered));

    // Each entry breaks one rule: empty text, plain text, another algorithm, a count that is zero,
    // negative or oversized, an extra field, salt that is not base64, a salt that is too short, or
    // an empty hash.
    const QStringList bad = {
        QString(),
        kKnownPassword, // a row written before hashing holds the password itself
        QStringLiteral("pbkdf2-sha1$1000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$0$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$-5$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$99999999999$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QLatin1Char('$') + hash + QStringLiteral("$x"),
        QStringLiteral("pbkdf2-sha256$1000$***$") + hash,
        QStringLiteral("pbkdf2-sha256$1000$AAEC$") + hash, // salt too short
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QStringLiteral("$"),
    };
    // A bad verifier must be refused both by the format check and by verification.
    for (const QString& stored : bad) {
        EXPECT_FALSE(sifrehash::isPasswordHash(stored)) << stored.toStdString();
        EXPECT_FALSE(sifrehash::verifyPassword(kKnownPassword, stored)) << stored.toStdString();
    }
}

// A count of 0 and a count of 10,000,001 both throw, not only hashes read back from storage.
TEST(SifreHash, RefusesAnIterationCountOutOfRange) {
    EXPECT_THROW(sifrehash::hashPassword(QStringLiteral("a"), 0), std::runtime_error);
    EXPECT_THROW(sifrehash::hashPassword(QStringLiteral("a"), 10000001), std::runtime_error);
}

} // namespace
