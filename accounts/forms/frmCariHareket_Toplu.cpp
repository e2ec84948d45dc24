/*
 * Builds the bulk current-account movement list on the shared TopluHareketEkrani screen, which is
 * configured by the definition from tanim() and does the listing and filtering itself. This file
 * adds a print button with its report menu, a grid context menu, and "deleted only" and module
 * check boxes that feed the filter. It also supplies the column set and maps the payment-kind
 * choice to a code. Showing the form loads the grid layout from its ini file and closing stores it
 * again. Editing a movement and updating its account card both run through satirIslemi on the
 * current row.
 */
#include "accounts/forms/frmCariHareket_Toplu.h"

#include "accounts/CariHareketListe.h"
#include "accounts/forms/CariHareketDuzelt.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "accounts/forms/frmCariSEC1.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/report/Report.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace carihareketform;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace {

// Both the load in showEvent and the save in fnk_FormClose use this name, so the two always work
// on the same stored grid layout.
const QString kLayoutFile = QStringLiteral("carihareket-toplu1.ini");

struct Rapor {
    QString menu;
    QString sablon; // under the report folder
};

// Built once on first call. fnk_RaporYazdir finds an entry by its menu text through
// formhelpers::raporOf, so each menu text must be unique and must match the texts that
// raporMenuleri hands to the menu.
const QList<Rapor>& raporlar() {
    static const QList<Rapor> list{
        {QStringLiteral("1. Cari Hareket Raporu (dikey)"),
         QStringLiteral("cari/topluchar-carihareket-dikey1.fr3")},
        {QStringLiteral("2. Cari Hareket Raporu (dikey)"),
         QStringLiteral("cari/topluchar-carihareket-dikey2.fr3")},
        {QStringLiteral("1. Cari Hareket Raporu (yatay)"),
         QStringLiteral("cari/topluchar-carihareket-yatay1.fr3")},
        {QStringLiteral("2. Cari Hareket Raporu (yatay)"),
         QStringLiteral("cari/topluchar-carihareket-yatay2.fr3")},
    };
    return list;
}

// The braced values are positional, so their order must follow TopluHareketEkrani::Tanim. The two
// lists of texts are the record-kind and payment-kind choices, and each starts with its "all"
// entry.
TopluHareketEkrani::Tanim tanim() {
    return {"frmCariHareket_Toplu",
            "ADOHareketCH",
            QStringLiteral("Toplu Cari Hareketler"),
            {QStringLiteral("TÜM KAYITLAR"), QStringLiteral("BORÇ İŞLEMİ"), QStringLiteral("ALACAK İŞLEMİ")},
            {QStringLiteral("TÜMÜ"), QStringLiteral("AÇIK HESAP"), QStringLiteral("KASA - PEŞİN"),
             QStringLiteral("BANKA"), QStringLiteral("KREDİ KARTI (POS)")},
            false,
            "CBFiltreVadeTarih",
            QStringLiteral("Vade Tarih Aralığı"),
            topluhareket::Liste::Cari,
            parabirimbakiye::Isaret::CikanEksiGiren,
            true};
}

} // namespace

// ADOHareketCH is the shared screen's dataset, m_hareket, not a second query, so editing, card
// updates and reports act on the same rows the grid shows.
TfrmCariHareket_Toplu::TfrmCariHareket_Toplu(QWidget* parent) : TopluHareketEkrani(tanim(), parent) {
    ADOHareketCH = m_hareket;
    lblTitle->setText(QStringLiteral("Cari Hareket Listesi"));

    // "YAZDIR" before "KAPAT".
    QWidget* bar = btnKapat->parentWidget();
    btnYazdir = listeparts::yazdirButonu(bar, "popYazdir", popYazdir);
    listeparts::raporMenusu(popYazdir, raporMenuleri(), this,
                            [this](const QString& text) { fnk_RaporYazdir(text); });
    toolBarLayout->insertWidget(toolBarLayout->indexOf(btnKapat), btnYazdir);

    // Each action is connected to a member slot of this form; the slot type is left to the
    // lambda's auto parameter.
    popGrid = listeparts::gridMenusu(DBGCxCariHareket);
    const auto item = [this](const QString& text, auto slot) {
        connect(popGrid->addAction(text), &QAction::triggered, this, slot);
    };
    item(QStringLiteral("Cari Hareket Düzelt"), &TfrmCariHareket_Toplu::btnDuzeltClick);
    item(QStringLiteral("Cari Hareket SİL"), &TfrmCariHareket_Toplu::btnKayitSilClick);
    item(QStringLiteral("Cari Kart Güncelle"), &TfrmCariHareket_Toplu::mnuCariKartGuncelleClick);
    item(QStringLiteral("Dışa Aktar"), &TfrmCariHareket_Toplu::btnDisaAktarClick);

    // The new check boxes are placed in devamLayout, next to the result-count box, below the
    // shared options.
    QWidget* devam = edt_SonucSayisi->parentWidget();
    cbSadeceSilinen =
        formkit::checkBox("cbSadeceSilinen", QStringLiteral("Sadece Silinen Hareketleri Göster"), devam);
    devamLayout->addWidget(cbSadeceSilinen);
    cbModulBelirle = formkit::checkBox("cbModulBelirle", QStringLiteral("Modülleri Belirleyin"), devam);
    devamLayout->addWidget(cbModulBelirle);
    const char* moduller[] = {
        "Cari Hareketler", "Stok Hareketleri", "Faturalar",       "Fatura Kalemleri",
        "Senetler",        "Çekler",           "Perakende Satış", "Perakende S.Kalemleri"};
    // The loop count of 8 matches the eight names above. The fourth argument is false only for
    // index 3 ("Fatura Kalemleri") and index 7 ("Perakende S.Kalemleri").
    for (int i = 0; i < 8; ++i) {
        QCheckBox* c = formkit::checkBox(QStringLiteral("cbModul%1").arg(i), QString::fromUtf8(moduller[i]),
                                         devam, i != 3 && i != 7);
        cbModuller.append(c);
        devamLayout->addWidget(c);
    }
    devamLayout->addStretch(1);

    // Only btnDuzelt is connected here. gridAyarla lays out the columns before satirIzle starts
    // following the current row.
    connect(btnDuzelt, &QToolButton::clicked, this, &TfrmCariHareket_Toplu::btnDuzeltClick);
    gridAyarla();
    satirIzle();
}

