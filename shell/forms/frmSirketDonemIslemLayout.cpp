// The company screen's controls: the company list on the left, the card's pages on the right (the
// period page is made but never shown), "KAYDET" and "KAPAT" at the bottom.

#include "platform/formkit/FormKit.h"
#include "platform/grid/TypedEntry.h"
#include "shell/forms/frmSirketDonemIslem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using formkit::button;
using formkit::buttonRow;
using formkit::checkBox;
using formkit::label;
using formkit::labelledRow;
using formkit::lineEdit;
using formkit::named;
using formkit::page;
using formkit::Side;

// Builds every control of the company screen, in the order the rows and tabs appear: a title over
// a horizontal body, the company list beside the tab pages, and the KAYDET/KAPAT row under both.
// Each data field is tied to its column name through bind. The list and every button are connected
// to their handlers here.
void TfrmSirketDonemIslem::buildControls() {
    resize(980, 620);
    auto* outer = new QVBoxLayout(this);
    auto* title = label("lblBaslik", QStringLiteral("Şirket İşlemleri"), this);
    outer->addWidget(title);
    auto* body = new QHBoxLayout;
    // Stretch 1 gives the body all spare height, so the title and the bottom button row keep their
    // natural size.
    outer->addLayout(body, 1);

    // Left: the companies.
    auto* left = new QVBoxLayout;
    lblSirketSec = label("lblSirketSec", QStringLiteral("  ŞİRKET SEÇİN"), this);
    lstSirket = named(new QListWidget(this), "lstSirket");
    lstSirket->setIconSize(QSize(48, 48));
    // With the list fixed at 260 pixels, all spare width goes to the tab pages, which are added
    // with stretch 1.
    lstSirket->setFixedWidth(260);
    left->addWidget(lblSirketSec);
    left->addWidget(lstSirket, 1);
    body->addLayout(left);
    // currentRowChanged passes the new row index, or -1 when the list is left with no current
    // item, so sirketSecildi sees both cases.
    connect(lstSirket, &QListWidget::currentRowChanged, this, &TfrmSirketDonemIslem::sirketSecildi);

    pcSirket = named(new QTabWidget(this), "pcSirket");
    body->addWidget(pcSirket, 1);

    // "Şirket Bilgiler"
    tbSirketBilgi = page("tbSirketBilgi", QStringLiteral("Şirket Bilgiler"), pcSirket);
    auto* bilgi = new QHBoxLayout(tbSirketBilgi);
    auto* form = new QFormLayout;
    bilgi->addLayout(form, 1);
    // Each call makes the editor on the info page and stores it through the reference into the
    // member pointer. It then adds the captioned row to the form and binds the editor to the
    // column. Rows appear in call order, so reordering the calls reorders the form.
    const auto row = [this, form](QLineEdit*& editor, const char* name, const char* field,
                                  const char* labelName, const QString& caption) {
        editor = lineEdit(name, tbSirketBilgi);
        labelledRow(form, labelName, caption, editor);
        bind(editor, field);
    };
    row(edtSIRKETADI, "edtSIRKETADI", "SIRKETADI", "lblSIRKETADI", QStringLiteral("Firma Unvan"));
    row(edtADISOYADI, "edtADISOYADI", "ADISOYADI", "lblADISOYADI", QStringLiteral("Adı Soyadı"));
    row(edtADRES1, "edtADRES1", "ADRES1", "lblADRES1", QStringLiteral("Adres"));
    row(edtSEHIR1, "edtSEHIR1", "SEHIR1", "lblSEHIR1", QStringLiteral("Şehir"));
    row(edtILCE1, "edtILCE1", "ILCE1", "lblILCE1", QStringLiteral("İlçe"));
    row(edtVERGIDAIRESI, "edtVERGIDAIRESI", "VERGIDAIRESI", "lblVERGIDAIRESI",
        QStringLiteral("Vergi Dairesi"));
    row(edtVERGINO, "edtVERGINO", "VERGINO", "lblVERGINO", QStringLiteral("Vergi No"));
    row(edtTEL1, "edtTEL1", "TEL1", "lblTEL1", QStringLiteral("Telefon"));
    // The mobile phone row is written out instead of using row because it also needs an input
    // mask, a tooltip and its label kept in lblTEL2.
    edtTEL2 = lineEdit("edtTEL2", tbSirketBilgi);
    // In Qt's mask syntax 9 is a required digit and 0 an optional one, while the brackets and dash
    // are literal. Blanks show as _, so a full entry looks like 0(123)456-7890.
    edtTEL2->setInputMask(QStringLiteral("9(000)999-9999;_"));
    platform::grid::takeTypedMask(edtTEL2);
    lblTEL2 = labelledRow(form, "lblTEL2", QStringLiteral("Cep Telefonu  ❓"), edtTEL2);
    lblTEL2->setToolTip(QStringLiteral("SMS gönderme hizmetlerinde bu numara kullanılır."));
    // The field copies the label's tooltip, so hovering either one shows the same hint.
    edtTEL2->setToolTip(lblTEL2->toolTip());
    bind(edtTEL2, "TEL2");
    row(edtTEL3, "edtTEL3", "TEL3", "lblTEL3", QStringLiteral("Telefon 2"));
    row(edtTEL4, "edtTEL4", "TEL4", "lblTEL4", QStringLiteral("Faks"));
    row(edtMERSISNO, "edtMERSISNO", "MERSISNO", "lblMERSISNO", QStringLiteral("Mersis No"));
    row(edtTICSICILNO, "edtTICSICILNO", "TICSICILNO", "lblTICSICILNO", QStringLiteral("Ticaret Sicil No"));
    row(edtMAILADRESI, "edtMAILADRESI", "MAILADRESI", "lblMAILADRESI", QStringLiteral("Mail Adresi"));
    row(edtWEBSITESI, "edtWEBSITESI", "WEBSITESI", "lblWEBSITESI", QStringLiteral("Web Sitesi"));

    auto* resimPanel = new QVBoxLayout;
    // An empty label serves as the picture holder; with scaled contents any pixmap is stretched to
    // the fixed 160 by 160 square.
    imgResim = label("imgResim", {}, tbSirketBilgi);
    imgResim->setFixedSize(160, 160);
    imgResim->setScaledContents(true);
    btnResimYukle = button("btnResimYukle", QStringLiteral("Resim Yükle"), tbSirketBilgi);
    btnResimSil = button("btnResimSil", QStringLiteral("Resmi Kaldır"), tbSirketBilgi);
    resimPanel->addWidget(imgResim);
    resimPanel->addWidget(btnResimYukle);
    resimPanel->addWidget(btnResimSil);
    resimPanel->addStretch(1);
    bilgi->addLayout(resimPanel);
    connect(btnResimYukle, &QPushButton::clicked, this, &TfrmSirketDonemIslem::btnResimYukleClick);
    connect(btnResimSil, &QPushButton::clicked, this, &TfrmSirketDonemIslem::btnResimSilClick);

    // "E-Dönüşüm Ayarları"
    tbEDonusumAyar = page("tbEDonusumAyar", QStringLiteral("E-Dönüşüm Ayarları"), pcSirket);
    auto* ayar = new QVBoxLayout(tbEDonusumAyar);
    gbEFatura = named(new QGroupBox(QStringLiteral("eFatura/eArşiv Kullanımı Etkinleştir"), tbEDonusumAyar),
                      "gbEFatura");
    // A checkable group box disables its child controls while unchecked, so the login fields and
    // the load button only work when E_FATURA is checked.
    gbEFatura->setCheckable(true);
    bind(gbEFatura, "E_FATURA");
    auto* giris = new QFormLayout(gbEFatura);
    edtEFTR_LOGINMAIL = lineEdit("edtEFTR_LOGINMAIL", gbEFatura);
    labelledRow(giris, "lblEFTR_LOGINMAIL", QStringLiteral("Mail Adresi"), edtEFTR_LOGINMAIL);
    bind(edtEFTR_LOGINMAIL, "EFTR_LOGINMAIL");
    edtEFTR_LOGINPASS = lineEdit("edtEFTR_LOGINPASS", gbEFatura);
    edtEFTR_LOGINPASS->setEchoMode(QLineEdit::Password);
    labelledRow(giris, "lblEFTR_LOGINPASS", QStringLiteral("Şifre"), edtEFTR_LOGINPASS);
    bind(edtEFTR_LOGINPASS, "EFTR_LOGINPASS");
    btnEGirisYukle = button("btnEGirisYukle", QStringLiteral("E-Giriş Bilgilerini Yükle"), gbEFatura);
    cbFirmaBilgiYukle =
        checkBox("cbFirmaBilgiYukle", QStringLiteral("Kayıtlı Firma Bilgilerimi de yükle"), gbEFatura);
    // A row of two widgets puts the button in the label column and the check box in the field
    // column.
    giris->addRow(btnEGirisYukle, cbFirmaBilgiYukle);
    ayar->addWidget(gbEFatura);
    connect(btnEGirisYukle, &QPushButton::clicked, this, &TfrmSirketDonemIslem::btnEGirisYukleClick);

    auto* hesap = new QFormLayout;
    edtE_FATURA_USERNAME = lineEdit("edtE_FATURA_USERNAME", tbEDonusumAyar, true);
    labelledRow(hesap, "lblE_FATURA_USERNAME", QStringLiteral("Kullanıcı Adı"), edtE_FATURA_USERNAME);
    bind(edtE_FATURA_USERNAME, "E_FATURA_USERNAME");
    edtE_FATURA_IDENTIFIER_PK = lineEdit("edtE_FATURA_IDENTIFIER_PK", tbEDonusumAyar, true);
    labelledRow(hesap, "lblE_FATURA_IDENTIFIER_PK", QStringLiteral("Posta Kutusu Etiketi"),
                edtE_FATURA_IDENTIFIER_PK);
    bind(edtE_FATURA_IDENTIFIER_PK, "E_FATURA_IDENTIFIER_PK");
    edtE_FATURA_IDENTIFIER_GB = lineEdit("edtE_FATURA_IDENTIFIER_GB", tbEDonusumAyar, true);
    labelledRow(hesap, "lblE_FATURA_IDENTIFIER_GB", QStringLiteral("Gönderici Birim Etiketi"),
                edtE_FATURA_IDENTIFIER_GB);
    bind(edtE_FATURA_IDENTIFIER_GB, "E_FATURA_IDENTIFIER_GB");
    cbMukellefTuru = named(new QComboBox(tbEDonusumAyar), "cbMukellefTuru");
    // Each entry carries a data value besides its text; the first one, "Seçim Yapın" with "yok",
    // stands for no choice made.
    cbMukellefTuru->addItem(QStringLiteral("Seçim Yapın"), QStringLiteral("yok"));
    cbMukellefTuru->addItem(QStringLiteral("E-Fatura Mükellefi"), QStringLiteral("efatura"));
    cbMukellefTuru->addItem(QStringLiteral("E-Arşiv Mükellefi"), QStringLiteral("interaktif"));
    labelledRow(hesap, "lblMukellefTuru", QStringLiteral("Mükellefiyet Türü"), cbMukellefTuru);
    bind(cbMukellefTuru, "EFATURA_GIB_MUKELLEFTURU");
    ayar->addLayout(hesap);
    btnKontorDurum = button("btnKontorDurum", QStringLiteral("e-Fatura Kontör Durumu"), tbEDonusumAyar);
    btnEFaturaBaglan = button("btnEFaturaBaglan", QStringLiteral("E-Fatura Bağlan"), tbEDonusumAyar);
    ayar->addLayout(buttonRow({btnKontorDurum, btnEFaturaBaglan}, Side::Left));
    ayar->addStretch(1);
    connect(btnKontorDurum, &QPushButton::clicked, this, &TfrmSirketDonemIslem::btnKontorDurumClick);
    connect(btnEFaturaBaglan, &QPushButton::clicked, this, &TfrmSirketDonemIslem::btnEFaturaBaglanClick);

    // "E-Dönüşüm Bağlantı"
    tbEDonusumBaglanti = page("tbEDonusumBaglanti", QStringLiteral("E-Dönüşüm Bağlantı"), pcSirket);
    auto* baglanti = new QVBoxLayout(tbEDonusumBaglanti);
    // Builds one connection group from a column prefix. With "EFTR" the columns are EFTR_USEWDSL,
    // EFTR_DEFWSDL and EFTR_DEFURL, and the controls are named cbEFTR_USEWDSL, edtEFTR_DEFWSDL and
    // edtEFTR_DEFURL. The controls are stored in the ServisGrubu passed in, and the group is
    // appended to the page in call order.
    const auto servis = [this, baglanti](ServisGrubu& g, const char* groupName, const QString& caption,
                                         const char* onEk, const QString& urlCaption) {
        const QByteArray use = QByteArray(onEk) + "_USEWDSL";
        const QByteArray wsdl = QByteArray(onEk) + "_DEFWSDL";
        const QByteArray url = QByteArray(onEk) + "_DEFURL";
        g.gb = named(new QGroupBox(caption, tbEDonusumBaglanti), groupName);
        auto* f = new QFormLayout(g.gb);
        g.cbUseWdsl = checkBox("cb" + use, QStringLiteral("WSDL Kullan"), g.gb);
        f->addRow(g.cbUseWdsl);
        bind(g.cbUseWdsl, use.constData());
        g.edtDefWsdl = lineEdit("edt" + wsdl, g.gb);
        f->addRow(QStringLiteral("WSDL Adresi"), g.edtDefWsdl);
        bind(g.edtDefWsdl, wsdl.constData());
        g.edtDefUrl = lineEdit("edt" + url, g.gb);
        f->addRow(urlCaption, g.edtDefUrl);
        bind(g.edtDefUrl, url.constData());
        baglanti->addWidget(g.gb);
    };
    // The two groups differ only in caption, column prefix and the caption of the URL row.
    servis(eFaturaBaglanti, "gbEFaturaBaglanti", QStringLiteral("E-Fatura"), "EFTR",
           QStringLiteral("Url Adresi"));
    servis(eIrsaliyeBaglanti, "gbEIrsaliyeBaglanti", QStringLiteral("E-İrsaliye"), "EIRS",
           QStringLiteral("URL Adresi"));
    baglanti->addStretch(1);

    // "Diğer"
    tbDiger = page("tbDiger", QStringLiteral("Diğer"), pcSirket);
    auto* diger = new QFormLayout(tbDiger);
    edtPARABIRIMID = lineEdit("edtPARABIRIMID", tbDiger, true);
    labelledRow(diger, "lblPARABIRIMID", QStringLiteral("Para Birimi :"), edtPARABIRIMID);
    bind(edtPARABIRIMID, "PARABIRIMID");

    // Periods come only from database creation: the page exists and stays hidden.
    tbDonem = page("tbDonem", QStringLiteral("Dönem İşlemleri"), pcSirket);
    // Hiding keeps the page in pcSirket at index 4, after the four visible pages, so the other
    // pages keep their indexes. setTabVisible takes an index, hence the indexOf call.
    pcSirket->setTabVisible(pcSirket->indexOf(tbDonem), false);

    btnKaydet = button("btnKaydet", QStringLiteral("KAYDET"), this);
    btnKapat = button("btnKapat", QStringLiteral("KAPAT"), this);
    // The buttons go into the outer layout after the body, so they sit under both the list and the
    // tabs, lined up on the right.
    outer->addLayout(buttonRow({btnKaydet, btnKapat}, Side::Right));
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmSirketDonemIslem::btnKaydetClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmSirketDonemIslem::btnKapatClick);
}
