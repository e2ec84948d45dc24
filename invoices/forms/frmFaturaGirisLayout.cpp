// The controls of the invoice entry: the tool bar, the header tabs with the party and the button
// panel, the lines grid with the barcode panel, and the tabs under the grid.

#include "invoices/forms/frmFaturaGiris.h"

#include "invoices/FaturaBaslik.h"
#include "invoices/forms/FaturaGirisSayfa.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

using namespace faturagiris;
using platform::grid::GridColumn;
using platform::grid::GridView;

namespace {

// Converts the Latin-1 object name to a QString and hands grid creation to shell::createQueryGrid.
// The two linked-document pages in buildBottomTabs use it to build a grid over their query.
GridView* grid(const char* name, platform::db::Query* q, const QList<GridColumn>& columns, QWidget* parent) {
    return shell::createQueryGrid(QString::fromLatin1(name), q, columns, parent);
}

} // namespace

// Builds the whole form in one vertical column: the tool bar row, the warning panel, a vertical
// splitter holding the header tabs, the lines area and the bottom tabs, and a hidden status memo.
// The order of the calls matters, because later steps read members that earlier steps create.
void TfrmFaturaGiris::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    toolbar_main = formkit::panel("toolbar_main", this);
    // The title shares the tool bar's row, in the room its buttons leave.
    lblTitle = formkit::label("lblTitle", {}, toolbar_main);
    // The title is bold and three points larger than the label's default font; a 9-point default,
    // for example, becomes 12 points.
    QFont f = lblTitle->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblTitle->setFont(f);
    // lblTitle has to exist before this call, because buildToolBar adds it as the first widget of
    // its row.
    buildToolBar(toolbar_main);
    layout->addWidget(toolbar_main);

    // Holds a single red, bold label that starts with empty text. Other code fills it in when
    // there is something to warn about.
    pnlUyari = formkit::panel("pnlUyari", this);
    auto* uyari = new QHBoxLayout(pnlUyari);
    lblUyari = formkit::label("lblUyari", {}, pnlUyari);
    lblUyari->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    uyari->addWidget(lblUyari);
    layout->addWidget(pnlUyari);

    // The order in which panes are added fixes the splitter indexes: 0 is the header tabs, 1 the
    // lines area and 2 the bottom tabs. The stretch factors below refer to those indexes.
    // Non-collapsible children stop the user from dragging any pane down to zero height.
    auto* splitter = formkit::named(new QSplitter(Qt::Vertical, this), "splKalemler");
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildHeaderTabs(splitter));

    // The lines area is built by the kalem helper object, and its widget becomes splitter pane 1.
    splitter->addWidget(kalem->kalemAlaniniKur(splitter));
    splitter->addWidget(buildBottomTabs(splitter));
    // The lines take what the tabs leave, and the splitter can give them more; their least height
    // (eight lines) is set with the grid's row height (FaturaGirisKalem::baglan).
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    // Stretch 1 gives the splitter all the height left over by the tool bar, the warning panel and
    // the memo, none of which stretch.
    layout->addWidget(splitter, 1);

    // Read-only and hidden here. It sits under the splitter, so showing it takes height away from
    // the splitter.
    mmDurum = formkit::named(new QPlainTextEdit(this), "mmDurum");
    mmDurum->setReadOnly(true);
    mmDurum->hide();
    layout->addWidget(mmDurum);
}

