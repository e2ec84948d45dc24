/*
 * Finds and ends processes through /proc, and opens files and addresses for the shell. snapshot
 * reads each numeric /proc entry's real uid and executable link. matchingProcesses keeps those of
 * the same user whose executable sits directly in installationFolder() and whose name matches.
 * terminateProcesses signals them and polls their stat lines to tell an ended process from one
 * whose pid was reused. shellOpen resolves a name to a file and either starts it detached or hands
 * it to xdg-open.
 */
#include "platform/process/Process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

namespace platform::process {
namespace {

// When not empty, installationFolder() returns this instead of the executable's own folder.
QString g_installationFolderOverride;

QString readLink(const QByteArray& link) {
    char buf[PATH_MAX + 1];
    // At most PATH_MAX bytes are read and the length is passed on, since readlink adds no
    // terminating zero; a failure or an empty link gives "".
    const ssize_t n = ::readlink(link.constData(), buf, PATH_MAX);
    if (n <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(buf, n));
    // An executable replaced while it runs (an installer did its work) still names its program.
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

QByteArray procPath(qint64 pid, const char* entry) {
    return "/proc/" + QByteArray::number(pid) + '/' + entry;
}

bool readUid(qint64 pid, uint& uid) {
    QFile status(QString::fromLatin1(procPath(pid, "status")));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The first number on the "Uid:" line is the real user id; the result is false when the file
    // cannot be opened or has no such line.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
            bool ok = false;
            uid = fields.value(0).toUInt(&ok);
            return ok;
        }
    }
    return false;
}

// State letter and start time of a process (fields 3 and 22 of its stat line); false when gone.
bool readStat(qint64 pid, char& state, quint64& startTime) {
    QFile stat(QString::fromLatin1(procPath(pid, "stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')'); // the command name may hold blanks and ")"
    if (close < 0)
        return false;
    // After the last ")" the first field is the state (field 3), so index 19 is field 22, the
    // start time.
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20)
        return false;
    state = fields.at(0).isEmpty() ? '?' : fields.at(0).at(0);
    startTime = fields.at(19).toULongLong();
    return true;
}

// Still there as the same process (a zombie has ended; a reused pid is another process).
bool isAlive(qint64 pid, quint64 startTime) {
    char state = '?';
    quint64 t = 0;
    if (!readStat(pid, state, t))
        return false;
    return state != 'Z' && state != 'X' && t == startTime;
}

QString stripExe(const QString& s) {
    return s.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? s.chopped(4) : s;
}

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

struct Target {
    ProcessInfo info;
    quint64 startTime = 0;
    bool ended = false;
};

bool looksLikeUrl(const QString& s) {
    // The scheme needs two or more characters before the colon, so a drive-like "C:file" is not
    // taken as an address.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(s).hasMatch();
}

// The file a shell name refers to, or "" when there is none.
QString resolveFile(const QString& name, const QString& folder) {
    QStringList candidates;
    const QFileInfo given(name);
    if (given.isAbsolute()) {
        candidates << name;
    } else {
        candidates << QDir::current().absoluteFilePath(name);
        if (!folder.isEmpty())
            candidates << QDir(folder).absoluteFilePath(name);
    }
    for (const QString& c : std::as_const(candidates)) {
        // The exact name may be a file or a folder; the name without ".exe" counts only when it is
        // a file.
        if (QFileInfo::exists(c))
            return QFileInfo(c).absoluteFilePath();
        const QString bare = stripExe(c);
        if (bare != c && QFileInfo(bare).isFile())
            return QFileInfo(bare).absoluteFilePath();
    }
    return {};
}

int openWithDesktop(const QString& target, const QString& workDir) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return kShellNoAssociation;
    // A missing xdg-open and a failed start both give kShellNoAssociation.
    return QProcess::startDetached(opener, {target}, workDir) ? kShellOk : kShellNoAssociation;
}

} // namespace

QList<ProcessInfo> snapshot() {
    QList<ProcessInfo> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // Skips entries such as "self" that are not pids.
        if (!numeric)
            continue;
        ProcessInfo info;
        info.pid = pid;
        if (!readUid(pid, info.uid))
            continue; // gone meanwhile
        info.exePath = readLink(procPath(pid, "exe"));
        out.append(info);
    }
    return out;
}

QString ownExecutablePath() {
    return readLink("/proc/self/exe");
}

