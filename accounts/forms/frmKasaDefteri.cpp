/*
 * Runs the cash, bank or POS book of one account. Two grids list the account's undeleted movements
 * that have a payment code: money in (ISLEMKODU 1, amount in ALACAK) on one side and money out
 * (ISLEMKODU 0, amount in BORC) on the other, ordered by payment date. Plain rows are typed
 * straight into the grids, with defaults set on insert and checks run before each post. Editing,
 * deleting and new full entries go through the payment form, after which the grid reloads at the
 * row concerned. Single-shot timers defer the listing and the balance refresh, and m_bekleyen
 * holds listing back while code sets the date and type controls.
 */
#include "accounts/forms/frmKasaDefteri.h"

#include "accounts/CariBakiye.h"
#include "accounts/CariHareketKural.h"
#include "accounts/CariHareketListe.h"
#include "accounts/KasaBakiye.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaSEC.h"
#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "platform/clock/Clock.h"
#include "platform/db/CellValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "platform/locale/TypedAmount.h"
#include "platform/report/Report.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace formhelpers;
using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::GridView;
using Taraf = kasadefteri::Taraf;

namespace {

// The warning shown when a row button meets a movement whose HAREKETTURKODU is not 0; such rows
// belong to another screen.
const QString kReddi = QStringLiteral("Bu kasa işlemi buradan düzeltilemez. Lütfen İlgili Modüle Gidin");

// The field the user types the amount into.
QString tutarAlani(Taraf t) {
    // Money in is typed into ALACAK and money out into BORC. kayitOncesi copies that side's value
    // into TUTAR, and a new row only counts as a movement while this value is non-zero.
    return t == Taraf::Giren ? QStringLiteral("ALACAK") : QStringLiteral("BORC");
}

} // namespace

