/*
 * A dialog that edits one kind of group at a time. fnk_ShowForm stores the kind code, sets the
 * captions, reopens adoGrupList filtered by that code and runs the dialog modally. Adding, from
 * the button or the grid's new-item row, appends a row and posts it at once. Saving posts the
 * current row, and deleting marks SILINDI and reloads so the row drops out of the filtered list.
 * postCurrent is shared by these paths: on failure it cancels the pending change and shows the
 * error. fnkCB_GrupSec is separate: it fills any combo with a kind's groups through FonkDB and
 * never touches the dialog's dataset.
 */
#include "shell/forms/frmGrupList.h"

#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::dialogs::DialogType;

namespace {

// The name given to rows added through the grid's new-item row; the user is expected to overwrite
// it.
const QString kYeniGrupAdi = QStringLiteral("GRUP ADI GİRİN");

struct GrupAdi {
    QString caption;
    QString title;
};

// Maps each known kind code to a window caption and a label title. Codes not in the map fall back
// to the code plus " Grupları".
const QHash<QString, GrupAdi>& grupAdlari() {
    static const QHash<QString, GrupAdi> names{
        {QStringLiteral("CariGrup_1"),
         {QStringLiteral("Cari Hesap Grupları"), QStringLiteral("Cari Hesap Grupları")}},
        {QStringLiteral("StokGrup_1"), {QStringLiteral("Stok Grupları"), QStringLiteral("Stok Grupları")}},
        {QStringLiteral("GelirGrup_1"),
         {QStringLiteral("Gelir Grupları"), QStringLiteral("Gelir Gurupları")}},
        {QStringLiteral("GiderGrup_1"), {QStringLiteral("Gider Grupları"), QStringLiteral("Gider Grupları")}},
        {QStringLiteral("PersonelGrup_1"),
         {QStringLiteral("Personel Grupları"), QStringLiteral("Personel Grupları")}},
        {QStringLiteral("KasiyerGrup_1"),
         {QStringLiteral("Kasiyer Grupları"), QStringLiteral("Kasiyer Grupları")}},
    };
    return names;
}

const FieldList& grupFields() {
    static const FieldList fields = fieldList(
        {"GRUP_ID", "GRUP_TURKODU", "GRUPADI", "STOK_ICON_INDEX", "URLRESIM1", "SILINDI"}, "GRUP_ID");
    return fields;
}

} // namespace

TfrmGrupList::TfrmGrupList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGrupList"));
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    lblBaslik = formkit::label("lblBaslik", {}, this);
    imgKapat = formkit::iconButton("imgKapat", QStyle::SP_TitleBarCloseButton, this);
    top->addWidget(lblBaslik, 1);
    top->addWidget(imgKapat);
    layout->addLayout(top);

    btnYeniEkle = formkit::toolButton("btnYeniEkle", QStringLiteral(" YENİ EKLE "), this);
    btnKaydet = formkit::toolButton("btnKaydet", QStringLiteral("  KAYDET  "), this);
    btnKayitSil = formkit::toolButton("btnKayitSil", QStringLiteral(" KAYIT SİL "), this);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), this);
    layout->addLayout(
        formkit::buttonRow({btnYeniEkle, btnKaydet, btnKayitSil, btnKapat}, formkit::Side::Left));

    adoGrupList = formkit::named(new platform::db::Query(this), "adoGrupList");

    // The grid is bound to adoGrupList, and its new-item row calls fnk_YeniSatir.
    grdGrupList = shell::createQueryGrid(
        QStringLiteral("grdGrupList"), adoGrupList,
        {shell::gridColumn(QStringLiteral("Gruba Bir İsim Girin"), QStringLiteral("GrupAdi"), 300, false),
         shell::gridColumn(QStringLiteral("GRUP TÜRÜ"), QStringLiteral("grup_TurKodu"), 150, true)},
        this);
    shell::setNewItemRow(grdGrupList, [this] { fnk_YeniSatir(); });
    layout->addWidget(grdGrupList, 1);

    connect(btnYeniEkle, &QToolButton::clicked, this, &TfrmGrupList::btnYeniEkleClick);
    connect(btnKaydet, &QToolButton::clicked, this, &TfrmGrupList::btnKaydetClick);
    connect(btnKayitSil, &QToolButton::clicked, this, &TfrmGrupList::btnKayitSilClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmGrupList::btnKapatClick);
    connect(imgKapat, &QToolButton::clicked, this, &TfrmGrupList::btnKapatClick);
}

TfrmGrupList::~TfrmGrupList() = default;

QString TfrmGrupList::fnk_GrupCaption(const QString& grupTurKodu) {
    const auto it = grupAdlari().constFind(grupTurKodu);
    // Example: an unknown code "XGrup" gives "XGrup Grupları".
    return it == grupAdlari().cend() ? grupTurKodu + QStringLiteral(" Grupları") : it->caption;
}

QString TfrmGrupList::fnk_GrupTitle(const QString& grupTurKodu) {
    const auto it = grupAdlari().constFind(grupTurKodu);
    return it == grupAdlari().cend() ? grupTurKodu + QStringLiteral(" Grupları") : it->title;
}

// The :GRUPTURKODU parameter is filled by loadList before each reopen. Rows marked SILINDI are
// left out.
QString TfrmGrupList::grupListesiSql() {
    return QStringLiteral("Select ") + fnk_SQLFieldList(grupFields()) + QStringLiteral(" from ") +
           sirketDonemTablosu("Gruplar") +
           QStringLiteral(" where SILINDI = #False and Grup_TurKodu = :GRUPTURKODU");
}

