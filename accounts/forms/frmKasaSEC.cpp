/*
 * Holds the cash/bank picker dialog and the helpers it shares with the cash/bank list: the table
 * of the three list kinds, the filter row, the grid columns and the search that fills the query.
 * fnk_ShowForm takes the kind and title from the table, may restore the picker's grid layout,
 * searches and shows the dialog modally. When the dialog closes, it reads KASABANKAID from the
 * query's current row. Each key released in the search text runs the search again through the
 * event filter. The columns are rebuilt only when the amount format in the settings differs from
 * the one recorded in m_amountFormat.
 */
#include "accounts/forms/frmKasaSEC.h"

#include "accounts/KasaBakiye.h"
#include "accounts/OdemeKodu.h"
#include "data/FonkDB.h"
#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace {

// The footer sums always use this fixed format; the cells use the amount format from the settings.
const QString kToplamFormat = QStringLiteral("###,###,##0.00₺");

// Fields in order: form name, list layout, picker layout, title, kind. The cash entry has no
// picker layout, so the cash picker keeps whatever layout its grid already has.
constexpr KasaBankaListeTuru kTurler[] = {
    {"Kasa", "kasa-liste1.ini", "", "Kasa Listesi", kasabakiye::kbtKasa},
    {"Banka", "banka-liste1.ini", "banka-liste1.ini", "Banka Listesi", kasabakiye::kbtBanka},
    {"Pos", "banka-pos-liste1.ini", "banka-pos-liste1.ini", "Pos Listesi", kasabakiye::kbtPos},
};

} // namespace

// A plain scan of the three entries; any other name returns nullptr, and fnk_ShowForm then leaves
// the title and kind as they were.
const KasaBankaListeTuru* kasaBankaListeTuru(const QString& formAdi) {
    for (const KasaBankaListeTuru& t : kTurler)
        if (formAdi == QLatin1String(t.formAdi))
            return &t;
    return nullptr;
}

TfrmKasaSEC::TfrmKasaSEC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKasaSEC"));
    setWindowTitle(QStringLiteral("Kasa/Banka Listesi"));
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);

    lblBaslik = formkit::label("lblBaslik", {}, this);
    layout->addWidget(lblBaslik);

    auto* bar = new QHBoxLayout;
    btnSecimUygula = formkit::toolButton("btnSecimUygula", QStringLiteral(" SEÇİMİ UYGULA "), this);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), this);
    bar->addWidget(btnSecimUygula);
    bar->addWidget(btnKapat);
    bar->addStretch(1);
    layout->addLayout(bar);

    layout->addLayout(kasaBankaFiltreSatiri(
        this, {EdtAraBul, btnAra, lbox_AramaKriter, lbox_parabirimlist, CBEskiCariGoster, rdOdemeTuru}));

    adoKasaBankaList = new platform::db::Query(this);
    adoKasaBankaList->setObjectName(QStringLiteral("adoKasaBankaList"));
    grdKasaBankaList = shell::createQueryGrid(QStringLiteral("grdKasaBankaList"), adoKasaBankaList, {}, this);
    layout->addWidget(grdKasaBankaList, 1);
    // The first call builds the columns, because m_amountFormat starts empty and so differs from
    // any format.
    applyFormats();

    connect(btnAra, &QToolButton::clicked, this, &TfrmKasaSEC::btnAraClick);
    connect(btnSecimUygula, &QToolButton::clicked, this, &TfrmKasaSEC::btnSecimUygulaClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmKasaSEC::btnKapatClick);
}

TfrmKasaSEC::~TfrmKasaSEC() = default;

void TfrmKasaSEC::applyFormats() {
    kasaBankaGridAyar(grdKasaBankaList, m_amountFormat, true);
}

// Example: the first call with format F finds kurulan empty, sets the columns and records F. Later
// calls with F skip setColumns, so a layout restored in between survives. A change to G rebuilds
// the columns.
void kasaBankaGridAyar(platform::grid::GridView* grid, std::optional<QString>& kurulan, bool altToplam) {
    const QString format = shell::ayarStore().tutarFormati();
    if (kurulan != format) {
        kurulan = format;
        grid->setColumns(kasaBankaListeKolonlari(format));
    }
    // When altToplam is false, the footer setting is left as it is; it is not turned off.
    if (altToplam)
        grid->options().showFooter = true;
    grid->options().quickCustomization = false;
    shell::setGridEditMode(grid, itSaltOkunur);
    grid->applyOptions();
}

