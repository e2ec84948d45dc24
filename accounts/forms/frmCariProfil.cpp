/*
 * Shows one account's card in a borderless modal window. fnkFormShow opens the profile query
 * through openProfile, which fills every label through fillLabels, then loads the account picture
 * and runs the window modally. AdoCariKart is the only data source for the labels, and the
 * constructor prepares it before any open. The edit button opens the account card, refreshes the
 * query's row for that CARIID and fills the labels again, so the profile shows the edited values
 * without reopening.
 */
#include "accounts/forms/frmCariProfil.h"

#include "accounts/CariBakiye.h"
#include "accounts/CariHareketListe.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/locale/FormatFloat.h"
#include "shell/AyarStore.h"
#include "shell/forms/frmUploadResim.h"
#include "types/zvk_globals.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;

namespace {

using formhelpers::floatOf;

// A value label after its caption.
struct DegerSatiri {
    // A reference to the caller's own pointer member, so the helper stores each new label straight
    // into the form's field.
    QLabel*& deger;
    const char* ad;
    const char* baslikAdi;
    const char* baslik;
};

// The value labels first, then their rows in a form of their own.
QFormLayout* degerSatirlari(QWidget* parent, std::initializer_list<DegerSatiri> satirlar) {
    // All labels are created in a first pass, so every reference in the list points at a live
    // label before any row is laid out; the rows then follow in list order.
    auto* form = new QFormLayout;
    for (const DegerSatiri& s : satirlar)
        s.deger = formkit::label(s.ad, {}, parent);
    for (const DegerSatiri& s : satirlar)
        formkit::labelledRow(form, s.baslikAdi, QString::fromUtf8(s.baslik), s.deger);
    return form;
}

} // namespace

TfrmCariProfil::TfrmCariProfil(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCariProfil"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // 245 of 255, so the window is slightly see-through.
    setWindowOpacity(245.0 / 255.0);
    AdoCariKart = formkit::named(new Query(this), "AdoCariKart");
    // Done once here, before openProfile first opens the query.
    listeparts::bakiyeAlanlari(AdoCariKart);

    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    lblBaslik = formkit::label("lblBaslik", {}, this);
    header->addWidget(lblBaslik, 1);
    btnDuzelt = formkit::toolButton("btnDuzelt", QStringLiteral("DÜZELT"), this);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("X"), this);
    header->addWidget(btnDuzelt);
    header->addWidget(btnKapat);
    layout->addLayout(header);
    imgResim = formkit::label("imgResim", {}, this);
    imgResim->setFixedSize(128, 128);
    imgResim->setAlignment(Qt::AlignCenter);
    layout->addWidget(imgResim, 0, Qt::AlignHCenter);
    lblUnvan = formkit::label("lblUnvan", {}, this);
    QFont big = lblUnvan->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblUnvan->setFont(big);
    lblUnvan->setWordWrap(true);
    lblUnvan->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblUnvan);
    lblAdresUst = formkit::label("lblAdresUst", {}, this);
    lblAdresUst->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblAdresUst);

    // Two separate forms, so the balance block and the address block each align their own
    // captions.
    layout->addLayout(degerSatirlari(this, {{lblBorcBakiye, "lblBorcBakiye", "lblBorcB", "BORÇ B."},
                                            {lblAlacakBakiye, "lblAlacakBakiye", "lblAlacakB", "ALACAK B."},
                                            {lblParaBirimi, "lblParaBirimi", "lblPB", "PARA BİRİMİ"},
                                            {lblDurum, "lblDurum", "lblDurumBaslik", "DURUM :"}}));
    layout->addLayout(
        degerSatirlari(this, {{lblAdres, "lblAdres", "lblAdresBaslik", "ADRES :"},
                              {lblSehirIlce, "lblSehirIlce", "lblSehirBaslik", "ŞEHİR / İLÇE :"},
                              {lblTelefon, "lblTelefon", "lblTelBaslik", "TELEFON  :"},
                              {lblVergi, "lblVergi", "lblVergiBaslik", "VERGİ D/NO :"},
                              {lblGrup, "lblGrup", "lblGrupBaslik", "CARİ GRUP :"}}));
    lblAdres->setWordWrap(true);
    layout->addStretch(1);

    connect(btnKapat, &QToolButton::clicked, this, &TfrmCariProfil::btnKapatClick);
    connect(btnDuzelt, &QToolButton::clicked, this, &TfrmCariProfil::btnDuzeltClick);
}

TfrmCariProfil::~TfrmCariProfil() = default;

