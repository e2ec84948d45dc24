// The controls of the account card: the title bar, the entry page with its three tabs, the
// opening-balance page and the result page. Captions carry the tag the language file translates.

#include "accounts/forms/frmCariEkleDuzelt.h"

#include "accounts/forms/GirisParts.h"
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

namespace {

// A page under its caption: the caption label (translated), then the form for its rows.
struct CaptionedPage {
    QWidget* page;
    QVBoxLayout* layout;
    QFormLayout* form;
};
// Builds the page, puts the translated caption on top and an empty form layout below it. It
// returns all three parts, and writes the caption label into `label` through the reference, which
// is how lblDevirBaslik and lblSonuc get set. Callers add their rows to `form` and their stretch
// and buttons to `layout`, so the buttons come after every row.
CaptionedPage captionedPage(QWidget* parent, const char* pageName, const char* labelName,
                            const QString& caption, QLabel*& label) {
    QWidget* page = formkit::page(pageName, parent);
    auto* layout = new QVBoxLayout(page);
    label = formkit::label(labelName, caption, page, Caption::Translated);
    layout->addWidget(label);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    return {page, layout, form};
}

// The buttons at the foot of a page: those on the left, the last one on the right.
void buttonRow(QVBoxLayout* layout, std::initializer_list<QPushButton*> left, QPushButton* right) {
    // Each button in `left` is added in the order given. A button is expected to appear only once,
    // either in `left` or as `right`.
    auto* row = new QHBoxLayout;
    for (QPushButton* b : left)
        row->addWidget(b);
    // The stretch takes up the spare width, which pushes the last button to the right edge
    // whatever the window width.
    row->addStretch(1);
    row->addWidget(right);
    layout->addLayout(row);
}

} // namespace

