/*
 * The settings dialog keeps the settings store and a fixed list of controls in step. Each
 * control's object name is its key in the store. The constructor builds the controls, fills them
 * from the store and only then connects the signals. Apply writes every control into the store and
 * saves the file. Cancel reloads the file and then keeps the session-only values the form shows.
 * Each showing reapplies the grid modes, opens the counter, mail and stock-unit lists, and
 * refreshes a page's data whenever that page is chosen. The shell functions at the end create the
 * dialog only on its first use.
 */
#include "shell/forms/frmAyarlar.h"

#include "data/FonkDB.h"
#include "data/SabitListe.h"
#include "data/Transaction.h"
#include "data/forms/frmLisan.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/EditorWidths.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/IlkKayitlar.h"
#include "shell/KayitliSifre.h"
#include "shell/QtTranslation.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmAyarSkin.h"
#include "shell/forms/frmDovizBirimList.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

using shell::AyarStore;
namespace ayarkey = shell::ayarkey;

namespace {
Q_LOGGING_CATEGORY(lcAyar, "pendra.shell.ayarlar")

const FieldList& stokBirimFields() {
    // A function-local static, built on the first call and shared by every later select of the
    // stock-unit table.
    static const FieldList fields =
        fieldList({"STOKBIRIMID", "STOKBIRIMKODU", "STOKBIRIMADI", "SILINDI"}, "STOKBIRIMID");
    return fields;
}

// Shows the store's value of the control's setting (the key is the control's name).
void showSetting(QWidget* control) {
    const AyarStore& store = shell::ayarStore();
    const QString key = control->objectName();
    // A combo shows the stored number as its item index, so the stored value depends on the item
    // order. A control of none of the four types is left as it is.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentIndex(store.number(key));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(store.text(key));
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setValue(store.number(key));
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(store.flag(key));
}

// Puts the control's value into the store.
void takeSetting(QWidget* control) {
    AyarStore& store = shell::ayarStore();
    const QString key = control->objectName();
    // Mirrors showSetting. A combo stores its index, not its text.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        store.setNumber(key, combo->currentIndex());
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        store.setText(key, edit->text());
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        store.setNumber(key, spin->value());
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        store.setFlag(key, check->isChecked());
}

bool isPersisted(const QWidget* control) {
    // A setting whose section in the store is empty is session-only: the settings file does not
    // hold it.
    return !AyarStore::setting(control->objectName()).section.isEmpty();
}

void showError(const QString& text, const DbError& e) {
    // The store's message goes on a new line under the given text.
    platform::dialogs::showMessage(text + QStringLiteral("\r") + e.message(), DialogType::Error);
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

TFrmAyarlar::TFrmAyarlar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAyarlar"));
    setWindowTitle(QStringLiteral("Sorvanta Ayarlar"));
    resize(900, 620);

    // Each query is a child of the dialog and carries the given object name.
    const auto makeQuery = [this](const char* name) { return formkit::named(new Query(this), name); };
    adoKodlar = makeQuery("adoKodlar");
    AdoMailAyar = makeQuery("AdoMailAyar");
    adoParaBirimList = makeQuery("adoParaBirimList");
    adoParaBirimDuzenle = makeQuery("adoParaBirimDuzenle");
    adoStokBirimList = makeQuery("adoStokBirimList");
    // Each code list pairs its query with its table name. kodListesiYenile and kodListesiKaydet
    // work on such a pair.
    tevkifat.ado = makeQuery("AdoTevkifatKodList");
    tevkifat.tablo = QStringLiteral("efatura_tevkifatkodlist");
    istisna.ado = makeQuery("AdoIstisnaKodList");
    istisna.tablo = QStringLiteral("efatura_istisnakodlist");

    cxER_lup_ParaBirimList = new TLookupComboRepositoryItem(QStringLiteral("cxER_lup_ParaBirimList"), this);
    cxER_IT_CariHareket = new TImageComboProperties(QStringLiteral("cxER_IT_CariHareket"), this);
    cxER_IT_StokHareket = new TImageComboProperties(QStringLiteral("cxER_IT_StokHareket"), this);
    cxER_IT_KasaHareket = new TImageComboProperties(QStringLiteral("cxER_IT_KasaHareket"), this);
    cxER_IT_ParaBirimList = new TImageComboProperties(QStringLiteral("cxER_IT_ParaBirimList"), this);

    // The timer is single-shot and started by btnStokBirimSifirlaClick, so the reseed waits one
    // second after the delete.
    tmrStokBirim = formkit::named(new QTimer(this), "tmrStokBirim");
    tmrStokBirim->setSingleShot(true);
    tmrStokBirim->setInterval(1000);

    // buildControls must come first, because it creates the controls that settingControls returns
    // and the loop below fills.
    buildControls();
    // The list is the language files'; the store learns how many there are from it.
    shell::ayarStore().setChoiceCount(QString::fromLatin1(ayarkey::cbProgramLanguage),
                                      cbProgramLanguage->count());
    for (QWidget* control : settingControls())
        showSetting(control);
    // The signals are connected only after the stored values are shown. Setting the language combo
    // above therefore does not run cbProgramLanguageChange.
    connectSignals();
}

TFrmAyarlar::~TFrmAyarlar() {
    // The global is cleared only when it points at this dialog, so settingsForm makes a new dialog
    // on its next use.
    if (FrmAyarlar == this)
        FrmAyarlar = nullptr;
}

void TFrmAyarlar::connectSignals() {
    connect(nbAyarlar, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { nbAyarlarItemClick(item); });
    connect(cbProgramLanguage, &QComboBox::currentIndexChanged, this, &TFrmAyarlar::cbProgramLanguageChange);
    connect(btnLisanDuzenle, &QPushButton::clicked, this, &TFrmAyarlar::btnLisanDuzenleClick);
    connect(btnKodlarYenile, &QPushButton::clicked, this, &TFrmAyarlar::btnKodlarYenileClick);
    connect(btnKodlarKaydet, &QPushButton::clicked, this, &TFrmAyarlar::btnKodlarKaydetClick);
    connect(btnMailKaydet, &QPushButton::clicked, this, &TFrmAyarlar::btnMailKaydetClick);
    connect(btnParaBirimYenile, &QPushButton::clicked, this, &TFrmAyarlar::btnParaBirimYenileClick);
    connect(btnStokBirimSifirla, &QPushButton::clicked, this, &TFrmAyarlar::btnStokBirimSifirlaClick);
    connect(tmrStokBirim, &QTimer::timeout, this, &TFrmAyarlar::tmrStokBirimTimer);
    // The lambdas keep pointers to the two member structs. The dialog is the connection context,
    // so the connections go with it.
    for (const KodListesi* liste : {&tevkifat, &istisna}) {
        connect(liste->btnYenile, &QPushButton::clicked, this, [this, liste] { kodListesiYenile(*liste); });
        connect(liste->btnKaydet, &QPushButton::clicked, this, [this, liste] { kodListesiKaydet(*liste); });
    }
    connect(btnF, &QPushButton::clicked, this, &TFrmAyarlar::btnFClick);
    connect(btnAktarOstrika, &QPushButton::clicked, this, &TFrmAyarlar::btnAktarOstrikaClick);
    connect(btnAktarPendra3, &QPushButton::clicked, this, &TFrmAyarlar::btnAktarPendra3Click);
    connect(btnUygula, &QPushButton::clicked, this, &TFrmAyarlar::btnUygulaClick);
    connect(btnIptal, &QPushButton::clicked, this, &TFrmAyarlar::btnIptalClick);
}

// ---- settings file -----------------------------------------------------------------------------

QList<QWidget*> TFrmAyarlar::settingControls() const {
    // This list drives construction, loading, saving and cancel alike. A control left out of it is
    // neither stored nor restored.
    return {cbProgramLanguage,
            EdtSayiFormatMiktar,
            EdtSayiFormatTutar,
            EdtYuzdeFormat,
            edtTarihFormat,
            edtSaatFormat,
            edtgnl_anasayfarefreshtime,
            cb_efatura_modul_iptal,
            cariayar_AyniUnvanGirilebilir,
            cariayar_AyniChKoduGirilebilir,
            cariayar_edt_aramaSonucSayisi,
            cbKasaBanka_KayitTarihAralik,
            cbKasaBanka_TarihFarkGun,
            CBKodBolumuBossaKodVer,
            edtfatura_ftrkalem_stokbirlestir,
            cb_efatura_FaturaTarihiBugunZorunlu,
            EdtTLBirim,
            EdtKurusBirim};
}

void TFrmAyarlar::btnAyarYukle() {
    // The movement kinds are refilled, the store is reloaded from the main settings file, and then
    // only persisted settings are shown. A session-only control keeps whatever it shows.
    btn_YukleER_All();
    shell::ayarStore().load(AktifDizin.dir_iniFileMain);
    for (QWidget* control : settingControls())
        if (isPersisted(control))
            showSetting(control);
}

void TFrmAyarlar::btnAyarkaydet() {
    // Every listed control goes into the store, persisted or not, before the file is written. An
    // exception from the save reaches btnUygulaClick.
    for (QWidget* control : settingControls())
        takeSetting(control);
    shell::ayarStore().save(AktifDizin.dir_iniFileMain);
}

void TFrmAyarlar::btn_YukleER_All() {
    // Each list is cleared before it is filled, so repeated calls do not duplicate the two items,
    // whose values are 0 and 1.
    cxER_IT_CariHareket->clear();
    cxER_IT_CariHareket->add(QStringLiteral("BORÇ"), 0);
    cxER_IT_CariHareket->add(QStringLiteral("ALACAK"), 1);
    cxER_IT_StokHareket->clear();
    cxER_IT_StokHareket->add(QStringLiteral("SATIŞ"), 0);
    cxER_IT_StokHareket->add(QStringLiteral("ALIŞ"), 1);
    cxER_IT_KasaHareket->clear();
    cxER_IT_KasaHareket->add(QStringLiteral("TEDİYE"), 0);
    cxER_IT_KasaHareket->add(QStringLiteral("TAHSİLAT"), 1);
}

void TFrmAyarlar::btn_YukleER_ParaBirim() {
    TLookupProperties& p = cxER_lup_ParaBirimList->properties();
    p.listSource = adoParaBirimList;
    p.keyField = QStringLiteral("PARABIRIMID");
    p.gridMode = true;
    p.immediatePost = true;
    p.fixedList = true;
    p.dropDownAutoSize = true;
    // The columns are added only while the list is empty, so a second call does not double them.
    if (p.listColumns.isEmpty()) {
        p.listColumns.append({QStringLiteral("PARA BİRİMİ"), QStringLiteral("ParaBirimID"), 50, false});
        p.listColumns.append({QStringLiteral("ADI"), QStringLiteral("Adi"), 100, false});
    }

    cxER_IT_ParaBirimList->clear();
    // The image combo was already cleared, so a failed reopen leaves it empty.
    if (!shell::reopenDataset(adoParaBirimList, TfrmDovizBirimList::fnk_ParaBirimListSQL()))
        return;
    try {
        for (adoParaBirimList->first(); !adoParaBirimList->eof(); adoParaBirimList->next()) {
            const QString id = adoParaBirimList->value(QStringLiteral("PARABIRIMID")).toString();
            // Each currency id serves as both the item's text and its value.
            cxER_IT_ParaBirimList->add(id, id);
        }
        // After the walk the cursor is put back on the first row.
        adoParaBirimList->first();
    } catch (const DbError&) {
        // The items added before the failure stay.
    }
}

// ---- stock units -------------------------------------------------------------------------------

const QList<std::pair<QString, QString>>& TFrmAyarlar::fnk_VarsayilanStokBirimleri() {
    // Sixteen pairs of unit code and display name. The seed appends them in this order.
    static const QList<std::pair<QString, QString>> units{
        {"C62", "ADET"},   {"MTR", "METRE"}, {"LTR", "LİTRE"}, {"GRM", "GRAM"},
        {"KGM", "KG"},     {"MTK", "M2"},    {"B32", "KG/M2"}, {"DAY", "Gün"},
        {"MON", "AY"},     {"PA", "PAKET"},  {"ANN", "YIL"},   {"HUR", "SAAT"},
        {"D61", "DAKİKA"}, {"SET", "SET"},   {"TNE", "ton"},   {"DR", "Bidon"},
    };
    return units;
}

// Points the stock-unit query at the main connection and seeds the table with the default units
// when it is empty. It then fills the given combo with name as caption and code as value. A null
// combo means seeding only.
void TFrmAyarlar::fnk_StokListYukle(QComboBox* myImgComboBox) {
    if (FonkDB == nullptr)
        return;
    platform::db::Connection* connection = FonkDB->mainConnection();
    adoStokBirimList->close();
    adoStokBirimList->setConnection(connection);
    adoStokBirimList->setSql(QStringLiteral("Select ") + fnk_SQLFieldList(stokBirimFields()) +
                             QStringLiteral(" from ") + sirketDonemTablosu("STOKBIRIMLIST"));
    if (connection == nullptr) {
        // With no connection nothing is seeded. The open is tried only so that it reports the
        // missing connection.
        FonkDB->fnk_tblOPEN(adoStokBirimList); // reports the missing connection
        return;
    }
    // The emptiness check and the seed in one transaction, whose begin takes the write lock: two
    // workstations never both seed, and it is all 16 or none (a half list is never seeded again).
    const int depth = connection->transactionDepth();
    bool opened = false;
    try {
        // depth was taken before this begin. On failure it is what geriAl receives.
        connection->beginTransaction();
        opened = FonkDB->fnk_tblOPEN(adoStokBirimList);
        // Only an opened, empty table is seeded. A table with any row is left as it is.
        if (opened && adoStokBirimList->isEmpty()) {
            for (const auto& [kodu, adi] : fnk_VarsayilanStokBirimleri()) {
                adoStokBirimList->append();
                adoStokBirimList->setValue(QStringLiteral("STOKBIRIMKODU"), kodu);
                adoStokBirimList->setValue(QStringLiteral("STOKBIRIMADI"), adi);
                adoStokBirimList->post();
            }
        }
        connection->commit();
    } catch (const DbError& e) {
        // An append still in insert state is cancelled before the rollback.
        if (adoStokBirimList->state() == Query::State::Insert)
            adoStokBirimList->cancel();
        transaction::geriAl(*connection, depth); // the seed's own error is the one to report
        showError(QStringLiteral("Stok birimleri eklenemedi."), e);
        // After the rollback the table is reopened only if it had opened before. If that reopen
        // fails, opened becomes false and the combo is not refilled.
        opened = opened && FonkDB->fnk_tblOPEN(adoStokBirimList);
    }
    if (!opened || myImgComboBox == nullptr)
        return;
    myImgComboBox->clear();
    try {
        for (adoStokBirimList->first(); !adoStokBirimList->eof(); adoStokBirimList->next())
            fnk_ImageComboAdd(myImgComboBox,
                              adoStokBirimList->value(QStringLiteral("STOKBIRIMADI")).toString(),
                              adoStokBirimList->value(QStringLiteral("STOKBIRIMKODU")).toString());
        adoStokBirimList->first();
    } catch (const DbError&) {
        // The items added before the failure stay.
    }
}

void TFrmAyarlar::btnStokBirimSifirlaClick() {
    if (FonkDB == nullptr)
        return;
    // A failed delete ends the reset; the list stays open and no reseed is scheduled.
    if (!FonkDB->fnk_ExecSQLx(QStringLiteral("DELETE FROM ") + sirketDonemTablosu("STOKBIRIMLIST")))
        return;
    adoStokBirimList->close();
    // Closing the query lets the timed fnk_StokListYukle find the table empty, so it seeds the 16
    // default units again.
    tmrStokBirim->start(); // the list is seeded again a second later
}

void TFrmAyarlar::tmrStokBirimTimer() {
    tmrStokBirim->stop();
    // The combo gets the reseeded list.
    fnk_StokListYukle(edtStok_BirimList);
}

// ---- showing and closing -----------------------------------------------------------------------

void TFrmAyarlar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The base class runs first, and FormShow runs on every showing, not only the first.
    FormShow();
}

