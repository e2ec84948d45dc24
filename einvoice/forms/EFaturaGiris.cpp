/*
 * Wires the e-invoice send form's operations into the shell's entry-point table and shows the
 * integrator's HTML view of an invoice. Each lambda looks the send form up through gonderim() only
 * when it is called, not when it is installed. faturaHtmlGoster checks the ETTN, makes the company
 * folder, has frmEDM_EFaturaFonk download the HTML there and passes the file it reports to
 * htmlpreview::ac.
 */
#include "einvoice/forms/EFaturaGiris.h"

#include "einvoice/UblKontrol.h"
#include "einvoice/forms/HtmlPreview.h"
#include "einvoice/forms/frmEFTR_Indir.h"
#include "einvoice/forms/frmEFatura_Gonder.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "types/zvk_globals.h"

#include <QFileInfo>

namespace efaturagiris {
namespace {

TfrmEFatura_Gonder* gonderim() {
    return shell::appForm(frmEFatura_Gonder, "frmEFatura_Gonder");
}

} // namespace

void installEntryPoints() {
    shell::EntryPoints& ep = shell::entryPoints();
    ep.efaturaGonder = [](int faturaId) { gonderim()->fnk_ShowForm(faturaId); };
    ep.efaturaOnizleme = [](int faturaId) { gonderim()->fnk_Onizleme(faturaId); };
    ep.efaturaTaslakGonder = [](const QString& ettn) { gonderim()->fnk_TaslakGonder(ettn); };
    // Of the send form's slots, only this one hands the form's result back to the caller.
    ep.efaturaDurumGuncelle = [](const QString& ettn) { return gonderim()->fnk_eDurumUpdate(ettn); };
    ep.efaturaStilDosyasi = [] { gonderim()->btnCheckTempXSLTClick(); };
    ep.efaturaHtmlGoster = &faturaHtmlGoster;
    ep.efaturaIndir = [](const QString& evrakNo, const QString& ettn) {
        shell::appForm(frmEFTR_Indir, "frmEFTR_Indir")->fnk_ShowForm(evrakNo, ettn);
    };
}

void faturaHtmlGoster(const QString& evrakNo, const QString& ettn, bool gelen) {
    using platform::dialogs::DialogType;
    // The ETTN becomes part of a file name below, so one that fails the check is refused before
    // any folder is made.
    if (!ubl::ettnGecerli(ettn)) {
        platform::dialogs::showMessage(ettn + QStringLiteral(" -ETTN formatı uygun değil!"),
                                       DialogType::Warning);
        return;
    }
    const QString klasor =
        gelen ? AktifDizin.dir_userDataSirket_efatura_gelen : AktifDizin.dir_userDataSirket_efatura_giden;
    if (klasor.isEmpty() || !platform::files::makePath(klasor)) {
        platform::dialogs::showMessage(QStringLiteral("E-Fatura klasörü oluşturulamadı: ") + klasor,
                                       DialogType::Error);
        return;
    }
    // klasor is joined straight to the ETTN, so it must end with a path separator for the file to
    // land inside the folder.
    const QString dosya = klasor + ettn + QStringLiteral(".html");
    const ttDownFile d = shell::appForm(frmEDM_EFaturaFonk, "frmEDM_EFaturaFonk")
                             ->fnkEFaturaINDIR(evrakNo, ettn, dosya, QStringLiteral("HTML"));
    // An older copy of the file may be there: only a download that wrote it now is shown.
    if (d.tt_Error || d.tt_FileDirName.isEmpty() || !QFileInfo(d.tt_FileDirName).isFile()) {
        QString m = QStringLiteral("Fatura Görüntüsü İndirilemedi.");
        if (!d.tt_ErrorMsg.isEmpty())
            m += QLatin1Char('\r') + d.tt_ErrorMsg;
        platform::dialogs::showMessage(m, DialogType::Warning);
        return;
    }
    htmlpreview::ac(QStringLiteral("file://") + d.tt_FileDirName, htmlpreview::Icerik::Entegrator);
}

} // namespace efaturagiris
