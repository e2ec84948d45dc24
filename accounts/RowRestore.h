#pragma once
// What a save of several statements in one transaction needs to give the user back the datasets
// as they were before it when one statement fails: the table unchanged and the row in edit with
// what was typed (the account save, accounts/CariKayit.h). Numbers drawn inside the transaction are gone with
// it and are drawn again at the next try. The transaction itself is undone with transaction::geriAl
// (data/Transaction.h).

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

namespace platform::db {
class Query;
} // namespace platform::db

namespace rowrestore {

// A row in edit as it stood before a save.
struct RowState {
    bool wasNew = false;
    int key = 0;
    QList<std::pair<QString, QVariant>> values;
};

RowState takeRow(const platform::db::Query* q);

// Puts the row back in edit as it was taken. When the dataset has left edit (its post went through
// before the transaction was undone), `reopen` opens it again on what the table now holds and the
// row is appended or located by its key first.
void putBack(platform::db::Query* q, const RowState& s, const std::function<void()>& reopen);

} // namespace rowrestore
