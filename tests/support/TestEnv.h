#pragma once
// Shared test environment: a private home per test binary and a fresh program folder per test.

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace testenv {

// The source tree root (PENDRA_SOURCE_DIR set by ctest).
QString sourceDir();
// The e-invoice designs as the build completes them ("<build>/resources/e-fatura/", PENDRA_BINARY_DIR
// set by ctest): the shipped ones carry their QR library only there.
QString efaturaTasarimDir();
// The reader of the older products' files as the build makes it ("<build>/app/Pendra4Okuyucu").
QString readerProgram();
// A file under tests/fixtures/ of the source tree ("jet/nwind.mdb"). Throws std::runtime_error
// naming the path when it is missing, so a test without its fixture fails instead of checking nothing.
QString fixture(const QString& relative);

// The permission bits (as 0600) of a file or folder; -1 when there is none.
int modeOf(const QString& path);

// The text of the platform::Error (a DbError among them) that the action throws; empty when it
// throws none. Other exceptions pass through, so a test sees them as failures of their own.
QString messageOf(const std::function<void()>& action);

// Where a temporary folder lives. Memory: on the memory file system when there is one, for the
// tests that make whole databases, where every synced write on a disk costs many times more.
enum class Storage { Disk, Memory };

// A temporary program folder, removed with the object. path() ends with "/".
class ProgramFolder {
public:
    explicit ProgramFolder(Storage storage = Storage::Disk);
    QString path() const;
    QString file(const QString& relative) const { return path() + relative; }
    bool isValid() const { return m_dir.isValid(); }
    QString errorString() const { return m_dir.errorString(); }

private:
    QTemporaryDir m_dir;
};

} // namespace testenv
