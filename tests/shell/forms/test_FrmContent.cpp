// The dashboard form on a small database: the agenda's add / edit / move / delete through its query,
// the open-events filter and the day and week views; the year combo; the refresh timer's floor and
// its start-tab condition; the status page; the information strip (nothing sent without the
// installation setting, a UTF-8 form post with it); and the shipped chart page reading the data files
// again after they change.

#include "shell/forms/frmContent.h"

#include "shell/AnaSayfaVeri.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/platform/browser/BrowserTestSupport.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

using accountstest::kSimdi;
using platform::db::Params;
using platform::db::RecordSet;
using platform::dialogs::mrYes;
using Olay = TfrmContent::AjandaOlayi;

class FrmContentTest : public accountstest::AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // The Turkish number and date formats are applied before the form exists, since the form
        // may read them while it is built.
        platform::locale::applyTurkishFormats(platform::locale::formatSettings());
        form = std::make_unique<TfrmContent>();
        // The form asks these callbacks each time, so a test steers the main-form and start-tab
        // visibility and the refresh seconds just by changing the fields below.
        form->anaFormGorunur = [this] { return anaForm; };
        form->baslangicSekmesiGorunur = [this] { return baslangicSekmesi; };
        form->yenilemeSaniye = [this] { return ayarSaniye; };
    }
    void TearDown() override {
        // The form is destroyed before the fixture's own teardown runs.
        form.reset();
        AccountsFixture::TearDown();
    }

    // One agenda row by key. A missing id gives zero rows, which the delete checks rely on.
    RecordSet ajandaSatiri(int id) const {
        return conn().executeQuery(QStringLiteral("SELECT * FROM qb_FAJANDA WHERE AJANDAID=:ID"),
                                   Params{{QStringLiteral("ID"), id}});
    }

    // Builds an event whose end is start plus dakika × 60 seconds: 90 gives 5400 s. A negative
    // dakika puts the end before the start, as the validation check needs.
    static Olay olay(const QString& konu, const QDateTime& basla, int dakika = 60) {
        Olay o;
        o.konu = konu;
        o.yer = QStringLiteral("Ofis");
        o.aciklama = QStringLiteral("Görüşme");
        o.basla = basla;
        o.bitis = basla.addSecs(dakika * 60);
        return o;
    }

    std::unique_ptr<TfrmContent> form;
    bool anaForm = false;
    bool baslangicSekmesi = false;
    // In seconds; the refresh tests set it below the 15-second floor.
    int ayarSaniye = 120;
};

TEST_F(FrmContentTest, AgendaAddEditMoveDeleteRoundTrip) {
    form->btn_AcAjanda();
    EXPECT_EQ(form->ajandaGorunum(), TfrmContent::AjandaGorunum::Hafta);
    // The agenda query is the dashboard's agenda SQL after fnk_SQL_Suz.
    EXPECT_EQ(form->AdoAjanda->sql(), TFonkDB::fnk_SQL_Suz(anasayfa::ajandaSQL()));

    const QDateTime dokuz(kSimdi.date(), QTime(9, 0));
    const int id = form->ajandaEkle(olay(QStringLiteral("Müşteri ziyareti"), dokuz, 90));
    ASSERT_GT(id, 0);
    RecordSet r = ajandaSatiri(id);
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, "CAPTION").toString(), "Müşteri ziyareti");
    EXPECT_EQ(r.value(0, "LOCATION").toString(), "Ofis");
    EXPECT_EQ(r.value(0, "MESSAGE").toString(), "Görüşme");
    EXPECT_EQ(r.value(0, "START").toDateTime(), dokuz);
    EXPECT_EQ(r.value(0, "FINISH").toDateTime(), dokuz.addSecs(5400));
    EXPECT_EQ(r.value(0, "ACTUALSTART").toDateTime(), dokuz);
    EXPECT_EQ(r.value(0, "AJANDA_TURKODU").toString(), "AJANDA");
    EXPECT_EQ(r.value(0, "SIRKETDONEMEKI").toString(), accountstest::kPrefix);
    EXPECT_FALSE(r.value(0, "TAMAMLANDI").toBool());
    EXPECT_EQ(form->gorunenOlaylar(), QList<int>{id});
    EXPECT_EQ(form->Scheduler->rowCount(), 1);

    Olay duzelt = form->ajandaOlayi(id);
    duzelt.konu = QStringLiteral("Ziyaret (ertelendi)");
    ASSERT_TRUE(form->ajandaDuzelt(id, duzelt));
    EXPECT_EQ(ajandaSatiri(id).value(0, "CAPTION").toString(), "Ziyaret (ertelendi)");

    // Moved two days on: the same length, out of the day view of today, still in the week.
    ASSERT_TRUE(form->ajandaTasi(id, dokuz.addDays(2).addSecs(3600)));
    r = ajandaSatiri(id);
    EXPECT_EQ(r.value(0, "START").toDateTime(), dokuz.addDays(2).addSecs(3600));
    EXPECT_EQ(r.value(0, "FINISH").toDateTime(), dokuz.addDays(2).addSecs(3600 + 5400));
    // The day view shows only today, so the moved event drops out until the view date follows it.
    form->setAjandaGorunum(TfrmContent::AjandaGorunum::Gun);
    EXPECT_TRUE(form->gorunenOlaylar().isEmpty());
    form->setAjandaTarih(kSimdi.date().addDays(2));
    EXPECT_EQ(form->gorunenOlaylar(), QList<int>{id});

    // Delete asks; "Hayır" keeps it, "Evet" removes it.
    dialogs.answers.enqueue(platform::dialogs::mrNo);
    EXPECT_FALSE(form->ajandaSil(id));
    EXPECT_EQ(ajandaSatiri(id).rowCount(), 1);
    dialogs.answers.enqueue(mrYes);
    EXPECT_TRUE(form->ajandaSil(id));
    EXPECT_EQ(ajandaSatiri(id).rowCount(), 0);
    EXPECT_TRUE(form->gorunenOlaylar().isEmpty());
}

