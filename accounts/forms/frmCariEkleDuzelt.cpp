/*
 * Adds or edits one account card in a modal, borderless dialog, and can also enter an opening
 * balance for it and show its balances. fnk_ShowForm loads the card row into fdCariKart, fills the
 * editors through fillControls, runs the dialog, and returns the card's id, title and address. The
 * editors write into that row through editCard as the user types, and m_filling stops those writes
 * while the code itself fills the editors. Saving goes through postCard to carikayit::kartKaydet.
 * The opening balance opens fdHareketCH with no rows, appends one and saves it through
 * carikayit::devirKaydet, while hsbCariBakiye holds per-currency totals whose calculated fields
 * calcBakiyeFields fills.
 */
#include "accounts/forms/frmCariEkleDuzelt.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "accounts/CariHareketKural.h"
#include "accounts/CariKayit.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"

#include "data/FonkDB.h"
#include "data/VergiNoKontrol.h"
#include "data/common/zvk_fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/EditorWidths.h"
#include "platform/grid/GridView.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/TypedAmount.h"
#include "platform/report/Report.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <stdexcept>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

// The group type is passed both to the group list query and to the group editor, so both work on
// the same kind of group.
const QString kGrupTurKodu = QLatin1String(cariarama::kGrupTurKodu);

// The card's columns: what the entry forms read of an account, then the rest. The cashier and web
// passwords are left out on purpose.
const FieldList& cariKartFields() {
    static const QStringList geriKalan = {"CARI_ICON_INDEX",
                                          "ANACARIID",
                                          "YETKILI",
                                          "SILINDI",
                                          "LASTUPDATE_HAREKET",
                                          "SILINDI_TARIHSAAT",
                                          "DEFAULTODEMEKODU",
                                          "DEFAULTKASABANKAID",
                                          "DEFAULTDEPOID",
                                          "DEFAULTKASABANKAADI",
                                          "DEFAULTDEPOADI",
                                          "PERAKENDECARI",
                                          "GRUP_ID1",
                                          "GRUPADI1",
                                          "OZELKOD1",
                                          "OZELKOD2",
                                          "OZELKOD3",
                                          "CARI_WEBICON_INDEX",
                                          "KASIYER_USERNAME",
                                          "MULKCARITURKODU",
                                          "KARTTURID",
                                          "DEVIRCARIHESABI",
                                          "MERSISNO",
                                          "HIZMETNO",
                                          "TICSICILNO",
                                          "WEBSITESI",
                                          "ADI",
                                          "SOYADI",
                                          "WEB_USERNAME",
                                          "WEB_KULLANIMACIK",
                                          "EXCELDENGELDI",
                                          "BANKAADI_SUBE",
                                          "BANKA_IBAN",
                                          "BANKA_HESAPNO",
                                          "POSTAKODU"};
    // Built once, on the first call, and shared by every later load; the entry columns come first,
    // then the remaining columns, with CARIID as the second argument.
    static const FieldList fields =
        fieldList(girisparts::cariBilgiSutunlari() + geriKalan, QStringLiteral("CARIID"));
    return fields;
}

// The movement row used by the opening balance, built once like the card's list, with
// CARIHAREKETID as the second argument.
const FieldList& hareketFields() {
    static const FieldList fields = fieldList(
        {"REF_NO",   "CARIHAREKETID", "CARIID",       "TARIH",       "ACIKLAMA",       "BORC",
         "ALACAK",   "ISLEMKODU",     "ODEMEKODU",    "EVRAKNO",     "HAREKETTURKODU", "TUTAR",
         "OZELKOD1", "OZELKOD2",      "OZELKOD3",     "SAAT",        "KASABANKAID",    "STOKID",
         "UNVAN",    "PARABIRIMID",   "VADEUYARIVER", "GUNONCEUYAR", "VADETARIHI",     "KASABANKAADI"},
        "CARIHAREKETID");
    return fields;
}

// The columns fnkCtrl_Field may compare; only these names ever reach the statement text.
bool isCheckedColumn(const QString& fieldName) {
    // The match is exact and case-sensitive, so "unvan" is refused and the check returns nothing.
    static const QStringList columns{QStringLiteral("CHKODUTXT"), QStringLiteral("UNVAN"),
                                     QStringLiteral("TCKIMLIK"), QStringLiteral("VERGINO")};
    return columns.contains(fieldName);
}

const QString kZatenKayitli = QStringLiteral(" İsimli Cari Kart ZATEN Kaydedilmiş!");
const QString kDuzeltSoru = QStringLiteral("BU KAYDI DÜZELTMEK İSTER MİSİNİZ?");

// The question shows "\r" line breaks; for example CHKODUTXT, "120" and the found title "ABC" give
// "Kodu :120 \rABC İsimli Cari Kart ZATEN Kaydedilmiş!\rBU KAYDI DÜZELTMEK İSTER MİSİNİZ?". For
// UNVAN the message starts straight from the found title.
QString duplicateQuestion(const QString& fieldName, const QString& value, const QString& foundTitle) {
    const QString cr = QStringLiteral("\r");
    const QString tail = foundTitle + kZatenKayitli + cr + kDuzeltSoru;
    if (fieldName == QLatin1String("CHKODUTXT"))
        return QStringLiteral("Kodu :") + value + QStringLiteral(" ") + cr + tail;
    if (fieldName == QLatin1String("TCKIMLIK"))
        return QStringLiteral("TCKimlik :") + value + QStringLiteral(" ") + cr + tail;
    if (fieldName == QLatin1String("VERGINO"))
        return QStringLiteral("Vergi No :") + value + cr + tail;
    return tail;
}

// A column the query lacks gives an empty string rather than an error, so callers need not check
// which columns are present.
QString textOf(const Query* q, const QString& field) {
    return q->hasField(field) ? q->value(field).toString() : QString();
}

// A missing column and a value that cannot be read as a number both give 0.0.
double numberOf(const Query* q, const QString& field) {
    return q->hasField(field) ? fnk_VarToFloatDef(q->value(field), 0.0) : 0.0;
}

