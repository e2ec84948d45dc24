// The controls of the Excel import: the title and the buttons, the sheet list, the mapping lists of
// the card fields and of the opening balances, the options, and the log at the bottom.
#include "accounts/CariExcelAktarim.h"
#include "accounts/forms/frmCariALExcel.h"
#include "platform/formkit/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Every mapping list starts with an empty entry whose data is -1. This matches the -1 that kolonu
// returns when no sheet column is mapped, and it is the entry eslestir chooses for an empty column
// name.
QComboBox* mappingList(const char* name, QWidget* parent) {
    auto* list = formkit::named(new QComboBox(parent), name);
    list->addItem(QString(), -1);
    list->setMinimumWidth(160);
    return list;
}

} // namespace

// Builds the screen top to bottom: the title panel, the button bar, the mappings and options side
// by side, then the read-only log. The log takes all the height that is left (stretch 1). The
// signals are connected only after every control exists.
void TfrmCariALExcel::buildControls() {
    auto* layout = new QVBoxLayout(this);
    pnlTitle = formkit::panel("pnlTitle", this);
    auto* title = new QHBoxLayout(pnlTitle);
    lblTitle = formkit::label("lblTitle", QStringLiteral("Excel'den Cari Kart Al"), pnlTitle);
    title->addWidget(lblTitle);
    layout->addWidget(pnlTitle);

    auto* bar = new QHBoxLayout;
    btnDosyaYukle = formkit::button("btnDosyaYukle", QStringLiteral("Excel Dosyası Yükle"), this);
    bar->addWidget(btnDosyaYukle);
    bar->addWidget(formkit::label("lblTabloListe", QStringLiteral("Excel Sayfa Adı Seçin"), this));
    CBTabloListe = formkit::named(new QComboBox(this), "CBTabloListe");
    CBTabloListe->setPlaceholderText(QStringLiteral("Sayfa Seçin"));
    CBTabloListe->setMinimumWidth(200);
    bar->addWidget(CBTabloListe);
    BTNTumuAktar = formkit::button("BTNTumuAktar", QStringLiteral("Aktarma Başlat"), this);
    bar->addWidget(BTNTumuAktar);
    bar->addStretch(1);
    btnKapat = formkit::button("btnKapat", QStringLiteral("KAPAT"), this);
    bar->addWidget(btnKapat);
    layout->addLayout(bar);

    // The mappings get twice the width of the options (stretch 2 against 1).
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildMappings(this), 2);
    middle->addWidget(buildOptions(this), 1);
    layout->addLayout(middle);

    MMDurum = formkit::named(new QPlainTextEdit(this), "MMDurum");
    MMDurum->setReadOnly(true);
    layout->addWidget(MMDurum, 1);

    connect(btnDosyaYukle, &QPushButton::clicked, this, &TfrmCariALExcel::btnDosyaYukleClick);
    connect(BTNTumuAktar, &QPushButton::clicked, this, &TfrmCariALExcel::BTNTumuAktarClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmCariALExcel::btnKapatClick);
    // activated is emitted only when the user picks an item, not on setCurrentIndex from code.
    // Filling or resetting the sheet list from code therefore never runs CBTabloListeChange by
    // itself.
    connect(CBTabloListe, &QComboBox::activated, this, &TfrmCariALExcel::CBTabloListeChange);
}

// Creates one caption and list per entry of cariexcel::alanlar() and appends each list to
// alanListeleri in that same order, so list i belongs to field i. ExlChKodu and ExlChUnvan are
// then found by object name through eslesme and stay nullptr if alanlar() has no entry of that
// name.
QWidget* TfrmCariALExcel::buildMappings(QWidget* parent) {
    auto* box = formkit::named(new QGroupBox(QStringLiteral("Aktarma Alanları"), parent), "gbAlanlar");
    auto* grid = new QGridLayout(box);
    const QList<cariexcel::Alan>& alanlar = cariexcel::alanlar();
    // Two columns of caption and list: the invoice address on the left, the residence on the right.
    const int half = (alanlar.size() + 1) / 2;
    // half rounds up, so with an odd count the left column gets the extra field. With 7 fields
    // half is 4: fields 0–3 go to rows 0–3 of grid columns 0–1, and fields 4–6 go to rows 0–2 of
    // columns 2–3. With no fields the loop never runs, so the modulo by a zero half is never
    // reached.
    for (int i = 0; i < alanlar.size(); ++i) {
        const cariexcel::Alan& a = alanlar[i];
        QComboBox* list = mappingList(a.liste, box);
        alanListeleri.append(list);
        const int row = i % half;
        const int col = (i / half) * 2;
        grid->addWidget(formkit::label(QStringLiteral("lbl%1").arg(QLatin1String(a.liste)),
                                       QString::fromUtf8(a.baslik), box),
                        row, col);
        grid->addWidget(list, row, col + 1);
    }
    ExlChKodu = eslesme(QStringLiteral("ExlChKodu"));
    ExlChUnvan = eslesme(QStringLiteral("ExlChUnvan"));
    return box;
}