void TFrmAyarlar::applyGridModes() {
    // Each grid gets its own edit mode. FormShow reapplies them on every showing.
    shell::setGridEditMode(grdKodlar, itDuzeltEkle);
    shell::setGridEditMode(grdMail, itSaltOkunur);
    shell::setGridEditMode(grdStokBirim, itDefault);
    shell::setGridEditMode(tevkifat.grd, itSadeceDuzelt);
    shell::setGridEditMode(istisna.grd, itSadeceDuzelt);
    shell::setGridEditMode(grdParaBirim, itDuzeltEkle);
}

void TFrmAyarlar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape runs the cancel path, so the file is reloaded rather than the dialog only being
        // rejected.
        btnIptalClick();
        return;
    }
    // Enter finishes a cell or a field; "Uygula" answers it only when it has the focus itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !qobject_cast<QAbstractButton*>(focusWidget())) {
        // Swallowing Enter keeps QDialog from pressing its default button and closing the dialog
        // while a cell or field is being typed.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmAyarlar::done(int result) {
    // accept, reject and Escape all end here. A new currency row still being typed is settled
    // before the dialog closes.
    shell::settleNewRow(grdParaBirim);
    QDialog::done(result);
}

void TFrmAyarlar::FormShow() {
    // Order on showing: grid modes, the general page, captions, the counter and mail lists, then
    // the stock units.
    applyGridModes();
    fnk_SayfaGoster(tabGenel);
    translateCaptions();
    try {
        openKodlar();
        openMailAyar();
    } catch (const std::exception& e) {
        // One exception skips the remaining list: if openKodlar throws, openMailAyar does not run.
        // The failure is only logged, and the stock units still load.
        qCWarning(lcAyar) << "settings lists:" << qPrintable(platform::errorText(e));
    }
    fnk_StokListYukle(edtStok_BirimList);
}