// The cell phone editor keeps only the digits (the mask's literals are not stored).
QString digitsOf(const QString& text) {
    // For example "(532) 123 45 67" gives "5321234567".
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

} // namespace

TfrmCariEkleDuzelt::TfrmCariEkleDuzelt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCariEkleDuzelt"));
    setWindowTitle(QStringLiteral("Cari Kart Ekle/Düzelt"));
    // A borderless pop-up: its own title bar moves it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(760, 560);

    // The card, the group list, the opening-balance movement and the balance totals each get their
    // own query.
    fdCariKart = formkit::named(new Query(this), "fdCariKart");
    adoGrupList = formkit::named(new Query(this), "adoGrupList");
    fdHareketCH = formkit::named(new Query(this), "fdHareketCH");
    hsbCariBakiye = formkit::named(new Query(this), "hsbCariBakiye");
    // The calculated fields are added before the query is ever opened, so they exist on every row
    // that calcBakiyeFields fills.
    for (const char* calc :
         {"CALC_BORCBAKIYE", "CALC_ALACAKBAKIYE", "CALC_ONCEKI_BORCBKY", "CALC_ONCEKI_ALACAKBKY"})
        hsbCariBakiye->addCalculatedField(QString::fromLatin1(calc), QMetaType::Double);
    hsbCariBakiye->addCalculatedField(QStringLiteral("CALC_BAKIYEDURUM"), QMetaType::QString);
    // The callback hands each row to calcBakiyeFields, which derives the balance columns from the
    // row's totals.
    hsbCariBakiye->setOnCalcFields([this](Query& q) { calcBakiyeFields(q); });

    // The report datasets of the card template, in the list every report sees.
    platform::report::Report::registerGlobalDataset(QStringLiteral("chkart_info"), fdCariKart);
    platform::report::Report::registerGlobalDataset(QStringLiteral("chkart_info_bakiye"), hsbCariBakiye);

    // connectSignals uses the widget pointers and walks m_cardEditors, so the controls have to be
    // built first.
    buildControls();
    connectSignals();
}

TfrmCariEkleDuzelt::~TfrmCariEkleDuzelt() {
    // Removes the same two names the constructor registered, so no report reaches these queries
    // once the form is gone.
    platform::report::Report::unregisterGlobalDataset(QStringLiteral("chkart_info"));
    platform::report::Report::unregisterGlobalDataset(QStringLiteral("chkart_info_bakiye"));
}

void TfrmCariEkleDuzelt::connectSignals() {
    // The card's editors write into the card row as the user types, as data-bound editors do.
    for (const auto& [widget, field] : m_cardEditors) {
        // A copy of the column name is captured by value, so each lambda keeps its own column.
        const QString column = field;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            connect(edit, &QLineEdit::textEdited, this, [this, edit, column](const QString& text) {
                // The second phone is stored as digits only; every other line edit stores its text
                // as typed.
                editCard(column, edit == edtTEL2 ? digitsOf(text) : text);
            });
            // The filter turns Enter into a move to the next control (see eventFilter).
            edit->installEventFilter(this);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            connect(check, &QCheckBox::clicked, this, [this, column](bool on) { editCard(column, on); });
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            connect(combo, &QComboBox::activated, this,
                    [this, combo, column](int index) { editCard(column, combo->itemData(index)); });
            combo->installEventFilter(this);
        }
    }
    // The currency lookup writes its item data, not its shown text, into PARABIRIMID.
    connect(lupPARABIRIMID, &QComboBox::activated, this,
            [this](int index) { editCard(QStringLiteral("PARABIRIMID"), lupPARABIRIMID->itemData(index)); });
    // The group lookup writes both the group key and its name, through lupGrupSecChange.
    connect(lupGrupSec, &QComboBox::activated, this, [this](int) { lupGrupSecChange(); });

    // editingFinished fires on Enter or when focus leaves, so each duplicate check runs once the
    // user has finished typing the value.
    connect(edtCHKODUTXT, &QLineEdit::editingFinished, this, &TfrmCariEkleDuzelt::edtCHKODUTXTExit);
    connect(edtUNVAN, &QLineEdit::editingFinished, this, &TfrmCariEkleDuzelt::edtUNVANExit);
    connect(edtTCKIMLIK, &QLineEdit::editingFinished, this, &TfrmCariEkleDuzelt::edtTCKIMLIKExit);
    connect(edtVERGINO, &QLineEdit::editingFinished, this, &TfrmCariEkleDuzelt::edtVERGINOExit);

    // The opening-balance editors write into the movement row.
    connect(dtDevirTARIH, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { editHareket(QStringLiteral("TARIH"), QDateTime(d, QTime(0, 0))); });
    connect(dtDevirSAAT, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& dt) { editHareket(QStringLiteral("SAAT"), dt); });
    connect(edtDevirEVRAKNO, &QLineEdit::textEdited, this,
            [this](const QString& t) { editHareket(QStringLiteral("EVRAKNO"), t); });
    connect(edtDevirACIKLAMA, &QLineEdit::textEdited, this,
            [this](const QString& t) { editHareket(QStringLiteral("ACIKLAMA"), t); });
    // Only rbBorc is connected: its checked state writes ISLEMKODU 0 and its unchecked state
    // writes 1.
    connect(rbBorc, &QRadioButton::toggled, this,
            [this](bool on) { editHareket(QStringLiteral("ISLEMKODU"), on ? 0 : 1); });
    connect(lupDevirPARABIRIMID, &QComboBox::activated, this, [this](int index) {
        editHareket(QStringLiteral("PARABIRIMID"), lupDevirPARABIRIMID->itemData(index));
    });
    // The amount editor has no write signal; btnDevirKaydetClick reads its text only at save time.
    for (QWidget* w : std::initializer_list<QWidget*>{dtDevirTARIH, dtDevirSAAT, edtDevirEVRAKNO,
                                                      edtDevirACIKLAMA, edtDevirTUTAR, lupDevirPARABIRIMID,
                                                      lupGrupSec, lupPARABIRIMID, dtBaslaTarih, dtBitisTarih})
        w->installEventFilter(this);

    connect(btnKaydet, &QPushButton::clicked, this, &TfrmCariEkleDuzelt::btnKaydetClick);
    connect(btnDevirBakiyeEkle, &QPushButton::clicked, this, &TfrmCariEkleDuzelt::btnDevirBakiyeEkleClick);
    connect(btnDevirKaydet, &QPushButton::clicked, this, &TfrmCariEkleDuzelt::btnDevirKaydetClick);
    // All three close buttons, on the entry, opening-balance and result pages, share one slot.
    for (QPushButton* b : {btnKapat, btnDevirKapat, btnSonucKapat})
        connect(b, &QPushButton::clicked, this, &TfrmCariEkleDuzelt::btnKapatClick);
    connect(btnYazdir, &QPushButton::clicked, this, &TfrmCariEkleDuzelt::btnYazdirClick);
    connect(btnCariKoduVer, &QToolButton::clicked, this, &TfrmCariEkleDuzelt::btnCariKoduVerClick);
    connect(btnCariGruplar, &QPushButton::clicked, this, &TfrmCariEkleDuzelt::btnCariGruplarClick);
    connect(btnResimYukle, &QToolButton::clicked, this, &TfrmCariEkleDuzelt::btnResimYukleClick);
    connect(btnResimTemizle, &QToolButton::clicked, this, &TfrmCariEkleDuzelt::btnResimTemizleClick);
    connect(btnTekrarHesapla, &QPushButton::clicked, this, &TfrmCariEkleDuzelt::btnTekrarHesaplaClick);
    // A change of tab in the entry page lets pcGirisChange recompute the balances when their tab
    // is opened.
    connect(pcGiris, &QTabWidget::currentChanged, this, &TfrmCariEkleDuzelt::pcGirisChange);
}

