#pragma once
// Processes by executable name and the shell's "open". Only processes of our own installation
// (the executable directly in the program folder) running as the same user are ever matched or
// ended; a trailing ".exe" of a name is ignored, so "Gorvalin.exe" names the "Gorvalin" binary.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::process {

struct ProcessInfo {
    qint64 pid = 0;
    QString exePath; // full path of the executable; "" when it cannot be read (foreign processes)
    uint uid = 0;    // real user id
};

// Every process visible to us (from /proc).
QList<ProcessInfo> snapshot();

// The running program's own executable path and its folder (with a trailing "/").
QString ownExecutablePath();
QString installationFolder();
// Makes installationFolder() answer `folder` (tests); an empty folder puts the real one back.
void setInstallationFolderForTests(const QString& folder);

// The naming rule on its own: `name` is a file name or a full path, compared ignoring letter case
// and a trailing ".exe" on both sides.
bool nameMatches(const QString& name, const QString& exePath);
// The processes `name` selects: matching name, executable directly in installationFolder(), our
// real user id. An empty name means our own executable.
QList<ProcessInfo> matchingProcesses(const QString& name);

// True when a process of our installation and user runs the named executable (file name or full
// path, letter case ignored).
bool isRunning(const QString& name);

struct TerminateResult {
    int matched = 0;            // processes selected
    int ended = 0;              // of those, gone when the call returned
    bool lastSucceeded = false; // the last one selected was ended
};
// Ends every matching process: SIGTERM, a wait of up to `graceMs` for it to exit, then SIGKILL.
// When our own process is among them (always for an empty name) it ends last, with exit code 0,
// after the others: the call then does not return.
TerminateResult terminateProcesses(const QString& name, int graceMs = 3000);
// The same; returns the number of processes ended.
int terminate(const QString& name, int graceMs = 3000);

// Result codes of shellOpen, as the shell gives them.
inline constexpr int kShellOk = 42; // anything above 32 is success
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;   // the working folder does not exist
inline constexpr int kShellAccessDenied = 5;   // the program could not be started
inline constexpr int kShellNoAssociation = 31; // no program opens this kind of file

// Starts the file with the parameters (split like a command line) in the folder, or in the file's
// own folder when empty; an executable is started directly (detached), any other file through
// xdg-open. A relative name is looked up in the current folder, then in `folder`; a missing
// "name.exe" falls back to "name"; an address with a scheme ("https:") goes to xdg-open. Returns a value
// above 32 on success, as the shell does, and 2 when the file is missing.
int shellOpen(const QString& fileName, const QString& parameters = {}, const QString& folder = {});

} // namespace platform::process
