#include "accounts/RowRestore.h"

#include "data/zvk_fonkDB.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

using platform::db::DbError;
using platform::db::Query;

namespace rowrestore {

RowState takeRow(const Query* q) {
    RowState s;
    s.wasNew = q->state() == Query::State::Insert;
    s.key = s.wasNew ? 0 : fnk_VarToIntDef(q->value(q->keyField()), 0);
    for (const QString& f : q->fieldNames())
        s.values.append({f, q->value(f)});
    return s;
}

void putBack(Query* q, const RowState& s, const std::function<void()>& reopen) {
    try {
        if (!q->isEditing()) {
            reopen();
            if (!q->isOpen())
                return;
            if (s.wasNew) {
                q->append();
            } else {
                if (!q->locate(q->keyField(), s.key))
                    return;
                q->edit();
            }
        }
        // Only what differs: an untouched field keeps the table's default at the next insert.
        for (const auto& [name, value] : s.values)
            if (name.compare(q->keyField(), Qt::CaseInsensitive) != 0 && q->value(name) != value)
                q->setValue(name, value);
    } catch (const DbError&) {
        // The dataset stays as reopened; the user sees the failure that brought us here.
    }
}

} // namespace rowrestore
