#pragma once
// The edit of one account movement from whichever screen shows it (the statement, the bulk
// movement lists, the movement entry's "Ana Hareket Kaydına Git"): the row's type decides, a type-0
// row opens in the movement entry, the others ask or tell only. Here, not in the statement, so
// that the movement entry reaches it without going through the statement form.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace hareketduzelt {

// Reads the named fields of one movement through the data module's scratch query; false when
// there is no such row (or it could not be read: the error has been shown).
bool hareketOku(int cariHareketId, const QStringList& fields, QVariantMap& out);

// Edits the movement by its type (carihareket::duzeltKarari); nothing for a row that is gone.
void duzelt(int cariHareketId);

} // namespace hareketduzelt