namespace kasadefteri {

const QList<DefterRaporu>& raporlar() {
    // Each entry is a menu caption, a template path relative to the print folder, and a flag that
    // is true for the four cash books and false for the four bank books; fnk_Yazdir finds the
    // entry by its menu text.
    static const QList<DefterRaporu> list{
        {QStringLiteral("1. Kasa Defteri"), QStringLiteral("kasabanka/kasa-defteri1.fr3"), true},
        {QStringLiteral("2. Kasa Defteri"), QStringLiteral("kasabanka/kasa-defteri2.fr3"), true},
        {QStringLiteral("1. Kasa Defteri (yatay)"), QStringLiteral("kasabanka/kasa-defteri-yatay1.fr3"),
         true},
        {QStringLiteral("2. Kasa Defteri (yatay)"), QStringLiteral("kasabanka/kasa-defteri-yatay2.fr3"),
         true},
        {QStringLiteral("1. Banka Defteri"), QStringLiteral("kasabanka/banka-defteri1.fr3"), false},
        {QStringLiteral("2. Banka Defteri"), QStringLiteral("kasabanka/banka-defteri2.fr3"), false},
        {QStringLiteral("1. Banka Defteri (yatay)"), QStringLiteral("kasabanka/banka-defteri-yatay1.fr3"),
         false},
        {QStringLiteral("2. Banka Defteri (yatay)"), QStringLiteral("kasabanka/banka-defteri-yatay2.fr3"),
         false},
    };
    return list;
}

const FieldList& defterAlanlari() {
    // Built once, on the first call, in the order the book's SELECT lists its columns after
    // HSB_Unvan; only CARIHAREKETID is marked auto-increment.
    static const FieldList fields = [] {
        FieldList f;
        for (const char* n : {"STOKID",
                              "DEPOID",
                              "CARIHAREKETID",
                              "CARIID",
                              "ISLEMKODU",
                              "ODEMEKODU",
                              "HAREKETTURKODU",
                              "EVRAKNO",
                              "TARIH",
                              "ACIKLAMA",
                              "BORC",
                              "ALACAK",
                              "TUTAR",
                              "PARABIRIMID",
                              "ODEMETARIHI",
                              "KASABANKAID",
                              "KASABANKAADI",
                              "VADETARIHI",
                              "VADEUYARIVER",
                              "GUNONCEUYAR",
                              "SILINDI",
                              "SILINDI_TARIHSAAT",
                              "SAAT",
                              "SILINDI_USERID",
                              "OZELKOD1",
                              "OZELKOD2",
                              "OZELKOD3",
                              "EKACIKLAMA1",
                              "EKACIKLAMA2",
                              "UNVAN",
                              "BAGLI_CARIHAREKETID",
                              "HAREKETTURKODUTXT",
                              "REF_NO",
                              "BAGLI_ODENENFATURAID"}) {
            FieldDesc d;
            d.name = QString::fromLatin1(n);
            d.autoIncrement = d.name == QLatin1String("CARIHAREKETID");
            f.append(d);
        }
        return f;
    }();
    return fields;
}

DefterSorgu defterSQL(const DefterSecim& secim) {
    // Builds the statement for one side. For example, money in on account 5 with no date filter
    // and no currency keeps rows with SILINDI<>#True, OdemeKodu<>0, IslemKodu=1 and KasaBankaID=5,
    // ordered by ODEMETARIHI and then CARIHAREKETID. The account id is written into the text; the
    // currency goes in as a bound parameter.
    DefterSorgu out;
    const QString kart = sirketDonemTablosu("ChKart");
    const QString hareket = sirketDonemTablosu("CARIHAREKET");
    const bool giren = secim.taraf == Taraf::Giren;
    // HSB_Unvan is the party title found by a subquery on the card table, and it is null for a row
    // whose CARIID matches no card. The where/WHERE spellings differ only in case.
    QString s = QStringLiteral("SELECT ") + QStringLiteral("(select Unvan from ") + kart + QLatin1Char(' ') +
                (giren ? QStringLiteral("where ") : QStringLiteral("WHERE ")) + kart +
                QStringLiteral(".CARIID =") + hareket + QStringLiteral(".CARIID) as HSB_Unvan, ");
    s += fnk_SQLFieldList(defterAlanlari());
    s += QStringLiteral(" From ") + hareket + QStringLiteral("  ");
    s += giren ? QStringLiteral("Where SILINDI<>#True and OdemeKodu<>0 and IslemKodu=1 ")
               : QStringLiteral("Where SILINDI<>#True and OdemeKodu<>0 and IslemKodu=0 ");
    s += QStringLiteral(" and KasaBankaID=") + QString::number(secim.kasaBankaID) + QLatin1Char(' ');
    if (secim.tarihFiltre)
        s += QStringLiteral("and (") +
             caribakiye::tarihAraligi(QStringLiteral("ODEMETARIHI"), secim.baslaTarih, secim.bitisTarih) +
             QStringLiteral(") ");
    // A currency value of two characters or fewer, empty included, adds no filter, so every
    // currency is listed.
    if (secim.paraBirimi.size() > 2) {
        s += QStringLiteral("and PARABIRIMID=:PARABIRIMID ");
        out.params.set(QStringLiteral("PARABIRIMID"), secim.paraBirimi);
    }
    s += QStringLiteral(" ORDER BY ODEMETARIHI ASC, CARIHAREKETID ");
    out.sql = s;
    return out;
}

// Any other type gives an empty text, which basliklar then sets as the title.
QString baslik(int kasaBankaTuru) {
    switch (kasaBankaTuru) {
    case kasabakiye::kbtKasa:
        return QStringLiteral("Kasa Defteri");
    case kasabakiye::kbtBanka:
        return QStringLiteral("Banka Defteri");
    case kasabakiye::kbtPos:
        return QStringLiteral("POS Defteri");
    default:
        return {};
    }
}

// The default description of a new grid row, chosen by side and type; for example, money in on a
// bank account gives "Banka Tahsilat". Any other type gives an empty text.
QString yeniSatirAciklamasi(Taraf taraf, int kasaBankaTuru) {
    const bool giren = taraf == Taraf::Giren;
    switch (kasaBankaTuru) {
    case kasabakiye::kbtKasa:
        return giren ? QStringLiteral("Nakit Tahsilat") : QStringLiteral("Nakit Ödeme");
    case kasabakiye::kbtBanka:
        return giren ? QStringLiteral("Banka Tahsilat") : QStringLiteral("Banka Ödeme");
    case kasabakiye::kbtPos:
        return giren ? QStringLiteral("POS Tahsilat") : QStringLiteral("POS Ödeme");
    default:
        return {};
    }
}

} // namespace kasadefteri