void TFrmAyarlar::translateCaptions() {
    if (frmLisan != nullptr) {
        // With the language form present it sets the captions. Without it only an info line is
        // logged, and the built-in captions stay.
        frmLisan->fnk_Dil_Form_Save(this);
        return;
    }
    qCInfo(lcAyar).noquote() << "EKSİK ADIM: frmLisan bu derlemede yok; "
                                "ayarlar formu yerleşik başlıklarıyla gösteriliyor";
}

void TFrmAyarlar::btnUygulaClick() {
    try {
        // On a failed save the message is shown and the dialog stays open with what was typed.
        btnAyarkaydet();
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(QStringLiteral("Ayarlar kaydedilemedi.\r") + platform::errorText(e),
                                       DialogType::Error);
        return;
    }
    platform::dialogs::showMessage(
        QStringLiteral("Ayarlar Kaydedildi.\rBazı ayarların etkin olması için programı "
                       "yeniden başlatmanız gerekebilir."),
        DialogType::Information);
    accept();
}

void TFrmAyarlar::btnIptalClick() {
    // The file wins for persisted settings. The session-only ones are then taken back from the
    // form, so cancel does not undo them.
    btnAyarYukle();
    // The file holds none of the session-only settings: what the form shows of them stays in effect.
    for (QWidget* control : settingControls())
        if (!isPersisted(control))
            takeSetting(control);
    reject();
}

