/*
 * A dialog that enters, edits, prints and deletes one cash, bank or POS collection or payment row
 * in the company-period CARIHAREKET table. fnk_KBOdeme opens it in a fixed order: party card,
 * movement row, list of accounts of the form's kind, and, for a new entry, an appended row; then
 * the dialog runs modally. Each editor writes into the row through setRowValue, which switches a
 * browsed row into edit. satirToKontroller copies the row back to the editors while m_yukleniyor
 * stops those writes from echoing. Continue and Save run the checks in the kasabankaodeme
 * namespace, and Save stores the row in one transaction and then shows it as read back.
 */
#include "accounts/forms/frmKasaBankaOdeme.h"

#include "accounts/CariHareketKural.h"
#include "accounts/CariKayit.h"
#include "accounts/KasaBakiye.h"
#include "accounts/OdemeKodu.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"
#include "accounts/forms/frmCariSEC1.h"

#include "data/FonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/grid/EditorWidths.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/locale/TypedAmount.h"
#include "platform/report/Report.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace kasabankaodeme {

// Built on the first call and shared by every later opening, read-back and result view.
const FieldList& hareketFields() {
    // With the linked row a deletion takes along.
    static const FieldList fields = girisparts::hareketAlanlari({QStringLiteral("BAGLI_CARIHAREKETID")});
    return fields;
}

const FieldList& cariFields() {
    return girisparts::cariBilgiAlanlari();
}

// An unknown code or a transfer returns an empty list. The caller changes the radio captions only
// when it gets exactly two, so they keep their last texts otherwise.
QStringList islemTuruCaptions(int odemeKodu) {
    // The form pays through an account or not at all: a transfer's captions are not its own.
    const odemekodu::OdemeSekli* sekil = odemekodu::odemeSekli(odemeKodu);
    if (sekil == nullptr || odemeKodu == odemekodu::kVirman)
        return {};
    return {sekil->borcIslemi, sekil->alacakIslemi};
}

// Only codes 1, 2 and 3 have captions, and they give the window title first and the heading
// second. Any other code returns empty strings, and fnk_KBOdeme then leaves both unchanged.
Basliklar formBasliklari(int odemeKodu) {
    switch (odemeKodu) {
    case 1:
        return {QStringLiteral("KASA TAHSİLAT / ÖDEME"), QStringLiteral("KASA TAHSİLAT / TEDİYE ")};
    case 2:
        return {QStringLiteral("BANKA TAHSİLAT / ÖDEME"), QStringLiteral("BANKA TAHSİLAT / TEDİYE ")};
    case 3:
        return {QStringLiteral("POS TAHSİLAT / İADE"), QStringLiteral("POS TAHSİLAT / İADE ")};
    default:
        return {};
    }
}

// Checks run in order and the first failure wins. For example, with no account chosen and an
// invalid amount, only the account error is reported. The payment date is required only when
// odemeKodu is not 0.
KontrolSonuc fnk_DevamKontrol(const OdemeSatiri& satir) {
    if (satir.kasaBankaID == 0)
        return {Kontrol::KasaBanka, QStringLiteral("Kasa/Banka Seçilmemiş")};
    if (const QString hata = platform::locale::amountError(satir.tutar); !hata.isEmpty())
        return {Kontrol::Tutar, hata};
    if (satir.odemeKodu != 0 && satir.odemeTarihiBos)
        return {Kontrol::OdemeTarihi, QStringLiteral("HATA: Odeme Tarihi Girilmemiş.")};
    return {};
}

// Save repeats Continue's checks, then adds one more: a row of movement type 50 (staff) needs a
// chosen account, because a staff member is stored as CARIID.
KontrolSonuc fnk_KaydetKontrol(const OdemeSatiri& satir) {
    KontrolSonuc sonuc = fnk_DevamKontrol(satir);
    if (sonuc.kontrol != Kontrol::Tamam)
        return sonuc;
    if (satir.hareketTurKodu == 50 && satir.cariID == 0)
        return {Kontrol::Personel, QStringLiteral("Personel Seçilmemiş. Lütfen İlgili Personeli Seçin.")};
    return {};
}

// Only a cash or bank code with operation 0 or 1 fills the words; 0 reads TEDİYE and 1 reads
// TAHSİLAT. Each word is wrapped as a quote, the word, a space and a quote, so TAHSİLAT becomes
// 'TAHSİLAT ' and an unmatched case gives ' ' for both variables.
DekontDegiskenleri fnk_DekontDegiskenleri(int odemeKodu, int islemKodu) {
    QString sekil;
    QString tur;
    if ((odemeKodu == odemekodu::kKasa || odemeKodu == odemekodu::kBanka) &&
        (islemKodu == 0 || islemKodu == 1)) {
        sekil = odemekodu::odemeSekli(odemeKodu)->hesapTuru;
        tur = islemKodu == 0 ? QStringLiteral("TEDİYE") : QStringLiteral("TAHSİLAT");
    }
    const auto quoted = [](const QString& word) { return QLatin1Char('\'') + word + QStringLiteral(" '"); };
    return {quoted(sekil), quoted(tur)};
}

} // namespace kasabankaodeme

