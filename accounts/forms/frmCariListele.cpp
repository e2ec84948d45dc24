/*
 * Runs the account list tab. Each search reads the controls into a carihareket::PaneFilter, builds
 * the list statement and opens it into adoCariList, while HSB_ChTopBKY is opened on its own with
 * the totals per currency. Searches are started through tmrAramaBaslat, whose slot runs the search
 * and then the totals. Card edits, deletes and movement entries end in reloadOn, which refreshes
 * the touched account and the totals. The first show reads the stored settings and grid layout and
 * starts the first search, and fnk_FormClose writes them back.
 */
#include "accounts/forms/frmCariListele.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "accounts/CariHareketKural.h"
#include "accounts/CariHareketListe.h"
#include "accounts/CariListe.h"
#include "accounts/forms/CariKartSil.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "data/FonkDB.h"
#include "data/common/WaitCursor.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "data/forms/frmLisan.h"
#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "platform/report/Report.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAktarGridForm.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

// Grid layout file, loaded with "YUKLE" in applyGridSettings and written with "KAYDET" in
// fnk_FormClose.
const QString kLayoutFile = QStringLiteral("cari-listele1.ini");
// The ini file and section holding the result count and the options panel's visibility between
// sessions.
const QString kFormIni = QStringLiteral("form-ayar.ini");
const QString kFormSection = QStringLiteral("frmCariListele");

using formhelpers::floatOf;
using formhelpers::intOf;

// Returns an empty pointer when Fonk is missing or fnkFormIni throws a platform::Error, so both
// callers skip the stored values rather than fail.
std::unique_ptr<platform::ini::IniFile> formIni() {
    if (Fonk == nullptr)
        return {};
    try {
        return Fonk->fnkFormIni(kFormIni, 0);
    } catch (const platform::Error&) {
        return {}; // the stored values are a convenience
    }
}

} // namespace

TfrmCariListele::TfrmCariListele(QWidget* parent)
    : CariListeEkrani("frmCariListele", QStringLiteral("Cari Listesi"), parent) {

    // Both queries must exist before buildControls, because buildGrid binds the grid to
    // adoCariList.
    adoCariList = formkit::named(new Query(this), "adoCariList");
    listeparts::bakiyeAlanlari(adoCariList);

    HSB_ChTopBKY = formkit::named(new Query(this), "HSB_ChTopBKY");
    HSB_ChTopBKY->addCalculatedField(QStringLiteral("CALC_TOPBORCBKY"), QMetaType::Double);
    HSB_ChTopBKY->addCalculatedField(QStringLiteral("CALC_TOPALACAKBKY"), QMetaType::Double);
    // Each total row gets its debit and credit balance from the same caribakiye::bakiyeAlanlari
    // split of topBORC and topALACAK that the list rows use.
    HSB_ChTopBKY->setOnCalcFields([](Query& q) {
        const caribakiye::BakiyeAlanlari b = caribakiye::bakiyeAlanlari(
            floatOf(q.value(QStringLiteral("topBORC"))), floatOf(q.value(QStringLiteral("topALACAK"))));
        q.setValue(QStringLiteral("CALC_TOPBORCBKY"), b.CALC_BORCBAKIYE);
        q.setValue(QStringLiteral("CALC_TOPALACAKBKY"), b.CALC_ALACAKBAKIYE);
    });

    buildControls();
    // The form takes the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TfrmCariListele::~TfrmCariListele() {
    // The cell hook captures this, so it is cleared before the form is torn down.
    DBGCxCariListe->model()->setCellHook({});
}

// ---- search ------------------------------------------------------------------------------------

void TfrmCariListele::fnk_AramaYap(const QString& vSqlQuery, const QString& vSqlWhere) {
    Q_UNUSED(vSqlQuery)
    Q_UNUSED(vSqlWhere)
    if (FonkDB == nullptr)
        return;
    // The guard restores the cursor on every return path, including an exception from the query.
    const WaitCursor cursor;
    carihareket::PaneFilter f;
    f.tumParaBirimleri = true;
    listeparts::aramaFiltresiniOku(arama, f);
    f.sonucSayisi = edt_SonucSayisi->value();

    // The parameters of the condition are not needed here, because the text is only shown in the
    // hidden mmInfo; paneSQL builds its own.
    platform::db::Params unused;
    const QString alanKosulu = carihareket::aramaKosulu(f, unused);
    mmInfo->setPlainText(alanKosulu);
    // Without a field condition the text filters the loaded rows instead.
    DBGCxCariListe->findPanel()->setText(alanKosulu.isEmpty() ? EdtAraBul->text() : QString());

    // A date range limits the balances to those dates, so the label warns that they may differ
    // from the true account balances.
    if (f.tarihAraligi) {
        lblTarihFiltreUyari->setText(
            QStringLiteral("UYARI : ") + platform::locale::dateToStr(f.baslaTarih) + QStringLiteral(" ile ") +
            platform::locale::dateToStr(f.bitisTarih) +
            QStringLiteral(" tarihli Cari Bakiyeler gösteriliyor. Bu durum cari hesap "
                           "bakiyelerin yanlış çıkmasına neden olabilir."));
        lblTarihFiltreUyari->show();
    } else {
        lblTarihFiltreUyari->clear();
        lblTarihFiltreUyari->hide();
    }

    const carihareket::Statement st = carihareket::paneSQL(f);
    listeparts::listeyiAc(adoCariList, st.sql, st.params);
}

