#include "data/common/SifreHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace sifrehash {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kMaxIterations = 10000000;

// Verifiers read from the database are not trusted: a huge iteration count would stall the login.
bool iterationsInRange(qint64 iterations) {
    return iterations >= 1 && iterations <= kMaxIterations;
}

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    QByteArray out(length, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                                     reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1)
        throw std::runtime_error("PBKDF2 hesaplanamadı");
    return out;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString& stored, Parsed& out) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const qint64 iterations = parts[1].toLongLong(&ok);
    if (!ok || !iterationsInRange(iterations))
        return false;
    const auto decode = [](const QString& text, QByteArray& bytes) {
        const auto result =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return false;
        bytes = *result;
        return true;
    };
    if (!decode(parts[2], out.salt) || !decode(parts[3], out.hash))
        return false;
    if (out.salt.size() < 8 || out.hash.size() < 16 || out.hash.size() > 64)
        return false;
    out.iterations = static_cast<int>(iterations);
    return true;
}

} // namespace

QString hashPassword(const QString& password, int iterations) {
    if (!iterationsInRange(iterations))
        throw std::runtime_error("PBKDF2 tekrar sayısı geçersiz");
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("Rastgele tuz üretilemedi");
    QByteArray utf8 = password.toUtf8();
    const QByteArray hash = derive(utf8, salt, iterations, kHashBytes);
    OPENSSL_cleanse(utf8.data(), static_cast<size_t>(utf8.size()));
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString& password, const QString& stored) {
    Parsed parsed;
    if (!parse(stored, parsed))
        return false;
    QByteArray utf8 = password.toUtf8();
    const QByteArray candidate =
        derive(utf8, parsed.salt, parsed.iterations, static_cast<int>(parsed.hash.size()));
    OPENSSL_cleanse(utf8.data(), static_cast<size_t>(utf8.size()));
    return CRYPTO_memcmp(candidate.constData(), parsed.hash.constData(),
                         static_cast<size_t>(candidate.size())) == 0;
}

bool isPasswordHash(const QString& stored) {
    Parsed parsed;
    return parse(stored, parsed);
}

} // namespace sifrehash