QHBoxLayout* kasaBankaFiltreSatiri(QWidget* form, const KasaBankaFiltreleri& out) {
    auto* filters = new QHBoxLayout;
    auto* lblAranan = formkit::label("lblAranan", QStringLiteral("ARANAN :"), form);
    out.aranan = formkit::lineEdit("EdtAraBul", form);
    out.aranan->setPlaceholderText(QStringLiteral("arama yapın"));
    // The form filters the search text's events; the picker's eventFilter runs the search on each
    // released key.
    out.aranan->installEventFilter(form);
    out.ara = formkit::toolButton("btnAra", QStringLiteral("ARA"), form);
    out.kriter = formkit::named(new QComboBox(form), "lbox_AramaKriter");
    // Each item's value is the result field that the search matches against.
    fnk_ImageComboAdd(out.kriter, QStringLiteral("Ada Göre Ara"), QStringLiteral("KASABANKAADI"));
    fnk_ImageComboAdd(out.kriter, QStringLiteral("Koda Göre Ara"), QStringLiteral("KasaKoduTXT"));
    out.kriter->setCurrentIndex(0);
    auto* lblParaBirimi = formkit::label("lblParaBirimi", QStringLiteral("Para Birimi  :"), form);
    out.paraBirimleri = formkit::named(new QComboBox(form), "lbox_parabirimlist");
    out.eskiler =
        formkit::checkBox("CBEskiCariGoster", QStringLiteral("Eski Kasa Banka Kartlarını Göster"), form);
    out.tur = formkit::named(new QComboBox(form), "rdOdemeTuru");
    // Item 0 is empty, and the payment kinds kKasa through kKrediKarti follow it. The selected
    // index is what kasaBankaTuru returns as the kind.
    out.tur->addItem(QString()); // the index is the account kind: none at 0
    for (int kod = odemekodu::kKasa; kod <= odemekodu::kKrediKarti; ++kod)
        out.tur->addItem(odemekodu::odemeSekli(kod)->secim);
    out.tur->setCurrentIndex(kasabakiye::kbtKasa);
    out.tur->setVisible(false);
    filters->addWidget(lblAranan);
    filters->addWidget(out.aranan, 1);
    filters->addWidget(out.ara);
    filters->addWidget(out.kriter);
    filters->addWidget(lblParaBirimi);
    filters->addWidget(out.paraBirimleri);
    filters->addWidget(out.eskiler);
    return filters;
}

void kasaBankaListeAra(Query* liste, int kasaBankaTuru, const QCheckBox* eskiler, const QLineEdit* aranan,
                       const QComboBox* kriter, const QComboBox* paraBirimleri) {
    // Without the database service the query is left untouched, open or closed as it was.
    if (FonkDB == nullptr)
        return;
    // A currency list with fewer than two items has nothing but "TÜMÜ" to choose.
    const QString paraBirimi =
        paraBirimleri->count() < 2 ? QStringLiteral("-") : fnk_ImageComboValue(paraBirimleri).toString();
    const kasabakiye::KasaBankaListeSecim secim =
        kasabakiye::listeEkraniSecimi(kasaBankaTuru, eskiler->isChecked(), aranan->text(),
                                      fnk_ImageComboValue(kriter).toString(), paraBirimi);
    liste->setConnection(FonkDB->mainConnection());
    kasabakiye::kasaBankaSorguUygula(liste, kasabakiye::kasaBankaListeSQL(secim));
    FonkDB->fnk_tblOPEN(liste); // a failure has been shown; the list stays closed
}

