// The controls of the send dialog.

#include "einvoice/forms/frmEFatura_Gonder.h"

#include "platform/formkit/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the dialog's widgets once: a tab widget that takes the free height, with a button row
// beneath it. The first page holds six labelled invoice fields, the two-button scenario radio
// group (E-FATURA first, E-ARSİV second), the scenario and type combos, the registry group box,
// and the confirmation check box. The registry box holds the title field, the alias combo and the
// registration date. The second page holds the two option check boxes. Every control is stored in
// its public member under the object name passed to formkit. btnFaturaUpdate and btnCheckTempXSLT
// are built like the visible buttons but hidden, so only code can trigger them.
void TfrmEFatura_Gonder::buildLayout() {
    setWindowTitle(QStringLiteral("E-Fatura Arşiv Gönderme"));
    resize(640, 560);
    auto* root = new QVBoxLayout(this);

    pgcGonder = formkit::named(new QTabWidget(this), "pgcGonder");
    root->addWidget(pgcGonder, 1);

    // "Fatura Bilgisi "
    tabFaturaBilgi = formkit::page("tabFaturaBilgi", QStringLiteral("Fatura Bilgisi "), pgcGonder);
    auto* fb = new QVBoxLayout(tabFaturaBilgi);
    auto* form = new QFormLayout();
    fb->addLayout(form);
    const auto alan = [&](QLineEdit*& e, const char* name, const char* labelName, const QString& caption) {
        e = formkit::labelledLineEdit(form, name, labelName, caption, tabFaturaBilgi, true);
    };
    alan(edt_faturaNo, "edt_faturaNo", "lbl_faturaNo", QStringLiteral("FaturaNo"));
    alan(edt_faturaTarih, "edt_faturaTarih", "lbl_faturaTarih", QStringLiteral("Tarih"));
    alan(edt_faturaVergiNo, "edt_faturaVergiNo", "lbl_faturaVergiNo", QStringLiteral("TCKN / VKN :"));
    alan(edt_ETTNNo, "edt_ETTNNo", "lbl_ETTNNo", QStringLiteral("ETTN No"));
    alan(edt_FaturaUnvan, "edt_FaturaUnvan", "lbl_FaturaUnvan", QStringLiteral("Firma  Adı / Ünvanı"));
    alan(edt_FaturaTutar, "edt_FaturaTutar", "lbl_FaturaTutar", QStringLiteral("Fatura Tutarı"));

    rdFaturaProfil = formkit::radioGroup("rdFaturaProfil", QStringLiteral("FATURA SENARYOSU"), tabFaturaBilgi,
                                         {{"rdEFatura", QStringLiteral("E-FATURA"), &rdEFatura},
                                          {"rdEArsiv", QStringLiteral("E-ARSİV FATURA"), &rdEArsiv}})
                         .box;
    fb->addWidget(rdFaturaProfil);

    auto* secim = new QFormLayout();
    fb->addLayout(secim);
    cbProfileID = formkit::named(new QComboBox(tabFaturaBilgi), "cbProfileID");
    formkit::labelledRow(secim, "lblProfileID", QStringLiteral("Senaryo"), cbProfileID);
    cbInvoiceType = formkit::named(new QComboBox(tabFaturaBilgi), "cbInvoiceType");
    formkit::labelledRow(secim, "lblInvoiceType", QStringLiteral("Fatura Tipi"), cbInvoiceType);

    pnlGibBilgi =
        formkit::named(new QGroupBox(QStringLiteral("GİB Mükellef Kaydı"), tabFaturaBilgi), "pnlGibBilgi");
    auto* gib = new QFormLayout(pnlGibBilgi);
    edtgib_unvan = formkit::lineEdit("edtgib_unvan", pnlGibBilgi, true);
    gib->addRow(edtgib_unvan);
    cb_gib_pk_list = formkit::named(new QComboBox(pnlGibBilgi), "cb_gib_pk_list");
    formkit::labelledRow(gib, "lbl_gib_pk_list", QStringLiteral("PK"), cb_gib_pk_list);
    edtMukOlmaTarih = formkit::labelledLineEdit(gib, "edtMukOlmaTarih", "lblMukOlmaTarih",
                                                QStringLiteral("Mükellef Kayıt Tarihi :"), pnlGibBilgi, true);
    fb->addWidget(pnlGibBilgi);

    cbFaturayiServereGonder = formkit::checkBox(
        "cbFaturayiServereGonder",
        QStringLiteral("Faturamı doğru şekilde doldurdum ve gönderiyi onaylıyorum"), tabFaturaBilgi);
    fb->addWidget(cbFaturayiServereGonder);
    fb->addStretch(1);

    // "Ek Ayarlar"
    tabEkAyarlar = formkit::page("tabEkAyarlar", QStringLiteral("Ek Ayarlar"), pgcGonder);
    auto* ek = new QVBoxLayout(tabEkAyarlar);
    cbIrsaliyeYerineGecer = formkit::checkBox(
        "cbIrsaliyeYerineGecer", QStringLiteral("E-Fatura/Arşiv İrsaliye Yerine Geçer"), tabEkAyarlar);
    ek->addWidget(cbIrsaliyeYerineGecer);
    cbSafXMLGoster =
        formkit::checkBox("cbSafXMLGoster", QStringLiteral("Ham XML dosyası Önizleme"), tabEkAyarlar);
    ek->addWidget(cbSafXMLGoster);
    ek->addStretch(1);

    auto* butonlar = new QHBoxLayout();
    root->addLayout(butonlar);
    btnOnizleme = formkit::button("btnOnizleme", QStringLiteral(" ÖNİZLEME "), this);
    btnGonder = formkit::button("btnGonder", QStringLiteral(" GÖNDER "), this);
    btnKapat = formkit::button("btnKapat", QStringLiteral(" KAPAT"), this);
    butonlar->addWidget(btnOnizleme);
    butonlar->addStretch(1);
    butonlar->addWidget(btnGonder);
    butonlar->addWidget(btnKapat);
    btnFaturaUpdate = formkit::button("btnFaturaUpdate", QStringLiteral("btnFaturaUpdate"), this);
    btnCheckTempXSLT = formkit::button("btnCheckTempXSLT", QStringLiteral("btnCheckTempXSLT"), this);
    btnFaturaUpdate->hide();
    btnCheckTempXSLT->hide();
}
