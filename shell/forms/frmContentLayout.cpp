/*
 * Builds the dashboard's widgets in two stages. buildLayout makes the top button strip, the hidden
 * start panel with its tab control, the agenda grid and editor, the status memo and the corner
 * year selector. buildBrowsers later puts the four browser views into the empty layouts that
 * buildLayout left on the start, chart and help tabs. The second stage needs the first: it casts
 * each of those tabs' layouts to the QVBoxLayout that bosKenarli installed, so they must stay that
 * type.
 */
#include "shell/forms/frmContent.h"

#include "platform/browser/widgets/BrowserView.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/TypedEntry.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace formkit;

namespace {

// Makes a named page owned by the tab control and appends it as the last tab, so the tabs appear
// in the order of the calls.
QWidget* sekme(QTabWidget* pages, const char* name, const QString& caption) {
    auto* tab = named(new QWidget(pages), name);
    pages->addTab(tab, caption);
    return tab;
}

// Installs a vertical layout with no margins and no spacing on w and returns it. Tabs built with
// it can later take a browser that fills them edge to edge.
QVBoxLayout* bosKenarli(QWidget* w) {
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

} // namespace

void TfrmContent::buildLayout() {
    // The root stacks the fixed-height top strip above the start panel, which stretches to take
    // the rest.
    auto* root = bosKenarli(this);

    pnlUst = panel("pnlUst", this);
    pnlUst->setFixedHeight(69);
    auto* ust = new QHBoxLayout(pnlUst);
    btnCariEkle = button("btnCariEkle", QStringLiteral("CARİ EKLE"), pnlUst);
    btnCariEkle->setFixedWidth(128);
    btnCariListele = button("btnCariListele", QStringLiteral("CARİ LİSTELE"), pnlUst);
    btnCariListele->setFixedWidth(157);
    btnBorcAlacakEkle = button("btnBorcAlacakEkle", QStringLiteral("BORC ALACAK EKLE"), pnlUst);
    btnBorcAlacakEkle->setFixedWidth(157);
    // The buttons go in creation order, and the stretch after them keeps them at the left edge.
    for (QPushButton* b : {btnCariEkle, btnCariListele, btnBorcAlacakEkle})
        ust->addWidget(b);
    ust->addStretch();
    root->addWidget(pnlUst);

    pnl_Baslangic = panel("pnl_Baslangic", this);
    pnl_Baslangic->hide(); // until the start sequence has run
    auto* icerik = bosKenarli(pnl_Baslangic);
    page_mainAlt = named(new QTabWidget(pnl_Baslangic), "page_mainAlt");
    icerik->addWidget(page_mainAlt);
    // Stretch factor 1 gives this panel all the height the 69-pixel strip leaves.
    root->addWidget(pnl_Baslangic, 1);

    // The browsers come with tarayicilariKur().
    tab_Start = sekme(page_mainAlt, "tab_Start", QStringLiteral("Başlangıç"));
    // Left empty here; buildBrowsers adds WebMain and, below it, WebBilgi.
    bosKenarli(tab_Start);

    tab_ajanda = sekme(page_mainAlt, "tab_ajanda", QStringLiteral("Ajanda"));
    {
        auto* box = new QVBoxLayout(tab_ajanda);
        auto* bar = new QHBoxLayout;
        dtAjandaTarih = dateEdit("dtAjandaTarih", tab_ajanda);
        btnGunGorunum = button("btnGunGorunum", QStringLiteral("Gün"), tab_ajanda);
        btnHaftaGorunum = button("btnHaftaGorunum", QStringLiteral("Hafta"), tab_ajanda);
        // Both are checkable, so each can show a pressed state for the active view.
        btnGunGorunum->setCheckable(true);
        btnHaftaGorunum->setCheckable(true);
        btnAjandaYeni = button("btnAjandaYeni", QStringLiteral("YENİ"), tab_ajanda);
        btnAjandaGeri = button("btnAjandaGeri", QStringLiteral("< BİR GÜN GERİ"), tab_ajanda);
        btnAjandaIleri = button("btnAjandaIleri", QStringLiteral("BİR GÜN İLERİ >"), tab_ajanda);
        btnAjandaSil = button("btnAjandaSil", QStringLiteral("SİL"), tab_ajanda);
        for (QWidget* w :
             std::initializer_list<QWidget*>{dtAjandaTarih, btnGunGorunum, btnHaftaGorunum, btnAjandaYeni,
                                             btnAjandaGeri, btnAjandaIleri, btnAjandaSil})
            bar->addWidget(w);
        bar->addStretch();
        box->addLayout(bar);

        auto* govde = new QHBoxLayout;
        // Starts with zero rows and five columns, one for each header label below.
        Scheduler = named(new QTableWidget(0, 5, tab_ajanda), "Scheduler");
        Scheduler->setHorizontalHeaderLabels({QStringLiteral("Başlangıç"), QStringLiteral("Bitiş"),
                                              QStringLiteral("Konu"), QStringLiteral("Yer"),
                                              QStringLiteral("Açıklama")});
        // One whole row is selected at a time and cells cannot be edited in place. Changes go
        // through the editor fields beside the table.
        Scheduler->setSelectionBehavior(QAbstractItemView::SelectRows);
        Scheduler->setSelectionMode(QAbstractItemView::SingleSelection);
        Scheduler->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Scheduler->horizontalHeader()->setStretchLastSection(true);
        Scheduler->verticalHeader()->hide();
        // With stretch 2 against the editor's 1, the table gets about two thirds of the width.
        govde->addWidget(Scheduler, 2);

        auto* editor = panel("pnlAjandaOlay", tab_ajanda);
        auto* form = new QFormLayout(editor);
        edtKonu = lineEdit("edtKonu", editor);
        edtYer = lineEdit("edtYer", editor);
        mmAciklama = named(new QPlainTextEdit(editor), "mmAciklama");
        dtBasla = named(new QDateTimeEdit(editor), "dtBasla");
        dtBitis = named(new QDateTimeEdit(editor), "dtBitis");
        // Both editors share the popup calendar and the day.month.year hour:minute display.
        for (QDateTimeEdit* e : {dtBasla, dtBitis}) {
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
            platform::grid::takeTypedDates(e);
        }
        cbTumGun = checkBox("cbTumGun", QStringLiteral("Tüm Gün"), editor);
        cbTamamlandi = checkBox("cbTamamlandi", QStringLiteral("Tamamlandı"), editor);
        btnAjandaKaydet = button("btnAjandaKaydet", QStringLiteral("KAYDET"), editor);
        form->addRow(QStringLiteral("Konu :"), edtKonu);
        form->addRow(QStringLiteral("Yer :"), edtYer);
        form->addRow(QStringLiteral("Başlangıç :"), dtBasla);
        form->addRow(QStringLiteral("Bitiş :"), dtBitis);
        // An empty label puts the check box in the field column with no caption.
        form->addRow(QString(), cbTumGun);
        form->addRow(QStringLiteral("Açıklama :"), mmAciklama);
        form->addRow(QString(), cbTamamlandi);
        form->addRow(QString(), btnAjandaKaydet);
        govde->addWidget(editor, 1);
        box->addLayout(govde, 1);
    }

    tabweb_velmora = sekme(page_mainAlt, "tabweb_velmora", QStringLiteral("Cari/Kasa Grafik"));
    // Left empty for WebGrafik.
    bosKenarli(tabweb_velmora);

    tab_yardim = sekme(page_mainAlt, "tab_yardim", QStringLiteral("Yardım"));
    bosKenarli(tab_yardim);

    tab_durumInfo = sekme(page_mainAlt, "tab_durumInfo", QStringLiteral("Durum"));
    mmInfo = named(new QPlainTextEdit(tab_durumInfo), "mmInfo");
    mmInfo->setReadOnly(true);
    bosKenarli(tab_durumInfo)->addWidget(mmInfo);
    // The status tab exists and keeps its index, but it is hidden from the tab bar when built.
    page_mainAlt->setTabVisible(page_mainAlt->indexOf(tab_durumInfo), false);

    // "Yenile" and the year at the top right of the page control.
    pnlYil = panel("pnlYil", page_mainAlt);
    auto* yil = new QHBoxLayout(pnlYil);
    yil->setContentsMargins(0, 0, 0, 0);
    btnYenile = button("btnYenile", QStringLiteral("Yenile"), pnlYil);
    cbchart_YEAR = named(new QComboBox(pnlYil), "cbchart_YEAR");
    yil->addWidget(btnYenile);
    yil->addWidget(cbchart_YEAR);
    // As the corner widget, "Yenile" and the year combo sit on the tab bar's right end. They stay
    // visible whichever tab is selected.
    page_mainAlt->setCornerWidget(pnlYil, Qt::TopRightCorner);
}

void TfrmContent::buildBrowsers() {
    // The three local views all get the start-page folder from AktifDizin. The remote WebBilgi
    // view gets no folder.
    const QString klasor = AktifDizin.dir_startPage;
    // Unchecked cast: buildLayout must have run first, or layout() is null or not a QVBoxLayout.
    const auto kutu = [](QWidget* tab) { return static_cast<QVBoxLayout*>(tab->layout()); };
    WebMain = named(platform::browser::newDashboardView(klasor, tab_Start), "WebMain");
    kutu(tab_Start)->addWidget(WebMain, 1);
    WebBilgi = named(platform::browser::newRemoteView(tab_Start), "WebBilgi");
    // WebMain has stretch 1 and this strip has a fixed 88 pixels, so only the main page grows with
    // the window.
    WebBilgi->setFixedHeight(88);
    kutu(tab_Start)->addWidget(WebBilgi);
    WebGrafik = named(platform::browser::newDashboardView(klasor, tabweb_velmora), "WebGrafik");
    kutu(tabweb_velmora)->addWidget(WebGrafik);
    WebYardim = named(platform::browser::newDashboardView(klasor, tab_yardim), "WebYardim");
    kutu(tab_yardim)->addWidget(WebYardim);
}
