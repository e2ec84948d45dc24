#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::registry::Registry;
using platform::registry::RootKey;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(platform::registry::storeFileName()); }
};

TEST_F(RegistryTest, StoreLivesUnderTheUsersConfigFolder) {
    EXPECT_EQ(platform::registry::storeFileName(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/Sorvanta/registry.ini");
}

TEST_F(RegistryTest, OpenKeyCreatesOnlyWhenAsked) {
    Registry reg;
    EXPECT_FALSE(reg.openKey("SOFTWARE\\Sorvanta\\Pendra4", false));
    // A failed open without create must not even write the store file.
    EXPECT_FALSE(QFile::exists(platform::registry::storeFileName()));
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Sorvanta\\Pendra4", true));
    EXPECT_EQ(reg.readString(""), ""); // a new key has no default value
    EXPECT_FALSE(reg.valueExists(""));

    Registry other;
    EXPECT_TRUE(other.keyExists("software\\SORVANTA\\pendra4")); // paths ignore case
    EXPECT_TRUE(other.keyExists("\\Software\\Sorvanta\\"));      // a parent exists with its child
    // The prefix check is per path element, so Pendra does not match Pendra4.
    EXPECT_FALSE(other.keyExists("Software\\Sorvanta\\Pendra")); // a prefix of a name is not a key
}

TEST_F(RegistryTest, ValuesRoundTripAndIgnoreCase) {
    Registry reg;
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Sorvanta\\Pendra4", true));
    reg.writeString("", "/opt/Sorvanta/Pendra4"); // the key's default value
    reg.writeString("Ünvan", "Çağ İş");
    reg.writeInteger("Sayi", 11000);

    Registry again;
    ASSERT_TRUE(again.openKey("software\\sorvanta\\PENDRA4", false));
    EXPECT_EQ(again.readString(""), "/opt/Sorvanta/Pendra4");
    EXPECT_EQ(again.readString("ünvan"), "Çağ İş");
    EXPECT_EQ(again.readInteger("SAYI"), 11000);
    // A value stored as text reads as 0 through readInteger.
    EXPECT_EQ(again.readInteger("Ünvan"), 0);
    EXPECT_TRUE(again.valueExists(""));
    EXPECT_FALSE(again.valueExists("Yok"));
}

TEST_F(RegistryTest, RelativePathsFollowTheOpenKey) {
    Registry reg;
    ASSERT_TRUE(reg.openKey("Software\\Sorvanta", true));
    ASSERT_TRUE(reg.openKey("Pendra4", true));
    EXPECT_EQ(reg.currentPath(), "Software\\Sorvanta\\Pendra4");
    ASSERT_TRUE(reg.openKey("\\Control Panel", true)); // absolute again
    EXPECT_EQ(reg.currentPath(), "Control Panel");
    // After closeKey, a relative path starts from the root again.
    reg.closeKey();
    ASSERT_TRUE(reg.openKey("Software", false));
    EXPECT_EQ(reg.currentPath(), "Software");
}

TEST_F(RegistryTest, LocalMachineIsSeparateFromTheUser) {
    const QString path = "SOFTWARE\\Microsoft\\Internet Explorer\\MAIN";
    Registry machine(RootKey::LocalMachine);
    ASSERT_TRUE(machine.openKey(path, true));
    machine.writeInteger("Pendra4", 1);
    Registry user(RootKey::CurrentUser);
    EXPECT_FALSE(user.openKey(path, false));
    ASSERT_TRUE(user.openKey(path, true));
    user.writeInteger("Pendra4", 2);

    Registry m2(RootKey::LocalMachine);
    ASSERT_TRUE(m2.openKey(path, false));
    EXPECT_EQ(m2.readInteger("Pendra4"), 1);
    const platform::ini::IniFile store(platform::registry::storeFileName());
    EXPECT_EQ(store.readInteger("HKLM\\" + path, "Pendra4"), 1);
    EXPECT_EQ(store.readInteger(path, "Pendra4"), 2);
}

} // namespace
