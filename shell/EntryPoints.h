#pragma once
// Entry functions of later start-up steps and of higher subsystems that the main window calls.
// The program's main fills them (app/); a call site whose slot is still empty says what is missing
// and skips only that step.

#include "types/zvk_types_efatura.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QWidget;
class TfrmAnaForm;

namespace shell {

struct EntryPoints {
    // FrmAyarlar.btnAyarYukle: load the settings file into the settings store and its form.
    std::function<void()> ayarYukle;
    // frmCreateAyarDB.btnCreateACC / btnCreateSystemACC: create or upgrade the small databases.
    std::function<void()> createAyarDb;
    std::function<void()> createSystemDb;
    // frmDbCreate.kontrolGerekli: whether the database needs creating or checking (asks the
    // server in msSQL mode). Empty: the local data file and the marker decide.
    std::function<bool()> dbCheckNeeded;
    // frmDbCreate: put the table prefix into edtTableOnEki, then fnk_Show (modal creation/check).
    std::function<void(const QString& tableOnEki)> dbCreateShow;
    // frmAyarSkin palette panels: background and font colour of the named panel; false when unknown.
    std::function<bool(const QString& panelName, QColor& background, QColor& font)> paletteColour;

    // frmLogin: fnkLoginFormAc (modal), its cbClose box and its lblProgInfo label.
    std::function<QString(const QString& xPanelName)> loginFormAc;
    std::function<bool()> loginCbClose;
    std::function<void(const QString& text)> setLoginProgInfo;

    // FrmAyarlar.btn_YukleER_ParaBirim: prepare the currency lookups.
    std::function<void()> yukleParaBirim;
    // btnIlkKayitlar: first records of the company period.
    std::function<void()> ilkKayitlar;
    // frmEDM_EFaturaFonk.tmrLoginEDM: arm the integrator login timer.
    std::function<void()> startIntegratorLogin;
    // frmEDM_EFaturaFonk.fnkEDM_UserBagla: the integrator login with this account on the service
    // `adres` names, reading and writing no global (the company card's test).
    std::function<ttLoginInfo(const TEFtrConnInfo& adres, const QString& userName, const QString& sifre)>
        efaturaUserBagla;

    // The e-invoice send dialog (frmEFatura_Gonder) for the invoice screens, which must not link
    // the e-invoice subsystem: fnk_ShowForm (modal), fnk_Onizleme, fnk_TaslakGonder, fnk_eDurumUpdate
    // (true when a status was written) and btnCheckTempXSLT.
    std::function<void(int faturaId)> efaturaGonder;
    std::function<void(int faturaId)> efaturaOnizleme;
    std::function<void(const QString& ettn)> efaturaTaslakGonder;
    std::function<bool(const QString& ettn)> efaturaDurumGuncelle;
    std::function<void()> efaturaStilDosyasi;
    // "Fatura Önizleme": downloads the integrator's HTML view of the invoice into the company's
    // incoming (gelen) or outgoing folder and shows it when the download wrote it.
    std::function<void(const QString& evrakNo, const QString& ettn, bool gelen)> efaturaHtmlGoster;
    // The download dialog (frmEFTR_Indir.fnk_ShowForm) for the invoice screens: shown beside them,
    // not modal, on the invoice's number and ETTN.
    std::function<void(const QString& evrakNo, const QString& ettn)> efaturaIndir;

    // frmContent: btnCreateAyar, dock into pnlContent, show tab_Start, show, enable tmrBaslat.
    std::function<void(QWidget* pnlContent)> dashboardStart;
    // frmContent.mainRefresh: restart with 3000 ms when it is running (the start tab shown again).
    std::function<void()> dashboardStartTabShown;
    // frmContent.tab_durumInfo: make the status page visible (F11).
    std::function<void()> dashboardShowStatusPage;
    // FrmAyarlar shown modally (the settings picture btnAyarlar).
    std::function<void()> settingsFormShow;
    // FrmAyarlar's btnAktarOstrika and btnAktarPendra3: the older products' import forms of the
    // accounts subsystem, made on first use with `owner` as owner and shown modally.
    std::function<void(QWidget* owner)> aktarOstrikaAc;
    std::function<void(QWidget* owner)> aktarPendra3Ac;

    // The menu dispatcher's screens by menu id: each subsystem's forms add the ids of its screens
    // (shown docked or modal with the arguments of the menu). An id without an entry is on the
    // menu's list of screens still to come, or does nothing.
    std::map<int, std::function<void()>> menuActions;

    // frmEDM_EFaturaFonk.fnkFaturaStatu and fnk_EFaturaDurumTXT, for the invoice list's status
    // refresh of a row.
    std::function<ttFaturaStatus(const QString& eFaturaNo, const QString& uuid)> efaturaStatu;
    std::function<ttStatuText(const QString& durumKodu)> efaturaDurumTXT;
};

// The one table of the running program.
EntryPoints& entryPoints();
// Empties every slot (tests).
void resetEntryPoints();
// The names of the slots nobody has filled, in the table's order. The menu's screens are not
// slots: an id without an entry is a screen still to come.
QStringList emptySlots(const EntryPoints& table);

} // namespace shell
