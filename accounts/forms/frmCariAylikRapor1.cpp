/*
 * Runs the monthly report screen. The constructor binds the report query to the main connection
 * and creates a 500 ms single-shot timer that groups search requests. fnk_ShowForm builds the year
 * list back to the oldest movement year, rebuilds the grid columns, loads their saved layout and
 * fills the currency list. Every show and every keystroke in the search box restarts the timer,
 * and its timeout runs fnk_AramaYap. That call turns the year, text, check boxes, group and
 * currency into a filter and opens the query from cariaylik::raporSQL. Closing saves the grid
 * layout, and printing hands the same query to a report template.
 */
#include "accounts/forms/frmCariAylikRapor1.h"

#include "accounts/CariArama.h"
#include "accounts/CariAylikRapor.h"
#include "data/FonkDB.h"
#include "data/common/WaitCursor.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/report/Report.h"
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
#include <QLineEdit>
#include <QTimer>

using platform::db::Query;

namespace {

// fnk_ShowForm loads the grid layout from this file and fnk_FormClose saves it back under the same
// name.
const QString kLayoutFile = QStringLiteral("cari-aylik-rapor1.ini");
const QString kSablon = QStringLiteral("cari/cari-aylik-rapor1.fr3");

} // namespace

TfrmCariAylikRapor1::TfrmCariAylikRapor1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCariAylikRapor1"));
    setWindowTitle(QStringLiteral("Cari Aylık Borç/Alacak  Raporu"));

    // The query is a child of the form. Without FonkDB it gets no connection, and fnk_AramaYap
    // then returns before using it.
    AdoCariRapor = new Query(this);
    AdoCariRapor->setObjectName(QStringLiteral("AdoCariRapor"));
    if (FonkDB != nullptr)
        AdoCariRapor->setConnection(FonkDB->mainConnection());

    // The timer is single-shot at 500 ms, and each start() pushes the timeout back. A burst of
    // keystrokes therefore ends in one query.
    tmrAramaBaslat = formkit::singleShotTimer("tmrAramaBaslat", this, 500);
    connect(tmrAramaBaslat, &QTimer::timeout, this, &TfrmCariAylikRapor1::tmrAramaBaslatTimer);

    buildControls();
}

TfrmCariAylikRapor1::~TfrmCariAylikRapor1() = default;

// fnk_RaporYazdir prints only for these exact texts; any other menu text is ignored.
const QStringList& TfrmCariAylikRapor1::raporMenuleri() {
    static const QStringList menus{QStringLiteral("1. Cari Aylık Raporu"),
                                   QStringLiteral("2. Cari Aylık Raporu")};
    return menus;
}

// ---- the year list -----------------------------------------------------------------------------

int TfrmCariAylikRapor1::enEskiYil() const {
    // Falls back to the current year when there is no database, the query fails, it returns no
    // rows, or ILKTARIH is not a valid date.
    const int buYil = platform::clock::today().year();
    if (FonkDB == nullptr)
        return buYil;
    const auto rs = FonkDB->fnk_ExecSQLf(cariaylik::enEskiTarihSQL());
    if (!rs || rs->rows.isEmpty())
        return buYil; // the failure has been reported; the current and the next year remain
    const QDateTime ilk = rs->value(0, QStringLiteral("ILKTARIH")).toDateTime();
    return ilk.isValid() ? ilk.date().year() : buYil;
}

void TfrmCariAylikRapor1::yilListesiKur() {
    // The current choice is read before clear() drops it. On the first call the list is empty and
    // secilenYil gives 0, so item 0 is chosen. If the user had chosen 2021 and 2021 is still
    // listed, findData finds it again; if not, findData returns -1 and item 0 is chosen.
    const int secili = secilenYil();
    lbox_YilSec->clear();
    for (int y : cariaylik::yilListesi(platform::clock::today().year(), enEskiYil()))
        fnk_ImageComboAdd(lbox_YilSec, QString::number(y), y);
    // A rebuild keeps the year the user chose; the first show takes the current year.
    const int at = secili > 0 ? lbox_YilSec->findData(secili) : -1;
    lbox_YilSec->setCurrentIndex(at >= 0 ? at : 0);
}

int TfrmCariAylikRapor1::secilenYil() const {
    // An empty list or a value that is not a number gives 0, which fnk_AramaYap takes as "no
    // search".
    return fnk_VarToIntDef(fnk_ImageComboValue(lbox_YilSec), 0);
}

