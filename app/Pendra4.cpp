// The main program: the forms and data modules are created once, in their fixed order, and live
// until the program ends; then the message loop runs. The main window is created first (its
// creation fills the folder record the others use), the data module second.

#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaEkleDuzelt.h"
#include "accounts/forms/frmKasaSEC.h"
#include "data/forms/Fonk.h"
#include "data/FonkDB.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "data/forms/frmDbCreate.h"
#include "data/forms/frmError.h"
#include "data/forms/frmLisan.h"
#include "data/forms/frmSystemLOG.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/forms/AppStyle.h"
#include "shell/EntryPoints.h"
#include "shell/QtTranslation.h"
#include "shell/StartupError.h"
#include "shell/TerminationSignals.h"
#include "shell/forms/frmAcilisForm.h"
#include "shell/forms/frmAktarGridForm.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmAyarSkin.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmLogin.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"

#include <QApplication>
#include <QLineEdit>

#include <exception>

namespace {

// Owned by the application: found by component name, freed at exit in reverse order.
template <typename T> T* own(T* form, const char* componentName) {
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(componentName));
    shell::registerAppForm(form);
    return form;
}

// The entry functions the main window calls, for the forms that exist in this build; an empty
// slot makes its call site say which step is missing.
void fillEntryPoints() {
    shell::EntryPoints& ep = shell::entryPoints();
    ep.createAyarDb = [] { frmCreateAyarDB->btnCreateACC(); };
    ep.createSystemDb = [] { frmCreateAyarDB->btnCreateSystemACC(); };
    ep.dbCheckNeeded = [] { return TfrmDbCreate::kontrolGerekli(); };
    ep.dbCreateShow = [](const QString& tableOnEki) {
        frmDbCreate->edtTableOnEki->setText(tableOnEki);
        frmDbCreate->fnk_Show();
    };
    shell::installSettingsEntryPoints();
    shell::installFirstRecordsEntryPoint();
    shell::installLoginEntryPoints();
}

// In their fixed order; the numbers are the places in the full order of the program.
void createForms() {
    frmAnaForm = own(new TfrmAnaForm(platform::process::installationFolder()), "frmAnaForm"); // 1
    frmData = own(new TfrmData(), "frmData");                                                 // 2
    frmDbCreate = own(new TfrmDbCreate(), "frmDbCreate");                                     // 3
    frmAcilisForm = own(new TfrmAcilisForm(), "frmAcilisForm");                               // 4
    FonkDB = own(new TFonkDB(frmData->Bagla_AdoMainConnect), "FonkDB");                       // 6
    frmError = own(new TfrmError(), "frmError");                                              // 7
    TfrmError::useForDatabaseErrors();
    FrmAyarlar = own(new TFrmAyarlar(), "FrmAyarlar");                                        // 8
    Fonk = own(new TFonk(), "Fonk");                                                          // 9
    frmLisan = own(new TfrmLisan(), "frmLisan");                                              // 10
    frmCreateAyarDB = own(new TfrmCreateAyarDB(), "frmCreateAyarDB");                         // 12
    frmAyarSkin = own(new TfrmAyarSkin(), "frmAyarSkin");                                     // 13
    frmGrupList = own(new TfrmGrupList(), "frmGrupList");                                     // 14
    FrmYazdirDizayn = own(new TFrmYazdirDizayn(), "FrmYazdirDizayn");                         // 15
    frmDovizBirimList = own(new TfrmDovizBirimList(), "frmDovizBirimList");                   // 16
    FAktarGridForm = own(new TFAktarGridForm(), "FAktarGridForm");                            // 17
    frmLogin = own(new TfrmLogin(), "frmLogin");                                              // 18
    frmSystemLOG = own(new TfrmSystemLOG(), "frmSystemLOG");                                  // 19
    frmUploadResim = own(new TfrmUploadResim(), "frmUploadResim");                            // 20
    frmCariSEC1 = own(new TfrmCariSEC1(), "frmCariSEC1");                                     // 21
    frmKasaBankaOdeme = own(new TfrmKasaBankaOdeme(), "frmKasaBankaOdeme");                   // 22
    frmKasaEkleDuzelt = own(new TfrmKasaEkleDuzelt(), "frmKasaEkleDuzelt");                   // 38
    frmKasaSEC = own(new TfrmKasaSEC(), "frmKasaSEC");                                        // 43
    frmCariHar_EkleDuzelt = own(new TfrmCariHar_EkleDuzelt(), "frmCariHar_EkleDuzelt");       // 47
    frmCariHareket = own(new TfrmCariHareket(), "frmCariHareket");                            // 48
    frmCariEkleDuzelt = own(new TfrmCariEkleDuzelt(), "frmCariEkleDuzelt");                   // 50
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::dialogs::useWidgetDialogs();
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
        createForms();
        fillEntryPoints();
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

    const int code = QApplication::exec();
    shell::destroyAppForms();
    return code;
}
