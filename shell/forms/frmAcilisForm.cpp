/*
 * Builds the splash dialog: a frameless, slightly see-through window of fixed size with the
 * program name, a status label, a thin progress bar and two info labels. Timer1 moves the bar one
 * step per tick and accepts the dialog at 100. tmrCreateForm fires once to show the version text.
 * Neither timer is started here, so the caller (or a test calling the tick methods) drives them.
 * On show, the window is placed on its current screen through splashPosition.
 */
#include "shell/forms/frmAcilisForm.h"

#include "platform/formkit/FormKit.h"
#include "types/zvk_globals.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmAcilisForm::TfrmAcilisForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAcilisForm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Opacity runs from 0 to 1, so 250/255 is about 0.98.
    setWindowOpacity(250.0 / 255.0);
    setFixedSize(480, 270);
    setStyleSheet(QStringLiteral("QDialog#frmAcilisForm { background: #3c4650; } "
                                 "QDialog#frmAcilisForm QLabel { color: white; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);

    auto* title = formkit::label("lblProgramAdi", ProgramInfo.ProgramAdi, this);
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 1);

    lblBasliyor = formkit::label("lblBasliyor", QStringLiteral("Başlıyor..."), this);
    layout->addWidget(lblBasliyor);

    ProgressBar1 = formkit::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(8);
    layout->addWidget(ProgressBar1);

    lblInfo1 = formkit::label("lblInfo1", {}, this);
    layout->addWidget(lblInfo1);
    lblInfo2 = formkit::label("lblInfo2", {}, this);
    layout->addWidget(lblInfo2);

    Timer1 = formkit::named(new QTimer(this), "Timer1");
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TfrmAcilisForm::Timer1Timer);

    tmrCreateForm = formkit::named(new QTimer(this), "tmrCreateForm");
    tmrCreateForm->setInterval(500);
    connect(tmrCreateForm, &QTimer::timeout, this, &TfrmAcilisForm::tmrCreateFormTimer);
}

QPoint TfrmAcilisForm::splashPosition(const QSize& screen, const QSize& form) {
    // Example: a 1920x1080 screen and the 480x270 window give left 960-240=720 and top
    // 7560/16=472, then 472-135-50=287.
    return {screen.width() / 2 - form.width() / 2, (screen.height() * 7) / 16 - (form.height() / 2) - 50};
}

void TfrmAcilisForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The screen's top-left is added so the window lands on that screen when several monitors
    // share one desktop.
    if (const QScreen* s = screen())
        move(s->geometry().topLeft() + splashPosition(s->geometry().size(), size()));
}

void TfrmAcilisForm::Timer1Timer() {
    // One step per tick on a 0..100 range, so the dialog closes on the hundredth tick.
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    if (ProgressBar1->value() >= 100) {
        Timer1->stop();
        // At 100 ticks of 10 ms the splash has stayed at least a second.
        accept();
    }
}

void TfrmAcilisForm::tmrCreateFormTimer() {
    // Stopped first so this runs only once. processEvents paints the new label at once, even while
    // start-up work keeps the event loop busy.
    tmrCreateForm->stop();
    lblInfo1->setText(QStringLiteral("Versiyon: ") + ProgramInfo.surumText);
    QCoreApplication::processEvents();
}
