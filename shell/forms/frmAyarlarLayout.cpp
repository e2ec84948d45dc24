// The settings form's controls: the navigation tree, the pages it opens and the dialog buttons.
// A setting's control carries the setting's key as its name; its range is the store's.

#include "data/forms/frmLisan.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmAyarlar.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using formkit::Caption;
using formkit::named;
using formkit::Side;
using platform::db::Query;
using shell::AyarStore;
namespace ayarkey = shell::ayarkey;

namespace {

// Builds each of the form's buttons with Caption::Translated, so every button made here goes
// through the same caption handling; the name is passed on unchanged.
QPushButton* ayarButton(QAnyStringView name, const QString& caption, QWidget* parent) {
    return formkit::button(name, caption, parent, Caption::Translated);
}

// The label counterpart of ayarButton. The note labels on the tax code pages call formkit::label
// directly, without the Translated flag.
QLabel* ayarLabel(QAnyStringView name, const QString& caption, QWidget* parent) {
    return formkit::label(name, caption, parent, Caption::Translated);
}

// A setting's check box or spin box; the spin box takes its range from the store's table.
QCheckBox* settingCheck(const char* key, const QString& caption, QWidget* parent) {
    // The key is also the widget's name. The false argument makes the box start unchecked here.
    return formkit::checkBox(key, caption, parent, false, Caption::Translated);
}

// The key is converted from Latin-1 for the store lookups. The range comes from the key's Setting
// entry and the starting value from the store's current number. For instance, a key with a range
// of 5..300 that holds 60 opens at 60 and rejects values outside 5..300.
QSpinBox* settingSpin(const char* key, QWidget* parent) {
    const QString name = QString::fromLatin1(key);
    const AyarStore::Setting& s = AyarStore::setting(name);
    return formkit::spinBox(key, parent, s.minimum, s.maximum, shell::ayarStore().number(name));
}

// Rows of a page's form: each editor beside its translated caption.
struct AyarSatiri {
    // Object name given to the caption label of the row.
    const char* labelName;
    // UTF-8 text, decoded with QString::fromUtf8 in ayarSatirlari because the captions contain
    // Turkish letters.
    const char* caption;
    // Widget placed to the right of the caption; it is not reparented here.
    QWidget* editor;
};

// Rows are appended in list order, so the order of the initializer list is the order on the page.
void ayarSatirlari(QFormLayout* form, std::initializer_list<AyarSatiri> rows) {
    for (const AyarSatiri& row : rows)
        formkit::labelledRow(form, row.labelName, QString::fromUtf8(row.caption), row.editor,
                             Caption::Translated);
}

// A page whose controls stand in one column from its top.
QWidget* sutunSayfasi(QWidget* page, std::initializer_list<QWidget*> controls) {
    // Passing page to the constructor installs the layout on it. The page must not already have a
    // layout.
    auto* layout = new QVBoxLayout(page);
    for (QWidget* control : controls)
        layout->addWidget(control);
    // The trailing stretch takes the spare height, which keeps the controls packed at the top
    // instead of spread down the page.
    layout->addStretch(1);
    // Returns the same page, so a builder can end with return sutunSayfasi(...).
    return page;
}

} // namespace

