// The main program: the forms and data modules are created once, in their fixed order, and live
// until the program ends; then the message loop runs. The main window is created first (its
// creation fills the folder record the others use), the data module second.

#include "app/AppSetup.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/PopupPlace.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/QtTranslation.h"
#include "shell/TerminationSignals.h"
#include "shell/forms/AppStyle.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmLogin.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// Used only by the start-up benchmark: when the login window is first shown, say so on the standard
// output and wait for a line on the standard input (the benchmark reads the memory meanwhile), then
// leave through "KAPAT", the way a user ends the program there.
class LoginProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == frmLogin && !m_seen) {
            m_seen = true;
            std::fputs("login\n", stdout);
            std::fflush(stdout);
            char line[16];
            if (std::fgets(line, sizeof line, stdin) == nullptr) {
                // No benchmark at the other end: leave as it would have asked.
            }
            QTimer::singleShot(0, frmLogin, [] { frmLogin->btnKapatClick(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    // The browser engine shares its graphics contexts; this must come before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    platform::dialogs::useWidgetDialogs();
    platform::dialogs::keepPopupsInside();
    QApplication::setApplicationName(QStringLiteral("Pendra4"));
    QApplication::setOrganizationName(QStringLiteral("Sorvanta"));
    shell::applyAppStyle();
    // Every start is in Turkish (the default language file), Qt's own dialogs too.
    shell::loadQtTranslation(platform::process::installationFolder(), QStringLiteral("tr"));
    // First, so a stop request during the start-up is not lost; served by every event loop. Before
    // the main window exists (its notice) the request waits. exit() also ends the loop of a dialog
    // that is up (the notice, the database creation), which quit() would leave running.
    shell::TerminationSignals terminationSignals;
    int pendingSignal = 0;
    QObject::connect(&terminationSignals, &shell::TerminationSignals::received, &app, [&](int signalNumber) {
        if (frmAnaForm != nullptr)
            frmAnaForm->closeBySignal(signalNumber);
        else
            pendingSignal = signalNumber;
        QCoreApplication::exit(0);
    });

    try {
        appsetup::createForms(platform::process::installationFolder());
        appsetup::fillEntryPoints();
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(QStringLiteral("Program başlatılamadı.\r") + platform::errorText(e),
                                       platform::dialogs::DialogType::Error);
        shell::destroyAppForms();
        return 1;
    }

    QObject::connect(frmAnaForm, &TfrmAnaForm::programClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (pendingSignal != 0)
        frmAnaForm->closeBySignal(pendingSignal);
    frmAnaForm->show();
    // A failure while the window was first shown has been reported; it ends the program here,
    // before the message loop (an exit request before exec() would be lost).
    if (frmAnaForm->programEndRequested()) {
        const int code = frmAnaForm->programExitCode();
        shell::destroyAppForms();
        return code;
    }
    // Used only by the start-up benchmark: end as soon as the window is up, before the start timer
    // can open the login.
    if (qEnvironmentVariableIsSet("PENDRA4_EXIT_AFTER_SHOW")) {
        shell::destroyAppForms();
        return 0;
    }
    LoginProbe loginProbe;
    if (qEnvironmentVariableIsSet("PENDRA4_STOP_AT_LOGIN") && frmLogin != nullptr)
        frmLogin->installEventFilter(&loginProbe);

    const int code = QApplication::exec();
    shell::destroyAppForms();
    return code;
}
