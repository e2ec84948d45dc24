#pragma once
// Fault injection on the statements of every connection, as a failing device would cause it. It
// plugs into Connection's statement observer on first use.

#include <QtGlobal>

namespace testenv {

// The nth statement from now on any connection (1 = the next) throws DbError before it runs; 0
// switches it off.
void failNthStatement(int n);
// Every statement started since the first use of this unit, so a test can walk a routine step by step.
qint64 statementsRun();

} // namespace testenv
