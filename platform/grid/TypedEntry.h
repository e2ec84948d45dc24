#pragma once
// Dates and masked numbers are typed as a bookkeeper types them, wherever the cursor stands.
//
// A date editor takes a run of digits from its first section on: "01122026" and "01.12.2026" both
// give 01.12.2026, "1.12.2026" too (a separator closes a short section). The run shows as it is
// typed; a full run sets the date, one that is no date of the editor's range is refused with a
// hint and leaves the value as it was. Enter, Tab or leaving the field end a run: with its date
// typed it is set (the time of a date and time field keeping its value), a shorter one puts the
// shown value back, as Escape does. Qt's own section editing would take "0" typed into "17" as "017" and
// refuse it without a word, so the date in the field stayed what it was.
//
// A masked line editor puts what is typed after the cursor stood past the typed text into the
// first free place after that text, so a click into the empty end of "_(___)___-____" does not
// lose the first digits.

class QDateTimeEdit;
class QLineEdit;
class QString;
class QWidget;

namespace platform::grid {

// The editor takes typed digit runs. Display formats with names (month or day names), two-digit
// years or AM/PM are left to Qt's own editing.
void takeTypedDates(QDateTimeEdit* editor);
// Ends a run going on in the editor now, as Enter would: an item delegate calls it before it
// commits the editor's value, since its own filter sees the key first.
void endTypedRun(QWidget* editor);
// The editor, which has an input mask, takes typed characters from its first free place.
void takeTypedMask(QLineEdit* editor);

// The hint shown for a run that is no date of the editor's range ("31.02.2026").
QString notADateText(const QString& typed);

} // namespace platform::grid
