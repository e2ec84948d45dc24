// The controls of the movement entry: the title bar, the entry page with its four tabs, the
// transfer page and the result page.

#include "accounts/forms/frmCariHar_EkleDuzelt.h"

#include "accounts/OdemeKodu.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;

namespace {

// The read-only fields of a linked movement, one row each captioned by its field, the editors
// named by `onEk` and the field.
void hareketAlanlari(QFormLayout* form, QWidget* page, const char* onEk,
                     std::initializer_list<QLineEdit**> editors) {
    static const char* const alanlar[] = {"TARIH", "ISLEMKODU", "EVRAKNO", "ACIKLAMA", "UNVAN", "TUTAR"};
    const char* const* alan = alanlar;
    for (QLineEdit** editor : editors) {
        const QString caption = QString::fromLatin1(*alan++);
        *editor = formkit::lineEdit(QString::fromLatin1(onEk) + caption, page, true);
        form->addRow(caption, *editor);
    }
}

} // namespace

void TfrmCariHar_EkleDuzelt::buildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(1, 1, 1, 1);
    const girisparts::BaslikCubugu baslik =
        girisparts::baslikCubugu(this, root, QStringLiteral("HAREKET EKLE/DÜZELT"), true);
    pnlBaslik = baslik.panel;
    lblBaslik = baslik.baslik;
    imgKapat = baslik.kapat;
    connect(imgKapat, &QToolButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnKapatClick);
    pgcMain = girisparts::sayfalar(this, root, "pgcMain");
    buildEntryPage();
    buildTransferPage();
    buildResultPage();
}

