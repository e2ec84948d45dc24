/*
 * Runs the card dialog for one cash, bank or POS account. fnk_FormShow opens a one-row query on
 * the company-period KASABANKATANIM table. When adding, the query finds no row and a new one is
 * appended; when editing, it selects the given id. It then shows the tabs and texts of the kind
 * and runs the dialog modally. The line edits and the check box are tied to columns through
 * m_bags: editorChanged writes user edits into the row, and loadEditors copies the row back, while
 * m_loading stops each from setting off the other. fnk_KasaBankaSil works without the dialog's row
 * and changes the account by direct UPDATE statements.
 */
#include "accounts/forms/frmKasaEkleDuzelt.h"

#include "accounts/KasaBakiye.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"
#include "data/FonkDB.h"
#include "data/RowEdit.h"
#include "data/common/zvk_fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/grid/EditorWidths.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/QueryGrid.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

// Shown by fnk_FormShow when the id to edit selects no row; the dialog is then not opened.
const QString kBulunamadi = QStringLiteral("Düzeltilecek Kasa/Banka Bulunamadı");
const QString kAdGirilmemis = QStringLiteral("Kasa/Banka Adı Girilmemiş");
// Asked by fnk_KasaBankaSil when CARIHAREKET still has unremoved rows for the account.
const QString kHareketVar = QStringLiteral(
    "MEVCUT HAREKET KAYITLARI VAR  .\rESKİ HESAP olarak ayarlancak. \rDevam etmek ister misiniz?");
const QString kSilinecek =
    QStringLiteral("KASA/BANKA KARTINI SİLMEK ÜZERESİNİZ  .\rDevam etmek ister misiniz?");

// After a removal the caller reloads its list; the pause is the one the removal has always made.
constexpr int kSilmeBeklemeMs = 300;

// The fixed texts of one kind. An empty sayac means the kind has no code counter, so
// btnKodVerClick does nothing for it.
struct TurMetni {
    const char* yeniAd;
    const char* ekle;
    const char* duzelt;
    const char* sayac;
};

// Maps kbtKasa, kbtBanka and kbtPos to static entries, so the returned pointers stay valid for the
// program's life. Any other kind gives nullptr, which the three fnk_ helpers turn into an empty
// QString and which makes fnk_FormShow leave the title unchanged.
const TurMetni* turMetni(int tur) {
    static const TurMetni kasa{"YENİ KASA", "KASA EKLE", "KASA DÜZELT", "KasaKoduTXT"};
    static const TurMetni banka{"YENİ BANKA", "BANKA EKLE", "BANKA DÜZELT", "BankaKoduTXT"};
    static const TurMetni pos{"YENİ POS HESABI", "POS HESABI EKLE", "POS HESABI DÜZELT", ""};
    switch (tur) {
    case kasabakiye::kbtKasa:
        return &kasa;
    case kasabakiye::kbtBanka:
        return &banka;
    case kasabakiye::kbtPos:
        return &pos;
    default:
        return nullptr;
    }
}

} // namespace

// Both queries must exist before buildControls runs, because the balance grid is created on
// adoBakiye. setBalanceFormats needs grdBakiye, so it must come after buildControls.
TfrmKasaEkleDuzelt::TfrmKasaEkleDuzelt(QWidget* parent) : QDialog(parent) {
    girisparts::cercevesizForm(this, "frmKasaEkleDuzelt", QStringLiteral("KB Ekle Düzelt"), 560, 420);

    adoKasaBanka = formkit::named(new Query(this), "adoKasaBanka");
    adoBakiye = formkit::named(new Query(this), "adoBakiye");

    buildControls();
    setBalanceFormats();

    // The text editors are bound by their tabs (both code editors and both name, description and
    // address editors show the same column).
    bind(cbEskiKasaBanka, QStringLiteral("ESKIKASABANKA"));

    // One handler serves both code buttons. It picks the counter from m_kasaBankaTuru, not from
    // which button was pressed.
    for (QToolButton* b : {btnKasaKodu, btnBankaKodu})
        connect(b, &QToolButton::clicked, this, &TfrmKasaEkleDuzelt::btnKodVerClick);
    connect(btnKaydet, &QToolButton::clicked, this, &TfrmKasaEkleDuzelt::btnKaydetClick);
    for (QToolButton* b : {btnKapat, btnSonucKapat, imgKapat})
        connect(b, &QToolButton::clicked, this, &TfrmKasaEkleDuzelt::btnKapatClick);
}

