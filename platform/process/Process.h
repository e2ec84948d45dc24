#pragma once
// Processes by executable name and the shell's "open". Only processes of our own installation
// (the executable in the program folder) running as the same user are ever matched or ended;
// a trailing ".exe" of a name is ignored.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::process {

struct ProcessInfo {
    qint64 pid = 0;
    QString exePath; // full path of the executable
    uint uid = 0;
};

// Every process visible to us (from /proc).
QList<ProcessInfo> snapshot();

// The running program's own executable path and its folder (with a trailing "/").
QString ownExecutablePath();
QString installationFolder();

// True when a process of our installation and user runs the named executable (file name or full
// path, letter case ignored).
bool isRunning(const QString& name);
// Ends every matching process: SIGTERM, then SIGKILL after the grace period. An empty name means
// our own executable (which ends every copy, the caller last). Returns the number of processes ended.
int terminate(const QString& name, int graceMs = 3000);

// Starts the file with the parameters (split like a command line) in the folder, or in the file's
// own folder when empty; an executable is started directly, any other file through xdg-open.
// Returns a value above 32 on success, as the shell does, and 2 when the file is missing.
int shellOpen(const QString& fileName, const QString& parameters = {}, const QString& folder = {});

} // namespace platform::process
