/*
 * Creates files and folders with permissions taken from their folder: a group-writable folder
 * gives group read and write, any other folder gives owner-only access. writeAtomically replaces a
 * file through QSaveFile. writeNew writes a pending file tagged with this process's id and hands
 * it to publishNew, which takes the final name only if it is free. removeStalePending deletes
 * pending files whose process has ended.
 */
#include "platform/files/FileMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

// Other users never get a bit: 0600 or 0660 for files, 0700 or 0770 for folders.
constexpr mode_t kOwnerFile = 0600;
constexpr mode_t kSharedFile = 0660;
constexpr mode_t kOwnerFolder = 0700;
constexpr mode_t kSharedFolder = 0770;
const QLatin1String kPendingSuffix(".yeni");

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

mode_t fileMode(const QString& folder) {
    return sharedFolder(folder) ? kSharedFile : kOwnerFile;
}

mode_t folderMode(const QString& folder) {
    return sharedFolder(folder) ? kSharedFolder : kOwnerFolder;
}

// Only the owner and group bits are mapped; Qt's Owner and User flags are both set from the owner
// bits.
QFileDevice::Permissions toPermissions(mode_t mode) {
    QFileDevice::Permissions p;
    if (mode & S_IRUSR)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IXUSR)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & S_IRGRP)
        p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        p |= QFileDevice::WriteGroup;
    if (mode & S_IXGRP)
        p |= QFileDevice::ExeGroup;
    return p;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// Signal 0 only tests that the process exists. EPERM means it exists under another user, so it
// counts as running. A pid of 0 or below is refused, as kill would address a process group.
bool processRuns(qint64 pid) {
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The fsync on the folder makes a new name durable. A folder that cannot be opened is skipped
// silently.
void syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// An empty folder means the current directory. A stat failure counts as not shared, so the
// owner-only modes are used.
bool sharedFolder(const QString& folder) {
    struct stat st {};
    if (::stat(native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWGRP) != 0;
}

QFileDevice::Permissions newFilePermissions(const QString& folder) {
    return toPermissions(fileMode(folder));
}

QFileDevice::Permissions newFolderPermissions(const QString& folder) {
    return toPermissions(folderMode(folder));
}

bool createNewFile(const QString& path, QString* error) {
    const mode_t mode = fileMode(folderOf(path));
    // O_EXCL fails with EEXIST when the path already exists, so an existing file is never opened
    // or changed.
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The umask may have taken bits the shared folder needs.
    const bool ok = ::fchmod(fd, mode) == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return ok;
}

bool applyNewFileMode(const QString& path) {
    return ::chmod(native(path).constData(), fileMode(folderOf(path))) == 0;
}

// Parents are made first, recursively. Each new folder takes its mode from its parent, which by
// then exists. At the root, parent equals clean, which ends the recursion.
bool makePath(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !makePath(parent))
        return false;
    const mode_t mode = folderMode(parent);
    if (::mkdir(native(clean).constData(), mode) != 0)
        return errno == EEXIST && QFileInfo(clean).isDir();
    return ::chmod(native(clean).constData(), mode) == 0;
}

bool writeAtomically(const QString& path, const QByteArray& data, QString* error) {
    // QSaveFile copies the mode of the file it replaces; so a new file is first made empty with the
    // right mode (an empty file that a kill leaves reads as no content).
    if (!QFileInfo::exists(path))
        createNewFile(path);
    QSaveFile file(path);
    // The file is replaced only by commit after the whole write succeeded; on any failure the old
    // content stays.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

QString pendingName(const QString& finalPath) {
    // E.g. "/d/a.txt" in process 4242 gives "/d/a.txt.4242.yeni", so each process has its own
    // pending name.
    return finalPath + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) +
           kPendingSuffix;
}

void removeStalePending(const QString& finalPath) {
    const QFileInfo info(finalPath);
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QDir dir = info.absoluteDir();
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("*") + kPendingSuffix + QStringLiteral("*")}, QDir::Files);
    for (const QString& name : names) {
        QString rest = name.mid(prefix.size());
        const qsizetype end = rest.indexOf(kPendingSuffix);
        bool ok = false;
        // The pid is the text between the prefix and the suffix; a name whose middle is not a
        // number is skipped.
        const qint64 pid = rest.left(end).toLongLong(&ok);
        // Only files of processes that have ended are removed; this process's own pending file is
        // kept.
        if (ok && !processRuns(pid))
            QFile::remove(dir.filePath(name)); // the pending file and its journal
    }
}

bool publishNew(const QString& pendingPath, const QString& finalPath, bool* exists, QString* error) {
    if (exists)
        *exists = false;
    // A hard link never replaces: of two creators only the first gets the name.
    if (::link(native(pendingPath).constData(), native(finalPath).constData()) == 0) {
        ::unlink(native(pendingPath).constData());
        syncFolder(folderOf(finalPath));
        return true;
    }
    // errno is saved before later calls can overwrite it.
    const int linkError = errno;
    if (linkError == EEXIST) {
        if (exists)
            *exists = true;
        return false;
    }
    // A file system without hard links: a rename, after a last look at the name.
    if (QFileInfo::exists(finalPath)) {
        if (exists)
            *exists = true;
        return false;
    }
    // Reached only when link failed with an error other than EEXIST.
    if (::rename(native(pendingPath).constData(), native(finalPath).constData()) == 0) {
        syncFolder(folderOf(finalPath));
        return true;
    }
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool writeNew(const QString& path, const QByteArray& data, bool* exists, QString* error) {
    if (exists)
        *exists = false;
    // An early check that avoids writing data for a name already taken; publishNew still makes the
    // final decision.
    if (QFileInfo::exists(path)) {
        if (exists)
            *exists = true;
        return false;
    }
    const QString pending = pendingName(path);
    // Clears a leftover from an earlier failed attempt of this process, since createNewFile
    // refuses an existing path.
    QFile::remove(pending);
    bool ok = createNewFile(pending, error);
    if (ok) {
        QFile f(pending);
        ok = f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
        if (!ok && error)
            *error = f.errorString();
    }
    // The pending file is removed on every failure; publishNew has already set exists when the
    // name was taken.
    if (!ok || !publishNew(pending, path, exists, error)) {
        QFile::remove(pending);
        return false;
    }
    return true;
}

} // namespace platform::files
