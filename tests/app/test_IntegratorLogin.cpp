// The start-up step that waits for the integrator: the program's entry-point table arms the
// client module's login timer, which then logs the company in once (tests/einvoice).

#include "app/AppSetup.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "shell/EntryPoints.h"
#include "tests/support/ScopedForm.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(IntegratorLoginEntry, TheStartUpArmsTheLoginTimer) {
    shell::resetEntryPoints();
    appsetup::fillEntryPoints();
    testenv::ScopedForm<TfrmEDM_EFaturaFonk> fonk{frmEDM_EFaturaFonk};
    fonk.make();
    ASSERT_TRUE(shell::entryPoints().startIntegratorLogin);
    EXPECT_FALSE(fonk->tmrLoginEDM->isActive());
    shell::entryPoints().startIntegratorLogin();
    EXPECT_TRUE(fonk->tmrLoginEDM->isActive());
    EXPECT_EQ(fonk->tmrLoginEDM->interval(), 1000);
    fonk.reset();
    shell::resetEntryPoints();
}

} // namespace
