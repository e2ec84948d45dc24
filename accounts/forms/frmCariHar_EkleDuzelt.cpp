/*
 * Adds or edits one current-account movement row, links it to a transfer's counter row, and prints
 * its voucher. Each entry function first calls prepareForm and then opens up to four datasets: the
 * account (FDCariBul), the movement (ADOHareketCH), its counter rows (fdqBagliCariHar) and the
 * main row a counter row names (fdqAnaCariHarBul). It copies the movement into the editors and
 * runs the dialog modally. Saving writes the editors back into the row in edit, checks them, and
 * then either writes through saveRows or, for a transfer, prepares the counter row for the
 * transfer page, whose save writes both rows. On close, the row's keys are captured once into
 * m_held, guarded by m_closed, and unsaved edits are cancelled; fillOut hands those keys to the
 * caller.
 */
#include "accounts/forms/frmCariHar_EkleDuzelt.h"

#include "accounts/CariHareketKural.h"
#include "accounts/CariKayit.h"
#include "accounts/KasaBakiye.h"
#include "accounts/OdemeKodu.h"
#include "accounts/forms/CariHareketDuzelt.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"
#include "accounts/forms/frmCariSEC1.h"
#include "data/common/zvk_fonk.h"

#include "data/FonkDB.h"
#include "data/Kimlik.h"
#include "data/forms/frmError.h"
#include "data/forms/frmSystemLOG.h"
#include "data/zvk_fonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/grid/DateEditors.h"
#include "platform/grid/EditorWidths.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/locale/TypedAmount.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/SaveFileDialog.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

// Compared with ProgramInfo.programID: when equal, prepareForm hides the payment-kind radio and
// btnKaydetClick stores payment code 0 on a new row.
const QString kPendra4 = QStringLiteral("Pendra4");
const QString kCounterName = QStringLiteral("CariHareketEvrakNo");
// Relative path; loadReportTemplate appends it to AktifDizin.dir_Yazdir.
const QString kDekontTemplate = QStringLiteral("cari\\carihar-dekont1.fr3");
// A movement by its key, unless it is deleted.
const QString kCanliHareket = QStringLiteral("SILINDI <> #True and CARIHAREKETID = :CARIHAREKETID");

// An empty date editor shows blank: its minimum date stands for "no date".

// The columns shared by the main row and the counter rows, which name their main row.
QStringList hareketColumns() {
    // Counter rows name their main row through CIROANAHAREKETID, so that column is appended to the
    // shared movement columns.
    return girisparts::hareketSutunlari() + QStringList{QStringLiteral("CIROANAHAREKETID")};
}

// Built once on first use and kept for the process; the main row's fields include CIROANAHAREKETID
// so openAnaHareket and fnk_CHHAR_DUZELT can read it.
const FieldList& hareketFields() {
    static const FieldList f = girisparts::hareketAlanlari({QStringLiteral("CIROANAHAREKETID")});
    return f;
}

const FieldList& bagliFields() {
    // Keyed by CARIHAREKETID. Used both for the counter-row set and for the single main row found
    // from a counter row.
    static const FieldList f = fieldList(hareketColumns(), QStringLiteral("CARIHAREKETID"));
    return f;
}

// Read from the settings store on each call, so prepareForm picks up a changed format the next
// time the form opens.
QString tarihFormat() {
    return shell::ayarStore().tarihFormatiQt();
}

QString saatFormat() {
    return shell::ayarStore().saatFormatiQt();
}

// A null value or one that does not parse as a date-time becomes noDate, which the editor shows
// blank.
void setDateOrEmpty(QDateEdit* e, const QVariant& v) {
    const QDateTime dt = v.toDateTime();
    e->setDate(v.isNull() || !dt.isValid() ? platform::grid::noDate() : dt.date());
}

// Any date at or below noDate is written as a typed null QDateTime, so the column gets NULL rather
// than the minimum date; a real date becomes midnight of that day.
QVariant dateOrNull(const QDateEdit* e) {
    if (e->date() <= platform::grid::noDate())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return QDateTime(e->date(), QTime(0, 0));
}

// These three helpers pass 0, 0.0 and an empty string as the fallback to the fnk_VarTo*Def
// converters.
int intOf(const Query* q, const char* field) {
    return fnk_VarToIntDef(q->value(QString::fromLatin1(field)), 0);
}

double floatOf(const Query* q, const char* field) {
    return fnk_VarToFloatDef(q->value(QString::fromLatin1(field)), 0.0);
}

QString textOf(const Query* q, const char* field) {
    return fnk_VarToStrDef(q->value(QString::fromLatin1(field)), QString());
}

// A linked movement's read-only fields (date, operation, document, description, title, amount)
// from the dataset's row; all empty when `var` is false.
void hareketGoster(const Query* q, bool var, std::initializer_list<QLineEdit*> editors) {
    // The order of the texts must match the order of the editors passed. With var false the list
    // is empty, and QStringList::value gives an empty string for every index, which clears every
    // editor.
    const QStringList metinler =
        var ? QStringList{q->value(QStringLiteral("TARIH")).toDate().toString(tarihFormat()),
                          TFonkDB::fnk_IslemKoduText(intOf(q, "ISLEMKODU"), intOf(q, "ODEMEKODU"),
                                                     intOf(q, "HAREKETTURKODU")),
                          textOf(q, "EVRAKNO"),
                          textOf(q, "ACIKLAMA"),
                          textOf(q, "UNVAN"),
                          platform::locale::formatFloat(formhelpers::amountFormat(), floatOf(q, "TUTAR"))}
            : QStringList();
    // An initializer_list has no indexing, so a separate counter pairs each editor with its text.
    int i = 0;
    for (QLineEdit* editor : editors) {
        editor->setText(metinler.value(i));
        ++i;
    }
}

