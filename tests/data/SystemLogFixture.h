/*
 * Gives each event-log test a program started in its own folder, a new data module and the
 * settings-database form's system database, with the clock pinned to one moment. SetUp runs in
 * that order and TearDown undoes it in reverse. A test calls openSession after SetUp to point the
 * data module's user, company and period queries at a separate Jet file. rows() then reads the
 * system database through its own connection.
 */
#pragma once
// The event-log tests' folder: the event-log file made as the program makes it, a fixed clock, the
// session's rows as the login leaves them open, and the rows the file then holds.

#include "data/common/KurulumAyar.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace systemlogtest {

using platform::db::Connection;
using platform::db::Query;

// The one moment the clock returns, so logged times can be compared exactly.
inline const QDateTime kNow(QDate(2031, 5, 6), QTime(14, 35, 12));

class SystemLog : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        m_data.make();
        TfrmCreateAyarDB().btnCreateSystemACC();
        platform::clock::setNow([] { return kNow; });
    }
    // Reverse of SetUp: the clock is released first and the data module freed before the program's
    // globals end.
    void TearDown() override {
        platform::clock::reset();
        m_data.reset();
        testenv::endProgram();
    }

    // The session's rows as the login leaves them open in the data module.
    void openSession(int userId, int sirketId, int donemId) {
        // The session rows live in their own file, apart from the system database that rows()
        // reads.
        testenv::openNewJetFile(m_session, m_prog.file(QStringLiteral("Veri/oturum.fdb")));
        m_session.execute(
            QStringLiteral("CREATE TABLE KULLANICI (KULLANICIID integer, KULLANICIADI VarChar(50))"));
        m_session.execute(QStringLiteral("CREATE TABLE SIRKETKARTI (SIRKETID integer)"));
        m_session.execute(QStringLiteral("CREATE TABLE SIRKETDONEM (DONEMID integer)"));
        m_session.execute(QStringLiteral("INSERT INTO KULLANICI VALUES (%1, 'ayse')").arg(userId));
        m_session.execute(QStringLiteral("INSERT INTO SIRKETKARTI VALUES (%1)").arg(sirketId));
        m_session.execute(QStringLiteral("INSERT INTO SIRKETDONEM VALUES (%1)").arg(donemId));
        // Each pair is a data-module query and the one-row table it is pointed at.
        for (auto [query, table] :
             {std::pair{frmData->AKtifUser, "KULLANICI"}, std::pair{frmData->AktifSirket, "SIRKETKARTI"},
              std::pair{frmData->AktifDonemList, "SIRKETDONEM"}}) {
            query->setConnection(&m_session);
            query->setSql(QStringLiteral("Select * from ") + QLatin1String(table));
            query->open();
        }
    }

    // Builds a new connection on each call; ordering by LOGID keeps row indexes stable between
    // calls.
    platform::db::RecordSet rows() {
        Connection conn;
        conn.setConnectionString(frmData->fnk_connStrSystemDb());
        conn.open();
        return conn.executeQuery(QStringLiteral("select * from system_log order by LOGID"));
    }

    testenv::ProgramFolder m_prog;
    // Bound to the global frmData: made in SetUp, reset in TearDown.
    testenv::ScopedForm<TfrmData> m_data{frmData};
    Connection m_session;
    platform::dialogs::ScriptedDialogs m_dialogs;
};

} // namespace systemlogtest
