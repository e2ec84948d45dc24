/*
 * Prepares a card form's query row for a write. A closed or empty query is refused, a row in any
 * state other than Browse passes as it is, and a failed edit's DbError is shown instead of
 * propagating.
 */
#include "data/RowEdit.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"

namespace rowedit {

bool ensureEditing(platform::db::Query& query) {
    using platform::db::Query;
    if (!query.isOpen())
        return false;
    if (query.state() != Query::State::Browse)
        return true;
    if (query.isEmpty())
        return false;
    try {
        query.edit();
        return true;
    } catch (const platform::db::DbError& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
        return false;
    }
}

} // namespace rowedit