void TfrmCariListele::tmrAramaBaslatTimer() {
    // Stopped first so that one start gives exactly one search; the timer is restarted by each
    // trigger, so several quick changes collapse into a single run.
    tmrAramaBaslat->stop();
    fnk_AramaYap();
    btnTopBakiyeClick();
}

void TfrmCariListele::btnTopBakiyeClick() {
    if (FonkDB == nullptr)
        return;
    // The totals come from cariliste::toplamSQL alone and do not follow the search filter.
    const carihareket::Statement st = cariliste::toplamSQL();
    listeparts::listeyiAc(HSB_ChTopBKY, st.sql, st.params);
}

void TfrmCariListele::reloadOn(int cariId) {
    if (FonkDB == nullptr)
        return;
    // Gives the shared helper the key field and the account id, with the full search as the
    // callback it may fall back on; the totals are refreshed after it because the balances may
    // have changed.
    listeparts::satiriYenile(adoCariList, QStringLiteral("CARIID"), cariId, [this] { fnk_AramaYap(); });
    btnTopBakiyeClick();
}

int TfrmCariListele::currentCariID() const {
    // 0 is the "no row" value every caller tests for.
    if (!adoCariList->isOpen() || adoCariList->isEmpty())
        return 0;
    return intOf(adoCariList->value(QStringLiteral("CARIID")));
}

// ---- the card delete ---------------------------------------------------------------------------

void TfrmCariListele::fnk_CariSIL(int iCariID) {
    kartsil::soruylaSil(iCariID);
}

// ---- tool bar ----------------------------------------------------------------------------------

int TfrmCariListele::seciliCari(const QString& yok) {
    const int id = currentCariID();
    if (id == 0)
        platform::dialogs::showMessage(yok, DialogType::Warning);
    return id;
}

void TfrmCariListele::btnCariEkleClick() {
    // cariKarti returns the saved account's id, or 0 or less when nothing was saved, in which case
    // the list is left as it is.
    if (const int kayitli = listeparts::cariKarti(0, faitYeniEkle); kayitli > 0)
        reloadOn(kayitli);
}

void TfrmCariListele::btnCariDuzeltClick() {
    const int id = seciliCari(QStringLiteral("Düzeltilecek Kayıt Bulunamadı"));
    if (id == 0)
        return;
    if (const int kayitli = listeparts::cariKarti(id, faitDuzelt); kayitli > 0)
        reloadOn(kayitli);
}

void TfrmCariListele::btnCariSilClick() {
    const int id = seciliCari(QStringLiteral("Silinecek Kayıt Bulunamadı"));
    if (id == 0)
        return;
    fnk_CariSIL(id);
    // Runs whether or not the delete was confirmed, so the row for that id is refreshed in either
    // case.
    reloadOn(id);
}

void TfrmCariListele::btnBorcAlacakIslemleriClick() {
    const int id = currentCariID();
    // Unlike edit and delete, no warning is shown when there is no row.
    if (id == 0)
        return;
    // appForm returns the shared statement form, which is shown as a tab before it is loaded with
    // the account.
    TfrmCariHareket* form = shell::appForm(frmCariHareket, "frmCariHareket");
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Show(form, true);
    form->fnk_ShowForm(id, 0, faitDefault);
    form->fnkAnaCariAc(id);
}

// With no row the entry forms let the user choose the account, as from the menu.
void TfrmCariListele::mnuBorcAlacakEkleClick() {
    const int id = currentCariID();
    tfCariHarInfo out;
    shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt")->fnk_CHHAR_EKLE(id, out);
    // Refreshes only when a movement was saved, on the movement's own account when one is
    // returned, since with no row (id 0) the user picks it in the entry form.
    if (out.ch_CariHareketID > 0)
        reloadOn(out.ch_CariID > 0 ? out.ch_CariID : id);
}

void TfrmCariListele::mnuKasaTahsilatEkleClick() {
    const int id = currentCariID();
    const tfCariHarInfo out =
        shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme")->fnk_KBOdeme(0, 0, id, 1, faitYeniEkle);
    if (out.ch_CariHareketID > 0)
        reloadOn(out.ch_CariID > 0 ? out.ch_CariID : id);
}

void TfrmCariListele::btnDisaAktarClick() {
    fnkAktarFormAc(DBGCxCariListe);
}

