// The form kit: component names, the translation tag, which buttons Enter may press, the empty
// date editor, the labelled rows, the radio group, the title part that drags a borderless window and
// the one-shot timer.

#include "platform/clock/Clock.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/DateEditors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using formkit::Caption;

// Each maker is called once per caption kind. Translated is expected to set the dynamic property
// tag to 1, and Fixed to leave tag unset.
TEST(FormKit, CaptionedControlsCarryTheirNameCaptionAndTagOnlyWhenTranslated) {
    QWidget parent;
    struct Case {
        const char* maker;
        std::function<QWidget*(Caption)> make;
    };
    const QList<Case> cases = {
        {"label", [&](Caption c) { return formkit::label("lblAd", QStringLiteral("Adı :"), &parent, c); }},
        {"button", [&](Caption c) { return formkit::button("lblAd", QStringLiteral("Adı :"), &parent, c); }},
        {"dialogButton",
         [&](Caption c) { return formkit::dialogButton("lblAd", QStringLiteral("Adı :"), &parent, c); }},
        {"toolButton",
         [&](Caption c) { return formkit::toolButton("lblAd", QStringLiteral("Adı :"), &parent, c); }},
        {"checkBox",
         [&](Caption c) { return formkit::checkBox("lblAd", QStringLiteral("Adı :"), &parent, false, c); }},
    };
    for (const Case& k : cases) {
        for (Caption c : {Caption::Fixed, Caption::Translated}) {
            QWidget* w = k.make(c);
            SCOPED_TRACE(k.maker);
            EXPECT_EQ(w->objectName(), QStringLiteral("lblAd"));
            EXPECT_EQ(w->parentWidget(), &parent);
            EXPECT_EQ(w->property("text").toString(), QStringLiteral("Adı :"));
            if (c == Caption::Translated)
                EXPECT_EQ(w->property("tag"), QVariant(1));
            else
                EXPECT_FALSE(w->property("tag").isValid());
            // Deleted before the next round so that two widgets named lblAd never sit under the
            // same parent.
            delete w;
        }
    }
}

TEST(FormKit, ControlsWithoutCaptionAreNamedAndShaped) {
    QWidget parent;
    // The controls here take no caption; each is checked for its name and the one shape the maker
    // gives it.
    QToolButton* ellipsis = formkit::ellipsisButton("btnCariSec", &parent);
    QToolButton* icon = formkit::iconButton("btnKapat", QStyle::SP_TitleBarCloseButton, &parent);
    QToolButton* tool = formkit::toolButton("btnYeni", QStringLiteral("YENİ"), &parent);
    // The third argument makes the editor read-only, as checked below.
    QLineEdit* edit = formkit::lineEdit("edtKodu", &parent, true);
    QFrame* panel = formkit::panel("pnlAlt", &parent);
    QWidget* page = formkit::page("tbGenel", &parent);

    EXPECT_EQ(ellipsis->objectName(), QStringLiteral("btnCariSec"));
    EXPECT_EQ(ellipsis->text(), QStringLiteral("..."));
    EXPECT_EQ(icon->objectName(), QStringLiteral("btnKapat"));
    EXPECT_FALSE(icon->icon().isNull());
    EXPECT_TRUE(icon->autoRaise());
    EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(edit->objectName(), QStringLiteral("edtKodu"));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(panel->objectName(), QStringLiteral("pnlAlt"));
    EXPECT_EQ(panel->parentWidget(), &parent);
    EXPECT_EQ(page->objectName(), QStringLiteral("tbGenel"));
}

// The timer is parented to owner, so it goes when owner does.
TEST(FormKit, AOneShotTimerIsNamedOwnedAndWaitsToBeStarted) {
    QObject owner;
    QTimer* timer = formkit::singleShotTimer("tmrAramaBaslat", &owner, 500);
    EXPECT_EQ(timer->objectName(), QStringLiteral("tmrAramaBaslat"));
    EXPECT_EQ(timer->parent(), &owner);
    // A search started by each key must run once after the last one, not again and again.
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);
    // Nothing runs until start() is called; creating the timer does not arm it.
    EXPECT_FALSE(timer->isActive());
}

