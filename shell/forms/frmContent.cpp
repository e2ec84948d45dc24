/*
 * Runs the start screen: dashboard browser pages fed from data files this form writes, a hidden
 * status tab, and an agenda of open events kept in the AdoAjanda query. Once dashboardStart has
 * docked the form, the one-second start timer runs the whole sequence once: it starts the periodic
 * refresh, loads the start page, posts the program info form, writes the start and chart files and
 * opens the agenda. The refresh timer then rewrites the files while the start tab is visible,
 * re-reading its interval from the settings on each tick. Agenda edits all pass through ajandaYaz,
 * which validates, writes the record and redraws the table from gorunenOlaylar; m_duzenlenen holds
 * the id of the event in the editor, or 0 for a new one. Browsers are built lazily, on first show
 * or first use.
 */
#include "shell/forms/frmContent.h"

#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "platform/browser/FormPost.h"
#include "platform/browser/widgets/BrowserView.h"
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/locale/Locale.h"
#include "shell/AnaSayfaVeri.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>

#include <algorithm>

using platform::dialogs::DialogType;

namespace {
// Messages passed to log() also go to this category.
Q_LOGGING_CATEGORY(lcContent, "pendra.shell.dashboard")

// Where the scheduler's working day starts: the agenda opens on it.
const QTime kMesaiBaslangici(9, 0);

// Plain concatenation: dir_startPage must end with a separator, so that "default.html" becomes a
// file inside it.
QUrl yerelSayfa(const QString& ad) {
    return QUrl::fromLocalFile(AktifDizin.dir_startPage + ad);
}

} // namespace

TfrmContent::TfrmContent(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmContent"));
    // Must come first, because every connect below uses widgets that buildLayout creates.
    buildLayout();

    // These lambdas read the globals at call time, so they always see the main form as it is on
    // each tick.
    anaFormGorunur = [] { return frmAnaForm != nullptr && frmAnaForm->isVisible(); };
    baslangicSekmesiGorunur = [] {
        return frmAnaForm != nullptr && frmAnaForm->isVisible() && frmAnaForm->tabmain_start != nullptr &&
               frmAnaForm->tabmain_start->isVisible();
    };
    // The setting is read on each refresh tick, so a changed value applies at the following tick.
    yenilemeSaniye = [] { return shell::ayarStore().anaSayfaYenilemeSaniye(); };

    AdoAjanda = new platform::db::Query(this);
    AdoAjanda->setObjectName(QStringLiteral("AdoAjanda"));

    tmrBaslat = new QTimer(this);
    // tmrBaslatTimer stops this timer on its first timeout, so each start runs once, one second
    // after it is triggered.
    tmrBaslat->setInterval(1000);
    mainRefresh = new QTimer(this);
    // This 60 s interval is only the first one; each timeout replaces it with the value derived
    // from the setting.
    mainRefresh->setInterval(60000);
    tmrBaslatSonra = new QTimer(this);
    tmrBaslatSonra->setSingleShot(true);
    tmrBaslatSonra->setInterval(30000);
    connect(tmrBaslat, &QTimer::timeout, this, &TfrmContent::tmrBaslatTimer);
    connect(mainRefresh, &QTimer::timeout, this, &TfrmContent::mainRefreshTimer);
    connect(tmrBaslatSonra, &QTimer::timeout, this, &TfrmContent::tmrBaslatSonraTimer);

    connect(btnCariEkle, &QPushButton::clicked, this, &TfrmContent::btnCariEkleClick);
    connect(btnCariListele, &QPushButton::clicked, this, &TfrmContent::btnCariListeleClick);
    connect(btnBorcAlacakEkle, &QPushButton::clicked, this, &TfrmContent::btnBorcAlacakClick);
    connect(btnYenile, &QPushButton::clicked, this, &TfrmContent::btnYenileClick);
    connect(page_mainAlt, &QTabWidget::currentChanged, this, &TfrmContent::page_mainAltChange);

    // Set before the dateChanged connection, so this first date does not trigger a redraw.
    dtAjandaTarih->setDate(platform::clock::now().date());
    connect(dtAjandaTarih, &QDateEdit::dateChanged, this, [this] { ajandaGoster(); });
    connect(btnGunGorunum, &QPushButton::clicked, this, [this] { setAjandaGorunum(AjandaGorunum::Gun); });
    connect(btnHaftaGorunum, &QPushButton::clicked, this, [this] { setAjandaGorunum(AjandaGorunum::Hafta); });
    connect(btnAjandaYeni, &QPushButton::clicked, this, &TfrmContent::ajandaYeniClick);
    connect(btnAjandaKaydet, &QPushButton::clicked, this, &TfrmContent::ajandaKaydetClick);
    connect(btnAjandaGeri, &QPushButton::clicked, this, [this] { ajandaKaydir(-1); });
    connect(btnAjandaIleri, &QPushButton::clicked, this, [this] { ajandaKaydir(1); });
    // seciliOlay() returns 0 when nothing is selected, and 0 never names an event.
    connect(btnAjandaSil, &QPushButton::clicked, this, [this] {
        if (const int id = seciliOlay())
            ajandaSil(id);
    });
    connect(Scheduler, &QTableWidget::itemSelectionChanged, this, &TfrmContent::ajandaSatirSecildi);
    setAjandaGorunum(AjandaGorunum::Gun); // the day view at design
    // Fills the editor for a new event on today's date, from 09:00 to 10:00.
    ajandaYeniClick();
}

