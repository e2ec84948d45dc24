#pragma once
// What the two import forms of the older products share: the chosen file with its browse button,
// the start button and the log memo, and the run itself (the file checked, the source opened, the
// start button off while it runs, one log line per record, the closing message). Each form gives
// its captions, its file filter, its import and its message.

#include "accounts/EskiAktarim.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace platform::tablesource {
class TableSource;
}

class EskiAktarimForm : public QDialog {
    Q_OBJECT
public:
    // The browse button: a file dialog with the form's filter; the chosen path goes into the field.
    void btnDosyaSecClick();
    // "AKTARMAYI BAŞLAT".
    void btnAktarimBaslatClick();
    bool calisiyor() const { return m_calisiyor; }
    // Closing is refused while an import runs.
    void reject() override;

    // Opens the chosen file as a table source (throws platform::Error when it cannot); the older
    // products' Access files through the reader process unless a test gives its own tables.
    std::function<std::unique_ptr<platform::tablesource::TableSource>(const QString& dosya)> kaynakAc;

    QLabel* lblDosya = nullptr;
    QLineEdit* edtDosya = nullptr;
    QToolButton* btnDosyaSec = nullptr;
    QPushButton* btnAktarimBaslat = nullptr;
    QPlainTextEdit* mmBilgi = nullptr;

protected:
    struct Tanim {
        const char* formAdi;
        QString baslik;
        QString dosyaFiltresi;
        QString tamamMesaji;
        eskiaktarim::Sonuc (*aktar)(platform::tablesource::TableSource&, const eskiaktarim::Gunluk&);
    };
    EskiAktarimForm(const Tanim& tanim, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void gunlukYaz(const QString& satir);

    Tanim m_tanim;
    bool m_calisiyor = false;
};

// The older products that have an import.
enum class EskiUrun { Pendra3, Ostrika };

// The import form of one product: the shared form with that product's definition, which the
// product's own unit gives.
template <EskiUrun U> class EskiUrunAktarimi : public EskiAktarimForm {
public:
    explicit EskiUrunAktarimi(QWidget* parent = nullptr) : EskiAktarimForm(tanim(), parent) {}

private:
    static Tanim tanim();
};