TEST(FormKit, EnterPressesADialogButtonWithTheFocusButNeverAPlainOne) {
    using Maker = QPushButton* (*)(QAnyStringView, const QString&, QWidget*, Caption);
    struct Case {
        const char* maker;
        Maker make;
        bool autoDefault;
        int clicksAfterEnter; // once in the editor, once on the focused button
    };
    // The plain button has autoDefault off, so Enter in the dialog never clicks it. The dialog
    // button has it on and is expected to take both presses.
    for (const Case& k : {Case{"button", &formkit::button, false, 0},
                          Case{"dialogButton", &formkit::dialogButton, true, 2}}) {
        SCOPED_TRACE(k.maker);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QLineEdit* edit = formkit::lineEdit("edtAd", &dialog);
        QPushButton* button = k.make("btnDevam", QStringLiteral("DEVAM ET"), &dialog, Caption::Fixed);
        layout->addWidget(edit);
        layout->addWidget(button);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        EXPECT_EQ(button->autoDefault(), k.autoDefault);
        // Neither button starts as the dialog's default, so any click counted below comes only
        // from the Return presses.
        EXPECT_FALSE(button->isDefault());

        dialog.show();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicks, k.clicksAfterEnter);
    }
}

TEST(FormKit, DateEditorThatMayStayEmptyShowsABlankForNoDate) {
    QWidget parent;
    // The third argument lets the editor stay empty: its date and minimum both equal noDate.
    QDateEdit* optional = formkit::dateEdit("dtVade", &parent, true);
    QDateEdit* required = formkit::dateEdit("dtTarih", &parent);

    EXPECT_EQ(optional->objectName(), QStringLiteral("dtVade"));
    EXPECT_EQ(optional->date(), platform::grid::noDate());
    EXPECT_EQ(optional->minimumDate(), platform::grid::noDate());
    // A QDateEdit shows its special value text while its value equals its minimum, which is how no
    // date appears as a blank.
    EXPECT_EQ(optional->text(), QStringLiteral(" "));
    EXPECT_TRUE(optional->calendarPopup());

    // A required editor's minimum is one day past noDate, so it cannot hold noDate and shows no
    // blank text.
    EXPECT_EQ(required->minimumDate(), platform::grid::noDate().addDays(1));
    EXPECT_NE(required->date(), platform::grid::noDate());
    EXPECT_TRUE(required->specialValueText().isEmpty());
}

TEST(FormKit, AnEmptyDateEditorsCalendarOpensAtTodaysMonthAndAFilledOneAtItsDate) {
    // The clock is fixed so that today's month, where an empty editor's calendar should open, is
    // known in advance.
    platform::clock::setNow([] { return QDateTime(QDate(2026, 12, 18), QTime(10, 0)); });
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    QDateEdit* empty = formkit::dateEdit("dtVade", &parent, true);
    QDateEdit* filled = formkit::dateEdit("dtVade2", &parent, true);
    filled->setDate(QDate(2025, 3, 15));
    layout->addWidget(empty);
    layout->addWidget(filled);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    struct Case {
        QDateEdit* editor;
        int year, month;
    };
    // The empty editor is expected to open at the fixed clock's month, and the filled one at the
    // month of its own date.
    for (const Case& c : {Case{empty, 2026, 12}, Case{filled, 2025, 3}}) {
        // the drop-down arrow at the right end opens the calendar
        QTest::mouseClick(c.editor, Qt::LeftButton, {},
                          QPoint(c.editor->width() - 6, c.editor->height() / 2));
        QCalendarWidget* calendar = c.editor->calendarWidget();
        ASSERT_TRUE(calendar->isVisible()) << c.editor->objectName().toStdString();
        EXPECT_EQ(calendar->yearShown(), c.year) << c.editor->objectName().toStdString();
        EXPECT_EQ(calendar->monthShown(), c.month) << c.editor->objectName().toStdString();
        // Hides the popup so the next editor's click opens its own calendar.
        calendar->window()->hide();
    }
    EXPECT_EQ(empty->date(), platform::grid::noDate()); // still empty until a day is picked
    EXPECT_EQ(filled->date(), QDate(2025, 3, 15));
    // Restores the real clock so later tests do not see the fixed time.
    platform::clock::reset();
}

