// The controls of the statement form: the account pane, the account panel with its balances,
// the tool bar, the movement search panel and the movement grid.

#include "accounts/forms/frmCariHareket.h"

#include "accounts/CariArama.h"
#include "accounts/CariHareketListe.h"
#include "accounts/OdemeKodu.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using carihareketform::column;
using platform::grid::GridColumn;
using platform::grid::GridView;

namespace {

// The pane's one calculated column: title, group with the balance word, e-mail.
const QString kPane = QStringLiteral("HSB_PANE");

} // namespace

// Builds the account pane first, then the right-hand column that paneAndColumn makes beside it;
// the column's widget is taken from its layout. The column is filled top to bottom: account panel,
// tool bar with the search panel, then the movement grid.
void TfrmCariHareket::buildControls() {
    pnlCariListe = formkit::named(new QWidget(this), "pnlCariListe");
    buildPane(pnlCariListe);
    QVBoxLayout* rl = paneAndColumn(pnlCariListe);
    QWidget* right = rl->parentWidget();

    // account panel
    auto* panel = new QWidget(right);
    auto* pl = new QGridLayout(panel);
    lblUnvan = formkit::label("lblUnvan", {}, panel);
    lblAdres = formkit::label("lblAdres", {}, panel);
    lblSehirIlce = formkit::label("lblSehirIlce", {}, panel);
    lblTelefon = formkit::label("lblTelefon", {}, panel);
    imgProfil = formkit::label("imgProfil", {}, panel);
    // The picture is fixed at 64 x 64 and spans grid rows 0 to 3 of column 0. The title takes
    // columns 1 to 2 of row 0, and the labelled rows start at row 1, column 1.
    imgProfil->setFixedSize(64, 64);
    pl->addWidget(imgProfil, 0, 0, 4, 1);
    pl->addWidget(lblUnvan, 0, 1, 1, 2);
    listeparts::etiketliSatirlar(pl, panel, 1, 1,
                                 {{QStringLiteral("ADRES :"), lblAdres},
                                  {QStringLiteral("ŞEHİR / İLÇE :"), lblSehirIlce},
                                  {QStringLiteral("TELEFON  :"), lblTelefon}});

    // The balance tabs sit in column 3 across the same four rows, to the right of the card
    // details.
    pgBakiye = formkit::named(new QTabWidget(panel), "pgBakiye");
    tabBakiyeler = formkit::page("tabBakiyeler", pgBakiye);
    auto* bl = new QGridLayout(tabBakiyeler);
    lblBorcBakiye = formkit::label("lblBorcBakiye", {}, tabBakiyeler);
    lblAlacakBakiye = formkit::label("lblAlacakBakiye", {}, tabBakiyeler);
    lblDurum = formkit::label("lblDurum", {}, tabBakiyeler);
    listeparts::etiketliSatirlar(bl, tabBakiyeler, 0, 0,
                                 {{QStringLiteral("BORÇ BAKİYESİ"), lblBorcBakiye},
                                  {QStringLiteral("ALACAK BAKİYESİ"), lblAlacakBakiye},
                                  {QStringLiteral("DURUM :"), lblDurum}});
    pgBakiye->addTab(tabBakiyeler, QStringLiteral("BAKİYELER  "));
    tabAyrinti = formkit::page("tabAyrinti", pgBakiye);
    auto* al = new QVBoxLayout(tabAyrinti);
    grdBakiye = formkit::named(new GridView(tabAyrinti), "grdBakiye");
    // The pointer is read at this call, so hsbCariBakiye has to exist before buildControls runs.
    grdBakiye->setQuery(hsbCariBakiye);
    al->addWidget(grdBakiye);
    pgBakiye->addTab(tabAyrinti, QStringLiteral("Ayrıntı"));
    pl->addWidget(pgBakiye, 0, 3, 4, 1);
    rl->addWidget(panel);
    toolBarAndSearchPanel(rl);
    auto* gridHost = new QWidget(right);
    buildMovementGrid(gridHost);
    // The stretch factor of 1 gives the movement grid all the spare height, while the panel and
    // the bars keep their natural size.
    rl->addWidget(gridHost, 1);
}

