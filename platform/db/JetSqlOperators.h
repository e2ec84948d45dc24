#pragma once
// The SQL functions behind Jet's arithmetic (the rewriter emits them; see JetRewriterTyping.cpp):
// jet_number(x) is x as a number (a text read as the Access functions read one) or Jet's type
// mismatch, and
// jet_divisor(x) is the same, refusing zero with Jet's "Division by zero". What an INSERT or
// UPDATE stores: jet_yesno(x) is x as a Yes/No value (-1 or 0, NULL stays NULL), and
// jet_textfit(x, width, column) is x, refused when its text is longer than the column's width.

#include <QString>

struct sqlite3;

namespace platform::db::jet {

void registerOperators(sqlite3* db);

// A text as a Yes/No value: True/False, Doğru/Yanlış, Evet/Hayır, Yes/No (any case) or a number
// (any non-zero is Yes). False when it is none of these.
bool readYesNoText(const QString& text, bool& yes);

} // namespace platform::db::jet
