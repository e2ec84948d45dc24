// The controls of the design editor: the settings on the left, a preview tab per kind on the right
// and the save panel over them.
#include "einvoice/forms/frmEFaturaTasarim.h"

#include "platform/browser/widgets/BrowserView.h"
#include "platform/formkit/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each item shows its caption and carries its value as item data. The starting index is set only
// after all items are added, so it can point at any of them; for example, 1 selects the second
// pair.
QComboBox* combo(const char* name, QWidget* parent, const QList<QPair<QString, QString>>& items,
                 int current) {
    auto* c = formkit::named(new QComboBox(parent), name);
    for (const auto& [caption, value] : items)
        c->addItem(caption, value);
    c->setCurrentIndex(current);
    return c;
}

// The unit choice always offers "px" at index 0 and "%" at index 1, with the caption equal to the
// value. So current 0 starts the row in pixels and current 1 starts it in percent.
QComboBox* birim(const char* name, QWidget* parent, int current) {
    return combo(name, parent,
                 {{QStringLiteral("px"), QStringLiteral("px")}, {QStringLiteral("%"), QStringLiteral("%")}},
                 current);
}

// A size row: the number and its unit beside it, under a caption.
void olcuSatiri(QFormLayout* form, const char* labelName, const QString& caption, QSpinBox* sayi,
                QComboBox* birimi) {
    // The spin box gets stretch 1, so it takes the row's spare width, while the unit combo keeps
    // its natural width.
    auto* row = new QHBoxLayout();
    row->addWidget(sayi, 1);
    row->addWidget(birimi);
    formkit::labelledRow(form, labelName, caption, row);
}

} // namespace

// Order matters here. pgcTasarim must exist before buildPreviewTab runs, because each tab page is
// created with it as parent. The tab widget gets stretch 1 beside the fixed-width left panel, so
// only the preview grows with the window. The save panel is built last; as the newest child of
// this widget, it is stacked over the others.
void TfrmEFaturaTasarim::buildControls() {
    auto* root = new QHBoxLayout(this);
    root->addWidget(buildLeftPanel());

    pgcTasarim = formkit::named(new QTabWidget(this), "pgcTasarim");
    tabEFatura = buildPreviewTab("tabEFatura", QStringLiteral("e-Fatura / e-Arşiv Tasarımı"),
                                 btnEFaturaOnizleme, btnEFaturaKaydet, btnEFaturaKapat, wbEFatura);
    tabEIrsaliye = buildPreviewTab("tabEIrsaliye", QStringLiteral("e-İrsaliye Tasarımı"), btnEIrsOnizleme,
                                   btnEIrsKaydet, btnEIrsKapat, wbEIrsaliye);
    root->addWidget(pgcTasarim, 1);
    buildSavePanel();
}

