#pragma once
// A fresh program folder, scripted dialogs and empty process state for every test of the main
// window; the window is created with that program folder injected.

#include "data/common/KurulumAyar.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/forms/frmAcilisForm.h"
#include "shell/forms/frmAnaForm.h"
#include "tests/support/JetFile.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace shelltest {

inline void writeFile(const QString& fileName, const QByteArray& content) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fileName.toStdString();
    f.write(content);
}

inline QString readFile(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Waits for the condition while events run; false when it did not come within the time-out.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        shell::resetEntryPoints();
        shell::resetAyarStore();
        platform::clock::reset();
        platform::locale::resetFormatSettings();
        platform::process::setInstallationFolderForTests(prog.path());
        // A user who has run the program before: the regional settings are already Turkish, so
        // the start shows no notice. The first start of a new user has tests of its own.
        QFile::remove(platform::registry::storeFileName());
        fnk_SetTurkishLocale();
        platform::locale::resetFormatSettings();
    }

    void TearDown() override {
        form.reset();
        data.reset();
        frmAcilisForm = nullptr;
        shell::destroyAppForms();
        shell::resetEntryPoints();
        shell::resetAyarStore();
        platform::clock::reset();
        kurulum::setFolder({});
        platform::process::setInstallationFolderForTests({});
        platform::locale::resetFormatSettings();
        resetGlobals();
    }

    // The main window (its creation runs FormCreate), then the data module, as the main does.
    void createForms() {
        form.make(prog.path());
        form->setProgramEndHandler([this](int code) { endCodes.append(code); });
        data.make();
    }

    // The main data file as a new, empty database (no password: the installation sets none).
    void createDataFile() { testenv::createJetFile(prog.file("Veri/Pendra4_Data.fdb")); }

    testenv::ProgramFolder prog;
    platform::dialogs::ScriptedDialogs dialogs;
    testenv::ScopedForm<TfrmAnaForm> form{frmAnaForm};
    testenv::ScopedForm<TfrmData> data{frmData};
    QList<int> endCodes;
};

} // namespace shelltest
