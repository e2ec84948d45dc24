/*
 * Fills the process-wide ProgramInfo and AktifDizin records at start-up, creates the start folders
 * named by AktifDizin, and writes the settings file from ProgramInfo and DBConnInfo.
 * fillFolderRecord has to run before startFolders, createStartFolders and appAyarIniFileName,
 * since all three read AktifDizin. Failures that stop the start are thrown as StartupError.
 */
#include "shell/StartupRecords.h"

#include "data/common/AppAyarIni.h"
#include "data/common/zvk_dizin.h"
#include "platform/files/FileMode.h"
#include "shell/StartupError.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#ifndef PENDRA_PROGRAM_ID
// Used only when the build defines no program id of its own.
#define PENDRA_PROGRAM_ID "Pendra4"
#endif

namespace shell {
namespace {
Q_LOGGING_CATEGORY(lcStartup, "pendra.shell.startup")
} // namespace

void fillProgramInfo() {
    ProgramInfo.programID = QString::fromLatin1(PENDRA_PROGRAM_ID);
    ProgramInfo.surumid = kSurumId;
    ProgramInfo.surumText = QString::fromLatin1(kSurumText);
    ProgramInfo.ProgramAdi = QString::fromLatin1(kProgramAdi);
    ProgramInfo.sonGuncellemeTarih = QString::fromLatin1(kSonGuncellemeTarih);
    ProgramInfo.urlInfoRoot = dizin::makerWebRoot(QStringLiteral("/online/quilba/"));
    ProgramInfo.urlAPIRoot = dizin::makerWebRoot(QStringLiteral("/api/"));
    // Only the info root is checked. An empty one is logged as information, not treated as an
    // error.
    if (ProgramInfo.urlInfoRoot.isEmpty())
        qCInfo(lcStartup) << "No WebSunucu installation setting: the maker's web roots stay empty";
    ProgramInfo.guncellemeYapildiMi = false;
    ProgramInfo.paraBirimInfo = {QStringLiteral("TRY"), QStringLiteral("TL"), QStringLiteral("KRŞ")};
    ProgramInfo.PencereStilId = 1;
    ProgramInfo.fullCaption.clear();
    ProgramInfo.zorunluSonSurumid = 0;
    ProgramInfo.is_error = 0;
    ProgramInfo.is_halt = 0;
}

QString normalizedFolder(const QString& folder) {
    return dizin::normalizedFolder(folder);
}

QString backupFolder() {
    // Always under the user's home directory, with a trailing slash so file names can be appended
    // directly.
    return QDir::homePath() + QStringLiteral("/SorvantaDB/Quilba/");
}

void fillFolderRecord(const QString& programFolder) {
    AktifDizin = dizin::startFolderRecord(programFolder, backupFolder());
}

QStringList startFolders() {
    return dizin::startFolders(AktifDizin);
}

void createStartFolders() {
    for (const QString& folder : startFolders()) {
        // Empty entries and folders that already exist are skipped, so calling this a second time
        // creates nothing.
        if (folder.isEmpty() || QFileInfo(folder).isDir())
            continue;
        if (platform::files::makePath(folder))
            continue;
        // Only the backup folder may fail quietly. Any other folder that cannot be made stops the
        // start, and the message gives its path with native separators.
        if (folder == AktifDizin.dir_dbYedek) {
            qCWarning(lcStartup) << "Backup folder could not be created:" << folder;
            continue;
        }
        throw StartupError(
            QStringLiteral("Klasör oluşturulamadı:\r%1\rProgram klasörüne yazma izniniz olduğundan "
                           "emin olun.")
                .arg(QDir::toNativeSeparators(folder)));
    }
}

QString appAyarIniFileName() {
    // dir_Root is joined without adding a separator, so the name is only correct when dir_Root
    // already ends in one.
    return AktifDizin.dir_Root + QString::fromLatin1(appayar::kFileName);
}

void writeAppAyarIni(const QString& fileName) {
    try {
        appayar::write(fileName, ProgramInfo, DBConnInfo);
    } catch (const platform::Error& e) {
        throw StartupError(QStringLiteral("Program bilgi dosyası yazılamadı:\r%1\r%2")
                               .arg(QDir::toNativeSeparators(fileName), e.message()));
    }
}

} // namespace shell
