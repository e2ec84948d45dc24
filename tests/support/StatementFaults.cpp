#include "tests/support/StatementFaults.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <atomic>

namespace testenv {

namespace {

std::atomic<int> g_failCountdown{0};
std::atomic<qint64> g_statementsRun{0};

void onStatement(const QString&) {
    ++g_statementsRun;
    if (g_failCountdown.load() > 0 && --g_failCountdown == 0)
        throw platform::db::DbError(QStringLiteral("Veritabanına yazılamadı: aygıt hatası (sınama)."));
}

void observe() {
    static const bool installed = [] {
        platform::db::Connection::setStatementObserver(&onStatement);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void failNthStatement(int n) {
    observe();
    g_failCountdown = n;
}

qint64 statementsRun() {
    observe();
    return g_statementsRun;
}

} // namespace testenv