namespace {

// The path is relative to AktifDizin.dir_Yazdir.
const QString kDekontSablonu = QStringLiteral("kasabanka\\odeme-dekont1.fr3");

// The editor's minimum date stands for an empty date. Showing it writes null, and any other day is
// stored at midnight.
QVariant dateValue(const QDateEdit* e) {
    return e->date() == e->minimumDate() ? QVariant() : QVariant(QDateTime(e->date(), QTime(0, 0)));
}

// The reverse of dateValue: a null or invalid value is shown as the minimum date, so reading it
// back yields null again.
void showDate(QDateEdit* e, const QVariant& v) {
    const QDateTime dt = v.toDateTime();
    e->setDate(v.isNull() || !dt.isValid() ? e->minimumDate() : dt.date());
}

// A null date gives empty text instead of a formatted default date.
QString dateText(const QVariant& v) {
    return v.isNull() ? QString() : platform::locale::dateToStr(v.toDateTime().date());
}

} // namespace

// The controls are built before the queries and lookups are configured. The signals are bound
// last, so setting up the lookup cannot write into a row.
TfrmKasaBankaOdeme::TfrmKasaBankaOdeme(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKasaBankaOdeme"));
    resize(560, 460);
    buildControls();

    adoKBHareket = formkit::named(new Query(this), "adoKBHareket");
    // A row another user soft-deleted since it was read is not written over.
    adoKBHareket->setCriteriaFields({QStringLiteral("SILINDI")});
    adoCariKart = formkit::named(new Query(this), "adoCariKart");
    adoKasaBankaList = formkit::named(new Query(this), "adoKasaBankaList");
    // Without FonkDB the three queries get no connection, and every later open of them fails.
    if (FonkDB != nullptr)
        for (Query* q : {adoKBHareket, adoCariKart, adoKasaBankaList})
            q->setConnection(FonkDB->mainConnection());
    // The receipt template reaches the row and the party card by these names.
    platform::report::Report::registerGlobalDataset(QStringLiteral("kbhar_dekonthar"), adoKBHareket);
    // These global names are removed in the destructor.
    platform::report::Report::registerGlobalDataset(QStringLiteral("kbhar_dekontcari"), adoCariKart);

    // The account lookup takes its items from adoKasaBankaList and its key from KASABANKAID. It
    // shows three columns and only accepts values from that list.
    TLookupProperties& kb = lkpKasaBanka->properties();
    kb.listSource = adoKasaBankaList;
    kb.keyField = QStringLiteral("KASABANKAID");
    kb.listColumns = {{QStringLiteral("KASA BANKA ADI"), QStringLiteral("KASABANKAADI"), 200, false},
                      {QStringLiteral("MEVCUT TUTAR"), QStringLiteral("TT_KALANTUTAR"), 100, false},
                      {QStringLiteral("P.B."), QStringLiteral("TT_PARABIRIMID"), 40, false}};
    kb.fixedList = true;
    kb.immediatePost = true;
    kb.dropDownAutoSize = true;
    lkpKasaBanka->applyProperties();

    // Focus moves with Enter on these editors are handled in eventFilter.
    bindControls();
    for (QWidget* w : {static_cast<QWidget*>(edtTarih), static_cast<QWidget*>(edtEvrakNo),
                       static_cast<QWidget*>(edtAciklama), static_cast<QWidget*>(edtOdemeTarihi),
                       static_cast<QWidget*>(edtSaat), static_cast<QWidget*>(lkpKasaBanka),
                       static_cast<QWidget*>(edtTutar), static_cast<QWidget*>(edtUnvan)})
        w->installEventFilter(this);
}

TfrmKasaBankaOdeme::~TfrmKasaBankaOdeme() {
    platform::report::Report::unregisterGlobalDataset(QStringLiteral("kbhar_dekonthar"));
    platform::report::Report::unregisterGlobalDataset(QStringLiteral("kbhar_dekontcari"));
}

