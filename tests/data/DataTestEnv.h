#pragma once
// The data tests' program folder: the globals reset, the folder record built as the programs build
// it, the data and app-data folders present, and the installation settings read from the folder.

#include "data/common/KurulumAyar.h"
#include "data/common/zvk_dizin.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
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

// A new Jet file Veri/a.fdb of the folder, open on the data module's main connection.
inline void openNewMainFile(TfrmData& data, const testenv::ProgramFolder& prog) {
    const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                       prog.file(QStringLiteral("Veri/a.fdb"));
    platform::db::Connection::createJetDatabase(cs);
    data.Bagla_AdoMainConnect->setConnectionString(cs);
    data.Bagla_AdoMainConnect->open();
}

} // namespace datatest
