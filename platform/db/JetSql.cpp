#include "platform/db/JetSql.h"

// Plain statements pass unchanged until the rewriter lands; nothing Access-specific is handled here.

namespace platform::db::jet {

QStringList rewrite(sqlite3*, const QString& accessSql)
{
    // TODO(rewriter): token-stream rewrite of Access SQL replaces this pass-through.
    return {accessSql};
}

void registerFunctions(sqlite3*)
{
    // TODO(rewriter): Access functions and the Turkish collation are registered here.
}

} // namespace platform::db::jet
