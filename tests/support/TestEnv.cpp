#include "tests/support/TestEnv.h"

#include <QDir>

namespace testenv {

QString sharedDir() {
    const QByteArray env = qgetenv("PENDRA_SHARED_DIR");
    return env.isEmpty() ? QStringLiteral("../shared") : QString::fromLocal8Bit(env);
}

QString sourceDir() {
    return QString::fromLocal8Bit(qgetenv("PENDRA_SOURCE_DIR"));
}

ProgramFolder::ProgramFolder() : m_dir(QDir::tempPath() + QStringLiteral("/pendra-prog-XXXXXX")) {}

QString ProgramFolder::path() const {
    return m_dir.path() + QLatin1Char('/');
}

} // namespace testenv