TfrmContent::~TfrmContent() = default;

void TfrmContent::tarayicilariKur() {
    // Browser creation runs once. Every path that loads a page calls this first, so browsers exist
    // even when the form has never been shown.
    if (tarayicilarKuruldu())
        return;
    buildBrowsers();
}

void TfrmContent::showEvent(QShowEvent* event) {
    // The browsers are built before the base class handles the show.
    tarayicilariKur();
    QWidget::showEvent(event);
}

void TfrmContent::log(const QString& line) {
    mmInfo->appendPlainText(line);
    // noquote() writes the line without the quotes the logging stream would add.
    qCInfo(lcContent).noquote() << line;
}

QString TfrmContent::veriKlasoru() const {
    return AktifDizin.dir_startPage + QStringLiteral("data/");
}

// The combo items carry the year as an int. With no current item, the data is invalid and the
// current year is used.
int TfrmContent::seciliYil() const {
    const QVariant v = cbchart_YEAR->currentData();
    return v.isValid() ? v.toInt() : platform::clock::now().date().year();
}

// ---- hidden operations -------------------------------------------------------------------------

void TfrmContent::btnCreateAyar() {
    // Rebuilds the year list.
    cbchart_YEAR->clear();
    // Stays 0 when frmData is missing, the connection is closed or the query throws; that 0 goes
    // to yilListesi as it is.
    int enEski = 0;
    try {
        if (frmData != nullptr && frmData->Bagla_AdoMainConnect->isOpen())
            enEski = anasayfa::enEskiHareketYili(*frmData->Bagla_AdoMainConnect);
    } catch (const platform::db::DbError& e) {
        log(QStringLiteral("Yıl listesi: ") + e.message());
    }
    for (const int yil : anasayfa::yilListesi(platform::clock::now().date().year(), enEski))
        cbchart_YEAR->addItem(QString::number(yil), yil);
    // The first year in the list becomes the selected one.
    cbchart_YEAR->setCurrentIndex(0);
}

void TfrmContent::btnAc_WebStart() {
    tarayicilariKur();
    // Hides the status tab again; showStatusPage is the one that shows it.
    page_mainAlt->setTabVisible(page_mainAlt->indexOf(tab_durumInfo), false);
    page_mainAlt->setCurrentWidget(tab_Start);
    WebMain->load(yerelSayfa(QStringLiteral("default.html")));
}

void TfrmContent::btnUpdateAnaHTML() {
    const QString adres = anasayfa::bilgiSayfasiAdresi();
    // An empty address means there is no WebSunucu installation setting.
    if (adres.isEmpty()) {
        // Without the installation setting nothing leaves the machine.
        log(QStringLiteral("Bilgi sayfası: WebSunucu kurulum ayarı yok, istek gönderilmedi"));
        // The start panel is shown whether or not the form is posted.
        pnl_Baslangic->show();
        return;
    }
    anasayfa::ProgramBilgisi b;
    b.programAdi = frmAnaForm != nullptr ? frmAnaForm->windowTitle() : QString();
    b.programId = ProgramInfo.programID;
    b.dbTuru = DBConnInfo.Db_Type;
    b.istemci = DBConnInfo.isClient;
    b.surum = ProgramInfo.surumText;
    b.surumId = ProgramInfo.surumid;
    tarayicilariKur();
    // Posts the fields gathered above as a form to the configured address, and the reply is shown
    // in WebBilgi.
    WebBilgi->postForm(QUrl(adres), anasayfa::bilgiFormu(b));
    pnl_Baslangic->show();
}