TEST_F(FrmContentTest, AgendaThroughItsButtons) {
    form->btn_AcAjanda();
    form->btnAjandaYeni->click();
    // A new event starts at 09:00 of today.
    EXPECT_EQ(form->dtBasla->dateTime(), QDateTime(kSimdi.date(), QTime(9, 0))); // the working day's start
    form->edtKonu->setText(QStringLiteral("Banka"));
    form->edtYer->setText(QStringLiteral("Şube"));
    form->btnAjandaKaydet->click();
    ASSERT_EQ(form->Scheduler->rowCount(), 1);
    // The event id lives in the first cell's UserRole.
    const int id = form->Scheduler->item(0, 0)->data(Qt::UserRole).toInt();
    EXPECT_EQ(ajandaSatiri(id).value(0, "LOCATION").toString(), "Şube");

    // Selecting a row loads it into the editors. Saving then updates that row instead of adding
    // one, so the count stays at 1.
    form->Scheduler->selectRow(0);
    EXPECT_EQ(form->edtKonu->text(), "Banka");
    form->edtKonu->setText(QStringLiteral("Banka (2)"));
    form->btnAjandaKaydet->click();
    EXPECT_EQ(ajandaSatiri(id).value(0, "CAPTION").toString(), "Banka (2)");
    EXPECT_EQ(conn().executeQuery(QStringLiteral("SELECT COUNT(*) FROM qb_FAJANDA")).value(0, 0).toInt(), 1);

    form->Scheduler->selectRow(0);
    // Forward moves the selected event by one day and back returns it; the row is selected again
    // each time.
    form->btnAjandaIleri->click();
    EXPECT_EQ(ajandaSatiri(id).value(0, "START").toDateTime(),
              QDateTime(kSimdi.date().addDays(1), QTime(9, 0)));
    form->Scheduler->selectRow(0);
    form->btnAjandaGeri->click();
    EXPECT_EQ(ajandaSatiri(id).value(0, "START").toDateTime(), QDateTime(kSimdi.date(), QTime(9, 0)));

    form->Scheduler->selectRow(0);
    dialogs.answers.enqueue(mrYes);
    form->btnAjandaSil->click();
    EXPECT_EQ(ajandaSatiri(id).rowCount(), 0);
    EXPECT_EQ(form->Scheduler->rowCount(), 0);
}