// The layout is a body row, with the navigation tree on the left and the stacked pages on the
// right, and a dialog button row beneath it.
void TFrmAyarlar::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    // Stretch factor 1 gives the body all the extra height, so the button row keeps its natural
    // height.
    layout->addLayout(body, 1);

    nbAyarlar = named(new QTreeWidget(this), "nbAyarlar");
    nbAyarlar->setHeaderHidden(true);
    // A fixed width keeps the tree from growing when the window widens; the page stack takes the
    // rest.
    nbAyarlar->setFixedWidth(220);
    body->addWidget(nbAyarlar);

    pcAyarlar = named(new QStackedWidget(this), "pcAyarlar"); // pages without tabs
    body->addWidget(pcAyarlar, 1);
    // Pages are added in this order, and the first one added becomes the stack's current page.
    // Tree items find their page by pointer through kPageRole, not by index in the stack.
    for (QWidget* page :
         {buildGenelPage(), buildKodlarPage(), buildMailPage(), buildVeriAktarimiPage(), buildCariPage(),
          buildKasaBankaPage(), buildStokPage(), buildFaturaPage(), buildEFaturaPage(), buildParaBirimPage()})
        pcAyarlar->addWidget(page);
    // Must run after all page builders, because it reads the tab* members they assign; called
    // earlier, the items would carry null pages.
    buildNavigation();

    // Never shown: the currency unit words of the amount in words.
    EdtTLBirim = formkit::lineEdit(ayarkey::EdtTLBirim, this);
    EdtKurusBirim = formkit::lineEdit(ayarkey::EdtKurusBirim, this);
    // These are parented to the form but added to no layout. hide() keeps them from showing as
    // loose children at the form's top-left corner.
    EdtTLBirim->hide();
    EdtKurusBirim->hide();

    btnUygula = ayarButton("btnUygula", QStringLiteral("Uygula"), this);
    // Marks Uygula as the default button: Qt draws it as the default and, inside a dialog, Enter
    // presses it.
    btnUygula->setDefault(true);
    btnIptal = ayarButton("btnIptal", QStringLiteral("İptal"), this);
    // Side::Right places the two buttons at the right edge of the row, in the order given.
    layout->addLayout(formkit::buttonRow({btnUygula, btnIptal}, Side::Right));
}

// Builds a two-column form: the language row, five format line edits, the refresh interval spin
// box, and a full-width check box.
QWidget* TFrmAyarlar::buildGenelPage() {
    tabGenel = formkit::page("tabGenel", this);
    auto* form = new QFormLayout(tabGenel);

    cbProgramLanguage = named(new QComboBox(tabGenel), ayarkey::cbProgramLanguage);
    // Item i carries TfrmLisan::lisanDosyasi(i) as its data, so name i and file i stay paired by
    // index. lisanAdlari() is called again on every pass.
    for (int i = 0; i < TfrmLisan::lisanAdlari().size(); ++i)
        cbProgramLanguage->addItem(TfrmLisan::lisanAdlari().at(i), TfrmLisan::lisanDosyasi(i));
    btnLisanDuzenle = ayarButton("btnLisanDuzenle", QStringLiteral("Düzenle"), tabGenel);
    // The combo box stretches (factor 1) while the Düzenle button keeps its size. Both share the
    // single form row labelled lblProgramDili.
    auto* lisanRow = new QHBoxLayout;
    lisanRow->addWidget(cbProgramLanguage, 1);
    lisanRow->addWidget(btnLisanDuzenle);
    formkit::labelledRow(form, "lblProgramDili", QStringLiteral("Program Dili"), lisanRow,
                         Caption::Translated);

    EdtSayiFormatMiktar = formkit::lineEdit(ayarkey::EdtSayiFormatMiktar, tabGenel);
    EdtSayiFormatTutar = formkit::lineEdit(ayarkey::EdtSayiFormatTutar, tabGenel);
    EdtYuzdeFormat = formkit::lineEdit(ayarkey::EdtYuzdeFormat, tabGenel);
    edtTarihFormat = formkit::lineEdit(ayarkey::edtTarihFormat, tabGenel);
    edtSaatFormat = formkit::lineEdit(ayarkey::edtSaatFormat, tabGenel);
    // Its range and starting value come from the store through settingSpin.
    edtgnl_anasayfarefreshtime = settingSpin(ayarkey::edtgnl_anasayfarefreshtime, tabGenel);
    ayarSatirlari(
        form, {{"lblMiktarFormat", "Miktar Formatı", EdtSayiFormatMiktar},
               {"lblTutarFormat", "Tutar Formatı", EdtSayiFormatTutar},
               {"lblYuzdeFormat", "Yüzde Formatı", EdtYuzdeFormat},
               {"lblTarihFormat", "Tarih Formatı ", edtTarihFormat},
               {"lblSaatFormat", "Saat Formatı", edtSaatFormat},
               {"lblAnaSayfaYenileme", "Ana Sayfa yenileme sıklığı (saniye)", edtgnl_anasayfarefreshtime}});
    cb_efatura_modul_iptal =
        settingCheck(ayarkey::cb_efatura_modul_iptal,
                     QStringLiteral("E-fatura/e-Arşiv Eklentisini Kullanmak istemiyorum"), tabGenel);
    // addRow with a single widget spans both columns of the form, with no caption label.
    form->addRow(cb_efatura_modul_iptal);
    return tabGenel;
}

