/*
 * Lists invoice headers of one kind in a grid and drives every action on the current row. A 200 ms
 * timer set off by showing the form, typing in the search field or finishing the status walk runs
 * the search: it builds a filter from the controls, opens adoFaturaList from the statement
 * listeSql returns, fills in missing totals and opens the query again. Each row action checks
 * satirVar, reads fields of adoFaturaList's current row, then calls yenidenYukle to reload and
 * keep that row by FATURAID. m_tumDurum keeps status refreshes from overlapping, m_kapandi stops
 * the status walk once the form closes, and QPointer checks follow the calls that may run an event
 * loop.
 */
#include "invoices/forms/frmFaturaListe.h"

#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaBaslik.h"
#include "invoices/FaturaListe.h"
#include "invoices/FaturaToplam.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/clock/Clock.h"
#include "platform/db/CellValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/locale/FormatFloat.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmGrupList.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <vector>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace {

// Column layout file: gridAyarlari loads it with "YUKLE" and closeEvent saves it with "KAYDET".
const QString kLayoutFile = QStringLiteral("fatura-listesi1.ini");
// Calculated field added to the query in the constructor; it has the same name as the E-DÖNÜŞÜM
// column's field in kolonlar, so the grid shows the computed text.
const QString kEDonusum = QStringLiteral("CALC_EDONUSUM");
// Format of the footer sums only; the cells themselves use the user's amount format from the
// settings.
const QString kFooterFormat = QStringLiteral("###,###,##0.00");

using formhelpers::intOf;

// Turns a cell value into text, passing an empty QString to fnk_VarToStrDef as the default.
QString textOf(const QVariant& v) {
    return fnk_VarToStrDef(v, QString());
}

// Passes the field to shell::gridColumn as Latin-1 text and then sets the visibility; columns are
// visible unless told otherwise.
GridColumn column(const char* field, const QString& caption, int width, bool visible = true) {
    GridColumn c = shell::gridColumn(caption, QString::fromLatin1(field), width, true);
    c.visible = visible;
    return c;
}

// Docks the invoice entry as a tab and opens the invoice in it, new or to edit.
void faturaGirisiniAc(const tfFaturaBaslik& fatura, tfFormAcIT mod) {
    TfrmFaturaGiris* form = shell::appForm(frmFaturaGiris, "frmFaturaGiris");
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Show(form, true);
    // faitYeniEkle opens a new invoice; any other mode opens the given one for editing. The tab is
    // docked only when the main form exists.
    if (mod == faitYeniEkle)
        form->fnk_FaturaEKLE(fatura, mod);
    else
        form->fnk_FaturaDUZELT(fatura, mod);
}