TEST_F(FrmContentTest, DockedByTheMainWindowsEntryPoint) {
    shell::installDashboardEntryPoints();
    frmContent = form.get();
    QWidget panel;
    // new QVBoxLayout(&panel) installs itself as the panel's layout; the entry point docks the
    // form into it.
    new QVBoxLayout(&panel);
    shell::entryPoints().dashboardStart(&panel);
    EXPECT_EQ(form->parentWidget(), &panel);
    EXPECT_EQ(form->cbchart_YEAR->currentText(), "2031");
    EXPECT_TRUE(form->tmrBaslat->isActive());
    EXPECT_EQ(form->tmrBaslat->interval(), 1000);
    shell::entryPoints().dashboardShowStatusPage();
    EXPECT_EQ(form->page_mainAlt->currentWidget(), form->tab_durumInfo);
    // Detaches the form before the panel goes out of scope. Otherwise the panel would delete a
    // child the unique_ptr also owns.
    form->setParent(nullptr);
    frmContent = nullptr;
}

TEST_F(FrmContentTest, AgendaShowsOpenEventsOfTheWeekOnly) {
    // dayOfWeek runs 1 for Monday to 7 for Sunday, so adding 1 − dayOfWeek gives this week's
    // Monday; a Thursday (4) moves back 3 days.
    const QDate pazartesi = kSimdi.date().addDays(1 - kSimdi.date().dayOfWeek());
    form->btn_AcAjanda();
    const int a = form->ajandaEkle(olay(QStringLiteral("Pazartesi"), QDateTime(pazartesi, QTime(10, 0))));
    const int b =
        form->ajandaEkle(olay(QStringLiteral("Pazar"), QDateTime(pazartesi.addDays(6), QTime(23, 0))));
    const int c =
        form->ajandaEkle(olay(QStringLiteral("Sonraki hafta"), QDateTime(pazartesi.addDays(7), QTime(0, 0))));
    Olay tumGun = olay(QStringLiteral("Tüm gün"), QDateTime(kSimdi.date(), QTime(15, 0)));
    tumGun.tumGun = true;
    const int d = form->ajandaEkle(tumGun);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_GT(c, 0);
    ASSERT_GT(d, 0);
    // An all-day event is stored from midnight to the next midnight, whatever hour it was given.
    EXPECT_EQ(ajandaSatiri(d).value(0, "START").toDateTime(), QDateTime(kSimdi.date(), QTime(0, 0)));
    EXPECT_EQ(ajandaSatiri(d).value(0, "FINISH").toDateTime(),
              QDateTime(kSimdi.date().addDays(1), QTime(0, 0)));
    // Sorted by the stored start, so the all-day event sorts by its midnight and not by its 15:00.
    EXPECT_EQ(form->gorunenOlaylar(), (QList<int>{a, d, b})); // by start

    // Marked done: stored, and gone from the agenda (it lists the open ones).
    Olay bitti = form->ajandaOlayi(a);
    bitti.tamamlandi = true;
    ASSERT_TRUE(form->ajandaDuzelt(a, bitti));
    EXPECT_TRUE(ajandaSatiri(a).value(0, "TAMAMLANDI").toBool());
    EXPECT_EQ(form->gorunenOlaylar(), (QList<int>{d, b}));
    // Reopened from the table: the same.
    form->btn_AcAjanda();
    EXPECT_EQ(form->gorunenOlaylar(), (QList<int>{d, b}));

    // No subject or an end before the start: a clear message, nothing stored.
    const int vor =
        conn().executeQuery(QStringLiteral("SELECT COUNT(*) FROM qb_FAJANDA")).value(0, 0).toInt();
    EXPECT_EQ(form->ajandaEkle(olay(QString(), kSimdi)), 0);
    EXPECT_EQ(form->ajandaEkle(olay(QStringLiteral("Ters"), kSimdi, -30)), 0);
    EXPECT_EQ(conn().executeQuery(QStringLiteral("SELECT COUNT(*) FROM qb_FAJANDA")).value(0, 0).toInt(),
              vor);
    ASSERT_GE(dialogs.records.size(), 2);
    // The two rejected adds leave their messages as the last two records, in call order.
    EXPECT_EQ(dialogs.records[dialogs.records.size() - 2].text, "Lütfen konu yazın.");
    EXPECT_EQ(dialogs.records.last().text, "Bitiş zamanı başlangıçtan önce olamaz.");
}