// Each editor signal writes one field through setRowValue. The text and choice signals used here
// fire on user edits only, which keeps setText and setKeyValue during loading from writing back.
void TfrmKasaBankaOdeme::bindControls() {
    connect(btnDevam, &QPushButton::clicked, this, &TfrmKasaBankaOdeme::btnDevamClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmKasaBankaOdeme::btnKaydetClick);
    connect(btnYazdir, &QPushButton::clicked, this, &TfrmKasaBankaOdeme::btnYazdirClick);
    connect(btnCariSec, &QPushButton::clicked, this, &TfrmKasaBankaOdeme::btnCariSecClick);
    // The staff group has no picker of its own; a staff member is a current account card.
    connect(btnPersonelSec, &QPushButton::clicked, this, &TfrmKasaBankaOdeme::btnCariSecClick);
    connect(btnEvrakNo, &QPushButton::clicked, this, &TfrmKasaBankaOdeme::btnEvrakNoClick);
    for (QPushButton* b : {btnKapat1, btnKapat2, btnKapat3})
        connect(b, &QPushButton::clicked, this, &TfrmKasaBankaOdeme::btnKapatClick);

    // Date signals also fire on programmatic changes; setRowValue's m_yukleniyor check drops
    // those.
    connect(edtTarih, &QDateEdit::dateChanged, this,
            [this] { setRowValue(QStringLiteral("TARIH"), dateValue(edtTarih)); });
    connect(edtOdemeTarihi, &QDateEdit::dateChanged, this,
            [this] { setRowValue(QStringLiteral("ODEMETARIHI"), dateValue(edtOdemeTarihi)); });
    // Keeps the stored value's day and replaces only its time. If SAAT is empty or invalid, the
    // clock's current moment supplies the day.
    connect(edtSaat, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        if (m_yukleniyor || !adoKBHareket->isOpen())
            return;
        QDateTime saat = adoKBHareket->value(QStringLiteral("SAAT")).toDateTime();
        if (!saat.isValid())
            saat = platform::clock::now();
        saat.setTime(t);
        setRowValue(QStringLiteral("SAAT"), saat);
    });
    // The same editor-to-field pairs also set the editors' maximum lengths in hareketYukle.
    m_metinAlanlari = {{edtEvrakNo, QStringLiteral("EVRAKNO")},   {edtAciklama, QStringLiteral("ACIKLAMA")},
                       {edtUnvan, QStringLiteral("UNVAN")},       {edtOzelKod1, QStringLiteral("OZELKOD1")},
                       {edtOzelKod2, QStringLiteral("OZELKOD2")}, {edtOzelKod3, QStringLiteral("OZELKOD3")}};
    for (const platform::grid::EditorField& metin : m_metinAlanlari)
        connect(static_cast<QLineEdit*>(metin.first), &QLineEdit::textEdited, this,
                [this, alan = metin.second](const QString& s) { setRowValue(alan, s); });
    connect(edtTutar, &QLineEdit::editingFinished, this, [this] {
        // The shown text is the stored amount rounded by the format: read back only what the user
        // changed, so an untouched 10.0049 stays 10.0049.
        if (m_yukleniyor || (!edtTutar->isModified() && edtTutar->text() == m_tutarMetni))
            return;
        const platform::locale::TypedAmount tutar = platform::locale::readTypedAmount(edtTutar->text());
        // Unreadable text warns, then reloads every editor from the row, so the last valid amount
        // comes back.
        if (!tutar.ok()) {
            platform::dialogs::showMessage(tutar.error, DialogType::Warning);
            satirToKontroller();
            return;
        }
        setRowValue(QStringLiteral("TUTAR"), tutar.value);
        // Reformats what was typed, so the next editingFinished sees unchanged text and does
        // nothing.
        tutarGoster(tutar.value);
    });
    connect(lkpKasaBanka, &QComboBox::activated, this,
            [this] { setRowValue(QStringLiteral("KASABANKAID"), lkpKasaBanka->keyValue().toInt()); });
    connect(lkpParaBirim, &QComboBox::activated, this, [this] {
        setRowValue(QStringLiteral("PARABIRIMID"), lkpParaBirim->keyValue().toString());
        lblParaBirim->setText(lkpParaBirim->keyValue().toString());
    });
    connect(rbIslemTuru0, &QRadioButton::clicked, this,
            [this] { setRowValue(QStringLiteral("ISLEMKODU"), 0); });
    connect(rbIslemTuru1, &QRadioButton::clicked, this,
            [this] { setRowValue(QStringLiteral("ISLEMKODU"), 1); });
    // Switching the movement type also swaps the visible party and staff groups.
    connect(rbHareketTuru0, &QRadioButton::clicked, this, [this] {
        setRowValue(QStringLiteral("HAREKETTURKODU"), 0);
        hareketTuruGruplari();
    });
    connect(rbHareketTuru50, &QRadioButton::clicked, this, [this] {
        setRowValue(QStringLiteral("HAREKETTURKODU"), 50);
        hareketTuruGruplari();
    });
}

