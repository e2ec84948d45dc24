/*
 * Builds the totals tabs of the invoice entry and fills them from the form's datasets. The "Alt
 * Toplamlar" page comes from kTutarlar: each entry gives a value label, stored at the same index
 * in m_etiketler, together with its caption and position. goster later reads the same table to
 * write each label from its column of CALCFaturaTutar. The payment grid and the three tax and
 * discount grids are bound to datasets owned by the form, and the form opens them through
 * faturaListesiAc. The page builders must run before bicimleriUygula or goster, because both use
 * the widgets the builders create.
 */
#include "invoices/forms/FaturaGirisToplam.h"

#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaToplam.h"
#include "invoices/forms/FaturaGirisSayfa.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/locale/FormatFloat.h"
#include "shell/AyarStore.h"
#include "shell/forms/QueryGrid.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

using faturagiris::kolon;
using platform::grid::GridColumn;

namespace {

// Where a sum of "Alt Toplamlar" stands: the four rows, the five of "Ek Hesaplamalar" (three close
// rows of two), the payment panel.
enum class Yer { Toplam, Ek, Odeme };

// Each sum in the order of FaturaGirisToplam::Etiket: its label, caption, column of the totals
// dataset and where it stands.
struct TutarAlani {
    const char* ad;
    const char* baslik;
    const char* alan;
    Yer yer;
};
// Two columns appear twice: calc_TopFiyat_KDVDahil under both invoice-amount captions, and
// calc_OdenenTutar under "Ek Hesaplamalar" and in the payment panel.
const TutarAlani kTutarlar[] = {
    {"lblFaturaTutari", "Fatura Tutarı :", "calc_TopFiyat_KDVDahil", Yer::Toplam},
    {"lblTutar", "TUTAR :", "calc_AraToplam", Yer::Toplam},
    {"lblTopKdvTutari", "TOP. KDV TUTARI :", "calc_KDVTutar", Yer::Toplam},
    {"lblNetFaturaTutari", "NET FATURA TUTARI :", "calc_TopFiyat_KDVDahil", Yer::Toplam},
    {"lblKalemIskonto", "KALEM İSKONTO T :", "calc_KalemIskToplamTutar", Yer::Ek},
    {"lblGenelIskonto", "GENEL İSKONTO T :", "calc_GenelIskToplamTutar", Yer::Ek},
    {"lblTevkifat", "TEVKİFAT T :", "calc_TevkifatTutar", Yer::Ek},
    {"lblTevkifatliKdv", "TEVKİFATLI KDV T :", "calc_KDVTutar_Brut", Yer::Ek},
    {"lblOdenen", "ÖDENEN T :", "calc_OdenenTutar", Yer::Ek},
    {"lblOdemeToplami", "ÖDEME TOPLAMI :", "calc_OdenenTutar", Yer::Odeme},
};
// This checks only the count against TutarSayisi; the order must still match Etiket by hand.
static_assert(std::size(kTutarlar) == FaturaGirisToplam::TutarSayisi);

const QString kToplamFormati = QStringLiteral(",0.00;-,0.00");

} // namespace

// The form is the QObject parent, so this part is deleted together with the form.
FaturaGirisToplam::FaturaGirisToplam(TfrmFaturaGiris* form) : QObject(form), m_form(form) {}

