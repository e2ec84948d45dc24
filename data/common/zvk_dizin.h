#pragma once
// The folder set both programs build from their program folder at start, and the maker's web
// roots. One definition, so the updater finds the main program's files where it put them.

#include "types/zvk_types.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace dizin {

// The e-invoice and e-waybill designs, one lower-case name each, used by every writer and reader:
// the program-wide copies in the template folder and the company's copies in its e-document folder
// (dir_appdataSkin_edonusum) carry the same names.
inline constexpr QLatin1String kEFaturaOnizlemeTasarimi("efatura-temp.xslt");
inline constexpr QLatin1String kEFaturaGonderimTasarimi("efatura-default.xslt");
inline constexpr QLatin1String kEIrsaliyeOnizlemeTasarimi("eirsaliye-temp.xslt");
inline constexpr QLatin1String kEIrsaliyeGonderimTasarimi("eirsaliye-default.xslt");
// The program-wide template folder of the designs: dir_Skin + "e-fatura/".
QString tasarimSablonKlasoru(const tfAktifDizin& d);

// The folder with "/" separators and a trailing "/".
QString normalizedFolder(const QString& folder);

// The start-time fields of the folder record; the per-session fields stay empty and
// dir_userDataSirket equals dir_userData. `backupFolder` stands for the fixed Windows folder.
tfAktifDizin startFolderRecord(const QString& programFolder, const QString& backupFolder);

// The folders created at every start, in creation order.
QStringList startFolders(const tfAktifDizin& d);

// Fills the per-session fields of the folder record for a login's company-period table prefix
// ("qb_1_1_"): the company's own user files and app data under the start folders.
void setSessionFolders(tfAktifDizin& d, const QString& prefix);

// The per-session folders a login creates, in creation order.
QStringList sessionFolders(const tfAktifDizin& d);

// A root address of the maker's site: "https://" + the installation setting WebSunucu + path;
// empty when the setting is (nothing is guessed).
QString makerWebRoot(const QString& path);

} // namespace dizin
