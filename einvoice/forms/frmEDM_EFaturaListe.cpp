/*
 * Lists the integrator's invoices of one direction and marks those the program holds. Showing the
 * form, a direction click or LİSTELE starts tmrAramaYap; when it fires, fnkEFaturaLISTE asks
 * frmEDM_EFaturaFonk for the documents, matches each with a local invoice, writes its status where
 * needed and appends a row to memEFatura. The grid reads dsEFatura, which gridYenile reopens on
 * memEFatura's rows after every change. m_imlec keeps the wait cursor balanced, and
 * m_genisletiliyor keeps the last-column fitting from re-entering itself.
 */
#include "einvoice/forms/frmEDM_EFaturaListe.h"

#include "accounts/forms/FormHelpers.h"
#include "data/forms/Fonk.h"
#include "einvoice/EFaturaListe.h"
#include "einvoice/forms/frmEFTR_Indir.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/AppForms.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmAnaForm.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::MemTable;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::GridColumn;

namespace {

// Loaded once on the first show and saved on every close, both through Fonk->CxIniKaydetYukle.
const QString kLayoutFile = QStringLiteral("efatura-listele.ini");
// The field holds efaturaliste::kayitliMetni text, not a bool; the cell hook compares it with
// kayitliMetni(true) to pick the rows it styles.
const QString kKayitli = QStringLiteral("ProgramdaKayitliMi");
const QColor kKayitliRenk(0x00, 0x80, 0x00);

GridColumn kolon(const char* field, const QString& caption, int width) {
    return shell::gridColumn(caption, QString::fromLatin1(field), width, true);
}

// In their order; FaturaTipi is in the rows only, never offered.
QList<GridColumn> kolonlar() {
    GridColumn tarih = kolon("Tarih", QStringLiteral("TARİH"), 95);
    tarih.displayFormat = QStringLiteral("dd.MM.yyyy");
    GridColumn bagli = kolon("bagliFaturaID", QStringLiteral(" "), 60);
    // A narrow blank column, left out of sorting and filtering.
    GridColumn bos = kolon("HSB_BOS", QStringLiteral(" "), 10);
    bos.sorting = false;
    bos.filtering = false;
    return {kolon("ProfilID", QStringLiteral("SENARYO"), 110),
            kolon("InvoiceType", QStringLiteral("FATURA TİPİ"), 90),
            tarih,
            kolon("FaturaNo", QStringLiteral("FATURA NO"), 170),
            kolon("Unvan", QStringLiteral("KİŞİ / FİRMA ÜNVAN"), 260),
            kolon("efaturaStatuText", QStringLiteral("DURUMU"), 220),
            kolon("ProgramdaKayitliMi", QStringLiteral("KAYITLI MI?"), 80),
            kolon("faturaUUID", QStringLiteral("FATURA ETTN"), 330),
            bagli,
            bos};
}

} // namespace

// memEFatura gets its fields and dsEFatura exists before buildControls, because the grid is bound
// to dsEFatura there; gridYenile then opens the empty table, so the columns show before any
// listing.
TfrmEDM_EFaturaListe::TfrmEDM_EFaturaListe(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEDM_EFaturaListe"));
    setWindowTitle(QStringLiteral("E-Fatura /E-Arşiv Listesi"));

    memEFatura = formkit::named(new MemTable(this), "memEFatura");
    // The names match the grid columns' fields and the keys appendRecord gets; FaturaTipi,
    // efaturaStatu and CariID are stored but shown in no column.
    memEFatura->setFields({{QStringLiteral("ProfilID"), QMetaType::QString, 0},
                           {QStringLiteral("InvoiceType"), QMetaType::QString, 0},
                           {QStringLiteral("FaturaTipi"), QMetaType::QString, 0},
                           {QStringLiteral("Tarih"), QMetaType::QDateTime, 0},
                           {QStringLiteral("FaturaNo"), QMetaType::QString, 25},
                           {QStringLiteral("faturaUUID"), QMetaType::QString, 100},
                           {QStringLiteral("Unvan"), QMetaType::QString, 225},
                           {QStringLiteral("efaturaStatu"), QMetaType::QString, 50},
                           // The status table's texts run to 43 characters.
                           {QStringLiteral("efaturaStatuText"), QMetaType::QString, 50},
                           {QStringLiteral("CariID"), QMetaType::Int, 0},
                           {QStringLiteral("bagliFaturaID"), QMetaType::Int, 0},
                           {kKayitli, QMetaType::QString, 0}});
    dsEFatura = formkit::named(new Query(this), "dsEFatura");

    // The listing runs when this timer fires, not inside the click, so the wait cursor set in
    // aramaBaslat is up before the blocking call starts.
    tmrAramaYap =
        formhelpers::singleShotTimer(this, "tmrAramaYap", 500, &TfrmEDM_EFaturaListe::tmrAramaYapTimer);

    buildControls();
    gridYenile();
}

