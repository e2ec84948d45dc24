#pragma once
// A program folder for the benchmarks, started as the tests start theirs: the full shipped schema,
// the installation settings, the data modules, and the real creation check that builds the main
// database in it.

#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/forms/frmDbCreate.h"
#include "data/frmData.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SchemaSource.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace benchfolder {

// A program folder with the schema file, the installation settings and the data modules.
class Folder {
public:
    Folder() {
        const QString root = m_dir.path();
        testenv::startProgramIn(root);
        testenv::setKurulum(kurulum::IlkYoneticiSifresi, QStringLiteral("bench-1234"));
        testenv::useMainAccessFile();

        // The source folder is compiled in: __FILE__ may be relative under a compiler cache.
        const QString source =
            QStringLiteral(PENDRA_SOURCE_DIR) + QStringLiteral("/resources/db-quilba-opt.txt");
        schemasource::writeSchemaFile(root + QStringLiteral("db-quilba-opt.fdata"),
                                      schemasource::parseFile(source));

        m_data.make();
        m_fonk.make(frmData->Bagla_AdoMainConnect);
    }
    ~Folder() {
        m_fonk.reset();
        m_data.reset();
        testenv::endProgram();
    }

    void check() {
        TfrmDbCreate form;
        form.edtTableOnEki->setText(DBConnInfo.tabloAdi_Main);
        if (!form.veriKontrol())
            throw std::runtime_error("check stopped");
    }
    // The checked main database, connected, with company 1, period 1 as the session's tables.
    void openPeriod() {
        check();
        frmData->fnk_bagladbADO(frmData->Bagla_AdoMainConnect, QString(), DBConnInfo, true);
        SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
        DBConnInfo.tabloAdi_SirketDonem = SirketDonemTablePrefix;
    }
    // The program folder, with "/" at the end.
    QString path() const { return m_dir.path(); }
    void removeMainFile() { QFile::remove(AktifDizin.dir_veri + DBConnInfo.dbFileName); }
    void setMarker() {
        QFile(AktifDizin.dir_Root + QStringLiteral("_update.file")).open(QIODevice::WriteOnly);
    }

private:
    testenv::ProgramFolder m_dir;
    platform::dialogs::ScriptedDialogs m_dialogs;
    testenv::ScopedForm<TfrmData> m_data{frmData};
    testenv::ScopedForm<TFonkDB> m_fonk{FonkDB};
};

} // namespace benchfolder