// ---- entry function ------------------------------------------------------------------------------

void TfrmCariEkleDuzelt::fnk_ShowForm(int CariID, tfFormAcIT vFormAcIT, tfCariInfo& out) {
    // 1. Entry page on "Genel Bilgiler", balances hidden, the amount format of the settings.
    pcCariKart->setCurrentWidget(tsGiris);
    // The balances tab stays hidden until step 5 shows it for an existing card.
    pcGiris->setCurrentWidget(tsGenelBilgiler);
    pcGiris->setTabVisible(pcGiris->indexOf(tsBakiyeler), false);
    applyAmountFormat();
    // A value set here in advance, and written over after the dialog closes.
    out.ck_CariID = CariID;
    // The balance and movement queries are closed, so nothing from an earlier showing of the same
    // form stays open; editHareket ignores a closed movement query.
    hsbCariBakiye->close();
    fdHareketCH->close();
    // The date filter starts off, over the last 30 days.
    gbTarihFiltre->setChecked(false);
    // 720 hours × 3600 seconds is 2,592,000 seconds, which is 30 days before now; only the date
    // part is kept.
    dtBaslaTarih->setDate(platform::clock::now().addSecs(-720 * 3600).date());
    dtBitisTarih->setDate(platform::clock::today());

    // 2. The card.
    loadCard(CariID);
    // The message only warns: the form still opens, with empty editors. A card query that failed
    // to open gets no message here.
    if (vFormAcIT == faitDuzelt && fdCariKart->isOpen() && fdCariKart->isEmpty())
        platform::dialogs::showMessage(QStringLiteral("Düzeltilecek Kayıt Bulunamadı"), DialogType::Warning);

    // 3. The groups and both currency lookups.
    loadGroups();
    // Without the currency list form, both currency lookups keep whatever items they already had.
    if (frmDovizBirimList != nullptr) {
        frmDovizBirimList->fnk_dbLookupLoad(lupPARABIRIMID);
        frmDovizBirimList->fnk_dbLookupLoad(lupDevirPARABIRIMID);
    }

    // 4. A new card.
    if (vFormAcIT == faitYeniEkle && CariID == 0 && fdCariKart->isOpen()) {
        try {
            fdCariKart->append();
            fdCariKart->setValue(QStringLiteral("CARIHESAPTURID"), 0);
            fdCariKart->setValue(QStringLiteral("UNVAN"), QStringLiteral("YENİ HESAP"));
        } catch (const DbError& e) {
            fdCariKart->cancel();
            platform::dialogs::showMessage(e.message(), DialogType::Error);
        }
    }
    // Filled after the append, so the placeholder title is what the editors show.
    fillControls();

    // 5. Balances for an existing card.
    if (vFormAcIT == faitDuzelt)
        pcGiris->setTabVisible(pcGiris->indexOf(tsBakiyeler), true);

    // 6. The picture.
    showPicture();

    // 7. Modal; then the card the form holds.
    m_showing = true;
    // Blocks until the dialog is closed.
    platform::dialogs::execModal(this);
    m_showing = false;
    clearPicture(); // however the form was closed
    // cardId gives 0 when no row is open, and the title and address are empty when the card query
    // is closed.
    out.ck_CariID = cardId();
    out.ck_Unvan = fdCariKart->isOpen() ? textOf(fdCariKart, QStringLiteral("UNVAN")) : QString();
    out.ck_Adres = fdCariKart->isOpen() ? textOf(fdCariKart, QStringLiteral("ADRES1")) : QString();
}

QString TfrmCariEkleDuzelt::fnk_HSBCariBakiye(int vCariID, bool vTarihFiltre, const QDateTime& vBaslaTarih,
                                              const QDateTime& vBitisTarih, const QString& vPB) {
    // The currency argument is ignored and the rest is passed through unchanged.
    Q_UNUSED(vPB) // every currency of the account gets its row
    return caribakiye::cariBakiyeSql(vCariID, vTarihFiltre, vBaslaTarih, vBitisTarih);
}

// ---- loading -------------------------------------------------------------------------------------