TfrmKasaDefteri::TfrmKasaDefteri(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmKasaDefteri"));
    setWindowTitle(kasadefteri::baslik(kasabakiye::kbtKasa));
    // The queries are children of the form, so they live as long as it does. They only get a
    // connection here when FonkDB exists, and the list and grid routines set it again before each
    // opening.
    AdoKasaBankaList = formkit::named(new Query(this), "AdoKasaBankaList");
    adoGirenKasa = formkit::named(new Query(this), "adoGirenKasa");
    adoCikanKasa = formkit::named(new Query(this), "adoCikanKasa");
    adoKasaBakiye = formkit::named(new Query(this), "adoKasaBakiye");
    if (FonkDB != nullptr)
        for (Query* q : {AdoKasaBankaList, adoGirenKasa, adoCikanKasa, adoKasaBakiye})
            q->setConnection(FonkDB->mainConnection());

    // Both timers wait 1000 ms. Starting one again before it fires pushes its single run back, so
    // a burst of saves ends in one balance refresh.
    tmrListe = formhelpers::singleShotTimer(this, "tmrListe", 1000, &TfrmKasaDefteri::tmrListeTimer);
    tmrBakiye = formhelpers::singleShotTimer(this, "tmrBakiye", 1000, &TfrmKasaDefteri::tmrBakiyeTimer);

    // The controls, grids included, must exist before the query hooks below, because their
    // callbacks reach the account list, the type control and the grids.
    buildControls();

    for (Taraf t : {Taraf::Giren, Taraf::Cikan}) {
        Query* q = query(t);
        // Updates find the row by its key; a row another user soft-deleted meanwhile is not
        // written over.
        q->setUpdateCriteria(Query::UpdateCriteria::Key);
        q->setCriteriaFields({QStringLiteral("SILINDI")});
        // Each new row gets its defaults for its side from yeniSatirDegerleri.
        q->setOnNewRecord([this, t] { yeniSatirDegerleri(t); });
        // A new row without an amount is no movement: leaving it gives it up.
        q->setKeepNewRow([q, t] { return floatOf(q->value(tutarAlani(t))) != 0.0; });
        // kayitOncesi runs before every post, and a DbError it throws stops that post.
        q->setBeforePost([this, t] { kayitOncesi(t); });
        // Every successful post on either side restarts the balance timer.
        connect(q, &Query::afterPost, this, [this] { tmrBakiye->start(); });
    }
}

TfrmKasaDefteri::~TfrmKasaDefteri() {
    // The queries are children, freed after this body; their end resets the grids, whose hooks
    // reach into this form. Detach them first.
    for (GridView* g : {dbgCxGirenKasa, dbgCxCikanKasa}) {
        g->model()->setRowEditable({});
        g->model()->setCellHook({});
    }
    // The query callbacks capture this, so they are emptied as well; AdoKasaBankaList and
    // adoKasaBakiye carry no hooks.
    for (Query* q : {adoGirenKasa, adoCikanKasa}) {
        disconnect(q, nullptr, this, nullptr);
        q->setOnNewRecord({});
        q->setBeforePost({});
        q->setKeepNewRow({});
    }
}

Query* TfrmKasaDefteri::query(Taraf taraf) const {
    return taraf == Taraf::Giren ? adoGirenKasa : adoCikanKasa;
}

GridView* TfrmKasaDefteri::grid(Taraf taraf) const {
    return taraf == Taraf::Giren ? dbgCxGirenKasa : dbgCxCikanKasa;
}

int TfrmKasaDefteri::kasaBankaTuru() const {
    // The selected index is the type code itself, because fnk_FormShow1 sets the index from the
    // type it is given; the control's items must therefore stay in kbt order.
    return rdKasaBankaTuru->currentIndex();
}

int TfrmKasaDefteri::kasaBankaID() const {
    // 0 means no account, and the new-row, new-entry and balance routines all stop on it.
    if (!AdoKasaBankaList->isOpen() || AdoKasaBankaList->isEmpty())
        return 0;
    return intOf(AdoKasaBankaList->value(QStringLiteral("KASABANKAID")));
}

// ---- entry and showing -------------------------------------------------------------------------

int TfrmKasaDefteri::fnk_FormShow1(int vKasaID, int vKasaBankaTuru, tfFormAcIT vFormAcIT) {
    // The open mode is ignored, so every call does the same work.
    Q_UNUSED(vFormAcIT)
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_ComboBoxLoad(cbParaBirimi, true);
    // The previous m_bekleyen is kept and restored rather than cleared, so a caller that was
    // already holding listing back still is after this block.
    const bool loading = m_bekleyen;
    m_bekleyen = true; // the settings below fire no listing of their own
    // A type outside the control's items, say 7, falls back to the cash book.
    rdKasaBankaTuru->setCurrentIndex(vKasaBankaTuru >= 0 && vKasaBankaTuru < rdKasaBankaTuru->count()
                                         ? vKasaBankaTuru
                                         : kasabakiye::kbtKasa);
    const shell::AyarStore& ayar = shell::ayarStore();
    const QDate today = platform::clock::today();
    // The date filter and its span come from the settings: with a span of 10 days the start is
    // today minus 10 and the end is today.
    cbTarihAralik->setChecked(ayar.kasaBankaKayitTarihAralik());
    dtBaslangic->setDate(today.addDays(-ayar.kasaBankaTarihFarkGun()));
    dtBitis->setDate(today);
    m_bekleyen = loading;
    basliklar();
    // The account list opens at once, while the grids wait a second for tmrListe.
    kasaBankaListesiAc(vKasaID);
    tmrListe->start();
    // On the run's first call ilkGosterim overrides the settings just applied, turning the filter
    // off and setting a 30-day span.
    if (!m_ilkGosterim)
        ilkGosterim();
    gridAyar();
    if (!isVisible())
        show();
    return 0;
}

