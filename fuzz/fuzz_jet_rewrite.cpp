// The Jet rewriter without a schema: any text is either rewritten or refused with DbError, in
// bounded time. DDL, which needs the tables, is refused here; fuzz_jet_rewrite_schema covers it.

#include "fuzz/FuzzSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/JetRewriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        platform::db::jet::rewriteStatement(nullptr, fuzz::text(data, size));
    } catch (const platform::db::DbError&) {
    }
    return 0;
}