void TfrmCariEkleDuzelt::buildControls() {
    auto* layout = new QVBoxLayout(this);
    // With no margins, the title bar and the pages reach the window's edges.
    layout->setContentsMargins(0, 0, 0, 0);

    pnlBaslik = formkit::named(new QWidget(this), "pnlBaslik");
    // Lets the title bar paint its own background instead of showing the dialog's background
    // through it.
    pnlBaslik->setAutoFillBackground(true);
    auto* titleRow = new QHBoxLayout(pnlBaslik);
    lblBaslik =
        formkit::label("lblBaslik", QStringLiteral("Cari Kart Ekle/Düzelt"), pnlBaslik, Caption::Translated);
    titleRow->addWidget(lblBaslik, 1);
    // Both the bar and its label are filtered, so a press on the caption text reaches this form's
    // eventFilter just as a press on the bar does.
    pnlBaslik->installEventFilter(this);
    lblBaslik->installEventFilter(this);
    layout->addWidget(pnlBaslik);

    // The stacked pages are added below in a fixed order, which sets their indexes: tsGiris 0,
    // tsDevirBakiye 1, tsSonuc 2.
    pcCariKart = girisparts::sayfalar(this, layout, "pcCariKart");

    // Entry page: the three inner tabs and the buttons.
    tsGiris = formkit::page("tsGiris", pcCariKart);
    auto* girisLayout = new QVBoxLayout(tsGiris);
    pcGiris = girisparts::sekmeler(tsGiris, girisLayout, "pcGiris");
    // The three builders run in this order. buildGenelPage resets m_cardEditors and
    // buildAyrintiPage appends to it, so swapping the two would lose the entry page's columns.
    tsGenelBilgiler = buildGenelPage();
    tsAyrintilar = buildAyrintiPage();
    tsBakiyeler = buildBakiyePage();
    // Tabs get indexes 0 "Genel Bilgiler", 1 "Ayrıntılar", 2 "Bakiyeler", in the order they are
    // added.
    pcGiris->addTab(tsGenelBilgiler, QStringLiteral("Genel Bilgiler"));
    pcGiris->addTab(tsAyrintilar, QStringLiteral("Ayrıntılar"));
    pcGiris->addTab(tsBakiyeler, QStringLiteral("Bakiyeler"));
    // The main tab's caption is drawn larger than the others.
    pcGiris->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { font-size: 8pt; } QTabBar::tab:first { font-size: 11pt; }"));
    btnKaydet = formkit::button("btnKaydet", QStringLiteral("KAYDET"), tsGiris, Caption::Translated);
    btnDevirBakiyeEkle = formkit::button("btnDevirBakiyeEkle", QStringLiteral("DEVİR BAKİYE EKLE"), tsGiris,
                                         Caption::Translated);
    btnKapat = formkit::button("btnKapat", QStringLiteral("KAPAT"), tsGiris, Caption::Translated);
    // KAYDET and DEVİR BAKİYE EKLE go on the left and KAPAT on the right.
    buttonRow(girisLayout, {btnKaydet, btnDevirBakiyeEkle}, btnKapat);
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
    // The item data is the KARTTURID value: 0 for a trade account, 1 for a personal one.
    cbKARTTURID->addItem(QStringLiteral("Ticari Hesap"), 0);
    cbKARTTURID->addItem(QStringLiteral("Kişisel Hesap"), 1);
    formkit::labelledRow(form, "lblKARTTURID", QStringLiteral("Hesap Türü"), cbKARTTURID,
                         Caption::Translated);
    // Starts with no text, since the id is shown only once a card has been loaded.
    lblCARIID = formkit::label("lblCARIID", {}, page);
    formkit::labelledRow(form, "lblCariIDBaslik", QStringLiteral("Cari ID"), lblCARIID, Caption::Translated);

    auto* kodRow = new QHBoxLayout;
    edtCHKODUTXT = formkit::lineEdit("edtCHKODUTXT", page);
    btnCariKoduVer = formkit::ellipsisButton("btnCariKoduVer", page);
    kodRow->addWidget(edtCHKODUTXT, 1);
    kodRow->addWidget(btnCariKoduVer);
    // The code row is a layout, not a widget, so the editor and its ellipsis button share one form
    // row beneath the same label.
    form->addRow(formkit::label("lblCHKODUTXT", QStringLiteral("Cari Kodu"), page, Caption::Translated),
                 kodRow);

    // Assigning here, rather than appending, resets the list each time the page is built. It
    // starts with the combo and the code editor, and metinAlanlari then appends the thirteen text
    // fields below them.
    m_cardEditors = {{cbKARTTURID, QStringLiteral("KARTTURID")}, {edtCHKODUTXT, QStringLiteral("CHKODUTXT")}};
    metinAlanlari(form, page,
                  {{&TfrmCariEkleDuzelt::edtTCKIMLIK, "TCKIMLIK", "T.C. Kimlik No"},
                   {&TfrmCariEkleDuzelt::edtUNVAN, "UNVAN", "Firma Unvan / Adı"},
                   {&TfrmCariEkleDuzelt::edtADRES1, "ADRES1", "Adres"},
                   {&TfrmCariEkleDuzelt::edtSEHIR1, "SEHIR1", "Sehir"},
                   {&TfrmCariEkleDuzelt::edtILCE1, "ILCE1", "İlçe"},
                   {&TfrmCariEkleDuzelt::edtPOSTAKODU, "POSTAKODU", "Posta Kodu"},
                   {&TfrmCariEkleDuzelt::edtTEL1, "TEL1", "Telefon 1"},
                   {&TfrmCariEkleDuzelt::edtTEL2, "TEL2", "Cep Telefonu"},
                   {&TfrmCariEkleDuzelt::edtTEL3, "TEL3", "Telefon -2"},
                   {&TfrmCariEkleDuzelt::edtTEL4, "TEL4", "Telefon -4"},
                   {&TfrmCariEkleDuzelt::edtVERGIDAIRESI, "VERGIDAIRESI", "Vergi Dairesi"},
                   {&TfrmCariEkleDuzelt::edtVERGINO, "VERGINO", "VergiNo"},
                   {&TfrmCariEkleDuzelt::edtEPOSTA, "EPOSTA", "E-Posta (Mail) Adresi"}});
    // "!0\(999\)000-0000;0;_": a required first digit, an optional area code, seven required
    // digits; Qt writes required as 9 and optional as 0.
    edtTEL2->setInputMask(QStringLiteral("9(000)999-9999;_"));
    platform::grid::takeTypedMask(edtTEL2);
    edtTEL2->setToolTip(QStringLiteral("SMS gönderme hizmetlerinde bu numara kullanılır."));

    auto* grupRow = new QHBoxLayout;
    lupGrupSec = formkit::named(new TLookupComboBox(page), "lupGrupSec");
    TLookupProperties& gp = lupGrupSec->properties();
    // The group lookup reads its rows from adoGrupList, stores GRUP_ID as the key and shows a
    // single GRUPADI column 200 wide.
    gp.listSource = adoGrupList;
    gp.keyField = QStringLiteral("GRUP_ID");
    gp.listColumns.append({QStringLiteral("Grup Adı"), QStringLiteral("GRUPADI"), 200, true});
    gp.fixedList = true;
    // Called only after every property above has been set on `gp`.
    lupGrupSec->applyProperties();
    btnCariGruplar =
        formkit::button("btnCariGruplar", QStringLiteral("Cari Gruplar"), page, Caption::Translated);
    grupRow->addWidget(lupGrupSec, 1);
    grupRow->addWidget(btnCariGruplar);
    form->addRow(formkit::label("lblGrupSec", QStringLiteral("Cari Grubu Seç"), page, Caption::Translated),
                 grupRow);

    auto* resimColumn = new QVBoxLayout;
    imgResim = formkit::label("imgResim", {}, page);
    // A fixed 160 by 160 box keeps the row height the same whether a picture is loaded or not.
    imgResim->setFixedSize(160, 160);
    imgResim->setAlignment(Qt::AlignCenter);
    imgResim->setFrameShape(QFrame::Box);
    btnResimYukle = formkit::named(new QToolButton(page), "btnResimYukle");
    btnResimYukle->setText(QStringLiteral("Resim Yükle"));
    // Marks the tool button's text for the language file, as the labels' Caption::Translated does.
    formkit::translated(btnResimYukle);
    btnResimTemizle = formkit::named(new QToolButton(page), "btnResimTemizle");
    btnResimTemizle->setText(QStringLiteral("Temizle"));
    formkit::translated(btnResimTemizle);
    resimColumn->addWidget(imgResim);
    auto* resimButtons = new QHBoxLayout;
    resimButtons->addWidget(btnResimYukle);
    resimButtons->addWidget(btnResimTemizle);
    resimColumn->addLayout(resimButtons);
    // The stretch holds the picture and its two buttons at the top of the column.
    resimColumn->addStretch(1);
    row->addLayout(resimColumn);
    return page;
}

