#pragma once
// The records the main window fills while it is created: the program identity and the folder set
// of the running program, the folders created at every start, and what it leaves for the updater.

#include <QString>
#include <QStringList>

namespace shell {

// Program identity constants of this build. The program id ("Pendra4" unless the build names
// another edition, PENDRA_PROGRAM_ID) is set in fillProgramInfo.
inline constexpr double kSurumId = 4.3;
inline constexpr const char* kSurumText = "4.3.56";
inline constexpr const char* kProgramAdi = "Sorvanta Pendra4";
inline constexpr const char* kSonGuncellemeTarih = "01.11.2025"; // build date, dd.MM.yyyy

// Fills the global ProgramInfo. The maker's web roots are built from the installation setting
// kurulum::WebSunucu; without it they stay empty (nothing is guessed).
void fillProgramInfo();

// The program folder with "/" separators and a trailing "/".
QString normalizedFolder(const QString& folder);

// Fills the start-time fields of the global AktifDizin from the program folder; the per-session
// fields are emptied (dir_userDataSirket equals dir_userData until the login).
void fillFolderRecord(const QString& programFolder);

// The folders created at every start, in creation order.
QStringList startFolders();

// Creates every start folder that is missing, with its parents. Throws StartupError naming the
// folder when one inside the program folder cannot be made; the backup folder outside it (which
// nothing uses) only gets a log line.
void createStartFolders();

// The backup folder: the fixed Windows folder C:\SorvantaDB\Quilba\ kept under the user's home.
QString backupFolder();

// "app-ayar.ini" in the program folder, written at every start from ProgramInfo and DBConnInfo
// (the keys: data/common/AppAyarIni.h).
QString appAyarIniFileName(); // AktifDizin.dir_Root + "app-ayar.ini"

// Writes the eight values, each straight to the file. The version number uses the process's
// number format (decimal "," once the Turkish formats are set). Throws StartupError naming the
// file when it cannot be written.
void writeAppAyarIni(const QString& fileName = appAyarIniFileName());

} // namespace shell