void TFrmAyarlar::nbAyarlarItemClick(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    // The page pointer is held as a QObject in the item's data under kPageRole. An item without a
    // page does nothing.
    if (auto* page = qobject_cast<QWidget*>(item->data(0, kPageRole).value<QObject*>()))
        fnk_SayfaGoster(page);
}

void TFrmAyarlar::fnk_SayfaGoster(QWidget* page) {
    // A null page, or one not in pcAyarlar, is ignored.
    if (page == nullptr || pcAyarlar->indexOf(page) < 0)
        return;
    pcAyarlar->setCurrentWidget(page);
    // The currency list reloads each time its page is chosen. The e-invoice page opens on its
    // settings sub-page and reloads both code lists.
    if (page == tabParaBirimleri) {
        btnParaBirimYenileClick();
        shell::setGridEditMode(grdParaBirim, itDuzeltEkle); // insert and edit, no delete
    } else if (page == tabEFatura) {
        pcEFatura->setCurrentWidget(tabEFaturaAyar);
        for (const KodListesi* liste : {&tevkifat, &istisna}) {
            kodListesiYenile(*liste);
            shell::setGridEditMode(liste->grd, itSadeceDuzelt); // only the favourite mark is typed
        }
    }
}

// ---- language ----------------------------------------------------------------------------------

