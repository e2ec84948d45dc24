/*
 * Maps the stored database-kind text, the Kind enum and a live connection's engine onto one
 * another.
 */
#include "data/common/DbKind.h"

namespace dbkind {

// Exact, case-sensitive match; text differing in case or spacing yields Unknown unless
// normalizedText ran first.
Kind fromText(const QString& dbType) {
    if (dbType == QLatin1String(kAccess))
        return Kind::Access;
    if (dbType == QLatin1String(kMsSql))
        return Kind::MsSql;
    return Kind::Unknown;
}

QString text(Kind kind) {
    switch (kind) {
    case Kind::Access:
        return QString::fromLatin1(kAccess);
    case Kind::MsSql:
        return QString::fromLatin1(kMsSql);
    case Kind::Unknown:
        break;
    }
    return {};
}

QString normalizedText(const QString& dbType) {
    const QString t = dbType.trimmed();
    // Trims, then matches case-insensitively; unmatched input comes back trimmed but otherwise
    // unchanged.
    for (const Kind k : {Kind::Access, Kind::MsSql}) {
        if (t.compare(text(k), Qt::CaseInsensitive) == 0)
            return text(k);
    }
    return t;
}

Kind ofEngine(platform::db::EngineKind engine) {
    switch (engine) {
    case platform::db::EngineKind::Jet:
        return Kind::Access;
    case platform::db::EngineKind::SqlServer:
        return Kind::MsSql;
    case platform::db::EngineKind::None:
        break;
    }
    return Kind::Unknown;
}

Kind ofConnection(const tfDBConnInfo& info) {
    // An open connection's actual engine takes precedence; only otherwise does the stored Db_Type
    // text decide.
    if (info.AdoConn != nullptr && info.AdoConn->isOpen())
        return ofEngine(info.AdoConn->engineKind());
    return fromText(info.Db_Type);
}

} // namespace dbkind