void TfrmContent::btn_JSON_Main() {
    QString hata;
    // A false return is logged with its reason. A DbError is not caught here, so callers wrap this
    // call in their own handler.
    if (!anasayfa::baslangicYaz(*frmData->Bagla_AdoMainConnect, veriKlasoru(), platform::clock::now(), &hata))
        log(QStringLiteral("data-start.dat yazılamadı: ") + hata);
}

void TfrmContent::btn_WEB_Cari() {
    QString hata;
    // Writes the chart files for the year picked in cbchart_YEAR. Errors are handled the same way
    // as in btn_JSON_Main.
    if (!anasayfa::grafiklerYaz(*frmData->Bagla_AdoMainConnect, veriKlasoru(), seciliYil(), &hata))
        log(QStringLiteral("Grafik dosyası yazılamadı: ") + hata);
}

void TfrmContent::btn_AcAjanda() {
    const QDate bugun = platform::clock::now().date();
    if (frmData != nullptr)
        AdoAjanda->setConnection(frmData->Bagla_AdoMainConnect);
    AdoAjanda->setSql(anasayfa::ajandaSQL());
    if (FonkDB != nullptr)
        FonkDB->fnk_tblOPEN(AdoAjanda);
    // The update table and key column AJANDAID tell the query which table and row to write on
    // post.
    AdoAjanda->setUpdateTable(anasayfa::ajandaTablosu(), QStringLiteral("AJANDAID"));
    m_gorunum = AjandaGorunum::Hafta;
    // Blocking signals stops the date change from redrawing; setAjandaGorunum below then redraws
    // once, already in week view.
    dtAjandaTarih->blockSignals(true);
    dtAjandaTarih->setDate(bugun);
    dtAjandaTarih->blockSignals(false);
    setAjandaGorunum(AjandaGorunum::Hafta);
    // The editor's start moves to 09:00 today, but its other fields are left as they were.
    dtBasla->setDateTime(QDateTime(bugun, kMesaiBaslangici));
}

// ---- timers ------------------------------------------------------------------------------------

void TfrmContent::tmrBaslatTimer() {
    // Stopping first makes each start run once; btnYenileClick restarts the timer to run the
    // sequence again.
    tmrBaslat->stop();
    // The refresh timer starts before any step that could fail, so a data error here still leaves
    // the periodic refresh running.
    mainRefresh->start();
    if (anaFormGorunur())
        btnAc_WebStart();
    btnUpdateAnaHTML();
    try {
        btn_JSON_Main();
        // Skipped if btn_JSON_Main throws.
        btn_WEB_Cari();
    } catch (const platform::db::DbError& e) {
        // The start goes on with the agenda; the pages show the files they had.
        log(QStringLiteral("Başlangıç verisi: ") + e.message());
        platform::dialogs::showMessage(
            QStringLiteral("Başlangıç sayfası verileri hazırlanamadı:\r") + e.message(), DialogType::Error);
    }
    btn_AcAjanda();
    // start(30000) restarts the single-shot timer, which posts the program info form a second time
    // 30 s later.
    tmrBaslatSonra->start(30000);
    pnl_Baslangic->show();
}

void TfrmContent::mainRefreshTimer() {
    const int ayar = yenilemeSaniye();
    // The interval is recomputed from the setting on every tick and takes effect from the next
    // timeout.
    const int aralik = anasayfa::yenilemeAraligiMs(ayar);
    mainRefresh->setInterval(aralik);
    log(QStringLiteral("Refresh :") + QString::number(aralik) +
        QStringLiteral("  edtgnl_anasayfarefreshtime :") + QString::number(ayar));
    // Each tick logs and resets its interval even while the start tab is hidden; only the file
    // writing is skipped.
    if (!baslangicSekmesiGorunur())
        return;
    try {
        btn_JSON_Main();
        btn_WEB_Cari();
    } catch (const platform::db::DbError& e) {
        // The dashboard stays as it is until "Yenile" or the next start.
        mainRefresh->stop();
        log(QStringLiteral("Yenileme durdu: ") + e.message());
    }
}

void TfrmContent::tmrBaslatSonraTimer() {
    tmrBaslatSonra->stop();
    btnUpdateAnaHTML();
}

