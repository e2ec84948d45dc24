/*
 * TfrmKasaHareket_Toplu is the bulk cash/bank movement list, run by TopluHareketEkrani from the
 * description that tanim returns. The constructor aliases the base's movement dataset and second
 * date group, adds an invoice-movement check box and a hidden info memo, and applies the grid
 * settings. fnk_ShowForm checks a payment-way item by kind and titles the tab. odemeKodu turns the
 * checked item into a payment code. Editing goes to frmKasaBankaOdeme only for movements that form
 * can edit, and afterwards the list reloads on the edited movement.
 */
#include "accounts/forms/frmKasaHareket_Toplu.h"

#include "accounts/KasaBakiye.h"
#include "accounts/OdemeKodu.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "data/common/zvk_fonk.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace carihareketform;
using platform::grid::GridColumn;

namespace {

// The payment codes of the "ÖDEME ŞEKLİ" items, in order.
constexpr int kOdemeKodlari[] = {odemekodu::kAcikHesap, odemekodu::kKasa, odemekodu::kBanka,
                                 odemekodu::kKrediKarti, odemekodu::kVirman};

// A new description is built for each form and handed to the base constructor. The five
// payment-way texts line up one-to-one with kOdemeKodlari, so reordering one list means reordering
// the other.
TopluHareketEkrani::Tanim tanim() {
    return {
        "frmKasaHareket_Toplu",
        "adoHareketCH",
        QStringLiteral("Kasa Banka Hareketleri"),
        {QStringLiteral("TÜM KAYITLAR"), QStringLiteral("NAKİT ÇIKIŞLAR "), QStringLiteral("NAKİT GİRİŞLER")},
        {QStringLiteral("AÇIK HESAP"), QStringLiteral("KASA - PEŞİN"), QStringLiteral("BANKA"),
         QStringLiteral("K.KARTI"), QStringLiteral("VİRMAN")},
        true,
        "CBFiltreOdemeTarih",
        QStringLiteral("Ödeme Tarih Aralığı"),
        topluhareket::Liste::KasaBanka,
        parabirimbakiye::Isaret::GirenEksiCikan,
        false};
}

using formhelpers::intOf;

} // namespace

// The field names used by the rest of this screen refer to the base's objects: adoHareketCH is the
// base's m_hareket and CBFiltreOdemeTarih is grpIkinciTarih. The check box goes into the same
// container as the result count, and the stretch after it keeps both at the left.
TfrmKasaHareket_Toplu::TfrmKasaHareket_Toplu(QWidget* parent) : TopluHareketEkrani(tanim(), parent) {
    adoHareketCH = m_hareket;
    CBFiltreOdemeTarih = grpIkinciTarih;
    QWidget* devam = edt_SonucSayisi->parentWidget();
    cbFaturaHareketleri =
        formkit::checkBox("cbFaturaHareketleri", QStringLiteral("Fatura Hareketlerini Göster"), devam);
    devamLayout->addWidget(cbFaturaHareketleri);
    devamLayout->addStretch(1);
    mmInfo = formkit::named(new QPlainTextEdit(this), "mmInfo");
    mmInfo->setReadOnly(true);
    mmInfo->hide();
    connect(btnDuzelt, &QToolButton::clicked, this, &TfrmKasaHareket_Toplu::btnDuzeltClick);
    gridAyarla();
}

TfrmKasaHareket_Toplu::~TfrmKasaHareket_Toplu() = default;