void TfrmCariEkleDuzelt::loadCard(int cariId) {
    // A card another user deleted since it was read is not written over.
    fdCariKart->setCriteriaFields({QStringLiteral("SILINDI")});
    // The card is read by its id as a query parameter. The editor widths are applied only when the
    // query opened.
    if (girisparts::satirlariAc(fdCariKart, {.alanlar = cariKartFields(),
                                             .tablo = "CHKart",
                                             .kosul = QStringLiteral("CARIID = :CARIID"),
                                             .params = {{QStringLiteral("CARIID"), cariId}},
                                             .anahtar = "CARIID"}))
        platform::grid::applyFieldWidths(*fdCariKart, m_cardEditors);
}

void TfrmCariEkleDuzelt::loadGroups() {
    // Closed first, so when no database object exists the group list stays closed rather than
    // showing old rows.
    adoGrupList->close();
    if (FonkDB == nullptr)
        return;
    adoGrupList->setConnection(FonkDB->mainConnection());
    adoGrupList->setSql(TfrmGrupList::grupListesiSql());
    adoGrupList->parameters().set(QStringLiteral("GRUPTURKODU"), kGrupTurKodu);
    FonkDB->fnk_tblOPEN(adoGrupList);
}

int TfrmCariEkleDuzelt::cardId() const {
    // Gives 0 when the query is closed, or when it has no row and is not inserting one. A new row
    // that has not been saved yet still has no CARIID, which fnk_VarToIntDef also turns into 0.
    if (!fdCariKart->isOpen() || (fdCariKart->isEmpty() && fdCariKart->state() != Query::State::Insert))
        return 0;
    return fnk_VarToIntDef(fdCariKart->value(QStringLiteral("CARIID")), 0);
}

bool TfrmCariEkleDuzelt::cardModified() const {
    // A row being inserted or edited counts as modified until it is posted or cancelled.
    return fdCariKart->isEditing();
}

void TfrmCariEkleDuzelt::fillControls() {
    // While m_filling is set, editCard, editHareket and lupGrupSecChange write nothing, so filling
    // the editors never edits the row.
    m_filling = true;
    // There is something to show when the query is open and has a row, or is editing one on an
    // empty result.
    const bool has = fdCariKart->isOpen() && (!fdCariKart->isEmpty() || cardModified());
    const auto text = [&](const QString& f) { return has ? textOf(fdCariKart, f) : QString(); };
    for (const auto& [widget, field] : m_cardEditors) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(text(field));
            // Clearing the modified flag means only text the user types afterwards counts as
            // changed.
            edit->setModified(false);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setChecked(has && fdCariKart->value(field).toBool());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // A value that is not among the items selects the first item; for example a stored 7
            // with no item 7 shows item 0, and the row keeps 7.
            const int index = combo->findData(has ? fnk_VarToIntDef(fdCariKart->value(field), 0) : 0);
            combo->setCurrentIndex(index < 0 ? 0 : index);
        }
    }
    const int id = cardId();
    // A card that has not been saved yet, with id 0, shows an empty label rather than 0.
    lblCARIID->setText(id > 0 ? QString::number(id) : QString());
    lupPARABIRIMID->setKeyValue(text(QStringLiteral("PARABIRIMID")));
    lupGrupSec->setKeyValue(has ? fdCariKart->value(QLatin1String(cariarama::kGrupAlani)) : QVariant());
    lupGrupSec->setCurrentText(text(QStringLiteral("GRUPADI1")));
    lblURLRESIM1->setText(text(QStringLiteral("URLRESIM1")));
    m_filling = false;
}

