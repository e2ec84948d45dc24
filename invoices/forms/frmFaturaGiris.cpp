/*
 * Drives the invoice entry screen around one header row in adoFaturaList, with child queries for
 * lines, lookups, totals and breakdowns. Editors write into that row through baslikDegeri, and
 * baslikGoster refills them with m_gosteriliyor set so the refill is not written back. kaydet
 * finds or creates the account card, checks the header, posts the header and then the lines, and
 * confirms the row still exists. Two single-shot timers defer work: tmrFaturaCTRL sets the
 * controls for a saved or unsaved invoice, and tmrBakiyeHesapla refreshes the totals. Before
 * leaving an invoice, unsaved work is asked about, and an untouched new header without lines is
 * deleted in one transaction.
 */
#include "invoices/forms/frmFaturaGiris.h"

#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmCariSEC1.h"
#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "data/Kimlik.h"
#include "data/Transaction.h"
#include "data/common/DbKind.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaBaslik.h"
#include "invoices/FaturaListe.h"
#include "invoices/FaturaToplam.h"
#include "invoices/fonkKontrol.h"
#include "invoices/forms/FaturaGirisSayfa.h"
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DateEditors.h"
#include "platform/grid/GridView.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/report/Report.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <optional>

using formhelpers::intOf;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

// Maps a dataset state to the text appended to the status log. Inactive falls through to an empty
// string, which baslikDurumu uses to skip logging.
QString durumAdi(Query::State s) {
    switch (s) {
    case Query::State::Insert:
        return QStringLiteral("dsInsert");
    case Query::State::Edit:
        return QStringLiteral("dsEdit");
    case Query::State::Browse:
        return QStringLiteral("dsBrowse");
    case Query::State::Inactive:
        break;
    }
    return {};
}