void TfrmKasaDefteri::basliklar() {
    const int tur = kasaBankaTuru();
    const QString caption = kasadefteri::baslik(tur);
    setWindowTitle(caption);
    lblBaslik->setText(caption);
    // A cash book uses the cash print menu; bank and POS share the bank menu.
    btnYazdir->setMenu(tur == kasabakiye::kbtKasa ? popKasaYazdir : popBankaYazdir);
    // The main window's tab takes the same caption when it holds this form.
    if (frmAnaForm != nullptr)
        if (TTabSheet* sheet = frmAnaForm->fnk_TabFind(this))
            sheet->setCaption(caption);
}

// The first show of the run: no date filter, the last 30 days in the date fields.
void TfrmKasaDefteri::ilkGosterim() {
    m_ilkGosterim = true;
    const bool loading = m_bekleyen;
    m_bekleyen = true;
    const QDate today = platform::clock::today();
    cbTarihAralik->setChecked(false);
    dtBaslangic->setDate(today.addDays(-30));
    dtBitis->setDate(today);
    m_bekleyen = loading;
    tmrListe->start();
}

void TfrmKasaDefteri::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first show is skipped because fnk_FormShow1, which shows the form, has already queued
    // the listing. Later shows reload each open grid at its current row, or at 0 when the grid is
    // empty or has a pending row.
    if (!m_gosterildi) {
        m_gosterildi = true; // the entry that shows the form first does the first show's work
        return;
    }
    for (Taraf t : {Taraf::Giren, Taraf::Cikan}) {
        Query* q = query(t);
        if (q->isOpen())
            reloadOn(t, q->state() == Query::State::Browse && !q->isEmpty()
                            ? intOf(q->value(QStringLiteral("CARIHAREKETID")))
                            : 0);
    }
    tmrBakiye->start();
    gridAyar();
}

void TfrmKasaDefteri::btnKapatClick() {
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Close(this);
}

// ---- account list and grids --------------------------------------------------------------------

void TfrmKasaDefteri::kasaBankaListesiAc(int kasaID) {
    if (FonkDB == nullptr)
        return;
    kasabakiye::KasaBankaListeSecim secim;
    secim.kasaBankaTuru = kasaBankaTuru();
    secim.kasaBankaID = kasaID;
    AdoKasaBankaList->setConnection(FonkDB->mainConnection());
    // The list is built from the current type and the wanted account; kasaBilgisi then fills the
    // three account labels from it.
    kasabakiye::kasaBankaSorguUygula(AdoKasaBankaList, kasabakiye::kasaBankaListeSQL(secim));
    FonkDB->fnk_tblOPEN(AdoKasaBankaList);
    listeparts::kasaBilgisi(AdoKasaBankaList, lblKasaAdi, lblAdres, lblAciklama);
}

void TfrmKasaDefteri::tmrListeTimer() {
    tmrListe->stop();
    btnListeleClick();
}

void TfrmKasaDefteri::notlar() {
    const QString not_ = cbTarihAralik->isChecked() ? platform::locale::dateToStr(dtBaslangic->date()) +
                                                          QStringLiteral(" tarihinden önce ")
                                                    : QStringLiteral("Tarih Filtresi Yok");
    lblGirenNot->setText(not_);
    lblCikanNot->setText(not_);
}

void TfrmKasaDefteri::btnListeleClick() {
    // Nothing is listed while m_bekleyen holds listing back or while no account is open. The wait
    // cursor covers both grids, and the balance follows through its timer.
    if (m_bekleyen || !AdoKasaBankaList->isOpen() || AdoKasaBankaList->isEmpty())
        return;
    notlar();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gridDoldur(Taraf::Giren);
    gridDoldur(Taraf::Cikan);
    QApplication::restoreOverrideCursor();
    tmrBakiye->start();
}