void TfrmCariListele::fnk_RaporYazdir(const QString& menuText) {
    // The menu text is the lookup key; a text with no matching report does nothing.
    const cariliste::Rapor* def = formhelpers::raporOf(cariliste::raporlar(), menuText);
    if (def == nullptr)
        return;
    listeparts::filtreliYazdir(
        DBGCxCariListe, adoCariList, def->sablon, [this](platform::report::Report& report) {
            report.registerDataset(QStringLiteral("carilst1_carikart"), adoCariList);
            report.registerDataset(QStringLiteral("carilst1_ctopbakiye"), HSB_ChTopBKY);
            // The date variables are set only when the balance date range is switched on, so the
            // report shows the same range as the list.
            if (arama.tarih->isChecked())
                for (const carihareket::RaporDegisken& v : carihareket::raporDegiskenleri(
                         true, arama.basla->date(), arama.bitis->date(), true, {}, {}))
                    report.setVariable(v.name, v.expression);
        });
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmCariListele::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first show does the one-time setup; a later show with an open list refreshes the current
    // account, and one without an open list runs a fresh search.
    if (!m_shownOnce) {
        m_shownOnce = true;
        firstShow();
    } else if (adoCariList->isOpen()) {
        reloadOn(currentCariID());
    } else {
        tmrAramaBaslat->start();
    }
    EdtAraBul->setFocus();
    // The title panel is hidden for the window style with id 1.
    pnlTitle->setVisible(ProgramInfo.PencereStilId != 1);
}

void TfrmCariListele::firstShow() {
    // The result count must be set before the timer starts, since fnk_AramaYap reads it from the
    // spin box.
    edt_SonucSayisi->setValue(cariliste::sonucSayisi({}, shell::ayarStore().aramaSonucSayisi()));
    if (frmLisan != nullptr) {
        try {
            lblTitle->setText(
                frmLisan->fnk_Dil_Ini_Ayar(objectName(), QStringLiteral("lblTitle"), lblTitle->text()));
            frmLisan->fnk_Dil_Form_Save(this);
        } catch (const platform::Error&) {
            // an unwritable language file leaves the built-in captions
        }
    }
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_ComboBoxLoad(lbox_parabirimlist, true);
    pnlAramaSecenekleri->hide();
    arama.tarih->setChecked(false);
    const QDate today = platform::clock::today();
    const QDate first(today.year(), today.month(), 1);
    // The default range runs from the last day of this month to the first day of the next; for a
    // 30-day month that is day 30 to day 1.
    arama.basla->setDate(first.addMonths(1).addDays(-1));
    arama.bitis->setDate(first.addMonths(1));
    // As on the statement: the edition without cash and bank menus has no cash entry.
    mnuKasaTahsilatEkle->setVisible(ProgramInfo.programID != QLatin1String("Pendra4"));
    fnk_AddPopupAsSubMenu(popGrid, popDiger, QStringLiteral("Diğer İşlemler"), 20, -1);
    if (const auto ini = formIni()) {
        // A stored count that is not a whole number above 0 leaves the setting's.
        edt_SonucSayisi->setValue(cariliste::sonucSayisi(
            ini->readString(kFormSection, QStringLiteral("edt_SonucSayisi")), edt_SonucSayisi->value()));
        // When nothing is stored, the panel keeps its state, which is hidden after the line above.
        pnlAramaSecenekleri->setVisible(ini->readBool(kFormSection, QStringLiteral("pnlAramaSecenekleri"),
                                                      !pnlAramaSecenekleri->isHidden()));
    }
    applyGridSettings();
    tmrAramaBaslat->start();
}

void TfrmCariListele::applyGridSettings() {
    // The columns are set first so that the stored layout is applied to the columns of the current
    // amount format; without Fonk only the columns are set.
    setGridColumns();
    if (Fonk == nullptr)
        return;
    Fonk->CxIniKaydetYukle(DBGCxCariListe, kLayoutFile, QStringLiteral("YUKLE"));
    Fonk->CxDuzenleme(DBGCxCariListe, itReadOnly);
    Fonk->fnk_CxGridSkin(DBGCxCariListe, QString());
}

void TfrmCariListele::fnk_FormClose() {
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(DBGCxCariListe, kLayoutFile, QStringLiteral("KAYDET"));
    if (const auto ini = formIni()) {
        // Mirrors firstShow: the same keys are written that firstShow reads back.
        ini->writeInteger(kFormSection, QStringLiteral("edt_SonucSayisi"), edt_SonucSayisi->value());
        ini->writeBool(kFormSection, QStringLiteral("pnlAramaSecenekleri"), !pnlAramaSecenekleri->isHidden());
    }
}

void TfrmCariListele::keyPressEvent(QKeyEvent* event) {
    // Keys sent to the form itself go through the same shortcuts; unhandled ones reach the normal
    // key handling.
    if (!eventFilter(this, event))
        QWidget::keyPressEvent(event);
}

bool TfrmCariListele::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return CariListeEkrani::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_F2:
        btnBorcAlacakIslemleriClick();
        return true;
    case Qt::Key_F3:
        // F3 restarts the timer instead of searching at once, like every other search trigger.
        tmrAramaBaslat->start();
        return true;
    case Qt::Key_F4:
        btnCariEkleClick();
        return true;
    case Qt::Key_F6:
        btnCariDuzeltClick();
        return true;
    case Qt::Key_F9:
        btnCariSilClick();
        return true;
    case Qt::Key_F10:
    case Qt::Key_Escape:
        btnKapatClick();
        return true;
    default:
        // Any other key is passed on and not consumed.
        return QWidget::eventFilter(watched, event);
    }
}
