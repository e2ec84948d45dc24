/*
 * Builds the form controls declared in the header: each is created with its parent as owner, given
 * its component name through named, and tagged for translation only when asked, before any option
 * is set. A few behaviours are event filters parented to the control they serve, so they are
 * deleted with it. These are selecting all text on focus, opening an empty date editor's calendar
 * at today's month, and dragging a borderless window by a handle. Layout helpers combine these
 * controls into rows, tabs and groups; those that add a label take its parent from the layout or
 * control, so that must already be placed.
 */
#include "platform/formkit/FormKit.h"

#include "platform/clock/Clock.h"
#include "platform/grid/DateEditors.h"
#include "platform/grid/TypedEntry.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace formkit {
namespace {

// Sets the component name and, only for Caption::Translated, the translation tag; every captioned
// factory passes through here, so no caller ever sees an unnamed widget.
template <typename W> W* captioned(W* widget, QAnyStringView name, Caption c) {
    named(widget, name);
    if (c == Caption::Translated)
        translated(widget);
    return widget;
}

// The label belongs to the layout's widget, so the layout must already be on one.
template <typename Field>
QLabel* addLabelledRow(QFormLayout* form, QAnyStringView labelName, const QString& caption, Field* field,
                       Caption c) {
    QLabel* l = label(labelName, caption, form->parentWidget(), c);
    form->addRow(l, field);
    return l;
}

} // namespace

void translated(QWidget* widget) {
    // Sets the property to the value 1 that marks a translated caption; the caption text itself is
    // left as given.
    widget->setProperty("tag", 1);
}

QLabel* label(QAnyStringView name, const QString& caption, QWidget* parent, Caption c) {
    return captioned(new QLabel(caption, parent), name, c);
}

QPushButton* button(QAnyStringView name, const QString& caption, QWidget* parent, Caption c) {
    auto* b = captioned(new QPushButton(caption, parent), name, c);
    // Auto-default off, where dialogButton below turns it on: focusing this button never makes it
    // the dialog's default.
    b->setAutoDefault(false);
    return b;
}

QPushButton* dialogButton(QAnyStringView name, const QString& caption, QWidget* parent, Caption c) {
    auto* b = captioned(new QPushButton(caption, parent), name, c);
    b->setAutoDefault(true);
    return b;
}

QToolButton* toolButton(QAnyStringView name, const QString& caption, QWidget* parent, Caption c) {
    // QToolButton takes no caption in its constructor, so the text is set after naming, and the
    // style keeps it text-only.
    auto* b = captioned(new QToolButton(parent), name, c);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QToolButton* iconButton(QAnyStringView name, QStyle::StandardPixmap icon, QWidget* parent) {
    auto* b = named(new QToolButton(parent), name);
    // The parent must not be null here: its style supplies the icon.
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

QToolButton* ellipsisButton(QAnyStringView name, QWidget* parent) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral("..."));
    return b;
}

QLineEdit* lineEdit(QAnyStringView name, QWidget* parent, bool readOnly) {
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(readOnly);
    return e;
}

namespace {

// Never consumes an event. The watched object is cast to QLineEdit unchecked, so this filter must
// only be installed on line edits.
class SelectsAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto* e = static_cast<QLineEdit*>(watched);
        e->selectAll();
        // A mouse press places the cursor after the focus has come, so select again after it; the
        // focus a typed key brings is left alone (the next key must not select the first one).
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, e, [e] {
                // The timer's context is the editor, so the call is dropped if the editor is gone
                // first; hasFocus skips it when the focus has already moved on.
                if (e->hasFocus())
                    e->selectAll();
            });
        return false;
    }
};

} // namespace

void selectsAllOnFocus(QLineEdit* editor) {
    // The filter is parented to the editor and dies with it; calling this twice installs two
    // filters, both selecting.
    editor->installEventFilter(new SelectsAllOnFocus(editor));
}

QCheckBox* checkBox(QAnyStringView name, const QString& caption, QWidget* parent, bool checked, Caption c) {
    auto* box = captioned(new QCheckBox(caption, parent), name, c);
    box->setChecked(checked);
    return box;
}

