/*
 * Lets the user pick a picture file for a record, shows it in the dialog's label, stores two JPEG
 * copies in the company picture folder, then reads the larger copy back for the caller.
 * fnk_resimYukle drives the path: file dialog, read, name and folder checks, then
 * fnk_ResimBoyut160 for the size and fnk_JpegKaydet for each copy. fnk_ResimGoster loads a stored
 * picture or the kind's default. Every failure goes through fail, which throws platform::Error.
 */
#include "shell/forms/frmUploadResim.h"

#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "platform/formkit/FormKit.h"
#include "types/zvk_globals.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
constexpr int kGenislik = 160;
constexpr int kKucukKenar = 64;

// Marked noreturn, so the checks that call it need no return after it.
[[noreturn]] void fail(const QString& text) {
    throw platform::Error(text);
}
} // namespace

TfrmUploadResim::TfrmUploadResim(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUploadResim"));
    auto* layout = new QVBoxLayout(this);
    imgResim = formkit::label("imgResim", {}, this);
    imgResim->setAlignment(Qt::AlignCenter);
    layout->addWidget(imgResim);
}

TfrmUploadResim::~TfrmUploadResim() = default;

QString TfrmUploadResim::fnk_ResimFiltre() {
    return QStringLiteral("Resim Dosyaları (.jpg,jpeg,png)|*.jpg;*.png;*.jpeg|Jpeg dosyası|*.jpg;*.jpeg|Png "
                          "dosyaları|*.png");
}

// Example: 800 x 600 gives 160 x 120, and 1000 x 333 gives 160 x 53, because 53280 / 1000
// truncates. A width of zero or less gives an invalid QSize, which fnk_JpegKaydet then refuses.
QSize TfrmUploadResim::fnk_ResimBoyut160(const QSize& source) {
    if (source.width() <= 0)
        return {};
    return {kGenislik, source.height() * kGenislik / source.width()};
}

QString TfrmUploadResim::fnk_VarsayilanResim(const QString& xResimTuru) {
    if (xResimTuru == QLatin1String("cari"))
        return AktifDizin.dir_Skin + QStringLiteral("profil/user-default.png");
    if (xResimTuru == QLatin1String("stok"))
        return AktifDizin.dir_Skin + QStringLiteral("profil/stok-default.png");
    if (xResimTuru == QLatin1String("kasa"))
        return AktifDizin.dir_Skin + QStringLiteral("profil/kasa-default.png");
    return {};
}

void TfrmUploadResim::fnk_JpegKaydet(const QImage& source, const QSize& size, const QString& fileName) {
    if (size.width() <= 0 || size.height() <= 0)
        fail(QStringLiteral("Resim boyutu geçersiz: %1").arg(QDir::toNativeSeparators(fileName)));
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::white); // JPEG has no transparency: a transparent PNG lands on white
    {
        // The painter lives in its own block, so it ends and finishes the drawing before the image
        // is saved.
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched to the target rectangle without keeping its aspect ratio, so a
        // wide picture is squeezed into the 64 x 64 copy.
        painter.drawImage(QRect(QPoint(0, 0), size), source);
    }
    platform::files::makePath(QFileInfo(fileName).absolutePath());
    // Written aside and renamed, so an old picture is replaced whole or not at all.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    // A failure to open the buffer, to encode or to write the file all end in the same message.
    if (!buffer.open(QIODevice::WriteOnly) || !target.save(&buffer, "JPG") ||
        !platform::files::writeAtomically(fileName, jpeg))
        fail(QStringLiteral("Resim kaydedilemedi: %1").arg(QDir::toNativeSeparators(fileName)));
}

// An empty name or a cancelled dialog returns the default result before anything is read. The
// picture is read and previewed before the name and folder checks, so a rejected name still leaves
// the new preview shown.
ttUploadReturn TfrmUploadResim::fnk_resimYukle(const QString& xResimAdi, QImage& myPictureSource) {
    ttUploadReturn result;
    if (xResimAdi.isEmpty())
        return result;
    QString chosen;
    if (!platform::dialogs::openFileDialog(fnk_ResimFiltre(), chosen))
        return result;

    QImageReader reader(chosen);
    // Applies the orientation stored in the file, so a rotated photo is saved upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        fail(QStringLiteral("Resim okunamadı: %1").arg(QDir::toNativeSeparators(chosen)));
    imgResim->setPixmap(QPixmap::fromImage(picture));

    // The name comes from the card (a prefix and an id); it must not leave the picture folder.
    if (xResimAdi.contains(QLatin1Char('/')) || xResimAdi.contains(QLatin1Char('\\')) ||
        xResimAdi.contains(QLatin1String("..")))
        fail(QStringLiteral("Geçersiz resim adı: %1").arg(xResimAdi));
    // Before a company is open there is no picture folder: never write beside the program.
    if (AktifDizin.dir_userDataSirket_Resim.isEmpty())
        fail(QStringLiteral("Resim klasörü tanımlı değil; önce bir şirkete giriş yapın."));
    const QString base = AktifDizin.dir_userDataSirket_Resim + xResimAdi;
    // Both copies are drawn from the original picture. If the small copy fails, the large one
    // already written stays.
    fnk_JpegKaydet(picture, fnk_ResimBoyut160(picture.size()), base + QStringLiteral(".jpg"));
    fnk_JpegKaydet(picture, QSize(kKucukKenar, kKucukKenar), base + QStringLiteral("_64x.jpg"));

    result.uploadOK = false;
    result.localFileDir = base + QStringLiteral(".jpg");
    result.uploadFileURL = result.localFileDir;
    // The caller's image is reloaded from the stored 160-wide JPEG, so it holds what was saved,
    // not the original.
    if (!myPictureSource.load(result.localFileDir))
        fail(QStringLiteral("Resim okunamadı: %1").arg(QDir::toNativeSeparators(result.localFileDir)));
    return result;
}

void TfrmUploadResim::fnk_ResimGoster(const QString& xFileNameDir, const QString& xResimTuru,
                                      QImage& myPictureSource) {
    // Cleared first so that a null image means nothing was found. The stored path wins over the
    // kind's default, and a path that is not a regular file is skipped.
    myPictureSource = QImage();
    QString file;
    if (!xFileNameDir.isEmpty() && QFileInfo(xFileNameDir).isFile())
        file = xFileNameDir;
    else if (const QString varsayilan = fnk_VarsayilanResim(xResimTuru);
             !varsayilan.isEmpty() && QFileInfo(varsayilan).isFile())
        file = varsayilan;
    if (!file.isEmpty() && !myPictureSource.load(file))
        fail(QStringLiteral("Resim okunamadı: %1").arg(QDir::toNativeSeparators(file)));
}