// Lays the row out from left to right: the title, a 12-pixel gap, ten action buttons, a stretch,
// and then KAPAT pinned to the right end.
void TfrmFaturaGiris::buildToolBar(QWidget* parent) {
    auto* l = new QHBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(lblTitle);
    l->addSpacing(12);
    btnYeniKalem = formkit::toolButton("btnYeniKalem", QStringLiteral(" YENİ KALEM "), parent);
    btnKaydet = formkit::toolButton("btnKaydet", QStringLiteral("  KAYDET  "), parent);
    btnKayitSil = formkit::toolButton("btnKayitSil", QStringLiteral("  KAYIT SİL  "), parent);
    btnDegistir = formkit::toolButton("btnDegistir", QStringLiteral("  DEĞİŞTİR  "), parent);
    btnEDonusum = formkit::toolButton("btnEDonusum", QStringLiteral("E-DÖNÜŞÜM"), parent);
    btnIndir = formkit::toolButton("btnIndir", QStringLiteral("   İNDİR   "), parent);
    btnYazdir = formkit::toolButton("btnYazdir", QStringLiteral("   YAZDIR   "), parent);
    // Adds one menu action per entry from yazdirSablonlari(). Each item's caption is copied into a
    // plain local so the lambda can capture it by value, since a structured binding cannot be
    // captured before C++20. mnuYazdirClick then receives that caption as text.
    popYazdir = formkit::named(new QMenu(btnYazdir), "popYazdir");
    for (const auto& [item, sablon] : yazdirSablonlari()) {
        QAction* a = popYazdir->addAction(item);
        const QString text = item;
        connect(a, &QAction::triggered, this, [this, text] { mnuYazdirClick(text); });
    }
    btnYazdir->setMenu(popYazdir);
    // With InstantPopup, clicking the button opens the menu rather than emitting clicked, so this
    // button has no handler of its own.
    btnYazdir->setPopupMode(QToolButton::InstantPopup);
    btnYukle = formkit::toolButton("btnYukle", QStringLiteral("  YÜKLE  "), parent);
    popYukle = formkit::named(new QMenu(btnYukle), "popYukle");
    // btnIrsaliyeYukle is only created later, in buildBottomTabs. The lambda reads the member when
    // the action fires, not when it is connected, so a pointer that is still unset at this point
    // does no harm.
    QAction* irsaliye = popYukle->addAction(QStringLiteral("İrsaliye Yükle"));
    // The waybill-load button has no action: waybills are not linked from this form.
    connect(irsaliye, &QAction::triggered, this, [this] { btnIrsaliyeYukle->click(); });
    // This action is not connected to anything here.
    popYukle->addAction(QStringLiteral("Sipariş Yükle"));
    btnYukle->setMenu(popYukle);
    btnYukle->setPopupMode(QToolButton::InstantPopup);
    btnBarkod = formkit::toolButton("btnBarkod", QStringLiteral(" BARKOD "), parent);
    btnKopyaOlustur = formkit::toolButton("btnKopyaOlustur", QStringLiteral("KOPYA OLUŞTUR"), parent);
    // Disabled as well as hidden further down.
    btnKopyaOlustur->setEnabled(false);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), parent);
    // Widgets are added in this order and appear left to right. The buttons hidden below take no
    // room in the row, so the visible ones close up next to each other.
    for (QToolButton* b : {btnYeniKalem, btnKaydet, btnKayitSil, btnDegistir, btnEDonusum, btnIndir,
                           btnYazdir, btnYukle, btnBarkod, btnKopyaOlustur})
        l->addWidget(b);
    // The stretch pushes btnKapat to the far right, whatever space the other buttons take up.
    l->addStretch(1);
    l->addWidget(btnKapat);
    // Present, with nothing that shows them.
    for (QToolButton* b :
         {btnDegistir, btnEDonusum, btnIndir, btnYazdir, btnYukle, btnBarkod, btnKopyaOlustur})
        b->hide();
}

