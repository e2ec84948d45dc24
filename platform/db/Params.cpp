#include "platform/db/Params.h"

namespace platform::db {

namespace {

// ":ID" and "ID" name the same parameter: statements carry the colon, callers may leave it off.
QStringView bareName(const QString& name) {
    return name.startsWith(QLatin1Char(':')) ? QStringView(name).mid(1) : QStringView(name);
}

bool sameName(const QString& a, const QString& b) {
    return bareName(a).compare(bareName(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void Params::set(const QString& name, const QVariant& value) {
    for (auto& item : m_items) {
        if (sameName(item.first, name)) {
            item.second = value;
            return;
        }
    }
    m_items.append({name, value});
}

QVariant Params::value(const QString& name) const {
    for (const auto& item : m_items) {
        if (sameName(item.first, name))
            return item.second;
    }
    return {};
}

bool Params::contains(const QString& name) const {
    for (const auto& item : m_items) {
        if (sameName(item.first, name))
            return true;
    }
    return false;
}

} // namespace platform::db