// The page holds a button row on the left, the counter grid, and one setting check box below the
// grid.
QWidget* TFrmAyarlar::buildKodlarPage() {
    tabKodTanimlari = formkit::page("tabKodTanimlari", this);
    auto* layout = new QVBoxLayout(tabKodTanimlari);
    btnKodlarYenile = ayarButton("btnKodlarYenile", QStringLiteral("YENİLE"), tabKodTanimlari);
    btnKodlarKaydet = ayarButton("btnKodlarKaydet", QStringLiteral("Değişiklikleri Kaydet"), tabKodTanimlari);
    layout->addLayout(formkit::buttonRow({btnKodlarYenile, btnKodlarKaydet}, Side::Left));
    // Every column of the counter table under a caption of its own (the table's placeholder
    // column FRMID means nothing to the user and stays out).
    grdKodlar = shell::createQueryGrid(
        QStringLiteral("grdKodlar"), adoKodlar,
        {shell::gridColumn(QStringLiteral("No"), QStringLiteral("KODLARID"), 50, true),
         shell::gridColumn(QStringLiteral("Kod Adı"), QStringLiteral("KODADI"), 160, false),
         shell::gridColumn(QStringLiteral("Ön Ek"), QStringLiteral("METIN"), 80, false),
         shell::gridColumn(QStringLiteral("Sayı"), QStringLiteral("SAYI"), 70, false),
         shell::gridColumn(QStringLiteral("Açıklama"), QStringLiteral("KODACIKLAMA"), 200, false),
         shell::gridColumn(QStringLiteral("Artış"), QStringLiteral("ARTISSAYI"), 50, false),
         shell::gridColumn(QStringLiteral("Hane Sayısı"), QStringLiteral("KODHANESIUZUNLUK"), 80, false),
         shell::gridColumn(QStringLiteral("Yıl"), QStringLiteral("YIL"), 60, false)},
        tabKodTanimlari);
    // Stretch 1 gives the grid the page's spare height, which keeps the check box at the bottom.
    layout->addWidget(grdKodlar, 1);
    CBKodBolumuBossaKodVer =
        settingCheck(ayarkey::CBKodBolumuBossaKodVer, QStringLiteral("Kod bölümü boşsa otomatik kodu aktar."),
                     tabKodTanimlari);
    layout->addWidget(CBKodBolumuBossaKodVer);
    return tabKodTanimlari;
}

