#pragma once
// Record pictures: the user picks a picture for an account or company card; it is stored as two
// JPEG files in the company's picture folder (name + ".jpg" 160 pixels wide, name + "_64x.jpg"
// 64 x 64), and stored pictures are shown with a default picture per kind.

#include "types/zvk_types.h"

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>

class QLabel;

class TfrmUploadResim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUploadResim(QWidget* parent = nullptr);
    ~TfrmUploadResim() override;

    static QString fnk_ResimFiltre();
    // 160 wide, the height scaled with integer division; 64 x 64 for the small copy.
    static QSize fnk_ResimBoyut160(const QSize& source);
    // The default picture of a kind ("cari", "stok", "kasa") in the skin folder; "" for other kinds.
    static QString fnk_VarsayilanResim(const QString& xResimTuru);
    // Draws the picture stretched into the target size and saves it as JPEG (overwriting). Throws
    // platform::Error with a Turkish text when the file cannot be written.
    static void fnk_JpegKaydet(const QImage& source, const QSize& size, const QString& fileName);

    // Picks, stores and shows a picture. With an empty name, or when the user cancels, the result
    // keeps its initial values and nothing is stored. Throws platform::Error (Turkish text) when
    // the chosen picture cannot be read or a file cannot be written.
    ttUploadReturn fnk_resimYukle(const QString& xResimAdi, QImage& myPictureSource);
    // Shows the stored picture, else the kind's default, else nothing. Throws platform::Error
    // (Turkish text) when a file that exists cannot be read.
    void fnk_ResimGoster(const QString& xFileNameDir, const QString& xResimTuru, QImage& myPictureSource);

    QLabel* imgResim = nullptr; // the preview of the last chosen picture
};

inline TfrmUploadResim* frmUploadResim = nullptr;
