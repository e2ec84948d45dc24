// The menu's list of screens still to come against the forms the program really creates at
// start-up: a screen whose form the program now makes must open from its menu ids, so it may not
// stay on the list. One test per binary: the program's set-up leaves its globals behind.

#include "app/AppSetup.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/MenuTablosu.h"
#include "tests/shell/forms/ShellFixture.h"

namespace {

class MenuNotYetList : public shelltest::ShellFixture {};

TEST_F(MenuNotYetList, NoScreenThatTheProgramBuildsIsStillOnIt) {
    appsetup::createForms(prog.path());
    appsetup::fillEntryPoints();
    // The set-up is the program's own: its main window and the screens the menu already opens.
    ASSERT_NE(shell::findAppForm(QStringLiteral("frmAnaForm")), nullptr);
    ASSERT_NE(shell::findAppForm(QStringLiteral("frmCariHareket")), nullptr);

    for (const menutablosu::HenuzYokEkran& e : menutablosu::henuzYokListesi()) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(shell::findAppForm(QString::fromLatin1(e.form)), nullptr)
            << "the program creates " << e.form << ": open it from menu id " << e.id
            << " and take the id off the list of screens still to come";
        EXPECT_FALSE(shell::entryPoints().menuActions.contains(e.id));
    }
}

} // namespace