// The right-hand column holds three groups stacked: the opening-balance mappings and date, the
// import options, and the duplicate-check options. A trailing stretch keeps them packed at the
// top.
QWidget* TfrmCariALExcel::buildOptions(QWidget* parent) {
    auto* side = new QWidget(parent);
    auto* l = new QVBoxLayout(side);
    l->setContentsMargins(0, 0, 0, 0);

    auto* devir = formkit::named(new QGroupBox(QStringLiteral("Devirlerin Aktarılması"), side), "gbDevir");
    auto* form = new QFormLayout(devir);
    // The debit and credit balance lists are built like the card-field lists but are not put into
    // alanListeleri, which holds only the card fields.
    ExlDevirBorcBakiye = mappingList("ExlDevirBorcBakiye", devir);
    ExlDevirAlacakBakiye = mappingList("ExlDevirAlacakBakiye", devir);
    EdtDevirTarih = formkit::dateEdit("EdtDevirTarih", devir);
    formkit::labelledRow(form, "lblDevirBorc", QStringLiteral("Borç Bakiyesi Alanı"), ExlDevirBorcBakiye);
    formkit::labelledRow(form, "lblDevirAlacak", QStringLiteral("Alacak Bakiyesi Alanı"),
                         ExlDevirAlacakBakiye);
    formkit::labelledRow(form, "lblDevirTarih", QStringLiteral("Devir Tarihi :"), EdtDevirTarih);
    l->addWidget(devir);

    auto* secenek = formkit::named(new QGroupBox(QStringLiteral("Seçenekler"), side), "gbSecenekler");
    auto* sl = new QVBoxLayout(secenek);
    CbAktarOnay = formkit::checkBox("CbAktarOnay", QStringLiteral("Her Aktarmada Onay İste"), secenek);
    CBVarsaSor = formkit::checkBox("CBVarsaSor", QStringLiteral("Üzerine Yazmadan Önce Sor"), secenek, true);
    sl->addWidget(CbAktarOnay);
    sl->addWidget(CBVarsaSor);
    l->addWidget(secenek);

    auto* ayni = formkit::named(new QGroupBox(QStringLiteral("Aynı Kayıt Sorgulama Seçenekleri"), side),
                                "gbAyniKayit");
    auto* al = new QVBoxLayout(ayni);
    CBAyniKayitCariUnvan =
        formkit::checkBox("CBAyniKayitCariUnvan", QStringLiteral("Cari Ünvan Aynı İse"), ayni, true);
    CBAyniKayitCariUnvan->setEnabled(false); // the title is always compared
    CBAyniKayitCariAdi =
        formkit::checkBox("CBAyniKayitCariAdi", QStringLiteral("Cari Adı Aynı İse"), ayni, true);
    CBAyniKayitCariKodu =
        formkit::checkBox("CBAyniKayitCariKodu", QStringLiteral("Cari Kodu Aynı İse"), ayni, true);
    al->addWidget(CBAyniKayitCariUnvan);
    al->addWidget(CBAyniKayitCariAdi);
    al->addWidget(CBAyniKayitCariKodu);
    // buttons.value(i) yields nullptr instead of failing if the group has fewer buttons, so
    // rbSorguVeya and rbSorguVe can be null only if the list given here is changed.
    const formkit::RadioGroup kesinlik =
        formkit::radioGroup("RDSorguKesinlik", QStringLiteral("Sorgu Kesinliği"), ayni,
                            {{"rbSorguVeya", QStringLiteral("VEYA")}, {"rbSorguVe", QStringLiteral("VE")}});
    rbSorguVeya = kesinlik.buttons.value(0);
    rbSorguVe = kesinlik.buttons.value(1);
    al->addWidget(kesinlik.box);
    l->addWidget(ayni);
    l->addStretch(1);
    return side;
}