// Enter or Return is consumed, so it never reaches the editor or the dialog. In the amount box it
// commits the amount and goes to Continue. In the title box it goes to Save. Anywhere else it
// moves to the next control.
bool TfrmKasaBankaOdeme::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtTutar) {
                // Emitted before the focus moves. The editingFinished that losing focus may then
                // fire finds the text equal to m_tutarMetni and returns early.
                emit edtTutar->editingFinished();
                btnDevam->setFocus();
            } else if (watched == edtUnvan) {
                btnKaydet->setFocus();
            } else {
                focusNextChild();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only a browsed, non-empty row is switched to edit; a row already in insert or edit is left as it
// is.
void TfrmKasaBankaOdeme::rowEdit() {
    if (adoKBHareket->isOpen() && adoKBHareket->state() == Query::State::Browse && !adoKBHareket->isEmpty())
        adoKBHareket->edit();
}

// What the data-aware editors do: the first change puts a browsed row into edit state.
void TfrmKasaBankaOdeme::setRowValue(const QString& field, const QVariant& value) {
    // Changes made while satirToKontroller loads the editors, or with no open row, are dropped.
    if (m_yukleniyor || !adoKBHareket->isOpen())
        return;
    try {
        rowEdit();
        // The row is still browsing only when the set is empty, so there is nothing to write into.
        if (adoKBHareket->state() == Query::State::Browse)
            return; // no row to change
        adoKBHareket->setValue(field, value);
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    // A new payment code can change the operation captions.
    if (field == QLatin1String("ODEMEKODU"))
        islemTuruBasliklari();
}

// Opens the CHKart row of the given account. False means the open failed, and the caller treats
// that error as already shown.
bool TfrmKasaBankaOdeme::cariKartYukle(int cariID) {
    return girisparts::satirlariAc(adoCariKart, {.alanlar = kasabankaodeme::cariFields(),
                                                 .tablo = "CHKart",
                                                 .kosul = QStringLiteral("CARIID = :CARIID"),
                                                 .params = {{QStringLiteral("CARIID"), cariID}}});
}

// The row must match both the movement id and the account and must not be soft-deleted. Passing id
// 0 for a new entry opens the set with no rows. On success, the text editors' lengths are fitted
// to the fields.
bool TfrmKasaBankaOdeme::hareketYukle(int hareketID, int cariID) {
    // A pending new row of an earlier opening is discarded here.
    if (!girisparts::satirlariAc(
            adoKBHareket,
            {.alanlar = kasabankaodeme::hareketFields(),
             .tablo = "CARIHAREKET",
             .kosul =
                 QStringLiteral("SILINDI<>#True and CARIHAREKETID = :CARIHAREKETID AND CARIID = :CARIID"),
             .params = {{QStringLiteral("CARIHAREKETID"), hareketID}, {QStringLiteral("CARIID"), cariID}},
             .anahtar = "CARIHAREKETID"}))
        return false;
    platform::grid::applyFieldWidths(*adoKBHareket, m_metinAlanlari);
    return true;
}

// Opens the accounts of the given kind, then sets each lookup item's tooltip to name, formatted
// balance and currency. Items and rows are matched by index, and the loop stops at the shorter of
// the two.
bool TfrmKasaBankaOdeme::kasaBankaListYukle(int odemeKodu) {
    // The list balance of every account of the kind, old accounts included.
    if (!girisparts::kasaBankaListesiAc(adoKasaBankaList, {.kasaBankaTuru = odemeKodu}))
        return false;
    // The lookup lists one item per row; its "MEVCUT TUTAR" column reads in the amount format.
    const int ad = adoKasaBankaList->fieldIndex(QStringLiteral("KASABANKAADI"));
    const int tutar = adoKasaBankaList->fieldIndex(QStringLiteral("TT_KALANTUTAR"));
    const int pb = adoKasaBankaList->fieldIndex(QStringLiteral("TT_PARABIRIMID"));
    for (int i = 0; i < lkpKasaBanka->count() && i < adoKasaBankaList->recordCount(); ++i)
        lkpKasaBanka->setItemData(
            i,
            adoKasaBankaList->cell(i, ad).toString() + QStringLiteral("  ") +
                platform::locale::formatFloat(formhelpers::amountFormat(),
                                              fnk_VarToFloatDef(adoKasaBankaList->cell(i, tutar), 0.0)) +
                QStringLiteral("  ") + adoKasaBankaList->cell(i, pb).toString(),
            Qt::ToolTipRole);
    return true;
}

// Empty when the card is not loaded or has no row, so the title rule then gets an empty string.
QString TfrmKasaBankaOdeme::kartUnvan() const {
    if (!adoCariKart->isOpen() || adoCariKart->isEmpty())
        return {};
    return adoCariKart->value(QStringLiteral("UNVAN")).toString();
}

// Needs adoKBHareket open and the account list loaded first, because the locate below relies on
// it. The payment date starts as today at midnight.
void TfrmKasaBankaOdeme::yeniSatir(int kasaBankaID, int cariID, int odemeKodu) {
    adoKBHareket->append();
    carihareket::kural6_YeniSatir(*adoKBHareket, carihareket::ParaBirimiKaynagi::Varsayilan);
    carihareket::kural4_Unvan(*adoKBHareket, kartUnvan());
    // The caller's account only when it is one of the form's kind (the list holds only those): the
    // statement passes the account of whatever row it stands on, a bank or a POS account too.
    const bool turunde = kasaBankaID > 0 && adoKasaBankaList->isOpen() &&
                         adoKasaBankaList->locate(QStringLiteral("KASABANKAID"), kasaBankaID);
    adoKBHareket->setValue(QStringLiteral("KASABANKAID"), turunde ? kasaBankaID : 0);
    adoKBHareket->setValue(QStringLiteral("CARIID"), cariID);
    adoKBHareket->setValue(QStringLiteral("ODEMEKODU"), odemeKodu);
    adoKBHareket->setValue(QStringLiteral("ODEMETARIHI"), QDateTime(platform::clock::today(), QTime(0, 0)));
}

// A payment code of 0 is treated as 1 (cash). Every early return gives back m_sonuc carrying the
// incoming movement and account ids, and only a run that reaches the modal loop also sets the
// date.
tfCariHarInfo TfrmKasaBankaOdeme::fnk_KBOdeme(int vKasaBankaID, int vHareketID, int vCariID, int vOdemeKodu,
                                              tfFormAcIT vFormAcIT) {
    // 1.
    m_odemeKodu = vOdemeKodu == 0 ? 1 : vOdemeKodu;
    pcSayfalar->setCurrentWidget(tsGiris);
    m_sonuc.ch_CariHareketID = vHareketID;
    m_sonuc.ch_CariID = vCariID;
    // 2.
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_dbLookupLoad(lkpParaBirim);
    // The bound-invoice tab is never shown by this form.
    pcHareket->setTabVisible(pcHareket->indexOf(tsBagliFatura), false);
    pcHareket->setCurrentWidget(tsHareketIslemi);
    // 3. A card that cannot be read stops here (the error has been shown): a save would write
    // the row without its title.
    if (!cariKartYukle(vCariID))
        return m_sonuc;
    const kasabankaodeme::Basliklar b = kasabankaodeme::formBasliklari(m_odemeKodu);
    if (!b.caption.isEmpty()) {
        setWindowTitle(b.caption);
        lblBaslik->setText(b.title);
    }
    // 4. and 5. Mended: a new entry never loads the caller's row, so the caller's current row (an
    // invoice payment, say) neither refuses nor leaks into the new one.
    const bool yeni = vFormAcIT == faitYeniEkle;
    if (!hareketYukle(yeni ? 0 : vHareketID, vCariID))
        return m_sonuc;
    if (!yeni) {
        if (adoKBHareket->isEmpty()) {
            platform::dialogs::showMessage(QStringLiteral("Düzeltilecek Hareket Bulunamadı"),
                                           DialogType::Warning);
            return m_sonuc;
        }
        // A row tied to an invoice payment is refused for editing, as fnk_KBankHarSIL refuses it
        // for deletion.
        if (fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("BAGLI_ODENENFATURAID")), 0) > 0) {
            platform::dialogs::showMessage(carihareket::faturaOdemesiReddi(), DialogType::Warning);
            return m_sonuc;
        }
    }
    // 6.
    if (!kasaBankaListYukle(m_odemeKodu))
        return m_sonuc;
    // With no accounts of the kind, the payment-code box falls back to its first item.
    if (!adoKasaBankaList->isOpen() || adoKasaBankaList->isEmpty())
        cmbOdemeKodu->setCurrentIndex(0);
    // 7.
    if (yeni) {
        try {
            yeniSatir(vKasaBankaID, vCariID, m_odemeKodu);
        } catch (const DbError& e) {
            platform::dialogs::showMessage(e.message(), DialogType::Error);
            return m_sonuc;
        }
    }
    satirToKontroller();
    // 8.
    platform::dialogs::execModal(this);
    if (adoKBHareket->isOpen() && (!adoKBHareket->isEmpty() || adoKBHareket->state() == Query::State::Insert))
        m_sonuc.ch_Tarih = adoKBHareket->value(QStringLiteral("TARIH")).toDateTime();
    return m_sonuc;
}