// A horizontal row holds the mail form on the left and the address grid on the right; both have
// stretch 1, so they share the width evenly.
QWidget* TFrmAyarlar::buildMailPage() {
    tabMail = formkit::page("tabMail", this);
    auto* row = new QHBoxLayout(tabMail);
    // In the row before its rows are added, so that their captions are the page's from the start.
    auto* form = new QFormLayout;
    row->addLayout(form, 1);
    // Unlike the setting controls, these are named with plain strings rather than ayarkey keys,
    // and nothing here gives them a starting value.
    dbedtUNVAN = formkit::lineEdit("dbedtUNVAN", tabMail);
    dbedtSTRMAIL = formkit::lineEdit("dbedtSTRMAIL", tabMail);
    dbedtSTRSIFRE = formkit::lineEdit("dbedtSTRSIFRE", tabMail);
    // Password echo mode masks the typed password.
    dbedtSTRSIFRE->setEchoMode(QLineEdit::Password);
    dbedtSMTPHOST = formkit::lineEdit("dbedtSMTPHOST", tabMail);
    // The range 0..65535 is the full TCP port range. The box starts at 0.
    dbedtSMTPPORT = formkit::spinBox("dbedtSMTPPORT", tabMail, 0, 65535, 0);
    ayarSatirlari(form, {{"lblMailUnvan", "Gönderen Adı / Ünvanı :", dbedtUNVAN},
                         {"lblMailAdres", "Kullanıcı Mail Adresi :", dbedtSTRMAIL},
                         {"lblMailSifre", "Mail Şifresi :", dbedtSTRSIFRE},
                         {"lblMailSmtp", "Giden Posta (SMTP)", dbedtSMTPHOST},
                         {"lblMailPort", "SMTP Port No", dbedtSMTPPORT}});
    btnMailKaydet = ayarButton("btnMailKaydet", QStringLiteral("Mail Ayarlarını Kaydet"), tabMail);
    // The save button spans both columns under the mail fields.
    form->addRow(btnMailKaydet);
    // The grid is bound to AdoMailAyar and shows only its STRMAIL column.
    grdMail = shell::createQueryGrid(
        QStringLiteral("grdMail"), AdoMailAyar,
        {shell::gridColumn(QStringLiteral("MAİL ADRESİ"), QStringLiteral("STRMAIL"), 200, true)}, tabMail);
    row->addWidget(grdMail, 1);
    return tabMail;
}

QWidget* TFrmAyarlar::buildVeriAktarimiPage() {
    tabVeriAktarimi = formkit::page("tabVeriAktarimi", this);
    btnAktarOstrika =
        ayarButton("btnAktarOstrika", QStringLiteral("Ostrika Verilerini Aktar"), tabVeriAktarimi);
    btnAktarPendra3 =
        ayarButton("btnAktarPendra3", QStringLiteral("Pendra3 Verilerini Aktar"), tabVeriAktarimi);
    btnF = ayarButton("btnF", QStringLiteral("Uyumluluk Sorun Giderici"), tabVeriAktarimi);
    // The three buttons stand one under another from the top of the page, in this order.
    return sutunSayfasi(tabVeriAktarimi, {btnAktarOstrika, btnAktarPendra3, btnF});
}

// Two full-width check boxes come first, then the result count spin box with its caption.
QWidget* TFrmAyarlar::buildCariPage() {
    tabCariHesap = formkit::page("tabCariHesap", this);
    auto* form = new QFormLayout(tabCariHesap);
    cariayar_AyniUnvanGirilebilir =
        settingCheck(ayarkey::cariayar_AyniUnvanGirilebilir, QStringLiteral("Aynı Ünvanda Cari Girilebilir"),
                     tabCariHesap);
    cariayar_AyniChKoduGirilebilir = settingCheck(ayarkey::cariayar_AyniChKoduGirilebilir,
                                                  QStringLiteral("Aynı Cari Kodu Girebilir"), tabCariHesap);
    // Its range and starting value come from the store's table.
    cariayar_edt_aramaSonucSayisi = settingSpin(ayarkey::cariayar_edt_aramaSonucSayisi, tabCariHesap);
    form->addRow(cariayar_AyniUnvanGirilebilir);
    form->addRow(cariayar_AyniChKoduGirilebilir);
    formkit::labelledRow(form, "lblAramaSonucSayisi", QStringLiteral("Listede gösterilecek sonuç sayısı"),
                         cariayar_edt_aramaSonucSayisi, Caption::Translated);
    return tabCariHesap;
}

