// Test main: every binary runs with its own HOME and XDG_CONFIG_HOME so that nothing touches the
// real home folder or the registry stand-in, and with a QApplication on the offscreen platform
// (a QCoreApplication for the tests of what links no widget library).

#ifdef PENDRA_TEST_CORE
#include <QCoreApplication>
#else
#include "data/forms/frmError.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"

#include <QApplication>
#endif
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pendra-home-XXXXXX"));
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

#ifdef PENDRA_TEST_CORE
    QCoreApplication app(argc, argv); // the tests of what links no widget library
#else
    QApplication app(argc, argv);
    // The boxes and the database-error dialog as the programs have them; a test scripts them.
    platform::dialogs::useWidgetDialogs();
    TfrmError::useForDatabaseErrors();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