QString TFrmAyarlar::tutarFormati() {
    return shell::ayarStore().tutarFormati();
}

QString TFrmAyarlar::fnk_LisanDosyasi(int itemIndex) {
    return TfrmLisan::lisanDosyasi(itemIndex);
}

void TFrmAyarlar::cbProgramLanguageChange(int index) {
    // Loading the stored choice at start moves only the selection.
    if (!isVisible())
        return;
    // An index with no language file does nothing.
    const QString file = fnk_LisanDosyasi(index);
    if (file.isEmpty())
        return;
    // With the language form the open file is switched. Without it only the path in AktifDizin
    // changes.
    if (frmLisan != nullptr)
        frmLisan->dilDosyasiDegistir(file); // the open file is re-pointed and reloaded
    else
        AktifDizin.dir_langfileName = AktifDizin.dir_langfileDir + file;
    // The library's own translation follows the chosen file's language, and the captions are then
    // redone.
    shell::loadQtTranslation(platform::process::installationFolder(), shell::qtLanguageOf(file));
    translateCaptions();
}

void TFrmAyarlar::btnLisanDuzenleClick() {
    // Without the language form the button does nothing.
    if (frmLisan != nullptr)
        frmLisan->fnkEditorAc();
}

// ---- counters and mail -------------------------------------------------------------------------