QWidget* TFrmAyarlar::buildKasaBankaPage() {
    tabKasaBanka = formkit::page("tabKasaBanka", this);
    auto* group =
        named(new QGroupBox(QStringLiteral("Kasa Banka Hareketlerinde Tarih Aralığı"), tabKasaBanka),
              "gbKasaBankaTarih");
    // The group box title is set in its constructor rather than through a formkit builder, so it
    // is marked for translation here.
    formkit::translated(group);
    auto* inner = new QVBoxLayout(group);
    cbKasaBanka_KayitTarihAralik =
        settingCheck(ayarkey::cbKasaBanka_KayitTarihAralik,
                     QStringLiteral("Kayıt Tarih Aralığını Otomatik Kullan"), group);
    // Named by its setting key like the other setting controls; its entries come from
    // AyarStore::tarihFarkGunleri().
    cbKasaBanka_TarihFarkGun = named(new QComboBox(group), ayarkey::cbKasaBanka_TarihFarkGun);
    cbKasaBanka_TarihFarkGun->addItems(AyarStore::tarihFarkGunleri());
    auto* gunRow = new QHBoxLayout;
    gunRow->addWidget(cbKasaBanka_TarihFarkGun);
    // The label takes the stretch, so the combo keeps its own width and the line reads as the
    // chosen day count followed by the caption.
    gunRow->addWidget(ayarLabel("lblTarihFarkGun", QStringLiteral("gün arası kayıtları listele"), group), 1);
    inner->addWidget(cbKasaBanka_KayitTarihAralik);
    inner->addLayout(gunRow);
    // The group is placed at the top of the page, with the stretch under it.
    return sutunSayfasi(tabKasaBanka, {group});
}

QWidget* TFrmAyarlar::buildStokPage() {
    tabStok = formkit::page("tabStok", this);
    auto* layout = new QVBoxLayout(tabStok);
    btnStokBirimSifirla =
        ayarButton("btnStokBirimSifirla", QStringLiteral("Sıfırla Ve Yeniden Yükle"), tabStok);
    // Qt::AlignLeft keeps the button at its natural width instead of stretched across the page.
    layout->addWidget(btnStokBirimSifirla, 0, Qt::AlignLeft);
    grdStokBirim = shell::createQueryGrid(
        QStringLiteral("grdStokBirim"), adoStokBirimList,
        {shell::gridColumn(QStringLiteral("Birim Kodu"), QStringLiteral("STOKBIRIMKODU"), 90, false),
         shell::gridColumn(QStringLiteral("Stok Birim Adı"), QStringLiteral("STOKBIRIMADI"), 200, false)},
        tabStok);
    layout->addWidget(grdStokBirim, 1);
    edtStok_BirimList = named(new QComboBox(tabStok), "edtStok_BirimList");
    // A child of the page but in no layout; hide() keeps it from showing at the page's corner.
    edtStok_BirimList->hide();
    return tabStok;
}

QWidget* TFrmAyarlar::buildFaturaPage() {
    tabFatura = formkit::page("tabFatura", this);
    edtfatura_ftrkalem_stokbirlestir =
        settingCheck(ayarkey::edtfatura_ftrkalem_stokbirlestir,
                     QStringLiteral("Fatura Kalemlerinde Aynı Stokları birleştir"), tabFatura);
    // The page holds one check box at its top.
    return sutunSayfasi(tabFatura, {edtfatura_ftrkalem_stokbirlestir});
}