TEST_F(FrmContentTest, YearComboFromThisYearDownToTheOldestMovement) {
    const int cari = addCari(QStringLiteral("Y"));
    Hareket h;
    h.cariId = cari;
    h.borc = 1;
    h.tarih = QDateTime(QDate(2028, 2, 1), QTime(0, 0));
    addHareket(h);
    form->btnCreateAyar();
    // A second fill rebuilds the list instead of appending, so no year appears twice.
    form->btnCreateAyar(); // twice: no duplicates
    QStringList items;
    for (int i = 0; i < form->cbchart_YEAR->count(); ++i)
        items << form->cbchart_YEAR->itemText(i);
    // The list is 2031, then 2032, then each year down to 2028, the year of the oldest movement.
    // The selection stays on 2031.
    EXPECT_EQ(items, (QStringList{"2031", "2032", "2030", "2029", "2028"}));
    EXPECT_EQ(form->cbchart_YEAR->currentIndex(), 0);
    EXPECT_EQ(form->cbchart_YEAR->currentData().toInt(), 2031);
}

TEST_F(FrmContentTest, RefreshHasAFifteenSecondFloorAndNeedsTheStartTab) {
    const QString start = AktifDizin.dir_startPage + QStringLiteral("data/data-start.dat");
    form->btnCreateAyar();
    form->mainRefresh->start();
    ayarSaniye = 5;
    // Five seconds is below the floor, so the interval becomes 15 × 1000 = 15000 ms. The log line
    // shows both the interval used and the setting.
    form->mainRefreshTimer();
    EXPECT_EQ(form->mainRefresh->interval(), 15000);
    EXPECT_TRUE(form->mmInfo->toPlainText().contains("Refresh :15000  edtgnl_anasayfarefreshtime :5"));
    // The start data file is written only while the start tab is showing.
    EXPECT_FALSE(QFile::exists(start)); // the start tab is not showing

    ayarSaniye = 120;
    baslangicSekmesi = true;
    form->mainRefreshTimer();
    // At or above the floor the setting is used as it is: 120 s gives 120000 ms.
    EXPECT_EQ(form->mainRefresh->interval(), 120000);
    EXPECT_TRUE(QFile::exists(start));
    EXPECT_TRUE(QFile::exists(AktifDizin.dir_startPage + QStringLiteral("data/posdurum-table.html")));
    EXPECT_TRUE(form->mainRefresh->isActive());

    // Shown again: the next refresh in three seconds, only while the timer runs.
    form->startTabShown();
    EXPECT_EQ(form->mainRefresh->interval(), 3000);
    form->mainRefresh->stop();
    form->startTabShown();
    EXPECT_FALSE(form->mainRefresh->isActive());

    // A failing query stops the refresh.
    form->mainRefresh->start();
    // Dropping the movement table makes the refresh query fail.
    conn().execute(QStringLiteral("DROP TABLE qb_1_1_CARIHAREKET"));
    form->mainRefreshTimer();
    EXPECT_FALSE(form->mainRefresh->isActive());
}

