/*
 * Puts a test process into, and out of, the state of a started program. startProgramIn must come
 * first: useMainAccessFile reads the data folder from the record it builds, and setKurulum writes
 * to the installation file of the folder it sets.
 */
#include "tests/support/ProgramStart.h"

#include "data/common/KurulumAyar.h"
#include "data/common/zvk_dizin.h"
#include "platform/ini/IniFile.h"
#include "types/zvk_globals.h"

#include <QDir>

namespace testenv {

void startProgramIn(const QString& folder) {
    resetGlobals();
    AktifDizin = dizin::startFolderRecord(folder, folder + QStringLiteral("yedek/"));
    QDir().mkpath(AktifDizin.dir_veri);
    QDir().mkpath(AktifDizin.dir_appdata);
    kurulum::setFolder(folder);
}

void useMainAccessFile() {
    DBConnInfo.Db_Type = QStringLiteral("Access");
    DBConnInfo.dbFileDir = AktifDizin.dir_veri;
    DBConnInfo.dbFileName = QStringLiteral("Pendra4_Data.fdb");
    DBConnInfo.tabloAdi_Main = QStringLiteral("qb_");
}

void setKurulum(const char* key, const QString& value) {
    platform::ini::IniFile(kurulum::fileName())
        .writeString(QStringLiteral("kurulum"), QString::fromLatin1(key), value);
}

// endProgram points the installation settings away before the globals are reset.
void endProgram() {
    kurulum::setFolder({});
    resetGlobals();
}

} // namespace testenv