// The cursor may still be overridden if the form goes mid-listing; the global pointer is cleared
// only while it still names this instance, so a newer form stays reachable.
TfrmEDM_EFaturaListe::~TfrmEDM_EFaturaListe() {
    bekleImleci(false);
    if (frmEDM_EFaturaListe == this)
        frmEDM_EFaturaListe = nullptr;
}

void TfrmEDM_EFaturaListe::buildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 4, 0);
    lblBaslik = formkit::label("lblBaslik", efaturaliste::yonBasligi(efaturaliste::Giden), this);
    formhelpers::boldCaption(lblBaslik, 2);
    bar->addWidget(lblBaslik);
    bar->addStretch(1);
    btnListele = formkit::toolButton("btnListele", QStringLiteral("   LİSTELE   "), this);
    btnIndir = formkit::toolButton("btnIndir", QStringLiteral("    İNDİR    "), this);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), this);
    for (QToolButton* b : {btnListele, btnIndir, btnKapat})
        bar->addWidget(b);
    // aracCubugu(true) turns it on once a listing has run.
    btnIndir->setEnabled(false); // until the first listing
    root->addLayout(bar);

    auto* search = new QHBoxLayout;
    search->setContentsMargins(6, 0, 4, 0);
    rgIslemTuru = formkit::radioGroup("rgIslemTuru", QStringLiteral("İŞLEM TÜRÜ"), this,
                                      {{"rbGiden", QStringLiteral("GİDEN FATURALAR"), &rbGiden},
                                       {"rbGelen", QStringLiteral("GELEN FATURALAR"), &rbGelen}})
                      .box;
    search->addWidget(rgIslemTuru);

    search->addWidget(formkit::label("lblFaturaNo", QStringLiteral("Fatura No :"), this));
    edtFaturaNo = formkit::lineEdit("edtFaturaNo", this);
    search->addWidget(edtFaturaNo, 1);
    // Range 1 to 100000, 20 by default; the value goes to the search as its limit.
    edtKayitSayisi = formkit::spinBox("edtKayitSayisi", this, 1, 100000, 20);
    search->addWidget(edtKayitSayisi);

    // The group's checked state decides whether the two dates filter the search at all.
    CBFiltreKayitTarih = formkit::dateRangeGroup(
        "CBFiltreKayitTarih", QStringLiteral("Kayıt Tarih Aralığı"), this, "EDTBaslaTarih", EDTBaslaTarih,
        "EdtBitisTarih", EdtBitisTarih, {QStringLiteral("Başlangıç T."), QStringLiteral("Bitiş Tarihi")});
    search->addWidget(CBFiltreKayitTarih);

    auto* legend = new QVBoxLayout;
    lblKayitli = formkit::label("lblKayitli", QStringLiteral("Programa Kayıtlı Faturalar"), this);
    formhelpers::boldCaption(lblKayitli);
    lblKayitli->setStyleSheet(QStringLiteral("color: #008000;"));
    lblDiger = formkit::label("lblDiger", QStringLiteral("Diğer Faturalar"), this);
    legend->addWidget(lblKayitli);
    legend->addWidget(lblDiger);
    search->addLayout(legend);
    root->addLayout(search);

    DBGCxEFatura = formkit::named(new platform::grid::GridView(this), "DBGCxEFatura");
    DBGCxEFatura->setQuery(dsEFatura);
    DBGCxEFatura->setColumns(kolonlar());
    DBGCxEFatura->table()->setShowGrid(true);
    // Rows of a local invoice: bold green.
    DBGCxEFatura->model()->setCellHook([this](int sr, int, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::FontRole)
            return {};
        // The index is looked up on each call; when the field is missing (-1) no row is styled.
        const int f = dsEFatura->fieldIndex(kKayitli);
        if (f < 0 || dsEFatura->cell(sr, f).toString() != efaturaliste::kayitliMetni(true))
            return {};
        if (role == Qt::ForegroundRole)
            return kKayitliRenk;
        QFont font = DBGCxEFatura->table()->font();
        font.setBold(true);
        return font;
    });
    // Watches the grid's own resizes so the last column can be fitted to the new width.
    DBGCxEFatura->installEventFilter(this);
    // setColumnWidth in sonSutunuGenislet emits sectionResized too; m_genisletiliyor stops that
    // from recursing.
    connect(DBGCxEFatura->table()->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { sonSutunuGenislet(); });
    root->addWidget(DBGCxEFatura, 1);

    connect(btnListele, &QToolButton::clicked, this, &TfrmEDM_EFaturaListe::btnListeleClick);
    connect(btnIndir, &QToolButton::clicked, this, &TfrmEDM_EFaturaListe::btnIndirClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmEDM_EFaturaListe::btnKapatClick);
    // Either button retitles the form and starts a fresh listing for the chosen direction.
    for (QRadioButton* r : {rbGiden, rbGelen})
        connect(r, &QRadioButton::clicked, this, [this] {
            lblBaslik->setText(efaturaliste::yonBasligi(islemKodu()));
            aramaBaslat();
        });
}

