// The build-age rule of the splash and the splash window itself.

#include "platform/clock/Clock.h"
#include "shell/StartupRecords.h"
#include "shell/forms/frmAcilisForm.h"
#include "shell/forms/frmAnaForm.h"
#include "tests/shell/StartupRecordsFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using shelltest::StartupRecords;
using shelltest::useTurkishFormats;

// ---- build age ------------------------------------------------------------------------------

struct AgeCase {
    int days;   // after the build date
    QTime time; // time of day of "now"
    int draw;   // r, 0..129
    bool doldu; // true: no splash
};

// The table puts the end at midnight starting day 546 plus the draw: draw 0 still shows on day 545
// at 23:59:59 and is over at day 546 00:00, draw 1 ends at day 547, draw 128 at day 674 and draw
// 129 at day 675.
TEST_F(StartupRecords, BuildAgeRuleAtItsBoundaries) {
    useTurkishFormats();
    const QDateTime build(QDate(2025, 11, 1), QTime(0, 0));
    const QTime lastSecond(23, 59, 59);
    const QTime midnight(0, 0);
    const AgeCase cases[] = {
        {0, QTime(9, 0), 0, false},  {545, lastSecond, 0, false},   {545, lastSecond, 129, false},
        {546, midnight, 0, true},    {546, midnight, 129, false},   {546, lastSecond, 1, false},
        {547, midnight, 1, true},    {674, lastSecond, 129, false}, {674, lastSecond, 128, true},
        {675, midnight, 129, true},  {676, midnight, 0, true},      {676, midnight, 129, true},
        {2000, midnight, 129, true},
    };
    for (const AgeCase& c : cases) {
        // now is the build's date plus the offset, at the case's time, so each row lands on or
        // next to a whole-day edge.
        const QDateTime now(build.date().addDays(c.days), c.time);
        // The build date goes in as day.month.year text, read after useTurkishFormats has run.
        EXPECT_EQ(TfrmAnaForm::acilisSuresiDoldu("01.11.2025", now, c.draw), c.doldu)
            << "day " << c.days << " " << c.time.toString().toStdString() << " draw " << c.draw;
    }
}

// Through the calendar: 01.07.2025 plus 546 days is 29.12.2026, so 31.12.2026 is past the end for
// draw 0; 129 days more is 07.05.2027, so 06.05 at 23:59 still shows and 07.05 at 00:00 does not.
TEST_F(StartupRecords, BuildAgeRuleAcrossTheTurnOfTheYear) {
    useTurkishFormats();
    // Build 01.07.2025: draw 0 ends on 29.12.2026, draw 129 on 07.05.2027.
    EXPECT_TRUE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2026, 12, 31), QTime(12, 0)), 0));
    EXPECT_FALSE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2026, 12, 31), QTime(12, 0)), 129));
    EXPECT_FALSE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2027, 1, 2), QTime(12, 0)), 129));
    EXPECT_FALSE(
        TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2027, 5, 6), QTime(23, 59)), 129));
    EXPECT_TRUE(TfrmAnaForm::acilisSuresiDoldu("01.07.2025", QDateTime(QDate(2027, 5, 7), QTime(0, 0)), 129));
    // An unreadable build date never shows the splash.
    EXPECT_TRUE(TfrmAnaForm::acilisSuresiDoldu("kasım 2025", QDateTime(QDate(2025, 11, 2), QTime(0, 0)), 0));
}

// fnk_AcilisSuresiDoldu asks the clock and random seams on each call instead of keeping a draw:
// day 600 is over for draw 0 (600 ≥ 546) and not for draw 129 (600 < 675).
TEST_F(StartupRecords, BuildAgeTestDrawsFromTheSeamEachTime) {
    useTurkishFormats();
    shell::fillProgramInfo();
    int requestedRange = 0;
    int draw = 0;
    platform::clock::setNow([] { return QDateTime(QDate(2025, 11, 1).addDays(600), QTime(10, 0)); });
    platform::clock::setRandom([&](int range) {
        requestedRange = range;
        return draw;
    });
    EXPECT_TRUE(TfrmAnaForm::fnk_AcilisSuresiDoldu());
    // A range of 130 gives draws 0 to 129, the span the boundary table covers.
    EXPECT_EQ(requestedRange, 130);
    draw = 129;
    EXPECT_FALSE(TfrmAnaForm::fnk_AcilisSuresiDoldu());
}

// ---- splash ---------------------------------------------------------------------------------

TEST_F(StartupRecords, SplashFillsItsBarInAHundredTicksThenCloses) {
    shell::fillProgramInfo();
    TfrmAcilisForm splash;
    EXPECT_EQ(splash.objectName(), "frmAcilisForm");
    EXPECT_EQ(splash.lblBasliyor->text(), "Başlıyor...");
    // 10 ms per tick over 100 ticks fills the bar in about a second when the timer drives it.
    EXPECT_EQ(splash.Timer1->interval(), 10);
    EXPECT_EQ(splash.tmrCreateForm->interval(), 500);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));

    splash.show();
    splash.Timer1->start();
    // The ticks are called directly instead of waited for; 99 of them leave the bar one short,
    // with the window still up.
    for (int i = 0; i < 99; ++i)
        splash.Timer1Timer();
    EXPECT_EQ(splash.ProgressBar1->value(), 99);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.Timer1->isActive());
    // The hundredth tick reaches 100, stops the timer, hides the window and accepts it.
    splash.Timer1Timer();
    EXPECT_EQ(splash.ProgressBar1->value(), 100);
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST_F(StartupRecords, SplashShowsTheVersionOnceAndSitsAboveTheMiddle) {
    shell::fillProgramInfo();
    TfrmAcilisForm splash;
    splash.tmrCreateForm->start();
    // One call stops tmrCreateForm, so the version label is filled a single time.
    splash.tmrCreateFormTimer();
    EXPECT_FALSE(splash.tmrCreateForm->isActive());
    EXPECT_EQ(splash.lblInfo1->text(), "Versiyon: 4.3.56");

    // Whole-number division throughout.
    EXPECT_EQ(TfrmAcilisForm::splashPosition(QSize(1366, 768), QSize(481, 271)), QPoint(443, 151));
    EXPECT_EQ(TfrmAcilisForm::splashPosition(QSize(1920, 1080), QSize(480, 270)), QPoint(720, 287));
}

} // namespace