TEST_F(FrmContentTest, TheBrowsersComeWithTheFirstShowingNotWithTheForm) {
    // Made with the other forms before the login, the form starts no browser engine.
    EXPECT_FALSE(form->tarayicilarKuruldu());
    EXPECT_TRUE(form->findChildren<QWebEngineView*>().isEmpty());
    EXPECT_TRUE(form->findChildren<QWebEnginePage*>().isEmpty());
    EXPECT_TRUE(form->findChildren<QWebEngineProfile*>().isEmpty());

    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(form->tarayicilarKuruldu());
    const struct {
        QWidget* view;
        QWidget* tab;
        const char* name;
    } views[] = {{form->WebMain, form->tab_Start, "WebMain"},
                 {form->WebBilgi, form->tab_Start, "WebBilgi"},
                 {form->WebGrafik, form->tabweb_velmora, "WebGrafik"},
                 {form->WebYardim, form->tab_yardim, "WebYardim"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        ASSERT_NE(v.view, nullptr);
        EXPECT_EQ(v.view->objectName(), v.name);
        EXPECT_EQ(v.view->parentWidget(), v.tab);
        // Each view must sit in its tab's layout, not just be parented to the tab.
        EXPECT_GE(v.tab->layout()->indexOf(v.view), 0);
    }
    EXPECT_EQ(form->WebBilgi->height(), 88);

    // Once: a second showing keeps them.
    form->hide();
    form->show();
    // A second show adds no views: there are still exactly four.
    EXPECT_EQ(form->findChildren<QWebEngineView*>().size(), 4);
}

TEST_F(FrmContentTest, StartSequenceAndStatusPage) {
    anaForm = true;
    EXPECT_FALSE(form->pnl_Baslangic->isVisibleTo(form.get()));
    EXPECT_FALSE(form->page_mainAlt->isTabVisible(form->page_mainAlt->indexOf(form->tab_durumInfo)));
    form->btnCreateAyar();
    form->btnYenileClick();
    // "Yenile" starts the start timer. Its timeout stops that timer and starts the refresh timer
    // at 60000 ms and a follow-up timer at 30000 ms.
    EXPECT_TRUE(form->tmrBaslat->isActive());
    form->tmrBaslatTimer();
    EXPECT_FALSE(form->tmrBaslat->isActive());
    EXPECT_TRUE(form->mainRefresh->isActive());
    EXPECT_EQ(form->mainRefresh->interval(), 60000);
    EXPECT_TRUE(form->tmrBaslatSonra->isActive());
    EXPECT_EQ(form->tmrBaslatSonra->interval(), 30000);
    EXPECT_TRUE(form->pnl_Baslangic->isVisibleTo(form.get()));
    EXPECT_EQ(form->page_mainAlt->currentWidget(), form->tab_Start);
    // The page loads asynchronously, so this polls for up to 10 seconds until the start page's URL
    // appears.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return form->WebMain->url() == QUrl::fromLocalFile(AktifDizin.dir_startPage + "default.html");
        },
        10000));
    EXPECT_EQ(form->ajandaGorunum(), TfrmContent::AjandaGorunum::Hafta);
    EXPECT_TRUE(QFile::exists(AktifDizin.dir_startPage + QStringLiteral("data/data-cari-grafik.dat")));
    // No installation setting: nothing sent, and the status page says so.
    EXPECT_TRUE(form->mmInfo->toPlainText().contains("WebSunucu kurulum ayarı yok"));

    form->showStatusPage();
    EXPECT_TRUE(form->page_mainAlt->isTabVisible(form->page_mainAlt->indexOf(form->tab_durumInfo)));
    EXPECT_EQ(form->page_mainAlt->currentWidget(), form->tab_durumInfo);

    // Back to the start tab: the start data is written again.
    QFile::remove(AktifDizin.dir_startPage + QStringLiteral("data/data-start.dat"));
    form->page_mainAlt->setCurrentWidget(form->tab_Start);
    EXPECT_TRUE(QFile::exists(AktifDizin.dir_startPage + QStringLiteral("data/data-start.dat")));
}

TEST_F(FrmContentTest, AFailingStartQueryIsShownAndTheStartGoesOn) {
    // The start query fails on the missing table. The checks below show the error is reported and
    // the start still runs to its end.
    conn().execute(QStringLiteral("DROP TABLE qb_1_1_CARIHAREKET"));
    form->btnCreateAyar();
    form->tmrBaslatTimer();
    ASSERT_FALSE(dialogs.records.isEmpty());
    EXPECT_TRUE(dialogs.records.first().text.startsWith("Başlangıç sayfası verileri hazırlanamadı:"));
    EXPECT_EQ(dialogs.records.first().type, platform::dialogs::DialogType::Error);
    EXPECT_TRUE(form->AdoAjanda->isOpen()); // the agenda still opens
    EXPECT_TRUE(form->pnl_Baslangic->isVisibleTo(form.get()));
    EXPECT_TRUE(form->mainRefresh->isActive());
}

TEST_F(FrmContentTest, InformationStripPostsUtf8FormToTheMakersService) {
    browsertest::LoopbackServer server;
    // Points the installation setting at the local server, so the post goes there and not to the
    // network.
    QFile ini(prog.path() + QStringLiteral("/kurulum-ayar.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[kurulum]\nWebSunucu=%1\n").arg(server.url(QStringLiteral("/"))).toUtf8());
    ini.close();
    ProgramInfo.programID = QStringLiteral("Pendra4");
    ProgramInfo.surumText = QStringLiteral("4.0 Şubat");
    ProgramInfo.surumid = 40;
    form->btnUpdateAnaHTML();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 30000));
    const browsertest::SeenRequest req = server.requests().first();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/online/quilba/html/web-bilgi-v1.php");
    EXPECT_EQ(req.contentType, "application/x-www-form-urlencoded");
    // QUrlQuery does not turn "+" into a space, so each "+" is replaced with %20 before the form
    // fields are decoded.
    const QUrlQuery body(QString::fromStdString(req.body).replace(QLatin1Char('+'), QLatin1String("%20")));
    EXPECT_EQ(body.queryItemValue("islem_online", QUrl::FullyDecoded), "online");
    // The program id is sent with an "N_" prefix.
    EXPECT_EQ(body.queryItemValue("programid", QUrl::FullyDecoded), "N_Pendra4");
    EXPECT_EQ(body.queryItemValue("serverclient", QUrl::FullyDecoded), "Server");
    EXPECT_EQ(body.queryItemValue("surum", QUrl::FullyDecoded), "4.0 Şubat");
    // The raw body must carry Ş as its UTF-8 bytes C5 9E, percent-encoded, and the space as "+".
    EXPECT_TRUE(req.body.find("surum=4.0+%C5%9Eubat") != std::string::npos) << req.body;
}

