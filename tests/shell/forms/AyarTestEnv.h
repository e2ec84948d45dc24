/*
 * Gives each test a program folder whose main Access database starts with only the tables the test
 * asks for. Those tables are created from the schema source with the same statement builders the
 * database check uses. SetUp fixes the process globals (database type, table prefixes, currency)
 * and then makes the data module, TFonkDB on its connection and TFonk. TearDown removes them in
 * reverse order before ending the program. Tests reach the database through conn() and rows(), and
 * the scripted dialogs keep the messages the forms show.
 */
#pragma once
// A program folder with a main Access database holding the settings form's and the lookups' real
// tables (taken from the schema source and created through the database check's own statement
// builders), the data module and the query service on it, and scripted dialogs.

#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_dizin.h"
#include "data/forms/Fonk.h"
#include "data/forms/frmDbCreate.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SchemaSource.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace ayartest {

class AyarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(prog.path());
        shell::resetEntryPoints();
        shell::resetAyarStore();
        AktifDizin.dir_userDataSirket_Resim = prog.file(QStringLiteral("kullanici/sirket_1_1/resimler/"));
        QDir().mkpath(AktifDizin.dir_iniFile);
        DBConnInfo.Db_Type = QStringLiteral("Access");
        MainTablePrefix = QStringLiteral("qb_");
        SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
        ProgramInfo.paraBirimInfo.ParaBirimID = QStringLiteral("TRY");

        // The data module must exist first. conn() reads its Bagla_AdoMainConnect, which is then
        // given a new Jet file in the data folder, and fonk is made on that same connection.
        data.make();
        testenv::openNewJetFile(*conn(), AktifDizin.dir_veri + QStringLiteral("Pendra4_Data.fdb"));
        fonk.make(conn());
        helpers.make();
    }

    void TearDown() override {
        // The reverse of SetUp's order: helpers and fonk go before the data module that owns the
        // connection fonk was made on.
        helpers.reset();
        fonk.reset();
        data.reset();
        shell::resetEntryPoints();
        shell::resetAyarStore();
        testenv::endProgram();
    }

    platform::db::Connection* conn() const { return data->Bagla_AdoMainConnect; }

    // Creates the named tables of the schema source under their prefix, as the database check does.
    void createTables(const QStringList& names) {
        // Static, so the schema source is parsed once per test process and shared by every later
        // call.
        static const schemasource::Source source =
            schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
        for (const QString& name : names) {
            bool found = false;
            for (const schemasource::Table& t : source.tables) {
                // Names match without regard to case. A name found more than once in the source
                // would be created once per match.
                if (t.name.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                found = true;
                // The table name is the main or company-period prefix plus the source name,
                // upper-cased by asciiUpper. For example, MAILAYAR becomes QB_MAILAYAR, and
                // STOKBIRIMLIST becomes QB_1_1_STOKBIRIMLIST.
                const QString table =
                    verikurulum::asciiUpper((t.main ? MainTablePrefix : SirketDonemTablePrefix) + t.name);
                // The table is created first, then each column is added with its own statement,
                // with its type, default and the database type.
                conn()->execute(verikurulum::createTableSql(table));
                for (const schemasource::Column& c : t.columns)
                    conn()->execute(
                        verikurulum::addColumnSql(table, c.name, c.type, c.defaultValue, DBConnInfo.Db_Type));
            }
            // A name absent from the source fails the test here, not later at a query on a missing
            // table. ASSERT only leaves this helper, so the calling test goes on to its next line.
            ASSERT_TRUE(found) << name.toStdString();
        }
    }

    // Runs a query on the main connection with optional named parameters and returns its rows for
    // the test to inspect.
    platform::db::RecordSet rows(const QString& sql, const platform::db::Params& params = {}) {
        return conn()->executeQuery(sql, params);
    }

    testenv::ProgramFolder prog;
    platform::dialogs::ScriptedDialogs dialogs;
    testenv::ScopedForm<TfrmData> data{frmData};
    testenv::ScopedForm<TFonkDB> fonk{FonkDB};
    testenv::ScopedForm<TFonk> helpers{Fonk};
};

} // namespace ayartest
