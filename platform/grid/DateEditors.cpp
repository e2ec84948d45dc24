/*
 * Gives date editors Jet's range of days, plus the empty-date value one day below Jet's first day.
 */
#include "platform/grid/DateEditors.h"

#include "platform/db/JetDate.h"

#include <QDateTimeEdit>

namespace platform::grid {

QDate noDate() {
    return db::jet::firstDate().addDays(-1);
}

void setJetDateRange(QDateTimeEdit* editor, bool canBeEmpty) {
    editor->setDateRange(canBeEmpty ? noDate() : db::jet::firstDate(), db::jet::lastDate());
}

} // namespace platform::grid