// Builds the header tab pages in this order: Fatura Bilgileri, E-FATURA / E-ARŞİV, E-FATURA BİLGİ,
// Para Birimi, Ek Bilgiler and Ek Bilgiler 2. Each page's layout goes onto the widget that
// kaydirilan returns for that page. The tab widget is returned to become splitter pane 0.
QWidget* TfrmFaturaGiris::buildHeaderTabs(QWidget* parent) {
    pgFaturaBaslik = formkit::named(new QTabWidget(parent), "pgFaturaBaslik");

    // "Fatura Bilgileri": the party panel and the button panel, in four close rows.
    tab_faturabilgileri =
        formkit::page("tab_faturabilgileri", QStringLiteral("Fatura Bilgileri"), pgFaturaBaslik);
    // This row holds the party panel with stretch 1, and the button panel at the top right with no
    // stretch. The party fields therefore take up any extra width.
    auto* fb = new QHBoxLayout(kaydirilan(tab_faturabilgileri, true));
    sik(fb);
    pnlCariBilgi = formkit::panel("pnlCariBilgi", tab_faturabilgileri);
    // Column 0 holds the date, time, number and type form. Column 1 holds the party form, and it
    // alone is given stretch further down.
    auto* grid = new QGridLayout(pnlCariBilgi);
    sik(grid);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* sol = new QFormLayout;
    sol->setVerticalSpacing(3);
    edt_ftTarih = formkit::dateEdit("edt_ftTarih", pnlCariBilgi);
    formkit::labelledRow(sol, "lbl_ftTarih", QStringLiteral("Fatura Tarihi :"), edt_ftTarih);
    edt_saat = formkit::named(new QTimeEdit(pnlCariBilgi), "edt_saat");
    formkit::labelledRow(sol, "lbl_saat", QStringLiteral("Saat :"), edt_saat);
    edt_evrakno = formkit::lineEdit("edt_evrakno", pnlCariBilgi);
    btnEvrakNoVer = formkit::ellipsisButton("btnEvrakNoVer", pnlCariBilgi);
    formkit::labelledRow(sol, "lbl_evrakno", QStringLiteral("Fatura No :"),
                         formkit::withEllipsis(edt_evrakno, btnEvrakNoVer, pnlCariBilgi));
    edt_islemturu = formkit::lineEdit("edt_islemturu", pnlCariBilgi, true);
    formkit::labelledRow(sol, "lbl_islemturu", QStringLiteral("İşlem Türü :"), edt_islemturu);
    // Created and then hidden, without being added to any layout here.
    cbIadeFaturasi = formkit::checkBox("cbIadeFaturasi", QStringLiteral("İade Faturası"), pnlCariBilgi);
    cbIadeFaturasi->hide();
    grid->addLayout(sol, 0, 0);
    auto* sag = new QFormLayout;
    sag->setVerticalSpacing(3);
    // The name field stretches, while the CARİ SEÇ button keeps its own width beside it.
    auto* unvan = new QHBoxLayout;
    edt_unvan = formkit::lineEdit("edt_unvan", pnlCariBilgi);
    btnCariDegistir = formkit::button("btnCariDegistir", QStringLiteral("CARİ SEÇ"), pnlCariBilgi);
    unvan->addWidget(edt_unvan, 1);
    unvan->addWidget(btnCariDegistir);
    formkit::labelledRow(sag, "lbl_unvan", QStringLiteral("Cari Ünvan :"), unvan);
    edt_Adres = formkit::lineEdit("edt_Adres", pnlCariBilgi);
    formkit::labelledRow(sag, "lbl_Adres", QStringLiteral("Adres :"), edt_Adres);
    // Two fields on a row: the second with its own caption beside the first.
    const auto ikili = [&](QFormLayout* form, const char* ad1, const QString& baslik1, QWidget* alan1,
                           const char* ad2, const QString& baslik2, QWidget* alan2) {
        auto* satir = new QHBoxLayout;
        satir->addWidget(alan1, 1);
        satir->addWidget(formkit::label(ad2, baslik2, pnlCariBilgi));
        satir->addWidget(alan2, 1);
        formkit::labelledRow(form, ad1, baslik1, satir);
    };
    // Uses the ikili helper to put Şehir and İlçe on a single form row, each with stretch 1, so
    // the two fields share the width equally.
    edt_Sehir = formkit::lineEdit("edt_Sehir", pnlCariBilgi);
    edt_Ilce = formkit::lineEdit("edt_Ilce", pnlCariBilgi);
    ikili(sag, "lbl_Sehir", QStringLiteral("Şehir :"), edt_Sehir, "lbl_Ilce", QStringLiteral("İlçe :"),
          edt_Ilce);
    edt_vergid = formkit::lineEdit("edt_vergid", pnlCariBilgi);
    edt_vergino = formkit::lineEdit("edt_vergino", pnlCariBilgi);
    ikili(sag, "lbl_vergid", QStringLiteral("Vergi Dairesi :"), edt_vergid, "lbl_vergino",
          QStringLiteral("Vergi No :"), edt_vergino);
    grid->addLayout(sag, 0, 1);
    // Only the party column stretches, so the date, time and number fields keep their natural
    // width.
    grid->setColumnStretch(1, 1);
    fb->addWidget(pnlCariBilgi, 1);

    pnlButonlar = formkit::panel("pnlButonlar", tab_faturabilgileri);
    auto* bl = new QGridLayout(pnlButonlar);
    sik(bl);
    bl->setContentsMargins(0, 0, 0, 0);
    btnFaturaKAYDET = formkit::button("btnFaturaKAYDET", QStringLiteral("KAYDET"), pnlButonlar);
    btnYeniFatura = formkit::toolButton("btnYeniFatura", QStringLiteral("YENİ FATURA"), pnlButonlar);
    // yeniItem stores each action's tag in its data and connects it to mnuYeniFaturaClick with the
    // same tag. The four entries carry tags 0 to 3.
    popYeniFatura = formkit::named(new QMenu(btnYeniFatura), "popYeniFatura");
    const auto yeniItem = [&](const char* name, const QString& caption, int tag) {
        QAction* a = popYeniFatura->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { mnuYeniFaturaClick(tag); });
        return a;
    };
    // Only the sales-invoice entry (tag 0) stays visible. The separator and the other three
    // entries are hidden just below.
    mnuSatisFaturasiEkle = yeniItem("mnuSatisFaturasiEkle", QStringLiteral("SATIŞ FATURASI EKLE"), 0);
    mnuYeniFaturaAyirac = popYeniFatura->addSeparator();
    mnuAlisFaturasiEkle = yeniItem("mnuAlisFaturasiEkle", QStringLiteral("ALIŞ FATURASI EKLE"), 1);
    mnuAlisIadeFaturasi = yeniItem("mnuAlisIadeFaturasi", QStringLiteral("ALIŞ İADE FATURASI"), 2);
    mnuSatisIadeFaturasi = yeniItem("mnuSatisIadeFaturasi", QStringLiteral("SATIŞ İADE FATURASI"), 3);
    for (QAction* a : {mnuYeniFaturaAyirac, mnuAlisFaturasiEkle, mnuAlisIadeFaturasi, mnuSatisIadeFaturasi})
        a->setVisible(false);
    btnYeniFatura->setMenu(popYeniFatura);
    // With MenuButtonPopup, clicking the main part of the button emits clicked, which is connected
    // in connectControls, and only the arrow opens the menu.
    btnYeniFatura->setPopupMode(QToolButton::MenuButtonPopup);
    btnEFaturaIslem = formkit::button("btnEFaturaIslem", QStringLiteral("E-DÖNÜŞÜM İŞLEMLERİ"), pnlButonlar);
    cxButton1 = formkit::button("cxButton1", QStringLiteral("ÖNİZLEME"), pnlButonlar);
    btnislemturudegistir =
        formkit::toolButton("btnislemturudegistir", QStringLiteral("DÖNÜŞTÜR"), pnlButonlar);
    // Adds one action per entry in faturabaslik::faturaTurleri(). Its caption wraps the type name
    // in a fixed sentence, and its tag is passed to mnuTurDegistirClick.
    popTurDegistir = formkit::named(new QMenu(btnislemturudegistir), "popTurDegistir");
    for (const faturabaslik::FaturaTuru& t : faturabaslik::faturaTurleri()) {
        QAction* a = popTurDegistir->addAction(QStringLiteral("Faturayı ") + t.tur +
                                               QStringLiteral(" FATURASI şeklinde değiştir"));
        a->setData(t.tag);
        const int tag = t.tag;
        connect(a, &QAction::triggered, this, [this, tag] { mnuTurDegistirClick(tag); });
    }
    btnislemturudegistir->setMenu(popTurDegistir);
    btnislemturudegistir->setPopupMode(QToolButton::InstantPopup);
    btnislemturudegistir->hide(); // starts hidden and nothing shows it
    // Two by two, the type change (kept hidden) under them.
    bl->addWidget(btnFaturaKAYDET, 0, 0);
    bl->addWidget(btnYeniFatura, 0, 1);
    bl->addWidget(btnEFaturaIslem, 1, 0);
    bl->addWidget(cxButton1, 1, 1);
    bl->addWidget(btnislemturudegistir, 2, 0);
    // Set to expanding so the tool button fills the width of its grid column next to the push
    // buttons.
    btnYeniFatura->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The empty fourth row takes any spare height, which keeps the three button rows packed at the
    // top of the panel.
    bl->setRowStretch(3, 1);
    fb->addWidget(pnlButonlar, 0, Qt::AlignTop);

    // "E-FATURA / E-ARŞİV"
    tab_efatura_gonder =
        formkit::page("tab_efatura_gonder", QStringLiteral("E-FATURA / E-ARŞİV"), pgFaturaBaslik);
    // The contents of both e-invoice pages are built by the efatura helper, onto the widget that
    // kaydirilan returns.
    efatura->gonderSayfasiniKur(kaydirilan(tab_efatura_gonder));

    // "E-FATURA BİLGİ "
    tab_efatura_bilgi = formkit::page("tab_efatura_bilgi", QStringLiteral("E-FATURA BİLGİ "), pgFaturaBaslik);
    efatura->bilgiSayfasiniKur(kaydirilan(tab_efatura_bilgi));

    // "Para Birimi"
    tab_dovizInfo = formkit::page("tab_dovizInfo", QStringLiteral("Para Birimi"), pgFaturaBaslik);
    // The currency page is a simple form: a currency lookup combo and three line edits, each with
    // its caption.
    auto* pb = new QFormLayout(kaydirilan(tab_dovizInfo));
    cbsec_parabirimi = formkit::named(new TLookupComboBox(tab_dovizInfo), "cbsec_parabirimi");
    formkit::labelledRow(pb, "lbl_parabirimi", QStringLiteral("Para Birimi :"), cbsec_parabirimi);
    edt_dovizkuru = formkit::labelledLineEdit(pb, "edt_dovizkuru", "lbl_dovizkuru",
                                              QStringLiteral("Döviz Kuru :"), tab_dovizInfo);
    edt_haneadi = formkit::labelledLineEdit(pb, "edt_haneadi", "lbl_haneadi", QStringLiteral("Hane Adı :"),
                                            tab_dovizInfo);
    edt_haneondalikadi = formkit::labelledLineEdit(pb, "edt_haneondalikadi", "lbl_haneondalikadi",
                                                   QStringLiteral("Ondalık Hane Adı :"), tab_dovizInfo);

    // "Ek Bilgiler  "
    tab_ekler1 = formkit::page("tab_ekler1", QStringLiteral("Ek Bilgiler  "), pgFaturaBaslik);
    auto* ek = new QGridLayout(kaydirilan(tab_ekler1));
    auto* ekSol = new QFormLayout;
    edt_aciklama = formkit::labelledLineEdit(ekSol, "edt_aciklama", "lbl_aciklama",
                                             QStringLiteral("Açıklama :"), tab_ekler1);
    edt_faturanote = formkit::named(new QPlainTextEdit(tab_ekler1), "edt_faturanote");
    edt_faturanote->setMaximumHeight(60);
    formkit::labelledRow(ekSol, "lbl_faturanote", QStringLiteral("Fatura Notu :"), edt_faturanote);
    // Each tuple holds the address of a member pointer, so assigning through *editor sets
    // edt_ozelkod1, 2 and 3 in turn. The captions are plain char literals containing Ö, which is
    // why they are read with fromUtf8.
    for (auto [editor, name, labelName, caption] :
         {std::tuple{&edt_ozelkod1, "edt_ozelkod1", "lbl_ozelkod1", "Özel Kod 1 :"},
          std::tuple{&edt_ozelkod2, "edt_ozelkod2", "lbl_ozelkod2", "Özel Kod 2 :"},
          std::tuple{&edt_ozelkod3, "edt_ozelkod3", "lbl_ozelkod3", "Özel Kod 3 :"}})
        *editor = formkit::labelledLineEdit(ekSol, name, labelName, QString::fromUtf8(caption), tab_ekler1);
    ek->addLayout(ekSol, 0, 0);
    auto* ekSag = new QVBoxLayout;
    // The due-date group stacks the date, the warning check box and the days-before spin box in a
    // single form. It sits at the top of the right-hand column.
    grpVade = formkit::named(new QGroupBox(QStringLiteral("Vade"), tab_ekler1), "grpVade");
    auto* vade = new QFormLayout(grpVade);
    edt_vadetarihi = formkit::dateEdit("edt_vadetarihi", grpVade, true);
    cb_vadeuyariver = formkit::checkBox("cb_vadeuyariver", QStringLiteral("Vade Uyarısı Ver"), grpVade);
    edt_gunonceuyar = formkit::spinBox("edt_gunonceuyar", grpVade, 0, 3650, 0);
    formkit::labelledRow(vade, "lbl_vadetarihi", QStringLiteral("Vade Tarihi :"), edt_vadetarihi);
    vade->addRow(cb_vadeuyariver);
    formkit::labelledRow(vade, "lbl_gunonceuyar", QStringLiteral("Gün Önce Uyar :"), edt_gunonceuyar);
    ekSag->addWidget(grpVade);
    cb_irsaliyeyerinegecer =
        formkit::checkBox("cb_irsaliyeyerinegecer", QStringLiteral("İrsaliye Yerine Geçer"), tab_ekler1);
    ekSag->addWidget(cb_irsaliyeyerinegecer);
    auto* depo = new QFormLayout;
    // Only the combo is created here; its list source is not bound in this file.
    cbDepo = formkit::named(new TLookupComboBox(tab_ekler1), "cbDepo");
    formkit::labelledRow(depo, "lbl_depo", QStringLiteral("Depo :"), cbDepo);
    ekSag->addLayout(depo);
    ekSag->addStretch(1);
    ek->addLayout(ekSag, 0, 1);

    // "Ek Bilgiler 2"
    tab_ekler2 = formkit::page("tab_ekler2", QStringLiteral("Ek Bilgiler 2"), pgFaturaBaslik);
    auto* ek2 = new QFormLayout(kaydirilan(tab_ekler2));
    edt_personeladi = formkit::labelledLineEdit(ek2, "edt_personeladi", "lbl_personeladi",
                                                QStringLiteral("Personel :"), tab_ekler2, true);

    return pgFaturaBaslik;
}