// The database-error dialog when the program has one, otherwise a plain message.
void showDbError(const DbError& e, const Query* q) {
    // formkit::named gives each query its object name in the constructor, so the message names the
    // dataset that failed.
    const QString who = q != nullptr ? QStringLiteral("Ado: ") + q->objectName() : QString();
    if (frmError != nullptr)
        frmError->showError({QStringLiteral("HATA : "), e.message(), who}, QString());
    else
        platform::dialogs::showMessage(QStringLiteral("HATA : ") + e.message(), DialogType::Error);
}

} // namespace

// Builds a frameless form of 760 by 560.
TfrmCariHar_EkleDuzelt::TfrmCariHar_EkleDuzelt(QWidget* parent) : QDialog(parent) {
    girisparts::cercevesizForm(this, "frmCariHar_EkleDuzelt", QStringLiteral("HAREKET EKLE/DÜZELT"), 760,
                               560);

    // Each query is parented to the dialog, so it is destroyed with it, and is named for
    // showDbError.
    const auto makeQuery = [this](const char* name) { return formkit::named(new Query(this), name); };
    FDCariBul = makeQuery("FDCariBul");
    ADOHareketCH = makeQuery("ADOHareketCH");
    // A row another user soft-deleted since it was read is not written over.
    ADOHareketCH->setCriteriaFields({QStringLiteral("SILINDI")});
    fdqBagliCariHar = makeQuery("fdqBagliCariHar");
    fdqAnaCariHarBul = makeQuery("fdqAnaCariHarBul");
    FDKasaBankaList = makeQuery("FDKasaBankaList");

    buildControls();
}

TfrmCariHar_EkleDuzelt::~TfrmCariHar_EkleDuzelt() = default;

// Return and Enter in a watched control act like Tab. In either amount editor they jump to the
// save button instead. Returning true consumes the key, so QDialog's default-button handling never
// sees it.
bool TfrmCariHar_EkleDuzelt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtTUTAR || watched == edtV_TUTAR)
                btnKaydet->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- static tables ---

int TfrmCariHar_EkleDuzelt::fnk_OdemeKoduOfIndex(int index) {
    // The radio buttons are built in odemeSekilleri order, so a button index is a list index; an
    // index outside the list yields -1.
    const QList<odemekodu::OdemeSekli>& sekiller = odemekodu::odemeSekilleri();
    return index >= 0 && index < sekiller.size() ? sekiller[index].kod : -1;
}

// A code not in the list maps to index 0, so setOdemeKodu checks the first button for it.
int TfrmCariHar_EkleDuzelt::fnk_IndexOfOdemeKodu(int odemeKodu) {
    const QList<odemekodu::OdemeSekli>& sekiller = odemekodu::odemeSekilleri();
    for (int i = 0; i < sekiller.size(); ++i)
        if (sekiller[i].kod == odemeKodu)
            return i;
    return 0;
}

QStringList TfrmCariHar_EkleDuzelt::fnk_IslemTuruCaptions(int odemeKodu) {
    // A code the choices cannot show reads as a plain debit or credit.
    const odemekodu::OdemeSekli* sekil = odemekodu::odemeSekli(odemeKodu);
    // A null entry falls back to kAcikHesap, so the dereference below has an entry to read.
    if (sekil == nullptr)
        sekil = odemekodu::odemeSekli(odemekodu::kAcikHesap);
    // The first caption labels rbBorc (ISLEMKODU 0) and the second labels rbAlacak (ISLEMKODU 1);
    // relabel relies on this order.
    return {sekil->borcIslemi, sekil->alacakIslemi};
}

// --- preparing, loading ---

void TfrmCariHar_EkleDuzelt::prepareForm() {
    // Reset so that the next close captures the row again; without it, a reused form would keep
    // the previous call's m_held.
    m_closed = false;
    m_held = tfCariHarInfo{};
    // Every dataset is closed so that nothing from an earlier call shows through when a load below
    // finds no row.
    for (Query* q : {FDCariBul, ADOHareketCH, fdqBagliCariHar, fdqAnaCariHarBul, FDKasaBankaList})
        q->close();
    // Both linked tabs start hidden; openBagliFor and openAnaHareket show them only when they find
    // rows.
    pgcHareket->setTabVisible(pgcHareket->indexOf(tabBagliHareketler), false);
    pgcHareket->setTabVisible(pgcHareket->indexOf(tabAnaHareket), false);
    pgcHareket->setCurrentWidget(tabCariHareket);
    showPage(tabGiris);
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_dbLookupLoad(lupPARABIRIMID);

    // Display settings.
    for (QDateEdit* e : {edtTARIH, edtODEMETARIHI, edtVADETARIHI, edtV_TARIH})
        e->setDisplayFormat(tarihFormat());
    edtSAAT->setDisplayFormat(saatFormat());
    // That edition enters plain debits and credits only.
    rgODEMEKODU->setVisible(ProgramInfo.programID != kPendra4);
    for (QLabel* l : {lblUNVAN, lblADRES1, lblSEHIR1, lblILCE1, lblTEL1, lblTEL2})
        l->clear();
    imgCariResim->clear();
}

void TfrmCariHar_EkleDuzelt::showPage(QWidget* page) {
    pgcMain->setCurrentWidget(page);
    if (page == tabGiris)
        edtTARIH->setFocus();
    else if (page == tabVirman)
        edtV_TARIH->setFocus();
}

// False when the open fails or the account does not exist. Callers ignore the result: showCari
// then clears the labels, and newMainRow stores CARIID 0.
bool TfrmCariHar_EkleDuzelt::loadCari(int cariId) {
    return girisparts::satirlariAc(FDCariBul, {.alanlar = girisparts::cariBilgiAlanlari(),
                                               .tablo = "CHKart",
                                               .kosul = QStringLiteral("CARIID = :CARIID"),
                                               .params = {{QStringLiteral("CARIID"), cariId}}}) &&
           !FDCariBul->isEmpty();
}

