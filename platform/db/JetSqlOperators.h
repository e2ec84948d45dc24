#pragma once
// The SQL functions behind Jet's arithmetic (the rewriter emits them; see JetRewriterTyping.cpp):
// jet_number(x) is x as a number (a text read as the Access functions read one) or Jet's type
// mismatch, and
// jet_divisor(x) is the same, refusing zero with Jet's "Division by zero".

struct sqlite3;

namespace platform::db::jet {

void registerOperators(sqlite3* db);

} // namespace platform::db::jet
