#pragma once
// The step every card form takes before it writes a value into its row: the row it shows is put in
// edit, once, and a failure is shown rather than thrown into the form's slot.

namespace platform::db {
class Query;
}

namespace rowedit {

// True when the query's row is being edited or added, after putting a browsed row in edit. False on
// a closed or empty query (an edit there would start a new row) and when the edit failed; the
// failure's text has then been shown.
bool ensureEditing(platform::db::Query& query);

} // namespace rowedit