// A tab widget fills the page. Its pages are the settings page and one page for each of the two
// favourite tax code lists (tevkifat and istisna).
QWidget* TFrmAyarlar::buildEFaturaPage() {
    tabEFatura = formkit::page("tabEFatura", this);
    auto* layout = new QVBoxLayout(tabEFatura);
    pcEFatura = named(new QTabWidget(tabEFatura), "pcEFatura");
    layout->addWidget(pcEFatura);

    tabEFaturaAyar = formkit::page("tabEFaturaAyar", QStringLiteral("E-Fatura Ayarları"), pcEFatura);
    cb_efatura_FaturaTarihiBugunZorunlu =
        settingCheck(ayarkey::cb_efatura_FaturaTarihiBugunZorunlu,
                     QStringLiteral("E-Fatura/Arşiv de tarihin bugün olması zorunludur"), tabEFaturaAyar);
    // The returned pointer is not needed, because tabEFaturaAyar already holds the page.
    sutunSayfasi(tabEFaturaAyar, {cb_efatura_FaturaTarihiBugunZorunlu});

    // A page of one of the favourite tax code lists: its two buttons, the note and the grid; the
    // controls' names carry the list's `ad`.
    const auto codePage = [this](KodListesi& liste, const char* ad, const QString& caption,
                                 QList<platform::grid::GridColumn> columns, const QString& note) {
        // Names are built from the stem. For "Tevkifat" they are tabTevkifat, btnTevkifatYenile,
        // btnTevkifatKaydet, lblgrdTevkifat and grdTevkifat.
        const QByteArray stem(ad);
        // The controls are stored into the KodListesi passed by reference, so tevkifat and istisna
        // end up holding their own page, buttons and grid.
        liste.tab = formkit::page("tab" + stem, caption, pcEFatura);
        auto* box = new QVBoxLayout(liste.tab);
        liste.btnYenile = ayarButton("btn" + stem + "Yenile", QStringLiteral("Listeyi Yenile"), liste.tab);
        liste.btnKaydet =
            ayarButton("btn" + stem + "Kaydet", QStringLiteral("Değişiklikleri Kaydet"), liste.tab);
        box->addLayout(formkit::buttonRow({liste.btnYenile, liste.btnKaydet}, Side::Left));
        QLabel* label = formkit::label("lblgrd" + stem, note, liste.tab);
        label->setWordWrap(true);
        box->addWidget(label);
        // The byte name is converted from Latin-1 for the grid. The grid is bound to the list's
        // own query, liste.ado.
        liste.grd = shell::createQueryGrid(QString::fromLatin1("grd" + stem), liste.ado, columns, liste.tab);
        box->addWidget(liste.grd, 1);
    };
    // Each note is notBasi, then the list's words, then notSonu.
    const QString notBasi = QStringLiteral("Fatura düzenlerken görmek istediğiniz ");
    const QString notSonu = QStringLiteral(
        " [Sık Kullanılan ] olarak işaretleyin. Görmek istemediklerinizin işaretini kaldırın.");
    // These three columns are shared by both code lists.
    const QList<platform::grid::GridColumn> kodKolonlari{
        shell::gridColumn(QStringLiteral("Sık Kullanılan"), QStringLiteral("SikKullanilan"), 90, false, true),
        shell::gridColumn(QStringLiteral("kodu"), QStringLiteral("kodu"), 60, true),
        shell::gridColumn(QStringLiteral("aciklama"), QStringLiteral("aciklama"), 225, true)};
    // The QList + operator appends Pay and Payda to the shared three, so the tevkifat grid has
    // five columns.
    codePage(tevkifat, "Tevkifat", QStringLiteral("Tevkifat Kod Listesi"),
             kodKolonlari +
                 QList{shell::gridColumn(QStringLiteral("Pay"), QStringLiteral("payOran"), 50, true),
                       shell::gridColumn(QStringLiteral("Payda"), QStringLiteral("paydaOran"), 50, true)},
             notBasi + QStringLiteral("tevkifat kodlarını") + notSonu);
    // The exemption list shows only the three shared columns.
    codePage(istisna, "Istisna", QStringLiteral("Vergi İstisna Kodları"), kodKolonlari,
             notBasi + QStringLiteral("vergi istisna kodlarını") + notSonu);
    return tabEFatura;
}