void TfrmContent::startTabShown() {
    if (mainRefresh->isActive())
        mainRefresh->start(3000);
}

void TfrmContent::showStatusPage() {
    const int i = page_mainAlt->indexOf(tab_durumInfo);
    // The status tab stays visible until btnAc_WebStart hides it again.
    page_mainAlt->setTabVisible(i, true);
    page_mainAlt->setCurrentIndex(i);
}

void TfrmContent::btnYenileClick() {
    // Runs the whole start sequence again one second later, which also restarts a stopped refresh
    // timer.
    tmrBaslat->start();
}

// ---- buttons and pages -------------------------------------------------------------------------

namespace {
// The account screens belong to a higher subsystem: reached through the menu's entries, which
// every build fills for them.
void menuEkrani(int id) {
    shell::entryPoints().menuActions.at(id)();
}
} // namespace

void TfrmContent::btnCariEkleClick() {
    menuEkrani(104);
}

void TfrmContent::btnCariListeleClick() {
    menuEkrani(101);
}

void TfrmContent::btnBorcAlacakClick() {
    menuEkrani(105);
}

void TfrmContent::page_mainAltChange(int index) {
    // Tab changes are ignored while the main form is hidden, for example while the tabs are being
    // filled.
    if (!anaFormGorunur())
        return;
    QWidget* page = page_mainAlt->widget(index);
    if (page == tab_yardim) {
        tarayicilariKur();
        WebYardim->load(yerelSayfa(QStringLiteral("yardim.html")));
    } else if (page == tab_Start) {
        try {
            // Only the start data is rewritten here; the charts are rewritten by the chart tab and
            // by the refresh timer.
            btn_JSON_Main();
        } catch (const platform::db::DbError& e) {
            log(QStringLiteral("data-start.dat: ") + e.message());
        }
    } else if (page == tabweb_velmora) {
        grafikSekmesi();
    }
}

void TfrmContent::grafikSekmesi() {
    // The wait cursor covers the file writing. A write error is only logged, and the page still
    // loads whatever chart file already exists.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        btn_WEB_Cari();
    } catch (const platform::db::DbError& e) {
        log(QStringLiteral("Grafik: ") + e.message());
    }
    tarayicilariKur();
    WebGrafik->load(yerelSayfa(QStringLiteral("velmora-main.html")));
    QApplication::restoreOverrideCursor();
}

// ---- the agenda --------------------------------------------------------------------------------

void TfrmContent::setAjandaGorunum(AjandaGorunum gorunum) {
    m_gorunum = gorunum;
    // The two buttons mirror the current view, and the redraw below uses m_gorunum.
    btnGunGorunum->setChecked(gorunum == AjandaGorunum::Gun);
    btnHaftaGorunum->setChecked(gorunum == AjandaGorunum::Hafta);
    ajandaGoster();
}

void TfrmContent::setAjandaTarih(const QDate& gun) {
    // QDateEdit emits dateChanged only when the date differs, so setting the date it already shows
    // does not redraw.
    dtAjandaTarih->setDate(gun); // redraws
}

// Returns the ids of events overlapping the visible day or week, ordered by start. The list is
// empty when the query is closed.
QList<int> TfrmContent::gorunenOlaylar() const {
    QList<int> ids;
    if (!AdoAjanda->isOpen())
        return ids;
    QDate ilk = dtAjandaTarih->date();
    int gunSayisi = 1;
    if (m_gorunum == AjandaGorunum::Hafta) {
        // dayOfWeek() is 1 for Monday, so a Wednesday (3) moves back 2 days to the Monday of its
        // week.
        ilk = ilk.addDays(1 - ilk.dayOfWeek()); // from Monday
        gunSayisi = 7;
    }
    const QDateTime bas(ilk, QTime(0, 0));
    // The view is the half-open range [bas, son): one day, or seven days from Monday 00:00.
    const QDateTime son(ilk.addDays(gunSayisi), QTime(0, 0));
    QList<std::pair<QDateTime, int>> olaylar;
    const int idx = AdoAjanda->fieldIndex(QStringLiteral("AJANDAID"));
    const int basIdx = AdoAjanda->fieldIndex(QStringLiteral("START"));
    const int bitIdx = AdoAjanda->fieldIndex(QStringLiteral("FINISH"));
    for (int r = 0; r < AdoAjanda->recordCount(); ++r) {
        const QDateTime b = AdoAjanda->cell(r, basIdx).toDateTime();
        QDateTime f = AdoAjanda->cell(r, bitIdx).toDateTime();
        // A missing finish, or one before the start, makes the event a point in time at its start.
        if (!f.isValid() || f < b)
            f = b;
        // An event is in the view when any part of it is.
        if (b.isValid() && b < son && (f > bas || b >= bas))
            olaylar.append({b, AdoAjanda->cell(r, idx).toInt()});
    }
    // Pairs sort by start time first and by id on ties.
    std::sort(olaylar.begin(), olaylar.end());
    for (const auto& o : olaylar)
        ids << o.second;
    return ids;
}

