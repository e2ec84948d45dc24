// The controls of the account list: the title, the tool bar with its drop-downs, the search row and
// its options panel, and the grid with its menu.

#include "accounts/forms/frmCariListele.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "accounts/CariListe.h"
#include "data/FonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace {

// Both the caption and the field name of the row number column; the cell hook compares against it
// to find that column.
const QString kSN = QStringLiteral("SN");

using listeparts::column;

// Amount columns are 110 wide, show the settings' format, and total in the footer with a fixed
// format. `calculated` marks fields filled by the query's calculated fields instead of read from
// the database.
GridColumn tutar(const QString& caption, const char* field, bool visible, bool calculated,
                 const QString& format) {
    GridColumn c = column(caption, field, 110, visible);
    c.displayFormat = format;
    c.summary = SummaryKind::Sum;
    c.summaryFormat = QStringLiteral("###,###,##0.00");
    c.calculated = calculated;
    return c;
}

// Builds the full column set each time, with the given amount format. Columns passed `false` start
// hidden but stay available to the user and to the stored layout.
QList<GridColumn> listeKolonlari(const QString& format) {
    // The row number depends only on the display position, so sorting and filtering it would mean
    // nothing.
    GridColumn sn = column(kSN, "SN", 45);
    sn.calculated = true;
    sn.sorting = false;
    sn.filtering = false;
    GridColumn durum = column(QStringLiteral("BAKİYE DURUMU"), "CALC_BAKIYEDURUM", 90);
    durum.calculated = true;
    return {sn,
            column(QStringLiteral("GRUP ADI"), "HSB_GRUPADI", 110),
            column(QStringLiteral("CARİ ADI / ÜNVAN"), "UNVAN", 280),
            tutar(QStringLiteral("BORC BAKİYESİ"), "CALC_BORCBAKIYESI", true, true, format),
            tutar(QStringLiteral("ALACAK BAKİYESİ"), "CALC_ALACAKBAKIYESI", true, true, format),
            column(QStringLiteral("PARA BİRİMİ"), "JNCBky_PARABIRIMID", 60),
            durum,
            tutar(QStringLiteral("TOP. BORÇ"), "HSB_Borc", false, false, format),
            tutar(QStringLiteral("TOP. ALACAK"), "HSB_Alacak", false, false, format),
            column(QStringLiteral("CARİ KODU"), "CHKODUTXT", 90),
            column(QStringLiteral("ADRES"), "ADRES1", 200),
            column(QStringLiteral("ŞEHİR"), "SEHIR1", 90),
            column(QStringLiteral("İLÇE"), "ILCE1", 90),
            column(QStringLiteral("TELEFON"), "TEL1", 90),
            column(QStringLiteral("TELEFON 2"), "TEL2", 90),
            column(QStringLiteral("CEP TEL"), "TEL3", 90),
            column(QStringLiteral("TELEFON 4"), "TEL4", 90),
            column(QStringLiteral("VERGİ D."), "VERGIDAIRESI", 100),
            column(QStringLiteral("VERGİ NO"), "VERGINO", 90),
            column(QStringLiteral("TC. KİMLİK"), "TCKIMLIK", 90),
            column(QStringLiteral("YETKİLİ"), "YETKILI", 100),
            column(QStringLiteral("1. ÖZEL KOD"), "OZELKOD1", 90, false),
            column(QStringLiteral("2. ÖZEL KOD"), "OZELKOD2", 90, false),
            column(QStringLiteral("3. ÖZEL KOD"), "OZELKOD3", 90, false),
            column(QStringLiteral("EK AÇIKLAMA"), "EKACIKLAMA", 150, false),
            column(QStringLiteral("MERSİS NO"), "MERSISNO", 90, false),
            column(QStringLiteral("HİZMET NO"), "HIZMETNO", 90, false),
            column(QStringLiteral("TİC. SİCİL NO"), "TICSICILNO", 90, false),
            column(QStringLiteral("WEB SİTESİ"), "WEBSITESI", 120, false),
            column(QStringLiteral("SIKKULLANILAN"), "SIKKULLANILAN", 50, false),
            column(QStringLiteral("ESKICARI"), "ESKICARI", 50, false),
            column(QStringLiteral("CARI_ICON_INDEX"), "CARI_ICON_INDEX", 50, false),
            column(QStringLiteral("URLRESIM1"), "URLRESIM1", 50, false),
            column(QStringLiteral("CARIID"), "CARIID", 50, false),
            column(QStringLiteral("ANACARIID"), "ANACARIID", 50, false)};
}

} // namespace