QWidget* TFrmAyarlar::buildParaBirimPage() {
    tabParaBirimleri = formkit::page("tabParaBirimleri", this);
    auto* layout = new QVBoxLayout(tabParaBirimleri);
    lblParaBirimUyari = ayarLabel(
        "lblParaBirimUyari",
        QStringLiteral(
            "DİKKAT ! Para birimlerinde yapacağınız değiişklikler kayıtlarınızı olumsuz etkileyebilir."),
        tabParaBirimleri);
    // Word wrap lets the long warning break over several lines instead of widening the page.
    lblParaBirimUyari->setWordWrap(true);
    btnParaBirimYenile = ayarButton("btnParaBirimYenile", QStringLiteral("Listeyi Yenile"), tabParaBirimleri);
    layout->addWidget(lblParaBirimUyari);
    layout->addWidget(btnParaBirimYenile, 0, Qt::AlignLeft);
    grdParaBirim = shell::createQueryGrid(
        QStringLiteral("grdParaBirim"), adoParaBirimDuzenle,
        {shell::gridColumn(QStringLiteral("No"), QStringLiteral("PBID"), 50, true),
         shell::gridColumn(QStringLiteral("Kodu"), QStringLiteral("ParaBirimID"), 60, false),
         shell::gridColumn(QStringLiteral("Adı"), QStringLiteral("Adi"), 150, false),
         shell::gridColumn(QStringLiteral("Simge"), QStringLiteral("Simge"), 50, false),
         shell::gridColumn(QStringLiteral("Hane Adı"), QStringLiteral("HaneAdi"), 80, false),
         shell::gridColumn(QStringLiteral("Ondalık Hane Adı"), QStringLiteral("OndalikHaneAdi"), 100, false),
         shell::gridColumn(QStringLiteral("Aktif"), QStringLiteral("aktif"), 50, false, true),
         shell::gridColumn(QStringLiteral("Varsayılan"), QStringLiteral("varsayilan"), 70, true, true)},
        tabParaBirimleri);
    // The new row is stored once it is typed into; one left untouched is given up.
    shell::setNewItemRow(grdParaBirim, [this] { paraBirimSatiriAc(); });
    // Stretch 1 gives the grid all the height left under the warning and the button.
    layout->addWidget(grdParaBirim, 1);
    return tabParaBirimleri;
}

// Fills the tree with three groups whose child items each point to one page.
void TFrmAyarlar::buildNavigation() {
    struct Item {
        const char* caption;
        QWidget* page;
    };
    struct Group {
        const char* caption;
        QList<Item> items;
    };
    // Each child's page pointer is read from a member set by the page builders; every page built
    // in buildControls appears here exactly once.
    const QList<Group> groups{
        {"Genel Ayarlar",
         {{"Genel Ayarlar", tabGenel},
          {"Kod Tanımları", tabKodTanimlari},
          {"Mail Gönderme Ayarları", tabMail}}},
        {"Yapılandırma Ayarları", {{"Veri Aktarımı", tabVeriAktarimi}}},
        {"Modül Ayarları",
         {{"Cari Hesap", tabCariHesap},
          {"Kasa Banka", tabKasaBanka},
          {"Stok İşlemleri", tabStok},
          {"Fatura Ayarları", tabFatura},
          {"E-Fatura", tabEFatura},
          {"Para Birimleri", tabParaBirimleri}}},
    };
    for (const Group& g : groups) {
        // A top-level item gets nbAyarlar as its parent, which appends it to the tree.
        auto* top = new QTreeWidgetItem(nbAyarlar, {QString::fromUtf8(g.caption)});
        // Only ItemIsEnabled is set, so a group header cannot be selected; only its child items
        // can.
        top->setFlags(Qt::ItemIsEnabled);
        for (const Item& i : g.items) {
            auto* item = new QTreeWidgetItem(top, {QString::fromUtf8(i.caption)});
            // The page is stored as a QObject* under kPageRole; code that reads the role must cast
            // it back to the page widget.
            item->setData(0, kPageRole, QVariant::fromValue(static_cast<QObject*>(i.page)));
        }
        // Expanded after its children are added, so every page's item is visible when the form
        // opens.
        top->setExpanded(true);
    }
}
