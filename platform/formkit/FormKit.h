#pragma once
// The controls every form builds, made one way: the component name first (the language file and
// the tests find a control by it), then the caption, then the parent, then the options. A caption
// the language file may translate carries the tag 1; only tagged components are translated.

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStyle>

#include <initializer_list>

class QBoxLayout;
class QCheckBox;
class QDateEdit;
class QFormLayout;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace formkit {

enum class Caption { Fixed, Translated };

// Gives the widget its component name and returns it, for controls the kit does not make.
template <typename W> W* named(W* widget, QAnyStringView name) {
    widget->setObjectName(name.toString());
    return widget;
}

// The tag 1 of a translated caption.
void translated(QWidget* widget);

QLabel* label(QAnyStringView name, const QString& caption, QWidget* parent, Caption c = Caption::Fixed);
// Never the dialog's default button: Enter in an editor must not press it.
QPushButton* button(QAnyStringView name, const QString& caption, QWidget* parent, Caption c = Caption::Fixed);
// A dialog button as Qt makes one: the dialog's default while it has the focus, so Enter presses
// the focused button; while none has the focus, the first of them is the default.
QPushButton* dialogButton(QAnyStringView name, const QString& caption, QWidget* parent,
                          Caption c = Caption::Fixed);
// A tool-bar button showing its caption only.
QToolButton* toolButton(QAnyStringView name, const QString& caption, QWidget* parent,
                        Caption c = Caption::Fixed);
// A flat tool button showing one of the style's standard icons (the parent's style).
QToolButton* iconButton(QAnyStringView name, QStyle::StandardPixmap icon, QWidget* parent);
// The "..." button that opens a picker beside an editor.
QToolButton* ellipsisButton(QAnyStringView name, QWidget* parent);
QLineEdit* lineEdit(QAnyStringView name, QWidget* parent, bool readOnly = false);
// The editor selects its whole text whenever it gets the focus (a click too), so that what is typed
// replaces it: "250" typed over "0,00" is 250, never 2500,00.
void selectsAllOnFocus(QLineEdit* editor);
QCheckBox* checkBox(QAnyStringView name, const QString& caption, QWidget* parent, bool checked = false,
                    Caption c = Caption::Fixed);
QSpinBox* spinBox(QAnyStringView name, QWidget* parent, int minimum, int maximum, int value);
// A calendar date editor on Jet's range; one that may stay empty shows a blank for a null.
QDateEdit* dateEdit(QAnyStringView name, QWidget* parent, bool canBeEmpty = false);
// An unticked check group of a date range with its start and end fields (dd.MM.yyyy), each after
// its label when labels are given.
struct DateRangeLabels {
    QString start;
    QString end;
};
QGroupBox* dateRangeGroup(QAnyStringView name, const QString& caption, QWidget* parent,
                          QAnyStringView startName, QDateEdit*& start, QAnyStringView endName,
                          QDateEdit*& end, const DateRangeLabels& labels = {});

// A plain frame holding a part of a form (a bar, a side menu, a colour sample).
QFrame* panel(QAnyStringView name, QWidget* parent);
// A page of a stacked widget or tab set; with tabs, it is added as a tab with the caption.
QWidget* page(QAnyStringView name, QWidget* parent);
QWidget* page(QAnyStringView name, const QString& caption, QTabWidget* tabs);
// The same page inside a tab that scrolls it up and down when it is taller than the tab (a
// filter panel on a small screen); its width follows the tab's.
QWidget* scrollingPage(QAnyStringView name, const QString& caption, QTabWidget* tabs);

// An editor with its ellipsis button on one row, the editor taking the width.
QWidget* withEllipsis(QLineEdit* editor, QToolButton* ellipsis, QWidget* parent);
// Buttons side by side on one row: at its right (a window's closing buttons) or at its left (a
// page's tool bar), the rest of the row empty.
enum class Side { Left, Right };
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons, Side side);
// A caption label and its field as one row of a form layout; returns the label.
QLabel* labelledRow(QFormLayout* form, QAnyStringView labelName, const QString& caption, QWidget* field,
                    Caption c = Caption::Fixed);
// The same with a field of several controls (an editor and its button laid out in a row).
QLabel* labelledRow(QFormLayout* form, QAnyStringView labelName, const QString& caption, QLayout* field,
                    Caption c = Caption::Fixed);
// A line edit after its caption as one row of a form layout; returns the editor.
QLineEdit* labelledLineEdit(QFormLayout* form, QAnyStringView name, QAnyStringView labelName,
                            const QString& caption, QWidget* parent, bool readOnly = false);
// A control under its caption, added to a row (a search bar) as one column of it.
void captionAbove(QBoxLayout* row, const QString& caption, QWidget* control, int stretch = 0);

// A titled box of radio buttons, laid out in a row or a column; the first is checked. A button
// with a member is also put into it.
struct RadioOption {
    QAnyStringView name;
    QString caption;
    QRadioButton** member = nullptr;
};
struct RadioGroup {
    QGroupBox* box = nullptr;
    QList<QRadioButton*> buttons;
};
RadioGroup radioGroup(QAnyStringView name, const QString& caption, QWidget* parent,
                      const QList<RadioOption>& options, bool horizontal = true);

// A borderless window is moved by dragging this part of it (its title panel or label) with the
// left button.
void dragsWindow(QWidget* handle);

// A timer that fires once, `ms` after each start (a search typed into, a step put off).
QTimer* singleShotTimer(QAnyStringView name, QObject* parent, int ms);

} // namespace formkit