// m_yukleniyor blocks editor signals from writing back while the fields are filled. It is cleared
// before the two group and caption refreshes, so a staff row shown here is also put into edit by
// hareketTuruGruplari.
void TfrmKasaBankaOdeme::satirToKontroller() {
    m_yukleniyor = true;
    // A pending new row counts as a row even though the set is still empty.
    const bool satirVar =
        adoKBHareket->isOpen() && (!adoKBHareket->isEmpty() || adoKBHareket->state() == Query::State::Insert);
    const auto v = [&](const char* f) {
        return satirVar ? adoKBHareket->value(QString::fromLatin1(f)) : QVariant();
    };
    showDate(edtTarih, v("TARIH"));
    showDate(edtOdemeTarihi, v("ODEMETARIHI"));
    edtSaat->setTime(v("SAAT").toDateTime().time());
    edtEvrakNo->setText(v("EVRAKNO").toString());
    edtAciklama->setText(v("ACIKLAMA").toString());
    tutarGoster(fnk_VarToFloatDef(v("TUTAR"), 0.0));
    lkpKasaBanka->setKeyValue(v("KASABANKAID"));
    lkpParaBirim->setKeyValue(v("PARABIRIMID"));
    lblParaBirim->setText(v("PARABIRIMID").toString());
    const int islemKodu = fnk_VarToIntDef(v("ISLEMKODU"), 0);
    rbIslemTuru0->setChecked(islemKodu == 0);
    // Any operation code other than 0 shows as the second option.
    rbIslemTuru1->setChecked(islemKodu != 0);
    const int odemeKodu = fnk_VarToIntDef(v("ODEMEKODU"), 0);
    // The payment code selects a combo item by index, and only when it is in range and the account
    // list has rows.
    if (odemeKodu >= 0 && odemeKodu < cmbOdemeKodu->count() && adoKasaBankaList->isOpen() &&
        !adoKasaBankaList->isEmpty())
        cmbOdemeKodu->setCurrentIndex(odemeKodu);
    edtOzelKod1->setText(v("OZELKOD1").toString());
    edtOzelKod2->setText(v("OZELKOD2").toString());
    edtOzelKod3->setText(v("OZELKOD3").toString());
    const int tur = fnk_VarToIntDef(v("HAREKETTURKODU"), 0);
    // Any movement type other than 50 is shown as an account (party) movement.
    rbHareketTuru0->setChecked(tur != 50);
    rbHareketTuru50->setChecked(tur == 50);
    edtUnvan->setText(v("UNVAN").toString());
    edtPersonelUnvan->setText(v("UNVAN").toString());
    m_yukleniyor = false;
    islemTuruBasliklari();
    hareketTuruGruplari();
}

