#include "data/VeriDosyaDurumu.h"

#include "platform/files/FileMode.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace veridurum {
namespace {

constexpr const char* kAcik = "durum=acik\n";
// A record is a few short lines; anything longer is not one of ours.
constexpr qint64 kEnBuyukKayit = 256;

struct Iz {
    qint64 boyut = -1;
    qint64 zaman = -1; // ms since the epoch, UTC
};

Iz izi(const QString& veriDosyasi) {
    const QFileInfo fi(veriDosyasi);
    if (!fi.isFile())
        return {};
    return {fi.size(), fi.lastModified().toMSecsSinceEpoch()};
}

QByteArray kapanisMetni(const Iz& iz) {
    return QByteArrayLiteral("durum=kapali\nboyut=") + QByteArray::number(iz.boyut) +
           QByteArrayLiteral("\nzaman=") + QByteArray::number(iz.zaman) + '\n';
}

} // namespace

QString kayitDosyasi(const QString& veriDosyasi) {
    return veriDosyasi + QStringLiteral(".durum");
}

bool tamKontrolGerekli(const QString& veriDosyasi) {
    QFile f(kayitDosyasi(veriDosyasi));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray kayit = f.read(kEnBuyukKayit + 1);
    if (kayit.size() > kEnBuyukKayit)
        return true;
    const Iz iz = izi(veriDosyasi);
    // Only the exact record a clean close writes for this file as it is now vouches for it.
    return iz.boyut < 0 || kayit != kapanisMetni(iz);
}

bool acikKaydet(const QString& veriDosyasi, QString* hata) {
    return platform::files::writeAtomically(kayitDosyasi(veriDosyasi), QByteArray(kAcik), hata);
}

bool kapanisKaydet(const QString& veriDosyasi, QString* hata) {
    const Iz iz = izi(veriDosyasi);
    if (iz.boyut < 0) {
        if (hata)
            *hata = QStringLiteral("veri dosyası yok");
        return false;
    }
    return platform::files::writeAtomically(kayitDosyasi(veriDosyasi), kapanisMetni(iz), hata);
}

} // namespace veridurum