void TfrmCariHar_EkleDuzelt::buildEntryPage() {
    tabGiris = formkit::page("tabGiris", pgcMain);
    auto* page = new QVBoxLayout(tabGiris);

    // The account at the top.
    auto* top = new QHBoxLayout;
    imgCariResim = formkit::label("imgCariResim", {}, tabGiris);
    imgCariResim->setFixedSize(64, 64);
    imgCariResim->setScaledContents(true);
    top->addWidget(imgCariResim);
    auto* info = new QVBoxLayout;
    lblUNVAN = formkit::label("lblUNVAN", {}, tabGiris);
    lblADRES1 = formkit::label("lblADRES1", {}, tabGiris);
    lblSEHIR1 = formkit::label("lblSEHIR1", {}, tabGiris);
    lblILCE1 = formkit::label("lblILCE1", {}, tabGiris);
    lblTEL1 = formkit::label("lblTEL1", {}, tabGiris);
    lblTEL2 = formkit::label("lblTEL2", {}, tabGiris);
    info->addWidget(lblUNVAN);
    info->addWidget(lblADRES1);
    auto* place = new QHBoxLayout;
    place->addWidget(lblILCE1);
    place->addWidget(lblSEHIR1);
    place->addWidget(lblTEL1);
    place->addWidget(lblTEL2);
    place->addStretch(1);
    info->addLayout(place);
    top->addLayout(info, 1);
    btnCariSec = formkit::button("btnCariSec", QStringLiteral("CARİ SEÇ"), tabGiris);
    top->addWidget(btnCariSec);
    page->addLayout(top);

    pgcHareket = girisparts::sekmeler(tabGiris, page, "pgcHareket");

    // Tab "Cari Hareket ".
    tabCariHareket = formkit::page("tabCariHareket", pgcHareket);
    auto* entry = new QHBoxLayout(tabCariHareket);
    auto* form = new QFormLayout;
    edtTARIH = formkit::dateEdit("edtTARIH", tabCariHareket);
    edtSAAT = formkit::named(new QTimeEdit(tabCariHareket), "edtSAAT");
    edtEVRAKNO = formkit::lineEdit("edtEVRAKNO", tabCariHareket);
    btnEvrakNo = formkit::ellipsisButton("btnEvrakNo", tabCariHareket);
    edtACIKLAMA = formkit::lineEdit("edtACIKLAMA", tabCariHareket);
    edtTUTAR = formkit::lineEdit("edtTUTAR", tabCariHareket);
    edtTUTAR->setAlignment(Qt::AlignRight);
    formkit::selectsAllOnFocus(edtTUTAR);
    lupPARABIRIMID = formkit::named(new TLookupComboBox(tabCariHareket), "lupPARABIRIMID");
    form->addRow(formkit::label({}, QStringLiteral("Tarih"), tabCariHareket), edtTARIH);
    form->addRow(formkit::label({}, QStringLiteral("Saat"), tabCariHareket), edtSAAT);
    form->addRow(formkit::label({}, QStringLiteral("Evrak No"), tabCariHareket),
                 formkit::withEllipsis(edtEVRAKNO, btnEvrakNo, tabCariHareket));
    form->addRow(formkit::label({}, QStringLiteral("Aciklama"), tabCariHareket), edtACIKLAMA);
    auto* amount = new QHBoxLayout;
    amount->addWidget(edtTUTAR, 1);
    amount->addWidget(lupPARABIRIMID);
    form->addRow(formkit::label({}, QStringLiteral("Tutar"), tabCariHareket), amount);

    const formkit::RadioGroup islem =
        formkit::radioGroup("rgISLEMKODU", QStringLiteral("İŞLEM TÜRÜ"), tabCariHareket,
                            {{"rbBorc", QStringLiteral("BORC")}, {"rbAlacak", QStringLiteral("ALACAK")}});
    rgISLEMKODU = islem.box;
    rbBorc = islem.buttons[0];
    rbAlacak = islem.buttons[1];
    form->addRow(rgISLEMKODU);

    rgODEMEKODU =
        formkit::named(new QGroupBox(QStringLiteral(" ÖDEME ŞEKLİ"), tabCariHareket), "rgODEMEKODU");
    auto* pay = new QGridLayout(rgODEMEKODU);
    const QList<odemekodu::OdemeSekli>& sekiller = odemekodu::odemeSekilleri();
    for (int i = 0; i < sekiller.size(); ++i) {
        auto* rb = formkit::named(new QRadioButton(sekiller[i].secim, rgODEMEKODU),
                                  QStringLiteral("rbOdeme%1").arg(i));
        pay->addWidget(rb, i / 2, i % 2); // two columns
        rbOdeme.append(rb);
    }
    rbOdeme.first()->setChecked(true);
    for (QRadioButton* rb : rbOdeme)
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rgODEMEKODUChange();
        });
    form->addRow(rgODEMEKODU);
    entry->addLayout(form, 3);

    auto* side = new QVBoxLayout;
    lblNotTadiye = formkit::label(
        "lblNotTadiye", QStringLiteral("💡Tadiye : Gerçekleşen bir borcu parayla ödemesi."), tabCariHareket);
    lblNotBorc = formkit::label("lblNotBorc", QStringLiteral("💡Borc : Cari hesaba ait ödenmemiş borç"),
                                tabCariHareket);
    lblNotAlacak = formkit::label(
        "lblNotAlacak", QStringLiteral("💡Alacak : Cari hesaba ait henüz ödenmemiş alacak"), tabCariHareket);
    for (QLabel* l : {lblNotTadiye, lblNotBorc, lblNotAlacak}) {
        l->setWordWrap(true);
        side->addWidget(l);
    }
    pnlKasaBanka = formkit::named(new QFrame(tabCariHareket), "pnlKasaBanka");
    pnlKasaBanka->setFrameShape(QFrame::StyledPanel);
    auto* kb = new QFormLayout(pnlKasaBanka);
    lblOdemeYeri = formkit::label("lblOdemeYeri", QStringLiteral("ÖDEME YERİ SEÇİN"), pnlKasaBanka);
    kb->addRow(lblOdemeYeri);
    edtODEMETARIHI = formkit::dateEdit("edtODEMETARIHI", pnlKasaBanka, true);
    formkit::labelledRow(kb, {}, QStringLiteral("Ödeme Tarihi :"), edtODEMETARIHI);
    lupKASABANKAID = formkit::named(new TLookupComboBox(pnlKasaBanka), "lupKASABANKAID");
    {
        TLookupProperties& p = lupKASABANKAID->properties();
        p.listSource = FDKasaBankaList;
        p.keyField = QStringLiteral("KASABANKAID");
        p.fixedList = true;
        p.listColumns = {{QStringLiteral("KASA BANKA ADI"), QStringLiteral("KASABANKAADI"), 250, true},
                         {QStringLiteral("MEVCUT TUTAR"), QStringLiteral("TT_KalanTutar"), 100, true},
                         {QStringLiteral("P.B."), QStringLiteral("TT_PARABIRIMID"), 50, true}};
        lupKASABANKAID->applyProperties();
    }
    kb->addRow(lupKASABANKAID);
    pnlKasaBanka->setVisible(false);
    side->addWidget(pnlKasaBanka);
    side->addStretch(1);
    entry->addLayout(side, 2);
    pgcHareket->addTab(tabCariHareket, QStringLiteral("Cari Hareket "));

    // Tab "Diğer Bilgiler".
    tabDigerBilgiler = formkit::page("tabDigerBilgiler", pgcHareket);
    auto* other = new QFormLayout(tabDigerBilgiler);
    girisparts::ozelKodlar(other, tabDigerBilgiler, "edtOZELKOD", {&edtOZELKOD1, &edtOZELKOD2, &edtOZELKOD3});
    lblParaBirimi = formkit::label("lblParaBirimi", {}, tabDigerBilgiler);
    other->addRow(lblParaBirimi);
    edtVADETARIHI = formkit::dateEdit("edtVADETARIHI", tabDigerBilgiler, true);
    formkit::labelledRow(other, {}, QStringLiteral("Vade Tarihi"), edtVADETARIHI);
    cbVADEUYARIVER = formkit::checkBox("cbVADEUYARIVER", QStringLiteral("Uyarı Ver"), tabDigerBilgiler);
    edtGUNONCEUYAR = formkit::named(new QSpinBox(tabDigerBilgiler), "edtGUNONCEUYAR");
    edtGUNONCEUYAR->setRange(0, 3650);
    auto* remind = new QHBoxLayout;
    remind->addWidget(cbVADEUYARIVER);
    remind->addWidget(edtGUNONCEUYAR);
    remind->addWidget(formkit::label({}, QStringLiteral("Gün Önce"), tabDigerBilgiler));
    remind->addStretch(1);
    other->addRow(remind);
    pgcHareket->addTab(tabDigerBilgiler, QStringLiteral("Diğer Bilgiler"));

    // Tab "Bağlı Hareketler": the counter rows.
    tabBagliHareketler = formkit::page("tabBagliHareketler", pgcHareket);
    auto* linked = new QHBoxLayout(tabBagliHareketler);
    grdBagliHareket = shell::createQueryGrid(
        QStringLiteral("grdBagliHareket"), fdqBagliCariHar,
        {shell::gridColumn(QStringLiteral("TARIH"), QStringLiteral("TARIH"), 90, true),
         shell::gridColumn(QStringLiteral("ACIKLAMA"), QStringLiteral("ACIKLAMA"), 200, true)},
        tabBagliHareketler);
    shell::setGridEditMode(grdBagliHareket, itReadOnly);
    linked->addWidget(grdBagliHareket, 1);
    auto* linkedPanel = new QFormLayout;
    hareketAlanlari(linkedPanel, tabBagliHareketler, "dbB_",
                    {&dbB_TARIH, &dbB_ISLEMKODU, &dbB_EVRAKNO, &dbB_ACIKLAMA, &dbB_UNVAN, &dbB_TUTAR});
    linked->addLayout(linkedPanel, 1);
    pgcHareket->addTab(tabBagliHareketler, QStringLiteral("Bağlı Hareketler"));

    // Tab "Ana Hareket Bilgileri": the main row of a counter row.
    tabAnaHareket = formkit::page("tabAnaHareket", pgcHareket);
    auto* mainPanel = new QFormLayout(tabAnaHareket);
    hareketAlanlari(mainPanel, tabAnaHareket, "dbA_",
                    {&dbA_TARIH, &dbA_ISLEMKODU, &dbA_EVRAKNO, &dbA_ACIKLAMA, &dbA_UNVAN, &dbA_TUTAR});
    btnAnaHareketGit =
        formkit::button("btnAnaHareketGit", QStringLiteral("Ana Hareket Kaydına Git"), tabAnaHareket);
    mainPanel->addRow(btnAnaHareketGit);
    pgcHareket->addTab(tabAnaHareket, QStringLiteral("Ana Hareket Bilgileri"));

    girisparts::sayfaSonu(pgcMain, tabGiris, page,
                          {{&btnKaydet, "btnKaydet", " KAYDET"}, {&btnKapat, "btnKapat", " KAPAT"}});

    connect(lupPARABIRIMID, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant pb = lupPARABIRIMID->keyValue();
        if (pb.isValid())
            lblParaBirimi->setText(pb.toString());
    });
    connect(btnCariSec, &QPushButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnCariSecClick);
    connect(btnEvrakNo, &QToolButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnEvrakNoClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnKaydetClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnKapatClick);
    connect(btnAnaHareketGit, &QPushButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnAnaHareketGitClick);
    connect(fdqBagliCariHar, &Query::afterScroll, this, &TfrmCariHar_EkleDuzelt::showBagliHareket);

    // Enter moves on; in "Tutar" it goes to " KAYDET".
    for (QWidget* w :
         {static_cast<QWidget*>(edtTARIH), static_cast<QWidget*>(edtSAAT), static_cast<QWidget*>(edtEVRAKNO),
          static_cast<QWidget*>(edtACIKLAMA), static_cast<QWidget*>(edtTUTAR)})
        w->installEventFilter(this);
}

