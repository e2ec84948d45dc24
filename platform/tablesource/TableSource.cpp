/*
 * The case-insensitive lookup and the error texts that MemoryTableSource and ProcessTableSource
 * share.
 */
#include "platform/tablesource/TableSource.h"

namespace platform::tablesource {

// Returns the first match, so of two names that differ only in case, the earlier one wins.
int indexOf(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString unreadableText(const QString& path) {
    return QStringLiteral("Kaynak veri dosyası okunamadı (Access veri dosyası değil ya da bozuk):\r") + path;
}

QString noTableText(const QString& table) {
    return QStringLiteral("Kaynak veri dosyasında \"%1\" tablosu yok.").arg(table);
}

QString noColumnText(const QString& table, const QString& column) {
    return QStringLiteral("Kaynak veri dosyasının \"%1\" tablosunda \"%2\" alanı yok.").arg(table, column);
}

} // namespace platform::tablesource
