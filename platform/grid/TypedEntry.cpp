/*
 * Gives date-time editors digit-run entry and masked line editors a cursor jump, each by an event
 * filter that the editor owns. takeTypedDates and takeTypedMask attach the filters, and a shared
 * property marks an editor so that it is wrapped only once. DateRun reads the display format into
 * numeric parts when the first digit arrives and collects digits per section. It shows the partial
 * run in the inner line edit with its signals blocked. When every section is full, or end() finds
 * the date typed, it builds the value over the editor's current one. MaskStart only moves the
 * cursor and then lets the line edit take the key.
 */
#include "platform/grid/TypedEntry.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QToolTip>

namespace platform::grid {
namespace {

// One part of a display format: a literal text, or a numeric section of `width` digits.
struct Part {
    // A null letter marks a literal part; only literal parts use `literal`.
    QChar letter; // d, M, y, H, m, s, z; null for a literal
    int width = 0;
    QString literal;
};

// The parts of a format such as "dd.MM.yyyy HH:mm"; empty when it holds something a digit run
// cannot fill (names, two-digit years, AM/PM, quoted text, time zones).
QList<Part> numericParts(const QString& format) {
    QList<Part> parts;
    // Each pass takes one run of a repeated character: "dd.MM.yyyy" gives d(2), ".", M(2), ".",
    // y(4).
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        int n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        const QChar letter = c == QLatin1Char('h') ? QLatin1Char('H') : c;
        if (QStringLiteral("dMHmsz").contains(letter)) {
            // Every d, M, H, m or s section is two digits wide, even when written once, so
            // "d.M.yyyy" still takes "01" for a day; z takes three.
            if (n > (letter == QLatin1Char('z') ? 3 : 2))
                return {}; // ddd, MMM: names
            parts.append({letter, letter == QLatin1Char('z') ? 3 : 2, {}});
        } else if (c == QLatin1Char('y')) {
            // Only four-digit years are accepted; "yy" leaves the whole format to Qt.
            if (n != 4)
                return {};
            parts.append({c, 4, {}});
        } else if (c.isLetter() || c == QLatin1Char('\'')) {
            return {};
        } else {
            // Separators and other non-letters become literal parts, repeated as often as they
            // occur.
            parts.append({{}, 0, QString(n, c)});
        }
        i += n;
    }
    return parts;
}

bool isSeparator(QChar c) {
    return QStringLiteral("./-:, ").contains(c);
}

class DateRun : public QObject {
public:
    explicit DateRun(QDateTimeEdit* editor) : QObject(editor), m_editor(editor) {
        editor->installEventFilter(this);
    }

protected:
    // Only key presses can be consumed; focus loss ends the run and mouse presses or hiding drop
    // it, and these events still reach the editor.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_editor)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(event));
        case QEvent::FocusOut:
            end();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            abandon();
            return false;
        default:
            return false;
        }
    }