void TfrmCariHar_EkleDuzelt::showCari() {
    // The picture is loaded only when an account row is present and the picture form exists.
    const bool has = FDCariBul->isOpen() && !FDCariBul->isEmpty();
    lblUNVAN->setText(has ? textOf(FDCariBul, "UNVAN") : QString());
    lblADRES1->setText(has ? textOf(FDCariBul, "ADRES1") : QString());
    lblSEHIR1->setText(has ? textOf(FDCariBul, "SEHIR1") : QString());
    lblILCE1->setText(has ? textOf(FDCariBul, "ILCE1") : QString());
    lblTEL1->setText(has ? textOf(FDCariBul, "TEL1") : QString());
    lblTEL2->setText(has ? textOf(FDCariBul, "TEL2") : QString());
    imgCariResim->clear();
    if (!has || frmUploadResim == nullptr)
        return;
    QImage picture;
    try {
        frmUploadResim->fnk_ResimGoster(textOf(FDCariBul, "URLRESIM1"), QStringLiteral("cari"), picture);
    } catch (const std::exception&) {
        // An unreadable picture file leaves the frame empty; the movement does not need it.
    }
    if (!picture.isNull())
        imgCariResim->setPixmap(QPixmap::fromImage(picture));
}

// fnk_CHHAR_EKLE opens with id 0 to have the dataset open for append. The key name lets the
// dataset address the row on update. Field widths cap each editor at its column's size.
bool TfrmCariHar_EkleDuzelt::openHareket(int hareketId) {
    if (!girisparts::satirlariAc(ADOHareketCH, {.alanlar = hareketFields(),
                                                .tablo = "CARIHAREKET",
                                                .kosul = kCanliHareket,
                                                .params = {{QStringLiteral("CARIHAREKETID"), hareketId}},
                                                .anahtar = "CARIHAREKETID"}))
        return false;
    platform::grid::applyFieldWidths(*ADOHareketCH, {{edtEVRAKNO, QStringLiteral("EVRAKNO")},
                                                     {edtACIKLAMA, QStringLiteral("ACIKLAMA")},
                                                     {edtOZELKOD1, QStringLiteral("OZELKOD1")},
                                                     {edtOZELKOD2, QStringLiteral("OZELKOD2")},
                                                     {edtOZELKOD3, QStringLiteral("OZELKOD3")}});
    return true;
}

// The extra CIROANAHAREKETID <> 0 means id 0 matches nothing. A new main row therefore never picks
// up movements that have no main row.
void TfrmCariHar_EkleDuzelt::openBagliFor(int anaHareketId) {
    if (girisparts::satirlariAc(
            fdqBagliCariHar,
            {.alanlar = bagliFields(),
             .tablo = "CARIHAREKET",
             .kosul = QStringLiteral(
                 "SILINDI <> #True and CIROANAHAREKETID = :CIROANAHAREKETID and CIROANAHAREKETID <> 0"),
             .params = {{QStringLiteral("CIROANAHAREKETID"), anaHareketId}},
             .tekSatir = false,
             .anahtar = "CARIHAREKETID"}))
        platform::grid::applyFieldWidths(*fdqBagliCariHar, {{edtV_EVRAKNO, QStringLiteral("EVRAKNO")},
                                                            {edtV_ACIKLAMA, QStringLiteral("ACIKLAMA")}});
    // The counter-rows tab is shown only when at least one live counter row exists.
    const bool any = fdqBagliCariHar->isOpen() && !fdqBagliCariHar->isEmpty();
    pgcHareket->setTabVisible(pgcHareket->indexOf(tabBagliHareketler), any);
}

// The counter row under the cursor of "Bağlı Hareketler".
void TfrmCariHar_EkleDuzelt::showBagliHareket() {
    hareketGoster(fdqBagliCariHar, fdqBagliCariHar->isOpen() && !fdqBagliCariHar->isEmpty(),
                  {dbB_TARIH, dbB_ISLEMKODU, dbB_EVRAKNO, dbB_ACIKLAMA, dbB_UNVAN, dbB_TUTAR});
}

// Closed first so a previous main row is not shown when the current row is not a counter row.
void TfrmCariHar_EkleDuzelt::openAnaHareket() {
    fdqAnaCariHarBul->close();
    // Zero or less means the row is not a counter row, and no lookup is run.
    const int ciro = ADOHareketCH->isEmpty() ? 0 : intOf(ADOHareketCH, "CIROANAHAREKETID");
    bool found = false;
    if (ciro > 0) {
        found = girisparts::satirlariAc(fdqAnaCariHarBul,
                                        {.alanlar = bagliFields(),
                                         .tablo = "CARIHAREKET",
                                         .kosul = kCanliHareket,
                                         .params = {{QStringLiteral("CARIHAREKETID"), ciro}}}) &&
                !fdqAnaCariHarBul->isEmpty();
    }
    pgcHareket->setTabVisible(pgcHareket->indexOf(tabAnaHareket), found);
    hareketGoster(fdqAnaCariHarBul, found,
                  {dbA_TARIH, dbA_ISLEMKODU, dbA_EVRAKNO, dbA_ACIKLAMA, dbA_UNVAN, dbA_TUTAR});
}

// isEditing covers an appended row that is not yet posted, for which the dataset can still count
// as empty.
int TfrmCariHar_EkleDuzelt::mainCariId() const {
    return ADOHareketCH->isOpen() && (ADOHareketCH->isEditing() || !ADOHareketCH->isEmpty())
               ? intOf(ADOHareketCH, "CARIID")
               : 0;
}

// --- editors ---

int TfrmCariHar_EkleDuzelt::selectedOdemeKodu() const {
    // Returns 0 when no button is checked.
    for (int i = 0; i < rbOdeme.size(); ++i)
        if (rbOdeme[i]->isChecked())
            return fnk_OdemeKoduOfIndex(i);
    return 0;
}

void TfrmCariHar_EkleDuzelt::setOdemeKodu(int odemeKodu) {
    // Looking the index up again maps an unknown code to the first button's code, so the labels
    // match the button that ends up checked rather than the stored code.
    QRadioButton* rb = rbOdeme[fnk_IndexOfOdemeKodu(odemeKodu)];
    // Qt emits no toggle for a button that is already checked, so relabel is called directly in
    // that case.
    if (rb->isChecked())
        relabel(fnk_OdemeKoduOfIndex(fnk_IndexOfOdemeKodu(odemeKodu)));
    else
        rb->setChecked(true); // its toggle relabels
}