void TfrmCariEkleDuzelt::editCard(const QString& field, const QVariant& value) {
    // Skipped while filling and when the card query is closed.
    if (m_filling || !fdCariKart->isOpen())
        return;
    try {
        fdCariKart->edit(); // an empty card query starts a new row
        fdCariKart->setValue(field, value);
    } catch (const DbError& e) {
        // The error is shown and not passed on, so the editor keeps the typed text even though the
        // row did not take it.
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
}

void TfrmCariEkleDuzelt::editHareket(const QString& field, const QVariant& value) {
    // Only a movement row that is being inserted or edited takes values; Browse means no entry is
    // in progress.
    if (m_filling || !fdHareketCH->isOpen() || fdHareketCH->state() == Query::State::Browse)
        return;
    try {
        fdHareketCH->setValue(field, value);
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
}

// Posts the card and copies its title into its movements (carikayit::kartKaydet). False after a
// failure (shown); the table is then as it was and the card back in edit with what was typed.
bool TfrmCariEkleDuzelt::postCard() {
    // Returns false with no message when there is no card query or no database connection.
    if (!fdCariKart->isOpen() || FonkDB == nullptr || FonkDB->mainConnection() == nullptr)
        return false;
    const carikayit::Sonuc sonuc =
        carikayit::kartKaydet(*fdCariKart, [this](int anahtar) { loadCard(anahtar); });
    if (!sonuc) {
        // A failure whose status is Gosterildi gets no second message here.
        if (sonuc.durum != carikayit::Durum::Gosterildi)
            platform::dialogs::showMessage(QStringLiteral("Cari kart kaydedilemedi.\r") + sonuc.mesaj,
                                           DialogType::Error);
        return false;
    }
    // Refilled, so the editors and the id label show the saved card.
    fillControls();
    return true;
}

// ---- save ------------------------------------------------------------------------------------------

void TfrmCariEkleDuzelt::btnKaydetClick() {
    if (!fdCariKart->isOpen())
        return;
    // The title is trimmed first, so a title of blanks only is refused like an empty one.
    if (textOf(fdCariKart, QStringLiteral("UNVAN")).trimmed().isEmpty()) {
        platform::dialogs::showMessage(QStringLiteral("Cari Ünvan Boş veya Olası gerekenden Küçük"),
                                       DialogType::Warning);
        return;
    }
    // A check digit that does not agree is warned about, never refused: the card is saved anyway.
    for (const char* alan : {"TCKIMLIK", "VERGINO"}) {
        // An empty warning text means the value raises no warning.
        const QString uyari = verginokontrol::uyari(textOf(fdCariKart, QString::fromLatin1(alan)));
        if (!uyari.isEmpty())
            platform::dialogs::showMessage(uyari, DialogType::Warning);
    }
    // The timestamp is written before posting; if the post fails, it stays in the row that is
    // still in edit.
    editCard(QStringLiteral("LASTUPDATE_HAREKET"), platform::clock::now());
    // The result page opens only after a successful save.
    if (postCard())
        showSonuc();
}

// ---- duplicate checks --------------------------------------------------------------------------------

tfCariInfo TfrmCariEkleDuzelt::fnkCtrl_Field(const QString& fieldName, const QString& text, int cariId) {
    tfCariInfo found;
    // Leading and trailing blanks are trimmed, so " 120 " is looked up as "120".
    const QString value = text.trimmed();
    // Blanks alone check nothing either: they would match every card whose column is empty.
    if (value.isEmpty() || !isCheckedColumn(fieldName) || FonkDB == nullptr)
        return found;
    // Only the whitelisted column name is joined into the statement; the typed value and the
    // card's own id go in as parameters. The card itself, deleted cards and ESKICARI cards are
    // left out.
    const auto rows = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT CARIID, CHKODUTXT, UNVAN, TCKIMLIK, VERGINO, ADRES1 FROM ") +
            sirketDonemTablosu("ChKart") + QStringLiteral(" WHERE ") + fieldName +
            QStringLiteral(" = :DEGER AND CARIID <> :CARIID AND SILINDI = #False AND ESKICARI = #False"),
        platform::db::Params{{QStringLiteral("DEGER"), value}, {QStringLiteral("CARIID"), cariId}});
    // A failed statement and an empty result both return the unfilled result.
    if (!rows || rows->rows.isEmpty())
        return found;
    // Only the first matching row is used; any further matches are ignored.
    found.ck_CariID = fnk_VarToIntDef(rows->value(0, QStringLiteral("CARIID")), 0);
    found.ck_Unvan = rows->value(0, QStringLiteral("UNVAN")).toString();
    found.ck_TCKimlik = rows->value(0, QStringLiteral("TCKIMLIK")).toString();
    found.ck_CariKodu = rows->value(0, QStringLiteral("CHKODUTXT")).toString();
    found.ck_VergiNo = rows->value(0, QStringLiteral("VERGINO")).toString();
    return found;
}

void TfrmCariEkleDuzelt::checkDuplicate(QLineEdit* editor, const QString& fieldName) {
    const QString typed = editor->text();
    // The current card's id is passed, so a card never matches itself.
    const tfCariInfo found = fnkCtrl_Field(fieldName, typed, cardId());
    if (found.ck_CariID <= 0)
        return;
    const int answer = fnk_AskDialog(duplicateQuestion(fieldName, typed.trimmed(), found.ck_Unvan),
                                     DialogType::Warning, platform::dialogs::kEvetHayir);
    // Only an explicit "Evet" replaces what was typed; a closed question keeps it.
    if (answer == platform::dialogs::mrYes) {
        // The current card's unsaved edits are thrown away before the found card is loaded in its
        // place.
        fdCariKart->cancel();
        loadCard(found.ck_CariID);
        fillControls();
        showPicture();
    }
    // Focus goes back to the editor whether or not the found card was loaded.
    editor->setFocus();
}

void TfrmCariEkleDuzelt::edtCHKODUTXTExit() {
    // When the setting allows the same code on several cards, no check is made; TCKIMLIK and
    // VERGINO are always checked.
    if (shell::ayarStore().ayniCariKoduGirilebilir())
        return;
    checkDuplicate(edtCHKODUTXT, QStringLiteral("CHKODUTXT"));
}

void TfrmCariEkleDuzelt::edtUNVANExit() {
    if (shell::ayarStore().ayniUnvanGirilebilir())
        return;
    checkDuplicate(edtUNVAN, QStringLiteral("UNVAN"));
}

void TfrmCariEkleDuzelt::edtTCKIMLIKExit() {
    checkDuplicate(edtTCKIMLIK, QStringLiteral("TCKIMLIK"));
}

void TfrmCariEkleDuzelt::edtVERGINOExit() {
    checkDuplicate(edtVERGINO, QStringLiteral("VERGINO"));
}

// ---- code, group, picture ------------------------------------------------------------------------------

void TfrmCariEkleDuzelt::btnCariKoduVerClick() {
    // A code is given only when the code editor is empty, so a typed code is never replaced.
    if (!fdCariKart->isOpen() || FonkDB == nullptr || !edtCHKODUTXT->text().isEmpty())
        return;
    const QString kod = FonkDB->fnk_OtoKodVer(QStringLiteral("CariKoduTXT"), true);
    // The code goes into the row first; the editor is then updated to match it, with m_filling set
    // during the update.
    editCard(QStringLiteral("CHKODUTXT"), kod);
    m_filling = true;
    edtCHKODUTXT->setText(kod);
    m_filling = false;
}

void TfrmCariEkleDuzelt::lupGrupSecChange() {
    if (m_filling)
        return;
    // The key and the shown name are written together, so the row's group id and group name agree.
    const QVariant key = lupGrupSec->keyValue();
    editCard(QLatin1String(cariarama::kGrupAlani), key);
    editCard(QStringLiteral("GRUPADI1"), lupGrupSec->currentText());
}

void TfrmCariEkleDuzelt::btnCariGruplarClick() {
    if (frmGrupList == nullptr)
        return;
    // Opens the group editor for the same group type that loadGroups lists.
    frmGrupList->fnk_ShowForm(kGrupTurKodu);
    Query* editor = frmGrupList->adoGrupList;
    // The group the editor was left on is assigned to the card, which is then posted, only when
    // that editor's query has a row and no edit is in progress.
    if (editor->isOpen() && !editor->isEmpty() && editor->state() == Query::State::Browse) {
        editCard(QLatin1String(cariarama::kGrupAlani), editor->value(QStringLiteral("GRUP_ID")));
        editCard(QStringLiteral("GRUPADI1"), editor->value(QStringLiteral("GRUPADI")));
        postCard();
    }
    // Reloaded, so groups added in the editor appear in the lookup.
    loadGroups();
    fillControls();
}

void TfrmCariEkleDuzelt::showPicture() {
    // Cleared first, so a missing file, a missing upload form or a failing load leaves no picture
    // shown.
    m_resim = QImage();
    const QString file = fdCariKart->isOpen() ? textOf(fdCariKart, QStringLiteral("URLRESIM1")) : QString();
    // Only a path that names an existing local file is loaded.
    if (!file.isEmpty() && QFileInfo(file).isFile() && frmUploadResim != nullptr) {
        try {
            frmUploadResim->fnk_ResimGoster(file, QStringLiteral("cari"), m_resim);
        } catch (const platform::Error& e) {
            m_resim = QImage();
            platform::dialogs::showMessage(e.message(), DialogType::Warning);
        }
    }
    // Scaled to the label while keeping its aspect; for example an 800×600 image in a 200×200
    // label becomes 200×150.
    imgResim->setPixmap(m_resim.isNull()
                            ? QPixmap()
                            : QPixmap::fromImage(m_resim.scaled(imgResim->size(), Qt::KeepAspectRatio)));
}

void TfrmCariEkleDuzelt::clearPicture() {
    // Drops both the held image and the shown pixmap.
    m_resim = QImage();
    imgResim->setPixmap(QPixmap());
}

void TfrmCariEkleDuzelt::btnResimYukleClick() {
    if (!fdCariKart->isOpen() || frmUploadResim == nullptr)
        return;
    // The picture is named after the card's id, so a new card is saved first.
    if (cardModified() || cardId() == 0) {
        // Anything but a yes stops here, and nothing is saved.
        if (!evetMi(QStringLiteral("Hesap Henüz Kaydedilmemiş .\rKaydederek Devam etmek ister misiniz?"),
                    DialogType::Warning))
            return;
        if (!postCard())
            return;
    }
    const int id = cardId();
    // Checked again after posting, since only a saved card has an id for the file name.
    if (id <= 0)
        return;
    ttUploadReturn result;
    try {
        // The name is "cari_" and the card's id, for example "cari_42".
        result = frmUploadResim->fnk_resimYukle(QStringLiteral("cari_") + QString::number(id), m_resim);
    } catch (const platform::Error& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    if (result.uploadFileURL.isEmpty())
        return; // cancelled
    // The new address is written to the row but not posted; it is stored with the card's next
    // save.
    editCard(QStringLiteral("URLRESIM1"), result.uploadFileURL);
    lblURLRESIM1->setText(result.uploadFileURL);
    imgResim->setPixmap(m_resim.isNull()
                            ? QPixmap()
                            : QPixmap::fromImage(m_resim.scaled(imgResim->size(), Qt::KeepAspectRatio)));
}

void TfrmCariEkleDuzelt::btnResimTemizleClick() {
    // Only the row's field is cleared; the change is stored with the card's next save.
    editCard(QStringLiteral("URLRESIM1"), QString());
    lblURLRESIM1->clear();
    clearPicture();
}

// ---- opening balance --------------------------------------------------------------------------------------

void TfrmCariEkleDuzelt::btnDevirBakiyeEkleClick() {
    if (!fdCariKart->isOpen() || FonkDB == nullptr)
        return;
    // 1. The card is saved first, without the title check.
    editCard(QStringLiteral("LASTUPDATE_HAREKET"), platform::clock::now());
    // A failed save stops here, before any question or movement row.
    if (!postCard())
        return;
    // 2. The question; anything but "Evet" stays on the entry page.
    if (!evetMi(QStringLiteral("Cari Hesap Kartı Başarıyla Kaydedildi. \rBu Cari Hesaba Borç Alacak "
                               "Bakiyesi eklemek istiyor musunuz?")))
        return;
    // 3. An empty movement query and its new row.
    if (!girisparts::satirlariAc(fdHareketCH, {.alanlar = hareketFields(),
                                               .tablo = "CARIHAREKET",
                                               .kosul = QStringLiteral("CARIHAREKETID = 0"),
                                               .tekSatir = false,
                                               .anahtar = "CARIHAREKETID"}))
        return;
    platform::grid::applyFieldWidths(*fdHareketCH, {{edtDevirEVRAKNO, QStringLiteral("EVRAKNO")},
                                                    {edtDevirACIKLAMA, QStringLiteral("ACIKLAMA")}});
    // The page is switched before the row is added, and it stays on the opening balance even if
    // adding fails.
    pcCariKart->setCurrentWidget(tsDevirBakiye);
    try {
        // The steps run in order: the new row, its currency from the card's PARABIRIMID, the
        // card's id, the title, the warning defaults and the description, and finally the
        // reference number.
        fdHareketCH->append();
        carihareket::kural6_YeniSatir(*fdHareketCH, carihareket::ParaBirimiKaynagi::KartYoksaVarsayilan,
                                      textOf(fdCariKart, QStringLiteral("PARABIRIMID")));
        // postCard has just succeeded, so cardId gives the saved card's id here.
        fdHareketCH->setValue(QStringLiteral("CARIID"), cardId());
        carihareket::kural4_Unvan(*fdHareketCH, textOf(fdCariKart, QStringLiteral("UNVAN")));
        fdHareketCH->setValue(QStringLiteral("GUNONCEUYAR"), 1);
        fdHareketCH->setValue(QStringLiteral("VADEUYARIVER"), false);
        fdHareketCH->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("DEVİR HAREKETİ"));
        carihareket::kural3_RefNo(*fdHareketCH);
    } catch (const DbError& e) {
        // On failure the row is cancelled, so the query is left in Browse and editHareket ignores
        // the editors.
        fdHareketCH->cancel();
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    // The editors are filled from the new row's defaults before the user types the amount.
    fillDevirControls();
    edtDevirTUTAR->setFocus();
}

void TfrmCariEkleDuzelt::fillDevirControls() {
    m_filling = true;
    const auto value = [this](const char* f) { return fdHareketCH->value(QString::fromLatin1(f)); };
    dtDevirTARIH->setDate(value("TARIH").toDateTime().date());
    dtDevirSAAT->setDateTime(value("SAAT").toDateTime());
    edtDevirEVRAKNO->setText(value("EVRAKNO").toString());
    edtDevirACIKLAMA->setText(value("ACIKLAMA").toString());
    (fnk_VarToIntDef(value("ISLEMKODU"), 0) == 0 ? rbBorc : rbAlacak)->setChecked(true);
    const double tutar = fnk_VarToFloatDef(value("TUTAR"), 0.0);
    // A zero amount is shown as an empty editor; otherwise at least two and at most three decimals
    // are shown, so 12.5 shows with two decimals and 12.125 with three.
    edtDevirTUTAR->setText(tutar == 0.0 ? QString()
                                        : platform::locale::formatFloat(QStringLiteral("0.00#"), tutar));
    // The shown text is remembered, so the save can tell whether the user typed a new amount.
    m_devirTutarMetni = edtDevirTUTAR->text();
    lupDevirPARABIRIMID->setKeyValue(value("PARABIRIMID"));
    m_filling = false;
}

void TfrmCariEkleDuzelt::btnDevirKaydetClick() {
    // Only a movement row that is being entered can be saved; after a save or a failed add,
    // nothing happens.
    if (!fdHareketCH->isOpen() || fdHareketCH->state() == Query::State::Browse)
        return;
    // The amount as typed, in the program's number format; an unreadable one is refused. Only a
    // changed text is read: the one shown is rounded and would not give the stored amount back.
    if (edtDevirTUTAR->text() != m_devirTutarMetni) {
        const platform::locale::TypedAmount typed = platform::locale::readTypedAmount(edtDevirTUTAR->text());
        if (!typed.ok()) {
            platform::dialogs::showMessage(typed.error, DialogType::Warning);
            edtDevirTUTAR->setFocus();
            return;
        }
        try {
            // The parsed amount goes into the row; a write error stops the save, and the row stays
            // in edit.
            fdHareketCH->setValue(QStringLiteral("TUTAR"), typed.value);
        } catch (const DbError& e) {
            platform::dialogs::showMessage(e.message(), DialogType::Error);
            return;
        }
    }
    // The rules, the post and the refusals are the account save's (carikayit::devirKaydet).
    const carikayit::Sonuc sonuc =
        carikayit::devirKaydet(*fdHareketCH, textOf(fdCariKart, QStringLiteral("UNVAN")), [this](int) {
            // Again on no row, as it was opened; the undo appends the typed row.
            fdHareketCH->close();
            // The callback reopens the movement query with the same statement, so it again holds
            // no row.
            FonkDB->fnk_tblOPEN(fdHareketCH);
        });
    // A refused entry keeps the row as typed and returns focus to the amount for a correction.
    if (sonuc.durum == carikayit::Durum::Reddedildi) {
        platform::dialogs::showMessage(sonuc.mesaj, DialogType::Warning);
        edtDevirTUTAR->setFocus();
        return;
    }
    if (sonuc.durum == carikayit::Durum::Hata)
        platform::dialogs::showMessage(QStringLiteral("Devir bakiyesi kaydedilemedi.\r") + sonuc.mesaj,
                                       DialogType::Error);
    // Every status other than success stops here, including Gosterildi, which gets no message at
    // all in this method.
    if (!sonuc)
        return;
    // The result page opens only after the opening balance is saved.
    showSonuc();
}

// ---- balances, result page, print ------------------------------------------------------------------------

void TfrmCariEkleDuzelt::applyAmountFormat() {
    // The amount format comes from the settings and is applied to amount columns only; the
    // currency and status columns are shown as text.
    const QString format = shell::ayarStore().tutarFormati();
    const auto amount = [&](const QString& caption, const char* field, int width) {
        platform::grid::GridColumn c = shell::gridColumn(caption, QString::fromLatin1(field), width, true);
        c.displayFormat = format;
        return c;
    };
    const auto text = [](const QString& caption, const char* field, int width) {
        return shell::gridColumn(caption, QString::fromLatin1(field), width, true);
    };
    QList<platform::grid::GridColumn> all{text(QStringLiteral("BİRİM"), "PARABIRIMID", 60),
                                          amount(QStringLiteral("BORÇ TOPLAMI"), "TOP_BORC", 110),
                                          amount(QStringLiteral("ALACAK TOPLAMI"), "TOP_ALACAK", 110),
                                          amount(QStringLiteral("BORÇ BAKİYESİ"), "CALC_BORCBAKIYE", 110),
                                          amount(QStringLiteral("ALACAK BAKİYESİ"), "CALC_ALACAKBAKIYE", 110),
                                          text(QStringLiteral("BAKİYE DURUMU"), "CALC_BAKIYEDURUM", 90),
                                          amount(QStringLiteral("ÇEK BORÇ"), "CEK_BORC", 90),
                                          amount(QStringLiteral("ÇEK ALACAK"), "CEK_ALACAK", 90),
                                          amount(QStringLiteral("SENET BORÇ"), "SENET_BORC", 90),
                                          amount(QStringLiteral("SENET ALACAK"), "SENET_ALACAK", 90)};
    // Indexes 3 to 5 are CALC_BORCBAKIYE, CALC_ALACAKBAKIYE and CALC_BAKIYEDURUM, the columns
    // filled by calcBakiyeFields; they have to move if the list order changes.
    for (int i = 3; i <= 5; ++i)
        all[i].calculated = true;
    grdBakiye->setColumns(all);
    // The result page shows the currency and the two balance columns, copied with the same format
    // and calculated flags.
    grdSonucBakiye->setColumns({all[0], all[3], all[4]});
}

void TfrmCariEkleDuzelt::calcBakiyeFields(Query& q) {
    // The totals in the row give the current balances and the status text.
    const caribakiye::BakiyeAlanlari toplam = caribakiye::bakiyeAlanlari(q);
    q.setValue(QStringLiteral("CALC_BORCBAKIYE"), toplam.CALC_BORCBAKIYE);
    q.setValue(QStringLiteral("CALC_ALACAKBAKIYE"), toplam.CALC_ALACAKBAKIYE);
    q.setValue(QStringLiteral("CALC_BAKIYEDURUM"), toplam.CALC_BAKIYEDURUM);
    // The balance before the range, split by the same sign rule.
    const caribakiye::BakiyeAlanlari onceki = caribakiye::bakiyeAlanlari(
        numberOf(&q, QStringLiteral("ONCEKI_BORC")), numberOf(&q, QStringLiteral("ONCEKI_ALACAK")));
    q.setValue(QStringLiteral("CALC_ONCEKI_BORCBKY"), onceki.CALC_BORCBAKIYE);
    q.setValue(QStringLiteral("CALC_ONCEKI_ALACAKBKY"), onceki.CALC_ALACAKBAKIYE);
}

void TfrmCariEkleDuzelt::btnTekrarHesaplaClick() {
    // An unsaved card gives id 0 to the balance statement.
    const int id = cardId();
    if (FonkDB == nullptr)
        return;
    hsbCariBakiye->close();
    hsbCariBakiye->setConnection(FonkDB->mainConnection());
    // Both ends of the range are taken at midnight, and the currency argument is passed empty.
    hsbCariBakiye->setSql(fnk_HSBCariBakiye(id, gbTarihFiltre->isChecked(),
                                            QDateTime(dtBaslaTarih->date(), QTime(0, 0)),
                                            QDateTime(dtBitisTarih->date(), QTime(0, 0)), QString()));
    FonkDB->fnk_tblOPEN(hsbCariBakiye);
    const bool has = hsbCariBakiye->isOpen() && !hsbCariBakiye->isEmpty();
    // The edit boxes show the first row only; the grids show every currency's row.
    if (has)
        hsbCariBakiye->first();
    const QString format = shell::ayarStore().tutarFormati();
    // The balances use the same amount format as the grid columns; with no row, all three boxes
    // are cleared.
    edtBorcBakiye->setText(has ? platform::locale::formatFloat(
                                     format, numberOf(hsbCariBakiye, QStringLiteral("CALC_BORCBAKIYE")))
                               : QString());
    edtAlacakBakiye->setText(has ? platform::locale::formatFloat(
                                       format, numberOf(hsbCariBakiye, QStringLiteral("CALC_ALACAKBAKIYE")))
                                 : QString());
    edtBakiyeDurum->setText(has ? textOf(hsbCariBakiye, QStringLiteral("CALC_BAKIYEDURUM")) : QString());
}

void TfrmCariEkleDuzelt::pcGirisChange(int index) {
    // Tab changes made while fnk_ShowForm prepares the form run no balance query.
    if (m_showing && pcGiris->widget(index) == tsBakiyeler)
        btnTekrarHesaplaClick();
}

void TfrmCariEkleDuzelt::showSonuc() {
    // The title and address come from the card row as it is after the save.
    edtSonucUNVAN->setText(textOf(fdCariKart, QStringLiteral("UNVAN")));
    edtSonucADRES1->setText(textOf(fdCariKart, QStringLiteral("ADRES1")));
    pcCariKart->setCurrentWidget(tsSonuc);
    // Balances are recomputed only while the dialog is on screen.
    if (m_showing)
        btnTekrarHesaplaClick();
}

void TfrmCariEkleDuzelt::btnYazdirClick() {
    if (FrmYazdirDizayn == nullptr)
        return;
    // The template file is taken from the print folder; when it cannot be loaded, no preview
    // opens.
    if (!FrmYazdirDizayn->frxLoadFromFile(
            FrmYazdirDizayn->frxReport1, AktifDizin.dir_Yazdir + QStringLiteral("cari\\carikart-info-1.fr3")))
        return;
    // The template reads the two datasets the constructor registered, so the card and balance
    // queries must be open to give it data.
    FrmYazdirDizayn->fnk_Preview(false, QString());
}

// ---- window
// ------------------------------------------------------------------------------------------------

void TfrmCariEkleDuzelt::btnKapatClick() {
    // Closing goes through closeEvent, which clears the picture.
    close();
}

void TfrmCariEkleDuzelt::done(int result) {
    // Clearing here as well as in closeEvent drops the picture however the dialog ends.
    clearPicture();
    QDialog::done(result);
}

void TfrmCariEkleDuzelt::closeEvent(QCloseEvent* event) {
    clearPicture();
    QDialog::closeEvent(event);
}

void TfrmCariEkleDuzelt::keyPressEvent(QKeyEvent* event) {
    // F5 saves whichever page is shown: the card on the entry page and the opening balance on its
    // page. On any other page it does nothing, and the key is still accepted.
    if (event->key() == Qt::Key_F5) {
        if (pcCariKart->currentWidget() == tsGiris)
            btnKaydetClick();
        else if (pcCariKart->currentWidget() == tsDevirBakiye)
            btnDevirKaydetClick();
        event->accept();
        return;
    }
    // Escape goes through close() rather than the dialog's default handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmCariEkleDuzelt::eventFilter(QObject* watched, QEvent* event) {
    // The title bar drags the borderless window.
    if (watched == pnlBaslik || watched == lblBaslik) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton)
                m_dragStart = me->globalPosition().toPoint() - frameGeometry().topLeft();
        } else if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->buttons() & Qt::LeftButton)
                move(me->globalPosition().toPoint() - m_dragStart);
        }
        // Title bar events are not consumed, so the panel and label still get them.
        return QDialog::eventFilter(watched, event);
    }
    // Enter moves on: to the opening balance's "KAYDET" from "Tutar", to the next control elsewhere.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter is consumed, so the dialog's own Enter handling never runs for a filtered control.
        // From the amount, focus moves to the save button rather than saving at once.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == edtDevirTUTAR)
                btnDevirKaydet->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
