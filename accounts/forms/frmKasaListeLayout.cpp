// The controls of the cash/bank list: title, tool bar with the two print menus, the filters and
// the grid with its menu.

#include "accounts/KasaBakiye.h"
#include "accounts/OdemeKodu.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmKasaListe.h"
#include "accounts/forms/frmKasaSEC.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Must run after fdKasaBankaList exists, because the grid below is bound to that query.
void TfrmKasaListe::buildControls() {
    auto* layout = new QVBoxLayout(this);

    lblBaslik = formkit::label("lblBaslik", QStringLiteral("Kasa Listesi"), this);
    layout->addWidget(lblBaslik);

    auto* bar = new QHBoxLayout;
    btnKasaBankaEkle = formkit::toolButton("btnKasaBankaEkle", QStringLiteral("KASA BANKA EKLE"), this);
    btnOdeme = formkit::toolButton("btnOdeme", QStringLiteral("TAHSİLAT /ÖDEME"), this);
    btnDuzelt = formkit::toolButton("btnDuzelt", QStringLiteral("DÜZELT"), this);
    btnKayitSil = formkit::toolButton("btnKayitSil", QStringLiteral("KAYIT SİL"), this);
    // The print button brings the cash menu. The bank menu is made as that button's child and is
    // swapped in by fnk_ShowForm for the bank kind.
    btnYazdir = listeparts::yazdirButonu(this, "popKasaYazdir", popKasaYazdir);
    popBankaYazdir = formkit::named(new QMenu(btnYazdir), "popBankaYazdir");
    const auto yazdir = [this](const QString& text) { fnk_Yazdir(text); };
    // These texts are the keys fnk_Yazdir looks up in kRaporlar; a changed text here prints
    // nothing.
    listeparts::raporMenusu(
        popKasaYazdir, {QStringLiteral("1. Kasa Listesi"), QStringLiteral("2. Kasa Listesi")}, this, yazdir);
    listeparts::raporMenusu(
        popBankaYazdir,
        {QStringLiteral("1. Banka Listesi Yazdır"), QStringLiteral("2. Banka Listesi Yazdır")}, this, yazdir);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("KAPAT"), this);
    for (QToolButton* b : {btnKasaBankaEkle, btnOdeme, btnDuzelt, btnKayitSil, btnYazdir, btnKapat})
        bar->addWidget(b);
    bar->addStretch(1);
    layout->addLayout(bar);

    // The filter row creates the search, currency, old-account and kind controls into these
    // members; the tooltip line right after relies on rdOdemeTuru having been set.
    layout->addLayout(kasaBankaFiltreSatiri(
        this, {EdtAraBul, btnAra, lbox_AramaKriter, lbox_parabirimlist, CBEskiCariGoster, rdOdemeTuru}));
    rdOdemeTuru->setToolTip(QStringLiteral("ÖDEME ŞEKLİ"));

    DBGCxCariHareket = shell::createQueryGrid(QStringLiteral("DBGCxCariHareket"), fdKasaBankaList, {}, this);
    layout->addWidget(DBGCxCariHareket, 1);

    popGrid = listeparts::gridMenusu(DBGCxCariHareket);
    // Each popup entry calls the same slot as its toolbar button, so row checks and reloads behave
    // the same from either place.
    const auto item = [this](const QString& text, void (TfrmKasaListe::*slot)()) {
        connect(popGrid->addAction(text), &QAction::triggered, this, slot);
    };
    item(QStringLiteral("Yeni Kasa/Banka Ekle"), &TfrmKasaListe::btnKasaBankaEkleClick);
    item(QStringLiteral("K/B Düzelt"), &TfrmKasaListe::btnDuzeltClick);
    item(QStringLiteral("K/B Sil"), &TfrmKasaListe::btnKayitSilClick);
    popGrid->addSeparator();
    item(QStringLiteral("Kasa/Banka Defteri"), &TfrmKasaListe::mnuKasaDefteriClick);
    item(QStringLiteral("Kasaya Para Transferi"), &TfrmKasaListe::mnuKasayaTransferClick);
    item(QStringLiteral("Bankaya Para Transferi"), &TfrmKasaListe::mnuBankayaTransferClick);

    // The single-shot 200 ms timer that eventFilter restarts on each key release in the search
    // editor.
    tmrAramaBaslat =
        formhelpers::singleShotTimer(this, "tmrAramaBaslat", 200, &TfrmKasaListe::tmrAramaBaslatTimer);

    // The toolbar connections come last, after every button they use has been created above.
    connect(btnAra, &QToolButton::clicked, this, &TfrmKasaListe::btnAraClick);
    connect(btnKasaBankaEkle, &QToolButton::clicked, this, &TfrmKasaListe::btnKasaBankaEkleClick);
    connect(btnOdeme, &QToolButton::clicked, this, &TfrmKasaListe::btnOdemeClick);
    connect(btnDuzelt, &QToolButton::clicked, this, &TfrmKasaListe::btnDuzeltClick);
    connect(btnKayitSil, &QToolButton::clicked, this, &TfrmKasaListe::btnKayitSilClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmKasaListe::btnKapatClick);
}