void TfrmCariHar_EkleDuzelt::rgODEMEKODUChange() {
    relabel(selectedOdemeKodu());
}

// The account panel starts hidden and is shown only for a cash or bank payment kind whose account
// list has rows; payments disable the due date.
void TfrmCariHar_EkleDuzelt::relabel(int odemeKodu) {
    pnlKasaBanka->setVisible(false);
    const QStringList captions = fnk_IslemTuruCaptions(odemeKodu);
    rbBorc->setText(captions[0]);
    rbAlacak->setText(captions[1]);
    const bool payment = odemekodu::kasaBankaOdemesi(odemeKodu);
    edtVADETARIHI->setEnabled(!payment);
    if (!payment)
        return;
    loadKasaBankaList(odemeKodu);
    // A stored payment keeps its kind on the screen even when its account is gone: going back to
    // "ÖDEME YOK" there would turn it into an open-account row at the next save.
    if ((!FDKasaBankaList->isOpen() || FDKasaBankaList->isEmpty()) && !m_yukleniyor) {
        // While the user is editing, a payment kind with no accounts to choose falls back to code
        // 0; its toggle relabels again with code 0, which is not a payment.
        setOdemeKodu(0);
        return;
    }
    pnlKasaBanka->setVisible(true);
}

// m_yukleniyor keeps relabel from resetting the payment kind while a stored row is shown. The
// payment code is set before the account key because relabel reloads the account list that the key
// must be found in. The m_gosterilen* fields record what was shown so that editorsToRow writes
// back only what the user changed.
void TfrmCariHar_EkleDuzelt::editorsFromRow() {
    const Query* q = ADOHareketCH;
    m_yukleniyor = true;
    edtTARIH->setDate(q->value(QStringLiteral("TARIH")).toDate());
    edtSAAT->setTime(q->value(QStringLiteral("SAAT")).toDateTime().time());
    edtEVRAKNO->setText(textOf(q, "EVRAKNO"));
    edtACIKLAMA->setText(textOf(q, "ACIKLAMA"));
    m_gosterilenTutar = platform::locale::formatFloat(formhelpers::amountFormat(), floatOf(q, "TUTAR"));
    edtTUTAR->setText(m_gosterilenTutar);
    lupPARABIRIMID->setKeyValue(textOf(q, "PARABIRIMID"));
    lblParaBirimi->setText(textOf(q, "PARABIRIMID"));
    (intOf(q, "ISLEMKODU") == 0 ? rbBorc : rbAlacak)->setChecked(true);
    setDateOrEmpty(edtODEMETARIHI, q->value(QStringLiteral("ODEMETARIHI")));
    setOdemeKodu(intOf(q, "ODEMEKODU"));
    lupKASABANKAID->setKeyValue(intOf(q, "KASABANKAID"));
    edtOZELKOD1->setText(textOf(q, "OZELKOD1"));
    edtOZELKOD2->setText(textOf(q, "OZELKOD2"));
    edtOZELKOD3->setText(textOf(q, "OZELKOD3"));
    setDateOrEmpty(edtVADETARIHI, q->value(QStringLiteral("VADETARIHI")));
    cbVADEUYARIVER->setChecked(q->value(QStringLiteral("VADEUYARIVER")).toBool());
    edtGUNONCEUYAR->setValue(intOf(q, "GUNONCEUYAR"));
    m_gosterilenOdemeKodu = selectedOdemeKodu();
    m_gosterilenKasaBanka = lupKASABANKAID->keyValue();
    m_yukleniyor = false;
}

// Puts the editors into the row the form holds (in edit); the reader's message when the amount is
// no number, "" otherwise.
QString TfrmCariHar_EkleDuzelt::editorsToRow() {
    Query* q = ADOHareketCH;
    q->setValue(QStringLiteral("TARIH"), QDateTime(edtTARIH->date(), QTime(0, 0)));
    // SAAT keeps its stored date part and takes only the time from the editor; a row without a
    // valid SAAT takes the entry date instead.
    const QDateTime saat = q->value(QStringLiteral("SAAT")).toDateTime();
    q->setValue(QStringLiteral("SAAT"),
                QDateTime(saat.isValid() ? saat.date() : edtTARIH->date(), edtSAAT->time()));
    q->setValue(QStringLiteral("EVRAKNO"), edtEVRAKNO->text().trimmed());
    q->setValue(QStringLiteral("ACIKLAMA"), edtACIKLAMA->text());
    // The amount is read back only when the user changed it: the text shown is rounded to the
    // amount format, and 10.0049 must not come back as 10,00.
    QString tutarHatasi;
    if (edtTUTAR->text() != m_gosterilenTutar) {
        // The parsed value is written even on error; btnKaydetClick stops on the returned message
        // before anything is saved.
        const platform::locale::TypedAmount tutar = platform::locale::readTypedAmount(edtTUTAR->text());
        tutarHatasi = tutar.error;
        q->setValue(QStringLiteral("TUTAR"), tutar.value);
    }
    const QVariant pb = lupPARABIRIMID->keyValue();
    // An empty lookup leaves the stored currency as it is.
    if (pb.isValid() && !pb.toString().isEmpty())
        q->setValue(QStringLiteral("PARABIRIMID"), pb.toString());
    // Mirrors the rule editorsFromRow reads: 1 for credit, 0 for debit.
    q->setValue(QStringLiteral("ISLEMKODU"), rbAlacak->isChecked() ? 1 : 0);
    // The payment code and its account change only when the user changed them: a code the radio
    // cannot show, or an account the list no longer holds, stays as stored.
    const bool odemeDegisti = selectedOdemeKodu() != m_gosterilenOdemeKodu;
    if (odemeDegisti)
        q->setValue(QStringLiteral("ODEMEKODU"), selectedOdemeKodu());
    // The payment date, due date and flags are always written; only the amount, payment code and
    // account are guarded.
    q->setValue(QStringLiteral("ODEMETARIHI"), dateOrNull(edtODEMETARIHI));
    // The account is the lookup's own value, never wherever the list's cursor stands.
    if (odemeDegisti || lupKASABANKAID->keyValue() != m_gosterilenKasaBanka)
        q->setValue(QStringLiteral("KASABANKAID"), fnk_VarToIntDef(lupKASABANKAID->keyValue(), 0));
    q->setValue(QStringLiteral("OZELKOD1"), edtOZELKOD1->text());
    q->setValue(QStringLiteral("OZELKOD2"), edtOZELKOD2->text());
    q->setValue(QStringLiteral("OZELKOD3"), edtOZELKOD3->text());
    q->setValue(QStringLiteral("VADETARIHI"), dateOrNull(edtVADETARIHI));
    q->setValue(QStringLiteral("VADEUYARIVER"), cbVADEUYARIVER->isChecked());
    q->setValue(QStringLiteral("GUNONCEUYAR"), edtGUNONCEUYAR->value());
    return tutarHatasi;
}

