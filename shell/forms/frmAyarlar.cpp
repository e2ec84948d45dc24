#include "shell/forms/frmAyarlar.h"

#include "data/FonkDB.h"
#include "data/forms/frmLisan.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/grid/EditorWidths.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/process/Process.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/MailSifre.h"
#include "shell/QtTranslation.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmAyarSkin.h"
#include "shell/forms/frmDovizBirimList.h"
#include "types/zvk_globals.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

using shell::AyarStore;
namespace ayarkey = shell::ayarkey;

namespace {
Q_LOGGING_CATEGORY(lcAyar, "pendra.shell.ayarlar")
constexpr int kPageRole = Qt::UserRole + 1;

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* makeButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setProperty("tag", 1);
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(const char* name, const QString& caption, QWidget* parent) {
    auto* label = named(new QLabel(caption, parent), name);
    label->setProperty("tag", 1);
    return label;
}

QLineEdit* makeEdit(const char* name, const QString& text, QWidget* parent) {
    return named(new QLineEdit(text, parent), name);
}

QSpinBox* makeSpin(const char* name, int value, int maximum, QWidget* parent) {
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(0, maximum);
    spin->setValue(value);
    return spin;
}

QWidget* makePage(const char* name, QWidget* parent) {
    return named(new QWidget(parent), name);
}

const FieldList& stokBirimFields() {
    static const FieldList fields{
        {QStringLiteral("STOKBIRIMID"), 0, FieldKind::Data, true},
        {QStringLiteral("STOKBIRIMKODU")},
        {QStringLiteral("STOKBIRIMADI")},
        {QStringLiteral("SILINDI")},
    };
    return fields;
}

// A setting's control: a check box, a line, a spin box or a list (the item's index).
QCheckBox* settingCheck(const char* key, const QString& caption, QWidget* parent) {
    auto* box = named(new QCheckBox(caption, parent), key);
    box->setProperty("tag", 1);
    return box;
}

QSpinBox* settingSpin(const char* key, QWidget* parent) {
    const AyarStore::Setting& s = AyarStore::setting(QString::fromLatin1(key));
    auto* spin = named(new QSpinBox(parent), key);
    spin->setRange(s.minimum, s.maximum);
    return spin;
}

// Shows the store's value of the control's setting (the key is the control's name).
void showSetting(QWidget* control) {
    const AyarStore& store = shell::ayarStore();
    const QString key = control->objectName();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentIndex(store.number(key));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(store.text(key));
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setValue(store.number(key));
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(store.flag(key));
}

// Puts the control's value into the store.
void takeSetting(QWidget* control) {
    AyarStore& store = shell::ayarStore();
    const QString key = control->objectName();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        store.setNumber(key, combo->currentIndex());
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        store.setText(key, edit->text());
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        store.setNumber(key, spin->value());
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        store.setFlag(key, check->isChecked());
}

bool isPersisted(const QWidget* control) {
    return !AyarStore::setting(control->objectName()).section.isEmpty();
}

void showError(const QString& text, const DbError& e) {
    platform::dialogs::showMessage(text + QStringLiteral("\r") + e.message(), DialogType::Error);
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

TFrmAyarlar::TFrmAyarlar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAyarlar"));
    setWindowTitle(QStringLiteral("Sorvanta Ayarlar"));
    resize(900, 620);

    const auto makeQuery = [this](const char* name) { return named(new Query(this), name); };
    adoKodlar = makeQuery("adoKodlar");
    AdoMailAyar = makeQuery("AdoMailAyar");
    adoParaBirimList = makeQuery("adoParaBirimList");
    adoParaBirimDuzenle = makeQuery("adoParaBirimDuzenle");
    adoStokBirimList = makeQuery("adoStokBirimList");
    AdoTevkifatKodList = makeQuery("AdoTevkifatKodList");
    AdoIstisnaKodList = makeQuery("AdoIstisnaKodList");

    cxER_lup_ParaBirimList = new TLookupComboRepositoryItem(QStringLiteral("cxER_lup_ParaBirimList"), this);
    cxER_IT_CariHareket = new TImageComboProperties(QStringLiteral("cxER_IT_CariHareket"), this);
    cxER_IT_StokHareket = new TImageComboProperties(QStringLiteral("cxER_IT_StokHareket"), this);
    cxER_IT_KasaHareket = new TImageComboProperties(QStringLiteral("cxER_IT_KasaHareket"), this);
    cxER_IT_ParaBirimList = new TImageComboProperties(QStringLiteral("cxER_IT_ParaBirimList"), this);

    tmrStokBirim = named(new QTimer(this), "tmrStokBirim");
    tmrStokBirim->setSingleShot(true);
    tmrStokBirim->setInterval(1000);

    buildControls();
    // The list is the language files'; the store learns how many there are from it.
    shell::ayarStore().setChoiceCount(QString::fromLatin1(ayarkey::cbProgramLanguage),
                                      cbProgramLanguage->count());
    for (QWidget* control : settingControls())
        showSetting(control);
    connectSignals();
}

TFrmAyarlar::~TFrmAyarlar() {
    if (FrmAyarlar == this)
        FrmAyarlar = nullptr;
}

void TFrmAyarlar::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);

    nbAyarlar = named(new QTreeWidget(this), "nbAyarlar");
    nbAyarlar->setHeaderHidden(true);
    nbAyarlar->setFixedWidth(220);
    body->addWidget(nbAyarlar);

    pcAyarlar = named(new QStackedWidget(this), "pcAyarlar"); // pages without tabs
    body->addWidget(pcAyarlar, 1);
    for (QWidget* page :
         {buildGenelPage(), buildKodlarPage(), buildMailPage(), buildVeriAktarimiPage(), buildCariPage(),
          buildKasaBankaPage(), buildStokPage(), buildFaturaPage(), buildEFaturaPage(), buildParaBirimPage()})
        pcAyarlar->addWidget(page);
    buildNavigation();

    // Never shown: the currency unit words of the amount in words.
    EdtTLBirim = makeEdit(ayarkey::EdtTLBirim, {}, this);
    EdtKurusBirim = makeEdit(ayarkey::EdtKurusBirim, {}, this);
    EdtTLBirim->hide();
    EdtKurusBirim->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnUygula = makeButton("btnUygula", QStringLiteral("Uygula"), this);
    btnUygula->setDefault(true);
    btnIptal = makeButton("btnIptal", QStringLiteral("İptal"), this);
    buttons->addWidget(btnUygula);
    buttons->addWidget(btnIptal);
    layout->addLayout(buttons);
}