void TfrmCariHareket::buildPane(QWidget* parent) {
    auto* l = new QVBoxLayout(parent);
    l->addWidget(formkit::label({}, QStringLiteral("   Cari Hesap Listesi"), parent));
    searchRow(l, parent, QStringLiteral("🔍"));
    // The search box made by searchRow is kept in arama too, so the shared search code reads the
    // text from the same control.
    arama.metin = edtArama;
    auto* ol = new QGridLayout(pnlAramaAyar);
    arama.grup = listeparts::grupSecimi(pnlAramaAyar, "cbGrup");
    // The pane reads the condition by its index.
    arama.kosul = listeparts::sorguKosulu(pnlAramaAyar, "cbKosul");
    arama.kriterler = listeparts::aramaKriterListesi(pnlAramaAyar, "chkAramaKriter", QWIDGETSIZE_MAX);
    arama.devirCariler = formkit::checkBox("chkDevirCari", cariarama::devirCariMetni(), pnlAramaAyar);
    arama.sikKullanilan =
        formkit::checkBox("chkSikKullanilan", cariarama::sikKullanilanMetni(), pnlAramaAyar);
    arama.eskiCariler = formkit::checkBox("chkEskiCari", cariarama::eskiCariMetni(), pnlAramaAyar);
    arama.bakiyeDurumu = listeparts::bakiyeDurumu(pnlAramaAyar, "cbBakiyeDurum");
    spnSonucSayisi = formkit::spinBox("spnSonucSayisi", pnlAramaAyar, 1, 1000000, 100);
    listeparts::etiketliSatirlar(ol, pnlAramaAyar, 0, 0,
                                 {{QStringLiteral("Cari Grup Seçin"), arama.grup},
                                  {QStringLiteral("Koşul"), arama.kosul},
                                  {QStringLiteral("Arama Kriteri"), arama.kriterler}});
    // Rows 0 to 2 hold the three labelled rows. The three check boxes take rows 3 to 5 across both
    // columns, so row is 6 when the balance-state and result-count rows follow, at rows 6 and 7.
    int row = 3;
    for (QCheckBox* c : {arama.devirCariler, arama.sikKullanilan, arama.eskiCariler})
        ol->addWidget(c, row++, 0, 1, 2);
    listeparts::etiketliSatirlar(ol, pnlAramaAyar, row, 0,
                                 {{QStringLiteral("Bakiye Durumu :"), arama.bakiyeDurumu},
                                  {QStringLiteral("Listede gösterilecek sonuç sayısı"), spnSonucSayisi}});
    l->addWidget(pnlAramaAyar);

    grdAnaCari = formkit::named(new GridView(parent), "grdAnaCari");
    grdAnaCari->setQuery(fdAnaCariKart);
    // Being calculated, this column takes nothing from fdAnaCariKart; its text comes from the cell
    // hook below.
    GridColumn pane = column(kPane, QStringLiteral("Cari Hesap"), 240);
    pane.calculated = true;
    // The picture cell: the card's picture as a circle, or its kind's icon.
    grdAnaCari->setColumns(
        {pictureColumn(), pane, column(QStringLiteral("CARIID"), QStringLiteral("ID"), 40, false)});
    // The callback receives a view row and maps it through sourceRow, so after the pane is sorted
    // or filtered each row still draws its own account's picture.
    drawPictures(grdAnaCari, [this](int row) { return paneResmi(grdAnaCari->model()->sourceRow(row)); });
    grdAnaCari->options().cellAutoHeightLines = 3;
    grdAnaCari->applyOptions();
    // Title, group with the balance word, e-mail: three lines of one cell.
    grdAnaCari->model()->setCellHook([this](int sr, int col, int role) {
        // Only the pane column is answered from paneCell; for any other column the hook returns an
        // invalid QVariant.
        return grdAnaCari->model()->column(col).fieldName == kPane ? paneCell(sr, role) : QVariant();
    });
    l->addWidget(grdAnaCari, 1);

    auto* buttons = new QHBoxLayout;
    imgCariEkle = formkit::toolButton("imgCariEkle", QStringLiteral("Cari Ekle"), parent);
    imgCariDuzelt = formkit::toolButton("imgCariDuzelt", QStringLiteral("Cari Düzelt"), parent);
    imgCariSil = formkit::toolButton("imgCariSil", QStringLiteral("Cari SİL"), parent);
    buttons->addWidget(imgCariEkle);
    buttons->addWidget(imgCariDuzelt);
    buttons->addWidget(imgCariSil);
    l->addLayout(buttons);

    // Typing and choosing a group both restart tmrArama. Calling start() on a running QTimer
    // restarts its interval, so fast keystrokes delay the search instead of running it each time.
    connect(edtArama, &QLineEdit::textChanged, this, [this] { tmrArama->start(); });
    connect(arama.grup, qOverload<int>(&QComboBox::activated), this, [this] { tmrArama->start(); });
    arama.grup->installEventFilter(this); // refilled with the groups each time it drops down
    connect(imgCariEkle, &QToolButton::clicked, this, &TfrmCariHareket::btnCariEkleClick);
    connect(imgCariDuzelt, &QToolButton::clicked, this, &TfrmCariHareket::btnCariDuzeltClick);
    connect(imgCariSil, &QToolButton::clicked, this, &TfrmCariHareket::btnCariSilClick);
}