TfrmCariHareket_Toplu::~TfrmCariHareket_Toplu() = default;

QStringList TfrmCariHareket_Toplu::raporMenuleri() {
    QStringList out;
    for (const Rapor& r : raporlar())
        out.append(r.menu);
    return out;
}

// The visible columns come first: type, document, date, description, account title, then debit and
// credit footed with a sum. After them come the running balance and its hidden-by-default debit
// and credit parts, which are calculated and so come from no query field. The last group is mostly
// hidden account and stock details that the user can show.
QList<GridColumn> TfrmCariHareket_Toplu::kolonlar(const QString& format) const {
    auto amount = [&](const QString& f, const QString& caption, bool visible = true) {
        return tutarKolonu(f, caption, format, visible);
    };
    const auto hidden = &TopluHareketEkrani::gizliKolon;
    GridColumn borc = amount(QStringLiteral("BORC"), QStringLiteral("BORÇ"));
    borc.summary = SummaryKind::Sum;
    GridColumn alacak = amount(QStringLiteral("ALACAK"), QStringLiteral("ALACAK"));
    alacak.summary = SummaryKind::Sum;
    GridColumn bakiye = calculated(amount(carihareketform::kBakiye, QStringLiteral("BAKİYE")));
    return {calculated(column(carihareketform::kIslemTuru, QStringLiteral("İŞLEM TÜRÜ"), 110)),
            column(QStringLiteral("EVRAKNO"), QStringLiteral("EVRAK NO"), 90),
            column(QStringLiteral("TARIH"), QStringLiteral("TARİH"), 80),
            calculated(column(kAciklama, QStringLiteral("AÇIKLAMA"), 200)),
            column(QStringLiteral("JNCR_UNVAN"), QStringLiteral("CARİ UNVAN"), 180),
            borc,
            alacak,
            bakiye,
            calculated(amount(carihareketform::kBorcB, QStringLiteral("BORÇ BKY"))),
            calculated(amount(carihareketform::kAlacakB, QStringLiteral("ALACAK BKY"))),
            column(QStringLiteral("PARABIRIMID"), QStringLiteral("PARA BİRİMİ"), 60),
            column(QStringLiteral("JNKB_KASABANKAADI"), QStringLiteral("KASA/BANKA ADI"), 110),
            column(QStringLiteral("OZELKOD1"), QStringLiteral("ÖZEL KOD 1"), 80),
            column(QStringLiteral("OZELKOD2"), QStringLiteral("ÖZEL KOD 2"), 80),
            column(QStringLiteral("OZELKOD3"), QStringLiteral("ÖZEL KOD 3"), 80),
            hidden("VADETARIHI", "VADE TARİHİ"),
            hidden("ODEMETARIHI", "ÖDEME T."),
            hidden("VADEUYARIVER", "VADE UYARI VER"),
            hidden("GUNONCEUYAR", "VADE GÜN ÖNCE UYAR"),
            hidden("EKACIKLAMA1", "1. EK AÇIKLAMA"),
            hidden("EKACIKLAMA2", "2. EK AÇIKLAMA"),
            hidden("JNCR_CHKODUTXT", "CARİ KODU"),
            hidden("JNCR_ADRES1", "CARİ ADRESİ"),
            hidden("JNCR_SEHIR1", "CARİ ŞEHİR"),
            hidden("JNCR_ILCE1", "CARİ İLÇE"),
            hidden("JNCR_TEL1", "CARİ TEL 1"),
            hidden("JNCR_TEL2", "CARİ TEL 2"),
            hidden("JNCR_TEL3", "CARİ TEL 3"),
            hidden("JNCR_TEL4", "CARİ TEL 4"),
            hidden("JNCR_VERGIDAIRESI", "CARİ VERGİ DAİRESİ"),
            hidden("JNCR_VERGINO", "CARİ VERGİ NO"),
            hidden("JNCR_TCKIMLIK", "CARİ TC KİMLİK"),
            hidden("JNCR_EPOSTA", "CARİ E-POSTA"),
            hidden("JNCR_OZELKOD1", "CARİ ÖZEL KOD 1"),
            hidden("JNCR_OZELKOD2", "CARİ ÖZEL KOD 2"),
            hidden("JNCR_OZELKOD3", "CARİ ÖZEL KOD 3"),
            hidden("JNCR_EKACIKLAMA", "CARİ EK AÇIKLAMA"),
            hidden("JNSTK_STOKKODUTXT", "STOK KODU"),
            hidden("JNSTK_STOKADI", "STOK ADI"),
            hidden("JNSTK_BARKOD", "BARKOD"),
            hidden("JNSTK_STOKBIRIM", "BİRİM"),
            hidden("MIKTAR", "MİKTAR"),
            hidden("JNKB_KASAKODUTXT", "KASA/BANKA KODU"),
            hidden("CARIHAREKETID", "ID"),
            hidden("CARIID", "CARI ID")};
}