void FaturaGirisToplam::altToplamSayfasiniKur(QWidget* sayfa) {
    auto* at = new QHBoxLayout(sayfa);
    faturagiris::sik(at);
    auto* toplam = new QFormLayout;
    toplam->setVerticalSpacing(1);
    at->addLayout(toplam);
    grpEkHesaplamalar =
        formkit::named(new QGroupBox(QStringLiteral("Ek Hesaplamalar"), sayfa), "grpEkHesaplamalar");
    auto* ekh = new QGridLayout(grpEkHesaplamalar);
    faturagiris::sik(ekh);
    ekh->setVerticalSpacing(1);
    ekh->setHorizontalSpacing(8);
    at->addWidget(grpEkHesaplamalar);
    pnlOdeme = formkit::panel("pnlOdeme", sayfa);
    auto* od = new QFormLayout(pnlOdeme);
    // Counts only the Ek entries; it decides their cell in the three-row grid.
    int ekSira = 0;
    for (int i = 0; i < TutarSayisi; ++i) {
        const TutarAlani& t = kTutarlar[i];
        // The label's parent follows its place: the group box, the payment panel, or the page
        // itself.
        QWidget* ust = t.yer == Yer::Ek ? grpEkHesaplamalar : t.yer == Yer::Odeme ? pnlOdeme : sayfa;
        const QString ad = QLatin1String(t.ad);
        QLabel* l = formkit::label(ad, {}, ust);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        m_etiketler[i] = l;
        const QString baslik = QString::fromUtf8(t.baslik);
        // Ek entry n goes in row n%3, with its caption in column (n/3)*2 and its value in the next
        // column. The five entries therefore fill rows 0–2 in columns 0/1, then rows 0–1 in
        // columns 2/3.
        if (t.yer == Yer::Ek) {
            ekh->addWidget(formkit::label(ad + QStringLiteral("_Baslik"), baslik, ust), ekSira % 3,
                           (ekSira / 3) * 2);
            ekh->addWidget(l, ekSira % 3, (ekSira / 3) * 2 + 1);
            ++ekSira;
        } else {
            formkit::labelledRow(t.yer == Yer::Odeme ? od : toplam, ad + QStringLiteral("_Baslik"), baslik,
                                 l);
        }
    }
    lblFazlaOdeme = formkit::label("lblFazlaOdeme", {}, pnlOdeme);
    // Hidden by default; goster shows it only when an overpayment is found.
    lblFazlaOdeme->hide();
    od->addRow(lblFazlaOdeme);
    btnOdemeYap = formkit::button("btnOdemeYap", QStringLiteral("ÖDEME YAP"), pnlOdeme);
    od->addRow(btnOdemeYap);
    at->addWidget(pnlOdeme);
    at->addStretch(1);
}

void FaturaGirisToplam::odemeSayfasiniKur(QWidget* sayfa) {
    GridColumn odemeKodu = kolon("ODEMEKODU", "ODEMEKODU", 90);
    // Payment codes 1, 2 and 3 appear as names instead of numbers.
    odemeKodu.kind = platform::grid::ColumnKind::Lookup;
    odemeKodu.lookupItems = {
        {1, QStringLiteral("KASA /NAKİT")}, {2, QStringLiteral("BANKA")}, {3, QStringLiteral("KREDİ KARTI")}};
    grdOdemeList =
        shell::createQueryGrid(QStringLiteral("grdOdemeList"), m_form->adoOdemeList,
                               {kolon("Tarih", "TARIH", 80), kolon("Açıklama", "ACIKLAMA", 200),
                                kolon("Ödeme Yeri", "KASABANKAADI", 120), kolon("TUTAR", "TUTAR", 90),
                                kolon("PB.", "PARABIRIMID", 40), odemeKodu},
                               sayfa);
    btnOdemeListYenile = formkit::button("btnAcOdemeList", QStringLiteral("Ödeme Listesini Yenile"), sayfa);
    btnOdemeYap2 = formkit::button("btnOdemeYap2", QStringLiteral("ÖDEME YAP"), sayfa);
    faturagiris::izgaraSayfasi(sayfa, grdOdemeList, {btnOdemeListYenile, btnOdemeYap2});
}

void FaturaGirisToplam::vergiSayfasiniKur(QWidget* sayfa) {
    auto* vl = new QHBoxLayout(sayfa);
    grdKDVListe = shell::createQueryGrid(
        QStringLiteral("grdKDVListe"), m_form->adoKDVListe,
        {kolon("KDV%", "KDVORAN", 50), kolon("KDV Tutar", "HSB_KDVTutar", 90),
         kolon("Brüt KDV", "HSB_KDVTutar_Brut", 90), kolon("Tevkifat T.", "HSB_TevkifatTutar", 90)},
        sayfa);
    QList<GridColumn> isk{kolon("İskonto Tutarı", "KalemIskToplamTutar", 90)};
    // One rate column for each of ISKORAN1 to ISKORAN5.
    for (int i = 1; i <= 5; ++i)
        isk.append(
            shell::gridColumn(QStringLiteral("İsk%1%").arg(i), QStringLiteral("ISKORAN%1").arg(i), 50, true));
    grdIskontoListe =
        shell::createQueryGrid(QStringLiteral("grdIskontoListe"), m_form->adoIskontoListe, isk, sayfa);
    grdTevkifatListe = shell::createQueryGrid(
        QStringLiteral("grdTevkifatListe"), m_form->adoTevkifatListe,
        {kolon("Tevk. Kodu", "TEVKIFAT_KODU", 70), kolon("Pay", "TEVKIFATPAYORAN", 40),
         kolon("Payda", "TEVKIFATPAYDAORAN", 40), kolon("Tevkifat T.", "TevkifatTutar", 90)},
        sayfa);
    vl->addWidget(grdKDVListe);
    vl->addWidget(grdIskontoListe);
    vl->addWidget(grdTevkifatListe);
}