QList<GridColumn> kasaBankaListeKolonlari(const QString& format) {
    auto text = [](const QString& caption, const char* field, int width) {
        return shell::gridColumn(caption, QString::fromLatin1(field), width, true);
    };
    // Amount columns are 110 wide, show cells in the settings' format and sum into the footer.
    auto amount = [&](const QString& caption, const char* field) {
        GridColumn c = text(caption, field, 110);
        c.displayFormat = format;
        c.summary = SummaryKind::Sum;
        c.summaryFormat = kToplamFormat;
        return c;
    };
    // Hidden columns keep the id and kind in the row for kasaBankaSatiri; their caption is just
    // the field name.
    auto hidden = [&](const char* field) {
        GridColumn c = text(QString::fromLatin1(field), field, 60);
        c.visible = false;
        return c;
    };
    return {
        text(QStringLiteral("KASA KODU"), "KASAKODUTXT", 90),
        text(QStringLiteral("KASA/BANKA ADI"), "KASABANKAADI", 220),
        amount(QStringLiteral("GİREN T."), "TT_ALACAKGIREN"),
        amount(QStringLiteral("ÇIKAN T."), "TT_BORCCIKAN"),
        amount(QStringLiteral("KALAN TUTAR"), "TT_KALANTUTAR"),
        text(QStringLiteral("PARA BİRİMİ"), "TT_PARABIRIMID", 80),
        text(QStringLiteral("AÇIKLAMA"), "ACIKLAMA", 200),
        text(QStringLiteral("ADRES"), "ADRES1", 200),
        hidden("KASABANKAID"),
        hidden("KASABANKATURU"),
    };
}

int TfrmKasaSEC::fnk_ShowForm(const QString& formAdi) {
    // 1.
    setWindowTitle(QStringLiteral("Kasa/Banka Listesi"));
    // The format is applied again at each opening, because the settings may have changed since the
    // last one.
    applyFormats();
    // The chosen currency stays chosen across openings when it is still listed.
    listeparts::paraBirimleriniYukle(lbox_parabirimlist);
    // 2.
    if (const KasaBankaListeTuru* t = kasaBankaListeTuru(formAdi)) {
        // Empty secimLayout (cash) or no Fonk skips the restore; "YUKLE" loads the saved layout
        // into the grid.
        if (*t->secimLayout != '\0' && Fonk != nullptr)
            Fonk->CxIniKaydetYukle(grdKasaBankaList, QString::fromLatin1(t->secimLayout),
                                   QStringLiteral("YUKLE"));
        lblBaslik->setText(QString::fromUtf8(t->baslik));
        // The kind must be set before btnAraClick, which reads it back from this index to choose
        // what to list.
        rdOdemeTuru->setCurrentIndex(t->tur);
    }
    // 3.
    btnAraClick();
    // If the dialog is already showing, only the list is refreshed and no second modal loop
    // starts; the current row is returned at once.
    if (!isVisible())
        platform::dialogs::execModal(this);
    // Reached after the dialog closes by either button, or by the window's own close. The returned
    // row is whichever one the query is on.
    return seciliKasaBankaID();
}

int TfrmKasaSEC::kasaBankaTuru() const {
    return rdOdemeTuru->currentIndex();
}

int TfrmKasaSEC::seciliKasaBankaID() const {
    return kasaBankaSatiri(adoKasaBankaList, "KASABANKAID");
}

int kasaBankaSatiri(const Query* liste, const char* alan) {
    // A closed or empty query gives 0; an empty or non-numeric field value also gives 0 through
    // the default.
    if (!liste->isOpen() || liste->isEmpty())
        return 0;
    return fnk_VarToIntDef(liste->value(QString::fromLatin1(alan)), 0);
}

void TfrmKasaSEC::btnAraClick() {
    kasaBankaListeAra(*this, adoKasaBankaList);
}

void TfrmKasaSEC::btnSecimUygulaClick() {
    close();
}

void TfrmKasaSEC::btnKapatClick() {
    close();
}

bool TfrmKasaSEC::eventFilter(QObject* watched, QEvent* event) {
    // Every released key, editing keys included, runs the full search again, query included. The
    // event still goes on to QDialog.
    if (watched == EdtAraBul && event->type() == QEvent::KeyRelease)
        btnAraClick();
    return QDialog::eventFilter(watched, event);
}