TfrmKasaEkleDuzelt::~TfrmKasaEkleDuzelt() = default;

QString TfrmKasaEkleDuzelt::fnk_YeniKartAdi(int kasaBankaTuru) {
    const TurMetni* m = turMetni(kasaBankaTuru);
    return m ? QString::fromUtf8(m->yeniAd) : QString();
}

QString TfrmKasaEkleDuzelt::fnk_BaslikText(int kasaBankaTuru, bool duzelt) {
    const TurMetni* m = turMetni(kasaBankaTuru);
    return m ? QString::fromUtf8(duzelt ? m->duzelt : m->ekle) : QString();
}

QString TfrmKasaEkleDuzelt::fnk_KodSayacAdi(int kasaBankaTuru) {
    const TurMetni* m = turMetni(kasaBankaTuru);
    return m ? QString::fromUtf8(m->sayac) : QString();
}

// Only the date part of the two QDateTimes reaches kasaBakiyeSQL, so their time of day has no
// effect.
QString TfrmKasaEkleDuzelt::fnk_HSBKasaBakiye(int vKasaBankaID, int /*vKasaBankaTurID*/, bool vTarihFiltre,
                                              const QDateTime& vBaslaTarih, const QDateTime& vBitisTarih,
                                              const QString& /*vPB*/) {
    return kasabakiye::kasaBakiyeSQL(vKasaBankaID, vTarihFiltre, vBaslaTarih.date(), vBitisTarih.date());
}

// Sets the four statement columns; the amount lambda copies the amount format into the three money
// columns. It runs again at every fnk_FormShow, so the format is read fresh at each opening.
void TfrmKasaEkleDuzelt::setBalanceFormats() {
    const QString format = formhelpers::amountFormat();
    auto amount = [&](const QString& caption, const char* field) {
        platform::grid::GridColumn c = shell::gridColumn(caption, QString::fromLatin1(field), 120, true);
        c.displayFormat = format;
        return c;
    };
    grdBakiye->setColumns(
        {shell::gridColumn(QStringLiteral("BİRİM"), QStringLiteral("PARABIRIMID"), 70, true),
         amount(QStringLiteral("GİREN"), "GIRENTUTAR"), amount(QStringLiteral("ÇIKAN"), "CIKANTUTAR"),
         amount(QStringLiteral("KALAN"), "KALANTUTAR")});
    shell::setGridEditMode(grdBakiye, itSaltOkunur);
}

// Only makes tabs visible and never hides them, so it relies on fnk_FormShow hiding them first.
// For kbtBanka it shows the two bank tabs and selects tabBankaBilgi. An unknown kind shows no tab
// and leaves the current tab as it was.
void TfrmKasaEkleDuzelt::kindTabs(int kasaBankaTuru) {
    QList<QWidget*> tabs;
    if (kasaBankaTuru == kasabakiye::kbtKasa)
        tabs = {tabGenelBilgiler};
    else if (kasaBankaTuru == kasabakiye::kbtBanka || kasaBankaTuru == kasabakiye::kbtPos)
        tabs = {tabBankaBilgi, tabBankaEkBilgi};
    for (QWidget* tab : tabs)
        pgcKart->setTabVisible(pgcKart->indexOf(tab), true);
    if (!tabs.isEmpty())
        pgcKart->setCurrentWidget(tabs.first());
}

