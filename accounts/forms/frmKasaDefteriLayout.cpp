// The controls of the cash book: the account head, the filter row, the tool bar, the two facing
// grids with their heads and the balance panel.

#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "accounts/forms/frmKasaDefteri.h"

#include "data/forms/Fonk.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using carihareketform::column;
using platform::grid::GridColumn;
using platform::grid::GridView;
using Taraf = kasadefteri::Taraf;

namespace {

// The two button columns of a row; no field of the dataset carries them.
const QString kSil = QStringLiteral("HSB_SIL");
const QString kDuzelt = QStringLiteral("HSB_DUZELT");

// Builds a narrow action column that is calculated, read-only and excluded from sorting and
// filtering, so it never reads or writes a dataset field and only shows the text the cell hook in
// buildGrid supplies.
GridColumn buton(const QString& field, const QString& caption) {
    GridColumn c = column(field, caption, 45);
    c.calculated = true;
    c.readOnly = true;
    c.sorting = false;
    c.filtering = false;
    return c;
}

// Takes the column by value and returns the changed copy, so a call can wrap a freshly built
// column inline.
GridColumn saltOkunur(GridColumn c) {
    c.readOnly = true;
    return c;
}

// Returns a grid's full column set: the two buttons, payment date, description and amount, then
// title, document number and currency in a per-side order, then the hidden fields; format applies
// only to the amount column.
QList<GridColumn> kolonlar(Taraf t, const QString& format) {
    const bool giren = t == Taraf::Giren;
    GridColumn tutar = column(giren ? QStringLiteral("ALACAK") : QStringLiteral("BORC"),
                              giren ? QStringLiteral("GİREN T.") : QStringLiteral("ÇIKAN T."), 90);
    tutar.displayFormat = format;
    GridColumn tarih = column(QStringLiteral("ODEMETARIHI"), QStringLiteral("ÖDEME T."), 80);
    tarih.displayFormat = QStringLiteral("dd.MM.yyyy");
    GridColumn unvan = saltOkunur(column(QStringLiteral("UNVAN"), QStringLiteral("FİRMA ADI/UNVAN"), 160));
    GridColumn evrak = column(QStringLiteral("EVRAKNO"), QStringLiteral("EVRAK NO"), 80);
    // The visible order is delete, edit, date, description, amount; only the edit button's caption
    // differs in case between the two sides.
    QList<GridColumn> c{buton(kSil, QStringLiteral("SİL")),
                        buton(kDuzelt, giren ? QStringLiteral("Düzelt") : QStringLiteral("DÜZELT")), tarih,
                        column(QStringLiteral("ACIKLAMA"), QStringLiteral("  AÇIKLAMA"), 160), tutar};
    // The money-in grid puts the currency last, after title and document number, while the
    // money-out grid puts it straight after the amount with a shorter caption.
    if (giren)
        c << unvan << evrak
          << saltOkunur(column(QStringLiteral("PARABIRIMID"), QStringLiteral("PARA BİRİMİ"), 50));
    else
        c << saltOkunur(column(QStringLiteral("PARABIRIMID"), QStringLiteral("P.B."), 40)) << unvan << evrak;
    // The keys, the account, both amounts, type, direction, payment code, due date, account id and
    // the delete flag stay hidden.
    for (const char* f : {"CARIHAREKETID", "CARIID", "BORC", "ALACAK", "HAREKETTURKODU", "ISLEMKODU",
                          "ODEMEKODU", "VADETARIHI", "KASABANKAID", "SILINDI"}) {
        const QString field = QString::fromLatin1(f);
        // Skips the field already shown as this side's amount so it is not added twice; e.g. on
        // the money-in side ALACAK is visible and skipped here, while BORC is still added as
        // hidden.
        if (field == tutar.fieldName)
            continue;
        c << saltOkunur(column(field, field, 60, false));
    }
    return c;
}

} // namespace