QWidget* TFrmAyarlar::buildGenelPage() {
    tabGenel = makePage("tabGenel", this);
    auto* form = new QFormLayout(tabGenel);

    cbProgramLanguage = named(new QComboBox(tabGenel), ayarkey::cbProgramLanguage);
    for (int i = 0; i < TfrmLisan::lisanAdlari().size(); ++i)
        cbProgramLanguage->addItem(TfrmLisan::lisanAdlari().at(i), TfrmLisan::lisanDosyasi(i));
    btnLisanDuzenle = makeButton("btnLisanDuzenle", QStringLiteral("Düzenle"), tabGenel);
    auto* lisanRow = new QHBoxLayout;
    lisanRow->addWidget(cbProgramLanguage, 1);
    lisanRow->addWidget(btnLisanDuzenle);
    form->addRow(makeLabel("lblProgramDili", QStringLiteral("Program Dili"), tabGenel), lisanRow);

    EdtSayiFormatMiktar = makeEdit(ayarkey::EdtSayiFormatMiktar, {}, tabGenel);
    EdtSayiFormatTutar = makeEdit(ayarkey::EdtSayiFormatTutar, {}, tabGenel);
    EdtYuzdeFormat = makeEdit(ayarkey::EdtYuzdeFormat, {}, tabGenel);
    edtTarihFormat = makeEdit(ayarkey::edtTarihFormat, {}, tabGenel);
    edtSaatFormat = makeEdit(ayarkey::edtSaatFormat, {}, tabGenel);
    form->addRow(makeLabel("lblMiktarFormat", QStringLiteral("Miktar Formatı"), tabGenel),
                 EdtSayiFormatMiktar);
    form->addRow(makeLabel("lblTutarFormat", QStringLiteral("Tutar Formatı"), tabGenel), EdtSayiFormatTutar);
    form->addRow(makeLabel("lblYuzdeFormat", QStringLiteral("Yüzde Formatı"), tabGenel), EdtYuzdeFormat);
    form->addRow(makeLabel("lblTarihFormat", QStringLiteral("Tarih Formatı "), tabGenel), edtTarihFormat);
    form->addRow(makeLabel("lblSaatFormat", QStringLiteral("Saat Formatı"), tabGenel), edtSaatFormat);

    edtgnl_anasayfarefreshtime = settingSpin(ayarkey::edtgnl_anasayfarefreshtime, tabGenel);
    form->addRow(
        makeLabel("lblAnaSayfaYenileme", QStringLiteral("Ana Sayfa yenileme sıklığı (saniye)"), tabGenel),
        edtgnl_anasayfarefreshtime);
    cb_efatura_modul_iptal =
        settingCheck(ayarkey::cb_efatura_modul_iptal,
                     QStringLiteral("E-fatura/e-Arşiv Eklentisini Kullanmak istemiyorum"), tabGenel);
    form->addRow(cb_efatura_modul_iptal);
    return tabGenel;
}

QWidget* TFrmAyarlar::buildKodlarPage() {
    tabKodTanimlari = makePage("tabKodTanimlari", this);
    auto* layout = new QVBoxLayout(tabKodTanimlari);
    auto* bar = new QHBoxLayout;
    btnKodlarYenile = makeButton("btnKodlarYenile", QStringLiteral("YENİLE"), tabKodTanimlari);
    btnKodlarKaydet = makeButton("btnKodlarKaydet", QStringLiteral("Değişiklikleri Kaydet"), tabKodTanimlari);
    bar->addWidget(btnKodlarYenile);
    bar->addWidget(btnKodlarKaydet);
    bar->addStretch(1);
    layout->addLayout(bar);
    grdKodlar = shell::createQueryGrid(QStringLiteral("grdKodlar"), adoKodlar, {}, tabKodTanimlari);
    layout->addWidget(grdKodlar, 1);
    CBKodBolumuBossaKodVer =
        settingCheck(ayarkey::CBKodBolumuBossaKodVer, QStringLiteral("Kod bölümü boşsa otomatik kodu aktar."),
                     tabKodTanimlari);
    layout->addWidget(CBKodBolumuBossaKodVer);
    return tabKodTanimlari;
}

QWidget* TFrmAyarlar::buildMailPage() {
    tabMail = makePage("tabMail", this);
    auto* row = new QHBoxLayout(tabMail);
    auto* form = new QFormLayout;
    dbedtUNVAN = makeEdit("dbedtUNVAN", {}, tabMail);
    dbedtSTRMAIL = makeEdit("dbedtSTRMAIL", {}, tabMail);
    dbedtSTRSIFRE = makeEdit("dbedtSTRSIFRE", {}, tabMail);
    dbedtSTRSIFRE->setEchoMode(QLineEdit::Password);
    dbedtSMTPHOST = makeEdit("dbedtSMTPHOST", {}, tabMail);
    dbedtSMTPPORT = makeSpin("dbedtSMTPPORT", 0, 65535, tabMail);
    form->addRow(makeLabel("lblMailUnvan", QStringLiteral("Gönderen Adı / Ünvanı :"), tabMail), dbedtUNVAN);
    form->addRow(makeLabel("lblMailAdres", QStringLiteral("Kullanıcı Mail Adresi :"), tabMail), dbedtSTRMAIL);
    form->addRow(makeLabel("lblMailSifre", QStringLiteral("Mail Şifresi :"), tabMail), dbedtSTRSIFRE);
    form->addRow(makeLabel("lblMailSmtp", QStringLiteral("Giden Posta (SMTP)"), tabMail), dbedtSMTPHOST);
    form->addRow(makeLabel("lblMailPort", QStringLiteral("SMTP Port No"), tabMail), dbedtSMTPPORT);
    btnMailKaydet = makeButton("btnMailKaydet", QStringLiteral("Mail Ayarlarını Kaydet"), tabMail);
    form->addRow(btnMailKaydet);
    row->addLayout(form, 1);
    grdMail = shell::createQueryGrid(
        QStringLiteral("grdMail"), AdoMailAyar,
        {shell::gridColumn(QStringLiteral("MAİL ADRESİ"), QStringLiteral("STRMAIL"), 200, true)}, tabMail);
    row->addWidget(grdMail, 1);
    return tabMail;
}