void TfrmKasaBankaOdeme::islemTuruBasliklari() {
    int odemeKodu = 0;
    if (adoKBHareket->isOpen() && (!adoKBHareket->isEmpty() || adoKBHareket->state() == Query::State::Insert))
        odemeKodu = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("ODEMEKODU")), 0);
    const QStringList captions = kasabankaodeme::islemTuruCaptions(odemeKodu);
    if (captions.size() == 2) {
        rbIslemTuru0->setText(captions[0]);
        rbIslemTuru1->setText(captions[1]);
    }
}

// Choosing staff puts a browsed row into edit at once, outside loading; a failure there is only
// reported.
void TfrmKasaBankaOdeme::hareketTuruGruplari() {
    const bool personel = rbHareketTuru50->isChecked();
    grpCari->setVisible(!personel);
    grpPersonel->setVisible(personel);
    if (personel && !m_yukleniyor) {
        try {
            rowEdit();
        } catch (const DbError& e) {
            platform::dialogs::showMessage(e.message(), DialogType::Error);
        }
    }
}

// With no open row, or an empty set that is not inserting, the struct is returned untouched.
kasabankaodeme::OdemeSatiri TfrmKasaBankaOdeme::odemeSatiri() const {
    kasabankaodeme::OdemeSatiri s;
    if (!adoKBHareket->isOpen() || (adoKBHareket->isEmpty() && adoKBHareket->state() != Query::State::Insert))
        return s;
    s.kasaBankaID = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("KASABANKAID")), 0);
    s.tutar = fnk_VarToFloatDef(adoKBHareket->value(QStringLiteral("TUTAR")), 0.0);
    s.odemeKodu = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("ODEMEKODU")), 0);
    s.odemeTarihiBos = adoKBHareket->value(QStringLiteral("ODEMETARIHI")).isNull();
    s.hareketTurKodu = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("HAREKETTURKODU")), 0);
    s.cariID = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("CARIID")), 0);
    return s;
}

// On success, moves to the party page and refreshes which group is visible. On failure, focuses
// the editor that failed and warns; the staff case cannot come from this check and only warns.
void TfrmKasaBankaOdeme::btnDevamClick() {
    const kasabankaodeme::KontrolSonuc k = kasabankaodeme::fnk_DevamKontrol(odemeSatiri());
    switch (k.kontrol) {
    case kasabankaodeme::Kontrol::Tamam:
        pcSayfalar->setCurrentWidget(tsCari);
        hareketTuruGruplari();
        return;
    case kasabankaodeme::Kontrol::KasaBanka:
        lkpKasaBanka->setFocus();
        break;
    case kasabankaodeme::Kontrol::Tutar:
        edtTutar->setFocus();
        break;
    case kasabankaodeme::Kontrol::OdemeTarihi:
        edtOdemeTarihi->setFocus();
        break;
    case kasabankaodeme::Kontrol::Personel:
        break;
    }
    platform::dialogs::showMessage(k.mesaj, DialogType::Warning);
}

void TfrmKasaBankaOdeme::btnKaydetClick() {
    // 1. and 2.
    const kasabankaodeme::KontrolSonuc k = kasabankaodeme::fnk_KaydetKontrol(odemeSatiri());
    if (k.kontrol != kasabankaodeme::Kontrol::Tamam) {
        platform::dialogs::showMessage(k.mesaj, DialogType::Warning);
        return;
    }
    // The title comes from the party card: one that could not be read is read now, and a second
    // failure stops the save with its error instead of writing an empty title.
    const int cariID = odemeSatiri().cariID;
    // The card is read again only when it is closed. A second failure stops the save here, and its
    // error is taken as already shown.
    if (!adoCariKart->isOpen() && !cariKartYukle(cariID))
        return;
    if (!kaydet())
        return;
    // 6. The row as stored.
    sonucGoster(m_sonuc.ch_CariHareketID);
}