// The fixed width of 330 keeps the settings column steady. widgetResizable makes the inner panel
// follow the scroll area's width, so the controls scroll only vertically once they are taller than
// the window.
QWidget* TfrmEFaturaTasarim::buildLeftPanel() {
    auto* scroll = formkit::named(new QScrollArea(this), "pnlSol");
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(330);
    auto* panel = new QWidget(scroll);
    auto* v = new QVBoxLayout(panel);

    v->addWidget(formkit::label("lblLogo", QStringLiteral("Firma Logosu Seçin"), panel));
    edtLogoFile = formkit::lineEdit("edtLogoFile", panel, true);
    btnLogoSec = formkit::ellipsisButton("btnLogoSec", panel);
    v->addWidget(formkit::withEllipsis(edtLogoFile, btnLogoSec, panel));

    auto* olcu = formkit::named(new QGroupBox(panel), "grpOlcu");
    auto* of = new QFormLayout(olcu);
    cbOlcuKullan = formkit::checkBox("cbOlcuKullan", QStringLiteral("Ölçü Birimlerini kullan"), olcu);
    of->addRow(cbOlcuKullan);
    spnYukseklik = formkit::spinBox("spnYukseklik", olcu, 0, 2000, 150);
    cbYukseklikBirim = birim("cbYukseklikBirim", olcu, 0);
    olcuSatiri(of, "lblYukseklik", QStringLiteral("Yükseklik"), spnYukseklik, cbYukseklikBirim);
    spnGenislik = formkit::spinBox("spnGenislik", olcu, 0, 2000, 100);
    // Height starts with unit index 0 ("px") and width with index 1 ("%"), so the two size rows do
    // not start in the same unit.
    cbGenislikBirim = birim("cbGenislikBirim", olcu, 1);
    olcuSatiri(of, "lblGenislik", QStringLiteral("Genişlik"), spnGenislik, cbGenislikBirim);
    // The captions are Turkish, but each item's data is "center", "right" or "left"; the data, not
    // the caption, is the alignment value. Index 0 starts centred.
    cbKonum = combo("cbKonum", olcu,
                    {{QStringLiteral("ortala"), QStringLiteral("center")},
                     {QStringLiteral("sağa dayalı"), QStringLiteral("right")},
                     {QStringLiteral("sola dayalı"), QStringLiteral("left")}},
                    0);
    formkit::labelledRow(of, "lblKonum", QStringLiteral("Konum"), cbKonum);
    v->addWidget(olcu);

    v->addWidget(formkit::label("lblBanka", QStringLiteral("Alt Açıklamalar"), panel));
    // The panel starts with "BANKA BİLGİSİ" as real text, not a placeholder, so it remains part of
    // the content until the user replaces it. The fixed height of 90 keeps the column's layout
    // stable.
    memBankaBilgi =
        formkit::named(new QPlainTextEdit(QStringLiteral("BANKA BİLGİSİ"), panel), "memBankaBilgi");
    memBankaBilgi->setFixedHeight(90);
    v->addWidget(memBankaBilgi);

    v->addWidget(formkit::label("lblImza", QStringLiteral("İmza Resmi Seçin"), panel));
    edtImzaFile = formkit::lineEdit("edtImzaFile", panel, true);
    btnImzaSec = formkit::ellipsisButton("btnImzaSec", panel);
    v->addWidget(formkit::withEllipsis(edtImzaFile, btnImzaSec, panel));

    auto* diger = formkit::named(new QGroupBox(QStringLiteral("Diğer Ayarlar"), panel), "grpDiger");
    auto* df = new QFormLayout(diger);
    // Index 1 makes the QR code start in the middle ("orta") rather than on the right.
    cbKarekodYeri = combo("cbKarekodYeri", diger,
                          {{QStringLiteral("sağda görünür"), QStringLiteral("sag")},
                           {QStringLiteral("ortada görünür"), QStringLiteral("orta")}},
                          1);
    formkit::labelledRow(df, "lblKarekodYeri", QStringLiteral("Karekod Nerede "), cbKarekodYeri);
    spnKarekodBoyut = formkit::spinBox("spnKarekodBoyut", diger, 0, 300, 150);
    formkit::labelledRow(df, "lblKarekodBoyut", QStringLiteral("Boyut"), spnKarekodBoyut);
    v->addWidget(diger);

    // Read-only, with stretch 1, this box takes whatever height the column has left below the
    // settings.
    mmInfo = formkit::named(new QPlainTextEdit(panel), "mmInfo");
    mmInfo->setReadOnly(true);
    v->addWidget(mmInfo, 1);

    scroll->setWidget(panel);
    return scroll;
}

