/*
 * Sends a single invoice to the integrator from a modal dialog. fnk_ShowForm loads the invoice
 * header into adoFaturaList and fills the fields; about a second later the timer runs the taxpayer
 * lookup, fills the scenario and type lists, and enables the buttons. Before a preview or a send,
 * the chosen scenario, type and profile are written to the header through
 * efaturagonder::secimleriYaz, so the UBL writer reads them from there. A send builds the file
 * under a temporary number, passes it to the integrator as a final invoice or as a draft, stores
 * the number it gets back, and then asks for the invoice's status. fnk_Onizleme runs the same
 * loading and lookup without the dialog or the timer. The members m_faturaId, m_mukellefler,
 * m_kayitli, m_sorguYapildi and m_sorguHatasi carry the lookup's result to the send.
 */
#include "einvoice/forms/frmEFatura_Gonder.h"

#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "data/common/zvk_dizin.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "einvoice/EFaturaTasarim.h"
#include "einvoice/EFaturaUBLCreate.h"
#include "einvoice/forms/HtmlPreview.h"
#include "einvoice/forms/MukellefComboBox.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "invoices/FaturaBaslik.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/files/FileMode.h"
#include "platform/formkit/FormKit.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "shell/AppForms.h"
#include "shell/forms/frmAnaForm.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

// Line break used inside the multi-line message texts.
const QChar CR = QLatin1Char('\r');
// The invoice number the file carries until the integrator assigns one.
const QString kGeciciNo = QStringLiteral("ABC2009123456789");

void mesaj(const QString& text, DialogType type = DialogType::Information) {
    platform::dialogs::showMessage(text, type);
}

TfrmEDM_EFaturaFonk* istemci() {
    return shell::appForm(frmEDM_EFaturaFonk, "frmEDM_EFaturaFonk");
}

TfrmEFaturaUBLCreate* ublModulu() {
    return shell::appForm(frmEFaturaUBLCreate, "frmEFaturaUBLCreate");
}

} // namespace

// The timer is not single-shot, but tmrShowTimer stops it on its first tick, so each start yields
// exactly one lookup. The profile starts as e-invoice, and its radio stays disabled until a lookup
// raises a registration warning.
TfrmEFatura_Gonder::TfrmEFatura_Gonder(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEFatura_Gonder"));
    buildLayout();
    tmrShow = new QTimer(this);
    tmrShow->setObjectName(QStringLiteral("tmrShow"));
    tmrShow->setInterval(1000);
    adoFaturaList = formkit::named(new Query(this), "adoFaturaList");

    connect(tmrShow, &QTimer::timeout, this, &TfrmEFatura_Gonder::tmrShowTimer);
    connect(btnOnizleme, &QPushButton::clicked, this, &TfrmEFatura_Gonder::btnOnizlemeClick);
    connect(btnGonder, &QPushButton::clicked, this, &TfrmEFatura_Gonder::btnGonderClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmEFatura_Gonder::btnKapatClick);
    connect(btnFaturaUpdate, &QPushButton::clicked, this, &TfrmEFatura_Gonder::btnFaturaUpdateClick);
    connect(btnCheckTempXSLT, &QPushButton::clicked, this, &TfrmEFatura_Gonder::btnCheckTempXSLTClick);
    setProfilIndex(efaturagonder::EFatura);
    rdFaturaProfil->setEnabled(false);
}

TfrmEFatura_Gonder::~TfrmEFatura_Gonder() = default;

// Only the e-Archive radio decides the profile; any other state counts as e-invoice.
int TfrmEFatura_Gonder::profilIndex() const {
    return rdEArsiv->isChecked() ? efaturagonder::EArsiv : efaturagonder::EFatura;
}

void TfrmEFatura_Gonder::setProfilIndex(int index) {
    (index == efaturagonder::EArsiv ? rdEArsiv : rdEFatura)->setChecked(true);
}

// ---- company card and header ------------------------------------------------------------------

QString TfrmEFatura_Gonder::sirket(const char* alan) {
    // Returns an empty string when no active company record is open or the record is empty, and
    // also when the field holds no value.
    if (frmData == nullptr || frmData->AktifSirket == nullptr || !frmData->AktifSirket->isOpen() ||
        frmData->AktifSirket->isEmpty())
        return {};
    return fnk_VarToStrDef(frmData->AktifSirket->value(QLatin1String(alan)), QString());
}