QWidget* TFrmAyarlar::buildVeriAktarimiPage() {
    tabVeriAktarimi = makePage("tabVeriAktarimi", this);
    auto* layout = new QVBoxLayout(tabVeriAktarimi);
    btnAktarOstrika =
        makeButton("btnAktarOstrika", QStringLiteral("Ostrika Verilerini Aktar"), tabVeriAktarimi);
    btnAktarPendra3 =
        makeButton("btnAktarPendra3", QStringLiteral("Pendra3 Verilerini Aktar"), tabVeriAktarimi);
    btnF = makeButton("btnF", QStringLiteral("Uyumluluk Sorun Giderici"), tabVeriAktarimi);
    layout->addWidget(btnAktarOstrika);
    layout->addWidget(btnAktarPendra3);
    layout->addWidget(btnF);
    layout->addStretch(1);
    return tabVeriAktarimi;
}

QWidget* TFrmAyarlar::buildCariPage() {
    tabCariHesap = makePage("tabCariHesap", this);
    auto* form = new QFormLayout(tabCariHesap);
    cariayar_AyniUnvanGirilebilir =
        settingCheck(ayarkey::cariayar_AyniUnvanGirilebilir, QStringLiteral("Aynı Ünvanda Cari Girilebilir"),
                     tabCariHesap);
    cariayar_AyniChKoduGirilebilir = settingCheck(ayarkey::cariayar_AyniChKoduGirilebilir,
                                                  QStringLiteral("Aynı Cari Kodu Girebilir"), tabCariHesap);
    cariayar_edt_aramaSonucSayisi = settingSpin(ayarkey::cariayar_edt_aramaSonucSayisi, tabCariHesap);
    form->addRow(cariayar_AyniUnvanGirilebilir);
    form->addRow(cariayar_AyniChKoduGirilebilir);
    form->addRow(
        makeLabel("lblAramaSonucSayisi", QStringLiteral("Listede gösterilecek sonuç sayısı"), tabCariHesap),
        cariayar_edt_aramaSonucSayisi);
    return tabCariHesap;
}

QWidget* TFrmAyarlar::buildKasaBankaPage() {
    tabKasaBanka = makePage("tabKasaBanka", this);
    auto* layout = new QVBoxLayout(tabKasaBanka);
    auto* group =
        named(new QGroupBox(QStringLiteral("Kasa Banka Hareketlerinde Tarih Aralığı"), tabKasaBanka),
              "gbKasaBankaTarih");
    group->setProperty("tag", 1);
    auto* inner = new QVBoxLayout(group);
    cbKasaBanka_KayitTarihAralik =
        settingCheck(ayarkey::cbKasaBanka_KayitTarihAralik,
                     QStringLiteral("Kayıt Tarih Aralığını Otomatik Kullan"), group);
    cbKasaBanka_TarihFarkGun = named(new QComboBox(group), ayarkey::cbKasaBanka_TarihFarkGun);
    cbKasaBanka_TarihFarkGun->addItems(AyarStore::tarihFarkGunleri());
    auto* gunRow = new QHBoxLayout;
    gunRow->addWidget(cbKasaBanka_TarihFarkGun);
    gunRow->addWidget(makeLabel("lblTarihFarkGun", QStringLiteral("gün arası kayıtları listele"), group), 1);
    inner->addWidget(cbKasaBanka_KayitTarihAralik);
    inner->addLayout(gunRow);
    layout->addWidget(group);
    layout->addStretch(1);
    return tabKasaBanka;
}

QWidget* TFrmAyarlar::buildStokPage() {
    tabStok = makePage("tabStok", this);
    auto* layout = new QVBoxLayout(tabStok);
    btnStokBirimSifirla =
        makeButton("btnStokBirimSifirla", QStringLiteral("Sıfırla Ve Yeniden Yükle"), tabStok);
    layout->addWidget(btnStokBirimSifirla, 0, Qt::AlignLeft);
    grdStokBirim = shell::createQueryGrid(
        QStringLiteral("grdStokBirim"), adoStokBirimList,
        {shell::gridColumn(QStringLiteral("Birim Kodu"), QStringLiteral("STOKBIRIMKODU"), 90, false),
         shell::gridColumn(QStringLiteral("Stok Birim Adı"), QStringLiteral("STOKBIRIMADI"), 200, false)},
        tabStok);
    layout->addWidget(grdStokBirim, 1);
    edtStok_BirimList = named(new QComboBox(tabStok), "edtStok_BirimList");
    edtStok_BirimList->hide();
    return tabStok;
}

QWidget* TFrmAyarlar::buildFaturaPage() {
    tabFatura = makePage("tabFatura", this);
    auto* layout = new QVBoxLayout(tabFatura);
    edtfatura_ftrkalem_stokbirlestir =
        settingCheck(ayarkey::edtfatura_ftrkalem_stokbirlestir,
                     QStringLiteral("Fatura Kalemlerinde Aynı Stokları birleştir"), tabFatura);
    layout->addWidget(edtfatura_ftrkalem_stokbirlestir);
    layout->addStretch(1);
    return tabFatura;
}