void TFrmAyarlar::openKodlar() {
    // The result of the reopen is not checked here.
    shell::reopenDataset(adoKodlar, QStringLiteral("Select * from ") + sirketDonemTablosu("Kodlar"));
}

void TFrmAyarlar::btnKodlarYenileClick() {
    openKodlar();
}

bool TFrmAyarlar::postCurrent(Query* query) {
    // A closed or empty query reports false without posting.
    if (!query->isOpen() || query->isEmpty())
        return false;
    try {
        // A row in browse state is put into edit first, so post always has an edit to finish.
        if (query->state() == Query::State::Browse)
            query->edit();
        query->post();
        return true;
    } catch (const DbError& e) {
        // The cancel drops the pending changes, and the message carries the database's text.
        query->cancel();
        showError(QStringLiteral("Değişiklikler kaydedilemedi."), e);
        return false;
    }
}

void TFrmAyarlar::btnKodlarKaydetClick() {
    // The message appears only when the post succeeded.
    if (postCurrent(adoKodlar))
        platform::dialogs::showMessage(QStringLiteral("Otomatik Kod tanımları kaydedildi"),
                                       DialogType::Information);
}

void TFrmAyarlar::openMailAyar() {
    // Only the first row of the mail table is used. If the reopen fails, the edits keep their
    // earlier text.
    if (!shell::reopenDataset(AdoMailAyar, QStringLiteral("Select TOP 1 * from ") + anaTablo("MAILAYAR")))
        return;
    // Not the password: it is stored protected, so its column's width is no limit on what is typed.
    platform::grid::applyFieldWidths(*AdoMailAyar, {{dbedtUNVAN, QStringLiteral("UNVAN")},
                                                    {dbedtSTRMAIL, QStringLiteral("STRMAIL")},
                                                    {dbedtSMTPHOST, QStringLiteral("SMTPHOST")}});
    fillMailEdits();
}

void TFrmAyarlar::fillMailEdits() {
    const auto text = [this](const char* field) {
        // An empty table gives empty text for every field, so the port shows 0.
        return AdoMailAyar->isEmpty() ? QString() : AdoMailAyar->value(QString::fromLatin1(field)).toString();
    };
    dbedtUNVAN->setText(text("UNVAN"));
    dbedtSTRMAIL->setText(text("STRMAIL"));
    dbedtSMTPHOST->setText(text("SMTPHOST"));
    dbedtSMTPPORT->setValue(text("SMTPPORT").toInt());
    // When the stored password cannot be opened, the flag records it and the edit shows nothing.
    const std::optional<QString> sifre = kayitlisifre::unprotect(text("STRSIFRE"));
    m_mailSifreOkunamadi = !sifre.has_value();
    m_mailSifreYuklenen = sifre.value_or(QString());
    dbedtSTRSIFRE->setText(m_mailSifreYuklenen);
}

