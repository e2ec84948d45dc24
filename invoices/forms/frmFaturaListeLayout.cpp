// The controls of the invoice list: the hidden kind controls, the tool bar with its e-document
// menu, the search row, the grid with its menu.

#include "invoices/forms/frmFaturaListe.h"

#include "accounts/forms/ListeParts.h"
#include "invoices/FaturaListe.h"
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
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An item of a menu, named as the form's member that holds it.
QAction* menuItem(QMenu* menu, const char* name, const QString& text) {
    // The object name matters: the default object model lists only children that have a name, so
    // an action left unnamed could not be found by name through the bridge's component look-ups.
    QAction* item = menu->addAction(text);
    item->setObjectName(QLatin1String(name));
    return item;
}

} // namespace

// Lays out the form from top to bottom, so the order in which bar, search and grid are added to
// main is their order on screen; then it wires every button and menu item to the form's handlers.
void TfrmFaturaListe::buildControls() {
    auto* main = new QVBoxLayout(this);
    // Its tab's edges would cut the first button and the ends of the search row.
    main->setContentsMargins(6, 4, 6, 4);

    // The kind, held in controls nobody sees.
    rdIslemTuru = formkit::named(new QGroupBox(this), "rdIslemTuru");
    // Both radio buttons have the group box as their parent, so Qt's auto-exclusivity lets only
    // one of them be checked at a time.
    auto* kl = new QHBoxLayout(rdIslemTuru);
    rdSatis = formkit::named(new QRadioButton(rdIslemTuru), "rdSatis");
    rdAlis = formkit::named(new QRadioButton(rdIslemTuru), "rdAlis");
    // One button starts checked, so the hidden pair never has neither kind selected.
    rdSatis->setChecked(true);
    kl->addWidget(rdSatis);
    kl->addWidget(rdAlis);
    // The group box and the check box below are parented to the form but put in no layout; they
    // must stay hidden, or they would draw over the tool bar at the form's top-left corner.
    rdIslemTuru->hide();
    cbIadeFaturalari = formkit::checkBox("cbIadeFaturalari", QStringLiteral("İade Faturaları"), this);
    cbIadeFaturalari->hide();

    // Tool bar
    auto* bar = new QHBoxLayout;
    btnYeniFatura = formkit::toolButton("btnYeniFatura", QStringLiteral(" YENİ FATURA "), this);
    btnDuzelt = formkit::toolButton("btnDuzelt", QStringLiteral("   DÜZELT  "), this);
    btnKayitSil = formkit::toolButton("btnKayitSil", QStringLiteral("  KAYIT SİL  "), this);
    btnEDonusum = formkit::toolButton("btnEDonusum", QStringLiteral(" E-DÖNÜŞÜM"), this);
    // The menu is parented to its button, so it is destroyed with the button.
    popEDonusum = formkit::named(new QMenu(btnEDonusum), "popEDonusum");
    mnuEDonusumIslemleri =
        menuItem(popEDonusum, "mnuEDonusumIslemleri", QStringLiteral("E-Dönüşüm İşlemleri"));
    mnuEFaturaIndir = menuItem(popEDonusum, "mnuEFaturaIndir", QStringLiteral("E-Fatura/Arşiv İndir"));
    // The separator parts the two e-document actions from the two status-update actions.
    popEDonusum->addSeparator();
    mnuSeciliDurum =
        menuItem(popEDonusum, "mnuSeciliDurum", QStringLiteral("Seçili Fatura e-Durum Bilgisini Güncelle"));
    mnuTumDurum = menuItem(popEDonusum, "mnuTumDurum", QStringLiteral("TÜM e-Durum Bilgisini Güncelle"));
    btnEDonusum->setMenu(popEDonusum);
    // With InstantPopup any press on the button opens the menu, which is why btnEDonusum gets no
    // clicked connection below.
    btnEDonusum->setPopupMode(QToolButton::InstantPopup);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), this);
    for (QToolButton* b : {btnYeniFatura, btnDuzelt, btnKayitSil, btnEDonusum, btnKapat})
        bar->addWidget(b);
    // The stretch keeps the buttons packed at the left edge however wide the form grows.
    bar->addStretch(1);
    main->addLayout(bar);

    // Search row
    auto* search = new QHBoxLayout;
    search->addWidget(formkit::label({}, QStringLiteral("ARANAN :"), this));
    EdtAraBul = formkit::lineEdit("EdtAraBul", this);
    EdtAraBul->setPlaceholderText(QStringLiteral("arama yapın"));
    // Events of the search box reach the form's eventFilter before the line edit handles them.
    EdtAraBul->installEventFilter(this);
    // Stretch factor 2 gives the search box the largest share of the row's spare width.
    search->addWidget(EdtAraBul, 2);

    cbara_alanlist = formkit::named(new QListWidget(this), "cbara_alanlist");
    cbara_alanlist->setToolTip(QStringLiteral("Arama Alanı seçin"));
    const QList<faturaliste::AramaAlani>& alanlar = faturaliste::aramaAlanlari();
    // Each item shows its text and keeps its kod under Qt::UserRole. Only the first item starts
    // checked, so a fresh form searches one field. An empty field list leaves nothing checked.
    for (int i = 0; i < alanlar.size(); ++i) {
        auto* item = new QListWidgetItem(alanlar[i].metin, cbara_alanlist);
        item->setData(Qt::UserRole, alanlar[i].kod);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    // The 80-pixel cap stops the check list from making the whole search row taller.
    cbara_alanlist->setMaximumHeight(80);
    formkit::captionAbove(search, QStringLiteral("Arama Kriteri"), cbara_alanlist, 1);

    cbara_AndOr = listeparts::sorguKosulu(this, "cbara_AndOr");
    formkit::captionAbove(search, QStringLiteral("Sorgu Koşulu"), cbara_AndOr);

    cbAra_GrupList = listeparts::grupSecimi(this, "cbAra_GrupList");
    cbAra_GrupList->installEventFilter(this); // refilled with the groups each time it drops down
    formkit::captionAbove(search, QStringLiteral("Cari Grup Seçin"), cbAra_GrupList, 1);

    CBFiltreKayitTarih = formkit::dateRangeGroup(
        "CBFiltreKayitTarih", QStringLiteral("Kayıt Tarih Aralığı"), this, "EDTBaslaTarih", EDTBaslaTarih,
        "EdtBitisTarih", EdtBitisTarih, {QStringLiteral("Başlangıç T."), QStringLiteral("Bitiş Tarihi")});
    search->addWidget(CBFiltreKayitTarih);

    btnListele = formkit::toolButton("btnListele", QStringLiteral("   LİSTELE   "), this);
    search->addWidget(btnListele);
    main->addLayout(search);

    // Grid
    DBGCxFaturaList = formkit::named(new platform::grid::GridView(this), "DBGCxFaturaList");
    // adoFaturaList is read here, so it must already exist when buildControls runs.
    DBGCxFaturaList->setQuery(adoFaturaList);
    DBGCxFaturaList->findPanel()->setPlaceholderText(QStringLiteral("Aranacak kelime girin"));
    DBGCxFaturaList->table()->setShowGrid(true);
    // Stretch 1 against the default 0 of the two rows above gives the grid all the remaining
    // height.
    main->addWidget(DBGCxFaturaList, 1);

    popGrid = formkit::named(new QMenu(this), "popGrid");
    mnuYeniFatura = menuItem(popGrid, "mnuYeniFatura", QStringLiteral("Yeni Fatura Ekle"));
    mnuFaturaDuzelt = menuItem(popGrid, "mnuFaturaDuzelt", QStringLiteral("Fatura Düzelt"));
    mnuFaturaSil = menuItem(popGrid, "mnuFaturaSil", QStringLiteral("Fatura Sil"));
    popGrid->addSeparator();
    mnuCariKartGuncelle = menuItem(popGrid, "mnuCariKartGuncelle", QStringLiteral("Cari Kartı Güncelle"));
    // CustomContextMenu makes a right-click emit customContextMenuRequested with a position in the
    // viewport's coordinates, which is why the lambda maps it from the viewport and not from the
    // table.
    DBGCxFaturaList->table()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGCxFaturaList->table(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popGrid->popup(DBGCxFaturaList->table()->viewport()->mapToGlobal(pos));
    });

    connect(btnYeniFatura, &QToolButton::clicked, this, &TfrmFaturaListe::btnYeniFaturaClick);
    connect(btnDuzelt, &QToolButton::clicked, this, &TfrmFaturaListe::btnDuzeltClick);
    connect(btnKayitSil, &QToolButton::clicked, this, &TfrmFaturaListe::btnKayitSilClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmFaturaListe::btnKapatClick);
    connect(btnListele, &QToolButton::clicked, this, &TfrmFaturaListe::btnListeleClick);
    // Each grid menu item runs the same handler as its tool-bar button, so both paths behave
    // alike.
    connect(mnuYeniFatura, &QAction::triggered, this, &TfrmFaturaListe::btnYeniFaturaClick);
    connect(mnuFaturaDuzelt, &QAction::triggered, this, &TfrmFaturaListe::btnDuzeltClick);
    connect(mnuFaturaSil, &QAction::triggered, this, &TfrmFaturaListe::btnKayitSilClick);
    connect(mnuCariKartGuncelle, &QAction::triggered, this, &TfrmFaturaListe::mnuCariKartGuncelleClick);
    connect(mnuEDonusumIslemleri, &QAction::triggered, this, &TfrmFaturaListe::mnuEDonusumIslemleriClick);
    connect(mnuEFaturaIndir, &QAction::triggered, this, &TfrmFaturaListe::mnuEFaturaIndirClick);
    connect(mnuSeciliDurum, &QAction::triggered, this, &TfrmFaturaListe::mnuSeciliDurumClick);
    connect(mnuTumDurum, &QAction::triggered, this, &TfrmFaturaListe::mnuTumDurumClick);
    // The lambda drops toggled's bool and calls tmrAramaBaslatTimer directly, so the handler has
    // to read the box's state itself.
    connect(cbIadeFaturalari, &QCheckBox::toggled, this, [this] { tmrAramaBaslatTimer(); });
}
