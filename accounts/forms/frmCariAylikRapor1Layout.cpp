// The controls of the monthly report: the title, the tool bar, the search options and the grid.
#include "accounts/CariAylikRapor.h"
#include "accounts/forms/frmCariAylikRapor1.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using platform::grid::GridColumn;

namespace {

using listeparts::column;

// An amount column is 100 wide and uses the given display format, so all amount columns share the
// format from the settings.
GridColumn tutar(const QString& caption, const QString& field, const QString& format) {
    GridColumn c = column(caption, field, 100);
    c.displayFormat = format;
    return c;
}

// Column order is: year, title and currency; the three yearly totals; 24 monthly columns, debit
// then credit for each month from the first; the card details; and finally three columns whose
// trailing false argument marks them apart from the visible ones.
QList<GridColumn> raporKolonlari(const QString& format) {
    QList<GridColumn> cols{column(QStringLiteral("YIL"), QStringLiteral("HSB_YIL"), 50),
                           column(QStringLiteral("CARİ ÜNVAN"), QStringLiteral("JNCR_UNVAN"), 250),
                           column(QStringLiteral("PARA BİRİMİ"), QStringLiteral("PARABIRIMID"), 60),
                           tutar(QStringLiteral("TOP. BORÇ"), QStringLiteral("HSB_TOPLAMBORC"), format),
                           tutar(QStringLiteral("TOP. ALACAK"), QStringLiteral("HSB_TOPLAMALACAK"), format),
                           tutar(QStringLiteral("KALAN BAKİYE"), QStringLiteral("HSB_KALANBAKIYE"), format)};
    // The captions as the screen has always shown them, two of them without the cedilla.
    static const char* const aylar[][2] = {
        {"OCAK BORÇ", "OCAK ALACAK"},     {"ŞUBAT BORC", "ŞUBAT ALACAK"},
        {"MART BORÇ", "MART ALACAK"},     {"NİSAN BORÇ", "NİSAN ALACAK"},
        {"MAYIS BORÇ", "MAYIS ALACAK"},   {"HAZİRAN BORÇ", "HAZİRAN ALACAK"},
        {"TEMMUZ BORÇ", "TEMMUZ ALACAK"}, {"AĞUSTOS BORC", "AĞUSTOS ALACAK"},
        {"EYLÜL BORÇ", "EYLÜL ALACAK"},   {"EKİM BORÇ", "EKİM ALACAK"},
        {"KASIM BORÇ", "KASIM ALACAK"},   {"ARALIK BORÇ", "ARALIK ALACAK"}};
    // Captions come from the fixed table, but field names come from cariaylik::ayAdlari() in upper
    // case. Renaming a month there changes the bound field, for example HSB_<month>_BORC.
    // ayAdlari() must hold at least 12 names, because at(m) is used.
    for (int m = 0; m < 12; ++m) {
        const QString ay = cariaylik::ayAdlari().at(m).toUpper();
        cols.append(tutar(QString::fromUtf8(aylar[m][0]), QStringLiteral("HSB_%1_BORC").arg(ay), format));
        cols.append(tutar(QString::fromUtf8(aylar[m][1]), QStringLiteral("HSB_%1_ALACAK").arg(ay), format));
    }
    cols << column(QStringLiteral("CARİ KODU"), QStringLiteral("JNCR_CHKODUTXT"), 90)
         << column(QStringLiteral("ADRES"), QStringLiteral("JNCR_ADRES1"), 200)
         << column(QStringLiteral("ŞEHİR"), QStringLiteral("JNCR_SEHIR1"), 90)
         << column(QStringLiteral("İLÇE"), QStringLiteral("JNCR_ILCE1"), 90);
    // TEL 1 to TEL 4 bind to JNCR_TEL1 to JNCR_TEL4.
    for (int i = 1; i <= 4; ++i)
        cols << column(QStringLiteral("TEL %1").arg(i), QStringLiteral("JNCR_TEL%1").arg(i), 90);
    cols << column(QStringLiteral("VERGİ D."), QStringLiteral("JNCR_VERGIDAIRESI"), 100)
         << column(QStringLiteral("VERGİ NO"), QStringLiteral("JNCR_VERGINO"), 90)
         << column(QStringLiteral("TC. KİMLİK"), QStringLiteral("JNCR_TCKIMLIK"), 90)
         << column(QStringLiteral("EPOSTA"), QStringLiteral("JNCR_EPOSTA"), 120);
    // ÖZELKOD1 to ÖZELKOD3 bind to JNCR_OZELKOD1 to JNCR_OZELKOD3.
    for (int i = 1; i <= 3; ++i)
        cols << column(QStringLiteral("ÖZELKOD%1").arg(i), QStringLiteral("JNCR_OZELKOD%1").arg(i), 90);
    cols << column(QStringLiteral("EK AÇIKLAMA"), QStringLiteral("JNCR_EKACIKLAMA"), 150)
         << column(QStringLiteral("GRUP_ID1"), QStringLiteral("JNCR_GRUP_ID1"), 50, false)
         << column(QStringLiteral("JNCR_CARIID"), QStringLiteral("JNCR_CARIID"), 50, false)
         << column(QStringLiteral("CARIID"), QStringLiteral("CARIID"), 50, false);
    return cols;
}

} // namespace