// 3. to 5. in one transaction, as the movement entry saves: the document number, the row, the
// card's stamp and the account-name copy are written together or not at all. On a failure the
// table is as it was and the row is back in edit as the user left it.
bool TfrmKasaBankaOdeme::kaydet() {
    // Returns false without any message when there is no database or row.
    if (FonkDB == nullptr || FonkDB->mainConnection() == nullptr || !adoKBHareket->isOpen())
        return false;
    const bool yeni = adoKBHareket->state() == Query::State::Insert;
    // The account the stored row has (the user may have chosen another), to read it back by.
    const int cariOnceki =
        yeni ? 0
             : fnk_VarToIntDef(adoKBHareket->cell(adoKBHareket->recNo(),
                                                  adoKBHareket->fieldIndex(QStringLiteral("CARIID"))),
                               0);
    carikayit::HareketKaydi kayit;
    kayit.hareket = adoKBHareket;
    kayit.kartUnvan = kartUnvan();
    // Mended: the name is that of the row's own account as the list holds it, wherever the list's
    // cursor stood; an account deleted since keeps the name the row was written with.
    const int kasaBankaID = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("KASABANKAID")), 0);
    // Falls back to the name already on the row when the account cannot be located in the list.
    QString ad = adoKBHareket->value(QStringLiteral("KASABANKAADI")).toString();
    if (kasaBankaID > 0 && adoKasaBankaList->isOpen() &&
        adoKasaBankaList->locate(QStringLiteral("KASABANKAID"), kasaBankaID))
        ad = adoKasaBankaList->value(QStringLiteral("KASABANKAADI")).toString();
    kayit.kasaBankaAdi = ad;
    // 5. Mended: the name copy follows the row's own account, never the list's cursor.
    kayit.kasaBankaAdiniYay = true;
    // Called with the row's key to reopen it from the table.
    kayit.hareketiYenidenAc = [this, cariOnceki](int anahtar) { hareketYukle(anahtar, cariOnceki); };
    const carikayit::Sonuc sonuc = carikayit::hareketKaydet(kayit);
    // On failure the editors are reloaded from the row. The generic error is shown only when the
    // save routine has not already shown its own.
    if (!sonuc) {
        satirToKontroller();
        if (sonuc.durum != carikayit::Durum::Gosterildi)
            platform::dialogs::showMessage(QStringLiteral("Kayıt yapılamadı.\r") + sonuc.mesaj,
                                           DialogType::Error);
        return false;
    }
    // The result fields are taken from the row as saved, including the key given to a new row.
    m_sonuc.ch_CariHareketID = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("CARIHAREKETID")), 0);
    m_sonuc.ch_CariID = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("CARIID")), 0);
    m_sonuc.ch_IslemKodu = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("ISLEMKODU")), 0);
    m_sonuc.ch_OdemeKodu = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("ODEMEKODU")), 0);
    m_sonuc.ch_Tarih = adoKBHareket->value(QStringLiteral("TARIH")).toDateTime();
    return true;
}

// Reopens the row by id alone. The CARIHAREKETID<>0 condition makes id 0 return no row, and every
// result field is then blank.
void TfrmKasaBankaOdeme::sonucGoster(int hareketID) {
    girisparts::satirlariAc(adoKBHareket,
                            {.alanlar = kasabankaodeme::hareketFields(),
                             .tablo = "CARIHAREKET",
                             .kosul = QStringLiteral("CARIHAREKETID<>0 AND CARIHAREKETID = :CARIHAREKETID"),
                             .params = {{QStringLiteral("CARIHAREKETID"), hareketID}},
                             .anahtar = "CARIHAREKETID"});
    const bool satirVar = adoKBHareket->isOpen() && !adoKBHareket->isEmpty();
    const auto v = [&](const char* f) {
        return satirVar ? adoKBHareket->value(QString::fromLatin1(f)) : QVariant();
    };
    edtSonucTarih->setText(dateText(v("TARIH")));
    edtSonucOdemeTarihi->setText(dateText(v("ODEMETARIHI")));
    edtSonucAciklama->setText(v("ACIKLAMA").toString());
    edtSonucKasaBanka->setText(v("KASABANKAADI").toString());
    edtSonucTutar->setText(
        platform::locale::formatFloat(formhelpers::amountFormat(), fnk_VarToFloatDef(v("TUTAR"), 0.0)));
    pcSayfalar->setCurrentWidget(tsSonuc);
}

// Keeps the formatted text so editingFinished can tell an untouched amount from an edited one.
void TfrmKasaBankaOdeme::tutarGoster(double tutar) {
    m_tutarMetni = platform::locale::formatFloat(formhelpers::amountFormat(), tutar);
    edtTutar->setText(m_tutarMetni); // also clears the editor's modified flag
}