bool TfrmEFatura_Gonder::sirketEFatura() {
    if (frmData == nullptr || frmData->AktifSirket == nullptr || !frmData->AktifSirket->isOpen() ||
        frmData->AktifSirket->isEmpty())
        return false;
    return frmData->AktifSirket->value(QStringLiteral("E_FATURA")).toBool();
}

// Returns an empty string until baslikYukle has opened a non-empty header, so the callers need no
// check of their own.
QString TfrmEFatura_Gonder::baslikMetni(const char* alan) const {
    if (!adoFaturaList->isOpen() || adoFaturaList->isEmpty())
        return {};
    return fnk_VarToStrDef(adoFaturaList->value(QLatin1String(alan)), QString());
}

// m_faturaId is set before the query, so it holds the new id even when loading fails. The query is
// rebuilt on each call, on the main connection, with FATURAID passed as a bound parameter.
bool TfrmEFatura_Gonder::baslikYukle(int faturaId) {
    m_faturaId = faturaId;
    const FieldList& alanlar = faturabaslik::baslikAlanlari(); // EFTR_DURUM_YAP among them
    adoFaturaList->close();
    adoFaturaList->setConnection(FonkDB->mainConnection());
    adoFaturaList->setSql(QStringLiteral("SELECT ") + fnk_SQLFieldList(alanlar) + QStringLiteral(" FROM ") +
                          sirketDonemTablosu("FATURABASLIK") + QStringLiteral(" WHERE FATURAID=:FATURAID"));
    adoFaturaList->parameters().clear();
    adoFaturaList->parameters().set(QStringLiteral("FATURAID"), faturaId);
    if (!FonkDB->fnk_tblOPEN(adoFaturaList))
        return false;
    if (adoFaturaList->isEmpty()) {
        mesaj(QStringLiteral("Fatura Bulunamadı"), DialogType::Warning);
        return false;
    }
    return true;
}

void TfrmEFatura_Gonder::alanlariDoldur() {
    pgcGonder->setCurrentWidget(tabFaturaBilgi);
    edt_faturaNo->setText(baslikMetni("EvrakNo"));
    // A null or invalid date leaves the field empty rather than showing a placeholder date.
    const QDateTime tarih = adoFaturaList->value(QStringLiteral("TARIH")).toDateTime();
    edt_faturaTarih->setText(tarih.isValid() ? platform::locale::dateToStr(tarih.date()) : QString());
    edt_FaturaUnvan->setText(baslikMetni("Unvan"));
    edt_faturaVergiNo->setText(baslikMetni("VERGINO"));
    edt_ETTNNo->setText(baslikMetni("efatura_ETTN"));
    // Two decimals with thousands grouping, in the locale's separators. A null total shows as
    // zero.
    edt_FaturaTutar->setText(platform::locale::formatFloat(
        QStringLiteral("#,##0.00"),
        fnk_VarToFloatDef(adoFaturaList->value(QStringLiteral("CALC_NETTUTAR")), 0.0)));
    cbIrsaliyeYerineGecer->setChecked(adoFaturaList->value(QStringLiteral("IrsaliyeYerineGecer")).toBool());
    edtgib_unvan->clear();
    m_gibUnvan.clear();
    // Each opening starts without the approval of an earlier invoice and without its lookup.
    cbFaturayiServereGonder->setChecked(false);
    cb_gib_pk_list->clear();
    edtMukOlmaTarih->clear();
    // The buttons stay disabled until tmrShowTimer, or a caller's own lookup, has filled the
    // mailbox list.
    rdFaturaProfil->setEnabled(false);
    btnOnizleme->setEnabled(false);
    btnGonder->setEnabled(false);
    m_mukellefler.clear();
    m_girisTamam = false;
    m_sorguYapildi = false;
    m_sorguHatasi.clear();
}

// ---- opening and the lookup -------------------------------------------------------------------