void TfrmKasaDefteri::gridDoldur(Taraf taraf) {
    if (FonkDB == nullptr)
        return;
    kasadefteri::DefterSecim secim;
    secim.taraf = taraf;
    secim.kasaBankaID = kasaBankaID();
    listeparts::tarihAraligiOku(cbTarihAralik, dtBaslangic, dtBitis, secim.tarihFiltre, secim.baslaTarih,
                                secim.bitisTarih);
    secim.paraBirimi =
        cbParaBirimi->currentIndex() >= 0 ? fnk_ImageComboValue(cbParaBirimi).toString() : QString();
    const kasadefteri::DefterSorgu s = kasadefteri::defterSQL(secim);
    Query* q = query(taraf);
    // A failing statement leaves the grid as it was.
    q->setConnection(FonkDB->mainConnection());
    // The old statement and parameters are kept so that a failing new statement can be undone.
    const QString oldSql = q->sql();
    const platform::db::Params oldParams = q->parameters();
    const bool wasOpen = q->isOpen();
    // A pending insert or edit is cancelled, not posted, before the grid is closed, so unsaved
    // typing in the grid is lost on a relisting.
    if (q->state() == Query::State::Insert || q->state() == Query::State::Edit)
        q->cancel();
    q->close();
    q->setSql(s.sql);
    q->parameters() = s.params;
    // Edits are written to the company-period CARIHAREKET table by CARIHAREKETID, because the
    // result set also carries the computed HSB_Unvan.
    q->setUpdateTable(sirketDonemTablosu("CARIHAREKET"), QStringLiteral("CARIHAREKETID"));
    const bool ok = FonkDB->fnk_tblOPEN(q);
    // Only a grid that was open before is restored; a first listing that fails stays closed and
    // the function returns.
    if (!ok && wasOpen) {
        q->setSql(oldSql);
        q->parameters() = oldParams;
        FonkDB->fnk_tblOPEN(q);
    }
    if (!q->isOpen())
        return;
    // The cursor goes to the newest row, by payment date and then id, and an empty side gets a
    // typing row at once.
    q->last();
    if (q->isEmpty())
        yeniSatir(taraf);
}

void TfrmKasaDefteri::reloadOn(Taraf taraf, int cariHareketId) {
    // Cancels any pending row and reopens the list positioned at cariHareketId through
    // satiriYenile; an empty result gets a fresh typing row, as in gridDoldur.
    Query* q = query(taraf);
    if (FonkDB == nullptr || !q->isOpen())
        return;
    if (q->state() != Query::State::Browse)
        q->cancel();
    listeparts::satiriYenile(q, QStringLiteral("CARIHAREKETID"), cariHareketId);
    if (q->isOpen() && q->isEmpty())
        yeniSatir(taraf);
}

// ---- inline entry ------------------------------------------------------------------------------