int TfrmKasaEkleDuzelt::fnk_FormShow(int vKasaBankaID, int vKasaBankaTurKodu, tfFormAcIT vFormAcIT) {
    m_kasaBankaTuru = vKasaBankaTurKodu;
    const bool ekle = vFormAcIT == faitYeniEkle;

    // 1.
    setBalanceFormats();
    // tabDiger is not in this list, so it stays visible for every kind.
    for (QWidget* tab : {tabBakiye, tabGenelBilgiler, tabBankaBilgi, tabBankaEkBilgi})
        pgcKart->setTabVisible(pgcKart->indexOf(tab), false);
    // A save leaves the result page showing, so each opening starts again on the entry page.
    pgcSayfalar->setCurrentWidget(tabGiris);
    // Closes the statement of an earlier edit so that it cannot show under a new card.
    adoBakiye->close();

    // 2. A new query discards whatever an earlier opening left pending.
    const QString table = sirketDonemTablosu("KASABANKATANIM");
    adoKasaBanka->close();
    // In add mode KASABANKAID=0 opens the card's columns with no existing row, provided no row has
    // id 0; the row is then appended.
    adoKasaBanka->setSql(QStringLiteral("SELECT TOP 1 ") +
                         fnk_SQLFieldList(kasabakiye::kasaBankaKartAlanlari(), QStringLiteral("tblMAIN")) +
                         QStringLiteral(" From ") + table + QStringLiteral(" tblMAIN  ") +
                         (ekle ? QStringLiteral("Where KASABANKAID=0  ")
                               : QStringLiteral("Where KASABANKAID=") + QString::number(vKasaBankaID)));
    // The statement has no parameters, so any left from an earlier setSql are removed.
    adoKasaBanka->parameters().clear();
    if (FonkDB != nullptr)
        adoKasaBanka->setConnection(FonkDB->mainConnection());
    // Names the table and key that post writes the row back to.
    adoKasaBanka->setUpdateTable(table, QStringLiteral("KASABANKAID"));
    // When the open fails, hasRow is false and loadEditors clears every editor. Add mode gives 0
    // and edit mode gives the id back, without showing the dialog.
    if (FonkDB == nullptr || !FonkDB->fnk_tblOPEN(adoKasaBanka)) {
        loadEditors();
        return ekle ? 0 : vKasaBankaID; // the error dialog has been shown
    }
    // Runs after the open, when the query knows its columns; each bound editor goes to
    // applyFieldWidth with its column.
    for (const Bag& b : m_bags)
        platform::grid::applyFieldWidth(*adoKasaBanka, b.editor, b.field);

    const TurMetni* metin = turMetni(vKasaBankaTurKodu);
    if (ekle) {
        // 3.
        try {
            // append puts the query in the Insert state, which hasRow counts as the card's row
            // even before post.
            adoKasaBanka->append();
            adoKasaBanka->setValue(QStringLiteral("KASABANKATURU"), vKasaBankaTurKodu);
            adoKasaBanka->setValue(QStringLiteral("KASABANKAADI"), fnk_YeniKartAdi(vKasaBankaTurKodu));
        } catch (const DbError& e) {
            // Drops the half-made row, so no later step sees an Insert state.
            adoKasaBanka->cancel();
            platform::dialogs::showMessage(QStringLiteral("Kasa/Banka kartı açılamadı.\r") + e.message(),
                                           DialogType::Error);
            return 0;
        }
        kindTabs(vKasaBankaTurKodu);
        if (metin != nullptr) {
            lblBaslik->setText(QString::fromUtf8(metin->ekle));
            setWindowTitle(QString::fromUtf8(metin->ekle));
        }
    } else {
        // 4.
        if (adoKasaBanka->isEmpty()) {
            platform::dialogs::showMessage(kBulunamadi, DialogType::Warning);
            loadEditors();
            return vKasaBankaID;
        }
        // Only an existing account gets the balance tab; a new row has no id to sum movements for.
        pgcKart->setTabVisible(pgcKart->indexOf(tabBakiye), true);
        fnk_BakiyeHesapla();
        kindTabs(vKasaBankaTurKodu);
        if (metin != nullptr) {
            lblBaslik->setText(QString::fromUtf8(metin->duzelt));
            setWindowTitle(QString::fromUtf8(metin->duzelt));
        }
    }
    loadEditors();

    // 5.
    if (!isVisible())
        platform::dialogs::execModal(this);
    if (!hasRow())
        return 0;
    // After a successful post the row holds its key; a null or unreadable value becomes 0.
    return fnk_VarToIntDef(adoKasaBanka->value(QStringLiteral("KASABANKAID")), 0);
}