int TfrmEFatura_Gonder::fnk_ShowForm(int vfaturaID) {
    // Returns 0 whether or not the dialog was shown. m_diyalogla is true only while the modal loop
    // runs; mukellefSorgula reads it to decide whether the registration warning may pop up. The
    // timer is stopped after the loop in case the dialog closed before it fired.
    if (!baslikYukle(vfaturaID))
        return 0;
    alanlariDoldur();
    m_diyalogla = true;
    tmrShow->start();
    if (Fonk != nullptr)
        Fonk->fnk_Loading(this, true, QStringLiteral("Lütfen Bekleyin..."));
    platform::dialogs::execModal(this);
    tmrShow->stop();
    m_diyalogla = false;
    return 0;
}

// The lookup runs here rather than before execModal, so the dialog and its loading indicator are
// already on screen. konaklamaIle is true only on this path.
void TfrmEFatura_Gonder::tmrShowTimer() {
    tmrShow->stop();
    mukellefSorgula();
    senaryolariDoldur(true);
    btnOnizleme->setEnabled(true);
    btnGonder->setEnabled(sirketEFatura());
    if (Fonk != nullptr)
        Fonk->fnk_Loading(this, false, QString());
}

// The login is tried only for e-invoice companies; its error text becomes m_sorguHatasi, which
// sorguEngeli later reports. The mailbox lookup runs in every case.
void TfrmEFatura_Gonder::mukellefSorgula() {
    const bool efatura = sirketEFatura();
    m_girisTamam = false;
    m_sorguYapildi = false;
    m_sorguHatasi.clear();
    if (efatura) {
        const ttLoginInfo giris = istemci()->aktifSirketleBaglan();
        m_girisTamam = !giris.lgn_Error;
        if (!m_girisTamam)
            m_sorguHatasi = giris.lgn_ErrorMsg;
        btnGonder->setEnabled(true);
        bekle(100);
    }

    bool kayitli = false;
    try {
        MukellefComboBox combo(cb_gib_pk_list);
        m_mukellefler = istemci()->fnk_MukellefInfoCB(&combo, QStringLiteral("PK"), baslikMetni("VERGINO"));
        // Registration is judged by the first entry alone.
        kayitli = !m_mukellefler.isEmpty() && m_mukellefler.first().efatura_Mukellefi_Mi;
        edtMukOlmaTarih->setText(m_mukellefler.isEmpty() ? QString() : m_mukellefler.first().RegisterTime);
        // An error of the lookup leaves the combo box empty: there is no mailbox to send to.
        m_sorguYapildi = cb_gib_pk_list->count() > 0;
        if (!m_sorguYapildi && m_sorguHatasi.isEmpty())
            m_sorguHatasi = QStringLiteral("Mükellef sorgusu yanıt vermedi.");
        const int secili = cb_gib_pk_list->currentIndex();
        // The selected index is checked against the list, because the combo box and m_mukellefler
        // are filled separately and may differ in count.
        if (kayitli && secili >= 0 && secili < m_mukellefler.size()) {
            const ttMukellefInfo& m = m_mukellefler.at(secili);
            m_gibUnvan = m.Unvan;
            edtgib_unvan->setText(m.Unvan);
            edtMukOlmaTarih->setText(m.RegisterTime);
            // The warning compares the receiver's registration date with the invoice date. It is
            // shown only for e-invoice companies or inside the dialog. Showing it also enables the
            // profile radio, so the user can switch to e-Archive.
            const QString uyari = efaturagonder::kayitUyarisi(
                efaturagonder::kayitTarihi(m.RegisterTime),
                adoFaturaList->value(QStringLiteral("TARIH")).toDateTime().date());
            if (!uyari.isEmpty() && (efatura || m_diyalogla)) {
                mesaj(uyari, DialogType::Warning);
                rdFaturaProfil->setEnabled(true);
            }
        }
    } catch (const std::exception& e) {
        // After an exception the list holds one empty entry, so the send's emptiness check passes;
        // the send is still refused, because m_sorguYapildi is false and sorguEngeli reports the
        // stored error.
        m_mukellefler = {ttMukellefInfo{}};
        kayitli = false;
        m_sorguYapildi = false;
        m_sorguHatasi = platform::errorText(e);
    }
    // m_kayitli feeds senaryolariDoldur, which builds the scenario list from it.
    m_kayitli = kayitli;
    if (kayitli) {
        pnlGibBilgi->setEnabled(true);
        pnlGibBilgi->setTitle(QStringLiteral("GİB Kayıt Bilgileri"));
    } else {
        pnlGibBilgi->setEnabled(false);
        pnlGibBilgi->setTitle(QStringLiteral("GİB Kayıtlı DEĞİL"));
        m_gibUnvan.clear();
        edtgib_unvan->clear();
    }
    bekle(100);
}

