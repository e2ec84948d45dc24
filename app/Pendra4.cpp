// The main program: the forms and data modules are created once, in their fixed order, and live
// until the program ends; then the message loop runs. The main window is created first (its
// creation fills the folder record the others use), the data module second.

#include "data/frmData.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/AppStyle.h"
#include "shell/EntryPoints.h"
#include "shell/StartupError.h"
#include "shell/frmAcilisForm.h"
#include "shell/frmAnaForm.h"

#include <QApplication>
#include <QTimer>

#include <exception>

namespace {

// The entry functions of later steps are filled here, as each step's forms come to exist.
void fillEntryPoints() {
    shell::EntryPoints& ep = shell::entryPoints();
    Q_UNUSED(ep);
}

void createForms() {
    // 1
    frmAnaForm = new TfrmAnaForm(platform::process::installationFolder());
    shell::registerAppForm(frmAnaForm);
    // 2
    frmData = new TfrmData();
    shell::registerAppForm(frmData);
    // 4
    frmAcilisForm = new TfrmAcilisForm();
    shell::registerAppForm(frmAcilisForm);
}

QString errorText(const std::exception& e) {
    if (const auto* startup = dynamic_cast<const shell::StartupError*>(&e))
        return startup->message();
    return QString::fromUtf8(e.what());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pendra4"));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    shell::applyAppStyle();
    fillEntryPoints();

    try {
        createForms();
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(QStringLiteral("Program başlatılamadı.\r") + errorText(e),
                                       platform::dialogs::DialogType::Error);
        shell::destroyAppForms();
        return 1;
    }

    QObject::connect(frmAnaForm, &TfrmAnaForm::programClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    frmAnaForm->show();
    // A failure while the window was first shown has been reported; it ends the program here,
    // before the message loop (an exit request before exec() would be lost).
    if (frmAnaForm->programEndRequested()) {
        const int code = frmAnaForm->programExitCode();
        shell::destroyAppForms();
        return code;
    }
    // Used only by the start-up benchmark: quit as soon as the window is up.
    if (qEnvironmentVariableIsSet("PENDRA4_EXIT_AFTER_SHOW"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });

    const int code = QApplication::exec();
    shell::destroyAppForms();
    return code;
}