// The visible columns in their order, then the hidden ones the user may show. The ids, the
// deletion fields and the other internal columns are in the dataset only, never offered.
QList<GridColumn> kolonlar(bool iade) {
    const shell::AyarStore& ayar = shell::ayarStore();
    const QString tutar = ayar.tutarFormati();
    // Amount columns are 100 wide and use the user's amount format, captured by reference from
    // tutar.
    auto amount = [&](const char* field, const QString& caption, bool visible = true) {
        GridColumn c = column(field, caption, 100, visible);
        c.displayFormat = tutar;
        return c;
    };
    GridColumn durum = column("EFTR_DURUM_YAP", QStringLiteral("E-FATURA"), 80);
    GridColumn edonusum = column("CALC_EDONUSUM", QStringLiteral("E-DÖNÜŞÜM"), 80);
    // Marked calculated because its value comes from the query's onCalcFields and not from the
    // SQL.
    edonusum.calculated = true;
    GridColumn islem = column("ISLEMKODU", QStringLiteral("İŞLEM TÜRÜ"), 110);
    islem.kind = ColumnKind::Lookup;
    // Lookup texts exist for codes 0 and 1 only and depend on the return flag, so the columns must
    // be rebuilt when that flag changes, as gridAyarlari does.
    for (int kod : {0, 1})
        islem.lookupItems.append({kod, faturaliste::islemTuruGosterimi(kod, iade)});
    GridColumn tarih = column("TARIH", QStringLiteral("TARİH"), 80);
    tarih.displayFormat = ayar.tarihFormatiQt();
    GridColumn saat = column("SAAT", QStringLiteral("SAAT"), 60, false);
    saat.displayFormat = ayar.saatFormatiQt();
    GridColumn net = amount("CALC_NETTUTAR", QStringLiteral("NET TUTAR"));
    // Only the net and tax columns carry footer sums.
    net.summary = SummaryKind::Sum;
    net.summaryFormat = kFooterFormat;
    GridColumn kdv = amount("CALC_TOPKDVTUTAR", QStringLiteral("VERGİ TOPLAMI"));
    kdv.summary = SummaryKind::Sum;
    kdv.summaryFormat = kFooterFormat;
    GridColumn aktif = column("EFATURA_AKTIF", QStringLiteral("EFATURA_AKTIF"), 60, false);
    aktif.kind = ColumnKind::Check;
    GridColumn uyari = column("VADEUYARIVER", QStringLiteral("VADEUYARIVER"), 60, false);
    uyari.kind = ColumnKind::Check;
    GridColumn irsaliye = column("IRSALIYEYERINEGECER", QStringLiteral("IRSALIYEYERINEGECER"), 60, false);
    irsaliye.kind = ColumnKind::Check;
    GridColumn vade = column("VADETARIHI", QStringLiteral("VADETARIHI"), 80, false);
    vade.displayFormat = ayar.tarihFormatiQt();
    // Narrow blank column, kept out of sorting and filtering.
    GridColumn bos = column("HSB_BOS", QStringLiteral(" "), 10);
    bos.sorting = false;
    bos.filtering = false;
    // The caption falls back to the field name. Captions are read as UTF-8 because they contain
    // Turkish letters.
    auto hidden = [](const char* field, const char* caption = nullptr) {
        return column(field, caption ? QString::fromUtf8(caption) : QString::fromLatin1(field), 100, false);
    };
    // This order is the order in which the columns are handed to the grid; the hidden columns come
    // after the visible ones.
    return {durum,
            edonusum,
            column("EFTR_DURUM_CODE", QStringLiteral("E-DURUM"), 70),
            column("EFATURA_ETTN", QStringLiteral("EFATURA ETTN"), 150),
            column("EFATURA_SENARYO", QStringLiteral("SENARYO"), 100),
            column("EFATURA_FATURATIPKODU", QStringLiteral("FATURATIP"), 90),
            islem,
            column("EvrakNo", QStringLiteral("FATURA NO"), 100),
            tarih,
            column("Unvan", QStringLiteral(" FİRMA ÜNVAN/ ADI"), 250),
            net,
            column("PARABIRIMID", QStringLiteral("PB"), 40),
            amount("CALC_ODENENTUTAR", QStringLiteral("ÖDENEN TUTAR")),
            kdv,
            amount("CALC_TOPISKTUTAR", QStringLiteral("İSKONTO TOPLAMI")),
            amount("CALC_TOPTEVKIFAT", QStringLiteral("TEVKİFAT TOPLAMI")),
            amount("CALC_TOPKDVTUTAR_BRUT", QStringLiteral("BRÜT VERGİ")),
            column("JNCR_CHKODUTXT", QStringLiteral("CARİ KODU"), 90),
            hidden("ACIKLAMA"),
            hidden("ADRES1"),
            hidden("SEHIR1"),
            hidden("ILCE1"),
            hidden("VERGINO"),
            hidden("VERGIDAIRESI"),
            hidden("DEPOADI"),
            aktif,
            vade,
            uyari,
            hidden("GUNONCEUYAR"),
            hidden("JNCR_ADRES1", "CARİ ADRES"),
            hidden("JNCR_SEHIR1", "CARİ ŞEHİR"),
            hidden("JNCR_ILCE1", "CARİ İLÇE"),
            hidden("JNCR_TEL1", "CARİ TEL1"),
            hidden("JNCR_TEL2", "CARİ TEL2"),
            hidden("JNCR_TEL3", "CARİ TEL3"),
            hidden("JNCR_TEL4", "CARİ TEL4"),
            hidden("JNCR_VERGIDAIRESI", "CARİ VERGİ D."),
            hidden("JNCR_VERGINO", "CARİ VERGİ NO"),
            hidden("JNCR_TCKIMLIK", "CARİ TC KİMLİK"),
            hidden("JNCR_EPOSTA", "CARİ E-POSTA"),
            hidden("JNCR_OZELKOD1", "CARİ ÖZEL KOD"),
            hidden("JNCR_OZELKOD2", "CARİ ÖZEL KOD 2"),
            hidden("JNCR_OZELKOD3", "CARİ ÖZEL KOD 3"),
            hidden("JNCR_EKACIKLAMA", "CARİ EK AÇIKLAMA"),
            hidden("MERSISNO"),
            hidden("TICSICILNO"),
            irsaliye,
            hidden("EFATURA_NOTE"),
            hidden("FATURA_NOTE"),
            hidden("OZELKOD1"),
            hidden("OZELKOD2"),
            hidden("OZELKOD3"),
            saat,
            hidden("JNCR_UNVAN", "KAYITLI CARİ UNVAN"),
            bos};
}

} // namespace