QWidget* TFrmAyarlar::buildEFaturaPage() {
    tabEFatura = makePage("tabEFatura", this);
    auto* layout = new QVBoxLayout(tabEFatura);
    pcEFatura = named(new QTabWidget(tabEFatura), "pcEFatura");
    layout->addWidget(pcEFatura);

    tabEFaturaAyar = makePage("tabEFaturaAyar", pcEFatura);
    auto* ayar = new QVBoxLayout(tabEFaturaAyar);
    cb_efatura_FaturaTarihiBugunZorunlu =
        settingCheck(ayarkey::cb_efatura_FaturaTarihiBugunZorunlu,
                     QStringLiteral("E-Fatura/Arşiv de tarihin bugün olması zorunludur"), tabEFaturaAyar);
    ayar->addWidget(cb_efatura_FaturaTarihiBugunZorunlu);
    ayar->addStretch(1);
    pcEFatura->addTab(tabEFaturaAyar, QStringLiteral("E-Fatura Ayarları"));

    const auto codePage = [this](const char* pageName, const char* listName, platform::grid::GridView*& grid,
                                 Query* dataset, QList<platform::grid::GridColumn> columns,
                                 QPushButton*& yenile, const char* yenileName, QPushButton*& kaydet,
                                 const char* kaydetName, const QString& note) {
        QWidget* page = makePage(pageName, pcEFatura);
        auto* box = new QVBoxLayout(page);
        auto* bar = new QHBoxLayout;
        yenile = makeButton(yenileName, QStringLiteral("Listeyi Yenile"), page);
        kaydet = makeButton(kaydetName, QStringLiteral("Değişiklikleri Kaydet"), page);
        bar->addWidget(yenile);
        bar->addWidget(kaydet);
        bar->addStretch(1);
        box->addLayout(bar);
        auto* label = named(new QLabel(note, page), (QByteArray("lbl") + listName).constData());
        label->setWordWrap(true);
        box->addWidget(label);
        grid = shell::createQueryGrid(QString::fromLatin1(listName), dataset, columns, page);
        box->addWidget(grid, 1);
        return page;
    };
    const QString notBasi = QStringLiteral("Fatura düzenlerken görmek istediğiniz ");
    const QString notSonu = QStringLiteral(
        " [Sık Kullanılan ] olarak işaretleyin. Görmek istemediklerinizin işaretini kaldırın.");
    tabTevkifat =
        codePage("tabTevkifat", "grdTevkifat", grdTevkifat, AdoTevkifatKodList,
                 {shell::gridColumn(QStringLiteral("Sık Kullanılan"), QStringLiteral("SikKullanilan"), 90,
                                    false, true),
                  shell::gridColumn(QStringLiteral("kodu"), QStringLiteral("kodu"), 60, true),
                  shell::gridColumn(QStringLiteral("aciklama"), QStringLiteral("aciklama"), 225, true),
                  shell::gridColumn(QStringLiteral("Pay"), QStringLiteral("payOran"), 50, true),
                  shell::gridColumn(QStringLiteral("Payda"), QStringLiteral("paydaOran"), 50, true)},
                 btnTevkifatYenile, "btnTevkifatYenile", btnTevkifatKaydet, "btnTevkifatKaydet",
                 notBasi + QStringLiteral("tevkifat kodlarını") + notSonu);
    pcEFatura->addTab(tabTevkifat, QStringLiteral("Tevkifat Kod Listesi"));
    tabIstisna =
        codePage("tabIstisna", "grdIstisna", grdIstisna, AdoIstisnaKodList,
                 {shell::gridColumn(QStringLiteral("Sık Kullanılan"), QStringLiteral("SikKullanilan"), 90,
                                    false, true),
                  shell::gridColumn(QStringLiteral("kodu"), QStringLiteral("kodu"), 60, true),
                  shell::gridColumn(QStringLiteral("aciklama"), QStringLiteral("aciklama"), 225, true)},
                 btnIstisnaYenile, "btnIstisnaYenile", btnIstisnaKaydet, "btnIstisnaKaydet",
                 notBasi + QStringLiteral("vergi istisna kodlarını") + notSonu);
    pcEFatura->addTab(tabIstisna, QStringLiteral("Vergi İstisna Kodları"));
    return tabEFatura;
}

QWidget* TFrmAyarlar::buildParaBirimPage() {
    tabParaBirimleri = makePage("tabParaBirimleri", this);
    auto* layout = new QVBoxLayout(tabParaBirimleri);
    lblParaBirimUyari = makeLabel(
        "lblParaBirimUyari",
        QStringLiteral(
            "DİKKAT ! Para birimlerinde yapacağınız değiişklikler kayıtlarınızı olumsuz etkileyebilir."),
        tabParaBirimleri);
    lblParaBirimUyari->setWordWrap(true);
    btnParaBirimYenile = makeButton("btnParaBirimYenile", QStringLiteral("Listeyi Yenile"), tabParaBirimleri);
    layout->addWidget(lblParaBirimUyari);
    layout->addWidget(btnParaBirimYenile, 0, Qt::AlignLeft);
    grdParaBirim = shell::createQueryGrid(
        QStringLiteral("grdParaBirim"), adoParaBirimDuzenle,
        {shell::gridColumn(QStringLiteral("pbid"), QStringLiteral("PBID"), 50, true),
         shell::gridColumn(QStringLiteral("Kodu"), QStringLiteral("ParaBirimID"), 60, false),
         shell::gridColumn(QStringLiteral("Adi"), QStringLiteral("Adi"), 150, false),
         shell::gridColumn(QStringLiteral("Simge"), QStringLiteral("Simge"), 50, false),
         shell::gridColumn(QStringLiteral("Hane Adı"), QStringLiteral("HaneAdi"), 80, false),
         shell::gridColumn(QStringLiteral("Ondalık Hane Adı"), QStringLiteral("OndalikHaneAdi"), 100, false),
         shell::gridColumn(QStringLiteral("aktif"), QStringLiteral("aktif"), 50, false, true),
         shell::gridColumn(QStringLiteral("varsayilan"), QStringLiteral("varsayilan"), 70, true, true)},
        tabParaBirimleri);
    // The new row is stored once it is typed into; one left untouched is given up.
    shell::setNewItemRow(grdParaBirim, [this] {
        try {
            adoParaBirimDuzenle->append();
        } catch (const DbError& e) {
            adoParaBirimDuzenle->cancel();
            showError(QStringLiteral("Para birimi eklenemedi."), e);
        }
    });
    layout->addWidget(grdParaBirim, 1);
    return tabParaBirimleri;
}