// The profile and the scenario list come from the company's taxpayer type and whether the receiver
// is registered. The first scenario and the first invoice type are preselected.
void TfrmEFatura_Gonder::senaryolariDoldur(bool konaklamaIle) {
    const efaturagonder::Senaryolar s =
        efaturagonder::senaryolar(sirket("EFATURA_GIB_MUKELLEFTURU"), m_kayitli);
    setProfilIndex(s.profil);
    cbProfileID->clear();
    cbProfileID->addItems(s.liste);
    cbProfileID->setCurrentIndex(0);
    cbInvoiceType->clear();
    cbInvoiceType->addItems(efaturagonder::faturaTipleri(konaklamaIle));
    cbInvoiceType->setCurrentIndex(0);
}

// When beklemeYerine is set, it replaces the real wait entirely.
void TfrmEFatura_Gonder::bekle(int ms) {
    if (beklemeYerine) {
        beklemeYerine(ms);
        return;
    }
    // The window repaints and answers while it waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // Because a local event loop runs here, clicks and timers are also handled during the wait.
    loop.exec();
}

// ---- storing, preview -------------------------------------------------------------------------

efaturagonder::Secimler TfrmEFatura_Gonder::secimler() const {
    efaturagonder::Secimler s;
    s.senaryo = cbProfileID->currentText();
    s.faturaTipi = cbInvoiceType->currentText();
    s.irsaliyeYerineGecer = cbIrsaliyeYerineGecer->isChecked();
    s.profil = profilIndex() == efaturagonder::EArsiv ? efaturagonder::EArsiv : efaturagonder::EFatura;
    s.gibUnvan = m_gibUnvan;
    return s;
}

// Does nothing before a header has been loaded (id 0). After a successful write the header is
// reopened, so baslikMetni returns the stored values.
void TfrmEFatura_Gonder::btnFaturaUpdateClick() {
    if (m_faturaId == 0)
        return;
    if (efaturagonder::secimleriYaz(m_faturaId, secimler(), baslikMetni("UNVAN")))
        FonkDB->fnk_tblOPEN(adoFaturaList);
}

void TfrmEFatura_Gonder::btnOnizlemeClick() {
    onizle();
}

void TfrmEFatura_Gonder::onizle() {
    ttEftrGonderInfo g;
    g.vFaturaID = m_faturaId;
    g.vOnizleme = true;
    g.vSafXMLGoster = cbSafXMLGoster->isChecked();
    QString dosya;
    QString hata;
    // The file shows the choices as they would be stored; the header keeps what it had.
    const transaction::YazmaSonucu r = transaction::birIslemde([&] {
        if (!efaturagonder::secimleriYaz(g.vFaturaID, secimler(), baslikMetni("UNVAN")))
            return false;
        try {
            dosya = ublModulu()->fnk_EFatura(g);
        } catch (const std::exception& e) {
            hata = platform::errorText(e);
        }
        // Returning false even after the file is built is what keeps the write from lasting.
        return false;
    });
    // A message from the transaction takes precedence over the writer's own exception text.
    if (!r.mesaj.isEmpty())
        hata = r.mesaj;
    if (!hata.isEmpty()) {
        mesaj(hata, DialogType::Error);
        return;
    }
    // An empty path and a path to a missing file are both reported with the same generic error.
    if (dosya.isEmpty() || !QFileInfo::exists(dosya)) {
        mesaj(QStringLiteral("UBL Dosyası Üretme Hatası!"), DialogType::Error);
        return;
    }
    htmlpreview::ac(QStringLiteral("file://") + dosya);
}

