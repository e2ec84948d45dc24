// The controls of the cash/bank payment: the entry page with its three tabs, the party page and
// the result page.

#include "accounts/forms/frmKasaBankaOdeme.h"

#include "accounts/OdemeKodu.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"
#include "platform/formkit/FormKit.h"
#include "shell/forms/LookupEditors.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

// Builds every widget of the payment dialog inside one vertical layout: a bold title label above a
// stacked widget of three pages. The entry page holds a tab widget with the movement fields, the
// special codes and an empty linked-invoice tab; the party page holds the movement type and the
// party or staff choice; the result page shows the saved row. Each widget is made through the
// formkit helpers with its object name and stored in a member the header declares null, so this
// must run before anything uses those members. Each page ends through girisparts::sayfaSonu, which
// also makes that page's two buttons.
void TfrmKasaBankaOdeme::buildControls() {
    auto* layout = new QVBoxLayout(this);
    lblBaslik = formkit::label("lblBaslik", {}, this);
    formhelpers::boldCaption(lblBaslik, 3);
    layout->addWidget(lblBaslik);

    pcSayfalar = girisparts::sayfalar(this, layout, "pcSayfalar");

    // 1. Entry page with its three tabs.
    tsGiris = formkit::page("tsGiris", pcSayfalar);
    auto* girisLayout = new QVBoxLayout(tsGiris);
    // pcHareket holds the entry page's tabs, and the addTab calls below fix their order: movement,
    // extra information, linked invoice.
    pcHareket = girisparts::sekmeler(tsGiris, girisLayout, "pcHareket");

    tsHareketIslemi = formkit::page("tsHareketIslemi", pcHareket);
    auto* form = new QFormLayout(tsHareketIslemi);
    edtTarih = formkit::dateEdit("edtTarih", tsHareketIslemi, true);
    form->addRow(QStringLiteral("Kayıt Tarihi"), edtTarih);
    auto* evrak = new QHBoxLayout;
    edtEvrakNo = formkit::lineEdit("edtEvrakNo", tsHareketIslemi);
    btnEvrakNo = formkit::button("btnEvrakNo", QStringLiteral("..."), tsHareketIslemi);
    // The document number takes all the spare width, and the "..." button keeps its own size.
    evrak->addWidget(edtEvrakNo, 1);
    evrak->addWidget(btnEvrakNo);
    form->addRow(QStringLiteral("Evrak No"), evrak);
    edtOdemeTarihi = formkit::dateEdit("edtOdemeTarihi", tsHareketIslemi, true);
    // Both date editors get the same day-first display format; the time editor below gets a
    // 24-hour format with seconds.
    for (QDateEdit* e : {edtTarih, edtOdemeTarihi})
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form->addRow(QStringLiteral("Ödeme Tarihi :"), edtOdemeTarihi);
    edtSaat = formkit::named(new QTimeEdit(tsHareketIslemi), "edtSaat");
    edtSaat->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    form->addRow(QStringLiteral("Saat"), edtSaat);
    lkpKasaBanka = formkit::named(new TLookupComboBox(tsHareketIslemi), "lkpKasaBanka");
    form->addRow(QStringLiteral("Kasa / Banka Seçin"), lkpKasaBanka);
    edtAciklama = formkit::lineEdit("edtAciklama", tsHareketIslemi);
    form->addRow(QStringLiteral("Aciklama"), edtAciklama);
    auto* tutar = new QHBoxLayout;
    edtTutar = formkit::lineEdit("edtTutar", tsHareketIslemi);
    // The amount is right-aligned and shares its row with the currency lookup and the currency
    // label; the amount takes the spare width.
    edtTutar->setAlignment(Qt::AlignRight);
    formkit::selectsAllOnFocus(edtTutar);
    lkpParaBirim = formkit::named(new TLookupComboBox(tsHareketIslemi), "lkpParaBirim");
    lblParaBirim = formkit::label("lblParaBirim", {}, tsHareketIslemi);
    tutar->addWidget(edtTutar, 1);
    tutar->addWidget(lkpParaBirim);
    tutar->addWidget(lblParaBirim);
    form->addRow(QStringLiteral("Tutar"), tutar);
    // The items' captions follow the payment kind.
    const formkit::RadioGroup islem =
        formkit::radioGroup("rgIslemTuru", QStringLiteral("İşlem Türü"), tsHareketIslemi,
                            {{"rbIslemTuru0", {}}, {"rbIslemTuru1", {}}});
    // The group is built with two empty captions, so both items show no text until their captions
    // are set; buttons[0] and buttons[1] follow the order of the list passed in.
    rgIslemTuru = islem.box;
    rbIslemTuru0 = islem.buttons[0];
    rbIslemTuru1 = islem.buttons[1];
    form->addRow(rgIslemTuru);
    cmbOdemeKodu = formkit::named(new QComboBox(tsHareketIslemi), "cmbOdemeKodu");
    // Item i holds the choice text of code kAcikHesap + i, so an item's index is its code minus
    // kAcikHesap; odemeSekli is dereferenced for each code in the range, so every code from
    // kAcikHesap to kKrediKarti needs an entry.
    for (int kod = odemekodu::kAcikHesap; kod <= odemekodu::kKrediKarti; ++kod)
        cmbOdemeKodu->addItem(odemekodu::odemeSekli(kod)->secim);
    cmbOdemeKodu->setVisible(false);
    pcHareket->addTab(tsHareketIslemi, QStringLiteral("HAREKET İŞLEMİ"));

    tsEkBilgiler = formkit::page("tsEkBilgiler", pcHareket);
    auto* ek = new QFormLayout(tsEkBilgiler);
    girisparts::ozelKodlar(ek, tsEkBilgiler, "edtOzelKod", {&edtOzelKod1, &edtOzelKod2, &edtOzelKod3});
    pcHareket->addTab(tsEkBilgiler, QStringLiteral("Ek Bilgiler"));

    // The linked-invoice tab gets no layout and no controls here; it is only added as a tab.
    tsBagliFatura = formkit::page("tsBagliFatura", pcHareket);
    pcHareket->addTab(tsBagliFatura, QStringLiteral("Bağlı Fatura Bilgisi "));

    // sayfaSonu receives the addresses of btnDevam and btnKapat1, so it can store the continue and
    // close buttons it makes for the entry page.
    girisparts::sayfaSonu(pcSayfalar, tsGiris, girisLayout,
                          {{&btnDevam, "btnDevam", " DEVAM >"}, {&btnKapat1, "btnKapat1", " KAPAT"}});

    // 2. Party page.
    tsCari = formkit::page("tsCari", pcSayfalar);
    auto* cariLayout = new QVBoxLayout(tsCari);
    const formkit::RadioGroup tur =
        formkit::radioGroup("rgHareketTuru", QStringLiteral("Hareket Türü"), tsCari,
                            {{"rbHareketTuru0", QStringLiteral("Cari işlemler")},
                             {"rbHareketTuru50", QStringLiteral("Personel Maaş/Ödeme")}});
    // Button 0 is the current-account choice and button 1 the staff choice, matching the movement
    // type codes 0 and 50.
    rgHareketTuru = tur.box;
    rbHareketTuru0 = tur.buttons[0];
    rbHareketTuru50 = tur.buttons[1];
    cariLayout->addWidget(rgHareketTuru);

    // The party and staff groups are both built on this page, one above the other; the stretch
    // added after them keeps them at the top.
    grpCari = formkit::named(new QGroupBox(QStringLiteral("Kişi / Firma Seçin"), tsCari), "grpCari");
    auto* cari = new QVBoxLayout(grpCari);
    auto* cariSatir = new QHBoxLayout;
    edtUnvan = formkit::lineEdit("edtUnvan", grpCari);
    btnCariSec = formkit::button("btnCariSec", QStringLiteral("Cari Seçin"), grpCari);
    cariSatir->addWidget(edtUnvan, 1);
    cariSatir->addWidget(btnCariSec);
    cari->addLayout(cariSatir);
    cari->addWidget(formkit::label(
        {}, QStringLiteral("Ödeme / Tahsilat yapmak istediğiniz cari hesap kartını seçin."), grpCari));
    cariLayout->addWidget(grpCari);

    grpPersonel = formkit::named(new QGroupBox(QStringLiteral("Personel Seçin"), tsCari), "grpPersonel");
    auto* personel = new QVBoxLayout(grpPersonel);
    auto* personelSatir = new QHBoxLayout;
    edtPersonelUnvan = formkit::lineEdit("edtPersonelUnvan", grpPersonel, true);
    btnPersonelSec = formkit::button("btnPersonelSec", QStringLiteral("Personel Seç"), grpPersonel);
    personelSatir->addWidget(edtPersonelUnvan, 1);
    personelSatir->addWidget(btnPersonelSec);
    personel->addLayout(personelSatir);
    personel->addWidget(formkit::label(
        {}, QStringLiteral("Ödeme yapmak istediğiniz veya Para Almak istediğiniz personel kartını seçin"),
        grpPersonel));
    cariLayout->addWidget(grpPersonel);
    cariLayout->addStretch(1);
    girisparts::sayfaSonu(pcSayfalar, tsCari, cariLayout,
                          {{&btnKaydet, "btnKaydet", " KAYDET"}, {&btnKapat2, "btnKapat2", " KAPAT"}});

    // 3. Result page.
    tsSonuc = formkit::page("tsSonuc", pcSayfalar);
    auto* sonucLayout = new QVBoxLayout(tsSonuc);
    // The result page opens with a fixed success caption, and its five fields follow the entry
    // page's captions for date, payment date, description, account and amount.
    lblSonuc = formkit::label("lblSonuc", QStringLiteral("İşlem Başarıyla Kaydedildi"), tsSonuc);
    sonucLayout->addWidget(lblSonuc);
    auto* sonucForm = new QFormLayout;
    edtSonucTarih = formkit::lineEdit("edtSonucTarih", tsSonuc, true);
    edtSonucOdemeTarihi = formkit::lineEdit("edtSonucOdemeTarihi", tsSonuc, true);
    edtSonucAciklama = formkit::lineEdit("edtSonucAciklama", tsSonuc, true);
    edtSonucKasaBanka = formkit::lineEdit("edtSonucKasaBanka", tsSonuc, true);
    edtSonucTutar = formkit::lineEdit("edtSonucTutar", tsSonuc, true);
    sonucForm->addRow(QStringLiteral("Kayıt Tarihi"), edtSonucTarih);
    sonucForm->addRow(QStringLiteral("Ödeme Tarihi :"), edtSonucOdemeTarihi);
    sonucForm->addRow(QStringLiteral("Aciklama"), edtSonucAciklama);
    sonucForm->addRow(QStringLiteral("Kasa / Banka"), edtSonucKasaBanka);
    sonucForm->addRow(QStringLiteral("Tutar"), edtSonucTutar);
    sonucLayout->addLayout(sonucForm);
    sonucLayout->addStretch(1);
    girisparts::sayfaSonu(pcSayfalar, tsSonuc, sonucLayout,
                          {{&btnYazdir, "btnYazdir", " YAZDIR "}, {&btnKapat3, "btnKapat3", " KAPAT"}});
}