void TfrmKasaDefteri::yeniSatir(Taraf taraf) {
    Query* q = query(taraf);
    // A typing row is added only to an open, browsing grid of a selected account, so each side
    // holds at most one pending row.
    if (!q->isOpen() || q->state() != Query::State::Browse || kasaBankaID() == 0)
        return;
    try {
        q->append();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    GridView* g = grid(taraf);
    // The grid model gets a matching row, and the cursor goes to its amount column so the user
    // types the amount first; a negative row number moves nothing.
    const int row = g->model()->insertRow();
    if (row >= 0)
        g->table()->setCurrentIndex(g->model()->index(row, g->model()->columnOfField(tutarAlani(taraf))));
}

void TfrmKasaDefteri::yeniSatirDegerleri(Taraf taraf) {
    Query& row = *query(taraf);
    // kural6_YeniSatir sets the common defaults with the default currency, and the payment date
    // then starts as the TARIH it set.
    carihareket::kural6_YeniSatir(row, carihareket::ParaBirimiKaynagi::Varsayilan);
    const QVariant bugun = row.value(QStringLiteral("TARIH"));
    row.setValue(QStringLiteral("ODEMETARIHI"), bugun);
    // The payment code is the account's KASABANKATURU, or the selected type when the list is
    // closed or empty; a bank account's row therefore gets the bank code.
    row.setValue(QStringLiteral("ODEMEKODU"),
                 AdoKasaBankaList->isOpen() && !AdoKasaBankaList->isEmpty()
                     ? intOf(AdoKasaBankaList->value(QStringLiteral("KASABANKATURU")))
                     : kasaBankaTuru());
    row.setValue(QStringLiteral("ISLEMKODU"), taraf == Taraf::Giren ? 1 : 0);
    row.setValue(QStringLiteral("CARIID"), 0);
    row.setValue(QStringLiteral("ACIKLAMA"), kasadefteri::yeniSatirAciklamasi(taraf, kasaBankaTuru()));
    row.setValue(QStringLiteral("KASABANKAID"), kasaBankaID());
    row.setValue(QStringLiteral("KASABANKAADI"), AdoKasaBankaList->isOpen() && !AdoKasaBankaList->isEmpty()
                                                     ? AdoKasaBankaList->value(QStringLiteral("KASABANKAADI"))
                                                     : QVariant(QString()));
}

void TfrmKasaDefteri::kayitOncesi(Taraf taraf) {
    Query& row = *query(taraf);
    // m_red holds the text of this refusal so that kaydet, which catches the same DbError, does
    // not show it a second time.
    m_red.clear();
    const double tutar = floatOf(row.value(tutarAlani(taraf)));
    // The amount the row will store, checked as the payment form checks it; the refusal is shown
    // here, as the grid leaving the row shows no failure of its own.
    if (const QString hata = platform::locale::amountError(tutar); !hata.isEmpty()) {
        m_red = hata;
        platform::dialogs::showMessage(hata, DialogType::Warning);
        throw DbError(hata);
    }
    // TUTAR always mirrors the typed side's amount: 250 typed into ALACAK stores a TUTAR of 250.
    row.setValue(QStringLiteral("TUTAR"), tutar);
    // A row without a payment date keeps its own date rather than losing it.
    if (!platform::db::isNullCell(row.value(QStringLiteral("ODEMETARIHI"))))
        row.setValue(QStringLiteral("TARIH"), row.value(QStringLiteral("ODEMETARIHI")));
    carihareket::kural2_EvrakNo(row);
}

// Which rows the grids let the user type into: plain cash/bank rows, not staff payments or the
// payments of an invoice, which belong to their own screens.
bool TfrmKasaDefteri::satirDuzenlenebilir(Taraf taraf, int sourceRow) const {
    const Query* q = query(taraf);
    const int fTur = q->fieldIndex(QStringLiteral("HAREKETTURKODU"));
    const int fFatura = q->fieldIndex(QStringLiteral("BAGLI_ODENENFATURAID"));
    // A grid missing either column lets no row be typed into.
    if (fTur < 0 || fFatura < 0)
        return false;
    // A row with HAREKETTURKODU 50, or with any non-zero BAGLI_ODENENFATURAID, stays read-only.
    return intOf(q->cell(sourceRow, fTur)) == 0 && intOf(q->cell(sourceRow, fFatura)) == 0;
}

// Posts the grid's pending row; a new row without an amount is given up. False after a failure,
// which has been shown.
bool TfrmKasaDefteri::kaydet(Taraf taraf) {
    Query* q = query(taraf);
    if (!q->isOpen())
        return true;
    // An unfinished new row with a zero amount is dropped, and this counts as success.
    if (q->state() == Query::State::Insert && floatOf(q->value(tutarAlani(taraf))) == 0.0) {
        q->cancel();
        return true;
    }
    if (q->state() != Query::State::Edit && q->state() != Query::State::Insert)
        return true;
    try {
        q->post();
    } catch (const DbError& e) {
        // A refusal that kayitOncesi has already shown carries the same message and is not shown
        // again.
        if (m_red != e.message())
            platform::dialogs::showMessage(e.message(), DialogType::Error);
        m_red.clear();
        return false;
    }
    return true;
}

void TfrmKasaDefteri::btnKaydetClick() {
    // Both sides are posted even when the first fails. The success note appears only when both
    // succeed, and the balance refresh is queued either way.
    const bool giren = kaydet(Taraf::Giren);
    const bool cikan = kaydet(Taraf::Cikan);
    if (giren && cikan)
        platform::dialogs::showMessage(QStringLiteral("İşlemler Başarıyla Kaydededildi."),
                                       DialogType::Information);
    tmrBakiye->start();
}

// ---- row buttons -------------------------------------------------------------------------------

// The current row of the grid when a row button may act on it: a stored row of type 0. A pending
// new row is the row the user means: it is given up and nothing else is touched.
bool TfrmKasaDefteri::butonSatiri(Taraf taraf, int& hareketId) {
    Query* q = query(taraf);
    if (!q->isOpen())
        return false;
    // A pending new row is cancelled and the button does nothing more; a Delete on a typing row,
    // for example, only clears that row.
    if (q->state() == Query::State::Insert) {
        q->cancel();
        return false;
    }
    // Unsaved edits of a stored row are dropped before the row is handed on.
    if (q->state() == Query::State::Edit)
        q->cancel();
    if (q->isEmpty())
        return false;
    // Staff and other typed movements are refused here. Invoice payments of type 0 pass this check
    // and are refused by the payment form itself.
    if (intOf(q->value(QStringLiteral("HAREKETTURKODU"))) != 0) {
        platform::dialogs::showMessage(kReddi, DialogType::Warning);
        return false;
    }
    hareketId = intOf(q->value(QStringLiteral("CARIHAREKETID")));
    return hareketId != 0;
}

void TfrmKasaDefteri::btnDuzeltClick(Taraf taraf) {
    int id = 0;
    if (!butonSatiri(taraf, id))
        return;
    Query* q = query(taraf);
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    // The form runs modally in edit mode with the row's account, id, party and payment code. When
    // it closes, the grid reloads at the same row and the balance is queued.
    frmKasaBankaOdeme->fnk_KBOdeme(intOf(q->value(QStringLiteral("KASABANKAID"))), id,
                                   intOf(q->value(QStringLiteral("CARIID"))),
                                   intOf(q->value(QStringLiteral("ODEMEKODU"))), faitDuzelt);
    reloadOn(taraf, id);
    tmrBakiye->start();
}

void TfrmKasaDefteri::btnSilClick(Taraf taraf) {
    int id = 0;
    if (!butonSatiri(taraf, id))
        return;
    // The question names the side; the payment form deletes without asking, so this is the only
    // confirmation.
    const QString soru = taraf == Taraf::Giren
                             ? QStringLiteral("GİREN KASA HAREKETİNİ SİLMEK İSTİYOR MUSUNUZ?.\r")
                             : QStringLiteral("ÇIKAN KASA HAREKETİNİ SİLMEK İSTİYOR MUSUNUZ?.\r");
    if (!evetMi(soru))
        return;
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    // The movement is only marked deleted, and because the list leaves out SILINDI rows, the
    // reload no longer shows it.
    frmKasaBankaOdeme->fnk_KBankHarSIL(id);
    reloadOn(taraf, id);
    tmrBakiye->start();
}

void TfrmKasaDefteri::btnUnvanClick(Taraf taraf) {
    Query* q = query(taraf);
    if (!q->isOpen())
        return;
    // A stored row must be one the grid lets the user edit, while a pending insert or edit is
    // always allowed.
    if (q->state() == Query::State::Browse && (q->isEmpty() || !satirDuzenlenebilir(taraf, q->recNo())))
        return;
    tfCariInfo secilen;
    shell::appForm(frmCariSEC1, "frmCariSEC1")->fnk_CariSEC(QString(), false, secilen);
    Query* sec = frmCariSEC1->adoCariSEC;
    // Nothing changes unless the selection form was confirmed and its query has a current party.
    if (!frmCariSEC1->cbSecimOK->isChecked() || sec == nullptr || !sec->isOpen() || sec->isEmpty())
        return;
    try {
        if (q->state() == Query::State::Browse)
            q->edit();
        q->setValue(QStringLiteral("CARIID"), intOf(sec->value(QStringLiteral("CARIID"))));
        q->setValue(QStringLiteral("UNVAN"), sec->value(QStringLiteral("UNVAN")));
        // HSB_Unvan is set too, so the grid shows the title without a relisting.
        q->setValue(QStringLiteral("HSB_Unvan"), sec->value(QStringLiteral("UNVAN")));
        // A new row still waits for its amount; it is posted when the user leaves it.
        if (q->state() == Query::State::Insert && floatOf(q->value(tutarAlani(taraf))) == 0.0) {
            grid(taraf)->model()->calculatedChanged();
            return;
        }
        // A stored row, or a new row that has an amount, is posted at once and passes through
        // kayitOncesi.
        q->post();
    } catch (const DbError& e) {
        // On failure an edit is undone, while a new row stays pending for the user to finish.
        if (q->state() == Query::State::Edit)
            q->cancel();
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
}

// ---- new entry through the payment form ---------------------------------------------------------

void TfrmKasaDefteri::btnYeniEkleClick() {
    if (kasaBankaID() == 0)
        return;
    // kalan keeps each side's current row id, money in at index 0 and money out at index 1, so the
    // side the new entry did not touch comes back at the same row.
    int kalan[2] = {0, 0};
    for (Taraf t : {Taraf::Giren, Taraf::Cikan}) {
        Query* q = query(t);
        if (q->isOpen() && q->state() != Query::State::Browse)
            q->cancel();
        if (q->isOpen() && !q->isEmpty())
            kalan[t == Taraf::Giren ? 0 : 1] = intOf(q->value(QStringLiteral("CARIHAREKETID")));
    }
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    const tfCariHarInfo out = frmKasaBankaOdeme->fnk_KBOdeme(
        kasaBankaID(), 0, 0, intOf(AdoKasaBankaList->value(QStringLiteral("KASABANKATURU"))), faitYeniEkle);
    // A non-zero ch_IslemKodu means money in, so the in grid reloads at the new row and takes
    // focus; otherwise the out grid does.
    if (out.ch_IslemKodu != 0) {
        reloadOn(Taraf::Cikan, kalan[1]);
        reloadOn(Taraf::Giren, out.ch_CariHareketID);
        dbgCxGirenKasa->table()->setFocus();
    } else {
        reloadOn(Taraf::Cikan, out.ch_CariHareketID);
        reloadOn(Taraf::Giren, kalan[0]);
        dbgCxCikanKasa->table()->setFocus();
    }
    tmrBakiye->start();
}

void TfrmKasaDefteri::btnDegistirClick() {
    shell::appForm(frmKasaSEC, "frmKasaSEC");
    // Index 0 is never used: types 1 to 3 pick their own name, and any other type asks for a cash
    // account. Type 2, for example, opens the chooser for "Banka". The chosen id then reopens the
    // book with the same type.
    static const QString adlar[] = {QStringLiteral("Kasa"), QStringLiteral("Kasa"), QStringLiteral("Banka"),
                                    QStringLiteral("Pos")};
    const int tur = kasaBankaTuru();
    const int id = frmKasaSEC->fnk_ShowForm(adlar[tur >= 1 && tur <= 3 ? tur : 1]);
    fnk_FormShow1(id, tur, faitDefault);
}

// ---- balance -----------------------------------------------------------------------------------

void TfrmKasaDefteri::tmrBakiyeTimer() {
    tmrBakiye->stop();
    fnk_Bakiye();
}

void TfrmKasaDefteri::fnk_Bakiye() {
    // No balance is shown without an account, and the balance query uses the same date filter as
    // the grids.
    if (FonkDB == nullptr || kasaBankaID() == 0)
        return;
    listeparts::listeyiAc(adoKasaBakiye,
                          kasabakiye::kasaBakiyeSQL(kasaBankaID(), cbTarihAralik->isChecked(),
                                                    dtBaslangic->date(), dtBitis->date()),
                          {});
    const bool any = adoKasaBakiye->isOpen() && !adoKasaBakiye->isEmpty();
    if (any)
        adoKasaBakiye->first();
    // Positive and negative amounts both use the grouped two-decimal format, followed by the row's
    // currency; with no balance row both labels are cleared.
    const QString format = QStringLiteral(",0.00;-,0.00");
    const auto head = [&](const char* field) {
        if (!any)
            return QString();
        return carihareket::tutarText(format, floatOf(adoKasaBakiye->value(QString::fromLatin1(field)))) +
               QLatin1Char(' ') + adoKasaBakiye->value(QStringLiteral("PARABIRIMID")).toString();
    };
    lblGirenOnceki->setText(head("HSB_ONCEKIBAKIYEGIREN"));
    lblCikanOnceki->setText(head("HSB_ONCEKIBAKIYECIKAN"));
}

// ---- printing ----------------------------------------------------------------------------------

void TfrmKasaDefteri::fnk_Yazdir(const QString& menuText) {
    const kasadefteri::DefterRaporu* def = raporOf(kasadefteri::raporlar(), menuText);
    // An unknown menu text, or no print designer, does nothing.
    if (def == nullptr || FrmYazdirDizayn == nullptr)
        return;
    for (Taraf t : {Taraf::Giren, Taraf::Cikan}) {
        if (query(t)->state() == Query::State::Insert)
            query(t)->cancel(); // the empty typing row is no movement to print
        // cxFilterToADOQuery is called with true for both sides before the report, and with false
        // after it, whether or not the template loaded.
        if (Fonk != nullptr)
            Fonk->cxFilterToADOQuery(grid(t), query(t), {}, true);
    }
    platform::report::Report* report = FrmYazdirDizayn->frxReport1;
    // The template path is the print folder plus the entry's relative path. The report reads both
    // grids, the balance and the account list under the dataset names registered below.
    if (FrmYazdirDizayn->frxLoadFromFile(report, AktifDizin.dir_Yazdir + def->sablon)) {
        report->registerDataset(QStringLiteral("kasadef_giren"), adoGirenKasa);
        report->registerDataset(QStringLiteral("kasadef_cikan"), adoCikanKasa);
        report->registerDataset(QStringLiteral("kasadef_bakiye"), adoKasaBakiye);
        report->registerDataset(QStringLiteral("kasadef_kasalist"), AdoKasaBankaList);
        // The account's own currency is passed to the report variables, and it is empty when no
        // account is open.
        const QString pb = AdoKasaBankaList->isOpen() && !AdoKasaBankaList->isEmpty()
                               ? AdoKasaBankaList->value(QStringLiteral("TT_PARABIRIMID")).toString()
                               : QString();
        for (const carihareket::RaporDegisken& v :
             carihareket::raporDegiskenleri(cbTarihAralik->isChecked(), dtBaslangic->date(), dtBitis->date(),
                                            false, pb, ProgramInfo.paraBirimInfo.ParaBirimID))
            report->setVariable(v.name, v.expression);
        FrmYazdirDizayn->fnk_Preview(false, {});
    }
    if (Fonk != nullptr)
        for (Taraf t : {Taraf::Giren, Taraf::Cikan})
            Fonk->cxFilterToADOQuery(grid(t), query(t), {}, false);
}