void TFrmAyarlar::btnMailKaydetClick() {
    if (!AdoMailAyar->isOpen())
        return;
    // A stored password this installation cannot open stays as it is unless a new one was typed.
    const bool sifreYaz = !(m_mailSifreOkunamadi && dbedtSTRSIFRE->text().isEmpty());
    // Example: an unreadable stored password with the field left empty gives sifreYaz false, and
    // STRSIFRE is not touched. Any typed text is protected and written.
    QString sifre;
    if (sifreYaz) {
        try {
            sifre = kayitlisifre::protect(dbedtSTRSIFRE->text());
        } catch (const platform::Error& e) {
            platform::dialogs::showMessage(e.message(), DialogType::Error);
            // If protection fails, nothing is written.
            return;
        }
    }
    try {
        // An empty table gets its first row; otherwise the existing row is edited.
        if (AdoMailAyar->isEmpty())
            AdoMailAyar->append();
        else
            AdoMailAyar->edit();
        AdoMailAyar->setValue(QStringLiteral("UNVAN"), dbedtUNVAN->text());
        AdoMailAyar->setValue(QStringLiteral("STRMAIL"), dbedtSTRMAIL->text());
        AdoMailAyar->setValue(QStringLiteral("SMTPHOST"), dbedtSMTPHOST->text());
        AdoMailAyar->setValue(QStringLiteral("SMTPPORT"), dbedtSMTPPORT->value());
        if (sifreYaz)
            AdoMailAyar->setValue(QStringLiteral("STRSIFRE"), sifre);
        AdoMailAyar->post();
    } catch (const DbError& e) {
        // The cancel drops the half-written row or edit.
        AdoMailAyar->cancel();
        showError(QStringLiteral("Mail ayarları kaydedilemedi."), e);
        return;
    }
    // The edits are refilled from the saved row, which also resets the unreadable-password flag.
    fillMailEdits();
    platform::dialogs::showMessage(QStringLiteral("Mail Ayarlarınız Kaydedildi."), DialogType::Information);
    if (frmData != nullptr)
        frmData->btnac_MailBilgi();
}

// ---- currencies and tax codes ------------------------------------------------------------------

void TFrmAyarlar::paraBirimSatiriAc() {
    try {
        // If the append fails, the query is cancelled and the message is shown.
        adoParaBirimDuzenle->append();
    } catch (const DbError& e) {
        adoParaBirimDuzenle->cancel();
        showError(QStringLiteral("Para birimi eklenemedi."), e);
    }
}

void TFrmAyarlar::btnParaBirimYenileClick() {
    if (FonkDB == nullptr)
        return;
    shell::settleNewRow(grdParaBirim); // a row typed in is not lost by the reload
    // The currency table of the active company period is reopened.
    shell::reopenDataset(adoParaBirimDuzenle,
                         QStringLiteral("Select * from ") + sirketDonemTablosu("dvz_PARABIRIMLIST"));
}

bool TFrmAyarlar::openSabitListe(Query* query, const QString& table) {
    // The open is left to sabitliste::listeAc with a full select of the table.
    return sabitliste::listeAc(*query, QStringLiteral("Select * from ") + table);
}

void TFrmAyarlar::kodListesiYenile(const KodListesi& liste) {
    openSabitListe(liste.ado, liste.tablo);
}

void TFrmAyarlar::kodListesiKaydet(const KodListesi& liste) {
    // The message appears only when the post succeeded.
    if (postCurrent(liste.ado))
        platform::dialogs::showMessage(QStringLiteral("KAydedildi..."), DialogType::Information);
}

// ---- data repair and imports -------------------------------------------------------------------

