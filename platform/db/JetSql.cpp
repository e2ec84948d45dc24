#include "platform/db/JetSql.h"

#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/JetSqlOperators.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <list>

namespace platform::db::jet {

namespace {

struct Kept {
    Plan plan;
    QList<SchemaProbe> probes; // the schema answers the plan rests on
};

// The screens run the same few hundred statement texts again and again (reloads, searches with
// parameters), so rewrites are kept by text. DDL is never kept: it depends on the tables present.
// The date typing depends on column types: a kept rewrite is used only while every schema probe
// it made still answers the same on the handle at hand (a cheap look-up in SQLite's parsed
// schema), so another file or an altered table gets a fresh rewrite.
class RewriteCache {
public:
    static constexpr qsizetype kCapacity = 1024;

    bool find(sqlite3* db, const QString& sql, Plan& out) {
        Kept kept;
        {
            QMutexLocker lock(&m_mutex);
            const auto it = m_index.constFind(sql);
            if (it == m_index.constEnd())
                return false;
            m_order.splice(m_order.begin(), m_order, it.value());
            kept = it.value()->second;
        }
        for (const SchemaProbe& p : kept.probes) {
            if (probeSchema(db, p.table, p.column) != p.answer)
                return false;
        }
        out = std::move(kept.plan);
        return true;
    }

    void store(const QString& sql, const Kept& kept) {
        QMutexLocker lock(&m_mutex);
        const auto it = m_index.constFind(sql);
        if (it != m_index.constEnd()) { // made again against another schema: the newer one stays
            it.value()->second = kept;
            m_order.splice(m_order.begin(), m_order, it.value());
            return;
        }
        m_order.emplace_front(sql, kept);
        m_index.insert(sql, m_order.begin());
        if (m_order.size() > static_cast<std::size_t>(kCapacity)) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
    }

private:
    using Entry = std::pair<QString, Kept>;
    QMutex m_mutex;
    std::list<Entry> m_order; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
};

RewriteCache& cache() {
    static RewriteCache c;
    return c;
}

} // namespace

Plan plan(sqlite3* db, const QString& accessSql) {
    Plan p;
    if (cache().find(db, accessSql, p))
        return p;
    Rewritten r = rewriteStatement(db, accessSql);
    p.statements = std::move(r.statements);
    p.dateColumns = std::move(r.dateColumns);
    if (r.cacheable)
        cache().store(accessSql, Kept{p, r.probes});
    return p;
}

QStringList rewrite(sqlite3* db, const QString& accessSql) {
    return plan(db, accessSql).statements;
}

void registerFunctions(sqlite3* db) {
    registerTurkishText(db);
    registerAccessFunctions(db);
    registerOperators(db);
}

} // namespace platform::db::jet
