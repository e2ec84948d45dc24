#pragma once
// The download dialog: saves one document of the integrator (by its number and ETTN) as XML, PDF,
// HTML or, as "ZIP Sıkıştırılmış Dosya", every format in one file, to a file the user chooses.
// The invoice screens show it beside themselves, the document list modally.
//
// Mended here: success is reported only when the download answered and wrote the chosen file now
// (written whole under another name and then renamed, so a file is complete or absent); an older
// file of the same name never counts, and a failure says why. A name typed without an extension
// takes the chosen type's, so that the file's extension and its content agree.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QGroupBox;
class QRadioButton;

class TfrmEFTR_Indir : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEFTR_Indir(QWidget* parent = nullptr);
    ~TfrmEFTR_Indir() override;

    // Fills both fields and shows the dialog, not modal, in its normal window state.
    void fnk_ShowForm(const QString& eFaturaNo, const QString& myUUID);
    // The same, modally (the document list's "    İNDİR    ").
    void modalGoster(const QString& eFaturaNo, const QString& myUUID);

    // " İNDİR": marks the document unread at the integrator, then saves the chosen type.
    void btnIndirClick();
    void btnKapatClick();

    // The value of "İndirme Dosya Türü": "XML", "PDF", "HTML" or "ZIP".
    QString dosyaTuru() const;

    QLineEdit* edtFaturaNo = nullptr; // "Fatura No"
    QLineEdit* edtETTN = nullptr;     // "ETTN Numarası"
    QGroupBox* rgDosyaTuru = nullptr; // "İndirme Dosya Türü"
    QRadioButton* rbXML = nullptr;
    QRadioButton* rbPDF = nullptr;
    QRadioButton* rbHTML = nullptr;
    QRadioButton* rbZIP = nullptr;
    QPushButton* btnIndir = nullptr;
    QPushButton* btnKapat = nullptr;

private:
    void doldur(const QString& eFaturaNo, const QString& myUUID);
};

inline TfrmEFTR_Indir* frmEFTR_Indir = nullptr;