TEST(FormKit, EveryKitDateEditorTakesADateTypedWhereverTheCursorStands) {
    // The program's locale: the kit's own editors show its short format, d.MM.yyyy.
    const QLocale before;
    // Sets the default locale for the whole process; the previous default is kept in before and
    // restored at the end.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QGroupBox* range = formkit::dateRangeGroup("gbTarih", QStringLiteral("Tarih Aralığı"), &parent, "dtBasla",
                                               start, "dtBitis", end);
    range->setChecked(true); // its editors take keys once it is ticked
    layout->addWidget(range);
    QDateEdit* empty = formkit::dateEdit("dtVade", &parent, true);
    QDateEdit* plain = formkit::dateEdit("dtTarih", &parent);
    for (QDateEdit* e : {start, end, empty, plain})
        layout->addWidget(e);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Each editor gets the same two inputs: the date with dots, then a second date with no
    // separators, both typed after the cursor is moved to the end of the text. Both are expected
    // to replace the whole date.
    for (QDateEdit* e : {start, end, empty, plain}) {
        e->setFocus();
        QLineEdit* line = e->findChild<QLineEdit*>();
        line->setCursorPosition(static_cast<int>(line->text().size())); // the cursor left at the end
        QTest::keyClicks(e, QStringLiteral("01.12.2026"));
        EXPECT_EQ(e->date(), QDate(2026, 12, 1)) << e->objectName().toStdString();
        QTest::keyClicks(e, QStringLiteral("15032025"));
        EXPECT_EQ(e->date(), QDate(2025, 3, 15)) << e->objectName().toStdString();
    }
    // Puts back the locale this test found, so later tests are not affected.
    QLocale::setDefault(before);
}

TEST(FormKit, AnAmountEditorTakesWhatIsTypedInPlaceOfItsTextWhateverBroughtTheFocus) {
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    QLineEdit* before = formkit::lineEdit("edtOnce", &parent);
    QLineEdit* amount = formkit::lineEdit("edtTUTAR", &parent);
    amount->setAlignment(Qt::AlignRight);
    // The editor is expected to select its whole text when it gains focus, so that the first typed
    // key replaces it.
    formkit::selectsAllOnFocus(amount);
    layout->addWidget(before);
    layout->addWidget(amount);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    struct Case {
        const char* how;
        std::function<void()> focus;
    };
    const std::vector<Case> cases{
        // A click at the left edge of a right-aligned "0,00" put the cursor before it: "2500,00".
        {"click at the left edge", [&] { QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(3, 5)); }},
        {"click in the middle",
         [&] { QTest::mouseClick(amount, Qt::LeftButton, {}, amount->rect().center()); }},
        {"Tab from the field before",
         [&] {
             before->setFocus();
             QTest::keyClick(before, Qt::Key_Tab);
         }},
    };
    // Each case resets the text and moves focus away first, so the focus change under test always
    // starts from the field before.
    for (const Case& c : cases) {
        amount->setText(QStringLiteral("0,00"));
        before->setFocus();
        // Lets the focus change to the field before take effect before the case brings focus back
        // to the amount editor.
        QApplication::processEvents();
        c.focus();
        QApplication::processEvents(); // the selection after a click comes once the press is done
        ASSERT_TRUE(amount->hasFocus()) << c.how;
        QTest::keyClicks(amount, QStringLiteral("250"));
        // The old 0,00 is expected to be gone completely, whichever way the focus arrived.
        EXPECT_EQ(amount->text(), QStringLiteral("250")) << c.how;
    }
}

