#pragma once
// "app-ayar.ini" in the program folder: the identity and database kind the updater reads. The
// main program rewrites its eight values at every start; other sections and keys are kept.

#include <QString>

namespace shell {

QString appAyarIniFileName(); // AktifDizin.dir_Root + "app-ayar.ini"

// Writes the eight values from ProgramInfo and DBConnInfo, each straight to the file. The version
// number uses the process's number format (decimal "," once the Turkish formats are set). Throws
// StartupError naming the file when it cannot be written.
void writeAppAyarIni(const QString& fileName = appAyarIniFileName());

} // namespace shell