void TfrmCariHareket::buildToolBar(QWidget* parent) {
    btnYeniGiris = formkit::toolButton("btnYeniGiris", QStringLiteral("  YENİ B/A GİRİŞİ "), parent);
    popYeniGiris = formkit::named(new QMenu(btnYeniGiris), "popYeniGiris");
    mnuBorcAlacakEkle = popYeniGiris->addAction(QStringLiteral("BORÇ ALACAK EKLE"));
    mnuBorcAlacakEkle->setObjectName(QStringLiteral("mnuBorcAlacakEkle"));
    mnuKasaTahsilatEkle = popYeniGiris->addAction(QStringLiteral("KASA TAHSİLAT/TEDİYE EKLE"));
    mnuKasaTahsilatEkle->setObjectName(QStringLiteral("mnuKasaTahsilatEkle"));
    btnYeniGiris->setMenu(popYeniGiris);
    // InstantPopup opens the menu on any click of the button, because the button has no action of
    // its own.
    btnYeniGiris->setPopupMode(QToolButton::InstantPopup);
    makeToolBarButtons(parent);
    btnKaydet = formkit::toolButton("btnKaydet", QStringLiteral("  KAYDET  "), parent);
    // popYazdir hangs off btnYazdir, which is read here only after makeToolBarButtons has run.
    popYazdir = formkit::named(new QMenu(btnYazdir), "popYazdir");
    QAction* dekont = popYazdir->addAction(QStringLiteral("Dekont Yazdır"));
    connect(dekont, &QAction::triggered, this, &TfrmCariHareket::mnuDekontYazdirClick);
    popYazdir->addSeparator();
    // One item per report definition. The text is copied into the lambda, so each item still
    // passes its own text to fnk_RaporYazdir when triggered later.
    for (const carihareket::RaporTanim& r : carihareket::raporlar()) {
        QAction* a = popYazdir->addAction(r.menu);
        const QString menu = r.menu;
        connect(a, &QAction::triggered, this, [this, menu] { fnk_RaporYazdir(menu); });
    }
    btnYazdir->setMenu(popYazdir);
    // The list sets the buttons' order on the bar.
    layOutToolBar(parent, {btnYeniGiris, btnDuzelt, btnArama, btnKaydet, btnKayitSil, btnDisaAktar, btnYazdir,
                           btnKapat});

    connect(mnuBorcAlacakEkle, &QAction::triggered, this, &TfrmCariHareket::mnuBorcAlacakEkleClick);
    connect(mnuKasaTahsilatEkle, &QAction::triggered, this, &TfrmCariHareket::mnuKasaTahsilatEkleClick);
    connect(btnKaydet, &QToolButton::clicked, this, &TfrmCariHareket::btnKaydetClick);
}

