#pragma once
// The database kind of the main connection. The stored spellings "Access" and "msSQL" (in
// baglantiAyar.dbType, app-ayar.ini and DBConnInfo.Db_Type) are compared here only.

#include "platform/db/Connection.h"
#include "types/zvk_types.h"

#include <QString>

namespace dbkind {

enum class Kind { Unknown, Access, MsSql };

inline constexpr const char* kAccess = "Access";
inline constexpr const char* kMsSql = "msSQL";

// The exact stored spelling; anything else (another case, blanks) is Unknown.
Kind fromText(const QString& dbType);
// "Access" / "msSQL", empty for Unknown.
QString text(Kind kind);
// A hand-written kind in any letter case and with outer blanks becomes its stored spelling;
// any other text is returned trimmed, so it still names no kind.
QString normalizedText(const QString& dbType);
// The kind an open connection's engine speaks: Jet is Access, SQL Server is msSQL.
Kind ofEngine(platform::db::EngineKind engine);

// The kind the statements of the main connection must be written for: its engine once it is
// open (the connection knows what it talks to), before that the stored kind.
Kind ofConnection(const tfDBConnInfo& info);

inline bool isAccess(const tfDBConnInfo& info) {
    return fromText(info.Db_Type) == Kind::Access;
}
inline bool isMsSql(const tfDBConnInfo& info) {
    return fromText(info.Db_Type) == Kind::MsSql;
}

} // namespace dbkind
