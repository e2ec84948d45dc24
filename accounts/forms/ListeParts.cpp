/*
 * Builds the pieces that the account and cash/bank list screens put themselves together from, and
 * the CariListeEkrani base. Most listeparts functions create a named control, wire it, and give it
 * back (some through a reference parameter) for the caller to keep and lay out. Others read
 * controls into a search filter, open or refresh a query through the global FonkDB, or fill
 * calculated balance fields. Several depend on global forms (FonkDB, frmGrupList,
 * frmDovizBirimList, frmAnaForm) and return early or fall back when these are null.
 * CariListeEkrani's constructor only makes the search timer; the screen builds its layout through
 * baslikVeAraclar, which calls the screen's own buildToolBar.
 */
#include "accounts/forms/ListeParts.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "data/FonkDB.h"
#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/DbError.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridView.h"
#include "platform/report/Report.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace listeparts {

// Builds through shell::gridColumn with its last argument true, then changes only visibility, so a
// hidden column stays in the grid's column list and is just not shown.
platform::grid::GridColumn column(const QString& caption, const QString& field, int width, bool visible) {
    platform::grid::GridColumn c = shell::gridColumn(caption, field, width, true);
    c.visible = visible;
    return c;
}

// The label comes back through `etiket` so the screen keeps its pointer; the panel owns it through
// the layout.
QFrame* baslikPaneli(QWidget* parent, const QString& baslik, QLabel*& etiket) {
    QFrame* panel = formkit::panel("pnlTitle", parent);
    auto* title = new QHBoxLayout(panel);
    etiket = formkit::label("lblTitle", baslik, panel);
    title->addWidget(etiket);
    return panel;
}

// Each action captures `yazdir` and its own text by value. For example, {"A", "B"} gives two
// actions, and triggering "B" calls yazdir("B"). `context` bounds the connection: once it is
// destroyed, the actions no longer print.
void raporMenusu(QMenu* menu, const QStringList& raporlar, QObject* context,
                 const std::function<void(const QString& menuText)>& yazdir) {
    for (const QString& text : raporlar)
        QObject::connect(menu->addAction(text), &QAction::triggered, context,
                         [yazdir, text] { yazdir(text); });
}