TEST(FormKit, LabelledRowPutsItsCaptionBesideAControlOrARowOfControls) {
    QWidget parent;
    auto* form = new QFormLayout(&parent);
    QLineEdit* edit = formkit::lineEdit("edtKodu", &parent);
    // Overload taking a widget; the call with pair below takes a layout for a row of controls.
    QLabel* kodu = formkit::labelledRow(form, "lblKodu", QStringLiteral("Kodu"), edit);
    auto* pair = new QHBoxLayout;
    QLabel* dil = formkit::labelledRow(form, "lblDil", QStringLiteral("Dil"), pair, Caption::Translated);

    struct Case {
        QLabel* label;
        const char* name;
        int row;
        bool tagged;
    };
    for (const Case& k : {Case{kodu, "lblKodu", 0, false}, Case{dil, "lblDil", 1, true}}) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.label->objectName(), QString::fromLatin1(k.name));
        EXPECT_EQ(k.label->parentWidget(), &parent);
        EXPECT_EQ(k.label->property("tag").isValid(), k.tagged);
        // Each call is expected to append one row, with its label in the label column and the
        // given widget or layout in the field column.
        EXPECT_EQ(form->itemAt(k.row, QFormLayout::LabelRole)->widget(), k.label);
    }
    EXPECT_EQ(form->itemAt(0, QFormLayout::FieldRole)->widget(), edit);
    EXPECT_EQ(form->itemAt(1, QFormLayout::FieldRole)->layout(), pair);
}

TEST(FormKit, LabelledLineEditIsANamedEditorAfterItsNamedCaptionInANewRow) {
    QWidget parent;
    auto* form = new QFormLayout(&parent);
    // Takes row 0, so the rows from the loop are 1 and 2 and rowCount ends at 3.
    formkit::labelledRow(form, "lblIlk", QStringLiteral("İlk"), formkit::lineEdit("edtIlk", &parent));
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        QLineEdit* e = formkit::labelledLineEdit(form, "edtKodu", "lblKodu", QStringLiteral("Kodu :"),
                                                 &parent, readOnly);
        // labelledLineEdit appends, so the last row is the one it just made.
        const int row = form->rowCount() - 1;
        EXPECT_EQ(e->objectName(), QStringLiteral("edtKodu"));
        EXPECT_EQ(e->isReadOnly(), readOnly);
        EXPECT_EQ(form->itemAt(row, QFormLayout::FieldRole)->widget(), e);
        auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->objectName(), QStringLiteral("lblKodu"));
        EXPECT_EQ(label->text(), QStringLiteral("Kodu :"));
    }
    EXPECT_EQ(form->rowCount(), 3);
}

TEST(FormKit, CaptionAbovePutsTheCaptionOverTheControlAsAStretchedColumnOfTheRow) {
    QWidget parent;
    auto* row = new QHBoxLayout(&parent);
    QLineEdit* first = formkit::lineEdit("edtBir", &parent);
    QLineEdit* second = formkit::lineEdit("edtIki", &parent);
    // Each call adds one column to row: the caption label and then the control. The last argument
    // is the column's stretch, and leaving it out gives 0.
    formkit::captionAbove(row, QStringLiteral("Birinci"), first, 2);
    formkit::captionAbove(row, QStringLiteral("İkinci"), second);
    ASSERT_EQ(row->count(), 2);
    for (const auto& [i, control, caption, stretch] :
         {std::tuple{0, first, "Birinci", 2}, std::tuple{1, second, "İkinci", 0}}) {
        SCOPED_TRACE(caption);
        auto* column = qobject_cast<QVBoxLayout*>(row->itemAt(i)->layout());
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->count(), 2);
        auto* label = qobject_cast<QLabel*>(column->itemAt(0)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(caption));
        // The label is expected under parent, the widget that owns the row's layout.
        EXPECT_EQ(label->parentWidget(), &parent);
        EXPECT_EQ(column->itemAt(1)->widget(), control);
        EXPECT_EQ(row->stretch(i), stretch);
    }
}

