// Dates and masks typed through real editors with key clicks: a digit run gives the date wherever
// the cursor stood, a run that is no date is refused and leaves the value, an unfinished one puts
// the shown value back, and a masked telephone takes its digits from its first free place.

#include "platform/grid/DateEditors.h"
#include "platform/grid/TypedEntry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform::grid;

namespace {

class TypedEntry : public ::testing::Test {
protected:
    void SetUp() override {
        layout = new QVBoxLayout(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QDateEdit* dateEditor(const QString& format, bool canBeEmpty = false) {
        auto* e = new QDateEdit(&window);
        layout->addWidget(e);
        e->setDisplayFormat(format);
        setJetDateRange(e, canBeEmpty);
        if (canBeEmpty) {
            e->setSpecialValueText(QStringLiteral(" "));
            e->setDate(noDate());
        } else {
            e->setDate(QDate(2026, 12, 17));
        }
        takeTypedDates(e);
        e->show();
        e->setFocus();
        return e;
    }
    static QLineEdit* lineOf(QAbstractSpinBox* e) { return e->findChild<QLineEdit*>(); }
    // The cursor where the user left it: at `pos`, or at the end for -1.
    static void putCursor(QAbstractSpinBox* e, int pos) {
        QLineEdit* l = lineOf(e);
        l->setCursorPosition(pos < 0 ? static_cast<int>(l->text().size()) : pos);
    }

    QWidget window;
    QVBoxLayout* layout = nullptr;
};

TEST_F(TypedEntry, ADigitRunGivesTheDateWhereverTheCursorStands) {
    struct Case {
        const char* format;
        bool canBeEmpty;
        int cursor;
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {"dd.MM.yyyy", false, 0, "01122026", {2026, 12, 1}},
        {"dd.MM.yyyy", false, 0, "01.12.2026", {2026, 12, 1}},
        {"dd.MM.yyyy", false, 4, "01122026", {2026, 12, 1}},
        {"dd.MM.yyyy", false, -1, "01.12.2026", {2026, 12, 1}},
        {"dd.MM.yyyy", false, -1, "1.2.2025", {2025, 2, 1}},
        {"dd.MM.yyyy", false, 0, "29022028", {2028, 2, 29}},
        // The locale's short format has a one-digit day.
        {"d.MM.yyyy", false, 0, "01122026", {2026, 12, 1}},
        {"d.MM.yyyy", false, -1, "5/3/2026", {2026, 3, 5}},
        // An empty editor (a blank for no date) takes a typed date too.
        {"dd.MM.yyyy", true, 0, "01122026", {2026, 12, 1}},
        {"dd.MM.yyyy", true, -1, "15.06.2024", {2024, 6, 15}},
        // Jet's earliest day is a date of the range.
        {"dd.MM.yyyy", false, 0, "01010100", {100, 1, 1}},
    };
    for (const Case& c : cases) {
        QDateEdit* e = dateEditor(QString::fromLatin1(c.format), c.canBeEmpty);
        putCursor(e, c.cursor);
        QTest::keyClicks(e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e->date(), c.expected) << c.format << " " << c.cursor << " " << c.typed;
        EXPECT_EQ(lineOf(e)->text(), c.expected.toString(QString::fromLatin1(c.format)))
            << c.format << " " << c.typed;
        delete e;
    }
}

TEST_F(TypedEntry, TheRunShowsAsItIsTypedAndBackspaceTakesItsLastDigit) {
    QDateEdit* e = dateEditor(QStringLiteral("dd.MM.yyyy"));
    putCursor(e, -1);
    QTest::keyClicks(e, QStringLiteral("011"));
    EXPECT_EQ(lineOf(e)->text(), QStringLiteral("01.1_.____"));
    EXPECT_EQ(e->date(), QDate(2026, 12, 17)); // nothing set before the run is complete
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(lineOf(e)->text(), QStringLiteral("0_.__.____"));
    QTest::keyClicks(e, QStringLiteral("3.11.2027"));
    EXPECT_EQ(e->date(), QDate(2027, 11, 3));
}

TEST_F(TypedEntry, ARunThatIsNoDateOfTheRangeIsRefusedAndTheValueStays) {
    const char* runs[] = {"31022026", "00122026", "01132026", "32.01.2026", "01.01.0099"};
    for (const char* typed : runs) {
        QDateEdit* e = dateEditor(QStringLiteral("dd.MM.yyyy"));
        putCursor(e, 0);
        QTest::keyClicks(e, QString::fromLatin1(typed));
        EXPECT_EQ(e->date(), QDate(2026, 12, 17)) << typed;
        EXPECT_EQ(lineOf(e)->text(), QStringLiteral("17.12.2026")) << typed;
        EXPECT_TRUE(QToolTip::isVisible()) << typed;
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("geçerli bir tarih değil"))) << typed;
        delete e;
    }
}

TEST_F(TypedEntry, AnUnfinishedRunPutsTheShownValueBack) {
    QLineEdit other(&window);
    layout->addWidget(&other);
    QDateEdit* e = dateEditor(QStringLiteral("dd.MM.yyyy"));
    // Leaving the field, and pressing Escape, each end the run.
    QTest::keyClicks(e, QStringLiteral("0112"));
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(lineOf(e)->text(), QStringLiteral("17.12.2026"));
    EXPECT_EQ(e->date(), QDate(2026, 12, 17));
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("01"));
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(lineOf(e)->text(), QStringLiteral("17.12.2026"));
    // A new run after it starts from the day again.
    QTest::keyClicks(e, QStringLiteral("02012026"));
    EXPECT_EQ(e->date(), QDate(2026, 1, 2));
    // A read-only editor takes none.
    e->setReadOnly(true);
    QTest::keyClicks(e, QStringLiteral("03032023"));
    EXPECT_EQ(e->date(), QDate(2026, 1, 2));
}

