#include "app/AppSetup.h"

#include "accounts/forms/AccountsMenu.h"
#include "accounts/forms/EskiAktarimGiris.h"
#include "accounts/forms/frmCariALExcel.h"
#include "accounts/forms/frmCariAylikRapor1.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariListele.h"
#include "accounts/forms/frmCariProfil.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "accounts/forms/frmKasaEkleDuzelt.h"
#include "accounts/forms/frmKasaHareket.h"
#include "accounts/forms/frmKasaListe.h"
#include "accounts/forms/frmKasaParaTransfer.h"
#include "accounts/forms/frmKasaSEC.h"
#include "data/FonkDB.h"
#include "data/forms/Fonk.h"
#include "data/forms/frmDbCreate.h"
#include "data/forms/frmError.h"
#include "data/forms/frmLisan.h"
#include "data/forms/frmSystemLOG.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "einvoice/EFaturaUBLCreate.h"
#include "einvoice/forms/EFaturaGiris.h"
#include "einvoice/forms/EinvoiceMenu.h"
#include "einvoice/forms/frmEDM_EFaturaListe.h"
#include "einvoice/forms/frmEFTR_Indir.h"
#include "einvoice/forms/frmEFatura_Gonder.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "invoices/fonkKontrol.h"
#include "invoices/forms/InvoicesMenu.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "invoices/forms/frmFaturaListe.h"
#include "platform/browser/widgets/AutomationWidgets.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/StartupError.h"
#include "shell/forms/ExplorerUnit.h"
#include "shell/forms/ShellMenu.h"
#include "shell/forms/frmAcilisForm.h"
#include "shell/forms/frmAktarGridForm.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmAyarSkin.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmContent.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmKullaniciIslem.h"
#include "shell/forms/frmLogin.h"
#include "shell/forms/frmSirketDonemIslem.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"

#include <QLineEdit>
#include <QTimer>

namespace appsetup {
namespace {

// Owned by the application: found by component name, freed at exit in reverse order.
template <typename T> T* own(T* form, const char* componentName) {
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(componentName));
    shell::registerAppForm(form);
    return form;
}

} // namespace