// InstantPopup makes a click anywhere on the button open the menu. The menu is parented to the
// button, so it goes with it, and it comes back through `menu` for raporMenusu to fill.
QToolButton* yazdirButonu(QWidget* parent, const char* menuAdi, QMenu*& menu) {
    QToolButton* button = formkit::toolButton("btnYazdir", QStringLiteral("YAZDIR"), parent);
    menu = formkit::named(new QMenu(button), menuAdi);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

// Rows follow the order of cariarama::aramaKriterleri(), so a row index is an index into that
// list, which isaretliKriterler relies on. Only row 0 starts ticked.
QListWidget* aramaKriterListesi(QWidget* parent, const char* name, int maxHeight) {
    auto* list = formkit::named(new QListWidget(parent), name);
    for (int i = 0; i < cariarama::aramaKriterleri().size(); ++i) {
        auto* item = new QListWidgetItem(cariarama::aramaKriterleri()[i].metin, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    list->setMaximumHeight(maxHeight);
    return list;
}

// Gives row indexes, not texts: rows 0 and 2 ticked give {0, 2}, and nothing ticked gives an empty
// list.
QList<int> isaretliKriterler(const QListWidget* liste) {
    QList<int> out;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->checkState() == Qt::Checked)
            out.append(i);
    return out;
}

// The text shown is Turkish and the value stored is the SQL keyword. aramaFiltresiniOku reads this
// choice by index (1 means VEYA), so the order of these two items matters.
QComboBox* sorguKosulu(QWidget* parent, const char* name) {
    auto* combo = formkit::named(new QComboBox(parent), name);
    fnk_ImageComboAdd(combo, QStringLiteral("VE"), QStringLiteral("AND"));
    fnk_ImageComboAdd(combo, QStringLiteral("VEYA"), QStringLiteral("OR"));
    return combo;
}

// Each entry's value is its index in bakiyeDurumuMetinleri, so item order and state index match.
QComboBox* bakiyeDurumu(QWidget* parent, const char* name) {
    auto* combo = formkit::named(new QComboBox(parent), name);
    const QStringList& durumlar = caribakiye::bakiyeDurumuMetinleri();
    for (int i = 0; i < durumlar.size(); ++i)
        fnk_ImageComboAdd(combo, durumlar[i], i);
    return combo;
}

QComboBox* grupSecimi(QWidget* parent, const char* name) {
    auto* combo = formkit::named(new QComboBox(parent), name);
    fnk_ImageComboAdd(combo, QStringLiteral("Tümü"), 0);
    return combo;
}

// The chosen value is read before fnk_ImageComboValue's items are replaced, and is then looked up
// by data. A group that is still listed stays chosen. A group that is gone gives findData -1, and
// index 0 is chosen instead. Without frmGrupList nothing changes.
void grupListesiniTazele(QComboBox* grup) {
    if (frmGrupList == nullptr)
        return;
    const QVariant current = fnk_ImageComboValue(grup);
    frmGrupList->fnkCB_GrupSec(grup, QLatin1String(cariarama::kGrupTurKodu));
    const int at = grup->findData(current);
    grup->setCurrentIndex(at >= 0 ? at : 0);
}

// This differs from the group refresh. When the earlier value is invalid (as with an empty combo)
// or no longer listed, the index that the load left stays as it is, not index 0.
void paraBirimleriniYukle(QComboBox* paraBirimleri) {
    if (frmDovizBirimList == nullptr)
        return;
    const QVariant onceki = fnk_ImageComboValue(paraBirimleri);
    frmDovizBirimList->fnk_ComboBoxLoad(paraBirimleri, true);
    const int i = onceki.isValid() ? paraBirimleri->findData(onceki) : -1;
    if (i >= 0)
        paraBirimleri->setCurrentIndex(i);
}

// Zero or one item gives an empty string. Otherwise the current item's data is used, and its shown
// text is the fallback when the item carries no data.
QString secilenParaBirimi(const QComboBox* paraBirimleri) {
    if (paraBirimleri->count() < 2)
        return {};
    const QVariant value = fnk_ImageComboValue(paraBirimleri);
    return value.isValid() ? value.toString() : paraBirimleri->currentText();
}

// The red colour is the same either way; `kalin` only adds bold. The caller sets the text and
// shows the label.
QLabel* uyariEtiketi(QVBoxLayout* layout, QWidget* parent, const char* name, bool kalin) {
    QLabel* uyari = formkit::label(name, {}, parent);
    uyari->setStyleSheet(kalin ? QStringLiteral("color: #b00000; font-weight: bold;")
                               : QStringLiteral("color: #b00000;"));
    uyari->setWordWrap(true);
    uyari->hide();
    layout->addWidget(uyari);
    return uyari;
}

// The menu is parented to the grid, so it lives as long as the grid. The request arrives in
// viewport coordinates, so it is mapped from the viewport, not the table, before popping up.
QMenu* gridMenusu(platform::grid::GridView* grid) {
    auto* menu = formkit::named(new QMenu(grid), "popGrid");
    QTableView* table = grid->table();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, menu,
                     [table, menu](const QPoint& at) { menu->popup(table->viewport()->mapToGlobal(at)); });
    return menu;
}

// `filtre` fields with no control here are left as they were. A currentIndex of -1 (nothing
// chosen) is clamped to balance state 0. Currency is set only when there is a combo; "-" and the
// empty result of a short list both end as an empty string. The date range is read only when the
// group exists.
void aramaFiltresiniOku(const AramaAlanlari& alanlar, cariarama::Filtre& filtre) {
    filtre.aramaMetni = alanlar.metin->text();
    filtre.kriterler = isaretliKriterler(alanlar.kriterler);
    filtre.veyaIle = alanlar.kosul->currentIndex() == 1;
    filtre.grupId = formhelpers::intOf(fnk_ImageComboValue(alanlar.grup));
    filtre.eskiCariler = alanlar.eskiCariler->isChecked();
    filtre.devirCariler = alanlar.devirCariler->isChecked();
    filtre.sikKullanilan = alanlar.sikKullanilan->isChecked();
    filtre.bakiyeDurumu = std::max(0, alanlar.bakiyeDurumu->currentIndex());
    if (alanlar.paraBirimi != nullptr) {
        const QString pb = secilenParaBirimi(alanlar.paraBirimi);
        filtre.paraBirimi = pb == QLatin1String("-") ? QString() : pb;
    }
    if (alanlar.tarih != nullptr)
        tarihAraligiOku(alanlar.tarih, alanlar.basla, alanlar.bitis, filtre.tarihAraligi, filtre.baslaTarih,
                        filtre.bitisTarih);
}

// The dates are read even when the group is unticked; whoever uses them decides on `acik`.
void tarihAraligiOku(const QGroupBox* grup, const QDateEdit* basla, const QDateEdit* bitis, bool& acik,
                     QDate& baslaTarih, QDate& bitisTarih) {
    acik = grup->isChecked();
    baslaTarih = basla->date();
    bitisTarih = bitis->date();
}

// Turns the reference callback into the pointer form that gridYazdir takes. The lambda captures
// `veriler` by reference, so it is only valid during this call.
void filtreliYazdir(platform::grid::GridView* grid, platform::db::Query* liste, const QString& sablon,
                    const std::function<void(platform::report::Report& report)>& veriler) {
    formhelpers::gridYazdir(grid, liste, sablon, [&](platform::report::Report* report) { veriler(*report); });
}

// Returns false with the list untouched when FonkDB is null. Otherwise the list is closed first so
// its statement and parameters can be replaced, and the result is fnk_tblOPEN's.
bool listeyiAc(platform::db::Query* liste, const QString& sql, const platform::db::Params& params) {
    if (FonkDB == nullptr)
        return false;
    liste->close();
    liste->setConnection(FonkDB->mainConnection());
    liste->setSql(sql);
    liste->parameters() = params;
    return FonkDB->fnk_tblOPEN(liste);
}

// An open list, or a call without `ara`, reloads just that row through FonkDB. A closed list with
// `ara` runs the search and then moves to `id`. A DbError is shown as an error dialog and goes no
// further.
void satiriYenile(platform::db::Query* liste, const QString& anahtar, const QVariant& id,
                  const std::function<void()>& ara) {
    if (FonkDB == nullptr)
        return;
    try {
        if (liste->isOpen() || !ara)
            FonkDB->fnk_ReLoad_id(liste, anahtar, id);
        else {
            ara();
            liste->locate(anahtar, id);
        }
    } catch (const platform::db::DbError& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
    }
}

// Adds the three calculated fields and sets bakiyeyiHesapla as the hook that fills them for each
// row.
void bakiyeAlanlari(platform::db::Query* liste) {
    liste->addCalculatedField(QStringLiteral("CALC_BORCBAKIYESI"), QMetaType::Double);
    liste->addCalculatedField(QStringLiteral("CALC_ALACAKBAKIYESI"), QMetaType::Double);
    liste->addCalculatedField(QStringLiteral("CALC_BAKIYEDURUM"), QMetaType::QString);
    liste->setOnCalcFields(&bakiyeyiHesapla);
}

// A missing or non-numeric HSB_Borc or HSB_Alacak counts as 0.0. Splitting the two into a debit
// balance, a credit balance and a state is left to caribakiye::bakiyeAlanlari.
void bakiyeyiHesapla(platform::db::Query& satir) {
    const caribakiye::BakiyeAlanlari b =
        caribakiye::bakiyeAlanlari(fnk_VarToFloatDef(satir.value(QStringLiteral("HSB_Borc")), 0.0),
                                   fnk_VarToFloatDef(satir.value(QStringLiteral("HSB_Alacak")), 0.0));
    satir.setValue(QStringLiteral("CALC_BORCBAKIYESI"), b.CALC_BORCBAKIYE);
    satir.setValue(QStringLiteral("CALC_ALACAKBAKIYESI"), b.CALC_ALACAKBAKIYE);
    satir.setValue(QStringLiteral("CALC_BAKIYEDURUM"), b.CALC_BAKIYEDURUM);
}

// Only `satir` moves on after each pair. Starting at row 2, column 0, two pairs put captions at
// (2,0) and (3,0) and controls at (2,1) and (3,1).
void etiketliSatirlar(QGridLayout* grid, QWidget* parent, int satir, int sutun,
                      std::initializer_list<std::pair<QString, QWidget*>> satirlar) {
    for (const auto& [baslik, deger] : satirlar) {
        grid->addWidget(formkit::label({}, baslik, parent), satir, sutun);
        grid->addWidget(deger, satir++, sutun + 1);
    }
}

// The title and the name each span both columns, in rows 0 and 1, which leaves rows 2 and 3 for
// the captioned address and description.
void kasaBasligi(QGridLayout* head, QWidget* parent, const QString& baslik, QLabel*& lblBaslik,
                 QLabel*& lblKasaAdi, QLabel*& lblAdres, QLabel*& lblAciklama) {
    lblBaslik = formkit::label("lblBaslik", baslik, parent);
    lblKasaAdi = formkit::label("lblKasaAdi", {}, parent);
    lblAdres = formkit::label("lblAdres", {}, parent);
    lblAciklama = formkit::label("lblAciklama", {}, parent);
    head->addWidget(lblBaslik, 0, 0, 1, 2);
    head->addWidget(lblKasaAdi, 1, 0, 1, 2);
    etiketliSatirlar(head, parent, 2, 0,
                     {{QStringLiteral("ADRES :"), lblAdres}, {QStringLiteral("AÇIKLAMA :"), lblAciklama}});
}

// A closed or empty list blanks all three labels instead of reading field values.
void kasaBilgisi(const platform::db::Query* liste, QLabel* lblKasaAdi, QLabel* lblAdres,
                 QLabel* lblAciklama) {
    const bool var = liste->isOpen() && !liste->isEmpty();
    const auto text = [&](const char* f) {
        return var ? liste->value(QString::fromLatin1(f)).toString() : QString();
    };
    lblKasaAdi->setText(text("KASABANKAADI"));
    lblAdres->setText(text("ADRES1"));
    lblAciklama->setText(text("ACIKLAMA"));
}

// The footer is switched off before applyOptions, which puts the option change into effect. The
// grid comes back through `grdBakiye`.
QGroupBox* kasaBakiyesi(QWidget* parent, platform::db::Query* bakiye, platform::grid::GridView*& grdBakiye) {
    auto* grup = new QGroupBox(QStringLiteral("KASA/BANKA BAKİYESİ"), parent);
    auto* l = new QVBoxLayout(grup);
    grdBakiye = formkit::named(new platform::grid::GridView(grup), "grdBakiye");
    grdBakiye->setQuery(bakiye);
    grdBakiye->options().showFooter = false;
    grdBakiye->applyOptions();
    l->addWidget(grdBakiye);
    return grup;
}

// The loop starts at 1, so the currency column keeps its default format and only the three amount
// columns get `format`.
void kasaBakiyeKolonlari(platform::grid::GridView* grdBakiye, const QString& format, int birimGenisligi,
                         int tutarGenisligi) {
    QList<platform::grid::GridColumn> kolonlar{
        column(QStringLiteral("BİRİM"), QStringLiteral("PARABIRIMID"), birimGenisligi),
        column(QStringLiteral("GİREN"), QStringLiteral("GIRENTUTAR"), tutarGenisligi),
        column(QStringLiteral("ÇIKAN"), QStringLiteral("CIKANTUTAR"), tutarGenisligi),
        column(QStringLiteral("KALAN"), QStringLiteral("KALANTUTAR"), tutarGenisligi)};
    for (int i = 1; i < kolonlar.size(); ++i)
        kolonlar[i].displayFormat = format;
    grdBakiye->setColumns(kolonlar);
}

// A form that is already visible is raised and activated, not shown again.
void listeyiGoster(QWidget* form) {
    if (form->isVisible()) {
        form->raise();
        form->activateWindow();
    } else {
        form->show();
    }
}

// Creates the entry form on first use. The card's id is read from `out`, which fnk_ShowForm fills.
int cariKarti(int cariId, tfFormAcIT mod) {
    tfCariInfo out;
    shell::appForm(frmCariEkleDuzelt, "frmCariEkleDuzelt")->fnk_ShowForm(cariId, mod, out);
    return out.ck_CariID;
}

// When the main form exists, closing the tab is left to it. Otherwise the widget closes itself,
// which runs its closeEvent.
void listeyiKapat(QWidget* form) {
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Close(form);
    else
        form->close();
}

} // namespace listeparts