// The three buttons and the browser are handed back through the reference parameters, so the
// caller's members (for example btnEFaturaOnizleme and wbEFatura) point at the widgets of this
// page.
QWidget* TfrmEFaturaTasarim::buildPreviewTab(const char* name, const QString& caption, QPushButton*& onizleme,
                                             QPushButton*& kaydet, QPushButton*& kapat,
                                             platform::browser::BrowserView*& browser) {
    QWidget* page = formkit::page(name, caption, pgcTasarim);
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout();
    const QByteArray ad(name);
    // Only the name "tabEFatura" yields "EFatura"; any other name yields "EIrs". "tabEIrsaliye"
    // therefore gives object names such as "btnEIrsKaydet", matching the members they are stored
    // in.
    const QByteArray tur = ad == "tabEFatura" ? "EFatura" : "EIrs";
    onizleme = formkit::button("btn" + tur + "Onizleme", QStringLiteral(" ÖNİZLEME "), page);
    kaydet = formkit::button("btn" + tur + "Kaydet", QStringLiteral(" KAYDET "), page);
    kapat = formkit::button("btn" + tur + "Kapat", QStringLiteral(" KAPAT"), page);
    bar->addWidget(onizleme);
    bar->addWidget(kaydet);
    // The stretch pushes " KAPAT" to the far right, away from the preview and save buttons.
    bar->addStretch(1);
    bar->addWidget(kapat);
    v->addLayout(bar);
    // A preview is made from a design the user may have been given: its page reaches no local file
    // but itself.
    browser = formkit::named(platform::browser::newLocalFileView(page),
                             tur == "EFatura" ? "wbEFatura" : "wbEIrsaliye");
    v->addWidget(browser, 1);
    return page;
}

void TfrmEFaturaTasarim::buildSavePanel() {
    // The panel is a child of the form but is never added to the root layout, so it floats over
    // the tabs instead of taking space beside them.
    pnlKaydet = formkit::named(new QFrame(this), "pnlKaydet");
    pnlKaydet->setFrameShape(QFrame::StyledPanel);
    // Filling its own background keeps the tabs underneath from showing through the floating
    // panel.
    pnlKaydet->setAutoFillBackground(true);
    pnlKaydet->setMaximumWidth(560);
    auto* v = new QVBoxLayout(pnlKaydet);
    lblKaydetBaslik =
        formkit::label("lblKaydetBaslik", QStringLiteral("e-fatura Tasarım Dosyasını Kaydet"), pnlKaydet);
    lblKaydetBaslik->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(lblKaydetBaslik);
    cbFarkliKaydet =
        formkit::checkBox("cbFarkliKaydet", QStringLiteral("Dosya olarak farklı kaydet"), pnlKaydet);
    cbOnizlemeKaydet = formkit::checkBox("cbOnizlemeKaydet", QStringLiteral("Önizlemede bu tasarımı kullan"),
                                         pnlKaydet, true);
    cbProgramaKaydet = formkit::checkBox(
        "cbProgramaKaydet",
        QStringLiteral(
            "Tasarım dosyasını programa kaydet. Bu işlem mevcut tasarımınız kaybetmenize yol açar. "
            "Mevcut tasarımınız silinerek yerine yeni tasarım yerleştirilir [DİKKAT İşlem geri alınamaz ]"),
        pnlKaydet);
    // The long caption is shown wrapped beside the box (a check box's caption never wraps); the
    // box keeps it as its own text, shown only as far as its indicator.
    cbProgramaKaydet->setFixedWidth(22);
    cbProgramaKaydet->setStyleSheet(QStringLiteral("QCheckBox { color: transparent; }"));
    // The label copies the box's own text, so the visible warning and the box's caption cannot
    // drift apart.
    auto* uyari = formkit::label("lblProgramaKaydet", cbProgramaKaydet->text(), pnlKaydet);
    uyari->setWordWrap(true);
    v->addWidget(cbFarkliKaydet);
    v->addWidget(cbOnizlemeKaydet);
    auto* programa = new QHBoxLayout();
    // Top alignment keeps the box beside the first line of the wrapped warning instead of centred
    // on its height.
    programa->addWidget(cbProgramaKaydet, 0, Qt::AlignTop);
    programa->addWidget(uyari, 1);
    v->addLayout(programa);
    auto* bar = new QHBoxLayout();
    btnPnlKaydet = formkit::button("btnPnlKaydet", QStringLiteral(" KAYDET "), pnlKaydet);
    btnPnlKapat = formkit::button("btnPnlKapat", QStringLiteral(" KAPAT"), pnlKaydet);
    bar->addStretch(1);
    bar->addWidget(btnPnlKaydet);
    bar->addWidget(btnPnlKapat);
    v->addLayout(bar);
    // The panel is created hidden, so nothing covers the tabs until a save is started.
    pnlKaydet->hide();
}