// For each entry, creates the editor, stores it in the member named by the pointer-to-member, adds
// a labelled row and records the editor with its column. For example, "UNVAN" gives an editor
// named edtUNVAN in member edtUNVAN, a label named lblUNVAN and the pair (editor, "UNVAN"). Rows
// follow the order of `alanlar`.
void TfrmCariEkleDuzelt::metinAlanlari(QFormLayout* form, QWidget* page,
                                       std::initializer_list<MetinAlani> alanlar) {
    for (const MetinAlani& a : alanlar) {
        // Column names are plain ASCII, so Latin-1 is enough here. Captions carry Turkish letters
        // such as "İlçe" and are read as UTF-8 instead.
        const QString alan = QString::fromLatin1(a.alan);
        QLineEdit* editor = formkit::lineEdit(QStringLiteral("edt") + alan, page);
        // Writes through the member pointer, so edtTCKIMLIK and the other members are only set by
        // this call and stay null until it runs.
        this->*a.editor = editor;
        formkit::labelledRow(form, QStringLiteral("lbl") + alan, QString::fromUtf8(a.baslik), editor,
                             Caption::Translated);
        m_cardEditors.append({editor, alan});
    }
}

QWidget* TfrmCariEkleDuzelt::buildAyrintiPage() {
    auto* page = formkit::page("tsAyrintilar", this);
    // This page has no side column, so the form is set on the page itself.
    auto* form = new QFormLayout(page);
    metinAlanlari(form, page,
                  {{&TfrmCariEkleDuzelt::edtYETKILI, "YETKILI", "Yetkili Adı"},
                   {&TfrmCariEkleDuzelt::edtOZELKOD1, "OZELKOD1", "1. Özel Kodu"},
                   {&TfrmCariEkleDuzelt::edtOZELKOD2, "OZELKOD2", "2. Özel Kodu"},
                   {&TfrmCariEkleDuzelt::edtOZELKOD3, "OZELKOD3", "3. Özel Kodu"},
                   {&TfrmCariEkleDuzelt::edtEKACIKLAMA, "EKACIKLAMA", "Ek Açıklama"}});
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
    // The two check boxes are appended after the five text fields of this page. That makes 22
    // entries in all: the combo, the code, 13 general fields, 5 detail fields and these two. The
    // two lookups are not in the list.
    m_cardEditors.append(
        {{cbSIKKULLANILAN, QStringLiteral("SIKKULLANILAN")}, {cbESKICARI, QStringLiteral("ESKICARI")}});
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
    // The group comes back with the two date editors inside it. Its own check state is what
    // decides whether the dates filter the balances.
    gbTarihFiltre = formkit::dateRangeGroup("gbTarihFiltre", QStringLiteral("Kayıt Tarih Aralığı Filtrele"),
                                            page, "dtBaslaTarih", dtBaslaTarih, "dtBitisTarih", dtBitisTarih);
    formkit::translated(gbTarihFiltre);
    top->addWidget(gbTarihFiltre);
    btnTekrarHesapla =
        formkit::button("btnTekrarHesapla", QStringLiteral("TEKRAR HESAPLA"), page, Caption::Translated);
    top->addWidget(btnTekrarHesapla);
    top->addStretch(1);
    layout->addLayout(top);
    // Both balance grids, this one and grdSonucBakiye, are built on hsbCariBakiye, so they show
    // the same rows.
    grdBakiye = shell::createQueryGrid(QStringLiteral("grdBakiye"), hsbCariBakiye, {}, page);
    layout->addWidget(grdBakiye, 1);
    return page;
}