void TfrmCariHar_EkleDuzelt::buildTransferPage() {
    tabVirman = formkit::page("tabVirman", pgcMain);
    auto* page = new QVBoxLayout(tabVirman);
    lblVirmanBaslik = formkit::label("lblVirmanBaslik", QStringLiteral("KARŞI CARİ KARTI SEÇİN"), tabVirman);
    page->addWidget(lblVirmanBaslik);
    auto* form = new QFormLayout;
    edtV_TARIH = formkit::dateEdit("edtV_TARIH", tabVirman);
    edtV_EVRAKNO = formkit::lineEdit("edtV_EVRAKNO", tabVirman);
    btnV_EvrakNo = formkit::ellipsisButton("btnV_EvrakNo", tabVirman);
    edtV_ACIKLAMA = formkit::lineEdit("edtV_ACIKLAMA", tabVirman);
    edtV_UNVAN = formkit::lineEdit("edtV_UNVAN", tabVirman, true);
    btnV_CariSec = formkit::ellipsisButton("btnV_CariSec", tabVirman);
    edtV_ISLEMKODU = formkit::lineEdit("edtV_ISLEMKODU", tabVirman, true);
    edtV_ISLEMKODU->setEnabled(false);
    edtV_TUTAR = formkit::lineEdit("edtV_TUTAR", tabVirman, true);
    edtV_TUTAR->setEnabled(false);
    form->addRow(formkit::label({}, QStringLiteral("Tarih"), tabVirman), edtV_TARIH);
    form->addRow(formkit::label({}, QStringLiteral("Evrak No"), tabVirman),
                 formkit::withEllipsis(edtV_EVRAKNO, btnV_EvrakNo, tabVirman));
    form->addRow(formkit::label({}, QStringLiteral("Aciklama"), tabVirman), edtV_ACIKLAMA);
    form->addRow(formkit::label({}, QStringLiteral("UNVAN"), tabVirman),
                 formkit::withEllipsis(edtV_UNVAN, btnV_CariSec, tabVirman));
    form->addRow(formkit::label({}, QStringLiteral("ISLEMKODU"), tabVirman), edtV_ISLEMKODU);
    form->addRow(formkit::label({}, QStringLiteral("Tutar"), tabVirman), edtV_TUTAR);
    page->addLayout(form);
    page->addStretch(1);
    girisparts::sayfaSonu(pgcMain, tabVirman, page,
                          {{&btnV_Kaydet, "btnV_Kaydet", " KAYDET"}, {&btnV_Kapat, "btnV_Kapat", " KAPAT"}});

    connect(btnV_CariSec, &QToolButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnVirmanCariSecClick);
    connect(btnV_EvrakNo, &QToolButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnVirmanEvrakNoClick);
    connect(btnV_Kaydet, &QPushButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnVirmanKaydetClick);
    connect(btnV_Kapat, &QPushButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnKapatClick);
    for (QWidget* w : {static_cast<QWidget*>(edtV_TARIH), static_cast<QWidget*>(edtV_EVRAKNO),
                       static_cast<QWidget*>(edtV_ACIKLAMA), static_cast<QWidget*>(edtV_UNVAN),
                       static_cast<QWidget*>(edtV_TUTAR)})
        w->installEventFilter(this);
}