// The search sits above the grid, which gets stretch 1 to take the remaining height.
void TfrmCariListele::buildControls() {
    QVBoxLayout* layout = baslikVeAraclar(QStringLiteral("Cari Hesap Listesi"));
    auto* search = new QWidget(this);
    buildSearch(search);
    layout->addWidget(search);
    auto* grid = new QWidget(this);
    // buildGrid connects its menu items to the tool buttons, so those buttons must exist before
    // this call.
    buildGrid(grid);
    layout->addWidget(grid, 1);
}

void TfrmCariListele::buildToolBar(QWidget* parent) {
    auto* l = new QHBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    btnCariEkle = formkit::toolButton("btnCariEkle", QStringLiteral("CARİ EKLE (F4)"), parent);
    btnCariDuzelt = formkit::toolButton("btnCariDuzelt", QStringLiteral("CARİ DÜZELT (F6)"), parent);
    btnBorcAlacakIslemleri =
        formkit::toolButton("btnBorcAlacakIslemleri", QStringLiteral("BORC ALACAK İŞLEM (F2)"), parent);
    // With InstantPopup a click on DİĞER opens its menu at once instead of needing the arrow.
    btnDiger = formkit::toolButton("btnDiger", QStringLiteral("DİĞER"), parent);
    popDiger = formkit::named(new QMenu(btnDiger), "popDiger");
    // Neither item has an action yet.
    mnuBorcAlacakEkle = popDiger->addAction(QStringLiteral("BORÇ ALACAK EKLE"));
    mnuKasaTahsilatEkle = popDiger->addAction(QStringLiteral("KASA TAHSİLAT / TEDİYE EKLE"));
    btnDiger->setMenu(popDiger);
    btnDiger->setPopupMode(QToolButton::InstantPopup);
    btnCariSil = formkit::toolButton("btnCariSil", QStringLiteral("CARİ SİL (F9)"), parent);
    btnDisaAktar = formkit::toolButton("btnDisaAktar", QStringLiteral("DIŞA AKTAR"), parent);
    btnYazdir = listeparts::yazdirButonu(parent, "popYazdir", popYazdir);
    // The report menu is filled with the menu texts of cariliste::raporlar; a pick returns its
    // text to fnk_RaporYazdir, which looks the report up by that same text.
    QStringList raporlar;
    for (const cariliste::Rapor& r : cariliste::raporlar())
        raporlar << r.menu;
    listeparts::raporMenusu(popYazdir, raporlar, this,
                            [this](const QString& menu) { fnk_RaporYazdir(menu); });
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("KAPAT"), parent);
    // The order of this list is the order of the buttons on the bar.
    for (QToolButton* b : {btnCariEkle, btnCariDuzelt, btnBorcAlacakIslemleri, btnDiger, btnCariSil,
                           btnDisaAktar, btnYazdir, btnKapat})
        l->addWidget(b);
    l->addStretch(1);
    connect(btnCariEkle, &QToolButton::clicked, this, &TfrmCariListele::btnCariEkleClick);
    connect(btnCariDuzelt, &QToolButton::clicked, this, &TfrmCariListele::btnCariDuzeltClick);
    connect(btnBorcAlacakIslemleri, &QToolButton::clicked, this,
            &TfrmCariListele::btnBorcAlacakIslemleriClick);
    connect(btnCariSil, &QToolButton::clicked, this, &TfrmCariListele::btnCariSilClick);
    connect(btnDisaAktar, &QToolButton::clicked, this, &TfrmCariListele::btnDisaAktarClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmCariListele::btnKapatClick);
    connect(mnuBorcAlacakEkle, &QAction::triggered, this, &TfrmCariListele::mnuBorcAlacakEkleClick);
    connect(mnuKasaTahsilatEkle, &QAction::triggered, this, &TfrmCariListele::mnuKasaTahsilatEkleClick);
}

