// The controls of the account card: the title bar, the entry page with its three tabs, the
// opening-balance page and the result page. Captions carry the tag the language file translates.

#include "accounts/forms/frmCariEkleDuzelt.h"

#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/grid/TypedEntry.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using formkit::Caption;

void TfrmCariEkleDuzelt::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    pnlBaslik = formkit::named(new QWidget(this), "pnlBaslik");
    pnlBaslik->setAutoFillBackground(true);
    auto* titleRow = new QHBoxLayout(pnlBaslik);
    lblBaslik =
        formkit::label("lblBaslik", QStringLiteral("Cari Kart Ekle/Düzelt"), pnlBaslik, Caption::Translated);
    titleRow->addWidget(lblBaslik, 1);
    pnlBaslik->installEventFilter(this);
    lblBaslik->installEventFilter(this);
    layout->addWidget(pnlBaslik);

    pcCariKart = formkit::named(new QStackedWidget(this), "pcCariKart");
    layout->addWidget(pcCariKart, 1);

    // Entry page: the three inner tabs and the buttons.
    tsGiris = formkit::page("tsGiris", pcCariKart);
    auto* girisLayout = new QVBoxLayout(tsGiris);
    pcGiris = formkit::named(new QTabWidget(tsGiris), "pcGiris");
    tsGenelBilgiler = buildGenelPage();
    tsAyrintilar = buildAyrintiPage();
    tsBakiyeler = buildBakiyePage();
    pcGiris->addTab(tsGenelBilgiler, QStringLiteral("Genel Bilgiler"));
    pcGiris->addTab(tsAyrintilar, QStringLiteral("Ayrıntılar"));
    pcGiris->addTab(tsBakiyeler, QStringLiteral("Bakiyeler"));
    // The main tab's caption is drawn larger than the others.
    pcGiris->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { font-size: 8pt; } QTabBar::tab:first { font-size: 11pt; }"));
    girisLayout->addWidget(pcGiris, 1);
    auto* girisButtons = new QHBoxLayout;
    btnKaydet = formkit::button("btnKaydet", QStringLiteral("KAYDET"), tsGiris, Caption::Translated);
    btnDevirBakiyeEkle = formkit::button("btnDevirBakiyeEkle", QStringLiteral("DEVİR BAKİYE EKLE"), tsGiris,
                                         Caption::Translated);
    btnKapat = formkit::button("btnKapat", QStringLiteral("KAPAT"), tsGiris, Caption::Translated);
    girisButtons->addWidget(btnKaydet);
    girisButtons->addWidget(btnDevirBakiyeEkle);
    girisButtons->addStretch(1);
    girisButtons->addWidget(btnKapat);
    girisLayout->addLayout(girisButtons);
    pcCariKart->addWidget(tsGiris);

    tsDevirBakiye = buildDevirPage();
    pcCariKart->addWidget(tsDevirBakiye);
    tsSonuc = buildSonucPage();
    pcCariKart->addWidget(tsSonuc);
}