TEST_F(TypedEntry, ADateAndTimeEditorAndATimeEditorTakeTheirRunsToo) {
    auto* both = new QDateTimeEdit(&window);
    both->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    both->setDateTime(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    takeTypedDates(both);
    both->setFocus();
    QTest::keyClicks(both, QStringLiteral("010220261430"));
    EXPECT_EQ(both->dateTime(), QDateTime(QDate(2026, 2, 1), QTime(14, 30)));
    // The date alone, then Enter: the time keeps its value. Without the year, Enter puts it back.
    QTest::keyClicks(both, QStringLiteral("15.03.2025"));
    QTest::keyClick(both, Qt::Key_Return);
    EXPECT_EQ(both->dateTime(), QDateTime(QDate(2025, 3, 15), QTime(14, 30)));
    QTest::keyClicks(both, QStringLiteral("1604"));
    QTest::keyClick(both, Qt::Key_Tab);
    EXPECT_EQ(both->dateTime(), QDateTime(QDate(2025, 3, 15), QTime(14, 30)));
    EXPECT_EQ(lineOf(both)->text(), QStringLiteral("15.03.2025 14:30"));

    auto* time = new QDateTimeEdit(&window);
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    time->setDateTime(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    takeTypedDates(time);
    time->setFocus();
    QTest::keyClicks(time, QStringLiteral("8:05"));
    EXPECT_EQ(time->time(), QTime(8, 5));
    EXPECT_EQ(time->date(), QDate(2026, 12, 17)); // the day it had
    QTest::keyClicks(time, QStringLiteral("2561"));
    EXPECT_EQ(time->time(), QTime(8, 5));
}

TEST_F(TypedEntry, AMaskedTelephoneTakesItsDigitsFromItsFirstFreePlace) {
    struct Case {
        const char* before; // typed first, from the start
        int cursor;         // then the cursor put here; -1 for the end
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"", 0, "05321234567", "0(532)123-4567"},
        {"", 5, "05321234567", "0(532)123-4567"},
        {"", -1, "05321234567", "0(532)123-4567"},
        {"0532", -1, "1234567", "0(532)123-4567"},
        // Typed inside what is there, a digit overwrites in place.
        {"05321234567", 3, "4", "0(542)123-4567"},
    };
    for (const Case& c : cases) {
        QLineEdit e(&window);
        e.setInputMask(QStringLiteral("9(000)999-9999;_"));
        takeTypedMask(&e);
        e.show();
        e.setFocus();
        e.setCursorPosition(0);
        QTest::keyClicks(&e, QString::fromLatin1(c.before));
        e.setCursorPosition(c.cursor < 0 ? static_cast<int>(e.displayText().size()) : c.cursor);
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.expected)) << c.before << " " << c.cursor << " " << c.typed;
    }
}

} // namespace