void TFrmAyarlar::buildNavigation() {
    struct Item {
        const char* caption;
        QWidget* page;
    };
    struct Group {
        const char* caption;
        QList<Item> items;
    };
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
        auto* top = new QTreeWidgetItem(nbAyarlar, {QString::fromUtf8(g.caption)});
        top->setFlags(Qt::ItemIsEnabled);
        for (const Item& i : g.items) {
            auto* item = new QTreeWidgetItem(top, {QString::fromUtf8(i.caption)});
            item->setData(0, kPageRole, QVariant::fromValue(static_cast<QObject*>(i.page)));
        }
        top->setExpanded(true);
    }
}

void TFrmAyarlar::connectSignals() {
    connect(nbAyarlar, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { nbAyarlarItemClick(item); });
    connect(cbProgramLanguage, &QComboBox::currentIndexChanged, this, &TFrmAyarlar::cbProgramLanguageChange);
    connect(btnLisanDuzenle, &QPushButton::clicked, this, &TFrmAyarlar::btnLisanDuzenleClick);
    connect(btnKodlarYenile, &QPushButton::clicked, this, &TFrmAyarlar::btnKodlarYenileClick);
    connect(btnKodlarKaydet, &QPushButton::clicked, this, &TFrmAyarlar::btnKodlarKaydetClick);
    connect(btnMailKaydet, &QPushButton::clicked, this, &TFrmAyarlar::btnMailKaydetClick);
    connect(btnParaBirimYenile, &QPushButton::clicked, this, &TFrmAyarlar::btnParaBirimYenileClick);
    connect(btnStokBirimSifirla, &QPushButton::clicked, this, &TFrmAyarlar::btnStokBirimSifirlaClick);
    connect(tmrStokBirim, &QTimer::timeout, this, &TFrmAyarlar::tmrStokBirimTimer);
    connect(btnTevkifatYenile, &QPushButton::clicked, this, &TFrmAyarlar::btnTevkifatYenileClick);
    connect(btnTevkifatKaydet, &QPushButton::clicked, this, &TFrmAyarlar::btnTevkifatKaydetClick);
    connect(btnIstisnaYenile, &QPushButton::clicked, this, &TFrmAyarlar::btnIstisnaYenileClick);
    connect(btnIstisnaKaydet, &QPushButton::clicked, this, &TFrmAyarlar::btnIstisnaKaydetClick);
    connect(btnF, &QPushButton::clicked, this, &TFrmAyarlar::btnFClick);
    connect(btnAktarOstrika, &QPushButton::clicked, this, &TFrmAyarlar::btnAktarOstrikaClick);
    connect(btnAktarPendra3, &QPushButton::clicked, this, &TFrmAyarlar::btnAktarPendra3Click);
    connect(btnUygula, &QPushButton::clicked, this, &TFrmAyarlar::btnUygulaClick);
    connect(btnIptal, &QPushButton::clicked, this, &TFrmAyarlar::btnIptalClick);
}

// ---- settings file -----------------------------------------------------------------------------

QList<QWidget*> TFrmAyarlar::settingControls() const {
    return {cbProgramLanguage,
            EdtSayiFormatMiktar,
            EdtSayiFormatTutar,
            EdtYuzdeFormat,
            edtTarihFormat,
            edtSaatFormat,
            edtgnl_anasayfarefreshtime,
            cb_efatura_modul_iptal,
            cariayar_AyniUnvanGirilebilir,
            cariayar_AyniChKoduGirilebilir,
            cariayar_edt_aramaSonucSayisi,
            cbKasaBanka_KayitTarihAralik,
            cbKasaBanka_TarihFarkGun,
            CBKodBolumuBossaKodVer,
            edtfatura_ftrkalem_stokbirlestir,
            cb_efatura_FaturaTarihiBugunZorunlu,
            EdtTLBirim,
            EdtKurusBirim};
}

void TFrmAyarlar::btnAyarYukle() {
    btn_YukleER_All();
    shell::ayarStore().load(AktifDizin.dir_iniFileMain);
    for (QWidget* control : settingControls())
        if (isPersisted(control))
            showSetting(control);
}

void TFrmAyarlar::btnAyarkaydet() {
    for (QWidget* control : settingControls())
        takeSetting(control);
    shell::ayarStore().save(AktifDizin.dir_iniFileMain);
}

void TFrmAyarlar::btn_YukleER_All() {
    cxER_IT_CariHareket->clear();
    cxER_IT_CariHareket->add(QStringLiteral("BORÇ"), 0);
    cxER_IT_CariHareket->add(QStringLiteral("ALACAK"), 1);
    cxER_IT_StokHareket->clear();
    cxER_IT_StokHareket->add(QStringLiteral("SATIŞ"), 0);
    cxER_IT_StokHareket->add(QStringLiteral("ALIŞ"), 1);
    cxER_IT_KasaHareket->clear();
    cxER_IT_KasaHareket->add(QStringLiteral("TEDİYE"), 0);
    cxER_IT_KasaHareket->add(QStringLiteral("TAHSİLAT"), 1);
}

void TFrmAyarlar::btn_YukleER_ParaBirim() {
    TLookupProperties& p = cxER_lup_ParaBirimList->properties();
    p.listSource = adoParaBirimList;
    p.keyField = QStringLiteral("PARABIRIMID");
    p.gridMode = true;
    p.immediatePost = true;
    p.fixedList = true;
    p.dropDownAutoSize = true;
    if (p.listColumns.isEmpty()) {
        p.listColumns.append({QStringLiteral("PARA BİRİMİ"), QStringLiteral("ParaBirimID"), 50, false});
        p.listColumns.append({QStringLiteral("ADI"), QStringLiteral("Adi"), 100, false});
    }

    cxER_IT_ParaBirimList->clear();
    if (FonkDB == nullptr)
        return;
    adoParaBirimList->close();
    adoParaBirimList->setConnection(FonkDB->mainConnection());
    adoParaBirimList->setSql(TfrmDovizBirimList::fnk_ParaBirimListSQL());
    if (!FonkDB->fnk_tblOPEN(adoParaBirimList))
        return;
    try {
        for (adoParaBirimList->first(); !adoParaBirimList->eof(); adoParaBirimList->next()) {
            const QString id = adoParaBirimList->value(QStringLiteral("PARABIRIMID")).toString();
            cxER_IT_ParaBirimList->add(id, id);
        }
        adoParaBirimList->first();
    } catch (const DbError&) {
        // The items added before the failure stay.
    }
}

