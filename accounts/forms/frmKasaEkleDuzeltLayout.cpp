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
    kartSekmesi(tabGenelBilgiler, &TfrmKasaEkleDuzelt::btnKasaKodu, "btnKasaKodu",
                {{&TfrmKasaEkleDuzelt::edtKasaKodu, "edtKasaKodu", "Kasa Kodu", "KASAKODUTXT"},
                 {&TfrmKasaEkleDuzelt::edtKasaAdi, "edtKasaAdi", "Kasa Adı", "KASABANKAADI"},
                 {&TfrmKasaEkleDuzelt::edtKasaAciklama, "edtKasaAciklama", "Aciklama", "ACIKLAMA"},
                 {&TfrmKasaEkleDuzelt::edtKasaAdres1, "edtKasaAdres1", "Adres1", "ADRES1"}});
    pgcKart->addTab(tabGenelBilgiler, QStringLiteral("Genel Bilgiler"));

    tabBankaBilgi = formkit::page("tabBankaBilgi", pgcKart);
    kartSekmesi(tabBankaBilgi, &TfrmKasaEkleDuzelt::btnBankaKodu, "btnBankaKodu",
                {{&TfrmKasaEkleDuzelt::edtBankaKodu, "edtBankaKodu", "Banka Kodu", "KASAKODUTXT"},
                 {&TfrmKasaEkleDuzelt::edtBankaKartAdi, "edtBankaKartAdi", "Banka Adı", "KASABANKAADI"},
                 {&TfrmKasaEkleDuzelt::edtBankaAciklama, "edtBankaAciklama", "Aciklama", "ACIKLAMA"},
                 {&TfrmKasaEkleDuzelt::edtBankaAdres1, "edtBankaAdres1", "Adres1", "ADRES1"}});
    pgcKart->addTab(tabBankaBilgi, QStringLiteral("Banka Bilgileri "));

    tabBankaEkBilgi = formkit::page("tabBankaEkBilgi", pgcKart);
    kartSekmesi(tabBankaEkBilgi, nullptr, nullptr,
                {{&TfrmKasaEkleDuzelt::edtBankaSube, "edtBankaSube", "Şube Adı", "BANKASUBE"},
                 {&TfrmKasaEkleDuzelt::edtBankaHesapNo, "edtBankaHesapNo", "Banka Hesap No", "BANKAHESAPNO"},
                 {&TfrmKasaEkleDuzelt::edtBankaAdi, "edtBankaAdi", "Banka", "BANKAADI"},
                 {&TfrmKasaEkleDuzelt::edtIbanNo, "edtIbanNo", "IBAN No", "IBANNO"}});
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

void TfrmKasaEkleDuzelt::kartSekmesi(QWidget* page, QToolButton* TfrmKasaEkleDuzelt::*kodDugmesi,
                                     const char* dugmeAdi, std::initializer_list<KartAlani> alanlar) {
    // All the editors first and the ellipsis after the first, so that Tab goes through them in order.
    QList<QLineEdit*> editors;
    for (const KartAlani& a : alanlar) {
        editors << formkit::lineEdit(a.ad, page);
        this->*a.editor = editors.last();
        if (kodDugmesi != nullptr && editors.size() == 1)
            this->*kodDugmesi = formkit::toolButton(dugmeAdi, QStringLiteral("..."), page);
    }
    auto* f = new QFormLayout(page);
    int i = 0;
    for (const KartAlani& a : alanlar) {
        QLineEdit* editor = editors[i++];
        if (kodDugmesi != nullptr && i == 1)
            f->addRow(QString::fromUtf8(a.baslik), formkit::withEllipsis(editor, this->*kodDugmesi, page));
        else
            f->addRow(QString::fromUtf8(a.baslik), editor);
        bind(editor, QString::fromLatin1(a.alan));
    }
}