// Puts the search tab under the title and tool bar. The tab's height is capped at the search
// page's size hint plus 40, so the grid below (stretch 1) gets the remaining height. The columns
// are set before the query is attached to the grid.
void TfrmCariAylikRapor1::buildControls() {
    QVBoxLayout* layout = baslikVeAraclar(QStringLiteral("Cari Aylık Borç/Alacak  Raporu"));

    auto* tabs = formkit::named(new QTabWidget(this), "pgAramaSecenekleri");
    auto* search = new QWidget(tabs);
    buildSearch(search);
    tabs->addTab(search, QStringLiteral("Arama Seçenekleri"));
    tabs->setMaximumHeight(search->sizeHint().height() + 40);
    layout->addWidget(tabs);

    DBGCxCariHareket = formkit::named(new platform::grid::GridView(this), "DBGCxCariHareket");
    setGridColumns();
    DBGCxCariHareket->setQuery(AdoCariRapor);
    layout->addWidget(DBGCxCariHareket, 1);
}

// The tool bar goes into the parent given by CariListeEkrani. The print button carries a menu of
// raporMenuleri(), and each item calls fnk_RaporYazdir with its text.
void TfrmCariAylikRapor1::buildToolBar(QWidget* parent) {
    auto* l = new QHBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    btnAramaYap = formkit::toolButton("btnAramaYap", QStringLiteral("ARAMA YAP"), parent);
    btnYazdir = listeparts::yazdirButonu(parent, "popYazdir", popYazdir);
    listeparts::raporMenusu(popYazdir, raporMenuleri(), this,
                            [this](const QString& menu) { fnk_RaporYazdir(menu); });
    btnDisaAktar = formkit::toolButton("btnDisaAktar", QStringLiteral("DIŞA AKTAR"), parent);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("KAPAT"), parent);
    for (QToolButton* b : {btnAramaYap, btnYazdir, btnDisaAktar, btnKapat})
        l->addWidget(b);
    l->addStretch(1);
    // ARAMA YAP only starts the timer, so it searches after the 500 ms delay. btnAra in the search
    // row calls fnk_AramaYap at once.
    connect(btnAramaYap, &QToolButton::clicked, tmrAramaBaslat, qOverload<>(&QTimer::start));
    connect(btnDisaAktar, &QToolButton::clicked, this, &TfrmCariAylikRapor1::btnDisaAktarClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmCariAylikRapor1::btnKapatClick);
}

// The search page has three columns: the year, the search text with its criteria, and the group
// and currency lists. The event filters installed here feed eventFilter: key releases in EdtAraBul
// and mouse presses on cbAra_GrupList.
void TfrmCariAylikRapor1::buildSearch(QWidget* parent) {
    auto* l = new QHBoxLayout(parent);
    auto* yil = new QVBoxLayout;
    yil->addWidget(formkit::label("lblYilSec", QStringLiteral("Yıl Seçin"), parent));
    lbox_YilSec = formkit::named(new QComboBox(parent), "lbox_YilSec");
    yil->addWidget(lbox_YilSec);
    l->addLayout(yil);

    auto* ara = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    EdtAraBul = formkit::named(new QLineEdit(parent), "EdtAraBul");
    EdtAraBul->setPlaceholderText(QStringLiteral("Arama yapın"));
    EdtAraBul->installEventFilter(this);
    row->addWidget(EdtAraBul, 1);
    btnAra = formkit::toolButton("btnAra", QStringLiteral("ARA"), parent);
    row->addWidget(btnAra);
    ara->addLayout(row);
    auto* kriter =
        formkit::named(new QGroupBox(QStringLiteral("Arama Kriterleri"), parent), "gbAramaKriterleri");
    auto* kl = new QHBoxLayout(kriter);
    cbCariAdiAra = formkit::checkBox("cbCariAdiAra", QStringLiteral("Cari Adı Ara"), kriter);
    // Only the account-name criterion starts checked.
    cbCariAdiAra->setChecked(true);
    cbCariKoduAra = formkit::checkBox("cbCariKoduAra", QStringLiteral("Cari Kodu Ara"), kriter);
    cbVergiNoAra = formkit::checkBox("cbVergiNoAra", QStringLiteral("Vergi No"), kriter);
    cbSehirAra = formkit::checkBox("cbSehirAra", QStringLiteral("Şehir Ara"), kriter);
    for (QCheckBox* c : {cbCariAdiAra, cbCariKoduAra, cbVergiNoAra, cbSehirAra})
        kl->addWidget(c);
    ara->addWidget(kriter);
    l->addLayout(ara, 1);

    auto* combos = new QVBoxLayout;
    combos->addWidget(formkit::label("lblGrupSec", QStringLiteral("Grup Seçin"), parent));
    cbAra_GrupList = listeparts::grupSecimi(parent, "cbAra_GrupList");
    cbAra_GrupList->installEventFilter(this);
    combos->addWidget(cbAra_GrupList);
    combos->addWidget(formkit::label("lblParaBirimi", QStringLiteral("Para Birimi"), parent));
    lbox_parabirimlist = formkit::named(new QComboBox(parent), "lbox_parabirimlist");
    combos->addWidget(lbox_parabirimlist);
    l->addLayout(combos);

    connect(btnAra, &QToolButton::clicked, this, &TfrmCariAylikRapor1::fnk_AramaYap);
    // Choosing a group schedules a search. The year and currency lists are not connected here, so
    // a change to them takes effect on the next search trigger.
    connect(cbAra_GrupList, &QComboBox::activated, tmrAramaBaslat, qOverload<>(&QTimer::start));
}

// The columns with the amount format of the settings as they are now.
void TfrmCariAylikRapor1::setGridColumns() {
    // fnk_ShowForm calls this again, so an amount format changed in the settings after the form
    // was built is used the next time it is shown.
    DBGCxCariHareket->setColumns(raporKolonlari(shell::ayarStore().tutarFormati()));
}
