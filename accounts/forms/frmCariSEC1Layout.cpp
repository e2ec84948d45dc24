// The controls of the account picker: the tool bar, the search row, the options panel and the
// list with its columns.

#include "accounts/forms/frmCariSEC1.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"

#include "accounts/forms/frmCariSEC1Parts.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

// Display pattern shared by every amount column that tutarColumn builds.
const QString kTutarFormat = QStringLiteral("###,###,##0.00#");

// Wraps listeparts::column and only adds the kind, so columns are visible Text columns unless a
// caller passes otherwise.
GridColumn column(const QString& caption, const char* field, int width, bool visible = true,
                  ColumnKind kind = ColumnKind::Text) {
    // Read-only: only the tick column is edited.
    GridColumn c = listeparts::column(caption, QString::fromLatin1(field), width, visible);
    c.kind = kind;
    return c;
}

// Every amount column has the same width of 110 and the shared pattern. calculated is passed true
// for the two CALC_ balances and false for the stored HSB_ totals.
GridColumn tutarColumn(const QString& caption, const char* field, bool calculated) {
    GridColumn c = column(caption, field, 110);
    c.displayFormat = kTutarFormat;
    c.calculated = calculated;
    return c;
}

} // namespace

// Widgets are added to the vertical layout in the order they appear on screen: tool bar, search
// row, options panel, warning label, then the grid, which alone takes the spare height. The arama
// members are filled with widgets created here, so this must run before any code reads arama.
void TfrmCariSEC1::buildControls() {
    auto* layout = new QVBoxLayout(this);

    // Tool bar
    auto* bar = new QHBoxLayout;
    btnSecimUygula = formkit::toolButton("btnSecimUygula", QStringLiteral(" SEÇİMİ UYGULA "), this);
    btnCariEkle = formkit::toolButton("btnCariEkle", QStringLiteral(" CARİ EKLE "), this);
    btnCariDuzelt = formkit::toolButton("btnCariDuzelt", QStringLiteral(" CARİ DÜZELT "), this);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), this);
    // The four buttons sit left to right in this order, and the stretch that follows pushes them
    // to the left edge.
    for (QToolButton* b : {btnSecimUygula, btnCariEkle, btnCariDuzelt, btnKapat})
        bar->addWidget(b);
    bar->addStretch(1);
    // Never shown. It carries whether a choice was applied: the payment form checks
    // cbSecimOK->isChecked() after fnk_CariSEC returns before it reads the picker's current row.
    cbSecimOK = formkit::checkBox("cbSecimOK", QStringLiteral("cbSecimOK"), this);
    cbSecimOK->hide();
    layout->addLayout(bar);

    // Search row
    auto* search = new QHBoxLayout;
    edtArama = formkit::named(new QLineEdit(this), "edtArama");
    arama.metin = edtArama;
    edtArama->setPlaceholderText(QStringLiteral("arama yapın"));
    // Keys typed in the search box go through this form's eventFilter.
    edtArama->installEventFilter(this);
    // Stretch factors 2, 1, 0 and 1 give the text box about twice the spare width of the group and
    // criteria columns, while the condition column keeps its natural width.
    search->addWidget(edtArama, 2);
    auto* grupBox = new QVBoxLayout;
    grupBox->addWidget(formkit::label({}, QStringLiteral("Cari Grup Seçin"), this));
    arama.grup = listeparts::grupSecimi(this, "cmbCariGrup");
    grupBox->addWidget(arama.grup);
    search->addLayout(grupBox, 1);
    auto* kosulBox = new QVBoxLayout;
    kosulBox->addWidget(formkit::label({}, QStringLiteral("Sorgu Koşulu"), this));
    arama.kosul = listeparts::sorguKosulu(this, "cmbSorguKosulu");
    kosulBox->addWidget(arama.kosul);
    search->addLayout(kosulBox);
    auto* kriterBox = new QVBoxLayout;
    kriterBox->addWidget(formkit::label({}, QStringLiteral("Arama Kriteri"), this));
    arama.kriterler = listeparts::aramaKriterListesi(this, "clbAramaKriteri", 80);
    kriterBox->addWidget(arama.kriterler);
    search->addLayout(kriterBox, 1);
    btnAra = formkit::toolButton("btnAra", QStringLiteral("ARA"), this);
    btnSecenekler = formkit::toolButton("btnSecenekler", QStringLiteral("SEÇENEKLER"), this);
    search->addWidget(btnAra);
    search->addWidget(btnSecenekler);
    layout->addLayout(search);

    // Options panel
    pnlSecenekler = formkit::named(new QWidget(this), "pnlSecenekler");
    auto* options = new QHBoxLayout(pnlSecenekler);
    auto* checks = new QVBoxLayout;
    arama.sikKullanilan = formkit::checkBox("cbSikKullanilan", cariarama::sikKullanilanMetni(), this);
    arama.eskiCariler = formkit::checkBox("cbEskiCariler", cariarama::eskiCariMetni(), this);
    arama.devirCariler = formkit::checkBox("cbDevirCariler", cariarama::devirCariMetni(), this);
    for (QCheckBox* c : {arama.sikKullanilan, arama.eskiCariler, arama.devirCariler})
        checks->addWidget(c);
    options->addLayout(checks);
    arama.tarih = formkit::dateRangeGroup("gbBakiyeTarih", QStringLiteral("Bakiye Tarih Aralığı"), this,
                                          "dtBaslaTarih", arama.basla, "dtBitisTarih", arama.bitis);
    // Both ends of the balance range start at the clock's current day.
    for (QDateEdit* d : {arama.basla, arama.bitis})
        d->setDate(platform::clock::now().date());
    options->addWidget(arama.tarih);
    auto* combos = new QVBoxLayout;
    auto* pbRow = new QHBoxLayout;
    pbRow->addWidget(formkit::label({}, QStringLiteral("Para Birimi  :"), this));
    arama.paraBirimi = formkit::named(new QComboBox(this), "cmbParaBirimi");
    pbRow->addWidget(arama.paraBirimi, 1);
    combos->addLayout(pbRow);
    auto* bdRow = new QHBoxLayout;
    bdRow->addWidget(formkit::label({}, QStringLiteral("Bakiye Durumu :"), this));
    arama.bakiyeDurumu = listeparts::bakiyeDurumu(this, "cmbBakiyeDurumu");
    bdRow->addWidget(arama.bakiyeDurumu, 1);
    combos->addLayout(bdRow);
    options->addLayout(combos);
    options->addStretch(1);
    pnlSecenekler->hide();
    layout->addWidget(pnlSecenekler);

    // Created here so the warning sits between the options panel and the list.
    lblUyari = listeparts::uyariEtiketi(layout, this, "lblUyari", true);

    // The tick column has the empty-box glyph as its header. It is the only editable column,
    // exists only on the client, and cannot be sorted or filtered.
    GridColumn secim = column(carisecform::kBaslikBos, "SECIM", 30, true, ColumnKind::Check);
    secim.readOnly = false;
    secim.clientOnly = true;
    secim.sorting = false;
    secim.filtering = false;
    QList<GridColumn> columns{
        secim,
        column(QStringLiteral("GRUP ADI"), "HSB_GRUPADI", 120),
        column(QStringLiteral("FİRMA ADI / ÜNVAN"), "UNVAN", 300),
        tutarColumn(QStringLiteral("BORÇ BAKİYESİ"), "CALC_BORCBAKIYESI", true),
        tutarColumn(QStringLiteral("ALACAK BAKİYESİ"), "CALC_ALACAKBAKIYESI", true),
        column(QStringLiteral("BAKİYE DURUMU"), "CALC_BAKIYEDURUM", 90),
        tutarColumn(QStringLiteral("TOP. BORÇ"), "HSB_Borc", false),
        tutarColumn(QStringLiteral("TOP. ALACAK"), "HSB_Alacak", false),
        column(QStringLiteral("PB."), "JNCBky_PARABIRIMID", 45),
        column(QStringLiteral("1. ÖZEL KOD"), "OZELKOD1", 90, false),
        column(QStringLiteral("2. ÖZEL KOD"), "OZELKOD2", 90, false),
        column(QStringLiteral("3. ÖZEL KOD"), "OZELKOD3", 90, false),
        column(QStringLiteral("ADRES"), "ADRES1", 200, false),
        column(QStringLiteral("CARİ KODU"), "CHKODUTXT", 90, false),
        column(QStringLiteral("ŞEHİR"), "SEHIR1", 90, false),
        column(QStringLiteral("İLÇE"), "ILCE1", 90, false),
        column(QStringLiteral("TEL 1"), "TEL1", 90, false),
        column(QStringLiteral("TEL 2"), "TEL2", 90, false),
        column(QStringLiteral("TEL 3"), "TEL3", 90, false),
        column(QStringLiteral("TEL 4"), "TEL4", 90, false),
        column(QStringLiteral("VERGİ DAİRESİ"), "VERGIDAIRESI", 100, false),
        column(QStringLiteral("VERGİ NO"), "VERGINO", 90, false),
        column(QStringLiteral("SIK KULLANILAN"), "SIKKULLANILAN", 60, false, ColumnKind::Check),
        column(QStringLiteral("TC. KİMLİK"), "TCKIMLIK", 90, false),
        column(QStringLiteral("EK AÇIKLAMA"), "EKACIKLAMA", 150, false),
    };
    // Index 5 is CALC_BAKIYEDURUM, counting the tick column as 0. A column inserted before it in
    // the list above would move this flag onto the wrong column.
    columns[5].calculated = true; // the balance word
    grdCariSEC = formkit::named(new platform::grid::GridView(this), "grdCariSEC");
    grdCariSEC->setColumns(columns);
    // The grid shows adoCariSEC, and other forms read the chosen account from that query's current
    // row.
    grdCariSEC->setQuery(adoCariSEC);
    // Keys on the table itself also go through this form's eventFilter.
    grdCariSEC->table()->installEventFilter(this);
    layout->addWidget(grdCariSEC, 1);
}