int TfrmCariProfil::fnkFormShow(int CariID) {
    // Cleared first, so an ID of 0, a missing upload form or an unreadable picture never leaves
    // the previous account's picture showing.
    imgResim->clear();
    if (CariID == 0)
        return 0;
    openProfile(CariID);
    // The picture is skipped when the upload form does not exist or when the profile query
    // returned no row.
    if (frmUploadResim != nullptr && AdoCariKart->isOpen() && !AdoCariKart->isEmpty()) {
        QImage picture;
        try {
            frmUploadResim->fnk_ResimGoster(AdoCariKart->value(QStringLiteral("URLRESIM1")).toString(),
                                            QStringLiteral("cari"), picture);
        } catch (const std::exception&) {
            picture = QImage(); // a picture that cannot be read is no reason to stop
        }
        if (!picture.isNull())
            imgResim->setPixmap(QPixmap::fromImage(picture.scaled(imgResim->size(), Qt::KeepAspectRatio)));
    }
    // When the window is already showing, only the labels and picture are refreshed and no second
    // modal loop starts.
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            // The width is kept and the height becomes the screen height less 100, but at least
            // 200: on a 1080-pixel screen that gives 980. The window is then centred.
            resize(width(), std::max(200, area.height() - 100));
            move(area.center() - rect().center());
        }
        // Blocks until the window closes; the method returns 0 on every path.
        platform::dialogs::execModal(this);
    }
    return 0;
}

void TfrmCariProfil::openProfile(int cariId) {
    // Without the database helper, the query and the labels keep whatever they held before.
    if (FonkDB == nullptr)
        return;
    // The profile statement for this account, with balances in the program's currency.
    const carihareket::Statement st = carihareket::profilSQL(cariId, ProgramInfo.paraBirimInfo.ParaBirimID);
    listeparts::listeyiAc(AdoCariKart, st.sql, st.params);
    fillLabels();
}

void TfrmCariProfil::fillLabels() {
    // When there is no open row, every label is set to an empty string, so an empty result clears
    // the previous account's values.
    const bool any = AdoCariKart->isOpen() && !AdoCariKart->isEmpty();
    const auto text = [&](const char* f) {
        return any ? AdoCariKart->value(QString::fromLatin1(f)).toString() : QString();
    };
    const QString format = shell::ayarStore().tutarFormati();
    const auto tutar = [&](const char* f) {
        return any ? platform::locale::formatFloat(format,
                                                   floatOf(AdoCariKart->value(QString::fromLatin1(f))))
                   : QString();
    };
    lblBaslik->setText(text("UNVAN"));
    lblUnvan->setText(text("UNVAN"));
    lblAdresUst->setText(text("ADRES1"));
    lblBorcBakiye->setText(tutar("CALC_BORCBAKIYESI"));
    lblAlacakBakiye->setText(tutar("CALC_ALACAKBAKIYESI"));
    lblParaBirimi->setText(text("JNCBky_PARABIRIMID"));
    lblDurum->setText(text("CALC_BAKIYEDURUM"));
    lblAdres->setText(text("ADRES1"));
    // With a row present but both fields empty, this still shows " / ".
    lblSehirIlce->setText(any ? text("SEHIR1") + QStringLiteral(" / ") + text("ILCE1") : QString());
    QStringList tel;
    // Only non-empty phones are joined: TEL1 "a" and TEL3 "b" give "a, b".
    for (const char* f : {"TEL1", "TEL2", "TEL3", "TEL4"})
        if (!text(f).isEmpty())
            tel.append(text(f));
    lblTelefon->setText(tel.join(QStringLiteral(", ")));
    lblVergi->setText(any ? text("VERGIDAIRESI") + QStringLiteral(" / ") + text("VERGINO") : QString());
    lblGrup->setText(text("HSB_GRUPADI"));
}

void TfrmCariProfil::btnKapatClick() {
    reject();
}

void TfrmCariProfil::btnDuzeltClick() {
    if (!AdoCariKart->isOpen() || AdoCariKart->isEmpty())
        return;
    // Falls back to 0 when the field cannot be read as an integer.
    const int id = fnk_VarToIntDef(AdoCariKart->value(QStringLiteral("CARIID")), 0);
    tfCariInfo out;
    // The card form is shown for editing; the out record is not read afterwards.
    shell::appForm(frmCariEkleDuzelt, "frmCariEkleDuzelt")->fnk_ShowForm(id, faitDuzelt, out);
    // Refreshes just this account's row, so the labels below show the values as saved.
    listeparts::satiriYenile(AdoCariKart, QStringLiteral("CARIID"), id);
    fillLabels();
}