// Date, document number, description and title come from the counter row; the operation and amount
// come from the main row, because the counter row mirrors it.
void TfrmCariHar_EkleDuzelt::virmanEditorsFromRow() {
    const Query* q = fdqBagliCariHar;
    edtV_TARIH->setDate(q->value(QStringLiteral("TARIH")).toDate());
    edtV_EVRAKNO->setText(textOf(q, "EVRAKNO"));
    edtV_ACIKLAMA->setText(textOf(q, "ACIKLAMA"));
    edtV_UNVAN->setText(textOf(q, "UNVAN"));
    // The counter row goes the other way.
    const int islem = intOf(ADOHareketCH, "ISLEMKODU") == 0 ? 1 : 0;
    edtV_ISLEMKODU->setText(TFonkDB::fnk_IslemKoduText(islem, 0, 0));
    edtV_TUTAR->setText(
        platform::locale::formatFloat(formhelpers::amountFormat(), floatOf(ADOHareketCH, "TUTAR")));
}

// Only these three fields are edited here; the account comes from btnVirmanCariSecClick and the
// rest from karsiHareketKayitOncesi.
void TfrmCariHar_EkleDuzelt::virmanEditorsToRow() {
    Query* q = fdqBagliCariHar;
    q->setValue(QStringLiteral("TARIH"), QDateTime(edtV_TARIH->date(), QTime(0, 0)));
    q->setValue(QStringLiteral("EVRAKNO"), edtV_EVRAKNO->text().trimmed());
    q->setValue(QStringLiteral("ACIKLAMA"), edtV_ACIKLAMA->text());
}

// --- out record and closing ---

void TfrmCariHar_EkleDuzelt::captureHeld() {
    // Cleared first so that a closed or empty dataset hands zeros and a null date to the caller.
    m_held = tfCariHarInfo{};
    if (!ADOHareketCH->isOpen() || (!ADOHareketCH->isEditing() && ADOHareketCH->isEmpty()))
        return;
    m_held.ch_CariID = intOf(ADOHareketCH, "CARIID");
    // A row still in Insert has no stored id yet, and dropPending cancels it right after, so the
    // id is reported as 0.
    m_held.ch_CariHareketID =
        ADOHareketCH->state() == Query::State::Insert ? 0 : intOf(ADOHareketCH, "CARIHAREKETID");
    m_held.ch_IslemKodu = intOf(ADOHareketCH, "ISLEMKODU");
    m_held.ch_Tarih = ADOHareketCH->value(QStringLiteral("TARIH")).toDateTime();
}

// An unsaved new row or counter row is dropped.
void TfrmCariHar_EkleDuzelt::dropPending() {
    // Only rows in edit or insert are cancelled; rows already posted are not touched.
    for (Query* q : {ADOHareketCH, fdqBagliCariHar})
        if (q->isOpen() && q->isEditing())
            q->cancel();
}

// Capture must come before dropPending, since cancel discards the values being read. m_closed
// stops showModalForm from capturing a second time after done.
void TfrmCariHar_EkleDuzelt::done(int r) {
    if (!m_closed) {
        captureHeld();
        dropPending();
        m_closed = true;
    }
    QDialog::done(r);
}

void TfrmCariHar_EkleDuzelt::btnKapatClick() {
    reject();
}

// The block after execModal covers a close that did not go through done; m_closed keeps it from
// repeating the capture done already made.
void TfrmCariHar_EkleDuzelt::showModalForm() {
    showPage(tabGiris);
    platform::dialogs::execModal(this);
    if (!m_closed) {
        captureHeld();
        dropPending();
        m_closed = true;
    }
}

void TfrmCariHar_EkleDuzelt::fillOut(tfCariHarInfo& out) const {
    out.ch_CariID = m_held.ch_CariID;
    out.ch_CariHareketID = m_held.ch_CariHareketID;
    out.ch_IslemKodu = m_held.ch_IslemKodu;
    out.ch_Tarih = m_held.ch_Tarih;
}

// --- entry functions ---

void TfrmCariHar_EkleDuzelt::fnk_CHHAR_EKLE(int vCariID, tfCariHarInfo& out) {
    // The account is loaded before newMainRow because newMainRow reads CARIID and UNVAN from
    // FDCariBul. openBagliFor(0) leaves the counter-rows tab hidden.
    prepareForm();
    loadCari(vCariID);
    showCari();
    if (!openHareket(0))
        return;
    openBagliFor(0);
    openAnaHareket();
    newMainRow();
    editorsFromRow();
    showModalForm();
    fillOut(out);
}