// A date at or before the grid's no-date sentinel is written as a typed null datetime, so clearing
// the editor clears the field. Any other date becomes midnight of that day.
QVariant tarihDegeri(const QDateEdit* e) {
    if (e->date() <= platform::grid::noDate())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return QDateTime(e->date(), QTime(0, 0));
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

TfrmFaturaGiris::TfrmFaturaGiris(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmFaturaGiris"));
    setWindowTitle(QStringLiteral("Fatura Giriş"));
    // Each query is a child of the form and is destroyed with it. It gets the main connection only
    // when the database layer exists; the open routines set the connection again before each use.
    const auto query = [this](const char* name) {
        auto* q = new Query(this);
        q->setObjectName(QString::fromLatin1(name));
        if (FonkDB != nullptr)
            q->setConnection(FonkDB->mainConnection());
        return q;
    };
    adoFaturaList = query("adoFaturaList");
    adoStokHareket = query("adoStokHareket");
    adoCariBul = query("adoCariBul");
    adoDepoList = query("adoDepoList");
    CALCFaturaTutar = query("CALCFaturaTutar");
    adoKDVListe = query("adoKDVListe");
    adoIskontoListe = query("adoIskontoListe");
    adoTevkifatListe = query("adoTevkifatListe");
    adoOdemeList = query("adoOdemeList");
    adoIrsaliyeList = query("adoIrsaliyeList");
    adoBagliSiparisler = query("adoBagliSiparisler");
    adoStokBirimSec = query("adoStokBirimSec");
    adoTevkifatKodList = query("adoTevkifatKodList");
    adoVergiIstisnaKodList = query("adoVergiIstisnaKodList");

    // Both timers are single-shot and callers restart them, so a burst of changes collapses into
    // one run 200 ms (controls) or 500 ms (totals) after the last.
    tmrFaturaCTRL =
        formhelpers::singleShotTimer(this, "tmrFaturaCTRL", 200, &TfrmFaturaGiris::tmrFaturaCTRLTimer);
    tmrBakiyeHesapla =
        formhelpers::singleShotTimer(this, "tmrBakiyeHesapla", 500, &TfrmFaturaGiris::tmrBakiyeHesaplaTimer);

    // Order matters: the controls must exist before the line part attaches to them and before the
    // form connects their signals.
    buildControls();
    kalem->baglan();
    connectControls();

    // A header another user soft-deleted since it was read is not written over.
    adoFaturaList->setCriteriaFields({QStringLiteral("SILINDI")});
    // New header rows get their default values as soon as they are appended, before any editor
    // writes into them.
    adoFaturaList->setOnNewRecord([this] { yeniBaslikVarsayilanlari(); });
    adoFaturaList->setBeforePost([this] { baslikKayitOncesi(); });
    // After a successful post the status, the editors and the control states are refreshed; the
    // control pass runs later, through the timer.
    connect(adoFaturaList, &Query::afterPost, this, [this] {
        baslikDurumu();
        baslikGoster();
        tmrFaturaCTRL->start();
    });
    for (auto signal : {&Query::afterInsert, &Query::afterCancel, &Query::afterOpen, &Query::afterClose})
        connect(adoFaturaList, signal, this, &TfrmFaturaGiris::baslikDurumu);
    // m_baslikYazildi marks that the user wrote into the header. Every state change clears it, so
    // a fresh Insert row holding only defaults counts as untouched in yaziliyor.
    for (auto signal :
         {&Query::afterInsert, &Query::afterCancel, &Query::afterOpen, &Query::afterClose, &Query::afterPost})
        connect(adoFaturaList, signal, this, [this] { m_baslikYazildi = false; });
    // A number drawn from the counter is the program's; one typed is the user's.
    connect(edt_evrakno, &QLineEdit::textEdited, this, [this] { m_kullaniciNumarasi = true; });

    // The depot combo lists adoDepoList by DEPOID with only the name column, allows picks from the
    // list only, and writes on selection. The event filter reloads the list on each mouse press.
    TLookupProperties& depo = cbDepo->properties();
    depo.listSource = adoDepoList;
    depo.keyField = QStringLiteral("DEPOID");
    depo.listColumns = {{QStringLiteral("DEPO ADI"), QStringLiteral("DEPOADI"), 200, false}};
    depo.fixedList = true;
    depo.immediatePost = true;
    cbDepo->applyProperties();
    cbDepo->installEventFilter(this);

    // The header's editors write into the header row as the user types, as data-bound editors do.
    m_baslikEditorleri = {{edt_ftTarih, QStringLiteral("TARIH")},
                          {edt_saat, QStringLiteral("SAAT")},
                          {edt_evrakno, QStringLiteral("EVRAKNO")},
                          {cbIadeFaturasi, QStringLiteral("IADEFATURASI")},
                          {edt_unvan, QStringLiteral("UNVAN")},
                          {edt_Adres, QStringLiteral("ADRES1")},
                          {edt_Sehir, QStringLiteral("SEHIR1")},
                          {edt_Ilce, QStringLiteral("ILCE1")},
                          {edt_vergid, QStringLiteral("VERGIDAIRESI")},
                          {edt_vergino, QStringLiteral("VERGINO")},
                          {efatura->edtEF_Not, QStringLiteral("FATURA_NOTE")},
                          {edt_faturanote, QStringLiteral("FATURA_NOTE")},
                          {edt_aciklama, QStringLiteral("ACIKLAMA")},
                          {edt_ozelkod1, QStringLiteral("OZELKOD1")},
                          {edt_ozelkod2, QStringLiteral("OZELKOD2")},
                          {edt_ozelkod3, QStringLiteral("OZELKOD3")},
                          {edt_vadetarihi, QStringLiteral("VADETARIHI")},
                          {cb_vadeuyariver, QStringLiteral("VADEUYARIVER")},
                          {edt_gunonceuyar, QStringLiteral("GUNONCEUYAR")},
                          {cb_irsaliyeyerinegecer, QStringLiteral("IRSALIYEYERINEGECER")},
                          {edt_haneadi, QStringLiteral("PARABIRIM_HANEADI")},
                          {edt_haneondalikadi, QStringLiteral("PARABIRIM_HANEONDALIKADI")},
                          {edt_personeladi, QStringLiteral("PERSONELADI")}};
    // Each editor kind gets one change signal. Line edits use textEdited and check boxes use
    // clicked, so programmatic changes to them do not write back. The remaining signals also fire
    // on programmatic changes and rely on the m_gosteriliyor check inside baslikDegeri.
    for (const auto& [widget, field] : m_baslikEditorleri) {
        const QString f = field;
        if (auto* e = qobject_cast<QLineEdit*>(widget)) {
            connect(e, &QLineEdit::textEdited, this, [this, f](const QString& t) { baslikDegeri(f, t); });
        } else if (auto* c = qobject_cast<QCheckBox*>(widget)) {
            connect(c, &QCheckBox::clicked, this, [this, f](bool on) { baslikDegeri(f, on); });
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(widget)) {
            // textChanged also fires when baslikGoster fills the editor, so this early return
            // keeps the shown value from being written back.
            connect(t, &QPlainTextEdit::textChanged, this, [this, t, f] {
                if (m_gosteriliyor)
                    return;
                baslikDegeri(f, t->toPlainText());
                // The note has an editor on two tabs.
                QPlainTextEdit* other = t == efatura->edtEF_Not ? edt_faturanote : efatura->edtEF_Not;
                if (f == QLatin1String("FATURA_NOTE") && other->toPlainText() != t->toPlainText()) {
                    m_gosteriliyor = true;
                    other->setPlainText(t->toPlainText());
                    m_gosteriliyor = false;
                }
            });
        } else if (auto* s = qobject_cast<QSpinBox*>(widget)) {
            connect(s, &QSpinBox::valueChanged, this, [this, f](int v) { baslikDegeri(f, v); });
        } else if (auto* d = qobject_cast<QDateEdit*>(widget)) {
            connect(d, &QDateEdit::dateChanged, this, [this, d, f] { baslikDegeri(f, tarihDegeri(d)); });
        } else if (auto* tm = qobject_cast<QTimeEdit*>(widget)) {
            // The time editor carries only a time. It is merged into the stored SAAT datetime, or
            // into now when the field is null, so the date part is kept.
            connect(tm, &QTimeEdit::timeChanged, this, [this, f](const QTime& time) {
                QDateTime saat = baslik(f).toDateTime();
                if (!saat.isValid())
                    saat = platform::clock::now();
                saat.setTime(time);
                baslikDegeri(f, saat);
            });
        }
    }
    // The rate is parsed only when the user changed the text and left the editor. Text that is not
    // a number is refused with a warning, and the stored rate is shown again.
    connect(edt_dovizkuru, &QLineEdit::editingFinished, this, [this] {
        if (m_gosteriliyor || !edt_dovizkuru->isModified())
            return;
        double kur = 0.0;
        if (!platform::locale::tryStrToFloat(edt_dovizkuru->text().trimmed(), kur)) {
            platform::dialogs::showMessage(QStringLiteral("Döviz kuru bir sayı olmalı."),
                                           DialogType::Warning);
            baslikGoster();
            return;
        }
        baslikDegeri(QStringLiteral("PARABIRIM_DOVIZKURU"), kur);
    });
    // The currency is written as the combo's key value, converted to text.
    connect(cbsec_parabirimi, &QComboBox::activated, this,
            [this] { baslikDegeri(QStringLiteral("PARABIRIMID"), cbsec_parabirimi->keyValue().toString()); });
    // Both the depot name and its id are written. The id comes from the located list row, so a key
    // with no matching row leaves DEPOID unchanged.
    connect(cbDepo, &QComboBox::activated, this, [this] {
        baslikDegeri(QStringLiteral("DEPOADI"), cbDepo->currentText());
        if (adoDepoList->isOpen() && adoDepoList->locate(QStringLiteral("DEPOID"), cbDepo->keyValue()))
            baslikDegeri(QStringLiteral("DEPOID"), adoDepoList->value(QStringLiteral("DEPOID")));
    });
    // These editors get the form's event filter, where Return or Enter moves focus to the next
    // field.
    for (QWidget* w : std::initializer_list<QWidget*>{edt_ftTarih, edt_saat, edt_unvan, edt_Adres, edt_Sehir,
                                                      edt_Ilce, edt_vergid, edt_vergino, edt_evrakno})
        w->installEventFilter(this);

    // The form starts with the extra tabs hidden and the bottom area on the totals tab. The
    // barcode panel stays hidden until the read-only pass decides about it.
    entryTabs();
    pnlBarkod->hide();
}

TfrmFaturaGiris::~TfrmFaturaGiris() {
    // The queries are children and go after this body; their grids must not call back into it or
    // into its parts.
    DBGCxStokHareket->model()->setRowEditable({});
    disconnect(adoFaturaList, nullptr, this, nullptr);
    disconnect(adoStokHareket, nullptr, kalem, nullptr);
}

// ---- names and small readers -------------------------------------------------------------------

QString TfrmFaturaGiris::fnk_faturaIslemTuruTXT(int vIslemKodu, bool vIadeFaturasi) {
    return faturabaslik::islemTuruMetni(vIslemKodu, vIadeFaturasi);
}

// Maps the print menu's item texts to template files under the print folder. mnuYazdirClick
// matches the clicked text exactly against the first element of each pair.
const QList<std::pair<QString, QString>>& TfrmFaturaGiris::yazdirSablonlari() {
    static const QList<std::pair<QString, QString>> items{
        {QStringLiteral("1. Ana Fatura Yazdır"), QStringLiteral("fatura/ana-fatura-1.fr3")},
        {QStringLiteral("2. Ana Fatura Yazdır"), QStringLiteral("fatura/ana-fatura-2.fr3")},
        {QStringLiteral("3. Ana Fatura Yazdır"), QStringLiteral("fatura/ana-fatura-1.fr3")},
        {QStringLiteral("Fatura Fiş Yazdır"), QStringLiteral("fatura/ana-faturafis-1.fr3")},
        {QStringLiteral("PRofarma Fatura"), QStringLiteral("fatura/ana-faturaprofarma-1.fr3")},
    };
    return items;
}

// A header exists when the query is open and either has a row or is in Insert. An open, empty
// query in Browse counts as no invoice, so every header read then returns a null QVariant.
bool TfrmFaturaGiris::baslikVar() const {
    return adoFaturaList->isOpen() &&
           (!adoFaturaList->isEmpty() || adoFaturaList->state() == Query::State::Insert);
}

QVariant TfrmFaturaGiris::baslik(const QString& field) const {
    return baslikVar() ? adoFaturaList->value(field) : QVariant();
}

int TfrmFaturaGiris::faturaId() const {
    return intOf(baslik(QStringLiteral("FATURAID")));
}

int TfrmFaturaGiris::cariId() const {
    return intOf(baslik(QStringLiteral("CARIID")));
}

// Saved means a row that is not being inserted and has a non-zero FATURAID. This check gates the
// timer's enabling of the toolbar, grids and tabs, and the type-change menus.
bool TfrmFaturaGiris::kayitli() const {
    return baslikVar() && adoFaturaList->state() != Query::State::Insert && faturaId() != 0;
}

// ---- entry functions ---------------------------------------------------------------------------

void TfrmFaturaGiris::entryTabs() {
    // Hides the e-invoice, currency and attachment tabs, and the linked, line detail and payment
    // list tabs. tmrFaturaCTRLTimer and fnk_SaltOkunurKontrol show some of them again once the
    // invoice is saved.
    for (QWidget* tab : {tab_efatura_gonder, tab_efatura_bilgi, tab_dovizInfo, tab_ekler1, tab_ekler2})
        pgFaturaBaslik->setTabVisible(pgFaturaBaslik->indexOf(tab), false);
    for (QWidget* tab : {tab_baglihareket, tab_kalemayrinti, tab_odemeliste})
        pgAltBilgi->setTabVisible(pgAltBilgi->indexOf(tab), false);
    toplam->pnlOdeme->hide();
    pnlUyari->hide();
    pgAltBilgi->setCurrentWidget(tab_alttoplamlar);
}

// Starts a new invoice. The lookups load first, so the new row's defaults can take the first depot
// from adoDepoList. The header query is opened with id 0 and a row is appended with the given
// type, return flag and account. m_yeniFatura lets bosBaslikSil delete the invoice if it stays
// empty. The function always returns 0, and vFormAcIT is not read.
int TfrmFaturaGiris::fnk_FaturaEKLE(const tfFaturaBaslik& vFaturaInfo, tfFormAcIT vFormAcIT) {
    Q_UNUSED(vFormAcIT)
    m_yeniFatura = true;
    m_kullaniciNumarasi = false;
    // 1. and 2.
    entryTabs();
    btn_AyarlariUygula();
    // 3.
    pgFaturaBaslik->setCurrentWidget(tab_faturabilgileri);
    paraBirimleriAc();
    btnAcVergiIstisnaKodList();
    btnAcTevkifatList();
    depoListesiAc();
    fnk_BaslikAc(0);
    BTNAcFtHareket();
    // 4.
    if (adoFaturaList->isOpen()) {
        // If appending fails, the row is cancelled, so the form is left with no header rather than
        // a half-filled one.
        try {
            adoFaturaList->append();
            adoFaturaList->setValue(QStringLiteral("IADEFATURASI"), vFaturaInfo.ft_IadeFaturasi);
            adoFaturaList->setValue(QStringLiteral("ISLEMKODU"), vFaturaInfo.ft_IslemKodu);
            adoFaturaList->setValue(QStringLiteral("CARIID"), vFaturaInfo.ft_CariID);
        } catch (const DbError& e) {
            adoFaturaList->cancel();
            platform::dialogs::showMessage(e.message(), DialogType::Error);
        }
    }
    baslikDurumu();
    baslikGoster();
    // 5.
    toplam->odemeListesi();
    tmrFaturaCTRL->start();
    show();
    // The titles are set after the row exists, because they read ISLEMKODU and IADEFATURASI from
    // it.
    fnk_BaslikYaz(false);
    return 0;
}

// Opens a stored invoice for editing. When no row comes back, the user is warned and nothing else
// is loaded. The function always returns 0.
int TfrmFaturaGiris::fnk_FaturaDUZELT(const tfFaturaBaslik& vFaturaInfo, tfFormAcIT vFormAcIT) {
    Q_UNUSED(vFormAcIT)
    m_yeniFatura = false;
    m_kullaniciNumarasi = false;
    entryTabs();
    pgFaturaBaslik->setCurrentWidget(tab_faturabilgileri);
    btn_AyarlariUygula();
    paraBirimleriAc();
    fnk_BaslikAc(vFaturaInfo.ft_FaturaID);
    if (!adoFaturaList->isOpen() || adoFaturaList->isEmpty()) {
        platform::dialogs::showMessage(QStringLiteral("Düzeltmeye Uygun Fatura Bulunamadı"),
                                       DialogType::Warning);
        return 0;
    }
    baslikCevresiniAc();
    btnCariBul();
    baslikGoster();
    show();
    fnk_BaslikYaz(true);
    pgAltBilgi->setCurrentWidget(tab_alttoplamlar);
    return 0;
}

// Loads everything that hangs off the open header. The line currencies are repaired before the
// lines are opened. Then it loads the lookups, payments, dispatch notes and linked orders, and
// restarts the control timer.
void TfrmFaturaGiris::baslikCevresiniAc() {
    kalemParalariniOnar();
    BTNAcFtHareket();
    depoListesiAc();
    btnAcVergiIstisnaKodList();
    btnAcTevkifatList();
    toplam->odemeListesi();
    tmrFaturaCTRL->start();
    btn_IrsaliyeListe();
    btnAcBagli_Siparisler();
}

// Reloads the lookups and the same invoice by its current id, then everything around it. It is
// used after saves, after type changes and when the tab is shown again.
void TfrmFaturaGiris::fnk_FaturaYenile() {
    paraBirimleriAc();
    depoListesiAc();
    btnAcVergiIstisnaKodList();
    btnAcTevkifatList();
    fnk_BaslikAc(faturaId());
    baslikCevresiniAc();
}

// Only a header with an id is repaired; a new, unposted invoice has nothing stored to repair.
void TfrmFaturaGiris::kalemParalariniOnar() {
    if (fonkKontrol != nullptr && faturaId() != 0)
        fonkKontrol->kalemParalariniOnar(faturaId());
}

// Sets the window title, the title label and the main form's tab caption from the header's type.
// duzelt is kept in m_duzelt so mnuTurDegistirClick can rebuild the same title. An unknown type
// gives an empty tab caption.
void TfrmFaturaGiris::fnk_BaslikYaz(bool duzelt) {
    m_duzelt = duzelt;
    const int islem = intOf(baslik(QStringLiteral("ISLEMKODU")));
    const bool iade = baslik(QStringLiteral("IADEFATURASI")).toBool();
    const QString title = faturabaslik::formBasligi(islem, iade, duzelt);
    setWindowTitle(title);
    lblTitle->setText(title);
    const faturabaslik::FaturaTuru* tur = faturabaslik::faturaTuru(islem, iade);
    if (frmAnaForm != nullptr)
        if (TTabSheet* sheet = frmAnaForm->fnk_TabFind(this))
            sheet->setCaption(tur != nullptr ? tur->baslik : QString());
}

// ---- loading -----------------------------------------------------------------------------------

void TfrmFaturaGiris::fnk_BaslikAc(int vFaturaID) {
    // The query is closed first and stays closed when there is no database layer, so baslikVar
    // turns false and the editors show blank. The header is read from the company-period table,
    // and updates go back to its FATURABASLIK table, keyed on FATURAID.
    adoFaturaList->close();
    if (FonkDB == nullptr)
        return;
    adoFaturaList->setConnection(FonkDB->mainConnection());
    adoFaturaList->setSql(QStringLiteral("SELECT ") +
                          fnk_SQLFieldList(faturabaslik::baslikAlanlari(), QStringLiteral("tblMAIN")) +
                          QStringLiteral(" FROM ") + sirketDonemTablosu("FaturaBASLIK") +
                          QStringLiteral(" AS tblMAIN WHERE tblMAIN.FaturaID = :FATURAID"));
    adoFaturaList->parameters().set(QStringLiteral("FATURAID"), vFaturaID);
    adoFaturaList->setUpdateTable(sirketDonemTablosu("FATURABASLIK"), QStringLiteral("FATURAID"));
    FonkDB->fnk_tblOPEN(adoFaturaList);
    baslikGoster();
}

// The selected depot id is read before the list closes and put back after it reopens.
// m_gosteriliyor is set meanwhile, so setting the key is not taken as a user change.
void TfrmFaturaGiris::depoListesiAc() {
    const QVariant secili = baslik(QStringLiteral("DEPOID"));
    adoDepoList->close();
    if (FonkDB == nullptr)
        return;
    adoDepoList->setConnection(FonkDB->mainConnection());
    adoDepoList->setSql(QStringLiteral("SELECT DEPOID, DEPOADI, SILINDI FROM ") +
                        sirketDonemTablosu("DEPOTANIM") +
                        QStringLiteral(" Where SILINDI=False ORDER BY DEPOID"));
    FonkDB->fnk_tblOPEN(adoDepoList);
    m_gosteriliyor = true;
    cbDepo->setKeyValue(secili);
    m_gosteriliyor = false;
}

// Fills the currency combo from the currency form when that form exists, then selects the header's
// currency without writing anything back.
void TfrmFaturaGiris::paraBirimleriAc() {
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_dbLookupLoad(cbsec_parabirimi);
    m_gosteriliyor = true;
    cbsec_parabirimi->setKeyValue(baslik(QStringLiteral("PARABIRIMID")));
    m_gosteriliyor = false;
}

// Loads the card of the header's account. yazdirSablonu later hands it to the report as
// ftrCariBilgi.
void TfrmFaturaGiris::btnCariBul() {
    adoCariBul->close();
    if (FonkDB == nullptr)
        return;
    adoCariBul->setConnection(FonkDB->mainConnection());
    adoCariBul->setSql(QStringLiteral("SELECT TOP 1 * FROM ") + sirketDonemTablosu("CHKart") +
                       QStringLiteral(" WHERE CARIID = :CARIID"));
    adoCariBul->parameters().set(QStringLiteral("CARIID"), cariId());
    FonkDB->fnk_tblOPEN(adoCariBul);
}

// Reapplies the date and time formats from the settings, the line grid's columns and edit mode,
// and the totals' number formats. Both entry functions call it each time an invoice is opened.
void TfrmFaturaGiris::btn_AyarlariUygula() {
    const shell::AyarStore& ayar = shell::ayarStore();
    edt_ftTarih->setDisplayFormat(ayar.tarihFormatiQt());
    edt_saat->setDisplayFormat(ayar.saatFormatiQt());
    edt_vadetarihi->setDisplayFormat(ayar.tarihFormatiQt());
    kalem->kolonlar();
    gridModu(DBGCxStokHareket, itDuzeltEkle);
    toplam->bicimleriUygula(ayar);
}

// ---- the header row ----------------------------------------------------------------------------

void TfrmFaturaGiris::yeniBaslikVarsayilanlari() {
    // Runs as the new-row hook. It sets movement code 2, today at midnight, the current time, a
    // fresh unique reference, the first depot when the list has rows, and the program's own
    // currency at rate 1.
    Query& q = *adoFaturaList;
    q.setValue(QStringLiteral("HAREKETTURKODU"), 2);
    q.setValue(QStringLiteral("TARIH"), QDateTime(platform::clock::today(), QTime(0, 0)));
    q.setValue(QStringLiteral("SAAT"), platform::clock::now());
    q.setValue(QStringLiteral("REF_NO"), fnk_UniqueId());
    if (adoDepoList->isOpen() && !adoDepoList->isEmpty()) {
        q.setValue(QStringLiteral("DEPOID"), adoDepoList->value(QStringLiteral("DEPOID")));
        q.setValue(QStringLiteral("DEPOADI"), adoDepoList->value(QStringLiteral("DEPOADI")));
    }
    q.setValue(QStringLiteral("PARABIRIMID"), ProgramInfo.paraBirimInfo.ParaBirimID);
    q.setValue(QStringLiteral("PARABIRIM_HANEADI"), ProgramInfo.paraBirimInfo.HaneAdi);
    q.setValue(QStringLiteral("PARABIRIM_HANEONDALIKADI"), ProgramInfo.paraBirimInfo.HaneOndalikAdi);
    q.setValue(QStringLiteral("PARABIRIM_DOVIZKURU"), 1.0);
}

// Runs just before each header post. It sets the lines query to update by key, draws a number for
// an empty EVRAKNO, fills a missing depot, and settles the ETTN.
void TfrmFaturaGiris::baslikKayitOncesi() {
    Query& q = *adoFaturaList;
    // 1.
    adoStokHareket->setUpdateCriteria(Query::UpdateCriteria::Key);
    // 2. A number drawn here stays drawn, whatever the post does next.
    if (q.value(QStringLiteral("EVRAKNO")).toString().isEmpty())
        fnk_FaturaNoVer();
    // 3.
    if (intOf(q.value(QStringLiteral("DEPOID"))) == 0 && adoDepoList->isOpen() && !adoDepoList->isEmpty()) {
        // A zero or null depot takes the current row of the depot list.
        q.setValue(QStringLiteral("DEPOID"), adoDepoList->value(QStringLiteral("DEPOID")));
        q.setValue(QStringLiteral("DEPOADI"), adoDepoList->value(QStringLiteral("DEPOADI")));
    }
    // 4.
    const QString ettn = q.value(QStringLiteral("EFATURA_ETTN")).toString();
    // The ETTN field is written only when faturabaslik::ettn returns something other than the
    // stored value.
    const QString yeni = faturabaslik::ettn(ettn);
    if (yeni != ettn)
        q.setValue(QStringLiteral("EFATURA_ETTN"), yeni);
}

// Acts only on real state changes. m_sonDurum holds the last state seen, so several signals
// reporting the same state log it and recheck it once. The log line is added only while the form
// is visible and only for named states. Entering Browse reruns the read-only checks.
void TfrmFaturaGiris::baslikDurumu() {
    const Query::State state = adoFaturaList->state();
    if (static_cast<int>(state) == m_sonDurum)
        return;
    m_sonDurum = static_cast<int>(state);
    btnFaturaKAYDET->setEnabled(true);
    if (isVisible() && !durumAdi(state).isEmpty())
        mmDurum->appendPlainText(durumAdi(state));
    if (state == Query::State::Browse)
        fnk_SaltOkunurKontrol();
}

// The single path from editors into the header. Nothing is written while the form fills its
// editors, or when there is no header. A database error is shown, and the state is refreshed
// either way. A change to the type or the return flag rewrites the type text, which is the type
// name followed by " FATURASI".
void TfrmFaturaGiris::baslikDegeri(const QString& field, const QVariant& value) {
    if (m_gosteriliyor || !baslikVar())
        return;
    m_baslikYazildi = true;
    try {
        adoFaturaList->edit();
        adoFaturaList->setValue(field, value);
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
    baslikDurumu();
    if (field == QLatin1String("ISLEMKODU") || field == QLatin1String("IADEFATURASI"))
        edt_islemturu->setText(fnk_faturaIslemTuruTXT(intOf(baslik(QStringLiteral("ISLEMKODU"))),
                                                      baslik(QStringLiteral("IADEFATURASI")).toBool()) +
                               QStringLiteral(" FATURASI"));
}

// Pushes the header row into every editor with m_gosteriliyor set; without a header each editor
// gets a null value. The rate editor's modified flag is cleared, so its editingFinished handler
// ignores the refill.
void TfrmFaturaGiris::baslikGoster() {
    m_gosteriliyor = true;
    const bool var = baslikVar();
    for (const auto& [widget, field] : m_baslikEditorleri)
        faturagiris::degerGoster(widget, var ? adoFaturaList->value(field) : QVariant());
    const QVariant islem = baslik(QStringLiteral("ISLEMKODU"));
    edt_islemturu->setText(
        islem.isNull()
            ? QString()
            : fnk_faturaIslemTuruTXT(intOf(islem), baslik(QStringLiteral("IADEFATURASI")).toBool()) +
                  QStringLiteral(" FATURASI"));
    // A null rate reads as 0.0, but the rate is shown only when a header exists.
    const double kur = fnk_VarToFloatDef(baslik(QStringLiteral("PARABIRIM_DOVIZKURU")), 0.0);
    edt_dovizkuru->setText(var ? platform::locale::floatToStr(kur) : QString());
    edt_dovizkuru->setModified(false);
    efatura->goster();
    cbsec_parabirimi->setKeyValue(baslik(QStringLiteral("PARABIRIMID")));
    cbDepo->setKeyValue(baslik(QStringLiteral("DEPOID")));
    m_gosteriliyor = false;
}

// Returns true when there is nothing to post (not in Edit or Insert, and unmodified) or when the
// post succeeds. It returns false with no header, or on a failed post after showing the error and
// redisplaying the row as the query now holds it.
bool TfrmFaturaGiris::baslikKaydet() {
    if (!baslikVar())
        return false;
    const Query::State s = adoFaturaList->state();
    if (s != Query::State::Edit && s != Query::State::Insert && !adoFaturaList->modified())
        return true;
    try {
        adoFaturaList->post();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(QStringLiteral("Fatura kaydedilemedi.\r") + e.message(),
                                       DialogType::Error);
        baslikGoster();
        return false;
    }
    return true;
}

// The header goes first; a failed header post stops before the lines are touched.
bool TfrmFaturaGiris::bekleyenleriKaydet() {
    return baslikKaydet() && kalem->kaydet();
}

// ---- numbering, checks, party ------------------------------------------------------------------

void TfrmFaturaGiris::fnk_FaturaNoVer() {
    // Draws a number from the counter for the invoice's type, but only when
    // faturabaslik::numaraAlinir allows it for the setting and the current EVRAKNO. The number is
    // written into the row and shown in both number editors.
    if (!baslikVar() || FonkDB == nullptr)
        return;
    if (!faturabaslik::numaraAlinir(shell::ayarStore().kodBolumuBossaKodVer(),
                                    baslik(QStringLiteral("EVRAKNO")).toString()))
        return;
    // The counter says itself why it gave no number; the field is then left as it is.
    const QString no =
        FonkDB->fnk_OtoKodVer(faturabaslik::sayacAdi(intOf(baslik(QStringLiteral("ISLEMKODU")))), true);
    if (no.isEmpty())
        return;
    try {
        adoFaturaList->edit();
        adoFaturaList->setValue(QStringLiteral("EVRAKNO"), no);
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    baslikDurumu();
    // m_gosteriliyor is restored rather than cleared, so a call made while the editors are being
    // filled leaves that guard in place.
    const bool gosteriliyor = m_gosteriliyor;
    m_gosteriliyor = true;
    edt_evrakno->setText(no);
    efatura->numaraGoster(no);
    m_gosteriliyor = gosteriliyor;
}

// The ellipsis button draws a number and moves focus to the next field.
void TfrmFaturaGiris::edtEvrakNoEllipsisClick() {
    fnk_FaturaNoVer();
    focusNextChild();
}

// Shows a four-second balloon at the widget, under the FATURA group, when the helper exists.
void TfrmFaturaGiris::balon(QWidget* anchor, const QString& mesaj) {
    if (Fonk != nullptr)
        Fonk->fnk_UyariVerBalon(anchor, mesaj, 4000, QStringLiteral("FATURA"));
}

// Checks the account, the number, the name and the tax number from the editors' text. On a failing
// field it switches to the info tab, shows the message there and focuses that field. The result is
// k.gecti, so a field can be pointed out while the check still passes.
bool TfrmFaturaGiris::fnk_FaturaKontrol() {
    const faturabaslik::KontrolSonucu k =
        faturabaslik::baslikKontrol(cariId(), edt_evrakno->text(), edt_unvan->text(), edt_vergino->text());
    QWidget* alan = nullptr;
    switch (k.alan) {
    case faturabaslik::Alan::Yok:
        return true;
    case faturabaslik::Alan::Cari:
        alan = btnCariDegistir;
        break;
    case faturabaslik::Alan::EvrakNo:
        alan = edt_evrakno;
        break;
    case faturabaslik::Alan::Unvan:
        alan = edt_unvan;
        break;
    case faturabaslik::Alan::VergiNo:
        alan = edt_vergino;
        break;
    }
    pgFaturaBaslik->setCurrentWidget(tab_faturabilgileri);
    balon(alan, k.mesaj);
    alan->setFocus();
    return k.gecti;
}

// Copies the card's CARIID, and with unvanAdresDahil also its name, address, tax office and tax
// number. The tax number comes from faturabaslik::kartVergiNo, given the card's TCKIMLIK when the
// dataset has that field, else an empty string. Each value goes through baslikDegeri, and the
// editors are refreshed once at the end.
void TfrmFaturaGiris::cariBilgiAktar(Query* kaynak, bool unvanAdresDahil) {
    baslikDegeri(QStringLiteral("CARIID"), intOf(kaynak->value(QStringLiteral("CARIID"))));
    if (unvanAdresDahil) {
        for (const char* f : {"UNVAN", "ADRES1", "SEHIR1", "ILCE1", "VERGIDAIRESI"})
            baslikDegeri(QString::fromLatin1(f), kaynak->value(QString::fromLatin1(f)));
        baslikDegeri(QStringLiteral("VERGINO"),
                     faturabaslik::kartVergiNo(kaynak->value(QStringLiteral("VERGINO")).toString(),
                                               kaynak->hasField(QStringLiteral("TCKIMLIK"))
                                                   ? kaynak->value(QStringLiteral("TCKIMLIK")).toString()
                                                   : QString()));
    }
    baslikGoster();
}

// Save, step 1: the card of the typed tax number, or a new card of the typed party. False when the
// save must stop (a failure has been shown).
bool TfrmFaturaGiris::cariVergiNoIleBul() {
    const QString vergiNo = baslik(QStringLiteral("VERGINO")).toString();
    const QString unvan = baslik(QStringLiteral("UNVAN")).toString();
    // A local query on the main connection, gone when the function returns. FonkDB is not checked
    // here because kaydet returns early without it.
    Query kart;
    kart.setConnection(FonkDB->mainConnection());
    kart.setSql(
        QStringLiteral(
            "SELECT TOP 1 CARIID, UNVAN, ADRES1, SEHIR1, ILCE1, VERGINO, VERGIDAIRESI, TCKIMLIK FROM ") +
        sirketDonemTablosu("CHKART") +
        QStringLiteral(" WHERE SILINDI = False AND VERGINO = :VERGINO ORDER BY CARIID"));
    kart.parameters().set(QStringLiteral("VERGINO"), vergiNo);
    if (!FonkDB->fnk_tblOPEN(&kart))
        return false;
    // When a card is found, Yes takes its account and party data, and No takes only its account
    // id. Any other answer leaves the header alone and lets the save go on.
    if (!kart.isEmpty()) {
        const int cevap =
            fnk_AskDialog(faturabaslik::cariBulunduSorusu(kart.value(QStringLiteral("VERGINO")).toString(),
                                                          kart.value(QStringLiteral("UNVAN")).toString()),
                          DialogType::Confirmation, platform::dialogs::kEvetHayir);
        if (cevap == platform::dialogs::mrYes)
            cariBilgiAktar(&kart, true);
        else if (cevap == platform::dialogs::mrNo)
            cariBilgiAktar(&kart, false); // the typed party stays
        else
            return true;
        return baslikKaydet();
    }
    // When no card is found, only Yes creates one; any other answer lets the save continue with
    // the account unset.
    if (fnk_AskDialog(faturabaslik::cariBulunamadiSorusu(vergiNo, unvan), DialogType::Confirmation,
                      platform::dialogs::kEvetHayir) != platform::dialogs::mrYes)
        return true;
    // The new card gets the header's party fields. Its id is read back through fnk_sqlKimlik and
    // the card is reread by that id, so a zero id or a missing row stops the save.
    Params p;
    for (const char* f : {"UNVAN", "ADRES1", "SEHIR1", "ILCE1", "VERGIDAIRESI", "VERGINO"})
        p.set(QString::fromLatin1(f), baslik(QString::fromLatin1(f)));
    if (!FonkDB->fnk_ExecSQLx(
            QStringLiteral("INSERT INTO ") + sirketDonemTablosu("CHKART") +
                QStringLiteral(" (UNVAN, ADRES1, SEHIR1, ILCE1, VERGIDAIRESI, VERGINO) VALUES "
                               "(:UNVAN, :ADRES1, :SEHIR1, :ILCE1, :VERGIDAIRESI, :VERGINO)"),
            p))
        return false;
    const int yeniId = FonkDB->fnk_sqlKimlik();
    kart.close();
    kart.setSql(
        QStringLiteral(
            "SELECT TOP 1 CARIID, UNVAN, ADRES1, SEHIR1, ILCE1, VERGINO, VERGIDAIRESI, TCKIMLIK FROM ") +
        sirketDonemTablosu("CHKART") + QStringLiteral(" WHERE CARIID = :CARIID"));
    kart.parameters().clear();
    kart.parameters().set(QStringLiteral("CARIID"), yeniId);
    if (yeniId == 0 || !FonkDB->fnk_tblOPEN(&kart) || kart.isEmpty())
        return false;
    cariBilgiAktar(&kart, true);
    return baslikKaydet();
}

bool TfrmFaturaGiris::kaydet() {
    // Cleared first and set only at the very end, so it tells whether the last save went all the
    // way.
    m_kaydetTamam = false;
    if (!baslikVar() || FonkDB == nullptr)
        return false;
    // 1.
    if (faturabaslik::cariAramasiGerekir(cariId(), baslik(QStringLiteral("UNVAN")).toString(),
                                         baslik(QStringLiteral("VERGINO")).toString()) &&
        !cariVergiNoIleBul())
        return false;
    // 2.
    if (!fnk_FaturaKontrol())
        return false;
    // 3.
    try {
        // Puts the header into Edit even when nothing changed, so baslikKaydet posts it and the
        // before-post hook runs (number, depot, ETTN).
        adoFaturaList->edit();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return false;
    }
    baslikDurumu();
    if (!bekleyenleriKaydet())
        return false;
    // A header without changes is not written, so nothing else would notice that another user
    // deleted the invoice meanwhile.
    const std::optional<bool> canli = faturabaslik::faturaCanli(faturaId());
    // An empty optional means the check itself failed.
    if (!canli)
        return false;
    if (!*canli) {
        platform::dialogs::showMessage(
            QStringLiteral("Fatura kaydedilemedi.\r") + adoFaturaList->rowGoneMessage(), DialogType::Error);
        return false;
    }
    // 4.
    BTNAcFtHareket();
    toplam->odemeListesi();
    balon(btnFaturaKAYDET, QStringLiteral("Fatura Başarıyla Kaydedildi"));
    DBGCxStokHareket->setFocus();
    m_kaydetTamam = true;
    return true;
}

void TfrmFaturaGiris::btnFaturaKAYDETClick() {
    kaydet();
}

// A successful toolbar save also shows a balloon at its own button.
void TfrmFaturaGiris::btnKaydetToolbarClick() {
    if (kaydet())
        balon(btnKaydet, QStringLiteral("Fatura Başarıyla Kaydedildi"));
}

// Lets the user pick an account. Only a confirmed pick with a row in the picker's dataset is
// copied and posted. The card is reread either way. A saved invoice with an account and an open
// but empty lines dataset then gets its first line started.
void TfrmFaturaGiris::btnCariDegistirClick() {
    if (baslikVar()) {
        tfCariInfo secilen;
        shell::appForm(frmCariSEC1, "frmCariSEC1")->fnk_CariSEC(QString(), false, secilen);
        Query* sec = frmCariSEC1->adoCariSEC;
        if (frmCariSEC1->cbSecimOK->isChecked() && sec != nullptr && sec->isOpen() && !sec->isEmpty()) {
            cariBilgiAktar(sec, true);
            baslikKaydet();
        }
    }
    btnCariBul();
    if (kayitli() && cariId() != 0 && adoStokHareket->isOpen() && adoStokHareket->isEmpty())
        kalem->yeni();
}

// ---- new invoice and type change ---------------------------------------------------------------

void TfrmFaturaGiris::btnYeniFaturaClick() {
    // The unsaved-work question comes first; cancelling it keeps the current invoice.
    if (!kaydedilmemisiSor())
        return;
    fnk_FaturaEKLE(faturabaslik::yeniFatura(), faitYeniEkle);
}

// Starts a new invoice of the menu item's type. It runs only from a saved invoice with an account,
// and only after Yes and the unsaved-work question.
void TfrmFaturaGiris::mnuYeniFaturaClick(int tag) {
    const faturabaslik::FaturaTuru* tur = faturabaslik::faturaTuruOfTag(tag);
    if (tur == nullptr || !kayitli() || cariId() == 0)
        return;
    if (!evetMi(faturabaslik::yeniFaturaSorusu(*tur)) || !kaydedilmemisiSor())
        return;
    fnk_FaturaEKLE(faturabaslik::yeniFatura(tur->islemKodu, tur->iade), faitYeniEkle);
}

void TfrmFaturaGiris::mnuTurDegistirClick(int tag) {
    const faturabaslik::FaturaTuru* tur = faturabaslik::faturaTuruOfTag(tag);
    if (tur == nullptr || !kayitli() || cariId() == 0)
        return;
    // Mended: a question closed without an answer changes nothing; only "Evet" does.
    if (!evetMi(faturabaslik::turDegistirSorusu(*tur)))
        return;
    // The type, the header in the lines and every line recomputed, or none of them: a purchase
    // header over lines still counted as a sale would be two invoices in one.
    const int id = faturaId();
    // kuralVar is true only for a known database kind. For an unknown kind the line recount is
    // skipped and counts as success.
    const bool kuralVar = dbkind::ofConnection(DBConnInfo) != dbkind::Kind::Unknown;
    // A false from the lambda undoes all three steps together. The steps are the header's type,
    // its copy into the lines, and the recount, which must return 1.
    const transaction::YazmaSonucu sonuc = transaction::birIslemde([&] {
        baslikDegeri(QStringLiteral("ISLEMKODU"), tur->islemKodu);
        baslikDegeri(QStringLiteral("IADEFATURASI"), tur->iade);
        if (!baslikKaydet())
            return false;
        const transaction::YazmaSonucu kopya = faturatoplam::baslikKalemlereYaz(*adoFaturaList);
        if (!kopya.ok) {
            if (!kopya.mesaj.isEmpty())
                errorreport::show({kopya.mesaj}, QString());
            return false;
        }
        return !kuralVar || fonkKontrol == nullptr || fonkKontrol->fnk_StokHarGuncelle_FTR(id) == 1;
    });
    if (!sonuc.ok && !sonuc.mesaj.isEmpty())
        errorreport::show({sonuc.mesaj}, QString());
    if (!sonuc.ok) {
        // The screen goes back to what is stored.
        fnk_BaslikAc(id);
        fnk_BaslikYaz(m_duzelt);
        return;
    }
    // On success the whole invoice is reloaded, so the lines and totals match the new type.
    fnk_FaturaYenile();
    fnk_BaslikYaz(m_duzelt);
}

// ---- states ------------------------------------------------------------------------------------

void TfrmFaturaGiris::toolbarEnabled(bool on) {
    // Every tool button but close and copy follows the flag.
    for (QToolButton* b : toolbar_main->findChildren<QToolButton*>())
        if (b != btnKapat && b != btnKopyaOlustur)
            b->setEnabled(on);
}

// Sets the grid's edit mode through the shell and fixes its row height at 35.
void TfrmFaturaGiris::gridModu(platform::grid::GridView* grid, tfIslemTuru mode) {
    shell::setGridEditMode(grid, mode);
    grid->options().dataRowHeight = 35;
    grid->applyOptions();
}

// First re-enables the panels, then narrows them. A sent e-invoice (judged by EFTR_DURUM_YAP)
// locks the toolbar except printing, the grids and panels, swaps the send tab for the info tab,
// shows the warning, and returns. An active e-invoice not yet sent stays editable but also shows
// the warning. Both non-sent cases end with the send tab visible and the info tab hidden.
void TfrmFaturaGiris::fnk_SaltOkunurKontrol() {
    pnlButonlar->show();
    pnlCariBilgi->setEnabled(true);
    btnIrsaliyeYukle->setEnabled(true);
    pnlKalemAyrinti->setEnabled(true);
    pnlBarkod->setEnabled(true);
    const QString uyari = QStringLiteral(
        "Gönderilmiş E-Fatura Arşiv içiresinde yaptığınız değişiklikler GIB te etkin olmayacaktır");
    if (faturabaslik::gonderilmisEFatura(baslik(QStringLiteral("EFTR_DURUM_YAP")).toString())) {
        toolbarEnabled(false);
        // Mended: a sent invoice is exactly one to print; printing changes nothing.
        btnYazdir->setEnabled(true);
        pnlButonlar->hide();
        gridModu(DBGCxStokHareket, itSaltOkunur);
        gridModu(grdIrsaliyeList, itSaltOkunur);
        btnIrsaliyeYukle->setEnabled(false);
        pnlKalemAyrinti->setEnabled(false);
        pnlCariBilgi->setEnabled(false);
        pnlBarkod->hide();
        pnlBarkod->setEnabled(false);
        pgFaturaBaslik->setTabVisible(pgFaturaBaslik->indexOf(tab_efatura_gonder), false);
        pgFaturaBaslik->setTabVisible(pgFaturaBaslik->indexOf(tab_efatura_bilgi), true);
        lblUyari->setText(uyari);
        pnlUyari->show();
        return;
    }
    if (baslik(QStringLiteral("EFATURA_AKTIF")).toBool()) {
        toolbarEnabled(true);
        gridModu(DBGCxStokHareket, itDuzeltEkle);
        gridModu(grdIrsaliyeList, itSadeceDuzelt);
        btnIrsaliyeYukle->setEnabled(true);
        pnlKalemAyrinti->setEnabled(true);
        pnlCariBilgi->setEnabled(true);
        lblUyari->setText(uyari);
        pnlUyari->show();
    }
    pgFaturaBaslik->setTabVisible(pgFaturaBaslik->indexOf(tab_efatura_gonder), true);
    pgFaturaBaslik->setTabVisible(pgFaturaBaslik->indexOf(tab_efatura_bilgi), false);
}

// Applies the saved or unsaved layout. An unsaved invoice gets a disabled toolbar, read-only grids
// and hidden extra tabs. The read-only check runs last, so a sent e-invoice overrides what was
// enabled here. The payment list tab and panel are hidden in both cases.
void TfrmFaturaGiris::tmrFaturaCTRLTimer() {
    tmrFaturaCTRL->stop();
    const bool saved = kayitli();
    toolbarEnabled(saved);
    gridModu(DBGCxStokHareket, saved ? itDuzeltEkle : itSaltOkunur);
    gridModu(grdIrsaliyeList, saved ? itSadeceDuzelt : itSaltOkunur);
    btnIrsaliyeYukle->setEnabled(saved);
    pnlKalemAyrinti->setEnabled(saved);
    // New invoice, e-invoice actions and type change all need a saved invoice.
    for (QWidget* b : std::initializer_list<QWidget*>{btnYeniFatura, btnEFaturaIslem, btnislemturudegistir})
        b->setEnabled(saved);
    for (QWidget* tab : {tab_efatura_gonder, tab_dovizInfo, tab_ekler1, tab_ekler2})
        pgFaturaBaslik->setTabVisible(pgFaturaBaslik->indexOf(tab), saved);
    pgAltBilgi->setTabVisible(pgAltBilgi->indexOf(tab_kalemayrinti), saved);
    pgAltBilgi->setTabVisible(pgAltBilgi->indexOf(tab_odemeliste), false);
    toplam->pnlOdeme->hide();
    if (!saved) {
        toplam->pnlOdeme->setEnabled(false);
        pnlBarkod->hide();
    }
    // Mended: the print menu is reachable once there is an invoice to print.
    btnYazdir->setVisible(saved);
    pnlButonlar->show();
    fnk_SaltOkunurKontrol();
}

// The totals are shown before btnFatKalemUPDATE runs, and the tax, discount and withholding lists
// are refreshed after it.
void TfrmFaturaGiris::tmrBakiyeHesaplaTimer() {
    tmrBakiyeHesapla->stop();
    toplam->goster();
    btnFatKalemUPDATE();
    toplam->vergiIskontoListeleri();
}

// Opening the e-invoice send tab is refused for an unsaved invoice. The jump back is made with the
// tab widget's signals blocked, so this handler is not entered again.
void TfrmFaturaGiris::tabDegisti(int index) {
    if (pgFaturaBaslik->widget(index) != tab_efatura_gonder || kayitli())
        return;
    platform::dialogs::showMessage(QStringLiteral("eFatura/eArşiv işlemi için Fatura Bilgileri Yetersiz "),
                                   DialogType::Warning);
    const QSignalBlocker block(pgFaturaBaslik);
    pgFaturaBaslik->setCurrentWidget(tab_faturabilgileri);
}

// ---- the hidden operations of the tabs ---------------------------------------------------------

void TfrmFaturaGiris::btnOdemeYapClick() {
    // Payment first needs a passing check and a full save; the invoice is then reloaded.
    if (!fnk_FaturaKontrol())
        return;
    if (bekleyenleriKaydet())
        fnk_FaturaYenile();
}

// Asks about the current dispatch note by its number, then breaks its link through
// kuralIrsaliyeBaglantiKopar using its id.
void TfrmFaturaGiris::btnIrsaliyeBaglantiKoparClick() {
    Query* q = adoIrsaliyeList;
    if (!q->isOpen() || q->isEmpty())
        return;
    const QString no = q->value(QStringLiteral("EvrakNo")).toString();
    if (!evetMi(faturatoplam::irsaliyeBaglantiSorusu(no)))
        return;
    kuralIrsaliyeBaglantiKopar(intOf(q->value(QStringLiteral("IRSALIYEID"))), no);
}

// ---- printing ----------------------------------------------------------------------------------

void TfrmFaturaGiris::mnuYazdirClick(const QString& itemText) {
    // An item text not in the list prints nothing.
    for (const auto& [item, sablon] : yazdirSablonlari())
        if (item == itemText) {
            yazdirSablonu(sablon);
            return;
        }
}

void TfrmFaturaGiris::yazdirSablonu(const QString& sablon) {
    if (FrmYazdirDizayn == nullptr)
        return;
    // What is printed is what is stored: the line being typed first, then the totals and
    // breakdowns at once rather than when their timer comes.
    if (!bekleyenleriKaydet())
        return;
    // The timer is stopped before its handler is called directly, so the pending run does not
    // repeat the work.
    tmrBakiyeHesapla->stop();
    tmrBakiyeHesaplaTimer();
    platform::report::Report* report = FrmYazdirDizayn->frxReport1;
    // The path is the print folder plus the template's relative file. A load failure stops before
    // any dataset is bound.
    if (!FrmYazdirDizayn->frxLoadFromFile(report, AktifDizin.dir_Yazdir + sablon))
        return;
    // The report reads the form's own queries under these names; a template refers to the header
    // row as ftrBaslik, for example.
    report->registerDataset(QStringLiteral("ftrBaslik"), adoFaturaList);
    report->registerDataset(QStringLiteral("ftrKalemler"), adoStokHareket);
    report->registerDataset(QStringLiteral("ftrCariBilgi"), adoCariBul);
    report->registerDataset(QStringLiteral("ftrFaturaTutar"), CALCFaturaTutar);
    report->registerDataset(QStringLiteral("ftrKDVListe"), adoKDVListe);
    report->registerDataset(QStringLiteral("ftrIskontoListe"), adoIskontoListe);
    report->registerDataset(QStringLiteral("ftrTevkifatListe"), adoTevkifatListe);
    report->registerDataset(QStringLiteral("ftrIrsaliyeList"), adoIrsaliyeList);
    report->setVariable(QStringLiteral("TarihFiltreOK"), QStringLiteral("'OK'"));
    FrmYazdirDizayn->fnk_Preview(false, QString());
}

// ---- showing, closing, keys --------------------------------------------------------------------

void TfrmFaturaGiris::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    pgAltBilgi->setTabVisible(pgAltBilgi->indexOf(tab_baglihareket), false);
    efatura->stilDosyasi();
    // The first show is skipped because the entry function has just loaded everything. Later shows
    // reload from the database only in Browse.
    if (!m_shownOnce) {
        m_shownOnce = true;
        return;
    }
    // Mended: a header being typed (a new invoice, or changes not saved yet) is not thrown away
    // because its tab came back to the front.
    if (adoFaturaList->state() == Query::State::Browse)
        fnk_FaturaYenile();
}

// Cancelling the unsaved-work question keeps the window open. Otherwise m_shownOnce is reset, so
// the next show counts as the first, and an empty new header is deleted.
void TfrmFaturaGiris::closeEvent(QCloseEvent* event) {
    if (!kaydedilmemisiSor()) {
        event->ignore();
        return;
    }
    m_shownOnce = false;
    efatura->durumGuncelle(false);
    bosBaslikSil();
    QWidget::closeEvent(event);
}

// ---- work being typed when the invoice goes --------------------------------------------------------

bool TfrmFaturaGiris::yaziliyor() {
    // What the open cell editor holds is the line's too.
    kalem->hucreyiYaz();
    // The header counts as typed work in Edit, or in Insert only after the user wrote into it,
    // since a row holding only defaults is nothing to save. Otherwise the lines decide.
    const Query::State b = baslikVar() ? adoFaturaList->state() : Query::State::Inactive;
    if (b == Query::State::Edit || (b == Query::State::Insert && m_baslikYazildi))
        return true;
    return kalem->yaziliyor();
}

// Drops typed work: the lines first, then any header edit or insert, and then the editors show
// what is left.
void TfrmFaturaGiris::yazilaniBirak() {
    kalem->birak();
    if (adoFaturaList->isOpen() && adoFaturaList->isEditing())
        adoFaturaList->cancel();
    baslikGoster();
}

// True means the caller may go on. The QPointer notices the form being destroyed while the modal
// question is open, and that case returns false. Yes returns kaydet's result, No drops the typed
// work and returns true, and cancel returns false.
bool TfrmFaturaGiris::kaydedilmemisiSor() {
    if (!yaziliyor())
        return true;
    QPointer<TfrmFaturaGiris> self(this);
    const int cevap =
        fnk_AskDialog(QStringLiteral("Faturada kaydedilmemiş bilgiler var.\rKaydetmek istiyor musunuz?"),
                      DialogType::Confirmation, platform::dialogs::kEvetHayirIptal);
    if (self == nullptr)
        return false;
    if (cevap == platform::dialogs::mrYes)
        return kaydet(); // a save that did not go through keeps the form and what was typed
    if (cevap == platform::dialogs::mrNo) {
        yazilaniBirak();
        return true;
    }
    return false;
}

// Used before the shell closes the tab: the same question, then removal of an empty new header.
bool TfrmFaturaGiris::kapatilabilir() {
    if (!kaydedilmemisiSor())
        return false;
    bosBaslikSil();
    return true;
}

// A header the form started and stored on the way (a party chosen, a number drawn) that never got
// a line, nor a number the user typed, is no invoice: it goes with its tab, flagged deleted as the
// invoice list deletes one. The count and the delete are one transaction, so a line another user
// added meanwhile keeps it.
void TfrmFaturaGiris::bosBaslikSil() {
    // Only a stored new invoice that this form started and numbered from the counter is
    // considered.
    if (!m_yeniFatura || m_kullaniciNumarasi || !kayitli() || FonkDB == nullptr)
        return;
    const int id = faturaId();
    bool silindi = false;
    const transaction::YazmaSonucu sonuc = transaction::birIslemde([&] {
        // Counts live rows in CARIHAREKET tied to the invoice, either as its own or as payments
        // against it. A failed count rolls the transaction back.
        const auto satirlar = FonkDB->fnk_ExecSQLf(
            QStringLiteral("SELECT COUNT(*) AS N FROM ") + sirketDonemTablosu("CARIHAREKET") +
                QStringLiteral(" WHERE SILINDI=False AND ((FATURAID>0 AND FATURAID=:FATURAID) OR "
                               "(BAGLI_ODENENFATURAID>0 AND BAGLI_ODENENFATURAID=:FATURAID))"),
            Params{{QStringLiteral("FATURAID"), id}});
        if (!satirlar)
            return false;
        if (intOf(satirlar->value(0, QStringLiteral("N"))) != 0)
            return true; // it has lines: it stays
        // silindi records that the delete itself went through, apart from whether the transaction
        // committed.
        const transaction::YazmaSonucu silme = faturaliste::faturaSil(id);
        if (!silme.ok && !silme.mesaj.isEmpty())
            errorreport::show({silme.mesaj}, QString());
        silindi = silme.ok;
        return silme.ok;
    });
    if (!sonuc.ok && !sonuc.mesaj.isEmpty())
        errorreport::show({sonuc.mesaj}, QString());
    if (!silindi || !sonuc.ok)
        return;
    // The form lets go of the deleted invoice; the next one is opened afresh.
    m_yeniFatura = false;
    adoStokHareket->close();
    adoFaturaList->close();
    baslikGoster();
}

// Inside the main form the tab is closed through it, so the tab's own close path runs; a free
// window just closes.
void TfrmFaturaGiris::btnKapatClick() {
    if (frmAnaForm != nullptr && frmAnaForm->fnk_TabFind(this) != nullptr)
        frmAnaForm->fnk_TabForm_Close(this);
    else
        close();
}

// Return or Enter in the number editor moves focus on, and draws a number only if the field was
// empty before the move. In any other filtered widget of this window it just moves focus on. The
// key is consumed in both cases. A mouse press on the depot combo reloads the depot list, and that
// event still goes on.
bool TfrmFaturaGiris::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == edt_evrakno) {
                const bool bos = edt_evrakno->text().isEmpty();
                focusNextChild();
                if (bos)
                    fnk_FaturaNoVer();
                return true;
            }
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window()) {
                focusNextChild();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == cbDepo) {
        depoListesiAc();
    }
    return QWidget::eventFilter(watched, event);
}