// Each money column gets the display format through tutarKolonu. The columns wrapped in calculated
// are computed, not read from the query. BORÇ B. and ALACAK B. start hidden, and the last six
// columns are added through gizliKolon.
QList<GridColumn> TfrmKasaHareket_Toplu::kolonlar(const QString& format) const {
    auto amount = [&](const QString& f, const QString& caption, bool visible = true) {
        return tutarKolonu(f, caption, format, visible);
    };
    const auto hidden = &TopluHareketEkrani::gizliKolon;
    return {calculated(column(carihareketform::kIslemTuru, QStringLiteral("İŞLEM TÜRÜ"), 110)),
            column(QStringLiteral("EVRAKNO"), QStringLiteral("EVRAK NO"), 90),
            column(QStringLiteral("ODEMETARIHI"), QStringLiteral("ÖDEME T."), 80),
            column(QStringLiteral("ACIKLAMA"), QStringLiteral("AÇIKLAMA"), 200),
            column(QStringLiteral("JNCR_UNVAN"), QStringLiteral("CARİ UNVAN"), 180),
            amount(QStringLiteral("ALACAK"), QStringLiteral("GİREN")),
            amount(QStringLiteral("BORC"), QStringLiteral("ÇIKAN")),
            calculated(amount(carihareketform::kBakiye, QStringLiteral("BAKİYE"))),
            column(QStringLiteral("PARABIRIMID"), QStringLiteral("PARA BİRİMİ"), 60),
            calculated(amount(carihareketform::kBorcB, QStringLiteral("BORÇ B."), false)),
            calculated(amount(carihareketform::kAlacakB, QStringLiteral("ALACAK B."), false)),
            column(QStringLiteral("JNKB_KASABANKAADI"), QStringLiteral("KASA/BANKA ADI"), 110),
            column(QStringLiteral("OZELKOD1"), QStringLiteral("ÖZEL KOD 1"), 80),
            column(QStringLiteral("OZELKOD2"), QStringLiteral("ÖZEL KOD 2"), 80),
            column(QStringLiteral("OZELKOD3"), QStringLiteral("ÖZEL KOD 3"), 80),
            column(QStringLiteral("EKACIKLAMA1"), QStringLiteral("1. EK AÇIKLAMA"), 120),
            column(QStringLiteral("EKACIKLAMA2"), QStringLiteral("2. EK AÇIKLAMA"), 120),
            hidden("TARIH", "TARİH"),
            hidden("VADETARIHI", "VADE TARİHİ"),
            hidden("KASABANKAADI", "ODEME YERİ"),
            hidden("CARIHAREKETID", "ID"),
            hidden("CARIID", "CARI ID"),
            hidden("KASABANKAID", "KASA ID")};
}

int TfrmKasaHareket_Toplu::odemeKodu() const {
    // The index is clamped to the five codes, so an index below 0 gives kAcikHesap and one above 4
    // gives kVirman.
    return kOdemeKodlari[std::clamp(secilenIndex(RDOdemeSekliItems), 0, 4)];
}

// Appends one line per currency total to mmInfo, which the constructor left hidden. Each balance
// is formatted by floatToStr.
void TfrmKasaHareket_Toplu::bakiyeSonrasi(const parabirimbakiye::Sonuc& sonuc) {
    for (const parabirimbakiye::ParaBirimToplam& t : sonuc.toplamlar)
        mmInfo->appendPlainText(QStringLiteral("Mallar > ") + t.paraBirimi + QStringLiteral(" (") +
                                platform::locale::floatToStr(t.bakiye) + QStringLiteral(" TL)"));
}

void TfrmKasaHareket_Toplu::fnk_ShowForm(int vKasaBankaTurID) {
    // The kind is clamped into RDOdemeSekliItems, so any kind checks an existing item. For
    // example, -2 checks the first item, and a kind past the end checks the last.
    const int at = std::clamp(vKasaBankaTurID, 0, static_cast<int>(RDOdemeSekliItems.size()) - 1);
    RDOdemeSekliItems[at]->setChecked(true);
    switch (vKasaBankaTurID) {
    case 1:
        setWindowTitle(QStringLiteral("Toplu Kasa Hareketleri"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Toplu Banka Hareketleri"));
        break;
    case 3:
        setWindowTitle(QStringLiteral("Toplu Pos Hareketleri"));
        break;
    // Any other kind leaves the window title as it was. lblTitle and the tab caption then copy
    // that title.
    default:
        break;
    }
    lblTitle->setText(windowTitle());
    formhelpers::sekmeBasligi(this);
    if (!isVisible())
        show();
}

// On every show, after the base handling, the display is prepared again and the grid settings are
// applied again.
void TfrmKasaHareket_Toplu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    gosterimHazirla();
    gridAyarla();
}

void TfrmKasaHareket_Toplu::btnDuzeltClick() {
    if (!satirVar())
        return;
    const int odeme = intOf(adoHareketCH->value(QStringLiteral("ODEMEKODU")));
    // The movement-type code together with the payment code decides whether the payment form can
    // edit this movement. If it cannot, a warning is shown and nothing opens.
    if (!kasabakiye::odemeFormuDuzeltir(intOf(adoHareketCH->value(QStringLiteral("HAREKETTURKODU"))),
                                        odeme)) {
        platform::dialogs::showMessage(kasabakiye::digerModulMesaji(),
                                       platform::dialogs::DialogType::Warning);
        return;
    }
    // The id is read before the payment form opens, so there is still a row to reload on if the
    // form returns no movement id.
    const int id = currentHareketID();
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    const tfCariHarInfo out = frmKasaBankaOdeme->fnk_KBOdeme(
        intOf(adoHareketCH->value(QStringLiteral("KASABANKAID"))), id,
        intOf(adoHareketCH->value(QStringLiteral("CARIID"))), odeme, faitDuzelt);
    // The list reloads on the id the payment form returns, or on the original movement when it
    // returns 0.
    reloadOn(out.ch_CariHareketID != 0 ? out.ch_CariHareketID : id);
}