// Both dates are today, but the filter flag is false, so the statement covers every date. The
// default currency goes in, but fnk_HSBKasaBakiye does not use it.
void TfrmKasaEkleDuzelt::fnk_BakiyeHesapla() {
    if (FonkDB == nullptr || !hasRow())
        return;
    const int id = fnk_VarToIntDef(adoKasaBanka->value(QStringLiteral("KASABANKAID")), 0);
    const QDateTime bugun(platform::clock::today(), QTime(0, 0));
    adoBakiye->close();
    adoBakiye->setConnection(FonkDB->mainConnection());
    adoBakiye->setSql(
        fnk_HSBKasaBakiye(id, m_kasaBankaTuru, false, bugun, bugun, ProgramInfo.paraBirimInfo.ParaBirimID));
    FonkDB->fnk_tblOPEN(adoBakiye);
}

// The pending new row counts as the card's row before it is posted.
bool TfrmKasaEkleDuzelt::hasRow() const {
    return adoKasaBanka->isOpen() &&
           (adoKasaBanka->state() == Query::State::Insert || !adoKasaBanka->isEmpty());
}

bool TfrmKasaEkleDuzelt::ensureEditing() {
    return rowedit::ensureEditing(*adoKasaBanka);
}

void TfrmKasaEkleDuzelt::btnKodVerClick() {
    const QString sayac = fnk_KodSayacAdi(m_kasaBankaTuru);
    if (sayac.isEmpty() || FonkDB == nullptr || !hasRow())
        return; // a POS account gets no number
    // An existing code is never replaced, so one card takes a counter number at most once.
    if (!adoKasaBanka->value(QStringLiteral("KASAKODUTXT")).toString().isEmpty())
        return;
    if (!ensureEditing())
        return;
    // Both code editors show KASAKODUTXT, so loadEditors refreshes the kasa and bank tabs
    // together.
    adoKasaBanka->setValue(QStringLiteral("KASAKODUTXT"), FonkDB->fnk_OtoKodVer(sayac));
    loadEditors();
}

void TfrmKasaEkleDuzelt::btnKaydetClick() {
    if (!hasRow())
        return;
    // Only an empty text is refused: a name of blanks is a name.
    if (adoKasaBanka->value(QStringLiteral("KASABANKAADI")).toString().isEmpty()) {
        platform::dialogs::showMessage(kAdGirilmemis, DialogType::Warning);
        return;
    }
    // post needs the row in an editing state; when ensureEditing fails, nothing is saved and no
    // message is shown here.
    if (!ensureEditing())
        return;
    try {
        // On a DbError the row keeps its edits and the entry page stays, so the user can correct
        // and save again.
        adoKasaBanka->post();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(QStringLiteral("Kasa/Banka kaydedilemedi.\r") + e.message(),
                                       DialogType::Error);
        return;
    }
    loadEditors();
    // Only a successful post reaches the result page.
    pgcSayfalar->setCurrentWidget(tabSonuc);
}

void TfrmKasaEkleDuzelt::btnKapatClick() {
    close();
}