TfrmFaturaListe::TfrmFaturaListe(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmFaturaListe"));
    setWindowTitle(QStringLiteral("Fatura Listesi"));

    adoFaturaList = formkit::named(new Query(this), "adoFaturaList");
    // EDonusum text is recomputed on every calc from EFATURA_AKTIF (non-zero means active) and the
    // scenario text.
    adoFaturaList->addCalculatedField(kEDonusum, QMetaType::QString);
    adoFaturaList->setOnCalcFields([](Query& q) {
        q.setValue(kEDonusum, faturaliste::edonusumMetni(intOf(q.value(QStringLiteral("EFATURA_AKTIF"))) != 0,
                                                         textOf(q.value(QStringLiteral("EFATURA_SENARYO")))));
    });

    // The search is delayed by 200 ms; tmrAramaBaslatTimer is the handler and stops the timer
    // itself first.
    tmrAramaBaslat =
        formhelpers::singleShotTimer(this, "tmrAramaBaslat", 200, &TfrmFaturaListe::tmrAramaBaslatTimer);

    // Must run before setColumns, since DBGCxFaturaList and the other controls are created there
    // and start out null.
    buildControls();
    DBGCxFaturaList->setColumns(kolonlar(false));
    // Columns are rebuilt here only while the form is visible, because showEvent rebuilds them
    // anyway. The search always runs at once, with no delay.
    connect(cbIadeFaturalari, &QCheckBox::toggled, this, [this] {
        if (isVisible())
            gridAyarlari();
        tmrAramaBaslatTimer();
    });
}

TfrmFaturaListe::~TfrmFaturaListe() = default;

int TfrmFaturaListe::islemKodu() const {
    // A checked purchase button gives 1, anything else gives 0 (sales).
    return rdAlis->isChecked() ? 1 : 0;
}

bool TfrmFaturaListe::iadeFaturasi() const {
    return cbIadeFaturalari->isChecked();
}

// ---- showing and closing -----------------------------------------------------------------------

int TfrmFaturaListe::fnk_ShowForm(int vIslemKodu, bool vIadeFaturasi) {
    (vIslemKodu == 1 ? rdAlis : rdSatis)->setChecked(true);
    // The radio captions depend on the return flag as well as on the kind.
    rdSatis->setText(faturaliste::turAdi(0, vIadeFaturasi));
    rdAlis->setText(faturaliste::turAdi(1, vIadeFaturasi));
    // toggled fires only when the state changes, and then the handler above searches at once.
    cbIadeFaturalari->setChecked(vIadeFaturasi);
    const QString baslik =
        vIadeFaturasi ? QStringLiteral("İade Faturaları") : QStringLiteral("Fatura Listesi");
    setWindowTitle(baslik);
    // The tab caption changes only when fnk_TabFind finds this form already docked.
    if (frmAnaForm != nullptr)
        if (TTabSheet* sheet = frmAnaForm->fnk_TabFind(this))
            sheet->setCaption(baslik);
    m_kapandi = false;
    show();
    return 0;
}

