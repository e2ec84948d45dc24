#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <sys/stat.h>

namespace testenv {

QString sourceDir() {
    return QString::fromLocal8Bit(qgetenv("PENDRA_SOURCE_DIR"));
}

int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

QString fixture(const QString& relative) {
    const QString path = sourceDir() + QStringLiteral("/tests/fixtures/") + relative;
    if (sourceDir().isEmpty() || !QFileInfo(path).isFile())
        throw std::runtime_error("test fixture missing: " + path.toStdString());
    return path;
}

ProgramFolder::ProgramFolder() : m_dir(QDir::tempPath() + QStringLiteral("/pendra-prog-XXXXXX")) {}

QString ProgramFolder::path() const {
    return m_dir.path() + QLatin1Char('/');
}

} // namespace testenv
