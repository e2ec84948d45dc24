// The balloon hint and the pop-ups lie inside the window they belong to. The test runs twice, on an
// offscreen screen of 1366 x 768 and of 1280 x 720 (its registrations give the screen), with the
// window filling the screen, small, and pushed against each edge.

#include "data/forms/Fonk.h"
#include "platform/dialogs/widgets/PopupPlace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
    return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

using platform::dialogs::placeWithin;
using platform::dialogs::popupBounds;

namespace {

const QString kLong =
    QStringLiteral("Şirket Kartı Başarıyla Kaydedildi; e-fatura ayarları ve firma bilgileri "
                   "entegratöre de gönderildi, yanıtı bekleniyor");

QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(PopupPlace, TheScreenIsTheOneTheRegistrationGives) {
    const QSize s = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_TRUE(s == QSize(1366, 768) || s == QSize(1280, 720)) << s.width() << "x" << s.height();
}

TEST(PopupPlace, ARectangleMovesInAsLittleAsItMustAndIsCutWhenLonger) {
    const QRect bounds(100, 50, 400, 300); // right 499, bottom 349
    const struct {
        QRect wanted;
        QRect expected;
    } cases[] = {
        {{150, 80, 100, 40}, {150, 80, 100, 40}},  // inside: as it is
        {{450, 80, 100, 40}, {400, 80, 100, 40}},  // over the right edge
        {{20, 330, 100, 40}, {100, 310, 100, 40}}, // over the left and the bottom edge
        {{150, 0, 100, 40}, {150, 50, 100, 40}},   // over the top
        {{0, 0, 900, 40}, {100, 50, 400, 40}},     // wider than the bounds: cut
        {{300, 300, 50, 500}, {300, 50, 50, 300}}, // taller than the bounds: cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeWithin(c.wanted, bounds), c.expected) << c.wanted;
    EXPECT_EQ(placeWithin(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
}

class BalloonPlace : public ::testing::Test {
protected:
    // A window of `size` at `pos` (or maximised), a control at `control` in it.
    void open(QPoint pos, QSize size, QRect control, bool maximised = false) {
        window = std::make_unique<QWidget>();
        edit = new QLineEdit(window.get());
        edit->setGeometry(control);
        if (maximised) {
            window->showMaximized();
        } else {
            window->setGeometry(QRect(pos, size));
            window->show();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The window's frame within the screen's area: where the balloon must lie. Pop-ups are
    // compared by their own rectangle: a desktop draws no frame round them (the offscreen screen
    // of these tests would).
    QRect inside() const { return window->frameGeometry() & screenArea(); }

    TFonk fonk;
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
};

TEST_F(BalloonPlace, TheBalloonLiesInsideTheWindowWhereverItsControlIs) {
    const QRect area = screenArea();
    const struct {
        const char* what;
        bool maximised;
        QPoint pos;
        QSize size;
        QRect control;
        bool longText;
    } cases[] = {
        {"full window, control at the left edge", true, {}, {}, {0, 40, 120, 24}, false},
        {"full window, control at the bottom right", true, {}, {}, {-1, -1, 120, 24}, false},
        {"full window, long text at the top left", true, {}, {}, {0, 0, 80, 24}, true},
        {"small window at the right edge",
         false,
         {area.right() - 260, 200},
         {260, 160},
         {130, 60, 120, 24},
         true},
        {"small window at the bottom edge",
         false,
         {40, area.bottom() - 140},
         {300, 140},
         {170, 100, 120, 24},
         false},
        {"small window at the top left", false, {area.left(), area.top()}, {220, 120}, {4, 4, 60, 24}, true},
    };
    for (const auto& c : cases) {
        QRect control = c.control;
        open(c.pos, c.size, {0, 0, 10, 10}, c.maximised);
        if (control.x() < 0) // against the window's bottom right corner
            control.moveTopLeft({window->width() - control.width(), window->height() - control.height()});
        edit->setGeometry(control);
        fonk.fnk_UyariVerBalon(edit, c.longText ? kLong : QStringLiteral("Kaydedildi"), 3000,
                               QStringLiteral("BİLGİ"));
        QLabel* balloon = fonk.balloonHint();
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(balloon->isVisible()) << c.what;
        EXPECT_TRUE(inside().contains(balloon->geometry()))
            << c.what << ": " << balloon->geometry() << " in " << inside();
        EXPECT_TRUE(balloon->text().contains(QStringLiteral("BİLGİ"))) << c.what;
    }
}

TEST_F(BalloonPlace, WithRoomBelowTheBalloonStillOpensToTheLowerLeftOfItsControl) {
    open({}, {}, {0, 0, 10, 10}, true);
    edit->setGeometry(400, 100, 120, 24);
    fonk.fnk_UyariVerBalon(edit, QStringLiteral("Kaydedildi"), 3000, QStringLiteral("BİLGİ"));
    const QPoint anchor = edit->mapToGlobal(QPoint(60, 24));
    const QRect g = fonk.balloonHint()->geometry();
    EXPECT_LE(std::abs(g.right() + 1 - anchor.x()), 3) << g;
    EXPECT_LE(std::abs(g.top() - anchor.y()), 3) << g;
}

TEST_F(BalloonPlace, DropDownListsCalendarsAndTipsShowInsideTheWindow) {
    platform::dialogs::keepPopupsInside();
    const QRect area = screenArea();
    // A small window at the bottom right of the screen, its controls at its bottom edge.
    open({area.right() - 420, area.bottom() - 200}, {420, 200}, {0, 0, 10, 10});
    auto* combo = new QComboBox(window.get());
    for (int i = 0; i < 40; ++i)
        combo->addItem(QStringLiteral("Para birimi %1").arg(i));
    combo->setGeometry(300, 170, 110, 24);
    combo->show();
    combo->showPopup();
    QWidget* list = combo->view()->window();
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(inside().contains(list->geometry())) << list->geometry() << " in " << inside();
    combo->hidePopup();

    auto* date = new QDateEdit(window.get());
    date->setCalendarPopup(true);
    date->setGeometry(320, 170, 100, 24);
    date->show();
    // A click on its arrow opens the calendar.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
    auto* month = date->findChild<QCalendarWidget*>();
    ASSERT_NE(month, nullptr);
    QWidget* calendar = month->window();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_TRUE(inside().contains(calendar->frameGeometry()))
        << calendar->frameGeometry() << " in " << inside();
    calendar->close();

    QToolTip::showText(edit->mapToGlobal(QPoint(400, 190)),
                       QStringLiteral("SMS gönderme hizmetlerinde bu numara kullanılır."), edit);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::ToolTip && w->parentWidget() == edit)
            tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(inside().contains(tip->geometry())) << tip->geometry() << " in " << inside();
    QToolTip::hideText();
}

} // namespace
