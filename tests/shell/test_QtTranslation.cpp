// Qt's own windows in the program's language: Qt's Turkish catalogue from the program folder (as
// the stage ships it) or from the system, and the language of Qt's windows for each language file.

#include "shell/QtTranslation.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

#include <gtest/gtest.h>

namespace {

// A text from Qt's file dialog. Comparing it with its English source shows whether a Turkish
// catalogue is in use.
QString lookIn() {
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

class QtTranslation : public ::testing::Test {
protected:
    // Loading "en" with no folder after each test puts Qt's windows back into English for the
    // tests that follow.
    void TearDown() override { shell::loadQtTranslation({}, QStringLiteral("en")); }
    testenv::ProgramFolder prog;
};

// loadQtTranslation returns the path of the catalogue it installed. That is the system one when
// the program folder has none, and the program folder's translations/qtbase_tr.qm once that
// exists. English or a language without a catalogue returns an empty string and removes the
// earlier catalogue.
TEST_F(QtTranslation, TheProgramFoldersCatalogueComesFirstThenTheSystems) {
    const QString system =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_tr.qm");
    ASSERT_TRUE(QFile::exists(system)) << "qt6-translations-l10n is installed by scripts/install-deps.sh";

    EXPECT_EQ(shell::loadQtTranslation(prog.path(), QStringLiteral("tr")), system);
    const QString turkish = lookIn();
    EXPECT_NE(turkish, QStringLiteral("Look in:"));

    QDir().mkpath(prog.file(QStringLiteral("translations")));
    ASSERT_TRUE(QFile::copy(system, prog.file(QStringLiteral("translations/qtbase_tr.qm"))));
    // Compared as canonical paths, so only the file must match, not how its path is spelled.
    EXPECT_EQ(QFileInfo(shell::loadQtTranslation(prog.path(), QStringLiteral("tr"))).canonicalFilePath(),
              QFileInfo(prog.file(QStringLiteral("translations/qtbase_tr.qm"))).canonicalFilePath());
    EXPECT_EQ(lookIn(), turkish) << "one catalogue in use, not two";

    EXPECT_EQ(shell::loadQtTranslation(prog.path(), QStringLiteral("en")), QString());
    EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
    EXPECT_EQ(shell::loadQtTranslation(prog.path(), QStringLiteral("xx")), QString()); // none: English
    EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
}

// qtLanguageOf maps a language file's name to Qt's language. The default, Turkish and lang-az
// files give "tr", and only the English file gives "en".
TEST_F(QtTranslation, EachLanguageFileGivesQtsWindowsTheirLanguage) {
    struct Case {
        const char* file;
        const char* language;
    };
    for (const Case& c : {Case{"lang-default.lng", "tr"}, Case{"lang-tr.lng", "tr"},
                          Case{"lang-en.lng", "en"}, Case{"lang-az.lng", "tr"}})
        EXPECT_EQ(shell::qtLanguageOf(QString::fromLatin1(c.file)), QString::fromLatin1(c.language))
            << c.file;
}

} // namespace