// Lays out the head, the tool bar, the two facing grid panels and the balance panel top to bottom,
// then wires the buttons and filter controls; the grids get their final columns again in gridAyar.
void TfrmKasaDefteri::buildControls() {
    auto* main = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    listeparts::kasaBasligi(head, this, windowTitle(), lblBaslik, lblKasaAdi, lblAdres, lblAciklama);
    formhelpers::boldCaption(lblBaslik, 4);

    cbTarihAralik =
        formkit::named(new QGroupBox(QStringLiteral("Ödeme Tarih Aralığı"), this), "cbTarihAralik");
    // The date range is on only while the group box is checked, and it starts unchecked, so the
    // first list is not limited by date.
    cbTarihAralik->setCheckable(true);
    cbTarihAralik->setChecked(false);
    auto* tl = new QHBoxLayout(cbTarihAralik);
    dtBaslangic = formkit::dateEdit("dtBaslangic", cbTarihAralik);
    dtBitis = formkit::dateEdit("dtBitis", cbTarihAralik);
    for (QDateEdit* e : {dtBaslangic, dtBitis})
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    tl->addWidget(formkit::label({}, QStringLiteral("Başlangıç T."), cbTarihAralik));
    tl->addWidget(dtBaslangic);
    tl->addWidget(formkit::label({}, QStringLiteral("Bitiş Tarihi"), cbTarihAralik));
    tl->addWidget(dtBitis);
    head->addWidget(cbTarihAralik, 0, 2, 4, 1);

    auto* filtre = new QGridLayout;
    cbParaBirimi = formkit::named(new QComboBox(this), "cbParaBirimi");
    // The "TÜMÜ" entry carries "-", a value of at most 2 characters, so choosing it lists every
    // currency.
    fnk_ImageComboAdd(cbParaBirimi, QStringLiteral("TÜMÜ"), QStringLiteral("-"));
    btnDegistir = formkit::toolButton("btnDegistir", QStringLiteral("DEĞİŞTİR"), this);
    btnListele = formkit::toolButton("btnListele", QStringLiteral("LİSTELE"), this);
    rdKasaBankaTuru = formkit::named(new QComboBox(this), "rdKasaBankaTuru");
    // The empty first item makes an item's index equal the account kind: 1 cash, 2 bank, 3 POS.
    for (const char* k : {"", "Kasa", "Banka", "Pos"})
        rdKasaBankaTuru->addItem(QString::fromLatin1(k));
    // Index 1 makes cash the default kind.
    rdKasaBankaTuru->setCurrentIndex(1);
    rdKasaBankaTuru->hide();
    filtre->addWidget(formkit::label({}, QStringLiteral("Para Birimi  :"), this), 0, 0);
    filtre->addWidget(cbParaBirimi, 0, 1);
    filtre->addWidget(btnDegistir, 1, 0);
    filtre->addWidget(btnListele, 1, 1);
    head->addLayout(filtre, 0, 3, 4, 1);
    main->addLayout(head);

    auto* bar = new QHBoxLayout;
    btnYeniEkle = formkit::toolButton("btnYeniEkle", QStringLiteral("  YENİ EKLE  "), this);
    btnKaydet = formkit::toolButton("btnKaydet", QStringLiteral(" KAYDET "), this);
    btnYazdir = formkit::toolButton("btnYazdir", QStringLiteral("   YAZDIR   "), this);
    popKasaYazdir = formkit::named(new QMenu(btnYazdir), "popKasaYazdir");
    popBankaYazdir = formkit::named(new QMenu(btnYazdir), "popBankaYazdir");
    for (const kasadefteri::DefterRaporu& r : kasadefteri::raporlar()) {
        // Each report goes into exactly one menu, picked by its kasa flag.
        QAction* a = (r.kasa ? popKasaYazdir : popBankaYazdir)->addAction(r.menu);
        // The text is copied into the lambda because fnk_Yazdir looks the report up by its menu
        // text.
        const QString menu = r.menu;
        connect(a, &QAction::triggered, this, [this, menu] { fnk_Yazdir(menu); });
    }
    // The button starts with the cash menu, in line with the default kind of 1.
    btnYazdir->setMenu(popKasaYazdir);
    btnYazdir->setPopupMode(QToolButton::InstantPopup);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), this);
    for (QToolButton* b : {btnYeniEkle, btnKaydet, btnYazdir, btnKapat})
        bar->addWidget(b);
    bar->addStretch(1);
    main->addLayout(bar);

    auto* grids = new QHBoxLayout;
    pnlGiren = formkit::named(new QWidget(this), "pnlGiren");
    pnlCikan = formkit::named(new QWidget(this), "pnlCikan");
    buildGrid(Taraf::Giren, pnlGiren);
    buildGrid(Taraf::Cikan, pnlCikan);
    // Each book half takes half the width; what a grid holds never widens the form (a fixed width
    // set on resize would feed back into the window's size).
    for (QWidget* p : {pnlGiren, pnlCikan}) {
        p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grids->addWidget(p, 1);
    }
    main->addLayout(grids, 1);

    // kasaBakiyesi also sets grdBakiye through its reference argument, which the next line needs
    // to be non-null.
    main->addWidget(listeparts::kasaBakiyesi(this, adoKasaBakiye, grdBakiye));
    grdBakiye->setMaximumHeight(120);

    connect(btnListele, &QToolButton::clicked, this, &TfrmKasaDefteri::btnListeleClick);
    connect(btnDegistir, &QToolButton::clicked, this, &TfrmKasaDefteri::btnDegistirClick);
    connect(btnYeniEkle, &QToolButton::clicked, this, &TfrmKasaDefteri::btnYeniEkleClick);
    connect(btnKaydet, &QToolButton::clicked, this, &TfrmKasaDefteri::btnKaydetClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmKasaDefteri::btnKapatClick);
    // Each filter control relists at once. A date edit emits dateChanged on every edit step, so
    // typing a date can relist several times.
    connect(cbTarihAralik, &QGroupBox::toggled, this, [this] { btnListeleClick(); });
    connect(dtBaslangic, &QDateEdit::dateChanged, this, [this] { btnListeleClick(); });
    connect(dtBitis, &QDateEdit::dateChanged, this, [this] { btnListeleClick(); });
    connect(cbParaBirimi, qOverload<int>(&QComboBox::activated), this, [this] { btnListeleClick(); });
}