void TfrmContent::ajandaGoster() {
    // Saved so the edited event can be selected again after the table is rebuilt.
    const int secili = m_duzenlenen;
    // Blocking signals keeps the clearing and selectRow from firing ajandaSatirSecildi, which
    // would overwrite the editor fields.
    Scheduler->blockSignals(true);
    Scheduler->setRowCount(0);
    for (const int id : gorunenOlaylar()) {
        // Each lookup moves the query's current record to that event.
        const AjandaOlayi o = ajandaOlayi(id);
        const int r = Scheduler->rowCount();
        Scheduler->insertRow(r);
        // All-day events show only the date and leave the end column empty.
        const QString bicim = o.tumGun ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy HH:mm");
        const QStringList metinler{o.basla.toString(bicim), o.tumGun ? QString() : o.bitis.toString(bicim),
                                   o.konu, o.yer, o.aciklama};
        for (int c = 0; c < metinler.size(); ++c) {
            auto* item = new QTableWidgetItem(metinler[c]);
            // Every cell carries the id, so seciliOlay can read it from whichever selected cell
            // comes first.
            item->setData(Qt::UserRole, id);
            Scheduler->setItem(r, c, item);
        }
        if (id == secili)
            Scheduler->selectRow(r);
    }
    Scheduler->blockSignals(false);
}

int TfrmContent::seciliOlay() const {
    const QList<QTableWidgetItem*> items = Scheduler->selectedItems();
    return items.isEmpty() ? 0 : items.first()->data(Qt::UserRole).toInt();
}

bool TfrmContent::ajandaBul(int id) const {
    // locate moves the query's current record; the result is false whenever the query is closed.
    return AdoAjanda->isOpen() && AdoAjanda->locate(QStringLiteral("AJANDAID"), id);
}

TfrmContent::AjandaOlayi TfrmContent::ajandaOlayi(int id) const {
    AjandaOlayi o;
    // When the event is not found, the default AjandaOlayi comes back with invalid dates, which
    // ajandaTasi checks for.
    if (!ajandaBul(id))
        return o;
    o.konu = AdoAjanda->value(QStringLiteral("CAPTION")).toString();
    o.yer = AdoAjanda->value(QStringLiteral("LOCATION")).toString();
    o.aciklama = AdoAjanda->value(QStringLiteral("MESSAGE")).toString();
    o.basla = AdoAjanda->value(QStringLiteral("START")).toDateTime();
    o.bitis = AdoAjanda->value(QStringLiteral("FINISH")).toDateTime();
    // Bit 0 of OPTIONS marks an all-day event; ajandaYaz writes it as 1 or 0.
    o.tumGun = (AdoAjanda->value(QStringLiteral("OPTIONS")).toInt() & 1) != 0;
    o.tamamlandi = AdoAjanda->value(QStringLiteral("TAMAMLANDI")).toBool();
    return o;
}