// Builds the bottom tab pages in this order: the totals, the line details, the payments, the tax
// list, the two linked-document pages and Bağlı Hareketler. The tab widget is returned to become
// splitter pane 2.
QWidget* TfrmFaturaGiris::buildBottomTabs(QWidget* parent) {
    pgAltBilgi = formkit::named(new QTabWidget(parent), "pgAltBilgi");

    // "Alt Toplamlar" with the payment panel.
    tab_alttoplamlar = formkit::page("tab_alttoplamlar", QStringLiteral("Alt Toplamlar"), pgAltBilgi);
    toplam->altToplamSayfasiniKur(kaydirilan(tab_alttoplamlar, true));

    // "Kalem Ayrıntıları"
    tab_kalemayrinti = formkit::page("tab_kalemayrinti", QStringLiteral("Kalem Ayrıntıları"), pgAltBilgi);
    kalem->ayrintiSayfasiniKur(kaydirilan(tab_kalemayrinti));

    // "Ödeme Listesi"
    tab_odemeliste = formkit::page("tab_odemeliste", QStringLiteral("Ödeme Listesi"), pgAltBilgi);
    toplam->odemeSayfasiniKur(kaydirilan(tab_odemeliste));

    // "Vergi / Tevkifat / İskonto "
    tab_vergiliste =
        formkit::page("tab_vergiliste", QStringLiteral("Vergi / Tevkifat / İskonto "), pgAltBilgi);
    toplam->vergiSayfasiniKur(kaydirilan(tab_vergiliste));

    // "İrsaliyeler" and "bağlı Siparişler": the linked documents, each a list with two buttons under it.
    struct Buton {
        QPushButton*& buton;
        const char* ad;
        QString baslik;
    };
    struct BagliEvrakSayfasi {
        QWidget*& sayfa;
        const char* sayfaAdi;
        QString baslik;
        GridView*& izgara;
        const char* izgaraAdi;
        // Unlike the reference fields, q is copied when the array is built. adoIrsaliyeList and
        // adoBagliSiparisler must therefore already hold their queries when buildBottomTabs runs.
        platform::db::Query* q;
        QList<GridColumn> kolonlar;
        Buton butonlar[2];
    };
    const BagliEvrakSayfasi bagliEvraklar[] = {
        {tab_irsaliyeler,
         "tab_irsaliyeler",
         QStringLiteral("İrsaliyeler"),
         grdIrsaliyeList,
         "grdIrsaliyeList",
         adoIrsaliyeList,
         {kolon("TARİH", "TARIH", 80), kolon("İRSALİYE NO", "EvrakNo", 120),
          kolon("IRSALIYEID", "IRSALIYEID", 70), kolon("BAGLI_FATURAID", "BAGLI_FATURAID", 70)},
         {{btnIrsaliyeBaglantiKopar, "btnIrsaliyeBaglantiKopar", QStringLiteral("BAğlantıyı Kopar")},
          {btnIrsaliyeYukle, "btnIrsaliyeYukle", QStringLiteral("İrsaliye Yükle")}}},
        {tab_siparisler,
         "tab_siparisler",
         QStringLiteral("bağlı Siparişler"),
         grdBagliSiparisler,
         "grdBagliSiparisler",
         adoBagliSiparisler,
         {kolon("SİPARİŞ NO", "EVRAKNO", 120), kolon("TARİH", "TARIH", 80),
          kolon("SIPARISID", "SIPARISID", 70)},
         {{btnBagliSipariseGit, "btnBagliSipariseGit", QStringLiteral("Bağlı Siparişe Git")},
          {btnSiparisYukle, "btnSiparisYukle", QStringLiteral("Sipariş Yükle")}}},
    };
    // For each linked-document page, the loop creates the page, then a grid over its query, then
    // its two buttons. Finally izgaraSayfasi lays out the grid with the buttons under it.
    for (const BagliEvrakSayfasi& e : bagliEvraklar) {
        e.sayfa = formkit::page(e.sayfaAdi, e.baslik, pgAltBilgi);
        e.izgara = grid(e.izgaraAdi, e.q, e.kolonlar, e.sayfa);
        for (const Buton& b : e.butonlar)
            b.buton = formkit::button(b.ad, b.baslik, e.sayfa);
        // The button pointers are read back through the references after the inner loop has
        // assigned them, so izgaraSayfasi receives the newly created buttons.
        izgaraSayfasi(kaydirilan(e.sayfa), e.izgara, {e.butonlar[0].buton, e.butonlar[1].buton});
    }

    // The linked-movement tab: kept hidden.
    tab_baglihareket = formkit::page("tab_baglihareket", QStringLiteral("Bağlı Hareketler"), pgAltBilgi);
    return pgAltBilgi;
}