// The timer fires once, 500 ms after a start. It calls the pure virtual tmrAramaBaslatTimer, so
// the subclass's search runs.
CariListeEkrani::CariListeEkrani(const char* ad, const QString& baslik, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(ad));
    setWindowTitle(baslik);
    tmrAramaBaslat =
        formhelpers::singleShotTimer(this, "tmrAramaBaslat", 500, &CariListeEkrani::tmrAramaBaslatTimer);
}

CariListeEkrani::~CariListeEkrani() = default;

void CariListeEkrani::btnKapatClick() {
    listeparts::listeyiKapat(this);
}

// fnk_FormClose runs before the base handler accepts the close, while the screen's controls can
// still be read.
void CariListeEkrani::closeEvent(QCloseEvent* event) {
    fnk_FormClose();
    QWidget::closeEvent(event);
}

// Every event is passed on to the base, so nothing is swallowed. Each key release restarts the
// timer: typing "abc" quickly restarts it three times, and the search runs 500 ms after the last
// key. The group list is refreshed on the press, before its drop-down opens. This reacts only
// where the screen has installed itself as the filter.
bool CariListeEkrani::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && watched == EdtAraBul)
        tmrAramaBaslat->start();
    if (watched == cbAra_GrupList && event->type() == QEvent::MouseButtonPress)
        listeparts::grupListesiniTazele(cbAra_GrupList);
    return QWidget::eventFilter(watched, event);
}

// The layout is set on this widget. The tool bar is an empty container that the subclass fills
// through buildToolBar. The layout is returned so the caller can add the rest below.
QVBoxLayout* CariListeEkrani::baslikVeAraclar(const QString& baslik) {
    auto* layout = new QVBoxLayout(this);
    pnlTitle = listeparts::baslikPaneli(this, baslik, lblTitle);
    layout->addWidget(pnlTitle);
    auto* bar = new QWidget(this);
    buildToolBar(bar);
    layout->addWidget(bar);
    return layout;
}