// Runs the same steps as fnk_ShowForm, but synchronously and outside the modal loop, so
// m_diyalogla is false and a non-e-invoice company gets no registration warning.
void TfrmEFatura_Gonder::fnk_Onizleme(int vFaturaID) {
    if (!baslikYukle(vFaturaID))
        return;
    alanlariDoldur();
    mukellefSorgula();
    senaryolariDoldur(false);
    // The invoice as it was last chosen to go, where the lists still offer that: the first type
    // ("SATIS") would only have the writer refuse a withholding or exemption invoice.
    for (const auto& [combo, alan] :
         {std::pair{cbProfileID, "EFATURA_SENARYO"}, std::pair{cbInvoiceType, "EFATURA_FATURATIPKODU"}}) {
        // The match is by exact text. A stored value missing from the list leaves the first entry
        // selected.
        const int i = combo->findText(baslikMetni(alan));
        if (i >= 0)
            combo->setCurrentIndex(i);
    }
    onizle();
}

// ---- sending ----------------------------------------------------------------------------------

void TfrmEFatura_Gonder::btnGonderClick() {
    // The checks run in a fixed order: approval first, then each blocker in turn, where the first
    // non-empty text stops the send, then the confirmation question.
    if (!cbFaturayiServereGonder->isChecked()) {
        mesaj(efaturagonder::onayYokMesaji(), DialogType::Warning);
        return;
    }
    const QString ettn = baslikMetni("EFATURA_ETTN");
    const QString tur = sirket("EFATURA_GIB_MUKELLEFTURU");
    for (const QString& engel :
         {efaturagonder::ikinciGonderimEngeli(adoFaturaList->value(QStringLiteral("EFATURA_AKTIF")).toBool(),
                                              baslikMetni("EFTR_DURUM_YAP"), baslikMetni("EVRAKNO")),
          efaturagonder::mukellefTuruEngeli(tur),
          efaturagonder::sorguEngeli(m_sorguYapildi, m_sorguHatasi)}) {
        if (!engel.isEmpty()) {
            mesaj(engel, DialogType::Warning);
            return;
        }
    }
    if (!evetMi(efaturagonder::gonderimSorusu()))
        return;

    // The choices are written and the header reopened before the UBL is built, so the file and
    // baslikMetni both see the stored values.
    if (!efaturagonder::secimleriYaz(m_faturaId, secimler(), baslikMetni("UNVAN")) ||
        !FonkDB->fnk_tblOPEN(adoFaturaList))
        return;
    QString dosya;
    ttMukellefInfo alici;
    try {
        ttEftrGonderInfo g;
        g.vFaturaID = m_faturaId;
        g.vFaturaNo = kGeciciNo;
        g.vUUID = ettn;
        g.vOnizleme = false;
        dosya = ublModulu()->fnk_EFatura(g);
        if (dosya.isEmpty() || !QFileInfo::exists(dosya))
            throw platform::Error(QStringLiteral("UBL Dosyası Üretme Hatası!"));
        if (m_mukellefler.isEmpty())
            throw platform::Error(QStringLiteral("Alıca Mükellef Hata Döndürdü!"));
        const int secili = cb_gib_pk_list->currentIndex();
        // sorguEngeli(false, ...) is reused to give an out-of-range selection the lookup-failure
        // text.
        if (secili < 0 || secili >= m_mukellefler.size())
            throw platform::Error(efaturagonder::sorguEngeli(false, m_sorguHatasi));
        alici = m_mukellefler.at(secili);
    } catch (const std::exception& e) {
        mesaj(platform::errorText(e), DialogType::Error);
        return;
    }

    // Companies of the interactive taxpayer type send a draft that must be approved later; all
    // others send a final invoice.
    const bool taslak = tur == efaturagonder::kInteraktif;
    const ttFaturaSend r = taslak ? istemci()->frmEDM_FaturaGonderTaslakFile(dosya, kGeciciNo, ettn, alici)
                                  : istemci()->frmEDM_FaturaGonderFile(dosya, kGeciciNo, ettn, alici);
    if (r.tt_Error) {
        mesaj(efaturagonder::basarisizMesaji(r.tt_Aciklama), DialogType::Error);
        return;
    }
    // The integrator has already accepted the invoice at this point, so a failed number write only
    // produces a warning and the flow goes on.
    if (!efaturagonder::gonderimiYaz(m_faturaId, r.tt_FaturaNo))
        mesaj(r.tt_FaturaNo +
                  QStringLiteral(" Nolu fatura entegratöre gönderildi, ancak numarası faturaya yazılamadı.") +
                  CR + QStringLiteral("Faturayı yeniden göndermeyin."),
              DialogType::Error);
    FonkDB->fnk_tblOPEN(adoFaturaList);
    if (!taslak) {
        mesaj(efaturagonder::gonderildiMesaji(r.tt_FaturaNo, r.tt_Aciklama));
    } else {
        if (!evetMi(efaturagonder::taslakSorusu(r.tt_FaturaNo)))
            return; // stays open; the draft is signed later from the invoice screen
        fnk_TaslakGonder(ettn);
    }
    // Waits one second before asking the integrator for the status. The dialog then closes as
    // accepted even if draft approval failed.
    bekle(1000);
    fnk_eDurumUpdate(ettn);
    done(QDialog::Accepted);
}