QWidget* TfrmCariEkleDuzelt::buildGenelPage() {
    auto* page = formkit::page("tsGenelBilgiler", this);
    auto* row = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    row->addLayout(form, 1);

    cbKARTTURID = formkit::named(new QComboBox(page), "cbKARTTURID");
    cbKARTTURID->addItem(QStringLiteral("Ticari Hesap"), 0);
    cbKARTTURID->addItem(QStringLiteral("Kişisel Hesap"), 1);
    formkit::labelledRow(form, "lblKARTTURID", QStringLiteral("Hesap Türü"), cbKARTTURID,
                         Caption::Translated);
    lblCARIID = formkit::label("lblCARIID", {}, page);
    formkit::labelledRow(form, "lblCariIDBaslik", QStringLiteral("Cari ID"), lblCARIID, Caption::Translated);

    auto* kodRow = new QHBoxLayout;
    edtCHKODUTXT = formkit::lineEdit("edtCHKODUTXT", page);
    btnCariKoduVer = formkit::ellipsisButton("btnCariKoduVer", page);
    kodRow->addWidget(edtCHKODUTXT, 1);
    kodRow->addWidget(btnCariKoduVer);
    form->addRow(formkit::label("lblCHKODUTXT", QStringLiteral("Cari Kodu"), page, Caption::Translated),
                 kodRow);

    edtTCKIMLIK = formkit::lineEdit("edtTCKIMLIK", page);
    formkit::labelledRow(form, "lblTCKIMLIK", QStringLiteral("T.C. Kimlik No"), edtTCKIMLIK,
                         Caption::Translated);
    edtUNVAN = formkit::lineEdit("edtUNVAN", page);
    formkit::labelledRow(form, "lblUNVAN", QStringLiteral("Firma Unvan / Adı"), edtUNVAN,
                         Caption::Translated);
    edtADRES1 = formkit::lineEdit("edtADRES1", page);
    formkit::labelledRow(form, "lblADRES1", QStringLiteral("Adres"), edtADRES1, Caption::Translated);
    edtSEHIR1 = formkit::lineEdit("edtSEHIR1", page);
    formkit::labelledRow(form, "lblSEHIR1", QStringLiteral("Sehir"), edtSEHIR1, Caption::Translated);
    edtILCE1 = formkit::lineEdit("edtILCE1", page);
    formkit::labelledRow(form, "lblILCE1", QStringLiteral("İlçe"), edtILCE1, Caption::Translated);
    edtPOSTAKODU = formkit::lineEdit("edtPOSTAKODU", page);
    formkit::labelledRow(form, "lblPOSTAKODU", QStringLiteral("Posta Kodu"), edtPOSTAKODU,
                         Caption::Translated);
    edtTEL1 = formkit::lineEdit("edtTEL1", page);
    formkit::labelledRow(form, "lblTEL1", QStringLiteral("Telefon 1"), edtTEL1, Caption::Translated);
    edtTEL2 = formkit::lineEdit("edtTEL2", page);
    // "!0\(999\)000-0000;0;_": a required first digit, an optional area code, seven required
    // digits; Qt writes required as 9 and optional as 0.
    edtTEL2->setInputMask(QStringLiteral("9(000)999-9999;_"));
    platform::grid::takeTypedMask(edtTEL2);
    edtTEL2->setToolTip(QStringLiteral("SMS gönderme hizmetlerinde bu numara kullanılır."));
    formkit::labelledRow(form, "lblTEL2", QStringLiteral("Cep Telefonu"), edtTEL2, Caption::Translated);
    edtTEL3 = formkit::lineEdit("edtTEL3", page);
    formkit::labelledRow(form, "lblTEL3", QStringLiteral("Telefon -2"), edtTEL3, Caption::Translated);
    edtTEL4 = formkit::lineEdit("edtTEL4", page);
    formkit::labelledRow(form, "lblTEL4", QStringLiteral("Telefon -4"), edtTEL4, Caption::Translated);
    edtVERGIDAIRESI = formkit::lineEdit("edtVERGIDAIRESI", page);
    formkit::labelledRow(form, "lblVERGIDAIRESI", QStringLiteral("Vergi Dairesi"), edtVERGIDAIRESI,
                         Caption::Translated);
    edtVERGINO = formkit::lineEdit("edtVERGINO", page);
    formkit::labelledRow(form, "lblVERGINO", QStringLiteral("VergiNo"), edtVERGINO, Caption::Translated);
    edtEPOSTA = formkit::lineEdit("edtEPOSTA", page);
    formkit::labelledRow(form, "lblEPOSTA", QStringLiteral("E-Posta (Mail) Adresi"), edtEPOSTA,
                         Caption::Translated);

    auto* grupRow = new QHBoxLayout;
    lupGrupSec = formkit::named(new TLookupComboBox(page), "lupGrupSec");
    TLookupProperties& gp = lupGrupSec->properties();
    gp.listSource = adoGrupList;
    gp.keyField = QStringLiteral("GRUP_ID");
    gp.listColumns.append({QStringLiteral("Grup Adı"), QStringLiteral("GRUPADI"), 200, true});
    gp.fixedList = true;
    lupGrupSec->applyProperties();
    btnCariGruplar =
        formkit::button("btnCariGruplar", QStringLiteral("Cari Gruplar"), page, Caption::Translated);
    grupRow->addWidget(lupGrupSec, 1);
    grupRow->addWidget(btnCariGruplar);
    form->addRow(formkit::label("lblGrupSec", QStringLiteral("Cari Grubu Seç"), page, Caption::Translated),
                 grupRow);

    auto* resimColumn = new QVBoxLayout;
    imgResim = formkit::label("imgResim", {}, page);
    imgResim->setFixedSize(160, 160);
    imgResim->setAlignment(Qt::AlignCenter);
    imgResim->setFrameShape(QFrame::Box);
    btnResimYukle = formkit::named(new QToolButton(page), "btnResimYukle");
    btnResimYukle->setText(QStringLiteral("Resim Yükle"));
    formkit::translated(btnResimYukle);
    btnResimTemizle = formkit::named(new QToolButton(page), "btnResimTemizle");
    btnResimTemizle->setText(QStringLiteral("Temizle"));
    formkit::translated(btnResimTemizle);
    resimColumn->addWidget(imgResim);
    auto* resimButtons = new QHBoxLayout;
    resimButtons->addWidget(btnResimYukle);
    resimButtons->addWidget(btnResimTemizle);
    resimColumn->addLayout(resimButtons);
    resimColumn->addStretch(1);
    row->addLayout(resimColumn);

    m_cardEditors = {{cbKARTTURID, QStringLiteral("KARTTURID")},
                     {edtCHKODUTXT, QStringLiteral("CHKODUTXT")},
                     {edtTCKIMLIK, QStringLiteral("TCKIMLIK")},
                     {edtUNVAN, QStringLiteral("UNVAN")},
                     {edtADRES1, QStringLiteral("ADRES1")},
                     {edtSEHIR1, QStringLiteral("SEHIR1")},
                     {edtILCE1, QStringLiteral("ILCE1")},
                     {edtPOSTAKODU, QStringLiteral("POSTAKODU")},
                     {edtTEL1, QStringLiteral("TEL1")},
                     {edtTEL2, QStringLiteral("TEL2")},
                     {edtTEL3, QStringLiteral("TEL3")},
                     {edtTEL4, QStringLiteral("TEL4")},
                     {edtVERGIDAIRESI, QStringLiteral("VERGIDAIRESI")},
                     {edtVERGINO, QStringLiteral("VERGINO")},
                     {edtEPOSTA, QStringLiteral("EPOSTA")}};
    return page;
}

