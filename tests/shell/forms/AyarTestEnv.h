#pragma once
// A program folder with a main Access database holding the settings form's and the lookups' real
// tables (taken from the schema source and created through the database check's own statement
// builders), the data module and the query service on it, and scripted dialogs.

#include "data/forms/Fonk.h"
#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_dizin.h"
#include "data/frmData.h"
#include "data/forms/frmDbCreate.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SchemaSource.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace ayartest {

class AyarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        shell::resetEntryPoints();
        shell::resetAyarStore();
        AktifDizin = dizin::startFolderRecord(prog.path(), prog.file(QStringLiteral("yedek/")));
        AktifDizin.dir_userDataSirket_Resim = prog.file(QStringLiteral("kullanici/sirket_1_1/resimler/"));
        for (const QString& dir : {AktifDizin.dir_veri, AktifDizin.dir_appdata, AktifDizin.dir_iniFile})
            QDir().mkpath(dir);
        kurulum::setFolder(prog.path());
        DBConnInfo.Db_Type = QStringLiteral("Access");
        MainTablePrefix = QStringLiteral("qb_");
        SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
        ProgramInfo.paraBirimInfo.ParaBirimID = QStringLiteral("TRY");

        data = std::make_unique<TfrmData>();
        frmData = data.get();
        const QString connStr = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                AktifDizin.dir_veri + QStringLiteral("Pendra4_Data.fdb");
        platform::db::Connection::createJetDatabase(connStr);
        conn()->setConnectionString(connStr);
        conn()->open();
        fonk = std::make_unique<TFonkDB>(conn());
        FonkDB = fonk.get();
        helpers = std::make_unique<TFonk>();
        Fonk = helpers.get();
    }

    void TearDown() override {
        Fonk = nullptr;
        helpers.reset();
        FonkDB = nullptr;
        fonk.reset();
        frmData = nullptr;
        data.reset();
        shell::resetEntryPoints();
        shell::resetAyarStore();
        kurulum::setFolder({});
        resetGlobals();
    }

    platform::db::Connection* conn() const { return data->Bagla_AdoMainConnect; }

    // Creates the named tables of the schema source under their prefix, as the database check does.
    void createTables(const QStringList& names) {
        static const schemasource::Source source =
            schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
        for (const QString& name : names) {
            bool found = false;
            for (const schemasource::Table& t : source.tables) {
                if (t.name.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                found = true;
                const QString table =
                    verikurulum::asciiUpper((t.main ? MainTablePrefix : SirketDonemTablePrefix) + t.name);
                conn()->execute(verikurulum::createTableSql(table));
                for (const schemasource::Column& c : t.columns)
                    conn()->execute(
                        verikurulum::addColumnSql(table, c.name, c.type, c.defaultValue, DBConnInfo.Db_Type));
            }
            ASSERT_TRUE(found) << name.toStdString();
        }
    }

    platform::db::RecordSet rows(const QString& sql, const platform::db::Params& params = {}) {
        return conn()->executeQuery(sql, params);
    }

    void setKurulum(const char* key, const QString& value) {
        platform::ini::IniFile(kurulum::fileName())
            .writeString(QStringLiteral("kurulum"), QLatin1String(key), value);
    }

    testenv::ProgramFolder prog;
    platform::dialogs::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmData> data;
    std::unique_ptr<TFonkDB> fonk;
    std::unique_ptr<TFonk> helpers;
};

} // namespace ayartest