void TfrmEFatura_Gonder::fnk_TaslakGonder(const QString& faturaETTN) {
    const ttFaturaSend r = istemci()->frmEDM_TaslakOnayla(faturaETTN);
    if (r.tt_Error) {
        mesaj(QStringLiteral("SONUC-BAŞARISIZ") + CR + r.tt_Aciklama, DialogType::Error);
        return;
    }
    mesaj(QStringLiteral("SONUC") + CR + r.tt_Aciklama);
    // A response code of three characters or fewer ends the flow here; a longer one starts the SMS
    // signing step.
    if (r.tt_RESPONSE_CODE.length() <= 3)
        return;
    QString kod;
    // Cancelling the input box, or entering an empty code, leaves the draft unsigned.
    if (!platform::dialogs::inputBox(QStringLiteral("SMS DOĞRULA"),
                                     efaturagonder::smsIstemi(r.tt_RESPONSE_CODE), kod) ||
        kod.isEmpty())
        return;
    const ttFaturaSend imza =
        istemci()->frmEDM_SendInvoiceResponseWithServerSign(faturaETTN, r.tt_RESPONSE_CODE, kod);
    if (!imza.tt_Error)
        mesaj(QStringLiteral("IMZALAMA TAMAMLANDI ") + CR + QStringLiteral(" Nolu fatura gönderildi.") + CR);
    else
        mesaj(QStringLiteral("HATA OLUŞTU ") + CR +
                  QStringLiteral("İmzalama tamamlanamadı, fatura gönderilmedi.") + CR + imza.tt_Aciklama,
              DialogType::Error);
}

bool TfrmEFatura_Gonder::fnk_eDurumUpdate(const QString& faturaETTN) {
    // The status is asked by ETTN alone, with the first argument empty.
    const ttFaturaStatus s = istemci()->fnkFaturaStatu(QString(), faturaETTN);
    if (s.tt_Error)
        return false; // the stored status stays as it was
    const ttStatuText t = TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(s.tt_STATUS);
    // Both the status code and the action text are required; without either, nothing is written.
    if (t.dt_DurumKodu.isEmpty() || t.dt_yap.isEmpty())
        return false;
    QString metin;
    const bool ok = efaturagonder::durumuYaz(faturaETTN, t.dt_DurumKodu, t.dt_yap, t.dt_Aciklama, &metin);
    // The text filled in by durumuYaz is appended to the main form's info pane even when the write
    // failed.
    if (frmAnaForm != nullptr && frmAnaForm->mmInfo != nullptr)
        frmAnaForm->mmInfo->appendPlainText(metin);
    if (ok && adoFaturaList->isOpen())
        FonkDB->fnk_tblOPEN(adoFaturaList);
    return ok;
}

void TfrmEFatura_Gonder::btnKapatClick() {
    done(QDialog::Rejected);
}

// ---- the default preview design ---------------------------------------------------------------

void TfrmEFatura_Gonder::btnCheckTempXSLTClick() {
    // Writes the built-in default preview design only when the template folder is known and holds
    // no design yet. makePath creates the folder first if needed.
    const QString klasor = dizin::tasarimSablonKlasoru(AktifDizin);
    if (klasor.isEmpty())
        return;
    const QString hedef = klasor + dizin::kEFaturaOnizlemeTasarimi;
    if (QFileInfo::exists(hedef))
        return; // a design the user saved is never overwritten
    const QByteArray data = efaturatasarim::varsayilanTasarim();
    if (data.isEmpty() || !platform::files::makePath(klasor))
        return;
    platform::files::writeNew(hedef, data);
}