void TfrmFaturaListe::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_kapandi = false;
    // The date range is set on the first show only, so later shows keep the user's choice: today's
    // month from the 1st to its last day, e.g. the 1st to the 30th in a 30-day month. The date
    // filter starts unchecked.
    if (m_ilkGosterim) {
        m_ilkGosterim = false;
        const QDate bugun = platform::clock::today();
        CBFiltreKayitTarih->setChecked(false);
        EDTBaslaTarih->setDate(QDate(bugun.year(), bugun.month(), 1));
        EdtBitisTarih->setDate(QDate(bugun.year(), bugun.month(), bugun.daysInMonth()));
    }
    // Columns and options are applied again on each show; the search then waits for the timer.
    gridAyarlari();
    tmrAramaBaslat->start();
}

void TfrmFaturaListe::gridAyarlari() {
    platform::grid::GridView* g = DBGCxFaturaList;
    // Columns are rebuilt for the current return flag before the saved layout is loaded onto them.
    g->setColumns(kolonlar(iadeFaturasi()));
    // Layout, read-only mode and skin are applied only when Fonk exists; the options below are
    // applied in every case.
    if (Fonk != nullptr) {
        Fonk->CxIniKaydetYukle(g, kLayoutFile, QStringLiteral("YUKLE"));
        Fonk->CxDuzenleme(g, itSaltOkunur);
        Fonk->fnk_CxGridSkin(g, QString());
    }
    platform::grid::GridOptions& o = g->options();
    o.dataRowHeight = 25;
    o.headerHeight = 28;
    o.showIndicator = true;
    o.showFooter = true;
    o.findPanelOnDemand = true;
    o.findPanelAtBottom = true;
    g->applyOptions();
    g->table()->setShowGrid(true);
}

void TfrmFaturaListe::closeEvent(QCloseEvent* event) {
    // The flag is set first, so a running status walk stops after its current row. The timer is
    // stopped so no search runs after closing, then the layout is saved.
    m_kapandi = true;
    tmrAramaBaslat->stop();
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(DBGCxFaturaList, kLayoutFile, QStringLiteral("KAYDET"));
    QWidget::closeEvent(event);
}

void TfrmFaturaListe::btnKapatClick() {
    // Closing goes through the main form's tab handling; without a main form the button does
    // nothing.
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Close(this);
}