int TfrmCariHareket_Toplu::odemeKodu() const {
    // The first option ("all") has index 0 and yields -1, so the real payment kinds start at code
    // 0; the third option, for example, gives 2 - 1 = 1.
    return secilenIndex(RDOdemeSekliItems) - 1;
}

void TfrmCariHareket_Toplu::filtreEkle(topluhareket::Filtre& f) const {
    f.modulBelirle = cbModulBelirle->isChecked();
    // Each ticked module adds its index in the moduller order. With the default ticks the list is
    // 0, 1, 2, 4, 5, 6, so reordering the names changes the numbers sent to the filter.
    for (int i = 0; i < cbModuller.size(); ++i)
        if (cbModuller[i]->isChecked())
            f.hareketTurleri.append(i);
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmCariHareket_Toplu::showEvent(QShowEvent* event) {
    // The base show handling runs first; the display is then prepared before the window style
    // decides whether the title panel is visible (it is hidden for style 1).
    QWidget::showEvent(event);
    gosterimHazirla();
    pnlTitle->setVisible(ProgramInfo.PencereStilId != 1);
    // The stored layout is loaded after gridAyarla, so the saved widths, order and visibility are
    // applied over the default columns.
    gridAyarla();
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(DBGCxCariHareket, kLayoutFile, QStringLiteral("YUKLE"));
    // The print menu is hung into the grid's context menu as a "Diğer İşlemler" submenu each time
    // the form is shown.
    fnk_AddPopupAsSubMenu(popGrid, popYazdir, QStringLiteral("Diğer İşlemler"), 20, -1);
    EdtAraBul->setFocus();
}

void TfrmCariHareket_Toplu::closeEvent(QCloseEvent* event) {
    // The grid layout is saved before the widget's own close handling runs.
    fnk_FormClose();
    QWidget::closeEvent(event);
}

void TfrmCariHareket_Toplu::fnk_FormClose() {
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(DBGCxCariHareket, kLayoutFile, QStringLiteral("KAYDET"));
}

// ---- actions -----------------------------------------------------------------------------------

void TfrmCariHareket_Toplu::btnDuzeltClick() {
    // satirIslemi passes the current row's movement to hareketduzelt::duzelt, the same
    // type-dependent edit that the statement form uses.
    satirIslemi(&hareketduzelt::duzelt);
}

void TfrmCariHareket_Toplu::mnuCariKartGuncelleClick() {
    satirIslemi([this](int) {
        // The card form fills this structure, but nothing here reads it afterwards.
        tfCariInfo out;
        shell::appForm(frmCariEkleDuzelt, "frmCariEkleDuzelt")
            ->fnk_ShowForm(fnk_VarToIntDef(ADOHareketCH->value(QStringLiteral("CARIID")), 0), faitDuzelt,
                           out);
    });
}

void TfrmCariHareket_Toplu::fnk_RaporYazdir(const QString& menuText) {
    // A menu text with no matching definition prints nothing.
    const Rapor* def = formhelpers::raporOf(raporlar(), menuText);
    if (def == nullptr)
        return;
    formhelpers::gridYazdir(DBGCxCariHareket, ADOHareketCH, def->sablon,
                            [this](platform::report::Report* report) {
                                // The templates reach the movement rows under this dataset name,
                                // so renaming it breaks every template listed above.
                                report->registerDataset(QStringLiteral("tchar_carihareket"), ADOHareketCH);
                                // The dates always, closed by a blank; the flag only when the record range is
                                // ticked.
                                const bool tarih = CBFiltreKayitTarih->isChecked();
                                for (const carihareket::RaporDegisken& v : carihareket::raporDegiskenleri(
                                         true, EDTBaslaTarih->date(), EdtBitisTarih->date(), true, {}, {}))
                                    if (tarih || v.name != QLatin1String("TarihFiltreOK"))
                                        report->setVariable(v.name, v.expression);
                            });
}