// With rbGelen unchecked the answer is Giden, so no checked button means outgoing.
int TfrmEDM_EFaturaListe::islemKodu() const {
    return rbGelen->isChecked() ? efaturaliste::Gelen : efaturaliste::Giden;
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmEDM_EFaturaListe::fnkFormShow(int xIslemKodu) {
    (xIslemKodu == efaturaliste::Gelen ? rbGelen : rbGiden)->setChecked(true);
    // Any code other than Gelen selects the outgoing list before the caption is set.
    lblBaslik->setText(efaturaliste::yonBasligi(islemKodu()));
    // Only the first show loads the saved layout, and only when Fonk exists; later shows keep the
    // user's changes.
    if (!m_duzenKuruldu && Fonk != nullptr) {
        m_duzenKuruldu = true;
        Fonk->CxIniKaydetYukle(DBGCxEFatura, kLayoutFile, QStringLiteral("YUKLE"));
    }
    const QDate bugun = platform::clock::today();
    // Each show resets the filter to today for both ends, so the first listing covers today's
    // documents.
    CBFiltreKayitTarih->setChecked(true);
    EDTBaslaTarih->setDate(bugun);
    EdtBitisTarih->setDate(bugun);
    if (Fonk != nullptr) {
        Fonk->CxDuzenleme(DBGCxEFatura, itSaltOkunur);
        Fonk->fnk_CxGridSkin(DBGCxEFatura, QString());
    }
    // The buttons stay off until the listing the timer starts has finished.
    aracCubugu(false);
    tmrAramaYap->start();
    show();
}

// A listing still waiting on the timer is dropped, the cursor is given back and the layout is
// saved, whichever way the form closes.
void TfrmEDM_EFaturaListe::closeEvent(QCloseEvent* event) {
    tmrAramaYap->stop();
    bekleImleci(false);
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(DBGCxEFatura, kLayoutFile, QStringLiteral("KAYDET"));
    QWidget::closeEvent(event);
}

// The form sits in a tab of the main form, so closing goes through that tab; without a main form
// it closes itself.
void TfrmEDM_EFaturaListe::btnKapatClick() {
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Close(this);
    else
        close();
}

bool TfrmEDM_EFaturaListe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGCxEFatura && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { sonSutunuGenislet(); });
    return QWidget::eventFilter(watched, event);
}