private:
    bool running() const { return !m_typed.isEmpty(); }

    bool key(QKeyEvent* e) {
        const QString text = e->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Example with "dd.MM.yyyy" and "01122026": the digits fill d, then M, then y; after the
        // last one m_current equals m_sections and advance() sets the value.
        if (plain && c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Returning false when no run can start leaves the key to Qt (read-only editor, or a
            // format with no numeric parts).
            if (!running() && !start())
                return false;
            m_typed[m_current].append(c);
            if (m_typed[m_current].size() == widthOf(m_current))
                ++m_current;
            advance();
            return true;
        }
        if (!running())
            return false;
        // Separators are always swallowed during a run; one typed right after a full section finds
        // the next section empty and moves nothing.
        if (plain && !c.isNull() && isSeparator(c)) {
            // "1." closes a short section; the separator after a full one is the one already passed.
            if (!m_typed[m_current].isEmpty()) {
                ++m_current;
                advance();
            }
            return true;
        }
        // Backspace on an empty section steps back into the previous one; erasing the first digit
        // of the run drops the run and restores the old text.
        if (e->key() == Qt::Key_Backspace) {
            if (m_typed[m_current].isEmpty() && m_current > 0)
                --m_current;
            m_typed[m_current].chop(1);
            if (m_current == 0 && m_typed[0].isEmpty())
                abandon();
            else
                show();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            abandon();
            return true; // the first Escape ends the run only
        }
        // Any other key, such as Enter, Tab or an arrow, ends the run first and is then passed on,
        // so Enter commits the value just set.
        end();
        return false;
    }

public:
    // Enter, Tab or leaving the field: a run that has its date (or, in a time editor, its hour)
    // sets it, the sections not typed keeping their values ("01122026" in a date and time field);
    // a shorter one puts the shown value back.
    void end() {
        if (!running())
            return;
        bool complete = true;
        bool anyDate = false;
        int n = 0;
        for (const Part& p : m_parts) {
            if (p.letter.isNull())
                continue;
            // A section counts as typed when the cursor has passed it or it holds digits.
            const bool typed = n < m_current || !m_typed.at(n).isEmpty();
            const bool date = QStringLiteral("dMy").contains(p.letter);
            anyDate = anyDate || date;
            // All date sections must be typed; in a format whose first section is a time field,
            // that first section must be typed too. Example "HH:mm" with "9" then Enter: hour 9 is
            // set and the minutes are kept.
            if ((date || (n == 0 && !anyDate)) && !typed)
                complete = false;
            ++n;
        }
        if (complete)
            finish();
        else
            abandon();
    }

private:
    // Counts numeric parts only; a section past the last gives 0.
    int widthOf(int section) const {
        int n = 0;
        for (const Part& p : m_parts)
            if (!p.letter.isNull() && n++ == section)
                return p.width;
        return 0;
    }

    QLineEdit* line() const { return m_editor->findChild<QLineEdit*>(); }

    // The format is read when a run starts: a form may set it after the editor was made.
    bool start() {
        // The format is read here rather than at construction, so a later setDisplayFormat is
        // honoured.
        if (m_editor->isReadOnly())
            return false;
        m_parts = numericParts(m_editor->displayFormat());
        m_sections = 0;
        for (const Part& p : m_parts)
            if (!p.letter.isNull())
                ++m_sections;
        if (m_sections == 0)
            return false;
        m_typed = QStringList(m_sections, QString());
        m_current = 0;
        // The text before the run is restored on abandon or refusal.
        m_shown = line() ? line()->text() : QString();
        return true;
    }

    void advance() {
        if (m_current < m_sections)
            show();
        else
            finish();
    }

    // The run as typed so far: "01.1_.____"; padded, the full text of what was typed ("01.12.2026").
    QString runText(bool padded) const {
        // Example "dd.MM.yyyy" with typed "01" and "1", current 1: unpadded gives "01.1_.____";
        // padded gives "01.01.____". Sections closed by a separator are zero-padded on the left,
        // the others filled with '_'.
        QString out;
        int n = 0;
        for (const Part& p : m_parts) {
            if (p.letter.isNull()) {
                out += p.literal;
                continue;
            }
            const QString& t = m_typed.at(n);
            if ((n < m_current || padded) && !t.isEmpty())
                out += QString(p.width - t.size(), QLatin1Char('0')) + t;
            else if (padded)
                out += QString(p.width, QLatin1Char('_'));
            else
                out += t + QString(p.width - t.size(), QLatin1Char('_'));
            ++n;
        }
        return out;
    }

    void setLineText(const QString& text) {
        QLineEdit* l = line();
        if (!l)
            return;
        // The spin box must not read the partial text as its value.
        const bool blocked = l->blockSignals(true);
        l->setText(text);
        // The cursor goes to the first '_' or to the end.
        l->setCursorPosition(static_cast<int>(text.indexOf(QLatin1Char('_'))) >= 0
                                 ? static_cast<int>(text.indexOf(QLatin1Char('_')))
                                 : static_cast<int>(text.size()));
        l->blockSignals(blocked);
    }

    void show() { setLineText(runText(false)); }

    void finish() {
        const QString typed = runText(true);
        // The editor's current date and time are the base; each typed section overrides one field.
        const QDate date = m_editor->date();
        const QTime time = m_editor->time();
        int day = date.day(), month = date.month(), year = date.year();
        int hour = time.hour(), minute = time.minute(), second = time.second(), msec = time.msec();
        bool dateTyped = false;
        int n = 0;
        for (const Part& p : m_parts) {
            if (p.letter.isNull())
                continue;
            const QString& t = m_typed.at(n++);
            if (t.isEmpty())
                continue; // not typed: keeps its value
            const int v = t.toInt();
            switch (p.letter.unicode()) {
            case 'd':
                day = v;
                dateTyped = true;
                break;
            case 'M':
                month = v;
                dateTyped = true;
                break;
            case 'y':
                year = v;
                dateTyped = true;
                break;
            case 'H':
                hour = v;
                break;
            case 'm':
                minute = v;
                break;
            case 's':
                second = v;
                break;
            default:
                msec = v;
                break;
            }
        }
        // The date is rebuilt only when a date section was typed, so a run in a time-only format
        // keeps the date.
        const QDate d = dateTyped ? QDate(year, month, day) : date;
        const QTime t(hour, minute, second, msec);
        const QDateTime value(d, t);
        // The run is cleared before the editor is touched, so later events see no run going on.
        m_typed.clear();
        // Example "31022026" builds an invalid QDate(2026, 2, 31): the old text comes back, a beep
        // sounds and the hint shows "31.02.2026".
        if (!d.isValid() || !t.isValid() || value < m_editor->minimumDateTime() ||
            value > m_editor->maximumDateTime()) {
            setLineText(m_shown);
            QApplication::beep();
            QToolTip::showText(m_editor->mapToGlobal(QPoint(0, m_editor->height())), notADateText(typed),
                               m_editor);
            return;
        }
        QToolTip::hideText();
        m_editor->setDateTime(value);
    }

    void abandon() {
        if (!running())
            return;
        m_typed.clear();
        setLineText(m_shown);
    }

    QDateTimeEdit* m_editor;
    QList<Part> m_parts;
    int m_sections = 0;
    QStringList m_typed; // per section; empty while no run is going on
    int m_current = 0;
    QString m_shown; // the editor's text before the run
};