QWidget* TfrmCariEkleDuzelt::buildAyrintiPage() {
    auto* page = formkit::page("tsAyrintilar", this);
    auto* form = new QFormLayout(page);
    edtYETKILI = formkit::lineEdit("edtYETKILI", page);
    formkit::labelledRow(form, "lblYETKILI", QStringLiteral("Yetkili Adı"), edtYETKILI, Caption::Translated);
    edtOZELKOD1 = formkit::lineEdit("edtOZELKOD1", page);
    formkit::labelledRow(form, "lblOZELKOD1", QStringLiteral("1. Özel Kodu"), edtOZELKOD1,
                         Caption::Translated);
    edtOZELKOD2 = formkit::lineEdit("edtOZELKOD2", page);
    formkit::labelledRow(form, "lblOZELKOD2", QStringLiteral("2. Özel Kodu"), edtOZELKOD2,
                         Caption::Translated);
    edtOZELKOD3 = formkit::lineEdit("edtOZELKOD3", page);
    formkit::labelledRow(form, "lblOZELKOD3", QStringLiteral("3. Özel Kodu"), edtOZELKOD3,
                         Caption::Translated);
    edtEKACIKLAMA = formkit::lineEdit("edtEKACIKLAMA", page);
    formkit::labelledRow(form, "lblEKACIKLAMA", QStringLiteral("Ek Açıklama"), edtEKACIKLAMA,
                         Caption::Translated);
    lupPARABIRIMID = formkit::named(new TLookupComboBox(page), "lupPARABIRIMID");
    formkit::labelledRow(form, "lblPARABIRIMID", QStringLiteral("Varsayılan Para Birimi :"), lupPARABIRIMID,
                         Caption::Translated);
    cbSIKKULLANILAN = formkit::checkBox("cbSIKKULLANILAN", QStringLiteral("Sık Kullanılan Cari Hesap "), page,
                                        false, Caption::Translated);
    form->addRow(cbSIKKULLANILAN);
    cbESKICARI = formkit::checkBox(
        "cbESKICARI",
        QStringLiteral("Eski Cari Olarak İşaretle (Dikkat : Cari listelerinde bu kartı göremezsiniz)"), page,
        false, Caption::Translated);
    form->addRow(cbESKICARI);
    lblURLRESIM1 = formkit::label("lblURLRESIM1", {}, page);
    form->addRow(lblURLRESIM1);
    m_cardEditors.append({{edtYETKILI, QStringLiteral("YETKILI")},
                          {edtOZELKOD1, QStringLiteral("OZELKOD1")},
                          {edtOZELKOD2, QStringLiteral("OZELKOD2")},
                          {edtOZELKOD3, QStringLiteral("OZELKOD3")},
                          {edtEKACIKLAMA, QStringLiteral("EKACIKLAMA")},
                          {cbSIKKULLANILAN, QStringLiteral("SIKKULLANILAN")},
                          {cbESKICARI, QStringLiteral("ESKICARI")}});
    return page;
}

