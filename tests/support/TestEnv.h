#pragma once
// Shared test environment: a private home per test binary and a fresh program folder per test.

#include <QString>
#include <QTemporaryDir>

namespace testenv {

// ../shared as seen by CI and the work tree (PENDRA_SHARED_DIR set by ctest).
QString sharedDir();
// The source tree root (PENDRA_SOURCE_DIR set by ctest).
QString sourceDir();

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