void TfrmCariHareket::buildSearchPanel(QWidget* parent) {
    QGridLayout* l = searchPanelRows(parent, QStringLiteral("Tarih Aralığı Belirle"));
    grpVadeAralik = formkit::dateRangeGroup("grpVadeAralik", QStringLiteral("Vade Tarih Aralığı"), parent,
                                            "dtVadeBaslangic", dtVadeBaslangic, "dtVadeBitis", dtVadeBitis);
    // The due-date range group is built with its date edits but hidden, so only the record date
    // range is shown.
    grpVadeAralik->hide();

    auto* odeme = new QGroupBox(QStringLiteral("ÖDEME ŞEKLİ"), parent);
    auto* ol = new QGridLayout(odeme);
    rgOdemeSekli = formkit::named(new QButtonGroup(this), "rgOdemeSekli");
    // "Tümü" stands for -1 ahead of the payment kinds. Each button's id is its code plus one:
    // "Tümü" gets 0, code 0 gets 1, and so on, so the chosen code is the checked id minus one.
    QList<std::pair<QString, int>> kinds{{QStringLiteral("Tümü"), -1}};
    for (const odemekodu::OdemeSekli& s : odemekodu::odemeSekilleri())
        kinds.append({s.filtre, s.kod});
    for (int i = 0; i < kinds.size(); ++i) {
        auto* r = new QRadioButton(kinds[i].first, odeme);
        rgOdemeSekli->addButton(r,
                                kinds[i].second + 1); // ids from 0: the group gives -1 a meaning of its own
        // Two per row: with five choices, i / 2 gives rows 0, 0, 1, 1, 2 and i % 2 alternates the
        // columns.
        ol->addWidget(r, i / 2, i % 2);
        r->setChecked(i == 0);
    }
    // The due-date group and the payment group take columns 3 and 4 over two rows, and the list
    // button follows in column 5.
    l->addWidget(grpVadeAralik, 0, 3, 2, 1);
    l->addWidget(odeme, 0, 4, 2, 1);
    listButton(l, 5);
}

void TfrmCariHareket::buildMovementGrid(QWidget* parent) {
    auto* l = new QVBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    grdHareket = formkit::named(new GridView(parent), "grdHareket");
    l->addWidget(grdHareket);
    grdHareket->setQuery(ADOHareketCH);
    // Movements of several currencies: "BORÇ" and "ALACAK" are footed per currency.
    grdHareket->model()->setSummaryGroupField(QStringLiteral("PARABIRIMID"));

    GridView* g = grdHareket;
    // Whether a stored row can be typed into is decided row by row by inlineEditable.
    g->model()->setRowEditable([this](int sr) { return inlineEditable(sr); });
    g->model()->setPostPerCell(false); // debit and credit of a row are checked together
    // The grid's request for a new row opens one through fnk_YeniSatir.
    connect(g, &GridView::appendRequested, this, &TfrmCariHareket::fnk_YeniSatir);
    g->model()->setCellHook([this](int sr, int col, int role) { return movementCell(sr, col, role); });
    // The filter sits on the viewport, where the mouse events of the table's cell area arrive.
    g->table()->viewport()->installEventFilter(this);
    g->table()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position arrives in viewport coordinates, hence the viewport's
    // mapToGlobal. A right click below the last row hits no valid index and opens no menu.
    connect(g->table(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (grdHareket->table()->indexAt(pos).isValid())
            popYeniGiris->popup(grdHareket->table()->viewport()->mapToGlobal(pos));
    });
}