TEST_F(FrmContentTest, ChartPageReadsTheDataFilesAgainAfterARefresh) {
    // The shipped pages in the dashboard folder, as the installation lays them out.
    const QString kaynak = testenv::sourceDir() + QStringLiteral("/resources/home-page");
    // Copies every shipped file, subfolders included, to the same relative path under the
    // start-page folder.
    QDirIterator it(kaynak, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString hedef = AktifDizin.dir_startPage + QDir(kaynak).relativeFilePath(f);
        QDir().mkpath(QFileInfo(hedef).absolutePath());
        ASSERT_TRUE(QFile::copy(f, hedef)) << hedef.toStdString();
    }
    const int cari = addCari(QStringLiteral("GRAFİK"));
    const int kasa = addKasaBanka(QStringLiteral("KASA"));
    Hareket h;
    h.cariId = cari;
    h.alacak = 1234.5;
    h.odemeKodu = 1;
    h.kasaBankaId = kasa;
    h.tarih = QDateTime(QDate(2031, 3, 10), QTime(10, 0));
    // One March movement with alacak 1234.5 and a kasa; this gives month label "3" with 1234.5 in
    // the first series and 0 in the second.
    addHareket(h);

    anaForm = true;
    form->resize(1000, 700);
    form->show();
    form->btnCreateAyar();
    form->pnl_Baslangic->show();
    // Switching to this tab writes the chart data files and loads the chart page.
    form->page_mainAlt->setCurrentWidget(form->tabweb_velmora); // writes the charts and loads the page
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->WebGrafik->url().isEmpty(); }, 5000));
    QWebEnginePage* page = browsertest::engineView(form->WebGrafik)->page();
    // Polls for up to 60 seconds until the page script defines its data function and returns a
    // JSON object.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return browsertest::evaluate(
                       page, "window.pendraGrafikVerisi ? JSON.stringify(pendraGrafikVerisi('kasa')) : ''",
                       5000)
                .startsWith("{");
        },
        60000));
    EXPECT_EQ(browsertest::evaluate(page, "JSON.stringify(pendraGrafikVerisi('kasa'))"),
              "{\"labels\":[\"3\"],\"datasets\":[[1234.5],[0]]}");

    // New movements, a refresh of the files, and the page draws them.
    h.tarih = QDateTime(QDate(2031, 4, 2), QTime(10, 0));
    h.alacak = 0;
    h.borc = 99.25;
    // An April borc of 99.25 adds label "4": the first series holds alacak per month [1234.5, 0]
    // and the second borc [0, 99.25].
    addHareket(h);
    baslangicSekmesi = true;
    // With the start tab reported as showing, the refresh writes the data files again.
    // pendraYenile then reloads them inside the page.
    form->mainRefreshTimer();
    EXPECT_EQ(
        browsertest::evaluate(page, "pendraYenile().then(() => JSON.stringify(pendraGrafikVerisi('kasa')))"),
        "{\"labels\":[\"3\",\"4\"],\"datasets\":[[1234.5,0],[0,99.25]]}");
    EXPECT_EQ(browsertest::evaluate(page, "JSON.stringify(pendraGrafikVerisi('cari'))"),
              "{\"labels\":[\"3\",\"4\"],\"datasets\":[[1234.5,0],[0,99.25]]}");
    // Two months of data give three rows in the kasa table.
    EXPECT_EQ(
        browsertest::evaluate(page, "document.getElementById('kasa-tablo').querySelectorAll('tr').length"),
        "3");
}

} // namespace
