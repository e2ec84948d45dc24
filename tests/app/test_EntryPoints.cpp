// The program's set-up fills every slot of the entry-point table, and the check it runs names a
// slot that stayed empty.

#include "app/AppSetup.h"
#include "shell/EntryPoints.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryPoints, TheStartUpFillsEverySlot) {
    shell::resetEntryPoints();
    ASSERT_NO_THROW(appsetup::fillEntryPoints());
    EXPECT_EQ(shell::emptySlots(shell::entryPoints()), QStringList{});
    EXPECT_FALSE(shell::entryPoints().menuActions.empty());
    shell::resetEntryPoints();
}

TEST(EntryPoints, TheCheckNamesEachEmptySlot) {
    shell::EntryPoints table;
    const QStringList all = shell::emptySlots(table);
    EXPECT_EQ(all.size(), 28);
    EXPECT_EQ(all.first(), QStringLiteral("ayarYukle"));
    EXPECT_TRUE(all.contains(QStringLiteral("efaturaUserBagla")));
    table.loginFormAc = [](const QString&) { return QString(); };
    table.efaturaDurumTXT = [](const QString&) { return ttStatuText{}; };
    const QStringList rest = shell::emptySlots(table);
    EXPECT_EQ(rest.size(), 26);
    EXPECT_FALSE(rest.contains(QStringLiteral("loginFormAc")));
    EXPECT_FALSE(rest.contains(QStringLiteral("efaturaDurumTXT")));
}

} // namespace
