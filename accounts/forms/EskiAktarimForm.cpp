/*
 * A dialog that copies the records of an older product's file through the import its definition
 * gives. The user picks a file, and the start button opens it as a table source through kaynakAc
 * and hands it to m_tanim.aktar with a callback that appends each log line. m_calisiyor marks a
 * run in progress: it turns back a second start and refuses Escape and the window's close. A scope
 * guard clears it and re-enables the button on every return from the start handler.
 */
#include "accounts/forms/EskiAktarimForm.h"

#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/tablesource/ProcessTableSource.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using platform::dialogs::DialogType;

namespace {

// The memo's first line, set when the controls are built and set again at the start of each run.
const QString kBilgiBasligi = QStringLiteral("Aktarım Bilgisi");

} // namespace

EskiAktarimForm::EskiAktarimForm(const Tanim& tanim, QWidget* parent) : QDialog(parent), m_tanim(tanim) {
    setObjectName(QString::fromLatin1(tanim.formAdi));
    setWindowTitle(tanim.baslik);
    resize(640, 460);
    // The default opener; kaynakAc is a public member, so it can be replaced before a run starts.
    kaynakAc = [](const QString& dosya) -> std::unique_ptr<platform::tablesource::TableSource> {
        return std::make_unique<platform::tablesource::ProcessTableSource>(dosya);
    };
    buildControls();
    // Connected only after buildControls, since the button pointers are null until then.
    connect(btnDosyaSec, &QToolButton::clicked, this, &EskiAktarimForm::btnDosyaSecClick);
    connect(btnAktarimBaslat, &QPushButton::clicked, this, &EskiAktarimForm::btnAktarimBaslatClick);
}

void EskiAktarimForm::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* satir = new QHBoxLayout;
    lblDosya = formkit::label("lblDosya", QStringLiteral("Kaynak Dosya"), this);
    edtDosya = formkit::lineEdit("edtDosya", this);
    btnDosyaSec = formkit::ellipsisButton("btnDosyaSec", this);
    satir->addWidget(lblDosya);
    satir->addWidget(formkit::withEllipsis(edtDosya, btnDosyaSec, this), 1);
    layout->addLayout(satir);
    btnAktarimBaslat = formkit::button("btnAktarimBaslat", QStringLiteral("AKTARMAYI BAŞLAT"), this);
    layout->addWidget(btnAktarimBaslat);
    mmBilgi = formkit::named(new QPlainTextEdit(this), "mmBilgi");
    mmBilgi->setReadOnly(true);
    mmBilgi->setPlainText(kBilgiBasligi);
    layout->addWidget(mmBilgi, 1);
}

void EskiAktarimForm::btnDosyaSecClick() {
    QString dosya = edtDosya->text();
    // The field's current text is the dialog's starting path; the field changes only when the
    // dialog returns true.
    if (platform::dialogs::openFileDialog(m_tanim.dosyaFiltresi, dosya))
        edtDosya->setText(dosya);
}

// Each record's line as it is copied; the window answers between the rows.
void EskiAktarimForm::gunlukYaz(const QString& satir) {
    mmBilgi->appendPlainText(satir);
    // Lets the memo repaint and the window answer during the long aktar call; a start click
    // arriving here is turned back by m_calisiyor, and a close by reject and closeEvent.
    QCoreApplication::processEvents();
}

void EskiAktarimForm::btnAktarimBaslatClick() {
    // A click that reaches this handler through processEvents during a run does nothing.
    if (m_calisiyor)
        return;
    const QString dosya = edtDosya->text();
    // A missing path, a directory or an empty field only warns, and nothing is opened or cleared.
    if (dosya.isEmpty() || !QFileInfo(dosya).isFile()) {
        platform::dialogs::showMessage(QStringLiteral("Kaynak DB yok veya Seçilmemiş."), DialogType::Warning);
        return;
    }
    m_calisiyor = true;
    btnAktarimBaslat->setEnabled(false);
    // The destructor of Bitince runs on every return below, including a failed open, so the flag
    // and the button are always restored.
    struct Bitince {
        EskiAktarimForm* form;
        ~Bitince() {
            form->m_calisiyor = false;
            form->btnAktarimBaslat->setEnabled(true);
        }
    } bitince{this};

    std::unique_ptr<platform::tablesource::TableSource> kaynak;
    try {
        kaynak = kaynakAc(dosya);
    } catch (const platform::Error& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return; // nothing has been written
    }
    // The previous run's log is cleared only once the source has opened.
    mmBilgi->setPlainText(kBilgiBasligi);
    QCoreApplication::processEvents();
    const eskiaktarim::Sonuc sonuc =
        m_tanim.aktar(*kaynak, [this](const QString& satir) { gunlukYaz(satir); });
    // A failure that carries an empty message shows nothing.
    if (sonuc.ok)
        platform::dialogs::showMessage(m_tanim.tamamMesaji, DialogType::Information);
    else if (!sonuc.mesaj.isEmpty())
        platform::dialogs::showMessage(sonuc.mesaj, DialogType::Error);
}

void EskiAktarimForm::reject() {
    // Escape during a run is ignored, so the dialog stays open.
    if (!m_calisiyor)
        QDialog::reject();
}

void EskiAktarimForm::closeEvent(QCloseEvent* event) {
    if (m_calisiyor) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
