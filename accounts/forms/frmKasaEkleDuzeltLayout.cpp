// The controls of the cash/bank card: the title bar, the entry page with the card's tabs and the
// result page.

#include "accounts/forms/frmKasaEkleDuzelt.h"

#include "accounts/forms/GirisParts.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/QueryGrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Runs from the constructor after adoBakiye exists, because the balance grid is built on that
// query. The entry page (card tabs and tool bar) and the result page both go into the pgcSayfalar
// stack.
void TfrmKasaEkleDuzelt::buildControls() {
    auto* layout = new QVBoxLayout(this);

    const girisparts::BaslikCubugu baslik = girisparts::baslikCubugu(this, layout, {}, true);
    pnlBaslik = baslik.panel;
    lblBaslik = baslik.baslik;
    imgKapat = baslik.kapat;
    pgcSayfalar = girisparts::sayfalar(this, layout, "pgcSayfalar");

    // Entry page: the card's tabs and the tool bar.
    tabGiris = formkit::page("tabGiris", pgcSayfalar);
    auto* giris = new QVBoxLayout(tabGiris);
    pgcKart = girisparts::sekmeler(tabGiris, giris, "pgcKart");

    tabGenelBilgiler = formkit::page("tabGenelBilgiler", pgcKart);
    tabBankaBilgi = formkit::page("tabBankaBilgi", pgcKart);
    tabBankaEkBilgi = formkit::page("tabBankaEkBilgi", pgcKart);
    using T = TfrmKasaEkleDuzelt;
    // The kasa tab and the bank tab bind the same four columns, so editorChanged keeps each pair
    // of editors in step. Only the two code rows carry a button.
    metinSekmeleri({
        {&T::tabGenelBilgiler, &T::edtKasaKodu, "edtKasaKodu", "Kasa Kodu", "KASAKODUTXT", &T::btnKasaKodu},
        {&T::tabGenelBilgiler, &T::edtKasaAdi, "edtKasaAdi", "Kasa Adı", "KASABANKAADI"},
        {&T::tabGenelBilgiler, &T::edtKasaAciklama, "edtKasaAciklama", "Aciklama", "ACIKLAMA"},
        {&T::tabGenelBilgiler, &T::edtKasaAdres1, "edtKasaAdres1", "Adres1", "ADRES1"},
        {&T::tabBankaBilgi, &T::edtBankaKodu, "edtBankaKodu", "Banka Kodu", "KASAKODUTXT", &T::btnBankaKodu},
        {&T::tabBankaBilgi, &T::edtBankaKartAdi, "edtBankaKartAdi", "Banka Adı", "KASABANKAADI"},
        {&T::tabBankaBilgi, &T::edtBankaAciklama, "edtBankaAciklama", "Aciklama", "ACIKLAMA"},
        {&T::tabBankaBilgi, &T::edtBankaAdres1, "edtBankaAdres1", "Adres1", "ADRES1"},
        {&T::tabBankaEkBilgi, &T::edtBankaSube, "edtBankaSube", "Şube Adı", "BANKASUBE"},
        {&T::tabBankaEkBilgi, &T::edtBankaHesapNo, "edtBankaHesapNo", "Banka Hesap No", "BANKAHESAPNO"},
        {&T::tabBankaEkBilgi, &T::edtBankaAdi, "edtBankaAdi", "Banka", "BANKAADI"},
        {&T::tabBankaEkBilgi, &T::edtIbanNo, "edtIbanNo", "IBAN No", "IBANNO"},
    });
    // The tabs are added after metinSekmeleri has filled them; the order of addTab sets the order
    // of the tabs.
    pgcKart->addTab(tabGenelBilgiler, QStringLiteral("Genel Bilgiler"));
    pgcKart->addTab(tabBankaBilgi, QStringLiteral("Banka Bilgileri "));
    pgcKart->addTab(tabBankaEkBilgi, QStringLiteral("Banka Ek Bilgi"));

    tabDiger = formkit::page("tabDiger", pgcKart);
    {
        auto* l = new QVBoxLayout(tabDiger);
        // Bound to ESKIKASABANKA in the constructor, not here.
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
        // The balance grid reads adoBakiye, which fnk_BakiyeHesapla reopens.
        grdBakiye = shell::createQueryGrid(QStringLiteral("grdBakiye"), adoBakiye, {}, tabBakiye);
        l->addWidget(lblBakiye);
        l->addWidget(grdBakiye, 1);
    }
    pgcKart->addTab(tabBakiye, QStringLiteral("Bakiye "));

    btnKaydet = formkit::toolButton("btnKaydet", QStringLiteral("KAYDET"), tabGiris);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("KAPAT"), tabGiris);
    giris->addLayout(formkit::buttonRow({btnKaydet, btnKapat}, formkit::Side::Right));
    pgcSayfalar->addWidget(tabGiris);

    // Result page.
    tabSonuc = formkit::page("tabSonuc", pgcSayfalar);
    btnSonucKapat = formkit::toolButton("btnSonucKapat", QStringLiteral("KAPAT"), tabSonuc);
    lblSonuc = girisparts::sonucSayfasi(pgcSayfalar, tabSonuc, btnSonucKapat);
}

// Walks the list in runs of entries with the same sekme and builds one QFormLayout per run. The
// entries of one tab must therefore stay next to each other, or the page would be given a second
// layout.
void TfrmKasaEkleDuzelt::metinSekmeleri(std::initializer_list<KartAlani> alanlar) {
    const KartAlani* sekmeBasi = alanlar.begin();
    while (sekmeBasi != alanlar.end()) {
        const KartAlani* sekmeSonu = sekmeBasi;
        while (sekmeSonu != alanlar.end() && sekmeSonu->sekme == sekmeBasi->sekme)
            ++sekmeSonu;
        // Reads the page through the pointer to member, so the tab widgets must already have been
        // created.
        QWidget* page = this->*sekmeBasi->sekme;
        // The tab's editors (a code's button after it) first, then its rows, so that Tab goes
        // through them in order.
        for (const KartAlani* a = sekmeBasi; a != sekmeSonu; ++a) {
            this->*a->editor = formkit::lineEdit(a->ad, page);
            if (a->dugme != nullptr)
                this->*a->dugme = formkit::toolButton(QStringLiteral("btn") + QString::fromLatin1(a->ad + 3),
                                                      QStringLiteral("..."), page);
        }
        auto* f = new QFormLayout(page);
        for (const KartAlani* a = sekmeBasi; a != sekmeSonu; ++a) {
            QLineEdit* editor = this->*a->editor;
            const QString baslik = QString::fromUtf8(a->baslik);
            if (a->dugme != nullptr)
                f->addRow(baslik, formkit::withEllipsis(editor, this->*a->dugme, page));
            else
                f->addRow(baslik, editor);
            // Binding happens here for every text field; the check box is bound separately.
            bind(editor, QString::fromLatin1(a->alan));
        }
        sekmeBasi = sekmeSonu;
    }
}
