#pragma once
// The process state of a program started on a test's program folder, built by the program's own
// code: the folder record (AktifDizin) from the folder set both programs use, and the
// installation settings read from that folder.

#include <QString>

namespace testenv {

// The globals reset, then those of a program started on `folder` (ending with "/"): the folder
// record with the backup folder under it ("yedek/"), the data and app-data folders present, and
// the installation settings read from the folder.
void startProgramIn(const QString& folder);

// The main connection record of an Access main file in the data folder, as the start fills it
// (the table prefix "qb_").
void useMainAccessFile();

// Writes one installation setting of the started program (kurulum::fileName()).
void setKurulum(const char* key, const QString& value);

// The globals reset and the installation settings pointed back at the running program.
void endProgram();

} // namespace testenv