void TfrmCariListele::buildSearch(QWidget* parent) {
    auto* l = new QVBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(formkit::label("lblAranan", QStringLiteral("ARANAN :"), parent));
    // The same line edit is stored in arama.metin so that listeparts::aramaFiltresiniOku reads the
    // search text from it.
    EdtAraBul = formkit::named(new QLineEdit(parent), "EdtAraBul");
    arama.metin = EdtAraBul;
    EdtAraBul->setPlaceholderText(QStringLiteral("arama yapın"));
    row->addWidget(EdtAraBul, 1);
    btnAramaYap = formkit::toolButton("btnAramaYap", QStringLiteral("ARA"), parent);
    row->addWidget(btnAramaYap);
    btnAramaSecenekleri = formkit::toolButton("btnAramaSecenekleri", QStringLiteral("..."), parent);
    btnAramaSecenekleri->setToolTip(QStringLiteral("Arama Kriterlerini Genişlet"));
    row->addWidget(btnAramaSecenekleri);
    l->addLayout(row);

    pnlAramaSecenekleri = formkit::named(new QWidget(parent), "pnlAramaSecenekleri");
    auto* options = new QHBoxLayout(pnlAramaSecenekleri);
    arama.kriterler = listeparts::aramaKriterListesi(pnlAramaSecenekleri, "cbara_alanlist", 90);
    arama.kriterler->setToolTip(QStringLiteral("Arama Alanı seçin"));
    options->addWidget(arama.kriterler, 1);

    auto* combos = new QVBoxLayout;
    combos->addWidget(formkit::label({}, QStringLiteral("Sorgu Koşulu"), pnlAramaSecenekleri));
    arama.kosul = listeparts::sorguKosulu(pnlAramaSecenekleri, "cbara_AndOr");
    combos->addWidget(arama.kosul);
    combos->addWidget(formkit::label({}, QStringLiteral("Cari Grup Seçin"), pnlAramaSecenekleri));
    cbAra_GrupList = listeparts::grupSecimi(pnlAramaSecenekleri, "cbAra_GrupList");
    arama.grup = cbAra_GrupList;
    cbAra_GrupList->installEventFilter(this);
    combos->addWidget(cbAra_GrupList);
    options->addLayout(combos);

    auto* combos2 = new QVBoxLayout;
    combos2->addWidget(formkit::label({}, QStringLiteral("Bakiye Durumu :"), pnlAramaSecenekleri));
    arama.bakiyeDurumu = listeparts::bakiyeDurumu(pnlAramaSecenekleri, "cbAra_BakiyeDurum");
    combos2->addWidget(arama.bakiyeDurumu);
    combos2->addWidget(formkit::label({}, QStringLiteral("Para Birimi  :"), pnlAramaSecenekleri));
    lbox_parabirimlist = formkit::named(new QComboBox(pnlAramaSecenekleri), "lbox_parabirimlist");
    arama.paraBirimi = lbox_parabirimlist;
    combos2->addWidget(lbox_parabirimlist);
    options->addLayout(combos2);

    auto* checks = new QVBoxLayout;
    arama.eskiCariler =
        formkit::checkBox("CBEskiCariGoster", cariarama::eskiCariMetni(), pnlAramaSecenekleri);
    arama.devirCariler =
        formkit::checkBox("cbDevirCariHesapGoster", cariarama::devirCariMetni(), pnlAramaSecenekleri);
    arama.sikKullanilan =
        formkit::checkBox("CbSikKullanilan", cariarama::sikKullanilanMetni(), pnlAramaSecenekleri);
    for (QCheckBox* c : {arama.eskiCariler, arama.devirCariler, arama.sikKullanilan})
        checks->addWidget(c);
    auto* count = new QHBoxLayout;
    count->addWidget(
        formkit::label({}, QStringLiteral("Listede gösterilecek sonuç sayısı"), pnlAramaSecenekleri));
    // The result count runs from 1 to 1000000 and starts at 100 until firstShow sets it from the
    // settings and the ini file.
    edt_SonucSayisi = formkit::spinBox("edt_SonucSayisi", pnlAramaSecenekleri, 1, 1000000, 100);
    count->addWidget(edt_SonucSayisi);
    checks->addLayout(count);
    options->addLayout(checks);

    // The group box's check state turns the balance date range on and off; fnk_AramaYap and the
    // reports both read it.
    arama.tarih = formkit::named(new QGroupBox(QStringLiteral("Bakiye Tarih Aralığı"), pnlAramaSecenekleri),
                                 "CBFiltreKayitTarih");
    arama.tarih->setCheckable(true);
    arama.tarih->setChecked(false);
    auto* dates = new QFormLayout(arama.tarih);
    arama.basla = formkit::dateEdit("EDTBaslaTarih", arama.tarih);
    arama.bitis = formkit::dateEdit("EdtBitisTarih", arama.tarih);
    for (QDateEdit* d : {arama.basla, arama.bitis}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // Both dates start at today; firstShow replaces them with the end-of-month defaults.
        d->setDate(platform::clock::today());
    }
    formkit::labelledRow(dates, "lblBaslaTarih", QStringLiteral("Başlangıç T."), arama.basla);
    formkit::labelledRow(dates, "lblBitisTarih", QStringLiteral("Bitiş Tarihi"), arama.bitis);
    options->addWidget(arama.tarih);
    l->addWidget(pnlAramaSecenekleri);

    lblTarihFiltreUyari = listeparts::uyariEtiketi(l, parent, "lblTarihFiltreUyari", false);
    // Hidden and read-only: it only holds the last field condition that fnk_AramaYap built.
    mmInfo = formkit::named(new QPlainTextEdit(parent), "mmInfo");
    mmInfo->setReadOnly(true);
    mmInfo->hide();
    l->addWidget(mmInfo);

    // Every search trigger starts the timer instead of searching directly; because start restarts
    // a running timer, quick repeated clicks or changes lead to one search.
    connect(btnAramaYap, &QToolButton::clicked, tmrAramaBaslat, qOverload<>(&QTimer::start));
    connect(btnAramaSecenekleri, &QToolButton::clicked, this,
            [this] { pnlAramaSecenekleri->setVisible(pnlAramaSecenekleri->isHidden()); });
    connect(arama.kriterler, &QListWidget::itemChanged, tmrAramaBaslat, qOverload<>(&QTimer::start));
    connect(arama.kosul, &QComboBox::currentIndexChanged, tmrAramaBaslat, qOverload<>(&QTimer::start));
    // activated fires only on a user pick, unlike currentIndexChanged, which the criteria
    // condition above uses.
    connect(cbAra_GrupList, &QComboBox::activated, tmrAramaBaslat, qOverload<>(&QTimer::start));
}

