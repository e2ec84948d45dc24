// The controls of the cash/bank card: the title bar, the entry page with the card's tabs and the
// result page.

#include "accounts/forms/frmKasaEkleDuzelt.h"

#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/QueryGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

void TfrmKasaEkleDuzelt::buildControls() {
    auto* layout = new QVBoxLayout(this);

    pnlBaslik = formkit::named(new QWidget(this), "pnlBaslik");
    auto* top = new QHBoxLayout(pnlBaslik);
    lblBaslik = formkit::label("lblBaslik", {}, pnlBaslik);
    imgKapat = formkit::named(new QToolButton(pnlBaslik), "imgKapat");
    imgKapat->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    imgKapat->setAutoRaise(true);
    top->addWidget(lblBaslik, 1);
    top->addWidget(imgKapat);
    formkit::dragsWindow(pnlBaslik);
    formkit::dragsWindow(lblBaslik);
    layout->addWidget(pnlBaslik);

    pgcSayfalar = formkit::named(new QStackedWidget(this), "pgcSayfalar");
    layout->addWidget(pgcSayfalar, 1);

    // Entry page: the card's tabs and the tool bar.
    tabGiris = formkit::page("tabGiris", pgcSayfalar);
    auto* giris = new QVBoxLayout(tabGiris);
    pgcKart = formkit::named(new QTabWidget(tabGiris), "pgcKart");
    giris->addWidget(pgcKart, 1);

    tabGenelBilgiler = formkit::page("tabGenelBilgiler", pgcKart);
    {
        auto* f = new QFormLayout(tabGenelBilgiler);
        edtKasaKodu = formkit::lineEdit("edtKasaKodu", tabGenelBilgiler);
        btnKasaKodu = formkit::toolButton("btnKasaKodu", QStringLiteral("..."), tabGenelBilgiler);
        edtKasaAdi = formkit::lineEdit("edtKasaAdi", tabGenelBilgiler);
        edtKasaAciklama = formkit::lineEdit("edtKasaAciklama", tabGenelBilgiler);
        edtKasaAdres1 = formkit::lineEdit("edtKasaAdres1", tabGenelBilgiler);
        f->addRow(QStringLiteral("Kasa Kodu"),
                  formkit::withEllipsis(edtKasaKodu, btnKasaKodu, tabGenelBilgiler));
        f->addRow(QStringLiteral("Kasa Adı"), edtKasaAdi);
        f->addRow(QStringLiteral("Aciklama"), edtKasaAciklama);
        f->addRow(QStringLiteral("Adres1"), edtKasaAdres1);
    }
    pgcKart->addTab(tabGenelBilgiler, QStringLiteral("Genel Bilgiler"));

    tabBankaBilgi = formkit::page("tabBankaBilgi", pgcKart);
    {
        auto* f = new QFormLayout(tabBankaBilgi);
        edtBankaKodu = formkit::lineEdit("edtBankaKodu", tabBankaBilgi);
        btnBankaKodu = formkit::toolButton("btnBankaKodu", QStringLiteral("..."), tabBankaBilgi);
        edtBankaKartAdi = formkit::lineEdit("edtBankaKartAdi", tabBankaBilgi);
        edtBankaAciklama = formkit::lineEdit("edtBankaAciklama", tabBankaBilgi);
        edtBankaAdres1 = formkit::lineEdit("edtBankaAdres1", tabBankaBilgi);
        f->addRow(QStringLiteral("Banka Kodu"),
                  formkit::withEllipsis(edtBankaKodu, btnBankaKodu, tabBankaBilgi));
        f->addRow(QStringLiteral("Banka Adı"), edtBankaKartAdi);
        f->addRow(QStringLiteral("Aciklama"), edtBankaAciklama);
        f->addRow(QStringLiteral("Adres1"), edtBankaAdres1);
    }
    pgcKart->addTab(tabBankaBilgi, QStringLiteral("Banka Bilgileri "));

    tabBankaEkBilgi = formkit::page("tabBankaEkBilgi", pgcKart);
    {
        auto* f = new QFormLayout(tabBankaEkBilgi);
        edtBankaSube = formkit::lineEdit("edtBankaSube", tabBankaEkBilgi);
        edtBankaHesapNo = formkit::lineEdit("edtBankaHesapNo", tabBankaEkBilgi);
        edtBankaAdi = formkit::lineEdit("edtBankaAdi", tabBankaEkBilgi);
        edtIbanNo = formkit::lineEdit("edtIbanNo", tabBankaEkBilgi);
        f->addRow(QStringLiteral("Şube Adı"), edtBankaSube);
        f->addRow(QStringLiteral("Banka Hesap No"), edtBankaHesapNo);
        f->addRow(QStringLiteral("Banka"), edtBankaAdi);
        f->addRow(QStringLiteral("IBAN No"), edtIbanNo);
    }
    pgcKart->addTab(tabBankaEkBilgi, QStringLiteral("Banka Ek Bilgi"));

    tabDiger = formkit::page("tabDiger", pgcKart);
    {
        auto* l = new QVBoxLayout(tabDiger);
        cbEskiKasaBanka = formkit::checkBox(
            "cbEskiKasaBanka", QStringLiteral("Eski Kayıt olarak işaretle (listelerde görünmez olur)"),
            tabDiger);
        l->addWidget(cbEskiKasaBanka);
        l->addStretch(1);
    }
    pgcKart->addTab(tabDiger, QStringLiteral("Diğer"));

    tabBakiye = formkit::page("tabBakiye", pgcKart);
    {
        auto* l = new QVBoxLayout(tabBakiye);
        lblBakiye = formkit::label("lblBakiye", QStringLiteral("KASA/BANKA BAKİYESİ"), tabBakiye);
        grdBakiye = shell::createQueryGrid(QStringLiteral("grdBakiye"), adoBakiye, {}, tabBakiye);
        l->addWidget(lblBakiye);
        l->addWidget(grdBakiye, 1);
    }
    pgcKart->addTab(tabBakiye, QStringLiteral("Bakiye "));

    auto* bar = new QHBoxLayout;
    btnKaydet = formkit::toolButton("btnKaydet", QStringLiteral("KAYDET"), tabGiris);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("KAPAT"), tabGiris);
    bar->addStretch(1);
    bar->addWidget(btnKaydet);
    bar->addWidget(btnKapat);
    giris->addLayout(bar);
    pgcSayfalar->addWidget(tabGiris);

    // Result page.
    tabSonuc = formkit::page("tabSonuc", pgcSayfalar);
    {
        auto* l = new QVBoxLayout(tabSonuc);
        lblSonuc = formkit::label("lblSonuc", QStringLiteral("İşlem Başarıyla Kaydedildi"), tabSonuc);
        lblSonuc->setAlignment(Qt::AlignCenter);
        btnSonucKapat = formkit::toolButton("btnSonucKapat", QStringLiteral("KAPAT"), tabSonuc);
        l->addStretch(1);
        l->addWidget(lblSonuc);
        l->addWidget(btnSonucKapat, 0, Qt::AlignCenter);
        l->addStretch(1);
    }
    pgcSayfalar->addWidget(tabSonuc);
}