int TfrmKasaEkleDuzelt::fnk_KasaBankaSil(int iKasaBankaID) {
    // An id of 0 or a missing database returns without any question.
    if (iKasaBankaID == 0 || FonkDB == nullptr)
        return 0;
    const QString kasaBanka = sirketDonemTablosu("KASABANKATANIM");
    const QString id = QString::number(iKasaBankaID);
    // A correlated subquery counts this account's CARIHAREKET rows whose SILINDI is not true. The
    // outer select returns one row only if the account exists.
    const auto rows = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT (Select Count(*) from ") + sirketDonemTablosu("CARIHAREKET") +
        QStringLiteral(" Where KasaBankaID=") + kasaBanka +
        QStringLiteral(".KasaBankaID and SILINDI=#False) as recCount_Char From ") + kasaBanka +
        QStringLiteral(" Where KasaBankaID=") + id);
    if (!rows)
        return 0; // the error dialog has been shown
    // With no result row the count is 0, so the user gets the plain delete question.
    const int count =
        rows->rows.isEmpty() ? 0 : fnk_VarToIntDef(rows->value(0, QStringLiteral("recCount_Char")), 0);

    QString update;
    if (count > 0) {
        if (!evetMi(kHareketVar, DialogType::Warning))
            return 0;
        // Marks the account as old and leaves SILINDI untouched, so its movements keep pointing at
        // a live card.
        update = QStringLiteral("UPDATE ") + kasaBanka + QStringLiteral(" SET ") +
                 QStringLiteral(" ESKIKASABANKA=#True Where KasaBankaID=") + id;
    } else {
        if (!evetMi(kSilinecek, DialogType::Warning))
            return 0;
        // Soft delete: the row stays in the table, with SILINDI set and the time of the removal
        // written to SILINDI_TARIHSAAT.
        update = QStringLiteral("UPDATE ") + kasaBanka + QStringLiteral(" SET ") +
                 QStringLiteral(" SILINDI=#True,SILINDI_TARIHSAAT=") +
                 TFonkDB::fnk_SQLDateToStr(true, platform::clock::now()) +
                 QStringLiteral("  Where KasaBankaID=") + id;
    }
    FonkDB->fnk_ExecSQLf(update);
    // The window stays responsive during the pause.
    QEventLoop loop;
    // A local event loop runs for kSilmeBeklemeMs, so timers and painting go on while the method
    // waits.
    QTimer::singleShot(kSilmeBeklemeMs, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}

// --- the editors follow the card's row, as data-aware controls do ---

void TfrmKasaEkleDuzelt::bind(QLineEdit* editor, const QString& field) {
    // textEdited fires only on user typing, not on setText, so loadEditors filling the editor does
    // not write back into the row.
    m_bags.append({editor, field});
    connect(editor, &QLineEdit::textEdited, this, [this, editor] { editorChanged(editor); });
}

void TfrmKasaEkleDuzelt::bind(QCheckBox* editor, const QString& field) {
    m_bags.append({editor, field});
    // clicked is not emitted by setChecked, for the same reason as textEdited.
    connect(editor, &QCheckBox::clicked, this, [this, editor] { editorChanged(editor); });
}

// Finds the editor's column by scanning m_bags. When there is no column or the row cannot be
// edited, loadEditors puts the row's value back into the editor, so the user's change is undone on
// screen.
void TfrmKasaEkleDuzelt::editorChanged(QWidget* editor) {
    if (m_loading)
        return;
    QString field;
    for (const Bag& b : m_bags)
        if (b.editor == editor)
            field = b.field;
    if (field.isEmpty() || !ensureEditing()) {
        loadEditors(); // nothing to write into: the editor shows the row again
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(editor))
        adoKasaBanka->setValue(field, check->isChecked());
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        adoKasaBanka->setValue(field, edit->text());
    // The other editor of the same column follows.
    m_loading = true;
    // Copies the new value into the editor of the same column on the other tab. Typing in
    // edtKasaAdi updates edtBankaKartAdi, because both are bound to KASABANKAADI.
    for (const Bag& b : m_bags) {
        if (b.field != field || b.editor == editor)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(b.editor))
            edit->setText(adoKasaBanka->value(field).toString());
    }
    m_loading = false;
}

// Without a row every editor gets an empty QVariant, which shows as empty text or an unchecked
// box. A check box is checked when its value converts to a nonzero integer.
void TfrmKasaEkleDuzelt::loadEditors() {
    const bool row = hasRow();
    m_loading = true;
    for (const Bag& b : m_bags) {
        const QVariant v = row ? adoKasaBanka->value(b.field) : QVariant();
        if (auto* check = qobject_cast<QCheckBox*>(b.editor))
            check->setChecked(fnk_VarToIntDef(v, 0) != 0);
        else if (auto* edit = qobject_cast<QLineEdit*>(b.editor))
            edit->setText(v.toString());
    }
    m_loading = false;
}