QSpinBox* spinBox(QAnyStringView name, QWidget* parent, int minimum, int maximum, int value) {
    auto* spin = named(new QSpinBox(parent), name);
    // The range comes before the value because setValue clamps to the current range: with the
    // default 0..99, a value of 250 would become 99. A value outside minimum..maximum is still
    // clamped.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

namespace {

// An empty editor's value is the day before Jet's first, so its calendar would open in December of
// the year 99; it opens at today's month instead, still empty until a day is picked.
class EmptyCalendarOpensToday : public QObject {
public:
    // Owned by the editor but installed on its calendar widget; at each Show the editor's date is
    // read again to see whether it is still empty.
    explicit EmptyCalendarOpensToday(QDateEdit* editor) : QObject(editor), m_editor(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only an editor still holding noDate() is moved; one with a date opens at that date's
        // month. setCurrentPage changes the shown month without selecting a day, so the editor
        // stays empty.
        if (event->type() == QEvent::Show && m_editor->date() == platform::grid::noDate()) {
            const QDate today = platform::clock::today();
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QDateEdit* m_editor;
};

} // namespace

QDateEdit* dateEdit(QAnyStringView name, QWidget* parent, bool canBeEmpty) {
    auto* e = named(new QDateEdit(parent), name);
    e->setCalendarPopup(true);
    // setDate clamps to the range in force, so the range for an emptiable editor is set before the
    // date is set to noDate().
    platform::grid::setJetDateRange(e, canBeEmpty);
    platform::grid::takeTypedDates(e);
    if (canBeEmpty) {
        // A spin box shows its special value text while its value is the minimum; a single space
        // makes an empty editor look blank instead of showing that date.
        e->setSpecialValueText(QStringLiteral(" "));
        e->setDate(platform::grid::noDate());
        e->calendarWidget()->installEventFilter(new EmptyCalendarOpensToday(e));
    }
    return e;
}

QGroupBox* dateRangeGroup(QAnyStringView name, const QString& caption, QWidget* parent,
                          QAnyStringView startName, QDateEdit*& start, QAnyStringView endName,
                          QDateEdit*& end, const DateRangeLabels& labels) {
    auto* group = named(new QGroupBox(caption, parent), name);
    // An unticked checkable group box disables its children, so both date fields start disabled
    // until the user ticks the box.
    group->setCheckable(true);
    group->setChecked(false);
    auto* l = new QHBoxLayout(group);
    // The out parameters are filled before the loop, so the caller gets both editors whether or
    // not labels are given.
    start = dateEdit(startName, group);
    end = dateEdit(endName, group);
    for (auto [e, text] : {std::pair{start, labels.start}, std::pair{end, labels.end}}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // A label is added only for non-empty text, so with the default labels the row holds just
        // the two editors.
        if (!text.isEmpty())
            l->addWidget(label({}, text, group));
        l->addWidget(e);
    }
    return group;
}

QFrame* panel(QAnyStringView name, QWidget* parent) {
    return named(new QFrame(parent), name);
}

QWidget* page(QAnyStringView name, QWidget* parent) {
    return named(new QWidget(parent), name);
}

QWidget* page(QAnyStringView name, const QString& caption, QTabWidget* tabs) {
    QWidget* p = page(name, tabs);
    tabs->addTab(p, caption);
    return p;
}

QWidget* scrollingPage(QAnyStringView name, const QString& caption, QTabWidget* tabs) {
    auto* scroll = new QScrollArea(tabs);
    // The scroll area gets its own name, "scroll_" before the page name, so a lookup by the page's
    // name finds the page, not its scroll area.
    scroll->setObjectName(QStringLiteral("scroll_") + name.toString());
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable content widget with the horizontal bar off makes the page width follow the tab
    // and leaves only vertical scrolling; NoFocus keeps Tab from stopping on the area itself.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget* p = page(name, scroll);
    // The tab holds the scroll area, but the caller fills the inner page that is returned.
    scroll->setWidget(p);
    tabs->addTab(scroll, caption);
    return p;
}

QWidget* withEllipsis(QLineEdit* editor, QToolButton* ellipsis, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    // Zero margins keep the editor aligned with plain editors in the same form; stretch 1 gives it
    // all the spare width.
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(editor, 1);
    l->addWidget(ellipsis);
    return row;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons, Side side) {
    // The layout has no parent; the caller adds it to its own layout.
    auto* row = new QHBoxLayout;
    // A stretch before the buttons pushes them right; one after them pushes them left.
    if (side == Side::Right)
        row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    if (side == Side::Left)
        row->addStretch(1);
    return row;
}

QLabel* labelledRow(QFormLayout* form, QAnyStringView labelName, const QString& caption, QWidget* field,
                    Caption c) {
    return addLabelledRow(form, labelName, caption, field, c);
}

QLabel* labelledRow(QFormLayout* form, QAnyStringView labelName, const QString& caption, QLayout* field,
                    Caption c) {
    return addLabelledRow(form, labelName, caption, field, c);
}

QLineEdit* labelledLineEdit(QFormLayout* form, QAnyStringView name, QAnyStringView labelName,
                            const QString& caption, QWidget* parent, bool readOnly) {
    QLineEdit* e = lineEdit(name, parent, readOnly);
    addLabelledRow(form, labelName, caption, e, Caption::Fixed);
    return e;
}

void captionAbove(QBoxLayout* row, const QString& caption, QWidget* control, int stretch) {
    auto* column = new QVBoxLayout;
    // The label's parent is the control's current parent widget, so the control must already have
    // one; this label is never tagged for translation.
    column->addWidget(label({}, caption, control->parentWidget()));
    column->addWidget(control);
    row->addLayout(column, stretch);
}

RadioGroup radioGroup(QAnyStringView name, const QString& caption, QWidget* parent,
                      const QList<RadioOption>& options, bool horizontal) {
    RadioGroup g;
    g.box = named(new QGroupBox(caption, parent), name);
    // Both layouts are QBoxLayout, so one pointer serves either orientation in the loop.
    QBoxLayout* l = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(g.box))
                               : static_cast<QBoxLayout*>(new QVBoxLayout(g.box));
    for (const RadioOption& o : options) {
        auto* rb = named(new QRadioButton(o.caption, g.box), o.name);
        // member stores a pointer to this option's button in a variable the caller supplies; every
        // button is also collected into buttons.
        if (o.member != nullptr)
            *o.member = rb;
        l->addWidget(rb);
        g.buttons.append(rb);
    }
    // With an empty options list the box has no buttons and nothing is checked.
    if (!g.buttons.isEmpty())
        g.buttons.first()->setChecked(true);
    return g;
}

namespace {

// Parented to and installed on the handle; it consumes left presses and the moves that follow
// them, so the handle itself never receives those.
class WindowDrag : public QObject {
public:
    explicit WindowDrag(QWidget* handle) : QObject(handle), m_handle(handle) {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_handle)
            return false;
        QWidget* window = m_handle->window();
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton)
                return false;
            m_dragging = true;
            // The offset is the cursor's distance from the frame's top-left: a press at (500,300)
            // on a frame at (400,250) stores (100,50), and a move to (520,310) puts the frame at
            // (420,260).
            m_offset = me->globalPosition().toPoint() - window->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (!m_dragging)
                return false;
            window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
            return true;
        case QEvent::MouseButtonRelease:
            // The release is passed on, not consumed, and any button's release ends the drag.
            m_dragging = false;
            return false;
        default:
            return false;
        }
    }

private:
    QWidget* m_handle;
    QPoint m_offset;
    bool m_dragging = false;
};

} // namespace

void dragsWindow(QWidget* handle) {
    // A null handle does nothing; the handle owns the filter, so no pointer is kept.
    if (handle != nullptr)
        new WindowDrag(handle);
}

QTimer* singleShotTimer(QAnyStringView name, QObject* parent, int ms) {
    auto* timer = named(new QTimer(parent), name);
    // Starting a running single-shot timer restarts its interval, so it fires once, `ms` after the
    // last start.
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

} // namespace formkit