// ---- stock units -------------------------------------------------------------------------------

const QList<std::pair<QString, QString>>& TFrmAyarlar::fnk_VarsayilanStokBirimleri() {
    static const QList<std::pair<QString, QString>> units{
        {"C62", "ADET"},   {"MTR", "METRE"}, {"LTR", "LİTRE"}, {"GRM", "GRAM"},
        {"KGM", "KG"},     {"MTK", "M2"},    {"B32", "KG/M2"}, {"DAY", "Gün"},
        {"MON", "AY"},     {"PA", "PAKET"},  {"ANN", "YIL"},   {"HUR", "SAAT"},
        {"D61", "DAKİKA"}, {"SET", "SET"},   {"TNE", "ton"},   {"DR", "Bidon"},
    };
    return units;
}

void TFrmAyarlar::fnk_StokListYukle(QComboBox* myImgComboBox) {
    if (FonkDB == nullptr)
        return;
    adoStokBirimList->close();
    adoStokBirimList->setConnection(FonkDB->mainConnection());
    adoStokBirimList->setSql(QStringLiteral("Select ") + fnk_SQLFieldList(stokBirimFields()) +
                             QStringLiteral(" from ") + SirketDonemTablePrefix +
                             QStringLiteral("STOKBIRIMLIST"));
    if (!FonkDB->fnk_tblOPEN(adoStokBirimList))
        return;
    if (adoStokBirimList->isEmpty()) {
        // All 16 or none: a half-seeded list would never be seeded again.
        platform::db::Connection* connection = adoStokBirimList->connection();
        try {
            connection->beginTransaction();
            for (const auto& [kodu, adi] : fnk_VarsayilanStokBirimleri()) {
                adoStokBirimList->append();
                adoStokBirimList->setValue(QStringLiteral("STOKBIRIMKODU"), kodu);
                adoStokBirimList->setValue(QStringLiteral("STOKBIRIMADI"), adi);
                adoStokBirimList->post();
            }
            connection->commit();
        } catch (const DbError& e) {
            adoStokBirimList->cancel();
            if (connection->transactionDepth() > 0)
                connection->rollback();
            showError(QStringLiteral("Stok birimleri eklenemedi."), e);
            FonkDB->fnk_tblOPEN(adoStokBirimList);
        }
    }
    if (myImgComboBox == nullptr)
        return;
    myImgComboBox->clear();
    try {
        for (adoStokBirimList->first(); !adoStokBirimList->eof(); adoStokBirimList->next())
            fnk_ImageComboAdd(myImgComboBox,
                              adoStokBirimList->value(QStringLiteral("STOKBIRIMADI")).toString(),
                              adoStokBirimList->value(QStringLiteral("STOKBIRIMKODU")).toString());
        adoStokBirimList->first();
    } catch (const DbError&) {
        // The items added before the failure stay.
    }
}

void TFrmAyarlar::btnStokBirimSifirlaClick() {
    if (FonkDB == nullptr)
        return;
    if (!FonkDB->fnk_ExecSQLx(QStringLiteral("DELETE FROM ") + SirketDonemTablePrefix +
                              QStringLiteral("STOKBIRIMLIST")))
        return;
    adoStokBirimList->close();
    tmrStokBirim->start(); // the list is seeded again a second later
}

void TFrmAyarlar::tmrStokBirimTimer() {
    tmrStokBirim->stop();
    fnk_StokListYukle(edtStok_BirimList);
}

// ---- showing and closing -----------------------------------------------------------------------

void TFrmAyarlar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmAyarlar::applyGridModes() {
    shell::setGridEditMode(grdKodlar, itDuzeltEkle);
    shell::setGridEditMode(grdMail, itSaltOkunur);
    shell::setGridEditMode(grdStokBirim, itDefault);
    shell::setGridEditMode(grdTevkifat, itSadeceDuzelt);
    shell::setGridEditMode(grdIstisna, itSadeceDuzelt);
    shell::setGridEditMode(grdParaBirim, itDuzeltEkle);
}

void TFrmAyarlar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnIptalClick();
        return;
    }
    // Enter finishes a cell or a field; "Uygula" answers it only when it has the focus itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !qobject_cast<QAbstractButton*>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmAyarlar::done(int result) {
    shell::settleNewRow(grdParaBirim);
    QDialog::done(result);
}

void TFrmAyarlar::FormShow() {
    applyGridModes();
    fnk_SayfaGoster(tabGenel);
    translateCaptions();
    try {
        openKodlar();
        openMailAyar();
    } catch (const std::exception& e) {
        qCWarning(lcAyar) << "settings lists:" << qPrintable(platform::errorText(e));
    }
    fnk_StokListYukle(edtStok_BirimList);
}

void TFrmAyarlar::translateCaptions() {
    if (frmLisan != nullptr) {
        frmLisan->fnk_Dil_Form_Save(this);
        return;
    }
    qCInfo(lcAyar).noquote() << "EKSİK ADIM: frmLisan bu derlemede yok; "
                                "ayarlar formu yerleşik başlıklarıyla gösteriliyor";
}

void TFrmAyarlar::btnUygulaClick() {
    try {
        btnAyarkaydet();
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(QStringLiteral("Ayarlar kaydedilemedi.\r") + platform::errorText(e),
                                       DialogType::Error);
        return;
    }
    platform::dialogs::showMessage(
        QStringLiteral("Ayarlar Kaydedildi.\rBazı ayarların etkin olması için programı "
                       "yeniden başlatmanız gerekebilir."),
        DialogType::Information);
    accept();
}