QString installationFolder() {
    QString folder = g_installationFolderOverride.isEmpty() ? QFileInfo(ownExecutablePath()).absolutePath()
                                                            : g_installationFolderOverride;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void setInstallationFolderForTests(const QString& folder) {
    g_installationFolderOverride = folder;
}

bool nameMatches(const QString& name, const QString& exePath) {
    const QString n = name.trimmed();
    if (n.isEmpty() || exePath.isEmpty())
        return false;
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')))
        return stripExe(n).compare(stripExe(exePath), Qt::CaseInsensitive) == 0;
    return stripExe(n).compare(stripExe(QFileInfo(exePath).fileName()), Qt::CaseInsensitive) == 0;
}

QList<ProcessInfo> matchingProcesses(const QString& name) {
    const QString target = name.trimmed().isEmpty() ? QFileInfo(ownExecutablePath()).fileName() : name;
    const QString folderPath = installationFolder();
    QString folder = QFileInfo(folderPath).canonicalFilePath();
    if (folder.isEmpty())
        folder = folderPath;
    folder = withoutTrailingSlash(folder);
    const uint me = ::getuid();

    QList<ProcessInfo> out;
    for (const ProcessInfo& p : snapshot()) {
        if (p.uid != me || p.exePath.isEmpty())
            continue;
        if (QFileInfo(p.exePath).absolutePath() != folder)
            continue; // never a process of another installation
        if (nameMatches(target, p.exePath))
            out.append(p);
    }
    return out;
}

bool isRunning(const QString& name) {
    // Unlike matchingProcesses, an empty name gives false here rather than meaning our own
    // executable.
    return !name.trimmed().isEmpty() && !matchingProcesses(name).isEmpty();
}

TerminateResult terminateProcesses(const QString& name, int graceMs) {
    const qint64 self = ::getpid();
    QList<Target> targets;
    bool selfIncluded = false;
    for (const ProcessInfo& p : matchingProcesses(name)) {
        // Our own process is never signalled; it counts in matched and is ended at the very end.
        if (p.pid == self) {
            selfIncluded = true;
            continue;
        }
        Target t;
        t.info = p;
        char state = '?';
        // A process that is gone or a zombie at this point is left out of targets, so it counts
        // neither in matched nor in ended.
        if (!readStat(p.pid, state, t.startTime) || state == 'Z') {
            t.ended = true; // gone between the snapshot and now
            continue;
        }
        targets.append(t);
    }

    TerminateResult result;
    result.matched = targets.size() + (selfIncluded ? 1 : 0);

    for (Target& t : targets) {
        if (t.ended)
            continue;
        // ESRCH means the process no longer exists; any other failure leaves the process to the
        // wait.
        if (::kill(static_cast<pid_t>(t.info.pid), SIGTERM) != 0 && errno == ESRCH)
            t.ended = true;
    }
    // The product's grace period: give each process the chance to exit on its own.
    auto waitFor = [&](int ms) {
        // Polls every 10 ms until every target has ended or the deadline passes; a target found
        // dead is marked ended and not checked again.
        const QDeadlineTimer deadline(ms);
        for (;;) {
            bool anyAlive = false;
            for (Target& t : targets) {
                if (!t.ended && !isAlive(t.info.pid, t.startTime))
                    t.ended = true;
                anyAlive = anyAlive || !t.ended;
            }
            if (!anyAlive || deadline.hasExpired())
                return;
            QThread::msleep(10);
        }
    };
    waitFor(graceMs);
    bool killed = false;
    for (Target& t : targets) {
        // Checked again just before SIGKILL, so a pid that ended and was reused during the wait is
        // not killed.
        if (!t.ended && isAlive(t.info.pid, t.startTime)) {
            ::kill(static_cast<pid_t>(t.info.pid), SIGKILL);
            killed = true;
        }
    }
    // Allows up to two more seconds for the killed processes to disappear; one still alive
    // afterwards is not counted as ended.
    if (killed)
        waitFor(2000);

    for (const Target& t : targets) {
        if (t.ended)
            ++result.ended;
    }
    // This is the last target in the order /proc listed them, our own process excluded; it stays
    // false when there are no other targets.
    if (!targets.isEmpty())
        result.lastSucceeded = targets.back().ended;

    if (selfIncluded) {
        // Ourselves last, as the platform's termination of its own process: at once, exit code 0.
        std::fflush(nullptr);
        ::_exit(0);
    }
    return result;
}

int terminate(const QString& name, int graceMs) {
    return terminateProcesses(name, graceMs).ended;
}

int shellOpen(const QString& fileName, const QString& parameters, const QString& folder) {
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return kShellFileNotFound;
    if (looksLikeUrl(name))
        return openWithDesktop(name, folder.isEmpty() ? QDir::currentPath() : folder);

    const QString path = resolveFile(name, folder);
    if (path.isEmpty())
        return kShellFileNotFound;
    const QFileInfo info(path);
    const QString workDir = folder.isEmpty() ? info.absolutePath() : folder;
    // The working folder is checked whatever kind of file this is, and a missing one gives
    // kShellPathNotFound.
    if (!QFileInfo(workDir).isDir())
        return kShellPathNotFound;

    if (info.isFile() && info.isExecutable()) {
        // A failed start gives kShellAccessDenied.
        return QProcess::startDetached(path, QProcess::splitCommand(parameters), workDir)
                   ? kShellOk
                   : kShellAccessDenied;
    }
    // A folder found by resolveFile, or a file that is not executable, goes through xdg-open.
    return openWithDesktop(path, workDir);
}

} // namespace platform::process