bool TfrmFaturaListe::eventFilter(QObject* watched, QEvent* event) {
    // Events are only observed: the base result is returned, so the edit and the combo still get
    // them.
    if (watched == EdtAraBul && event->type() == QEvent::KeyRelease) {
        aramaBaslat();
    } else if (watched == cbAra_GrupList && event->type() == QEvent::MouseButtonPress) {
        // The group list is refreshed on the mouse press, before the combo opens.
        listeparts::grupListesiniTazele(cbAra_GrupList);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the search --------------------------------------------------------------------------------

void TfrmFaturaListe::aramaBaslat() {
    // The timer is not restarted while it is waiting, so keys pressed within the 200 ms join the
    // search already pending and do not push it back.
    if (!tmrAramaBaslat->isActive())
        tmrAramaBaslat->start();
}

void TfrmFaturaListe::btnListeleClick() {
    // Runs the search at once, without the delay.
    tmrAramaBaslatTimer();
}

void TfrmFaturaListe::tmrAramaBaslatTimer() {
    // Stopped first so a pending tick does not run the same search a second time.
    tmrAramaBaslat->stop();
    if (FonkDB == nullptr)
        return;
    faturaliste::Filtre f;
    f.islemKodu = islemKodu();
    f.iade = iadeFaturasi();
    f.aramaMetni = EdtAraBul->text();
    // Fields are passed as their positions in the list, and only the checked ones.
    for (int i = 0; i < cbara_alanlist->count(); ++i)
        if (cbara_alanlist->item(i)->checkState() == Qt::Checked)
            f.alanlar.append(i);
    // OR only when the combo's value text is "OR"; any other value means AND.
    f.veya = fnk_ImageComboValue(cbara_AndOr).toString() == QLatin1String("OR");
    // No group chosen gives 0.
    f.grupId = fnk_VarToIntDef(fnk_ImageComboValue(cbAra_GrupList), 0);
    // Dates are always passed; the group box's check state says whether they apply.
    f.tarihAraligi = CBFiltreKayitTarih->isChecked();
    f.baslaTarih = EDTBaslaTarih->date();
    f.bitisTarih = EdtBitisTarih->date();
    const faturaliste::Sorgu s = faturaliste::listeSql(f);

    // The query is closed before its connection, SQL and parameters change; the parameters are
    // replaced as a whole.
    adoFaturaList->close();
    adoFaturaList->setConnection(FonkDB->mainConnection());
    adoFaturaList->setSql(s.sql);
    adoFaturaList->parameters() = s.params;
    // When the first open succeeds and toplamlariTamamla wrote any totals, the query is opened
    // again so the rows show those totals. A failed first open writes nothing.
    if (FonkDB->fnk_tblOPEN(adoFaturaList) && toplamlariTamamla())
        FonkDB->fnk_tblOPEN(adoFaturaList);

    // Without a term of its own the text filters the loaded rows on every column.
    QLineEdit* find = DBGCxFaturaList->findPanel();
    // Without a search condition, the text goes to the grid's find panel. Focus is saved before
    // the panel shows and given back to the search field afterwards; otherwise the panel text is
    // cleared so no old text filters the rows.
    if (!s.aramaKosulu) {
        const bool odak = EdtAraBul->hasFocus();
        DBGCxFaturaList->showFindPanel();
        find->setText(f.aramaMetni);
        if (odak)
            EdtAraBul->setFocus();
    } else {
        find->clear();
    }
}

bool TfrmFaturaListe::toplamlariTamamla() {
    // A header whose totals were never written (saved, then closed before the totals timer ran, or
    // written by an older build) gets them, with the money of its lines, before the list shows it.
    // The seven totals are written together, so the net total stands for them.
    std::vector<int> eksik;
    // Example: three rows, one of them with a null net total, give one id, one write and a true
    // result.
    const int id = adoFaturaList->fieldIndex(QStringLiteral("FATURAID"));
    const int net = adoFaturaList->fieldIndex(QStringLiteral("CALC_NETTUTAR"));
    for (int r = 0; r < adoFaturaList->recordCount(); ++r)
        if (platform::db::isNullCell(adoFaturaList->cell(r, net)))
            eksik.push_back(intOf(adoFaturaList->cell(r, id)));
    // Ids are collected first, so no writing runs while the open rows are still being read.
    for (const int faturaId : eksik) {
        if (frmFaturaGiris != nullptr)
            frmFaturaGiris->fnk_upd_faturaBakiye(faturaId);
        else
            faturatoplam::faturaBakiyesiniYaz(faturaId); // the same rule, before the entry form exists
    }
    return !eksik.empty();
}

void TfrmFaturaListe::yenidenYukle() {
    if (FonkDB == nullptr)
        return;
    try {
        // An open list is reloaded and keeps its current row by FATURAID (a null id when empty); a
        // closed one runs the whole search. Database errors are shown as messages.
        if (adoFaturaList->isOpen())
            FonkDB->fnk_ReLoad_id(
                adoFaturaList, QStringLiteral("FATURAID"),
                adoFaturaList->isEmpty() ? QVariant() : adoFaturaList->value(QStringLiteral("FATURAID")));
        else
            tmrAramaBaslatTimer();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
}

bool TfrmFaturaListe::satirVar() const {
    // Every row action checks this first, since the field reads need an open, non-empty dataset.
    return adoFaturaList->isOpen() && !adoFaturaList->isEmpty();
}

int TfrmFaturaListe::seciliFaturaId() const {
    // 0 when there is no current row.
    return satirVar() ? intOf(adoFaturaList->value(QStringLiteral("FATURAID"))) : 0;
}

// ---- new, edit, delete -------------------------------------------------------------------------

void TfrmFaturaListe::btnYeniFaturaClick() {
    faturaGirisiniAc(faturabaslik::yeniFatura(islemKodu(), iadeFaturasi()), faitYeniEkle);
}

void TfrmFaturaListe::btnDuzeltClick() {
    if (!satirVar())
        return;
    // After the warning is confirmed, the header handed to the entry form carries only id, date,
    // kind and account.
    if (!evetMi(faturaliste::duzeltSorusu(islemKodu(), iadeFaturasi()), DialogType::Warning))
        return;
    tfFaturaBaslik fatura;
    fatura.ft_FaturaID = intOf(adoFaturaList->value(QStringLiteral("FATURAID")));
    fatura.ft_tarih = adoFaturaList->value(QStringLiteral("TARIH")).toDateTime();
    fatura.ft_IslemKodu = intOf(adoFaturaList->value(QStringLiteral("ISLEMKODU")));
    fatura.ft_CariID = intOf(adoFaturaList->value(QStringLiteral("CARIID")));
    faturaGirisiniAc(fatura, faitDuzelt);
}

void TfrmFaturaListe::btnKayitSilClick() {
    if (!satirVar())
        return;
    // The question names the row, so the wrong one of a long list is not deleted unnoticed.
    const QString toplam =
        platform::locale::formatFloat(shell::ayarStore().tutarFormati(),
                                      adoFaturaList->value(QStringLiteral("CALC_NETTUTAR")).toDouble()) +
        QStringLiteral(" ") + textOf(adoFaturaList->value(QStringLiteral("PARABIRIMID")));
    if (!evetMi(faturaliste::silSorusu(islemKodu(), iadeFaturasi(),
                                       textOf(adoFaturaList->value(QStringLiteral("EVRAKNO"))),
                                       textOf(adoFaturaList->value(QStringLiteral("UNVAN"))), toplam)))
        return;
    // The list reloads even when the deletion was refused or failed.
    fnk_FaturaSIL(seciliFaturaId());
    yenidenYukle();
}

int TfrmFaturaListe::fnk_FaturaSIL(int vFaturaID) {
    const std::optional<faturaliste::SilinecekFatura> fatura = faturaliste::silinecekFatura(vFaturaID);
    // Nothing happens when silinecekFatura finds no invoice. An active e-invoice needs a second
    // yes, and a failure message is shown only when it has text. The result is 0 in every case.
    if (!fatura)
        return 0;
    if (fatura->efaturaAktif && !evetMi(faturaliste::efaturaSilmeSorusu()))
        return 0;
    const transaction::YazmaSonucu sonuc = faturaliste::faturaSil(fatura->faturaId);
    if (!sonuc && !sonuc.mesaj.isEmpty())
        platform::dialogs::showMessage(sonuc.mesaj, DialogType::Error);
    return 0;
}

void TfrmFaturaListe::mnuCariKartGuncelleClick() {
    if (!satirVar())
        return;
    const int cariId = intOf(adoFaturaList->value(QStringLiteral("CARIID")));
    // Account id 0 means the row has no account, so no card is opened.
    if (cariId == 0)
        return;
    tfCariInfo info;
    shell::appForm(frmCariEkleDuzelt, "frmCariEkleDuzelt")->fnk_ShowForm(cariId, faitDuzelt, info);
    // Reloads after the account editor returns, so changed account fields show in the list.
    yenidenYukle();
}

// ---- e-documents -------------------------------------------------------------------------------

void TfrmFaturaListe::mnuEDonusumIslemleriClick() {
    if (!satirVar())
        return;
    // The send decision depends on the active flag, the invoice date, the setting that requires
    // today's date, and today. A refusal stops here; a warning is shown but sending goes on.
    const faturaliste::GonderKarari k =
        faturaliste::gonderKarari(intOf(adoFaturaList->value(QStringLiteral("EFATURA_AKTIF"))) != 0,
                                  adoFaturaList->value(QStringLiteral("TARIH")).toDateTime(),
                                  shell::ayarStore().efaturaTarihiBugunZorunlu(), platform::clock::today());
    if (!k.gonder) {
        platform::dialogs::showMessage(k.red, DialogType::Warning);
        return;
    }
    if (!k.uyari.isEmpty())
        platform::dialogs::showMessage(k.uyari, DialogType::Warning);
    // Guards against the form being destroyed during the send; it reloads only if the form still
    // exists.
    QPointer<TfrmFaturaListe> self(this);
    shell::entryPoints().efaturaGonder(seciliFaturaId());
    if (self)
        yenidenYukle();
}

void TfrmFaturaListe::mnuEFaturaIndirClick() {
    if (!satirVar())
        return;
    // Download is offered only for active e-invoices, by document number and ETTN.
    if (intOf(adoFaturaList->value(QStringLiteral("EFATURA_AKTIF"))) == 0) {
        platform::dialogs::showMessage(faturaliste::indirmeyeUygunDegil(), DialogType::Warning);
        return;
    }
    shell::entryPoints().efaturaIndir(textOf(adoFaturaList->value(QStringLiteral("EVRAKNO"))),
                                      textOf(adoFaturaList->value(QStringLiteral("EFATURA_ETTN"))));
    yenidenYukle();
}

bool TfrmFaturaListe::btnEFaturaDurumCtrl() {
    // True when there is nothing to ask: no row, or a status that cannot be queried.
    if (!satirVar())
        return true;
    const bool aktif = intOf(adoFaturaList->value(QStringLiteral("EFATURA_AKTIF"))) != 0;
    if (!faturaliste::durumSorgulanir(aktif, textOf(adoFaturaList->value(QStringLiteral("EFTR_DURUM_YAP")))))
        return true;
    // Id, ETTN and number are read before the wait, because the current row may change during it.
    const int faturaId = seciliFaturaId();
    const QString ettn = textOf(adoFaturaList->value(QStringLiteral("EFATURA_ETTN")));
    const QString evrakNo = textOf(adoFaturaList->value(QStringLiteral("EVRAKNO")));
    const shell::EntryPoints& ep = shell::entryPoints();
    // The integrator's answer is waited for in an event loop: the list may change or go meanwhile.
    QPointer<TfrmFaturaListe> self(this);
    const ttFaturaStatus durum = ep.efaturaStatu(QString(), ettn);
    if (durum.tt_Error) {
        platform::dialogs::showMessage(faturaliste::durumBulunamadiMesaji(ettn, evrakNo),
                                       DialogType::Warning);
        return false;
    }
    // The returned status is turned into its code, action and description text, then written for
    // the id read before the wait.
    const ttStatuText t = ep.efaturaDurumTXT(durum.tt_STATUS);
    faturaliste::durumYaz(faturaId, ettn, t.dt_DurumKodu, t.dt_yap, t.dt_Aciklama);
    // Otherwise true only if the form still exists after the wait.
    return self != nullptr;
}

void TfrmFaturaListe::mnuSeciliDurumClick() {
    // Ignored while the walk of all rows runs, so two status queries never overlap.
    if (m_tumDurum)
        return;
    QPointer<TfrmFaturaListe> self(this);
    btnEFaturaDurumCtrl();
    if (self)
        yenidenYukle();
}

void TfrmFaturaListe::mnuTumDurumClick() {
    // The flag blocks both menu items until the walk ends; it is not cleared if the form is
    // destroyed.
    if (m_tumDurum || !adoFaturaList->isOpen())
        return;
    m_tumDurum = true;
    QPointer<TfrmFaturaListe> self(this);
    // The rows as listed now, by id: a reload while a status is waited for does not move the walk.
    std::vector<int> idler;
    const int idAlani = adoFaturaList->fieldIndex(QStringLiteral("FATURAID"));
    for (int r = 0; r < adoFaturaList->recordCount(); ++r)
        idler.push_back(intOf(adoFaturaList->cell(r, idAlani)));
    for (const int id : idler) {
        // Each id is located again; rows gone after a reload, or a closed query, are skipped.
        if (!adoFaturaList->isOpen() || !adoFaturaList->locate(QStringLiteral("FATURAID"), id))
            continue;
        btnEFaturaDurumCtrl();
        // Lets the screen repaint and the user close the form between rows; both outcomes are
        // checked next.
        QApplication::processEvents();
        if (!self)
            return; // the list is gone; nothing of it may be touched
        // After closing, the walk ends quietly: the flag is cleared and no message is shown.
        if (m_kapandi)
            break;
    }
    m_tumDurum = false;
    if (m_kapandi)
        return;
    platform::dialogs::showMessage(faturaliste::tumDurumlarGuncellendi(), DialogType::Information);
    // After the message, the search runs through the timer so the list shows the written statuses.
    tmrAramaBaslat->start();
}