void TFrmAyarlar::btnIptalClick() {
    btnAyarYukle();
    // The file holds none of the session-only settings: what the form shows of them stays in effect.
    for (QWidget* control : settingControls())
        if (!isPersisted(control))
            takeSetting(control);
    reject();
}

void TFrmAyarlar::nbAyarlarItemClick(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    if (auto* page = qobject_cast<QWidget*>(item->data(0, kPageRole).value<QObject*>()))
        fnk_SayfaGoster(page);
}

void TFrmAyarlar::fnk_SayfaGoster(QWidget* page) {
    if (page == nullptr || pcAyarlar->indexOf(page) < 0)
        return;
    pcAyarlar->setCurrentWidget(page);
    if (page == tabParaBirimleri) {
        btnParaBirimYenileClick();
        shell::setGridEditMode(grdParaBirim, itDuzeltEkle); // insert and edit, no delete
    } else if (page == tabEFatura) {
        pcEFatura->setCurrentWidget(tabEFaturaAyar);
        btnTevkifatYenileClick();
        btnIstisnaYenileClick();
        shell::setGridEditMode(grdTevkifat, itSadeceDuzelt); // only the favourite mark is typed
        shell::setGridEditMode(grdIstisna, itSadeceDuzelt);
    }
}

// ---- language ----------------------------------------------------------------------------------

QString TFrmAyarlar::tutarFormati() {
    return shell::ayarStore().tutarFormati();
}

QString TFrmAyarlar::fnk_LisanDosyasi(int itemIndex) {
    return TfrmLisan::lisanDosyasi(itemIndex);
}

void TFrmAyarlar::cbProgramLanguageChange(int index) {
    // Loading the stored choice at start moves only the selection.
    if (!isVisible())
        return;
    const QString file = fnk_LisanDosyasi(index);
    if (file.isEmpty())
        return;
    if (frmLisan != nullptr)
        frmLisan->dilDosyasiDegistir(file); // the open file is re-pointed and reloaded
    else
        AktifDizin.dir_langfileName = AktifDizin.dir_langfileDir + file;
    shell::loadQtTranslation(platform::process::installationFolder(), shell::qtLanguageOf(file));
    translateCaptions();
}

void TFrmAyarlar::btnLisanDuzenleClick() {
    if (frmLisan == nullptr) {
        platform::dialogs::showMessage(QStringLiteral("Lisan dosyası düzenleyicisi bu sürümde henüz yok."),
                                       DialogType::Information);
        return;
    }
    frmLisan->fnkEditorAc();
}

// ---- counters and mail -------------------------------------------------------------------------

void TFrmAyarlar::openKodlar() {
    if (FonkDB == nullptr)
        return;
    adoKodlar->close();
    adoKodlar->setConnection(FonkDB->mainConnection());
    adoKodlar->setSql(QStringLiteral("Select * from ") + SirketDonemTablePrefix + QStringLiteral("Kodlar"));
    FonkDB->fnk_tblOPEN(adoKodlar);
}

void TFrmAyarlar::btnKodlarYenileClick() {
    openKodlar();
}

bool TFrmAyarlar::postCurrent(Query* query) {
    if (!query->isOpen() || query->isEmpty())
        return false;
    try {
        if (query->state() == Query::State::Browse)
            query->edit();
        query->post();
        return true;
    } catch (const DbError& e) {
        query->cancel();
        showError(QStringLiteral("Değişiklikler kaydedilemedi."), e);
        return false;
    }
}

void TFrmAyarlar::btnKodlarKaydetClick() {
    if (postCurrent(adoKodlar))
        platform::dialogs::showMessage(QStringLiteral("Otomatik Kod tanımları kaydedildi"),
                                       DialogType::Information);
}

void TFrmAyarlar::openMailAyar() {
    if (FonkDB == nullptr)
        return;
    AdoMailAyar->close();
    AdoMailAyar->setConnection(FonkDB->mainConnection());
    AdoMailAyar->setSql(QStringLiteral("Select TOP 1 * from ") + MainTablePrefix +
                        QStringLiteral("MAILAYAR"));
    if (!FonkDB->fnk_tblOPEN(AdoMailAyar))
        return;
    // Not the password: it is stored protected, so its column's width is no limit on what is typed.
    platform::grid::applyFieldWidths(*AdoMailAyar, {{dbedtUNVAN, QStringLiteral("UNVAN")},
                                                    {dbedtSTRMAIL, QStringLiteral("STRMAIL")},
                                                    {dbedtSMTPHOST, QStringLiteral("SMTPHOST")}});
    fillMailEdits();
}

void TFrmAyarlar::fillMailEdits() {
    const auto text = [this](const char* field) {
        return AdoMailAyar->isEmpty() ? QString() : AdoMailAyar->value(QString::fromLatin1(field)).toString();
    };
    dbedtUNVAN->setText(text("UNVAN"));
    dbedtSTRMAIL->setText(text("STRMAIL"));
    dbedtSMTPHOST->setText(text("SMTPHOST"));
    dbedtSMTPPORT->setValue(text("SMTPPORT").toInt());
    const std::optional<QString> sifre = mailsifre::unprotect(text("STRSIFRE"));
    m_mailSifreOkunamadi = !sifre.has_value();
    m_mailSifreYuklenen = sifre.value_or(QString());
    dbedtSTRSIFRE->setText(m_mailSifreYuklenen);
}

void TFrmAyarlar::btnMailKaydetClick() {
    if (!AdoMailAyar->isOpen())
        return;
    // A stored password this installation cannot open stays as it is unless a new one was typed.
    const bool sifreYaz = !(m_mailSifreOkunamadi && dbedtSTRSIFRE->text().isEmpty());
    QString sifre;
    if (sifreYaz) {
        try {
            sifre = mailsifre::protect(dbedtSTRSIFRE->text());
        } catch (const platform::Error& e) {
            platform::dialogs::showMessage(e.message(), DialogType::Error);
            return;
        }
    }
    try {
        if (AdoMailAyar->isEmpty())
            AdoMailAyar->append();
        else
            AdoMailAyar->edit();
        AdoMailAyar->setValue(QStringLiteral("UNVAN"), dbedtUNVAN->text());
        AdoMailAyar->setValue(QStringLiteral("STRMAIL"), dbedtSTRMAIL->text());
        AdoMailAyar->setValue(QStringLiteral("SMTPHOST"), dbedtSMTPHOST->text());
        AdoMailAyar->setValue(QStringLiteral("SMTPPORT"), dbedtSMTPPORT->value());
        if (sifreYaz)
            AdoMailAyar->setValue(QStringLiteral("STRSIFRE"), sifre);
        AdoMailAyar->post();
    } catch (const DbError& e) {
        AdoMailAyar->cancel();
        showError(QStringLiteral("Mail ayarları kaydedilemedi."), e);
        return;
    }
    fillMailEdits();
    platform::dialogs::showMessage(QStringLiteral("Mail Ayarlarınız Kaydedildi."), DialogType::Information);
    if (frmData != nullptr)
        frmData->btnac_MailBilgi();
}

