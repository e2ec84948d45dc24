#include "platform/db/Params.h"

namespace platform::db {

namespace {

// ":ID" and "ID" name the same parameter: statements carry the colon, callers may leave it off.
QStringView bareName(const QString& name) {
    return name.startsWith(QLatin1Char(':')) ? QStringView(name).mid(1) : QStringView(name);
}

bool sameName(QStringView a, QStringView b) {
    // most names differ in length, and an exact match needs no case folding
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

} // namespace

void Params::set(const QString& name, const QVariant& value) {
    const QStringView bare = bareName(name);
    for (auto& item : m_items) {
        if (sameName(bareName(item.first), bare)) {
            item.second = value;
            return;
        }
    }
    m_items.append({name, value});
}

const QVariant* Params::find(QStringView name) const {
    qsizetype hint = -1;
    return find(name, hint);
}

const QVariant* Params::find(QStringView name, qsizetype& hint) const {
    const QStringView bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    if (hint >= 0 && hint < m_items.size() && sameName(bareName(m_items[hint].first), bare))
        return &m_items[hint].second;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (sameName(bareName(m_items[i].first), bare)) {
            hint = i;
            return &m_items[i].second;
        }
    }
    return nullptr;
}

QVariant Params::value(const QString& name) const {
    const QVariant* found = find(name);
    return found ? *found : QVariant();
}

bool Params::contains(const QString& name) const {
    return find(name) != nullptr;
}

} // namespace platform::db
