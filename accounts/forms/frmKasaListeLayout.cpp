// The controls of the cash/bank list: title, tool bar with the two print menus, the filters and
// the grid with its menu.

#include "accounts/KasaBakiye.h"
#include "accounts/OdemeKodu.h"
#include "accounts/forms/frmKasaListe.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"
#include "shell/forms/FormKit.h"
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

void TfrmKasaListe::buildControls() {
    auto* layout = new QVBoxLayout(this);

    lblBaslik = formkit::label("lblBaslik", QStringLiteral("Kasa Listesi"), this);
    layout->addWidget(lblBaslik);

    auto* bar = new QHBoxLayout;
    btnKasaBankaEkle = formkit::toolButton("btnKasaBankaEkle", QStringLiteral("KASA BANKA EKLE"), this);
    btnOdeme = formkit::toolButton("btnOdeme", QStringLiteral("TAHSİLAT /ÖDEME"), this);
    btnDuzelt = formkit::toolButton("btnDuzelt", QStringLiteral("DÜZELT"), this);
    btnKayitSil = formkit::toolButton("btnKayitSil", QStringLiteral("KAYIT SİL"), this);
    btnYazdir = formkit::toolButton("btnYazdir", QStringLiteral("YAZDIR"), this);
    popKasaYazdir = formkit::named(new QMenu(btnYazdir), "popKasaYazdir");
    popBankaYazdir = formkit::named(new QMenu(btnYazdir), "popBankaYazdir");
    const auto yazdirMenusu = [this](QMenu* menu, const QStringList& items) {
        for (const QString& text : items)
            connect(menu->addAction(text), &QAction::triggered, this, [this, text] { fnk_Yazdir(text); });
    };
    yazdirMenusu(popKasaYazdir, {QStringLiteral("1. Kasa Listesi"), QStringLiteral("2. Kasa Listesi")});
    yazdirMenusu(popBankaYazdir,
                 {QStringLiteral("1. Banka Listesi Yazdır"), QStringLiteral("2. Banka Listesi Yazdır")});
    btnYazdir->setMenu(popKasaYazdir);
    btnYazdir->setPopupMode(QToolButton::InstantPopup);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("KAPAT"), this);
    for (QToolButton* b : {btnKasaBankaEkle, btnOdeme, btnDuzelt, btnKayitSil, btnYazdir, btnKapat})
        bar->addWidget(b);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto* filters = new QHBoxLayout;
    auto* lblAranan = formkit::label("lblAranan", QStringLiteral("ARANAN :"), this);
    EdtAraBul = formkit::lineEdit("EdtAraBul", this);
    EdtAraBul->setPlaceholderText(QStringLiteral("arama yapın"));
    EdtAraBul->installEventFilter(this);
    btnAra = formkit::toolButton("btnAra", QStringLiteral("ARA"), this);
    lbox_AramaKriter = formkit::named(new QComboBox(this), "lbox_AramaKriter");
    fnk_ImageComboAdd(lbox_AramaKriter, QStringLiteral("Ada Göre Ara"), QStringLiteral("KASABANKAADI"));
    fnk_ImageComboAdd(lbox_AramaKriter, QStringLiteral("Koda Göre Ara"), QStringLiteral("KasaKoduTXT"));
    lbox_AramaKriter->setCurrentIndex(0);
    auto* lblParaBirimi = formkit::label("lblParaBirimi", QStringLiteral("Para Birimi  :"), this);
    lbox_parabirimlist = formkit::named(new QComboBox(this), "lbox_parabirimlist");
    CBEskiCariGoster =
        formkit::checkBox("CBEskiCariGoster", QStringLiteral("Eski Kasa Banka Kartlarını Göster"), this);
    rdOdemeTuru = formkit::named(new QComboBox(this), "rdOdemeTuru");
    rdOdemeTuru->setToolTip(QStringLiteral("ÖDEME ŞEKLİ"));
    rdOdemeTuru->addItem(QString()); // the index is the account kind: none at 0
    for (int kod = odemekodu::kKasa; kod <= odemekodu::kKrediKarti; ++kod)
        rdOdemeTuru->addItem(odemekodu::odemeSekli(kod)->secim);
    rdOdemeTuru->setCurrentIndex(kasabakiye::kbtKasa);
    rdOdemeTuru->setVisible(false);
    filters->addWidget(lblAranan);
    filters->addWidget(EdtAraBul, 1);
    filters->addWidget(btnAra);
    filters->addWidget(lbox_AramaKriter);
    filters->addWidget(lblParaBirimi);
    filters->addWidget(lbox_parabirimlist);
    filters->addWidget(CBEskiCariGoster);
    layout->addLayout(filters);

    DBGCxCariHareket = shell::createQueryGrid(QStringLiteral("DBGCxCariHareket"), fdKasaBankaList, {}, this);
    layout->addWidget(DBGCxCariHareket, 1);

    popGrid = formkit::named(new QMenu(DBGCxCariHareket), "popGrid");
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
    DBGCxCariHareket->table()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGCxCariHareket->table(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popGrid->popup(DBGCxCariHareket->table()->viewport()->mapToGlobal(at));
    });

    tmrAramaBaslat = new QTimer(this);
    tmrAramaBaslat->setObjectName(QStringLiteral("tmrAramaBaslat"));
    tmrAramaBaslat->setInterval(200);
    tmrAramaBaslat->setSingleShot(true);

    connect(tmrAramaBaslat, &QTimer::timeout, this, &TfrmKasaListe::tmrAramaBaslatTimer);
    connect(btnAra, &QToolButton::clicked, this, &TfrmKasaListe::btnAraClick);
    connect(btnKasaBankaEkle, &QToolButton::clicked, this, &TfrmKasaListe::btnKasaBankaEkleClick);
    connect(btnOdeme, &QToolButton::clicked, this, &TfrmKasaListe::btnOdemeClick);
    connect(btnDuzelt, &QToolButton::clicked, this, &TfrmKasaListe::btnDuzeltClick);
    connect(btnKayitSil, &QToolButton::clicked, this, &TfrmKasaListe::btnKayitSilClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmKasaListe::btnKapatClick);
}
