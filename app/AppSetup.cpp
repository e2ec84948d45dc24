#include "app/AppSetup.h"

#include "accounts/forms/AccountsMenu.h"
#include "accounts/forms/EskiAktarimGiris.h"
#include "data/FonkDB.h"
#include "data/forms/Fonk.h"
#include "data/forms/frmDbCreate.h"
#include "data/forms/frmError.h"
#include "data/forms/frmLisan.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "einvoice/forms/EFaturaGiris.h"
#include "einvoice/forms/EinvoiceMenu.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "invoices/fonkKontrol.h"
#include "invoices/forms/InvoicesMenu.h"
#include "platform/Error.h"
#include "platform/browser/widgets/AutomationWidgets.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/PopupPlace.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/QtTranslation.h"
#include "shell/StartupError.h"
#include "shell/TerminationSignals.h"
#include "shell/forms/AppStyle.h"
#include "shell/forms/ShellMenu.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmAyarSkin.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmContent.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmLogin.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <exception>

namespace appsetup {
namespace {

// Owned by the application: found by component name, freed at exit in reverse order.
template <typename T> T* own(T* form, const char* componentName) {
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(componentName));
    shell::registerAppForm(form);
    return form;
}

TfrmEDM_EFaturaFonk* integratorClient() {
    return shell::appForm(frmEDM_EFaturaFonk, "frmEDM_EFaturaFonk");
}

} // namespace

void fillEntryPoints() {
    shell::EntryPoints& ep = shell::entryPoints();
    ep.createAyarDb = [] { frmCreateAyarDB->btnCreateACC(); };
    ep.createSystemDb = [] { frmCreateAyarDB->btnCreateSystemACC(); };
    ep.dbCheckNeeded = [] { return TfrmDbCreate::kontrolGerekli(); };
    ep.dbCreateShow = [](const QString& tableOnEki) {
        TfrmDbCreate* form = shell::appForm(frmDbCreate, "frmDbCreate");
        form->edtTableOnEki->setText(tableOnEki);
        form->fnk_Show();
    };
    ep.efaturaStatu = [](const QString& eFaturaNo, const QString& uuid) {
        return integratorClient()->fnkFaturaStatu(eFaturaNo, uuid);
    };
    ep.efaturaDurumTXT = &TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT;
    shell::installSettingsEntryPoints();
    shell::installFirstRecordsEntryPoint();
    shell::installLoginEntryPoints();
    shellmenu::installMenuEntryPoints();
    shell::installDashboardEntryPoints();
    accountsmenu::installMenuEntryPoints();
    eskiaktarimgiris::installEntryPoints();
    invoicesmenu::installMenuEntryPoints();
    ep.startIntegratorLogin = [] { integratorClient()->tmrLoginEDM->start(); };
    ep.efaturaUserBagla = [](const TEFtrConnInfo& adres, const QString& userName, const QString& sifre) {
        return integratorClient()->fnkEDM_UserBagla(adres, userName, sifre);
    };
    efaturagiris::installEntryPoints();
    einvoicemenu::installMenuEntryPoints();
    // Every later step and higher screen is in this build: an empty slot is a fault of the build,
    // stopped here rather than at the first user who reaches it.
    if (const QStringList empty = shell::emptySlots(ep); !empty.isEmpty())
        throw shell::StartupError(QStringLiteral("Programın başlangıç adımları eksik: ") +
                                  empty.join(QStringLiteral(", ")));
}

// In their fixed order; the numbers are the places in the full order of the program. Only what
// the way to the login needs, and the small hosts the screens look for while they are built (the
// lookups, the report host, the line rules). The others (the settings form, whose values the start
// reads from the settings store, the splash, the dashboard, the browser window, the account picker
// and card, every module screen, the integrator's client) are made on their first use through
// shell::appForm.
void createForms(const QString& programFolder) {
    frmAnaForm = own(new TfrmAnaForm(programFolder), "frmAnaForm");     // 1
    platform::browser::setApplicationMainForm(frmAnaForm);              // the bridge's MainForm
    frmData = own(new TfrmData(), "frmData");                           // 2
    FonkDB = own(new TFonkDB(frmData->Bagla_AdoMainConnect), "FonkDB"); // 6
    frmError = own(new TfrmError(), "frmError");                        // 7
    TfrmError::useForDatabaseErrors();
    Fonk = own(new TFonk(), "Fonk");                                        // 9
    frmLisan = own(new TfrmLisan(), "frmLisan");                            // 10
    frmCreateAyarDB = own(new TfrmCreateAyarDB(), "frmCreateAyarDB");       // 12
    frmAyarSkin = own(new TfrmAyarSkin(), "frmAyarSkin");                   // 13
    frmGrupList = own(new TfrmGrupList(), "frmGrupList");                   // 14
    FrmYazdirDizayn = own(new TFrmYazdirDizayn(), "FrmYazdirDizayn");       // 15
    frmDovizBirimList = own(new TfrmDovizBirimList(), "frmDovizBirimList"); // 16
    frmLogin = own(new TfrmLogin(), "frmLogin");                            // 18
    frmUploadResim = own(new TfrmUploadResim(), "frmUploadResim");          // 20
    fonkKontrol = own(new TfonkKontrol(), "fonkKontrol");                   // 29
}

int run(int argc, char** argv, const std::function<bool()>& beforeLoop) {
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
        createForms(platform::process::installationFolder());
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
    if (beforeLoop && !beforeLoop()) {
        shell::destroyAppForms();
        return 0;
    }

    const int code = QApplication::exec();
    shell::destroyAppForms();
    return code;
}

} // namespace appsetup
