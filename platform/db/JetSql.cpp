#include "platform/db/JetSql.h"

#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetRewriter.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <list>

namespace platform::db::jet {

namespace {

// The screens run the same few hundred statement texts again and again (reloads, searches with
// parameters), so rewrites are kept by text. DDL is never kept: it depends on the tables present.
class RewriteCache {
public:
    static constexpr qsizetype kCapacity = 1024;

    bool find(const QString& sql, QStringList& out) {
        QMutexLocker lock(&m_mutex);
        const auto it = m_index.constFind(sql);
        if (it == m_index.constEnd())
            return false;
        m_order.splice(m_order.begin(), m_order, it.value());
        out = it.value()->second;
        return true;
    }

    void store(const QString& sql, const QStringList& statements) {
        QMutexLocker lock(&m_mutex);
        if (m_index.contains(sql))
            return;
        m_order.emplace_front(sql, statements);
        m_index.insert(sql, m_order.begin());
        if (m_order.size() > static_cast<std::size_t>(kCapacity)) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
    }

private:
    using Entry = std::pair<QString, QStringList>;
    QMutex m_mutex;
    std::list<Entry> m_order; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
};

RewriteCache& cache() {
    static RewriteCache c;
    return c;
}

} // namespace

QStringList rewrite(sqlite3* db, const QString& accessSql) {
    QStringList statements;
    if (cache().find(accessSql, statements))
        return statements;
    const Rewritten r = rewriteStatement(db, accessSql);
    if (r.cacheable)
        cache().store(accessSql, r.statements);
    return r.statements;
}

void registerFunctions(sqlite3* db) {
    registerTurkishText(db);
    registerAccessFunctions(db);
}

} // namespace platform::db::jet
