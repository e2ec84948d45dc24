#include "shell/KayitliSifre.h"

#include "data/common/KurulumAyar.h"
#include "platform/Error.h"
#include "platform/files/FileMode.h"
#include "platform/ini/IniFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace kayitlisifre {
namespace {

constexpr const char* kKeySetting = kurulum::PostaSifreAnahtari;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kKeyBytes = 32;

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

[[noreturn]] void fail(const QString& text) {
    throw platform::Error(text);
}

QByteArray randomBytes(int count) {
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        fail(QStringLiteral("Mail şifresi korunamadı: sistem rastgele sayı üretemedi."));
    return bytes;
}

QByteArray keyFromSetting(const QString& setting) {
    return QCryptographicHash::hash(setting.toUtf8(), QCryptographicHash::Sha256);
}

const unsigned char* u(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// Gives the key file the mode of a new file of its folder; a file left with a wider mode (one this
// user may not change) does not get the key.
void keyFileMode(const QString& file) {
    if (platform::files::applyNewFileMode(file))
        return;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions wanted =
        platform::files::newFilePermissions(QFileInfo(file).absolutePath());
    if ((QFile::permissions(file) & others & ~wanted) != 0)
        throw platform::Error(QStringLiteral("Dosyanın izinleri daraltılamadı: ") +
                              QDir::toNativeSeparators(file));
}

} // namespace

QByteArray installationKey() {
    QString setting = kurulum::value(kKeySetting);
    if (setting.isEmpty()) {
        setting = QString::fromLatin1(randomBytes(kKeyBytes).toBase64());
        const QString file = kurulum::fileName();
        try {
            // The file is about to hold a secret: only its owner (or the group of a shared program
            // folder) may read it, also when it was there before with wider modes. It is narrowed
            // before the key goes in, and the write keeps the mode of the file it replaces.
            if (QFileInfo::exists(file))
                keyFileMode(file);
            platform::ini::IniFile(file).writeString(QStringLiteral("kurulum"),
                                                     QString::fromLatin1(kKeySetting), setting);
            keyFileMode(file);
        } catch (const std::exception& e) {
            fail(QStringLiteral("Mail şifresi korunamadı: kurulum ayarları yazılamadı.\r") +
                 platform::errorText(e));
        }
    }
    return keyFromSetting(setting);
}

bool isProtected(const QString& stored) {
    return stored.startsWith(QLatin1String(kMarker));
}

QString protect(const QString& plain) {
    if (plain.isEmpty())
        return {};
    const QByteArray key = installationKey();
    const QByteArray nonce = randomBytes(kNonceBytes);
    const QByteArray input = plain.toUtf8();

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    QByteArray cipher(input.size() + kTagBytes, '\0');
    int written = 0;
    int finalLen = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u(key), u(nonce)) == 1 &&
        EVP_EncryptUpdate(ctx.get(), out, &written, u(input), static_cast<int>(input.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), out + written, &finalLen) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + written + finalLen) == 1;
    if (!ok)
        fail(QStringLiteral("Mail şifresi korunamadı: şifreleme yapılamadı."));
    cipher.resize(written + finalLen + kTagBytes);

    const QString stored = QLatin1String(kMarker) + QString::fromLatin1((nonce + cipher).toBase64());
    if (stored.size() > kStoredMaxLength)
        fail(QStringLiteral("Mail şifresi çok uzun; daha kısa bir şifre girin."));
    return stored;
}

std::optional<QString> unprotect(const QString& stored) {
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(qstrlen(kMarker))).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    const QByteArray& data = decoded.decoded;
    const QByteArray nonce = data.left(kNonceBytes);
    const QByteArray tag = data.right(kTagBytes);
    const QByteArray cipher = data.mid(kNonceBytes, data.size() - kNonceBytes - kTagBytes);

    // Reading never makes a key: without one, nothing protected can be opened.
    const QString setting = kurulum::value(kKeySetting);
    if (setting.isEmpty())
        return std::nullopt;
    const QByteArray key = keyFromSetting(setting);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    QByteArray plain(cipher.size() + 1, '\0');
    int written = 0;
    int finalLen = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    QByteArray tagCopy = tag; // the control call takes a non-const pointer
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u(key), u(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), out, &written, u(cipher), static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tagCopy.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), out + written, &finalLen) == 1;
    if (!ok)
        return std::nullopt;
    plain.resize(written + finalLen);
    return QString::fromUtf8(plain);
}

QString eFaturaSifresiAcilamadi() {
    // Said on the card and by the screens that log in: the password is only ever reloaded on the card.
    return QStringLiteral("Firma kartındaki E-Fatura şifresi bu kurulumun anahtarıyla açılamadı; şifreyi "
                          "firma kartında \"E-Giriş Bilgilerini Yükle\" ile yeniden yükleyin.");
}

} // namespace kayitlisifre