QWidget* TfrmCariEkleDuzelt::buildDevirPage() {
    // The structured binding unpacks the page, its vertical layout and its form, and captionedPage
    // also sets lblDevirBaslik.
    const auto [page, layout, form] = captionedPage(this, "tsDevirBakiye", "lblDevirBaslik",
                                                    QStringLiteral("DEVİR BAKİYESİ GİRİŞİ"), lblDevirBaslik);
    dtDevirTARIH = formkit::dateEdit("dtDevirTARIH", page);
    // Shows the day and month as two digits each and the year as four, separated by dots.
    dtDevirTARIH->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    formkit::labelledRow(form, "lblDevirTARIH", QStringLiteral("Tarih"), dtDevirTARIH, Caption::Translated);
    dtDevirSAAT = formkit::named(new QDateTimeEdit(page), "dtDevirSAAT");
    // A 24-hour clock with hours and minutes only, for example 14:30, with no seconds.
    dtDevirSAAT->setDisplayFormat(QStringLiteral("HH:mm"));
    platform::grid::takeTypedDates(dtDevirSAAT);
    formkit::labelledRow(form, "lblDevirSAAT", QStringLiteral("Saat"), dtDevirSAAT, Caption::Translated);
    edtDevirEVRAKNO = formkit::lineEdit("edtDevirEVRAKNO", page);
    formkit::labelledRow(form, "lblDevirEVRAKNO", QStringLiteral("Evrak No"), edtDevirEVRAKNO,
                         Caption::Translated);
    edtDevirACIKLAMA = formkit::lineEdit("edtDevirACIKLAMA", page);
    formkit::labelledRow(form, "lblDevirACIKLAMA", QStringLiteral("Aciklama"), edtDevirACIKLAMA,
                         Caption::Translated);
    const formkit::RadioGroup islem =
        formkit::radioGroup("rgISLEMKODU", QStringLiteral("İşlem Türü"), page,
                            {{"rbBorc", QStringLiteral("BORC")}, {"rbAlacak", QStringLiteral("ALACAK")}});
    rgISLEMKODU = islem.box;
    formkit::translated(rgISLEMKODU);
    // The buttons come back in the order they were listed, so index 0 is BORC and index 1 is
    // ALACAK.
    rbBorc = islem.buttons[0];
    rbAlacak = islem.buttons[1];
    form->addRow(rgISLEMKODU);
    edtDevirTUTAR = formkit::lineEdit("edtDevirTUTAR", page);
    formkit::selectsAllOnFocus(edtDevirTUTAR);
    formkit::labelledRow(form, "lblDevirTUTAR", QStringLiteral("Tutar"), edtDevirTUTAR, Caption::Translated);
    lupDevirPARABIRIMID = formkit::named(new TLookupComboBox(page), "lupDevirPARABIRIMID");
    formkit::labelledRow(form, "lblDevirPARABIRIMID", QStringLiteral("Para Birimi"), lupDevirPARABIRIMID,
                         Caption::Translated);
    // The stretch sits between the last row and the buttons, so the buttons stay at the foot of
    // the page.
    layout->addStretch(1);
    btnDevirKaydet = formkit::button("btnDevirKaydet", QStringLiteral("KAYDET"), page, Caption::Translated);
    btnDevirKapat = formkit::button("btnDevirKapat", QStringLiteral("KAPAT"), page, Caption::Translated);
    buttonRow(layout, {btnDevirKaydet}, btnDevirKapat);
    return page;
}

QWidget* TfrmCariEkleDuzelt::buildSonucPage() {
    const auto [page, layout, form] =
        captionedPage(this, "tsSonuc", "lblSonuc", QStringLiteral("İşlem Başarıyla Kaydedildi"), lblSonuc);
    // The title and address are shown side by side with the balance grid once a card has been
    // saved.
    edtSonucUNVAN = formkit::lineEdit("edtSonucUNVAN", page, true);
    edtSonucADRES1 = formkit::lineEdit("edtSonucADRES1", page, true);
    formkit::labelledRow(form, "lblSonucUNVAN", QStringLiteral("UNVAN"), edtSonucUNVAN, Caption::Translated);
    formkit::labelledRow(form, "lblSonucADRES1", QStringLiteral("ADRES1"), edtSonucADRES1,
                         Caption::Translated);
    grdSonucBakiye = shell::createQueryGrid(QStringLiteral("grdSonucBakiye"), hsbCariBakiye, {}, page);
    layout->addWidget(grdSonucBakiye, 1);
    btnYazdir = formkit::button("btnYazdir", QStringLiteral("YAZDIR"), page, Caption::Translated);
    btnSonucKapat = formkit::button("btnSonucKapat", QStringLiteral("KAPAT"), page, Caption::Translated);
    // YAZDIR goes on the left and KAPAT on the right, the same layout the other pages use.
    buttonRow(layout, {btnYazdir}, btnSonucKapat);
    return page;
}