void TfrmCariHar_EkleDuzelt::fnk_CHHAR_DUZELT(int vHareketID, tfCariHarInfo& out) {
    // This entry never fills out; m_held stays available for a later fillOut.
    Q_UNUSED(out)
    prepareForm();
    if (!openHareket(vHareketID))
        return;
    // A counter row is not edited itself; on a yes, the form reopens on the main row it names, and
    // on a no, it returns with nothing shown.
    if (!ADOHareketCH->isEmpty() && intOf(ADOHareketCH, "CIROANAHAREKETID") > 0) {
        if (!evetMi(QStringLiteral(
                "Ciro / Virman yapılmış hareket düzeltilemez+\rAna Kayıdı Düzeltmek İstiyor musunuz?.\r")))
            return;
        if (!openHareket(intOf(ADOHareketCH, "CIROANAHAREKETID")))
            return;
    }
    // Covers an id that matches no live row, including a main row deleted since it was referenced.
    if (ADOHareketCH->isEmpty()) {
        platform::dialogs::showMessage(QStringLiteral("Kayıt Bulunamadı"), DialogType::Warning);
        return;
    }
    loadCari(intOf(ADOHareketCH, "CARIID"));
    openBagliFor(intOf(ADOHareketCH, "CARIHAREKETID"));
    openAnaHareket();
    showCari();
    editorsFromRow();
    showModalForm();
}

void TfrmCariHar_EkleDuzelt::fnk_CharDekontYazdir(int vHareketID, int vCariID, tfCariHarInfo& out) {
    Q_UNUSED(out)
    prepareForm();
    loadCari(vCariID);
    // Prints the voucher without showing the dialog; an id with no live row prints nothing.
    if (!openHareket(vHareketID) || ADOHareketCH->isEmpty())
        return;
    actOnizlemeClick();
}

// --- new row, account choice, numbering ---

void TfrmCariHar_EkleDuzelt::newMainRow() {
    // The rule functions fill the new row's defaults with the default currency source, give it a
    // fresh reference number, and set the title from the loaded account, or an empty title with
    // CARIID 0 when none is loaded.
    Query& q = *ADOHareketCH;
    q.append();
    carihareket::kural6_YeniSatir(q, carihareket::ParaBirimiKaynagi::Varsayilan);
    carihareket::kural3_RefNo(q);
    const bool has = !FDCariBul->isEmpty();
    q.setValue(QStringLiteral("CARIID"), has ? intOf(FDCariBul, "CARIID") : 0);
    carihareket::kural4_Unvan(q, has ? textOf(FDCariBul, "UNVAN") : QString());
}

// The account picker in single mode; true with the picker's current row chosen.
static bool cariSecildi() {
    // info is not read afterwards; the choice is taken from the picker's dataset at its current
    // row.
    tfCariInfo info;
    shell::appForm(frmCariSEC1, "frmCariSEC1")->fnk_CariSEC(QString(), false, info);
    return frmCariSEC1->cbSecimOK->isChecked() && frmCariSEC1->adoCariSEC->isOpen() &&
           !frmCariSEC1->adoCariSEC->isEmpty();
}

void TfrmCariHar_EkleDuzelt::btnCariSecClick() {
    if (!ADOHareketCH->isOpen() || !cariSecildi())
        return;
    const Query* secim = frmCariSEC1->adoCariSEC;
    try {
        // A posted row is put into edit so that the new account joins the pending save rather than
        // being written now.
        if (!ADOHareketCH->isEditing())
            ADOHareketCH->edit();
        ADOHareketCH->setValue(QStringLiteral("CARIID"), intOf(secim, "CARIID"));
        ADOHareketCH->setValue(QStringLiteral("UNVAN"), textOf(secim, "UNVAN"));
        // The account's currency is copied only when the row has none, so an entered currency is
        // kept.
        if (textOf(ADOHareketCH, "PARABIRIMID").isEmpty()) {
            ADOHareketCH->setValue(QStringLiteral("PARABIRIMID"), textOf(secim, "JNCBky_PARABIRIMID"));
            lupPARABIRIMID->setKeyValue(textOf(ADOHareketCH, "PARABIRIMID"));
            lblParaBirimi->setText(textOf(ADOHareketCH, "PARABIRIMID"));
        }
    } catch (const DbError& e) {
        showDbError(e, ADOHareketCH);
        return;
    }
    // Reloads the account so that the labels and picture follow the new choice.
    loadCari(intOf(ADOHareketCH, "CARIID"));
    showCari();
    edtTARIH->setFocus();
}

void TfrmCariHar_EkleDuzelt::btnVirmanCariSecClick() {
    // Works only while the counter row is in edit, that is, after prepareCounterRow on the
    // transfer page.
    if (!fdqBagliCariHar->isOpen() || !fdqBagliCariHar->isEditing() || !cariSecildi())
        return;
    const Query* secim = frmCariSEC1->adoCariSEC;
    if (intOf(secim, "CARIID") == intOf(ADOHareketCH, "CARIID")) {
        platform::dialogs::showMessage(QStringLiteral("VİRMAN YAPILACAK CARİ ile ASIL CARİ FARKLI OLMALI"),
                                       DialogType::Warning);
        return;
    }
    fdqBagliCariHar->setValue(QStringLiteral("CARIID"), intOf(secim, "CARIID"));
    fdqBagliCariHar->setValue(QStringLiteral("UNVAN"), textOf(secim, "UNVAN"));
    edtV_UNVAN->setText(textOf(secim, "UNVAN"));
}

// The ellipsis numbers an empty document number now, as rule 2 would at posting.
static void evrakNoVer(Query* row, QLineEdit* editor) {
    // Runs only for an empty editor on an open row that is in edit or has a current row.
    if (!editor->text().trimmed().isEmpty() || !row->isOpen() || (!row->isEditing() && row->isEmpty()))
        return;
    try {
        if (!row->isEditing())
            row->edit();
        // The field is cleared so that kural2_EvrakNo sees it empty and assigns a number, which is
        // then copied to the editor.
        row->setValue(QStringLiteral("EVRAKNO"), QString());
        carihareket::kural2_EvrakNo(*row);
        editor->setText(textOf(row, "EVRAKNO"));
    } catch (const DbError& e) {
        showDbError(e, row);
    }
}

void TfrmCariHar_EkleDuzelt::btnEvrakNoClick() {
    evrakNoVer(ADOHareketCH, edtEVRAKNO);
}

void TfrmCariHar_EkleDuzelt::btnVirmanEvrakNoClick() {
    evrakNoVer(fdqBagliCariHar, edtV_EVRAKNO);
}