// Checks run in order: the query must be open, the subject must not be blank, then the times are
// checked. Each failure shows a message and returns false before anything is written.
bool TfrmContent::ajandaYaz(int id, const AjandaOlayi& olay) {
    if (!AdoAjanda->isOpen()) {
        platform::dialogs::showMessage(QStringLiteral("Ajanda açık değil."), DialogType::Error);
        return false;
    }
    AjandaOlayi o = olay;
    if (o.konu.trimmed().isEmpty()) {
        platform::dialogs::showMessage(QStringLiteral("Lütfen konu yazın."), DialogType::Warning);
        return false;
    }
    if (o.tumGun) {
        // An all-day event runs from midnight of its start day to midnight after the later of its
        // end and start dates. A single day D stored this way is D 00:00 to D+1 00:00.
        o.basla = QDateTime(o.basla.date(), QTime(0, 0));
        o.bitis = QDateTime(std::max(o.bitis.date(), o.basla.date()).addDays(1), QTime(0, 0));
    }
    // The check runs after that normalisation, so an all-day event with valid dates always passes
    // the order test.
    if (!o.basla.isValid() || !o.bitis.isValid() || o.bitis < o.basla) {
        platform::dialogs::showMessage(QStringLiteral("Bitiş zamanı başlangıçtan önce olamaz."),
                                       DialogType::Warning);
        return false;
    }
    try {
        // Id 0 inserts a new record; any other id must be found and is then edited in place.
        if (id == 0) {
            AdoAjanda->append();
            AdoAjanda->setValue(QStringLiteral("TYPE"), 0); // a single event: no recurrence
            AdoAjanda->setValue(QStringLiteral("STATE"), 0);
            AdoAjanda->setValue(QStringLiteral("RANDOM_ID"),
                                QUuid::createUuid().toString(QUuid::WithoutBraces));
        } else {
            if (!ajandaBul(id)) {
                platform::dialogs::showMessage(QStringLiteral("Ajanda kaydı bulunamadı."), DialogType::Error);
                return false;
            }
            AdoAjanda->edit();
        }
        // Before the scheduler stores an event it is the agenda's, of this company period.
        AdoAjanda->setValue(QStringLiteral("AJANDA_TURKODU"), QStringLiteral("AJANDA"));
        AdoAjanda->setValue(QStringLiteral("SIRKETDONEMEKI"), SirketDonemTablePrefix);
        AdoAjanda->setValue(QStringLiteral("CAPTION"), o.konu);
        AdoAjanda->setValue(QStringLiteral("LOCATION"), o.yer);
        AdoAjanda->setValue(QStringLiteral("MESSAGE"), o.aciklama);
        AdoAjanda->setValue(QStringLiteral("START"), o.basla);
        AdoAjanda->setValue(QStringLiteral("FINISH"), o.bitis);
        AdoAjanda->setValue(QStringLiteral("ACTUALSTART"), o.basla);
        AdoAjanda->setValue(QStringLiteral("ACTUALFINISH"), o.bitis);
        AdoAjanda->setValue(QStringLiteral("REMINDERDATE"), o.basla);
        AdoAjanda->setValue(QStringLiteral("OPTIONS"), o.tumGun ? 1 : 0);
        AdoAjanda->setValue(QStringLiteral("TAMAMLANDI"), o.tamamlandi);
        AdoAjanda->post();
        // After post, the record's AJANDAID is read back, which gives the new id of an inserted
        // event. m_duzenlenen is set so the redraw selects it again.
        m_sonKayit = AdoAjanda->value(QStringLiteral("AJANDAID")).toInt();
        m_duzenlenen = m_sonKayit;
    } catch (const platform::db::DbError& e) {
        // A pending insert or edit is cancelled, so the query does not stay in edit state after a
        // failed write.
        if (AdoAjanda->state() != platform::db::Query::State::Browse)
            AdoAjanda->cancel();
        platform::dialogs::showMessage(QStringLiteral("Ajanda kaydı yazılamadı:\r") + e.message(),
                                       DialogType::Error);
        return false;
    }
    // A finished event leaves the agenda (it shows the open ones only).
    if (o.tamamlandi) {
        // Requery reloads the open events only. m_duzenlenen is cleared because the event is no
        // longer there to select.
        AdoAjanda->requery();
        m_duzenlenen = 0;
    }
    ajandaGoster();
    return true;
}

int TfrmContent::ajandaEkle(const AjandaOlayi& olay) {
    // Returns the new id, or 0 if the write failed.
    return ajandaYaz(0, olay) ? m_sonKayit : 0;
}

bool TfrmContent::ajandaDuzelt(int id, const AjandaOlayi& olay) {
    return ajandaYaz(id, olay);
}

bool TfrmContent::ajandaTasi(int id, const QDateTime& yeniBasla) {
    AjandaOlayi o = ajandaOlayi(id);
    if (!o.basla.isValid())
        return false;
    // The duration is kept, and a negative one is clamped to 0.
    const qint64 sure = o.basla.secsTo(o.bitis);
    o.basla = yeniBasla;
    o.bitis = yeniBasla.addSecs(std::max<qint64>(sure, 0));
    if (o.tumGun)
        o.bitis = o.bitis.addDays(-1); // the day after is added back when it is stored
    return ajandaYaz(id, o);
}

