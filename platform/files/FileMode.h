#pragma once
// Modes of the files and folders the program creates. The data files hold business data,
// password hashes and the server password, so a new one is owner-only (0600, folders 0700). An
// office that shares one program folder on purpose makes that folder group-writable; there new
// files and folders are group-readable and -writable (0660, 0770) so that shared use keeps working.
// The mode is set explicitly, whatever the umask; a file that exists keeps its mode.

#include <QFileDevice>
#include <QString>

namespace platform::files {

// Whether `folder` is writable by its group: then what is created in it is shared with the group.
bool sharedFolder(const QString& folder);
// The mode for a new file or folder created in `folder`.
QFileDevice::Permissions newFilePermissions(const QString& folder);
QFileDevice::Permissions newFolderPermissions(const QString& folder);

// Creates `path` as a new, empty file with the mode of its folder; fails when it exists. On failure
// the text says why.
bool createNewFile(const QString& path, QString* error = nullptr);
// Sets the mode of its folder on a file the caller has just created.
bool applyNewFileMode(const QString& path);
// Creates the folder and its missing parents, each with the mode of the folder it is created in.
bool makePath(const QString& path);

// Replaces the content of `path` in one step (a kill leaves the old content or the new): a file that
// exists keeps its mode, a new one gets the mode of its folder before any byte is in it.
bool writeAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// A file built under a temporary name and published complete: the temporary name is the final name
// plus this process's id, so a kill leaves the final name absent and two builders never share a file.
QString pendingName(const QString& finalPath);
// Removes the pending files of `finalPath` left behind by processes that no longer run.
void removeStalePending(const QString& finalPath);
// Gives the finished file at `pendingPath` its final name, only when that name is still free. The
// name appears complete or not at all; false with `*exists` set when another creator came first.
bool publishNew(const QString& pendingPath, const QString& finalPath, bool* exists, QString* error = nullptr);
// Writes `data` as the new file `path` only when that name is free, through a pending file and
// publishNew: the file appears complete or not at all, and one that exists is never touched (false
// with `*exists` set).
bool writeNew(const QString& path, const QByteArray& data, bool* exists = nullptr, QString* error = nullptr);

} // namespace platform::files
