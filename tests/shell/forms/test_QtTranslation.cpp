// Qt's own windows follow the settings form's language choice.

#include "platform/process/Process.h"
#include "shell/QtTranslation.h"
#include "shell/forms/frmAyarlar.h"
#include "tests/shell/forms/AyarTestEnv.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The lookup goes through the installed translators. With no translation loaded it returns the
// English source text "Look in:".
QString lookIn() {
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

class QtTranslation : public ayartest::AyarFixture {
protected:
    // Going back to "en" with no folder and clearing the installation folder keeps later tests
    // from inheriting the Turkish translator.
    void TearDown() override {
        shell::loadQtTranslation({}, QStringLiteral("en"));
        platform::process::setInstallationFolderForTests({});
        AyarFixture::TearDown();
    }
};

TEST_F(QtTranslation, TheSettingsFormsLanguageChoiceSwitchesQtsWindowsToo) {
    createTables({"MAILAYAR", "KODLAR", "STOKBIRIMLIST"});
    // The installation folder is set so the translation loader looks under the test's program
    // folder.
    platform::process::setInstallationFolderForTests(prog.path());
    shell::loadQtTranslation(prog.path(), QStringLiteral("tr"));
    // The Turkish text is captured rather than written out, then compared after switching back to
    // index 0.
    const QString turkish = lookIn();
    TFrmAyarlar form;
    form.show();
    form.cbProgramLanguage->setCurrentIndex(1); // English
    EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
    form.cbProgramLanguage->setCurrentIndex(0);
    EXPECT_EQ(lookIn(), turkish);
}

} // namespace
