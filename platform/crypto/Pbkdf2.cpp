/*
 * Builds and checks PBKDF2-SHA256 password verifiers with OpenSSL. makeVerifier draws a random
 * salt, derives the hash and joins scheme, count, salt and hash with '$', encoding the byte parts
 * in the caller's encoding. readVerifier splits that text back, decoding it strictly, and matches
 * derives again with the stored salt and count, then compares. OpenSSL failures and bad counts at
 * creation throw platform::Error with Turkish text, while a bad stored verifier is reported
 * through ReadResult.
 */
#include "platform/crypto/Pbkdf2.h"

#include "platform/Error.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

namespace platform::crypto {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length) {
    QByteArray utf8 = password.toUtf8();
    QByteArray out(length, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                                     reinterpret_cast<unsigned char*>(out.data()));
    // The UTF-8 copy of the password is wiped before the result is checked, so a throw does not
    // leave it in freed memory.
    OPENSSL_cleanse(utf8.data(), static_cast<size_t>(utf8.size()));
    if (ok != 1)
        throw Error(QStringLiteral("Şifre doğrulayıcısı hesaplanamadı: şifreleme kitaplığı hatası."));
    return out;
}

QString encode(const QByteArray& bytes, Encoding encoding) {
    return QString::fromLatin1(encoding == Encoding::Hex ? bytes.toHex() : bytes.toBase64());
}

// Strict: a stray character is a damaged verifier, not something to skip.
bool decode(const QString& text, Encoding encoding, QByteArray& out) {
    const QByteArray latin = text.toLatin1();
    if (encoding == Encoding::Base64) {
        const auto result = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return false;
        out = *result;
        return true;
    }
    // Hex is checked by hand because QByteArray::fromHex skips invalid characters instead of
    // failing.
    if (latin.size() % 2 != 0)
        return false;
    for (const char c : latin) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    out = QByteArray::fromHex(latin);
    return true;
}

} // namespace

QString makeVerifier(const QString& password, int iterations, Encoding encoding, int saltBytes,
                     int hashBytes) {
    if (iterations < 1 || iterations > kMaxIterations)
        throw Error(QStringLiteral("Şifre doğrulayıcısının tekrar sayısı geçersiz: %1 (1 ile %2 "
                                   "arasında olmalı).")
                        .arg(iterations)
                        .arg(kMaxIterations));
    QByteArray salt(saltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltBytes) != 1)
        throw Error(QStringLiteral("Şifre doğrulayıcısı oluşturulamadı: rastgele sayı üretilemedi."));
    const QByteArray hash = derive(password, salt, iterations, hashBytes);
    // For example, 100000 iterations in Hex with the salt bytes 0x0a 0x0b give
    // "pbkdf2-sha256$100000$0a0b$" followed by the hash in hex.
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
           encode(salt, encoding) + QLatin1Char('$') + encode(hash, encoding);
}

ReadResult readVerifier(const QString& text, Encoding encoding, Verifier& out) {
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return ReadResult::Malformed;
    const QString& count = parts[1];
    if (count.isEmpty() || !std::all_of(count.cbegin(), count.cend(), [](QChar c) { return c.isDigit(); }))
        return ReadResult::Malformed;
    bool fits = false;
    const qint64 iterations = count.toLongLong(&fits); // all digits: only too long a count fails here
    // A count of 0 is malformed; a count too long for qint64 is left to the TooManyIterations
    // check, which runs after the byte parts are validated.
    if (fits && iterations < 1)
        return ReadResult::Malformed;
    Verifier v;
    if (!decode(parts[2], encoding, v.salt) || !decode(parts[3], encoding, v.hash))
        return ReadResult::Malformed;
    if (v.salt.size() < 8 || v.salt.size() > 64 || v.hash.size() < 16 || v.hash.size() > 64)
        return ReadResult::Malformed;
    // Malformed takes precedence, so only an otherwise well-formed verifier reports its count.
    if (!fits || iterations > kMaxIterations)
        return ReadResult::TooManyIterations;
    v.iterations = static_cast<int>(iterations);
    out = v;
    return ReadResult::Ok;
}

bool matches(const QString& password, const Verifier& verifier) {
    // An empty hash or an out-of-range count never matches, so derive never runs with a zero
    // length or a huge count.
    if (verifier.hash.isEmpty() || verifier.iterations < 1 || verifier.iterations > kMaxIterations)
        return false;
    const QByteArray candidate =
        derive(password, verifier.salt, verifier.iterations, static_cast<int>(verifier.hash.size()));
    // The lengths agree because the candidate is derived at the stored hash's length, and
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(candidate.constData(), verifier.hash.constData(),
                         static_cast<size_t>(candidate.size())) == 0;
}

QString tooManyIterationsText(const QString& text) {
    // Only the count field is shown, cut to 24 characters, so a damaged verifier cannot flood the
    // message.
    return QStringLiteral("Şifre doğrulayıcısı izin verilenden fazla tekrar istiyor (%1; en çok %2): "
                          "bilgi bozuk ya da değiştirilmiş.")
        .arg(text.section(QLatin1Char('$'), 1, 1).left(24))
        .arg(kMaxIterations);
}

} // namespace platform::crypto