TEST(FormKit, RadioGroupNamesItsButtonsInOrderAndChecksTheFirst) {
    QWidget parent;
    for (bool horizontal : {true, false}) {
        // radioGroup builds a titled group box with one radio button per pair, in the order given.
        // horizontal picks a left-to-right layout, otherwise top-to-bottom.
        const formkit::RadioGroup g = formkit::radioGroup(
            "rgTur", QStringLiteral("Türü"), &parent,
            {{"rbBorc", QStringLiteral("Borç")}, {"rbAlacak", QStringLiteral("Alacak")}}, horizontal);
        SCOPED_TRACE(horizontal);
        EXPECT_EQ(g.box->objectName(), QStringLiteral("rgTur"));
        EXPECT_EQ(g.box->title(), QStringLiteral("Türü"));
        ASSERT_EQ(g.buttons.size(), 2);
        EXPECT_EQ(g.buttons[0]->objectName(), QStringLiteral("rbBorc"));
        EXPECT_EQ(g.buttons[1]->text(), QStringLiteral("Alacak"));
        EXPECT_EQ(g.buttons[1]->parentWidget(), g.box);
        EXPECT_TRUE(g.buttons[0]->isChecked());
        const auto* box = qobject_cast<QBoxLayout*>(g.box->layout());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->direction(), horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // One choice at a time.
        g.buttons[1]->click();
        EXPECT_FALSE(g.buttons[0]->isChecked());
        EXPECT_TRUE(g.buttons[1]->isChecked());
        // Deleting the box also deletes its child buttons, so each round starts with no leftover
        // group under parent.
        delete g.box;
    }
}

TEST(FormKit, RadioGroupPutsEachButtonIntoItsMember) {
    QWidget parent;
    QRadioButton* xml = nullptr;
    QRadioButton* zip = nullptr;
    // An entry may carry a pointer to fill with its button. The middle entry has none, and the
    // buttons list still holds all three in order.
    const formkit::RadioGroup g = formkit::radioGroup("rgDosya", QStringLiteral("Dosya"), &parent,
                                                      {{"rbXML", QStringLiteral("XML"), &xml},
                                                       {"rbPDF", QStringLiteral("PDF")},
                                                       {"rbZIP", QStringLiteral("ZIP"), &zip}});
    ASSERT_EQ(g.buttons.size(), 3);
    EXPECT_EQ(xml, g.buttons[0]);
    EXPECT_EQ(zip, g.buttons[2]);
}

TEST(FormKit, TheTitlePartDragsItsBorderlessWindowWithTheLeftButtonOnly) {
    QDialog window;
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    auto* title = formkit::label("lblBaslik", QStringLiteral("BAŞLIK"), &window);
    formkit::dragsWindow(title);
    window.move(100, 100);
    window.show();
    const QPoint start = window.pos();
    // Sends a mouse event straight to the title label at a global point. A release carries no
    // pressed buttons; a press or move carries the given one.
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button) {
        QMouseEvent e(type, QPointF(title->mapFromGlobal(global)), QPointF(global), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
        QApplication::sendEvent(title, &e);
    };
    const QPoint grip = title->mapToGlobal(QPoint(5, 5));

    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(30, 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 20), Qt::LeftButton);
    // The left-button press, move and release move the window by exactly the pointer's travel,
    // (30, 20).
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));

    // After the release, and with the right button, the window stays where it is.
    const QPoint moved = window.pos();
    // A move with no button held after the release must not move the window; nor may a
    // right-button press and drag.
    send(QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton);
    send(QEvent::MouseButtonPress, grip, Qt::RightButton);
    send(QEvent::MouseMove, grip + QPoint(40, 40), Qt::RightButton);
    EXPECT_EQ(window.pos(), moved);
}

} // namespace