void fillEntryPoints() {
    shell::EntryPoints& ep = shell::entryPoints();
    ep.createAyarDb = [] { frmCreateAyarDB->btnCreateACC(); };
    ep.createSystemDb = [] { frmCreateAyarDB->btnCreateSystemACC(); };
    ep.dbCheckNeeded = [] { return TfrmDbCreate::kontrolGerekli(); };
    ep.dbCreateShow = [](const QString& tableOnEki) {
        frmDbCreate->edtTableOnEki->setText(tableOnEki);
        frmDbCreate->fnk_Show();
    };
    ep.efaturaStatu = [](const QString& eFaturaNo, const QString& uuid) {
        return frmEDM_EFaturaFonk->fnkFaturaStatu(eFaturaNo, uuid);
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
    ep.startIntegratorLogin = [] { frmEDM_EFaturaFonk->tmrLoginEDM->start(); };
    ep.efaturaUserBagla = [](const TEFtrConnInfo& adres, const QString& userName, const QString& sifre) {
        return frmEDM_EFaturaFonk->fnkEDM_UserBagla(adres, userName, sifre);
    };
    efaturagiris::installEntryPoints();
    einvoicemenu::installMenuEntryPoints();
    // Every later step and higher screen is in this build: an empty slot is a fault of the build,
    // stopped here rather than at the first user who reaches it.
    if (const QStringList empty = shell::emptySlots(ep); !empty.isEmpty())
        throw shell::StartupError(QStringLiteral("Programın başlangıç adımları eksik: ") +
                                  empty.join(QStringLiteral(", ")));
}

// In their fixed order; the numbers are the places in the full order of the program.
void createForms(const QString& programFolder) {
    frmAnaForm = own(new TfrmAnaForm(programFolder), "frmAnaForm");     // 1
    platform::browser::setApplicationMainForm(frmAnaForm);              // the bridge's MainForm
    frmData = own(new TfrmData(), "frmData");                           // 2
    frmDbCreate = own(new TfrmDbCreate(), "frmDbCreate");               // 3
    frmAcilisForm = own(new TfrmAcilisForm(), "frmAcilisForm");         // 4
    frmContent = own(new TfrmContent(), "frmContent");                  // 5
    FonkDB = own(new TFonkDB(frmData->Bagla_AdoMainConnect), "FonkDB"); // 6
    frmError = own(new TfrmError(), "frmError");                        // 7
    TfrmError::useForDatabaseErrors();
    FrmAyarlar = own(new TFrmAyarlar(), "FrmAyarlar");                                  // 8
    Fonk = own(new TFonk(), "Fonk");                                                    // 9
    frmLisan = own(new TfrmLisan(), "frmLisan");                                        // 10
    FrmExplorer = own(new TFrmExplorer(), "FrmExplorer");                               // 11
    frmCreateAyarDB = own(new TfrmCreateAyarDB(), "frmCreateAyarDB");                   // 12
    frmAyarSkin = own(new TfrmAyarSkin(), "frmAyarSkin");                               // 13
    frmGrupList = own(new TfrmGrupList(), "frmGrupList");                               // 14
    FrmYazdirDizayn = own(new TFrmYazdirDizayn(), "FrmYazdirDizayn");                   // 15
    frmDovizBirimList = own(new TfrmDovizBirimList(), "frmDovizBirimList");             // 16
    FAktarGridForm = own(new TFAktarGridForm(), "FAktarGridForm");                      // 17
    frmLogin = own(new TfrmLogin(), "frmLogin");                                        // 18
    frmSystemLOG = own(new TfrmSystemLOG(), "frmSystemLOG");                            // 19
    frmUploadResim = own(new TfrmUploadResim(), "frmUploadResim");                      // 20
    frmCariSEC1 = own(new TfrmCariSEC1(), "frmCariSEC1");                               // 21
    frmKasaBankaOdeme = own(new TfrmKasaBankaOdeme(), "frmKasaBankaOdeme");             // 22
    frmCariProfil = own(new TfrmCariProfil(), "frmCariProfil");                         // 24
    frmCariALExcel = own(new TfrmCariALExcel(), "frmCariALExcel");                      // 25
    frmCariAylikRapor1 = own(new TfrmCariAylikRapor1(), "frmCariAylikRapor1");          // 26
    frmFaturaListe = own(new TfrmFaturaListe(), "frmFaturaListe");                      // 27
    frmFaturaGiris = own(new TfrmFaturaGiris(), "frmFaturaGiris");                      // 28
    fonkKontrol = own(new TfonkKontrol(), "fonkKontrol");                               // 29
    frmEFatura_Gonder = own(new TfrmEFatura_Gonder(), "frmEFatura_Gonder");             // 30
    frmEFaturaUBLCreate = own(new TfrmEFaturaUBLCreate(), "frmEFaturaUBLCreate");       // 31
    frmEDM_EFaturaFonk = own(new TfrmEDM_EFaturaFonk(), "frmEDM_EFaturaFonk");          // 32
    frmEFTR_Indir = own(new TfrmEFTR_Indir(), "frmEFTR_Indir");                         // 33
    frmSirketDonemIslem = own(new TfrmSirketDonemIslem(), "frmSirketDonemIslem");       // 34
    frmKullaniciIslem = own(new TfrmKullaniciIslem(), "frmKullaniciIslem");             // 35
    frmKasaDefteri = own(new TfrmKasaDefteri(), "frmKasaDefteri");                      // 37
    frmKasaEkleDuzelt = own(new TfrmKasaEkleDuzelt(), "frmKasaEkleDuzelt");             // 38
    frmKasaHareket = own(new TfrmKasaHareket(), "frmKasaHareket");                      // 40
    frmKasaListe = own(new TfrmKasaListe(), "frmKasaListe");                            // 41
    frmKasaParaTransfer = own(new TfrmKasaParaTransfer(), "frmKasaParaTransfer");       // 42
    frmKasaSEC = own(new TfrmKasaSEC(), "frmKasaSEC");                                  // 43
    frmEDM_EFaturaListe = own(new TfrmEDM_EFaturaListe(), "frmEDM_EFaturaListe");       // 45
    frmCariHar_EkleDuzelt = own(new TfrmCariHar_EkleDuzelt(), "frmCariHar_EkleDuzelt"); // 47
    frmCariHareket = own(new TfrmCariHareket(), "frmCariHareket");                      // 48
    frmCariListele = own(new TfrmCariListele(), "frmCariListele");                      // 49
    frmCariEkleDuzelt = own(new TfrmCariEkleDuzelt(), "frmCariEkleDuzelt");             // 50
}

} // namespace appsetup
