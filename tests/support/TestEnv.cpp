#include "tests/support/TestEnv.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <sys/stat.h>

namespace testenv {

namespace {

// The QTemporaryDir template of a folder named `name` on the given storage.
QString folderTemplate(const QString& name, Storage storage) {
    QString root = QDir::tempPath();
    if (storage == Storage::Memory) {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        if (shm.isDir() && shm.isWritable())
            root = shm.filePath();
    }
    return root + QLatin1Char('/') + name + QStringLiteral("-XXXXXX");
}

} // namespace

QString sourceDir() {
    return QString::fromLocal8Bit(qgetenv("PENDRA_SOURCE_DIR"));
}

QString efaturaTasarimDir() {
    return QString::fromLocal8Bit(qgetenv("PENDRA_BINARY_DIR")) + QStringLiteral("/resources/e-fatura/");
}

QString readerProgram() {
    return QString::fromLocal8Bit(qgetenv("PENDRA_BINARY_DIR")) + QStringLiteral("/app/Pendra4Okuyucu");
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

QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::Error& e) {
        return e.message();
    }
    return {};
}

ProgramFolder::ProgramFolder(Storage storage)
    : m_dir(folderTemplate(QStringLiteral("pendra-prog"), storage)) {}

QString ProgramFolder::path() const {
    return m_dir.path() + QLatin1Char('/');
}

} // namespace testenv