// ---- showing -----------------------------------------------------------------------------------

void TfrmCariAylikRapor1::fnk_ShowForm() {
    yilListesiKur();
    // The columns are rebuilt with the current amount format before the saved layout is loaded
    // onto them.
    setGridColumns();
    if (Fonk != nullptr) {
        Fonk->CxIniKaydetYukle(DBGCxCariHareket, kLayoutFile, QStringLiteral("YUKLE"));
        Fonk->CxDuzenleme(DBGCxCariHareket, itReadOnly);
    }
    // A list that cannot be read keeps only "TÜMÜ": no currency condition.
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_ComboBoxLoad(lbox_parabirimlist, true);
    // If the form is already visible it is maximized and raised. Otherwise show() runs, which
    // calls showEvent and so schedules the first search.
    if (isVisible()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        raise();
        activateWindow();
    } else {
        show();
    }
}

void TfrmCariAylikRapor1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The title panel is hidden for window style 1. Every show restarts the timer, so going back
    // to the tab refreshes the report half a second later.
    pnlTitle->setVisible(ProgramInfo.PencereStilId != 1);
    tmrAramaBaslat->start();
}

// ---- search ------------------------------------------------------------------------------------

void TfrmCariAylikRapor1::fnk_AramaYap() {
    if (FonkDB == nullptr || secilenYil() == 0)
        return;
    const WaitCursor cursor;
    cariaylik::Filtre f;
    f.yil = secilenYil();
    f.aramaMetni = EdtAraBul->text();
    f.cariAdi = cbCariAdiAra->isChecked();
    f.cariKodu = cbCariKoduAra->isChecked();
    f.vergiNo = cbVergiNoAra->isChecked();
    f.sehir = cbSehirAra->isChecked();
    f.grupID = fnk_VarToIntDef(fnk_ImageComboValue(cbAra_GrupList), 0);
    // With an empty currency list the filter keeps its default currency.
    if (lbox_parabirimlist->count() > 0)
        f.paraBirimi = fnk_ImageComboValue(lbox_parabirimlist).toString();

    const carihareket::Statement st = cariaylik::raporSQL(f);
    listeparts::listeyiAc(AdoCariRapor, st.sql, st.params);
}

void TfrmCariAylikRapor1::tmrAramaBaslatTimer() {
    // Stopping first cancels any pending timeout, so a direct call does not run the search twice.
    tmrAramaBaslat->stop();
    fnk_AramaYap();
}

// ---- tool bar ----------------------------------------------------------------------------------

void TfrmCariAylikRapor1::btnDisaAktarClick() {
    fnkAktarFormAc(DBGCxCariHareket);
}

void TfrmCariAylikRapor1::btnKapatClick() {
    listeparts::listeyiKapat(this);
}

void TfrmCariAylikRapor1::fnk_RaporYazdir(const QString& menuText) {
    if (!raporMenuleri().contains(menuText))
        return;
    // The lambda registers the query under the dataset name the template reads and sets IslemYili
    // from the chosen year.
    listeparts::filtreliYazdir(
        DBGCxCariHareket, AdoCariRapor, kSablon, [this](platform::report::Report& report) {
            report.registerDataset(QStringLiteral("carirap_ayliktutar"), AdoCariRapor);
            report.setVariable(QStringLiteral("IslemYili"), cariaylik::islemYiliDegiskeni(secilenYil()));
        });
}

// ---- closing -----------------------------------------------------------------------------------

void TfrmCariAylikRapor1::closeEvent(QCloseEvent* event) {
    fnk_FormClose();
    QWidget::closeEvent(event);
}

void TfrmCariAylikRapor1::fnk_FormClose() {
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(DBGCxCariHareket, kLayoutFile, QStringLiteral("KAYDET"));
}

bool TfrmCariAylikRapor1::eventFilter(QObject* watched, QEvent* event) {
    // A key release in the search box restarts the timer. A mouse press on the group list
    // refreshes its items before the popup opens. The event is then passed on to
    // QWidget::eventFilter.
    if (event->type() == QEvent::KeyRelease && watched == EdtAraBul)
        tmrAramaBaslat->start();
    if (watched == cbAra_GrupList && event->type() == QEvent::MouseButtonPress)
        listeparts::grupListesiniTazele(cbAra_GrupList);
    return QWidget::eventFilter(watched, event);
}