// Walks the columns in visual order, skips hidden ones, sums the widths of every visible column
// but the last and gives the last what remains less 14: grid 1000 wide, others 900, last becomes
// 86.
void TfrmEDM_EFaturaListe::sonSutunuGenislet() {
    if (m_genisletiliyor)
        return;
    const QList<int> sira = DBGCxEFatura->visualColumns();
    int son = -1;
    int digerleri = 0;
    for (int c : sira) {
        if (!DBGCxEFatura->columnVisible(c))
            continue;
        if (son >= 0)
            digerleri += DBGCxEFatura->columnWidth(son);
        son = c;
    }
    if (son < 0)
        return;
    const int genislik = DBGCxEFatura->width() - 14 - digerleri;
    // No room left, or the width already right, changes nothing; the equality check also ends the
    // resize chain.
    if (genislik <= 0 || genislik == DBGCxEFatura->columnWidth(son))
        return;
    m_genisletiliyor = true;
    DBGCxEFatura->setColumnWidth(son, genislik);
    m_genisletiliyor = false;
}

// ---- the listing -------------------------------------------------------------------------------

void TfrmEDM_EFaturaListe::aracCubugu(bool acik) {
    // KAPAT stays enabled so the form can be closed while the others are off.
    btnListele->setEnabled(acik);
    btnIndir->setEnabled(acik);
    btnKapat->setEnabled(true);
}

// m_imlec records whether this form has pushed an override cursor; Qt stacks those, so a second
// true pushes nothing more and false restores only what was pushed.
void TfrmEDM_EFaturaListe::bekleImleci(bool ac) {
    if (ac && !m_imlec)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!ac && m_imlec)
        QApplication::restoreOverrideCursor();
    m_imlec = ac;
}

void TfrmEDM_EFaturaListe::aramaBaslat() {
    bekleImleci(true);
    tmrAramaYap->start();
}

void TfrmEDM_EFaturaListe::btnListeleClick() {
    aramaBaslat();
}

// Buttons are off and the cursor waits for the whole listing; the returned text is not needed here
// because fnkEFaturaLISTE shows its own messages.
void TfrmEDM_EFaturaListe::tmrAramaYapTimer() {
    tmrAramaYap->stop();
    aracCubugu(false);
    bekleImleci(true);
    fnkEFaturaLISTE();
    aracCubugu(true);
    bekleImleci(false);
}

// Must follow every change to memEFatura, since the grid reads only dsEFatura.
void TfrmEDM_EFaturaListe::gridYenile() {
    dsEFatura->openRows(memEFatura->recordSet());
}