void TFrmAyarlar::btnFClick() {
    if (FonkDB == nullptr)
        return;
    // The second update runs only if the first succeeded, through the short-circuit of &&. The
    // message needs both to succeed. The first update gives rows with a null or empty currency the
    // program's currency.
    const bool ok =
        FonkDB->fnk_ExecSQLx(
            QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") +
                QStringLiteral(" SET PARABIRIMID = :PARABIRIMID "
                               "WHERE PARABIRIMID IS NULL OR PARABIRIMID = :BOS"),
            platform::db::Params{{QStringLiteral("PARABIRIMID"), ProgramInfo.paraBirimInfo.ParaBirimID},
                                 {QStringLiteral("BOS"), QString()}}) &&
        FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("KASABANKATANIM") +
                             QStringLiteral(" SET ESKIKASABANKA = #False WHERE ESKIKASABANKA IS NULL"));
    if (ok)
        platform::dialogs::showMessage(QStringLiteral("işlem tamamlandı"), DialogType::Information);
}

// The import forms belong to the accounts subsystem: reached through the entry-point table.
void TFrmAyarlar::btnAktarOstrikaClick() {
    // These calls go through the entry-point table, which opens the import screens with this
    // dialog as parent.
    shell::entryPoints().aktarOstrikaAc(this);
}

void TFrmAyarlar::btnAktarPendra3Click() {
    shell::entryPoints().aktarPendra3Ac(this);
}

// ---- the main window's slots ------------------------------------------------------------------

namespace shell {

namespace {

// The form is made on its first use, after the start: it gets what the start prepares for it
// (the movement kinds; the currencies once the session has begun).
TFrmAyarlar* settingsForm() {
    if (FrmAyarlar != nullptr)
        return FrmAyarlar;
    TFrmAyarlar* form = appForm(FrmAyarlar, "FrmAyarlar");
    form->btn_YukleER_All();
    // Currencies are loaded only after login. A form made earlier has an empty currency list until
    // yukleParaBirim runs.
    if (UserInfo.isLogin)
        form->btn_YukleER_ParaBirim();
    return form;
}

} // namespace

void installSettingsEntryPoints() {
    EntryPoints& ep = entryPoints();
    ep.ayarYukle = [] {
        // With a form, the form's load also refreshes its controls. Without one, only the store
        // loads, after its language choice count is set from the language names.
        if (FrmAyarlar != nullptr) {
            FrmAyarlar->btnAyarYukle();
            return;
        }
        // The store alone, with the bound the form's language list sets on its choice.
        AyarStore& store = ayarStore();
        store.setChoiceCount(QString::fromLatin1(ayarkey::cbProgramLanguage),
                             int(TfrmLisan::lisanAdlari().size()));
        store.load(AktifDizin.dir_iniFileMain);
    };
    ep.yukleParaBirim = [] {
        // Without a form there is no currency list to fill.
        if (FrmAyarlar != nullptr)
            FrmAyarlar->btn_YukleER_ParaBirim();
    };
    // Shows the dialog modally, creating it first if needed.
    ep.settingsFormShow = [] { platform::dialogs::execModal(settingsForm()); };
    ep.paletteColour = [](const QString& panelName, QColor& background, QColor& font) {
        // Returns false when there is no palette form or no panel of that name.
        return frmAyarSkin != nullptr && frmAyarSkin->fnk_PanelRenk(panelName, background, font);
    };
}

void installFirstRecordsEntryPoint() {
    entryPoints().ilkKayitlar = [] {
        // Without a database the first-records step is skipped.
        if (FonkDB == nullptr)
            return;
        const auto stokBirimleri = [] {
            // The stock-unit step needs the dialog's query and combo, so the dialog is created for
            // it if needed.
            TFrmAyarlar* form = settingsForm();
            form->fnk_StokListYukle(form->edtStok_BirimList);
        };
        const ilkkayitlar::Sonuc sonuc = ilkkayitlar::ilkKayitlariEkle(*FonkDB, stokBirimleri);
        // Only a non-empty error text is shown.
        if (!sonuc.hata.isEmpty())
            platform::dialogs::showMessage(sonuc.hata, DialogType::Error);
    };
}

} // namespace shell