QWidget* TfrmCariEkleDuzelt::buildBakiyePage() {
    auto* page = formkit::page("tsBakiyeler", this);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* sums = new QFormLayout;
    edtBorcBakiye = formkit::lineEdit("edtBorcBakiye", page, true);
    edtAlacakBakiye = formkit::lineEdit("edtAlacakBakiye", page, true);
    edtBakiyeDurum = formkit::lineEdit("edtBakiyeDurum", page, true);
    sums->addRow(formkit::label("lblBorcBakiye", QStringLiteral("BORÇ BAKİYESİ"), page, Caption::Translated),
                 edtBorcBakiye);
    sums->addRow(
        formkit::label("lblAlacakBakiye", QStringLiteral("ALACAK BAKİYESİ"), page, Caption::Translated),
        edtAlacakBakiye);
    sums->addRow(formkit::label("lblBakiyeDurum", QStringLiteral("BAKİYE DURUMU"), page, Caption::Translated),
                 edtBakiyeDurum);
    top->addLayout(sums);
    gbTarihFiltre =
        formkit::named(new QGroupBox(QStringLiteral("Kayıt Tarih Aralığı Filtrele"), page), "gbTarihFiltre");
    formkit::translated(gbTarihFiltre);
    gbTarihFiltre->setCheckable(true);
    gbTarihFiltre->setChecked(false);
    auto* dates = new QHBoxLayout(gbTarihFiltre);
    dtBaslaTarih = formkit::dateEdit("dtBaslaTarih", gbTarihFiltre);
    dtBitisTarih = formkit::dateEdit("dtBitisTarih", gbTarihFiltre);
    for (QDateEdit* d : {dtBaslaTarih, dtBitisTarih})
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dates->addWidget(dtBaslaTarih);
    dates->addWidget(dtBitisTarih);
    top->addWidget(gbTarihFiltre);
    btnTekrarHesapla =
        formkit::button("btnTekrarHesapla", QStringLiteral("TEKRAR HESAPLA"), page, Caption::Translated);
    top->addWidget(btnTekrarHesapla);
    top->addStretch(1);
    layout->addLayout(top);
    grdBakiye = shell::createQueryGrid(QStringLiteral("grdBakiye"), hsbCariBakiye, {}, page);
    layout->addWidget(grdBakiye, 1);
    return page;
}

