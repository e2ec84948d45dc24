#pragma once
// "app-ayar.ini" in the program folder, written at every start from ProgramInfo and DBConnInfo
// (the keys: data/common/AppAyarIni.h).

#include <QString>

namespace shell {

QString appAyarIniFileName(); // AktifDizin.dir_Root + "app-ayar.ini"

// Writes the eight values, each straight to the file. The version number uses the process's
// number format (decimal "," once the Turkish formats are set). Throws StartupError naming the
// file when it cannot be written.
void writeAppAyarIni(const QString& fileName = appAyarIniFileName());

} // namespace shell
