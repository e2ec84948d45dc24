// The controls of the transfer form: the title panel, the entry page with the source and target
// groups, the date and the amount, and the result page.

#include "accounts/forms/frmKasaParaTransfer.h"

#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"
#include "platform/formkit/FormKit.h"
#include "shell/forms/LookupEditors.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One side's group: the note, the choice, the entry's balance and currency, the document number
// with its ellipsis button and the description.
kasaparatransfer::Taraf taraf(const char* ad, const QString& baslik, const QString& not_,
                              const QString& tutarEtiketi, const QString& aciklamaEtiketi, QWidget* parent) {
    // The side name goes into every object name of the group, so "Kaynak" gives grpKaynak,
    // lkpKaynak, edtKaynakTutar, lblKaynakPB, edtKaynakEvrakNo, btnKaynakEvrakNo,
    // lblKaynakAciklama and edtKaynakAciklama; the two sides differ only in this name and their
    // texts.
    const QString a = QString::fromLatin1(ad);
    kasaparatransfer::Taraf t;
    t.grp = formkit::named(new QGroupBox(baslik, parent), QStringLiteral("grp") + a);
    auto* form = new QFormLayout(t.grp);
    form->addRow(formkit::label({}, not_, t.grp));
    // The choice of entry has its own unlabelled row under the note, across the group's full
    // width.
    t.lkp = formkit::named(new TLookupComboBox(t.grp), QStringLiteral("lkp") + a);
    form->addRow(t.lkp);
    auto* tutar = new QHBoxLayout;
    t.edtTutar = formkit::lineEdit(QStringLiteral("edt") + a + QStringLiteral("Tutar"), t.grp, true);
    t.edtTutar->setAlignment(Qt::AlignRight);
    // Unlike the transfer amount field below, the side's balance field selects all of its text
    // when it gets focus.
    formkit::selectsAllOnFocus(t.edtTutar);
    t.lblPB = formkit::label(QStringLiteral("lbl") + a + QStringLiteral("PB"), {}, t.grp);
    tutar->addWidget(t.edtTutar, 1);
    tutar->addWidget(t.lblPB);
    // The balance field takes all the spare width of its row (stretch 1), and the currency label
    // keeps its own size at the right.
    form->addRow(tutarEtiketi, tutar);
    t.edtEvrakNo = formkit::lineEdit(QStringLiteral("edt") + a + QStringLiteral("EvrakNo"), t.grp);
    t.btnEvrakNo = formkit::ellipsisButton(QStringLiteral("btn") + a + QStringLiteral("EvrakNo"), t.grp);
    // The document number field and its ellipsis button share one row under the "Evrak No" label.
    form->addRow(QStringLiteral("Evrak No"), formkit::withEllipsis(t.edtEvrakNo, t.btnEvrakNo, t.grp));
    t.edtAciklama = formkit::lineEdit(QStringLiteral("edt") + a + QStringLiteral("Aciklama"), t.grp);
    // The description is the longest text of the side: its own row, the group's full width.
    form->addRow(
        formkit::label(QStringLiteral("lbl") + a + QStringLiteral("Aciklama"), aciklamaEtiketi, t.grp));
    form->addRow(t.edtAciklama);
    return t;
}

} // namespace

// Builds every control once and only fills the members. The title text, the lists and the values
// are left to the form's other methods.
void TfrmKasaParaTransfer::buildControls() {
    auto* layout = new QVBoxLayout(this);

    // The title bar's panel and label become pnlBaslik and lblBaslik, and the label's caption is
    // set in bold.
    const girisparts::BaslikCubugu baslik = girisparts::baslikCubugu(this, layout, {}, false);
    pnlBaslik = baslik.panel;
    lblBaslik = baslik.baslik;
    formhelpers::boldCaption(lblBaslik, 3);
    // Both pages below go into this stack; the entry page is created first.
    pcSayfalar = girisparts::sayfalar(this, layout, "pcSayfalar");

    // Entry page.
    tsGiris = formkit::page("tsGiris", pcSayfalar);
    auto* giris = new QVBoxLayout(tsGiris);
    auto* taraflar = new QHBoxLayout;
    kaynak = taraf("Kaynak", QStringLiteral("KAYNAK  HESAP"),
                   QStringLiteral("KAYNAK - Paranın alınacağı Kasa/Bankayı seçin"),
                   QStringLiteral("Kaynak Kasa Tutarı"), QStringLiteral("Gönderen Kasa AÇıklaması"), tsGiris);
    hedef = taraf("Hedef", QStringLiteral("HEDEF HESAP"),
                  QStringLiteral("HEDEF Paranın Gönderileceği Kasa/Bankayı seçin"),
                  QStringLiteral("Hedef Kasa Tutarı"), QStringLiteral("Alıcı Kasa Açıklaması"), tsGiris);
    // Both groups get stretch 1, so the source and the target split the row's width equally.
    taraflar->addWidget(kaynak.grp, 1);
    taraflar->addWidget(hedef.grp, 1);
    giris->addLayout(taraflar);

    auto* islem = new QFormLayout;
    edtTarih = formkit::dateEdit("edtTarih", tsGiris);
    edtTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    islem->addRow(QStringLiteral("Transfer Tarihi"), edtTarih);
    auto* tutar = new QHBoxLayout;
    edtTutar = formkit::lineEdit("edtTutar", tsGiris);
    edtTutar->setAlignment(Qt::AlignRight);
    lblTutarPB = formkit::label("lblTutarPB", {}, tsGiris);
    tutar->addWidget(edtTutar, 1);
    tutar->addWidget(lblTutarPB);
    // The transfer amount field and its currency label share the row as the side balances do.
    islem->addRow(QStringLiteral("TRANSFER TUTARI"), tutar);
    giris->addLayout(islem);
    giris->addStretch(1);

    // The entry page ends with the two buttons; their pointers are filled through the given member
    // addresses.
    girisparts::sayfaSonu(
        pcSayfalar, tsGiris, giris,
        {{&btnTransferEt, "btnTransferEt", "TRANSFER ET >"}, {&btnKapat1, "btnKapat1", " KAPAT"}});

    // Result page.
    tsSonuc = formkit::page("tsSonuc", pcSayfalar);
    btnKapat2 = formkit::button("btnKapat2", QStringLiteral(" KAPAT"), tsSonuc);
    // The result page holds only the message label and its close button; lblSonuc is the label
    // returned for it.
    lblSonuc = girisparts::sonucSayfasi(pcSayfalar, tsSonuc, btnKapat2);
}