QWidget* TfrmCariEkleDuzelt::buildDevirPage() {
    auto* page = formkit::page("tsDevirBakiye", this);
    auto* layout = new QVBoxLayout(page);
    lblDevirBaslik =
        formkit::label("lblDevirBaslik", QStringLiteral("DEVİR BAKİYESİ GİRİŞİ"), page, Caption::Translated);
    layout->addWidget(lblDevirBaslik);
    auto* form = new QFormLayout;
    dtDevirTARIH = formkit::dateEdit("dtDevirTARIH", page);
    dtDevirTARIH->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form->addRow(formkit::label("lblDevirTARIH", QStringLiteral("Tarih"), page, Caption::Translated),
                 dtDevirTARIH);
    dtDevirSAAT = formkit::named(new QDateTimeEdit(page), "dtDevirSAAT");
    dtDevirSAAT->setDisplayFormat(QStringLiteral("HH:mm"));
    platform::grid::takeTypedDates(dtDevirSAAT);
    form->addRow(formkit::label("lblDevirSAAT", QStringLiteral("Saat"), page, Caption::Translated),
                 dtDevirSAAT);
    edtDevirEVRAKNO = formkit::lineEdit("edtDevirEVRAKNO", page);
    form->addRow(formkit::label("lblDevirEVRAKNO", QStringLiteral("Evrak No"), page, Caption::Translated),
                 edtDevirEVRAKNO);
    edtDevirACIKLAMA = formkit::lineEdit("edtDevirACIKLAMA", page);
    form->addRow(formkit::label("lblDevirACIKLAMA", QStringLiteral("Aciklama"), page, Caption::Translated),
                 edtDevirACIKLAMA);
    const formkit::RadioGroup islem =
        formkit::radioGroup("rgISLEMKODU", QStringLiteral("İşlem Türü"), page,
                            {{"rbBorc", QStringLiteral("BORC")}, {"rbAlacak", QStringLiteral("ALACAK")}});
    rgISLEMKODU = islem.box;
    formkit::translated(rgISLEMKODU);
    rbBorc = islem.buttons[0];
    rbAlacak = islem.buttons[1];
    form->addRow(rgISLEMKODU);
    edtDevirTUTAR = formkit::lineEdit("edtDevirTUTAR", page);
    formkit::selectsAllOnFocus(edtDevirTUTAR);
    form->addRow(formkit::label("lblDevirTUTAR", QStringLiteral("Tutar"), page, Caption::Translated),
                 edtDevirTUTAR);
    lupDevirPARABIRIMID = formkit::named(new TLookupComboBox(page), "lupDevirPARABIRIMID");
    form->addRow(
        formkit::label("lblDevirPARABIRIMID", QStringLiteral("Para Birimi"), page, Caption::Translated),
        lupDevirPARABIRIMID);
    layout->addLayout(form);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnDevirKaydet = formkit::button("btnDevirKaydet", QStringLiteral("KAYDET"), page, Caption::Translated);
    btnDevirKapat = formkit::button("btnDevirKapat", QStringLiteral("KAPAT"), page, Caption::Translated);
    buttons->addWidget(btnDevirKaydet);
    buttons->addStretch(1);
    buttons->addWidget(btnDevirKapat);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmCariEkleDuzelt::buildSonucPage() {
    auto* page = formkit::page("tsSonuc", this);
    auto* layout = new QVBoxLayout(page);
    lblSonuc =
        formkit::label("lblSonuc", QStringLiteral("İşlem Başarıyla Kaydedildi"), page, Caption::Translated);
    layout->addWidget(lblSonuc);
    auto* form = new QFormLayout;
    edtSonucUNVAN = formkit::lineEdit("edtSonucUNVAN", page, true);
    edtSonucADRES1 = formkit::lineEdit("edtSonucADRES1", page, true);
    form->addRow(formkit::label("lblSonucUNVAN", QStringLiteral("UNVAN"), page, Caption::Translated),
                 edtSonucUNVAN);
    form->addRow(formkit::label("lblSonucADRES1", QStringLiteral("ADRES1"), page, Caption::Translated),
                 edtSonucADRES1);
    layout->addLayout(form);
    grdSonucBakiye = shell::createQueryGrid(QStringLiteral("grdSonucBakiye"), hsbCariBakiye, {}, page);
    layout->addWidget(grdSonucBakiye, 1);
    auto* buttons = new QHBoxLayout;
    btnYazdir = formkit::button("btnYazdir", QStringLiteral("YAZDIR"), page, Caption::Translated);
    btnSonucKapat = formkit::button("btnSonucKapat", QStringLiteral("KAPAT"), page, Caption::Translated);
    buttons->addWidget(btnYazdir);
    buttons->addStretch(1);
    buttons->addWidget(btnSonucKapat);
    layout->addLayout(buttons);
    return page;
}