void TfrmCariHar_EkleDuzelt::buildResultPage() {
    tabSonuc = formkit::page("tabSonuc", pgcMain);
    auto* page = new QVBoxLayout(tabSonuc);
    page->addStretch(1);
    lblSonuc = formkit::label("lblSonuc", QStringLiteral("İşlem Başarıyla Kaydedildi"), tabSonuc);
    lblSonuc->setAlignment(Qt::AlignCenter);
    page->addWidget(lblSonuc);
    page->addStretch(1);
    girisparts::sayfaSonu(pgcMain, tabSonuc, page,
                          {{&btnYazdir, "btnYazdir", " YAZDIR "}, {&btnS_Kapat, "btnS_Kapat", " KAPAT"}});
    mnuYazdir = formkit::named(new QMenu(btnYazdir), "mnuYazdir");
    actOnizleme = formhelpers::menuItem(mnuYazdir, "actOnizleme", QStringLiteral("ÖNİZLEME"));
    actPdfKaydet = formhelpers::menuItem(mnuYazdir, "actPdfKaydet", QStringLiteral("PDF Olarak Kaydet"));
    btnYazdir->setMenu(mnuYazdir);

    connect(actOnizleme, &QAction::triggered, this, &TfrmCariHar_EkleDuzelt::actOnizlemeClick);
    connect(actPdfKaydet, &QAction::triggered, this, [this] { actPdfKaydetClick(); });
    connect(btnS_Kapat, &QPushButton::clicked, this, &TfrmCariHar_EkleDuzelt::btnKapatClick);
}