void TfrmCariListele::buildGrid(QWidget* parent) {
    auto* l = new QVBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    DBGCxCariListe = formkit::named(new platform::grid::GridView(parent), "DBGCxCariListe");
    // Columns are set before the query is attached, so the grid binds to the right fields from the
    // start.
    setGridColumns();
    DBGCxCariListe->setQuery(adoCariList);
    // One row per account and currency: the footer totals each currency on its own line.
    DBGCxCariListe->model()->setSummaryGroupField(QStringLiteral("JNCBky_PARABIRIMID"));
    // "SN": the row's place in the grid as shown, from 0001.
    DBGCxCariListe->model()->setCellHook([this](int sr, int col, int role) -> QVariant {
        // Only the edit role of the row number column is supplied here; every other role and
        // column gets an empty QVariant.
        if (role != Qt::EditRole || DBGCxCariListe->model()->column(col).fieldName != kSN)
            return {};
        // rowOfSource maps the source row to its displayed position, so the number follows sorting
        // and filtering; the third row shown is index 2, plus 1, padded to four digits: "0003".
        return TFonkDB::fnk_OneSifirKoy(DBGCxCariListe->model()->rowOfSource(sr) + 1, 4);
    });
    l->addWidget(DBGCxCariListe, 1);

    popGrid = listeparts::gridMenusu(DBGCxCariListe);
    // Each menu item clicks its tool button, so the menu and the tool bar run the same handler.
    const auto item = [this](const QString& text, QToolButton* button) {
        connect(popGrid->addAction(text), &QAction::triggered, button, &QToolButton::click);
    };
    item(QStringLiteral("Yeni Cari Kart Ekle"), btnCariEkle);
    item(QStringLiteral("Cari Kartı Düzelt"), btnCariDuzelt);
    item(QStringLiteral("Cari Kart Sil"), btnCariSil);
    item(QStringLiteral("Borç Alacak İşlemleri"), btnBorcAlacakIslemleri);
    item(QStringLiteral("Dışa Aktar"), btnDisaAktar);
}

// The columns with the amount format of the settings as they are now.
void TfrmCariListele::setGridColumns() {
    // Reads the amount format on every call, so a call from applyGridSettings picks up a format
    // changed since the grid was built.
    DBGCxCariListe->setColumns(listeKolonlari(shell::ayarStore().tutarFormati()));
}
