#pragma once
// Shared test environment: a private home per test binary and a fresh program folder per test.

#include <QString>
#include <QTemporaryDir>

namespace testenv {

// The source tree root (PENDRA_SOURCE_DIR set by ctest).
QString sourceDir();
// A file under tests/fixtures/ of the source tree ("jet/nwind.mdb"). Throws std::runtime_error
// naming the path when it is missing, so a test without its fixture fails instead of checking nothing.
QString fixture(const QString& relative);

// The permission bits (as 0600) of a file or folder; -1 when there is none.
int modeOf(const QString& path);

// A temporary program folder, removed with the object. path() ends with "/".
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const;
    QString file(const QString& relative) const { return path() + relative; }

private:
    QTemporaryDir m_dir;
};

} // namespace testenv