// Acts only when the document number is empty. The numbering rule fills it in the edited row, and
// then the editors are refreshed.
void TfrmKasaBankaOdeme::btnEvrakNoClick() {
    if (m_yukleniyor || !adoKBHareket->isOpen())
        return;
    if (!adoKBHareket->value(QStringLiteral("EVRAKNO")).toString().isEmpty())
        return;
    try {
        rowEdit();
        if (adoKBHareket->state() == Query::State::Browse)
            return;
        carihareket::kural2_EvrakNo(*adoKBHareket);
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    satirToKontroller();
}

// Opens the account picker and takes its result from the picker's hidden cbSecimOK and the current
// row of adoCariSEC. The chosen title is shown in a message, then written with its CARIID.
// Whatever account the row then holds has its card reloaded, and the editors are refreshed.
void TfrmKasaBankaOdeme::btnCariSecClick() {
    if (adoKBHareket->isOpen()) {
        tfCariInfo secilen;
        shell::appForm(frmCariSEC1, "frmCariSEC1")->fnk_CariSEC(QString(), false, secilen);
        Query* sec = frmCariSEC1->adoCariSEC;
        if (frmCariSEC1->cbSecimOK->isChecked() && sec != nullptr && sec->isOpen() && !sec->isEmpty()) {
            const QString unvan = sec->value(QStringLiteral("UNVAN")).toString();
            platform::dialogs::showMessage(unvan, DialogType::Information);
            setRowValue(QStringLiteral("CARIID"), fnk_VarToIntDef(sec->value(QStringLiteral("CARIID")), 0));
            setRowValue(QStringLiteral("UNVAN"), unvan);
        }
    }
    cariKartYukle(odemeSatiri().cariID);
    satirToKontroller();
}

void TfrmKasaBankaOdeme::btnYazdirClick() {
    dekontYazdir();
}

void TfrmKasaBankaOdeme::btnKapatClick() {
    close();
}

// The template reads the row and the card through the global dataset names registered in the
// constructor. Only the payment-kind and operation words are passed as variables, and both are
// taken from the row when it exists.
void TfrmKasaBankaOdeme::dekontYazdir() {
    if (FrmYazdirDizayn == nullptr)
        return;
    platform::report::Report* report = FrmYazdirDizayn->frxReport1;
    FrmYazdirDizayn->frxLoadFromFile(report, AktifDizin.dir_Yazdir + kDekontSablonu);
    int odemeKodu = 0;
    int islemKodu = 0;
    if (adoKBHareket->isOpen() && !adoKBHareket->isEmpty()) {
        odemeKodu = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("ODEMEKODU")), 0);
        islemKodu = fnk_VarToIntDef(adoKBHareket->value(QStringLiteral("ISLEMKODU")), 0);
    }
    const kasabankaodeme::DekontDegiskenleri d = kasabankaodeme::fnk_DekontDegiskenleri(odemeKodu, islemKodu);
    report->setVariable(QStringLiteral("OdemeSekli"), d.odemeSekli);
    report->setVariable(QStringLiteral("IslemTuru"), d.islemTuru);
    FrmYazdirDizayn->fnk_Preview(false, QString());
}

// Prints without showing the dialog. The account and payment code are ignored, the result is
// always empty, and printing happens only when the row opens.
tfCariHarInfo TfrmKasaBankaOdeme::fnk_KBDekontYazdir(int vKasaBankaID, int vHareketID, int vCariID,
                                                     int vOdemeKodu) {
    Q_UNUSED(vKasaBankaID)
    Q_UNUSED(vOdemeKodu)
    cariKartYukle(vCariID);
    if (hareketYukle(vHareketID, vCariID))
        dekontYazdir();
    return {};
}

// Reads the row's invoice link, movement type and linked row, and refuses a row tied to an invoice
// payment. If no row is found, the delete still runs with type and link 0. Success returns an
// empty record set, and every failure returns nullopt.
std::optional<platform::db::RecordSet> TfrmKasaBankaOdeme::fnk_KBankHarSIL(int vCariHareketID) {
    if (FonkDB == nullptr)
        return std::nullopt;
    const auto satir = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT BAGLI_ODENENFATURAID, HAREKETTURKODU, BAGLI_CARIHAREKETID FROM ") +
        sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE CARIHAREKETID=") +
        QString::number(vCariHareketID));
    if (!satir)
        return std::nullopt;
    int tur = 0;
    int bagli = 0;
    if (!satir->rows.isEmpty()) {
        // Mended: an invoice payment belongs to its invoice; it is refused here as its edit is.
        if (fnk_VarToIntDef(satir->value(0, QStringLiteral("BAGLI_ODENENFATURAID")), 0) > 0) {
            platform::dialogs::showMessage(carihareket::faturaOdemesiReddi(), DialogType::Warning);
            return std::nullopt;
        }
        tur = fnk_VarToIntDef(satir->value(0, QStringLiteral("HAREKETTURKODU")), 0);
        bagli = fnk_VarToIntDef(satir->value(0, QStringLiteral("BAGLI_CARIHAREKETID")), 0);
    }
    const carihareket::YazmaSonucu silme = carihareket::hareketSil(vCariHareketID, tur, bagli);
    if (!silme) {
        if (!silme.mesaj.isEmpty())
            platform::dialogs::showMessage(silme.mesaj, DialogType::Error);
        return std::nullopt;
    }
    return platform::db::RecordSet{};
}