// Needs buildControls to have run first: every sender here is a member that it creates. That
// includes the payment buttons on toplam, which its page builders make.
void TfrmFaturaGiris::connectControls() {
    connect(btnYeniKalem, &QToolButton::clicked, this, &TfrmFaturaGiris::btnYeniKalemClick);
    connect(btnKaydet, &QToolButton::clicked, this, &TfrmFaturaGiris::btnKaydetToolbarClick);
    connect(btnKayitSil, &QToolButton::clicked, this, &TfrmFaturaGiris::btnKayitSilClick);
    connect(btnBarkod, &QToolButton::clicked, this, &TfrmFaturaGiris::btnBarkodClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmFaturaGiris::btnKapatClick);
    connect(btnFaturaKAYDET, &QPushButton::clicked, this, &TfrmFaturaGiris::btnFaturaKAYDETClick);
    connect(btnCariDegistir, &QPushButton::clicked, this, &TfrmFaturaGiris::btnCariDegistirClick);
    // With MenuButtonPopup, only a click on the main part reaches btnYeniFaturaClick; the arrow
    // opens popYeniFatura.
    connect(btnYeniFatura, &QToolButton::clicked, this, &TfrmFaturaGiris::btnYeniFaturaClick);
    connect(btnEvrakNoVer, &QToolButton::clicked, this, &TfrmFaturaGiris::edtEvrakNoEllipsisClick);
    // These slots run on the efatura and toplam helper objects rather than on the form itself.
    connect(btnEFaturaIslem, &QPushButton::clicked, efatura, &FaturaGirisEFatura::gonderimPenceresi);
    connect(cxButton1, &QPushButton::clicked, efatura, &FaturaGirisEFatura::onizleme);
    // Both payment buttons lead to the same form handler.
    for (QPushButton* b : {toplam->btnOdemeYap, toplam->btnOdemeYap2})
        connect(b, &QPushButton::clicked, this, &TfrmFaturaGiris::btnOdemeYapClick);
    connect(toplam->btnOdemeListYenile, &QPushButton::clicked, toplam, &FaturaGirisToplam::odemeListesi);
    connect(btnIrsaliyeBaglantiKopar, &QPushButton::clicked, this,
            &TfrmFaturaGiris::btnIrsaliyeBaglantiKoparClick);
    // Every change of page in the header tabs calls tabDegisti with the index of the new page.
    connect(pgFaturaBaslik, &QTabWidget::currentChanged, this, &TfrmFaturaGiris::tabDegisti);
}