// ---- currencies and tax codes ------------------------------------------------------------------

void TFrmAyarlar::btnParaBirimYenileClick() {
    if (FonkDB == nullptr)
        return;
    shell::settleNewRow(grdParaBirim); // a row typed in is not lost by the reload
    adoParaBirimDuzenle->close();
    adoParaBirimDuzenle->setConnection(FonkDB->mainConnection());
    adoParaBirimDuzenle->setSql(QStringLiteral("Select * from ") + SirketDonemTablePrefix +
                                QStringLiteral("dvz_PARABIRIMLIST"));
    FonkDB->fnk_tblOPEN(adoParaBirimDuzenle);
}

platform::db::Connection* TFrmAyarlar::sabitConnection() {
    if (frmData == nullptr)
        return nullptr;
    if (!m_sabitConnection) {
        m_sabitConnection = std::make_unique<platform::db::Connection>();
        m_sabitConnection->setObjectName(QStringLiteral("AdoConnSabit"));
    }
    const QString connStr = frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb"));
    if (m_sabitConnection->connectionString() != connStr || !m_sabitConnection->isOpen()) {
        m_sabitConnection->close();
        m_sabitConnection->setConnectionString(connStr);
    }
    return m_sabitConnection.get();
}

bool TFrmAyarlar::openSabitListe(Query* query, const QString& table) {
    platform::db::Connection* connection = sabitConnection();
    if (connection == nullptr || FonkDB == nullptr)
        return false;
    try {
        if (!connection->isOpen())
            connection->open();
    } catch (const DbError& e) {
        showError(QStringLiteral("Sabit tanımlar dosyası açılamadı."), e);
        return false;
    }
    query->close();
    query->setConnection(connection);
    query->setSql(QStringLiteral("Select * from ") + table);
    return FonkDB->fnk_tblOPEN(query);
}

void TFrmAyarlar::btnTevkifatYenileClick() {
    openSabitListe(AdoTevkifatKodList, QStringLiteral("efatura_tevkifatkodlist"));
}

void TFrmAyarlar::btnIstisnaYenileClick() {
    openSabitListe(AdoIstisnaKodList, QStringLiteral("efatura_istisnakodlist"));
}

void TFrmAyarlar::btnTevkifatKaydetClick() {
    if (postCurrent(AdoTevkifatKodList))
        platform::dialogs::showMessage(QStringLiteral("KAydedildi..."), DialogType::Information);
}

void TFrmAyarlar::btnIstisnaKaydetClick() {
    if (postCurrent(AdoIstisnaKodList))
        platform::dialogs::showMessage(QStringLiteral("KAydedildi..."), DialogType::Information);
}

// ---- data repair and imports -------------------------------------------------------------------

void TFrmAyarlar::btnFClick() {
    if (FonkDB == nullptr)
        return;
    const bool ok =
        FonkDB->fnk_ExecSQLx(
            QStringLiteral("UPDATE ") + SirketDonemTablePrefix +
                QStringLiteral("CARIHAREKET SET PARABIRIMID = :PARABIRIMID "
                               "WHERE PARABIRIMID IS NULL OR PARABIRIMID = :BOS"),
            platform::db::Params{{QStringLiteral("PARABIRIMID"), ProgramInfo.paraBirimInfo.ParaBirimID},
                                 {QStringLiteral("BOS"), QString()}}) &&
        FonkDB->fnk_ExecSQLx(
            QStringLiteral("UPDATE ") + SirketDonemTablePrefix +
            QStringLiteral("KASABANKATANIM SET ESKIKASABANKA = #False WHERE ESKIKASABANKA IS NULL"));
    if (ok)
        platform::dialogs::showMessage(QStringLiteral("işlem tamamlandı"), DialogType::Information);
}

void TFrmAyarlar::btnAktarOstrikaClick() {
    if (aktarOstrikaAc) {
        aktarOstrikaAc(this);
        return;
    }
    platform::dialogs::showMessage(
        QStringLiteral("Ostrika veri aktarımı (frmAktar_Ostrika) bu sürümde henüz yok."),
        DialogType::Information);
}

void TFrmAyarlar::btnAktarPendra3Click() {
    if (aktarPendra3Ac) {
        aktarPendra3Ac(this);
        return;
    }
    platform::dialogs::showMessage(
        QStringLiteral("Pendra3 veri aktarımı (frmAktarPendra3) bu sürümde henüz yok."),
        DialogType::Information);
}

// ---- the main window's slots ------------------------------------------------------------------

namespace shell {

void installSettingsEntryPoints() {
    EntryPoints& ep = entryPoints();
    ep.ayarYukle = [] {
        if (FrmAyarlar != nullptr)
            FrmAyarlar->btnAyarYukle();
    };
    ep.yukleParaBirim = [] {
        if (FrmAyarlar != nullptr)
            FrmAyarlar->btn_YukleER_ParaBirim();
    };
    ep.settingsFormShow = [] {
        if (FrmAyarlar != nullptr)
            platform::dialogs::execModal(FrmAyarlar);
    };
    ep.paletteColour = [](const QString& panelName, QColor& background, QColor& font) {
        return frmAyarSkin != nullptr && frmAyarSkin->fnk_PanelRenk(panelName, background, font);
    };
}

} // namespace shell