// The places of a mask that take a character, by position in the shown text.
QList<bool> maskPlaces(const QString& mask) {
    QList<bool> places;
    // Only the part before ';' is the mask; an escaped character is one literal place, and the
    // case markers < > ! take no place.
    const QString m = mask.section(QLatin1Char(';'), 0, 0);
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        if (c == QLatin1Char('\\') && i + 1 < m.size()) {
            places.append(false);
            ++i;
        } else if (QStringLiteral("<>!").contains(c)) {
            continue;
        } else {
            // Example "(999)" gives false, true, true, true, false.
            places.append(QStringLiteral("AaNnXx90Dd#HhBb").contains(c));
        }
    }
    return places;
}

class MaskStart : public QObject {
public:
    explicit MaskStart(QLineEdit* editor) : QObject(editor), m_editor(editor) {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_editor || event->type() != QEvent::KeyPress)
            return false;
        const auto* e = static_cast<QKeyEvent*>(event);
        const QString text = e->text();
        if (text.isEmpty() || !text.at(0).isPrint() ||
            (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
            m_editor->inputMask().isEmpty() || m_editor->hasSelectedText())
            return false;
        const QList<bool> places = maskPlaces(m_editor->inputMask());
        const QString shown = m_editor->displayText();
        // The blank character follows ';' in the mask, and is a space when none is given.
        const QString blank = m_editor->inputMask().section(QLatin1Char(';'), 1, 1);
        const QChar blankChar = blank.isEmpty() ? QLatin1Char(' ') : blank.at(0);
        // Any filled place resets free, so free ends as the first blank place after the last
        // filled one. Example "(12_)___" with '_' as blank gives 3; a cursor at 6 moves back to 3.
        int free = -1; // the first place after the last one typed
        for (int i = 0; i < places.size() && i < shown.size(); ++i)
            if (places.at(i) && shown.at(i) != blankChar)
                free = -1;
            else if (places.at(i) && free < 0)
                free = i;
        if (free >= 0 && m_editor->cursorPosition() > free)
            m_editor->setCursorPosition(free);
        return false;
    }

private:
    QLineEdit* m_editor;
};

} // namespace

namespace {
// kTaken is shared by both helpers, so a widget gets at most one of them.
constexpr char kTaken[] = "pendraTypedEntry";
constexpr char kRun[] = "pendraTypedRun";
} // namespace

void takeTypedDates(QDateTimeEdit* editor) {
    if (!editor || editor->property(kTaken).toBool())
        return;
    // DateRun is parented to the editor and is deleted with it.
    editor->setProperty(kTaken, true);
    // It is stored as QObject* so that endTypedRun can find it through the property alone.
    editor->setProperty(kRun, QVariant::fromValue<QObject*>(new DateRun(editor)));
}

void endTypedRun(QWidget* editor) {
    if (editor == nullptr)
        return;
    // Only takeTypedDates sets kRun, so a non-null value is a DateRun; editors without the
    // property do nothing.
    if (auto* run = editor->property(kRun).value<QObject*>())
        static_cast<DateRun*>(run)->end();
}

void takeTypedMask(QLineEdit* editor) {
    if (!editor || editor->property(kTaken).toBool())
        return;
    editor->setProperty(kTaken, true);
    // The filter is owned by the editor; no handle to it is kept.
    new MaskStart(editor);
}

QString notADateText(const QString& typed) {
    // The typed text is quoted inside a fixed message that asks for day.month.year order.
    return QStringLiteral("'%1' geçerli bir tarih değil (gün.ay.yıl biçiminde yazın).").arg(typed);
}

} // namespace platform::grid
