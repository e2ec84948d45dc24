#pragma once
// The data tests' program folder: the globals reset, the folder record built as the programs build
// it, the data and app-data folders present, and the installation settings read from the folder.

#include "data/common/KurulumAyar.h"
#include "data/common/zvk_dizin.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>

namespace datatest {

inline void useProgramFolder(const testenv::ProgramFolder& prog) {
    resetGlobals();
    AktifDizin = dizin::startFolderRecord(prog.path(), prog.file(QStringLiteral("yedek/")));
    QDir().mkpath(AktifDizin.dir_veri);
    QDir().mkpath(AktifDizin.dir_appdata);
    kurulum::setFolder(prog.path());
}

} // namespace datatest