QString TfrmEDM_EFaturaListe::fnkEFaturaLISTE() {
    // Old rows go first, so a failed listing leaves an empty grid rather than the previous result.
    memEFatura->emptyTable();
    gridYenile();
    // Without a session nothing is asked; the cursor is given back before the message so it does
    // not sit over the dialog.
    if (EFtrSessionID.isEmpty()) {
        bekleImleci(false);
        const QString m = efaturaliste::oturumYokMesaji();
        platform::dialogs::showMessage(m, DialogType::Warning);
        return m;
    }
    efaturaliste::Arama arama;
    arama.yon = islemKodu();
    arama.faturaNo = edtFaturaNo->text();
    arama.limit = edtKayitSayisi->value();
    arama.tarihAraligi = CBFiltreKayitTarih->isChecked();
    arama.basla = EDTBaslaTarih->date();
    arama.bitis = EdtBitisTarih->date();

    QString hata;
    bool gosterildi = false; // a statement's error is shown by the query service already
    try {
        TfrmEDM_EFaturaFonk* fonk = shell::appForm(frmEDM_EFaturaFonk, "frmEDM_EFaturaFonk");
        const edm::GetInvoiceResponse belgeler = fonk->belgeListesi(efaturaliste::aramaAnahtari(arama));
        // Each document becomes one row; a local match is looked up by direction, number, ETTN and
        // the other party's tax number.
        for (const edm::INVOICE& belge : belgeler) {
            efaturaliste::Satir s = efaturaliste::belgeSatiri(belge);
            const efaturaliste::YerelFatura yerel = efaturaliste::yerelFatura(
                arama.yon, s.faturaNo, s.faturaUUID, efaturaliste::karsiTarafVkn(belge, arama.yon));
            // The first failed lookup stops the listing; rows appended before it stay in the
            // table.
            if (!yerel.okundu) {
                hata = QStringLiteral("Programdaki fatura aranamadı.");
                gosterildi = true;
                break;
            }
            // A positive id means the program holds this invoice: the row is marked and linked to
            // that invoice and its account.
            if (yerel.faturaId > 0) {
                s.kayitli = true;
                s.bagliFaturaId = yerel.faturaId;
                s.cariId = yerel.cariId;
                // The status is written only when durumYazilir asks for it; a failed write stops
                // the listing like a failed lookup.
                if (efaturaliste::durumYazilir(arama.yon, yerel, s.faturaUUID, s.efaturaStatu) &&
                    !efaturaliste::durumuYaz(yerel, s.efaturaStatu)) {
                    hata = QStringLiteral("Fatura durumu programa yazılamadı.");
                    gosterildi = true;
                    break;
                }
            }
            memEFatura->appendRecord(
                {{QStringLiteral("ProfilID"), s.profilId},
                 {QStringLiteral("InvoiceType"), s.invoiceType},
                 {QStringLiteral("FaturaTipi"), s.faturaTipi},
                 {QStringLiteral("Tarih"), s.tarih.isValid() ? QVariant(s.tarih) : QVariant()},
                 {QStringLiteral("FaturaNo"), s.faturaNo},
                 {QStringLiteral("faturaUUID"), s.faturaUUID},
                 {QStringLiteral("Unvan"), s.unvan},
                 {QStringLiteral("efaturaStatu"), s.efaturaStatu},
                 {QStringLiteral("efaturaStatuText"), s.efaturaStatuText},
                 {QStringLiteral("CariID"), s.cariId},
                 {QStringLiteral("bagliFaturaID"), s.bagliFaturaId},
                 {kKayitli, efaturaliste::kayitliMetni(s.kayitli)}});
        }
    } catch (const std::exception& e) {
        // A throw from the service or the helpers becomes the message text; rows appended before
        // it stay and their count goes into the message.
        hata = platform::errorText(e);
    }
    // Runs on every path, after a break or a throw too, so the grid always shows what memEFatura
    // holds.
    gridYenile();
    sonSutunuGenislet();
    bekleImleci(false);
    // An error already shown by the query service is not shown a second time.
    if (!hata.isEmpty() && !gosterildi)
        platform::dialogs::showMessage(efaturaliste::listeHatasiMesaji(hata, memEFatura->recordCount()),
                                       DialogType::Warning);
    return hata;
}

// ---- download ----------------------------------------------------------------------------------

void TfrmEDM_EFaturaListe::btnIndirClick() {
    // Takes the current row of dsEFatura; an unopened or empty list does nothing.
    if (!dsEFatura->isOpen() || dsEFatura->isEmpty())
        return;
    const QString no = dsEFatura->value(QStringLiteral("FaturaNo")).toString();
    const QString uuid = dsEFatura->value(QStringLiteral("faturaUUID")).toString();
    shell::appForm(frmEFTR_Indir, "frmEFTR_Indir")->modalGoster(no, uuid);
}