void TfrmCariHar_EkleDuzelt::loadKasaBankaList(int kasaBankaTuru) {
    // A failed open closes the list, so reloadItems below leaves the lookup with no items.
    if (!girisparts::kasaBankaListesiAc(FDKasaBankaList, {.kasaBankaTuru = kasaBankaTuru}))
        FDKasaBankaList->close();
    lupKASABANKAID->reloadItems();
    // One item per list row: the name with the balance in the amount format and its currency.
    if (!FDKasaBankaList->isOpen())
        return;
    // The cursor is saved and restored because the loop walks the whole list.
    const int kept = FDKasaBankaList->recNo();
    int item = 0;
    // The item count also bounds the loop, in case the lookup holds fewer items than the list has
    // rows.
    for (FDKasaBankaList->first(); !FDKasaBankaList->eof() && item < lupKASABANKAID->count();
         FDKasaBankaList->next(), ++item)
        lupKASABANKAID->setItemText(
            item, textOf(FDKasaBankaList, "KASABANKAADI") + QStringLiteral("   ") +
                      platform::locale::formatFloat(formhelpers::amountFormat(),
                                                    floatOf(FDKasaBankaList, "TT_KalanTutar")) +
                      QLatin1Char(' ') + textOf(FDKasaBankaList, "TT_PARABIRIMID"));
    FDKasaBankaList->setRecNo(kept);
}

// --- save ---

void TfrmCariHar_EkleDuzelt::btnKaydetClick() {
    // Nothing to save when no dataset is open, or when it is neither in edit nor has a current
    // row.
    if (!ADOHareketCH->isOpen() || (!ADOHareketCH->isEditing() && ADOHareketCH->isEmpty()))
        return;
    try {
        if (!ADOHareketCH->isEditing())
            ADOHareketCH->edit();
    } catch (const DbError& e) {
        showDbError(e, ADOHareketCH);
        return;
    }
    // Editors are copied first so that every check below reads the entered values. The amount's
    // parse error is reported only after the account and payment checks.
    const QString tutarHatasi = editorsToRow();
    // That edition has no payment kinds: a new row is a plain debit or credit.
    if (ProgramInfo.programID == kPendra4 && ADOHareketCH->state() == Query::State::Insert)
        ADOHareketCH->setValue(QStringLiteral("ODEMEKODU"), 0);

    const int odeme = intOf(ADOHareketCH, "ODEMEKODU");
    const bool payment = odemekodu::kasaBankaOdemesi(odeme);
    // The checks run in this order: account chosen, payment date, payment account set, payment
    // account still exists, amount parses, amount in range. The first that fails shows its message
    // and leaves the row in edit.
    if (intOf(ADOHareketCH, "CARIID") == 0) {
        platform::dialogs::showMessage(QStringLiteral("HATA: Cari Hesap Seçilmemiş. Lütfen Bir Cari Seçin."),
                                       DialogType::Warning);
        return;
    }
    if (payment && ADOHareketCH->value(QStringLiteral("ODEMETARIHI")).isNull()) {
        platform::dialogs::showMessage(QStringLiteral("HATA: Odeme Tarihi Girilmemiş."), DialogType::Warning);
        return;
    }
    // Mended: a bank or card payment must name its account as a cash payment does.
    if (payment && intOf(ADOHareketCH, "KASABANKAID") == 0) {
        // For any payment code, odemeSekli gives the entry whose hesapTuru names the kind of
        // account missing.
        const QString which = odemekodu::odemeSekli(odeme)->hesapTuru;
        platform::dialogs::showMessage(QStringLiteral("HATA: ") + which + QStringLiteral(" seçilmemiş."),
                                       DialogType::Warning);
        return;
    }
    if (payment && !carihareket::kasaBankaBul(intOf(ADOHareketCH, "KASABANKAID"))) {
        platform::dialogs::showMessage(
            QStringLiteral("HATA: Bu ödemenin kasa/banka hesabı bulunamadı.\rÖdeme yerini ya da ödeme "
                           "şeklini değiştirerek kaydedin."),
            DialogType::Warning);
        return;
    }
    if (!tutarHatasi.isEmpty()) {
        platform::dialogs::showMessage(tutarHatasi, DialogType::Warning);
        return;
    }
    // amountError checks the stored value, which covers an amount left unchanged from the loaded
    // row.
    if (const QString hata = platform::locale::amountError(floatOf(ADOHareketCH, "TUTAR")); !hata.isEmpty()) {
        platform::dialogs::showMessage(hata, DialogType::Warning);
        return;
    }

    // A transfer is not written here: the main row stays in edit until the transfer page saves
    // both rows together.
    if (odeme == odemekodu::kVirman) {
        // The two rows are written together by the transfer page's " KAYDET".
        if (!prepareCounterRow())
            return;
        virmanEditorsFromRow();
        showPage(tabVirman);
        return;
    }
    // Read before saving, because saveRows(false) removes a former transfer's counter rows; the
    // message below tells the user.
    const bool hadCounterRows = fdqBagliCariHar->isOpen() && !fdqBagliCariHar->isEmpty();
    if (!saveRows(false))
        return;
    // Reopened so the counter-rows tab reflects the rows now stored.
    openBagliFor(intOf(ADOHareketCH, "CARIHAREKETID"));
    if (hadCounterRows)
        platform::dialogs::showMessage(QStringLiteral("Virman / Ciro Karşı Hesap Silindi"),
                                       DialogType::Information);
    showPage(tabSonuc);
}

// Opens the counter-row set if it is closed, then puts its first row into edit, or appends one
// with CARIID 0 so that btnVirmanKaydetClick insists on an account being chosen.
bool TfrmCariHar_EkleDuzelt::prepareCounterRow() {
    Query* c = fdqBagliCariHar;
    try {
        if (!c->isOpen())
            openBagliFor(intOf(ADOHareketCH, "CARIHAREKETID"));
        if (!c->isOpen())
            return false;
        if (!c->isEditing()) {
            if (!c->isEmpty()) {
                c->edit();
            } else {
                c->append();
                c->setValue(QStringLiteral("CARIID"), 0);
                carihareket::karsiHareketYeniSatir(*c, intOf(ADOHareketCH, "CARIHAREKETID"),
                                                   textOf(ADOHareketCH, "UNVAN"),
                                                   textOf(ADOHareketCH, "PARABIRIMID"));
            }
        }
        // Mended: the counter row is in the main row's currency, not the default one.
        carihareket::karsiHareketKayitOncesi(*c, *ADOHareketCH);
    } catch (const DbError& e) {
        showDbError(e, c);
        return false;
    }
    return true;
}