void FaturaGirisToplam::bicimleriUygula(const shell::AyarStore& ayar) {
    // All four grids must already exist, so the payment and tax pages have to be built first.
    for (platform::grid::GridView* g : {grdKDVListe, grdIskontoListe, grdTevkifatListe, grdOdemeList}) {
        QList<GridColumn> columns = g->model()->columns();
        for (GridColumn& c : columns) {
            // Field names are matched in order. Any name containing "ORAN" (for example KDVORAN or
            // TEVKIFATPAYORAN) gets the percent format. Otherwise a name containing "tutar" in any
            // case (for example HSB_KDVTutar) gets the amount format. Every other column keeps its
            // format.
            if (c.fieldName.contains(QLatin1String("ORAN")))
                c.displayFormat = ayar.yuzdeFormati();
            else if (c.fieldName.contains(QLatin1String("Tutar"), Qt::CaseInsensitive))
                c.displayFormat = ayar.tutarFormati();
        }
        g->setColumns(columns);
    }
}

void FaturaGirisToplam::goster() {
    platform::db::Query* toplamlar = m_form->CALCFaturaTutar;
    lblFazlaOdeme->hide();
    // With no FonkDB, nothing is recalculated and the labels show whatever CALCFaturaTutar holds.
    if (FonkDB != nullptr) {
        const faturatoplam::EkranToplami t = faturatoplam::ekranToplamlari(
            *toplamlar, m_form->faturaId(), m_form->baslik(QStringLiteral("PARABIRIMID")).toString());
        // An error is shown as a warning, but the labels are still refreshed afterwards.
        if (!t.hata.isEmpty())
            platform::dialogs::showMessage(t.hata, platform::dialogs::DialogType::Warning);
        if (t.tamam && t.fazlaOdeme) {
            lblFazlaOdeme->setText(QString::fromUtf8(faturatoplam::kFazlaOdeme));
            lblFazlaOdeme->show();
        }
    }
    // What the totals dataset holds, when it is open.
    const bool var = toplamlar->isOpen() && !toplamlar->isEmpty();
    // Each label shows its column in kToplamFormati, with null read as 0. Every label is left
    // empty when the dataset is closed or empty.
    for (int i = 0; i < TutarSayisi; ++i)
        m_etiketler[i]->setText(
            var ? platform::locale::formatFloat(
                      kToplamFormati,
                      fnk_VarToFloatDef(toplamlar->value(QLatin1String(kTutarlar[i].alan)), 0.0))
                : QString());
    QLabel* faturaTutari = m_etiketler[FaturaTutari];
    // The invoice amount gets a space and the header's PARABIRIMID added after the number.
    if (var)
        faturaTutari->setText(faturaTutari->text() + QLatin1Char(' ') +
                              m_form->baslik(QStringLiteral("PARABIRIMID")).toString());
}

void FaturaGirisToplam::odemeListesi() {
    // For a saved invoice, the header's currency is written for its payments before the payment
    // list is opened.
    if (m_form->faturaId() != 0)
        faturatoplam::odemeParaBirimiYaz(m_form->faturaId(),
                                         m_form->baslik(QStringLiteral("PARABIRIMID")).toString());
    m_form->faturaListesiAc(m_form->adoOdemeList, faturatoplam::odemeListesiSql());
}

void FaturaGirisToplam::vergiIskontoListeleri() {
    // Each of the three lists is opened through the form with its own SQL.
    m_form->faturaListesiAc(m_form->adoKDVListe, faturatoplam::kdvListesiSql());
    m_form->faturaListesiAc(m_form->adoIskontoListe, faturatoplam::iskontoListesiSql());
    m_form->faturaListesiAc(m_form->adoTevkifatListe, faturatoplam::tevkifatListesiSql());
}