// Fills one side's panel: a head with the caption and the two note labels, then the grid bound to
// that side's query, with the edit rules, button texts and click actions set up for that side.
void TfrmKasaDefteri::buildGrid(Taraf t, QWidget* parent) {
    const bool giren = t == Taraf::Giren;
    auto* l = new QVBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    QLabel* baslik = formkit::label({}, giren ? QStringLiteral("GİREN") : QStringLiteral("ÇIKAN"), parent);
    formhelpers::boldCaption(baslik);
    // References to the member pointers let one code path assign either side's labels and grid.
    QLabel*& not_ = giren ? lblGirenNot : lblCikanNot;
    QLabel*& onceki = giren ? lblGirenOnceki : lblCikanOnceki;
    not_ = formkit::label(giren ? "lblGirenNot" : "lblCikanNot", {}, parent);
    onceki = formkit::label(giren ? "lblGirenOnceki" : "lblCikanOnceki", {}, parent);
    head->addWidget(baslik);
    head->addStretch(1);
    head->addWidget(not_);
    head->addWidget(onceki);
    l->addLayout(head);

    GridView*& g = giren ? dbgCxGirenKasa : dbgCxCikanKasa;
    g = formkit::named(new GridView(parent), giren ? "dbgCxGirenKasa" : "dbgCxCikanKasa");
    g->setQuery(query(t));
    g->setColumns(kolonlar(t, shell::ayarStore().tutarFormati()));
    // Editability is decided per row from the source row, so sorting the view does not change
    // which rows can be typed in.
    g->model()->setRowEditable([this, t](int sr) { return satirDuzenlenebilir(t, sr); });
    g->model()->setPostPerCell(false); // the row is posted as a whole when it is left
    // A request to append a row goes through yeniSatir rather than a plain dataset insert, so new
    // rows start with that side's values.
    connect(g, &GridView::appendRequested, this, [this, t] { yeniSatir(t); });
    // Supplies the fixed "SİL" and "Düzelt" texts for the two button columns in display and edit
    // roles only. For every other field and role it returns an empty variant.
    g->model()->setCellHook([g](int, int col, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const QString& field = g->model()->column(col).fieldName;
        if (field == kSil)
            return QStringLiteral("SİL");
        if (field == kDuzelt)
            return QStringLiteral("Düzelt");
        return {};
    });
    // A single click on a button cell or on the title cell runs that side's action. Qt has already
    // made the clicked row current, which is the row these actions work on.
    connect(g->table(), &QAbstractItemView::clicked, this, [this, g, t](const QModelIndex& index) {
        if (!index.isValid())
            return;
        const QString field = g->model()->column(index.column()).fieldName;
        if (field == kSil)
            btnSilClick(t);
        else if (field == kDuzelt)
            btnDuzeltClick(t);
        else if (field == QLatin1String("UNVAN"))
            btnUnvanClick(t);
    });
    l->addWidget(g, 1);
}

// Every show: the layouts of the kind, then the grid setup and the amount formats.
void TfrmKasaDefteri::gridAyar() {
    // Runs on every show, so a change of kind or amount format takes effect the next time the form
    // is shown.
    const QString format = shell::ayarStore().tutarFormati();
    const QString tur = QString::number(kasaBankaTuru());
    for (Taraf t : {Taraf::Giren, Taraf::Cikan}) {
        GridView* g = grid(t);
        // Resets the columns before the saved layout is loaded, so each kind's layout starts from
        // the same column set.
        g->setColumns(kolonlar(t, format));
        if (Fonk != nullptr) {
            // The layout file is kept per side and per kind; e.g. the money-out grid of a bank
            // account (kind 2) uses "kbdefter-cikan-2.ini".
            Fonk->CxIniKaydetYukle(
                g,
                (t == Taraf::Giren ? QStringLiteral("kbdefter-giren-") : QStringLiteral("kbdefter-cikan-")) +
                    tur + QStringLiteral(".ini"),
                QStringLiteral("YUKLE"));
            Fonk->CxDuzenleme(g, itDuzeltEkle);
            Fonk->fnk_CxGridSkin(g, QStringLiteral("UserSkin"));
        }
        // The footer is turned off after the saved layout and skin have been applied, and
        // applyOptions puts that into effect.
        g->options().showFooter = false;
        g->applyOptions();
    }
    listeparts::kasaBakiyeKolonlari(grdBakiye, format, 60, 110);
    // The balance grid is for display only: no cell can be edited.
    grdBakiye->model()->setEditable(false);
    grdBakiye->options().showFooter = false;
    grdBakiye->applyOptions();
}