void TfrmCariHar_EkleDuzelt::btnVirmanKaydetClick() {
    // Both rows must be in edit, which prepareCounterRow and btnKaydetClick leave them in.
    if (!fdqBagliCariHar->isOpen() || !fdqBagliCariHar->isEditing() || !ADOHareketCH->isEditing())
        return;
    virmanEditorsToRow();
    const int karsi = intOf(fdqBagliCariHar, "CARIID");
    if (karsi == 0) {
        platform::dialogs::showMessage(QStringLiteral("VİRMAN YAPILACAK CARİ KART YOK"), DialogType::Warning);
        return;
    }
    if (karsi == intOf(ADOHareketCH, "CARIID")) {
        platform::dialogs::showMessage(QStringLiteral("VİRMAN YAPILACAK CARİ ile ASIL CARİ FARKLI OLMALI"),
                                       DialogType::Warning);
        return;
    }
    if (saveRows(true))
        showPage(tabSonuc);
}

// One transaction: the main row, the card stamp, and either the counter row of a transfer or the
// removal of a former transfer's counter rows. On any failure nothing is left in the table and the
// form holds its rows in edit as they were.
bool TfrmCariHar_EkleDuzelt::saveRows(bool withCounter) {
    carikayit::HareketKaydi kayit;
    kayit.hareket = ADOHareketCH;
    // The account's own title is used when the account is loaded; otherwise the row's stored title
    // is used.
    kayit.kartUnvan = FDCariBul->isEmpty() ? textOf(ADOHareketCH, "UNVAN") : textOf(FDCariBul, "UNVAN");
    kayit.yeniReferans = true;
    kayit.karsi = fdqBagliCariHar;
    kayit.karsiHareket = withCounter ? carikayit::KarsiHareket::Kaydet : carikayit::KarsiHareket::Sil;
    // The callbacks let the save reopen the main row and its counter rows by the main id once they
    // are written.
    kayit.hareketiYenidenAc = [this](int anaId) { openHareket(anaId); };
    kayit.karsiyiYenidenAc = [this](int anaId) { openBagliFor(anaId); };
    kayit.kayitLogu = true;
    const carikayit::Sonuc sonuc = carikayit::hareketKaydet(kayit);
    // Gosterildi means a message was already shown, so only Reddedildi and Hata show the error
    // here, naming the dataset the result gives.
    switch (sonuc.durum) {
    case carikayit::Durum::Kaydedildi:
        return true;
    case carikayit::Durum::Reddedildi:
    case carikayit::Durum::Hata:
        showDbError(DbError(sonuc.mesaj), sonuc.veri);
        return false;
    case carikayit::Durum::Gosterildi:
        return false;
    }
    // Reached only for a value outside the listed cases; it counts as not saved.
    return false;
}

void TfrmCariHar_EkleDuzelt::btnAnaHareketGitClick() {
    if (!fdqAnaCariHarBul->isOpen() || fdqAnaCariHarBul->isEmpty())
        return;
    if (!evetMi(QStringLiteral("Bağlı Hareket Kaydına Geçiş Yapılacak.\rDevam etmek istiyor musunuz?\r")))
        return;
    // The statement's edit reuses this form: close it first, then open the main row in it, and keep
    // what this call returns to its own caller.
    const int anaId = intOf(fdqAnaCariHarBul, "CARIHAREKETID");
    reject();
    // hareketduzelt::duzelt reuses this form, and its prepareForm and close overwrite m_held; the
    // saved copy is put back, and m_closed stays true so that this call's own closing code does
    // not capture again.
    const tfCariHarInfo held = m_held;
    hareketduzelt::duzelt(anaId);
    m_held = held;
    m_closed = true;
}

// --- print ---

void TfrmCariHar_EkleDuzelt::registerReportDatasets() {
    // Both report objects get the same two datasets under the names the template uses, so preview
    // and PDF print the same rows.
    for (platform::report::Report* r : {FrmYazdirDizayn->frxReport1, FrmYazdirDizayn->frxReportTemp}) {
        r->registerDataset(QStringLiteral("carihar_dekont_cari"), FDCariBul);
        r->registerDataset(QStringLiteral("carihar_dekont"), ADOHareketCH);
    }
}

void TfrmCariHar_EkleDuzelt::loadReportTemplate(bool temp) {
    // The PDF path loads into the temporary report, so the main report's loaded template is left
    // as it is.
    platform::report::Report* r = temp ? FrmYazdirDizayn->frxReportTemp : FrmYazdirDizayn->frxReport1;
    FrmYazdirDizayn->frxLoadFromFile(r, AktifDizin.dir_Yazdir + kDekontTemplate);
    registerReportDatasets();
}

void TfrmCariHar_EkleDuzelt::actOnizlemeClick() {
    if (FrmYazdirDizayn == nullptr)
        return;
    loadReportTemplate(false);
    FrmYazdirDizayn->fnk_Preview(false, QString());
}

// An empty name asks the user for one; cancelling that question returns false without printing.
bool TfrmCariHar_EkleDuzelt::actPdfKaydetClick(const QString& pdfFileName) {
    if (FrmYazdirDizayn == nullptr)
        return false;
    QString fileName = pdfFileName;
    if (fileName.isEmpty())
        fileName = shell::askSaveFileName(QStringLiteral("PDF Olarak Kaydet"), QStringLiteral("pdf"),
                                          QStringLiteral("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return false;
    loadReportTemplate(true);
    return FrmYazdirDizayn->fnk_PdfKaydet(fileName);
}