QVariant TfrmGrupList::fnkCB_GrupSec(QComboBox* iComboBox, const QString& grupTurKodu) {
    // Every path returns an empty QVariant, so the result carries nothing.
    if (iComboBox == nullptr || FonkDB == nullptr)
        return {};
    // A separate one-shot query through FonkDB, independent of adoGrupList and of the kind the
    // dialog is showing.
    const auto rows =
        FonkDB->fnk_ExecSQLf(QStringLiteral("Select GRUP_ID, GRUPADI from ") + sirketDonemTablosu("Gruplar") +
                                 QStringLiteral(" where SILINDI = #False and Grup_TurKodu = :GRUPTURKODU"),
                             platform::db::Params{{QStringLiteral("GRUPTURKODU"), grupTurKodu}});
    if (!rows)
        return {}; // the error has been shown; the combo keeps what it had
    iComboBox->clear();
    // "Tümü" with value 0 always comes first, then one item per group carrying its GRUP_ID.
    fnk_ImageComboAdd(iComboBox, QStringLiteral("Tümü"), 0);
    for (int r = 0; r < rows->rows.size(); ++r)
        fnk_ImageComboAdd(iComboBox, rows->value(r, QStringLiteral("GRUPADI")).toString(),
                          rows->value(r, QStringLiteral("GRUP_ID")).toInt());
    return {};
}

void TfrmGrupList::loadList() {
    // The parameter must be set before the reopen, because the SQL refers to it.
    adoGrupList->parameters().set(QStringLiteral("GRUPTURKODU"), m_grupTurKodu);
    shell::reopenDataset(adoGrupList, grupListesiSql());
}

int TfrmGrupList::fnk_ShowForm(const QString& GrupTurKodu) {
    m_grupTurKodu = GrupTurKodu;
    setWindowTitle(fnk_GrupCaption(GrupTurKodu));
    lblBaslik->setText(fnk_GrupTitle(GrupTurKodu));
    loadList();
    shell::setGridEditMode(grdGrupList, itDuzeltEkle);
    // If the dialog is already visible, the call only retitles and reloads it; no second modal
    // loop starts. The return value is always 0.
    if (!isVisible())
        platform::dialogs::execModal(this);
    return 0;
}

bool TfrmGrupList::postCurrent() {
    try {
        // On failure, cancel drops the pending append or edit. The false result tells the delete
        // path to skip its reload.
        adoGrupList->post();
        return true;
    } catch (const DbError& e) {
        adoGrupList->cancel();
        platform::dialogs::showMessage(QStringLiteral("Grup kaydedilemedi.\r") + e.message(),
                                       DialogType::Error);
        return false;
    }
}

void TfrmGrupList::btnYeniEkleClick() {
    QString answer;
    if (!platform::dialogs::inputBox(QStringLiteral("Grup Ekle"), QStringLiteral("Grup Adı Girin"), answer) ||
        answer.isEmpty())
        return;
    appendGroup(answer);
}

void TfrmGrupList::fnk_YeniSatir() {
    appendGroup(kYeniGrupAdi);
}

// A new group row of this kind, posted at once.
void TfrmGrupList::appendGroup(const QString& name) {
    // A closed dataset means nothing to add to; the call returns quietly.
    if (!adoGrupList->isOpen())
        return;
    try {
        // If append or a setValue fails, the row is cancelled and post is never reached.
        adoGrupList->append();
        adoGrupList->setValue(QStringLiteral("GRUPADI"), name);
        adoGrupList->setValue(QStringLiteral("GRUP_TURKODU"), m_grupTurKodu);
    } catch (const DbError& e) {
        adoGrupList->cancel();
        platform::dialogs::showMessage(QStringLiteral("Grup eklenemedi.\r") + e.message(), DialogType::Error);
        return;
    }
    postCurrent();
}

void TfrmGrupList::btnKaydetClick() {
    // With no open or non-empty list there is nothing to save, and no message is shown.
    if (!adoGrupList->isOpen() || adoGrupList->isEmpty())
        return;
    try {
        // Only a browsing row is put into edit. A row already being inserted or edited is posted
        // as it stands.
        if (adoGrupList->state() == platform::db::Query::State::Browse)
            adoGrupList->edit();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(QStringLiteral("Grup kaydedilemedi.\r") + e.message(),
                                       DialogType::Error);
        return;
    }
    postCurrent();
}

void TfrmGrupList::btnKayitSilClick() {
    if (!adoGrupList->isOpen() || adoGrupList->isEmpty()) {
        platform::dialogs::showMessage(QStringLiteral("Silinecek Kayda Rastlanmadı."), DialogType::Warning);
        return;
    }
    if (!evetMi(QStringLiteral("Grup Kartını SİLmek istiyor musunuz?"), DialogType::Warning))
        return;
    try {
        if (adoGrupList->state() == platform::db::Query::State::Browse)
            adoGrupList->edit();
        // A soft delete: the row stays in the table with SILINDI set, and the reload drops it
        // because the query filters on SILINDI.
        adoGrupList->setValue(QStringLiteral("SILINDI"), true);
    } catch (const DbError& e) {
        adoGrupList->cancel();
        platform::dialogs::showMessage(QStringLiteral("Grup silinemedi.\r") + e.message(), DialogType::Error);
        return;
    }
    // The list is reloaded only after a successful post. After a failure the cancelled change
    // leaves the row as it was.
    if (postCurrent())
        loadList();
}

void TfrmGrupList::btnKapatClick() {
    // Shared by the "KAPAT" button and the title-bar close icon.
    close();
}
