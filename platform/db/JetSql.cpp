#include "platform/db/JetSql.h"

#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/JetSqlOperators.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include "platform/locale/TurkishNumber.h"

#include <sqlite3.h>

#include <cmath>
#include <list>
#include <optional>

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
            if (probeSchema(db, p.table, p.column, p.width) != p.answer)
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
    p.parameterTargets = std::move(r.parameterTargets);
    p.kept = r.cacheable;
    if (r.cacheable)
        cache().store(accessSql, Kept{p, r.probes});
    return p;
}

QStringList rewrite(sqlite3* db, const QString& accessSql) {
    return plan(db, accessSql).statements;
}

namespace {

QVariant typedValue(const QString& text, const ParameterTarget& target) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {}; // an empty edit: no value, as an invalid date is
    double number = 0;
    bool yes = false;
    switch (target.kind) {
    case kDateColumn:
        if (parseDateText(trimmed, number))
            return number;
        throw DbError(
            QStringLiteral("'%1' alanı için '%2' geçerli bir tarih değil (gün.ay.yıl biçiminde yazın).")
                .arg(target.column, text));
    case kRealColumn:
        if (locale::parseTurkishNumber(trimmed, number))
            return number;
        throw DbError(
            QStringLiteral("'%1' alanı için '%2' geçerli bir sayı değil (1.234,56 biçiminde yazın).")
                .arg(target.column, text));
    case kIntegerColumn:
        if (locale::parseTurkishNumber(trimmed, number) && number == std::trunc(number) &&
            std::fabs(number) < 9.2e18)
            return static_cast<qlonglong>(number);
        throw DbError(
            QStringLiteral("'%1' alanı için '%2' geçerli bir tam sayı değil.").arg(target.column, text));
    case kYesNoColumn:
        if (readYesNoText(trimmed, yes))
            return yes;
        throw DbError(QStringLiteral("'%1' alanı için '%2' geçerli bir Evet/Hayır değeri değil.")
                          .arg(target.column, text));
    default:
        return text;
    }
}

void checkWidth(const QString& text, const ParameterTarget& target) {
    if (target.written && target.width > 0 && text.size() > target.width)
        throw DbError(textTooLongMessage(target.column, target.width, text.size()));
}

} // namespace

bool boundValue(const QVariant& value, const ParameterTarget& target, QVariant& out) {
    const int type = value.typeId();
    if (type == QMetaType::QString) {
        if (target.kind == kTextColumn || target.kind == kPlainColumn) {
            checkWidth(*static_cast<const QString*>(value.constData()), target);
            return false;
        }
        out = typedValue(value.toString(), target);
        return true;
    }
    if (!target.written || value.isNull())
        return false;
    if (target.kind == kYesNoColumn && type != QMetaType::Bool) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return false;
        out = number != 0; // Jet keeps any non-zero as Yes (-1)
        return true;
    }
    if (target.kind == kTextColumn && target.width > 0 && type != QMetaType::QByteArray)
        checkWidth(value.toString(), target);
    return false;
}

Params typedParameters(const Plan& plan, const Params& params) {
    if (plan.parameterTargets.isEmpty())
        return params;
    Params out = params;
    for (const auto& [name, value] : params.items()) {
        QString bare = name.startsWith(u':') ? name.mid(1) : name;
        const auto target = plan.parameterTargets.constFind(bare.toUpper());
        QVariant bound;
        if (target != plan.parameterTargets.constEnd() && boundValue(value, target.value(), bound))
            out.set(name, bound);
    }
    return out;
}

namespace {

// A value of the engine's meta table ("" when the name has none); nothing when the file has no meta
// table, so it is not a file of ours.
std::optional<QByteArray> metaValue(sqlite3* db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM __jet_meta WHERE name = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    QByteArray value;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

void refreshTextIndexes(sqlite3* db) {
    // Raised whenever the weights of JetCollation change the order of any two texts.
    static const char* const kCollationVersion = "2"; // 2: accents weigh less than letters
    const std::optional<QByteArray> version = metaValue(db, "collation");
    if (!version || *version == kCollationVersion || sqlite3_db_readonly(db, "main") == 1)
        return;
    const QByteArray sql = QByteArray("SAVEPOINT jet_collation; REINDEX ") + kTurkishCollation +
                           "; INSERT OR REPLACE INTO __jet_meta (name, value) VALUES ('collation', '" +
                           kCollationVersion + "'); RELEASE jet_collation";
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) // busy: the next open
        sqlite3_exec(db, "ROLLBACK TO jet_collation; RELEASE jet_collation", nullptr, nullptr, nullptr);
}

void upgradeYesNo(sqlite3* db) {
    static const char* const kYesNoVersion = "2"; // 2: -1/0 kept by the rewrite, no triggers
    const std::optional<QByteArray> version = metaValue(db, "yesno");
    if (!version || *version == kYesNoVersion || sqlite3_db_readonly(db, "main") == 1)
        return;
    sqlite3_stmt* stmt = nullptr;
    QList<QByteArray> triggers;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, 12) IN "
                           "('jet_bit_ins_', 'jet_bit_upd_')",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            triggers << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    QByteArray sql = "SAVEPOINT jet_yesno; ";
    for (const QByteArray& name : triggers)
        sql += "DROP TRIGGER \"" + QByteArray(name).replace('"', "\"\"") + "\"; ";
    sql += QByteArray("INSERT OR REPLACE INTO __jet_meta (name, value) VALUES ('yesno', '") + kYesNoVersion +
           "'); RELEASE jet_yesno";
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) // busy: the next open
        sqlite3_exec(db, "ROLLBACK TO jet_yesno; RELEASE jet_yesno", nullptr, nullptr, nullptr);
}

void registerFunctions(sqlite3* db) {
    registerTurkishText(db);
    registerAccessFunctions(db);
    registerOperators(db);
}

} // namespace platform::db::jet
