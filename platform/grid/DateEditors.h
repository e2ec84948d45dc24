#pragma once
// Date editors take Jet's days, 01.01.0100 to 31.12.9999. Qt's own lowest date is 14.09.1752, to
// which an earlier typed date would be raised without a word. Every date editor of the forms and
// of the grid's cells gets its range here.

#include <QDate>

class QDateTimeEdit;

namespace platform::grid {

// Puts Jet's range on the editor. One that may stay empty reaches one day lower, to noDate(),
// which it shows as its special value text and which stands for a null.
void setJetDateRange(QDateTimeEdit* editor, bool canBeEmpty = false);
// The day before Jet's first: an empty date editor's value.
QDate noDate();

} // namespace platform::grid