bool TfrmContent::ajandaSil(int id) {
    if (!ajandaBul(id))
        return false;
    if (fnk_AskDialog(QStringLiteral("Seçili ajanda kaydını silmek istiyor musunuz?"),
                      DialogType::Confirmation, platform::dialogs::kEvetHayir) != platform::dialogs::mrYes)
        return false;
    try {
        // Anything that runs while the dialog is open can move the current record, so the event is
        // located again right before deleteRecord.
        if (!ajandaBul(id))
            return false;
        AdoAjanda->deleteRecord();
    } catch (const platform::db::DbError& e) {
        platform::dialogs::showMessage(QStringLiteral("Ajanda kaydı silinemedi:\r") + e.message(),
                                       DialogType::Error);
        return false;
    }
    if (m_duzenlenen == id)
        ajandaYeniClick();
    ajandaGoster();
    return true;
}

void TfrmContent::ajandaSatirSecildi() {
    const int id = seciliOlay();
    // A cleared selection (id 0) leaves the editor fields as they are.
    if (id == 0)
        return;
    const AjandaOlayi o = ajandaOlayi(id);
    m_duzenlenen = id;
    edtKonu->setText(o.konu);
    edtYer->setText(o.yer);
    mmAciklama->setPlainText(o.aciklama);
    dtBasla->setDateTime(o.basla);
    // An all-day end is shown one day earlier, undoing the extra day ajandaYaz adds when it stores
    // the event.
    dtBitis->setDateTime(o.tumGun ? o.bitis.addDays(-1) : o.bitis);
    cbTumGun->setChecked(o.tumGun);
    cbTamamlandi->setChecked(o.tamamlandi);
}

void TfrmContent::ajandaYeniClick() {
    m_duzenlenen = 0;
    Scheduler->clearSelection();
    edtKonu->clear();
    edtYer->clear();
    mmAciklama->clear();
    // A new event starts at 09:00 on the agenda's date and runs one hour (3600 s).
    const QDateTime bas(dtAjandaTarih->date(), kMesaiBaslangici);
    dtBasla->setDateTime(bas);
    dtBitis->setDateTime(bas.addSecs(3600));
    cbTumGun->setChecked(false);
    cbTamamlandi->setChecked(false);
}

void TfrmContent::ajandaKaydetClick() {
    AjandaOlayi o;
    o.konu = edtKonu->text();
    o.yer = edtYer->text();
    o.aciklama = mmAciklama->toPlainText();
    o.basla = dtBasla->dateTime();
    o.bitis = dtBitis->dateTime();
    o.tumGun = cbTumGun->isChecked();
    o.tamamlandi = cbTamamlandi->isChecked();
    // m_duzenlenen 0 inserts a new event; otherwise the edited event is updated.
    ajandaYaz(m_duzenlenen, o);
}

void TfrmContent::ajandaKaydir(int gun) {
    const int id = seciliOlay();
    if (id == 0)
        return;
    const AjandaOlayi o = ajandaOlayi(id);
    // Shifts the selected event by gun days and keeps its duration; the arrow buttons pass -1 and
    // +1.
    ajandaTasi(id, o.basla.addDays(gun));
}

// ---- entry points ------------------------------------------------------------------------------

namespace shell {

void installDashboardEntryPoints() {
    EntryPoints& ep = entryPoints();
    // The dashboard is made when the start tab first shows it, after the login.
    ep.dashboardStart = [](QWidget* pnlContent) {
        TfrmContent* form = appForm(frmContent, "frmContent");
        // The year list is filled before the first chart is written, so seciliYil() has its
        // entries.
        form->btnCreateAyar();
        if (pnlContent != nullptr) {
            // The form is moved into pnlContent and, if the panel has a layout, added to it.
            form->setParent(pnlContent);
            if (pnlContent->layout() != nullptr)
                pnlContent->layout()->addWidget(form);
        }
        form->page_mainAlt->setCurrentWidget(form->tab_Start);
        form->show();
        // Starts the one-second start timer that runs tmrBaslatTimer once.
        form->tmrBaslat->start();
    };
    ep.dashboardStartTabShown = [] {
        // Does nothing until the dashboard form exists.
        if (frmContent != nullptr)
            frmContent->startTabShown();
    };
    // F11 before the dashboard is docked: the status page is there when it appears.
    ep.dashboardShowStatusPage = [] { appForm(frmContent, "frmContent")->showStatusPage(); };
}

} // namespace shell
