// The records the start-up fills (program identity, folder set), the identity file the updater
// reads and the start-up log.

#include "data/common/KurulumAyar.h"
#include "platform/ini/IniFile.h"
#include "shell/StartupError.h"
#include "shell/StartupRecords.h"
#include "shell/StartupSteps.h"
#include "tests/shell/StartupRecordsFixture.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using shelltest::StartupRecords;
using shelltest::useTurkishFormats;

// Reads a file's whole text as UTF-8. A file that cannot be opened gives an empty string, so the
// comparisons after it fail rather than throw.
QString readAll(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// ASSERT_TRUE inside a void helper returns from this helper only. The calling test goes on after a
// failed open.
void writeAll(const QString& fileName, const QByteArray& content) {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// ---- program identity -----------------------------------------------------------------------

TEST_F(StartupRecords, ProgramInfoHoldsThisBuildsIdentity) {
    // fillProgramInfo fills the global ProgramInfo with this build's fixed identity. The caption
    // stays empty, no update is marked as done and the forced minimum version is 0.
    shell::fillProgramInfo();
    EXPECT_EQ(ProgramInfo.programID, "Pendra4");
    EXPECT_DOUBLE_EQ(ProgramInfo.surumid, 4.3);
    EXPECT_EQ(ProgramInfo.surumText, "4.3.56");
    EXPECT_EQ(ProgramInfo.ProgramAdi, "Sorvanta Pendra4");
    EXPECT_EQ(ProgramInfo.sonGuncellemeTarih, "01.11.2025");
    EXPECT_FALSE(ProgramInfo.guncellemeYapildiMi);
    EXPECT_EQ(ProgramInfo.paraBirimInfo.ParaBirimID, "TRY");
    EXPECT_EQ(ProgramInfo.paraBirimInfo.HaneAdi, "TL");
    EXPECT_EQ(ProgramInfo.paraBirimInfo.HaneOndalikAdi, "KRŞ");
    EXPECT_EQ(ProgramInfo.PencereStilId, 1);
    EXPECT_TRUE(ProgramInfo.fullCaption.isEmpty());
    EXPECT_EQ(ProgramInfo.zorunluSonSurumid, 0);
}

TEST_F(StartupRecords, WebRootsComeFromTheInstallationHostOrStayEmpty) {
    shell::fillProgramInfo();
    EXPECT_TRUE(ProgramInfo.urlInfoRoot.isEmpty());
    EXPECT_TRUE(ProgramInfo.urlAPIRoot.isEmpty());

    writeAll(prog.file("kurulum-ayar.ini"), "[kurulum]\nWebSunucu=www.ornek.test/\n");
    shell::fillProgramInfo();
    EXPECT_EQ(ProgramInfo.urlInfoRoot, "https://www.ornek.test/online/quilba/");
    EXPECT_EQ(ProgramInfo.urlAPIRoot, "https://www.ornek.test/api/");
}

TEST_F(StartupRecords, WebHostWithItsOwnSchemeKeepsIt) {
    const struct {
        const char* ayar;
        const char* api;
    } cases[] = {
        {"http://127.0.0.1:8795", "http://127.0.0.1:8795/api/"},
        {"HTTP://yerel.test/", "HTTP://yerel.test/api/"},
        {"https://www.ornek.test", "https://www.ornek.test/api/"},
        {"  www.ornek.test:8443 ", "https://www.ornek.test:8443/api/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ayar);
        writeAll(prog.file("kurulum-ayar.ini"), QByteArray("[kurulum]\nWebSunucu=") + c.ayar + "\n");
        shell::fillProgramInfo();
        EXPECT_EQ(ProgramInfo.urlAPIRoot, c.api);
    }
}

// ---- folder record --------------------------------------------------------------------------

TEST_F(StartupRecords, FolderRecordNamesEveryFolderFromTheProgramFolder) {
    // Given without the trailing separator: the record adds it.
    QString root = prog.path();
    root.chop(1);
    shell::fillFolderRecord(root);
    const QString r = prog.path();
    // Every folder is the root plus a fixed relative path, except the backup folder, which sits
    // under the user's home folder.
    const tfAktifDizin& d = AktifDizin;
    EXPECT_EQ(d.dir_Root, r);
    EXPECT_EQ(d.dir_veri, r + "Veri/");
    EXPECT_EQ(d.dir_appdata, r + "app-data/");
    EXPECT_EQ(d.dir_langfileDir, r + "app-data/language/");
    EXPECT_EQ(d.dir_langfileName, r + "app-data/language/lang-default.lng");
    EXPECT_EQ(d.dir_startPage, r + "app-data/home-page/");
    EXPECT_EQ(d.dir_Library, r + "app-data/library/");
    EXPECT_EQ(d.dir_Skin, r + "app-data/Skin/");
    EXPECT_EQ(d.dir_Yazdir, r + "yazdir/");
    EXPECT_EQ(d.dir_dbYedek, QDir::homePath() + "/SorvantaDB/Quilba/");
    EXPECT_EQ(d.dir_userData, r + "user-files/");
    EXPECT_EQ(d.dir_userDataSirket, d.dir_userData); // until the login
    EXPECT_EQ(d.dir_iniFile, r + "user-files/ini/");
    EXPECT_EQ(d.dir_iniFileMain, r + "user-files/ini/quilba-ayar.ini");
    EXPECT_EQ(d.dir_efaturaData, r + "Veri/e-fatura-Data/");
    EXPECT_EQ(d.dir_Download, r + "user-files/download/");
    EXPECT_EQ(d.dir_Temp, r + "user-files/temp/");

    // The per-company folders of the record stay empty until a session fills them.
    for (const QString& perSession :
         {d.dir_userDataSirket_Resim, d.dir_userDataSirket_efatura, d.dir_userDataSirket_efatura_gelen,
          d.dir_userDataSirket_efatura_giden, d.dir_userDataSirket_dosyalar, d.dir_userDataSirket_download,
          d.dir_userDataSirket_temp, d.dir_appdataSirket, d.dir_appdataSkin, d.dir_appdataSkin_edonusum})
        EXPECT_TRUE(perSession.isEmpty()) << perSession.toStdString();
}

// createStartFolders makes every folder startFolders() lists, plus the start page's "data/" folder
// and the backup folder. The library folder, the skin folder and the main ini file are only named
// in the record and are not created here. A second call finds everything in place.
TEST_F(StartupRecords, StartFoldersAreCreatedAndTheNamedOnlyOnesAreNot) {
    shell::fillFolderRecord(prog.path());
    shell::createStartFolders();
    for (const QString& folder : shell::startFolders())
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(AktifDizin.dir_startPage + "data/").isDir());
    EXPECT_TRUE(QFileInfo(AktifDizin.dir_dbYedek).isDir());
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_Library));
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_Skin));
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_iniFileMain));

    // A second start finds them and changes nothing.
    EXPECT_NO_THROW(shell::createStartFolders());
}

// A plain file called "Veri" blocks the data folder, so createStartFolders throws a StartupError.
// Its message begins with "Klasör oluşturulamadı:" and a CR, then names the folder.
TEST_F(StartupRecords, AFolderThatCannotBeMadeStopsTheStartWithItsName) {
    // A plain file where the program folder's data folder should go (root can't write there either).
    writeAll(prog.file("Veri"), "not a folder");
    shell::fillFolderRecord(prog.path());
    try {
        shell::createStartFolders();
        FAIL() << "expected a StartupError";
    } catch (const shell::StartupError& e) {
        EXPECT_TRUE(e.message().startsWith("Klasör oluşturulamadı:\r")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Veri")) << e.message().toStdString();
    }
}

// HOME is set to a plain file before fillFolderRecord, which builds the backup path from the home
// folder. The backup folder then cannot be made, yet the start goes on and the other folders are
// still created. HOME is restored before the check.
TEST_F(StartupRecords, AnUnusableBackupFolderDoesNotStopTheStart) {
    const QByteArray home = qgetenv("HOME");
    writeAll(prog.file("home-file"), "x");
    qputenv("HOME", prog.file("home-file").toLocal8Bit());
    shell::fillFolderRecord(prog.path());
    EXPECT_NO_THROW(shell::createStartFolders());
    qputenv("HOME", home);
    EXPECT_TRUE(QFileInfo(AktifDizin.dir_Temp).isDir());
}

// ---- app-ayar.ini ---------------------------------------------------------------------------

class AppAyarIni : public StartupRecords {
protected:
    // Turkish formats are set so the version is written with a decimal comma. The identity and
    // folder records are filled, and the connection record is an Access, non-client one with the
    // table prefix "qb_".
    void SetUp() override {
        StartupRecords::SetUp();
        useTurkishFormats();
        shell::fillProgramInfo();
        shell::fillFolderRecord(prog.path());
        DBConnInfo.Db_Type = "Access";
        DBConnInfo.tabloAdi_Main = "qb_";
        DBConnInfo.isClient = false;
    }
};

// writeAppAyarIni writes two sections, with five keys and three keys, in a fixed order. Version
// 4.3 is written as "4,3" under Turkish formats, and a false isclient as "0".
TEST_F(AppAyarIni, HoldsExactlyTheEightValues) {
    shell::writeAppAyarIni();
    EXPECT_EQ(shell::appAyarIniFileName(), prog.file("app-ayar.ini"));
    const QString text = readAll(prog.file("app-ayar.ini"));
    EXPECT_TRUE(text.contains("surumid=4,3")) << text.toStdString();

    const platform::ini::IniFile ini(prog.file("app-ayar.ini"));
    EXPECT_EQ(ini.sections(), QStringList({"app-info", "baglanti"}));
    EXPECT_EQ(ini.keys("app-info"),
              QStringList({"programid", "programadi", "surumid", "surumText", "songuncellemet"}));
    EXPECT_EQ(ini.keys("baglanti"), QStringList({"dbtype", "isclient", "tbl"}));
    EXPECT_EQ(ini.readString("app-info", "programid"), "Pendra4");
    EXPECT_EQ(ini.readString("app-info", "programadi"), "Sorvanta Pendra4");
    EXPECT_EQ(ini.readString("app-info", "surumid"), "4,3");
    EXPECT_EQ(ini.readString("app-info", "surumText"), "4.3.56");
    EXPECT_EQ(ini.readString("app-info", "songuncellemet"), "01.11.2025");
    EXPECT_EQ(ini.readString("baglanti", "dbtype"), "Access");
    EXPECT_EQ(ini.readString("baglanti", "isclient"), "0");
    EXPECT_EQ(ini.readString("baglanti", "tbl"), "qb_");
}

// Sections and keys it does not own survive, while its own values overwrite the old ones:
// programid "Eski" is replaced, dbtype "msSQL" becomes "Access", isclient 1 becomes 0, and tbl is
// added. A second write gives the same text byte for byte.
TEST_F(AppAyarIni, KeepsOtherSectionsAndKeysAndRewritesTheSameValues) {
    writeAll(prog.file("app-ayar.ini"), "[app-info]\nprogramid=Eski\nkurulumtarihi=01.01.2020\n"
                                        "[guncelleme]\nsonkontrol=12.12.2024\n"
                                        "[baglanti]\ndbtype=msSQL\nisclient=1\n");
    shell::writeAppAyarIni();
    const platform::ini::IniFile ini(prog.file("app-ayar.ini"));
    EXPECT_EQ(ini.readString("app-info", "programid"), "Pendra4");
    EXPECT_EQ(ini.readString("app-info", "kurulumtarihi"), "01.01.2020");
    EXPECT_EQ(ini.readString("guncelleme", "sonkontrol"), "12.12.2024");
    EXPECT_EQ(ini.readString("baglanti", "dbtype"), "Access");
    EXPECT_EQ(ini.readString("baglanti", "isclient"), "0");
    EXPECT_EQ(ini.readString("baglanti", "tbl"), "qb_");

    const QString first = readAll(prog.file("app-ayar.ini"));
    shell::writeAppAyarIni();
    EXPECT_EQ(readAll(prog.file("app-ayar.ini")), first);
}

// writeAppAyarIni also takes an explicit target. A path under a plain file cannot be written, and
// the StartupError names the file.
TEST_F(AppAyarIni, AFileThatCannotBeWrittenIsAStartupErrorNamingIt) {
    writeAll(prog.file("dosya"), "x");
    const QString target = prog.file("dosya/app-ayar.ini");
    try {
        shell::writeAppAyarIni(target);
        FAIL() << "expected a StartupError";
    } catch (const shell::StartupError& e) {
        EXPECT_TRUE(e.message().contains("app-ayar.ini")) << e.message().toStdString();
    }
}

// ---- start-up log ------------------------------------------------------------------------------

TEST(StartupLog, CallsThePresentStepWithItsArgumentsAndNamesTheMissingOne) {
    // StartupLog::call runs a present step with the given arguments and returns true. An empty
    // std::function is not called; call returns false and logs one "EKSİK ADIM:" line with the
    // step's name and what was not done.
    shell::StartupLog log;
    std::function<void(const QString&, int)> step;
    const shell::MissingStep missing = {"frmÖrnek.btnAdım", "örnek yapılmadı"};

    EXPECT_FALSE(log.call(step, missing, QStringLiteral("a"), 1));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "EKSİK ADIM: frmÖrnek.btnAdım bu derlemede yok; örnek yapılmadı");

    QStringList seen;
    step = [&](const QString& text, int n) { seen << text + QString::number(n); };
    EXPECT_TRUE(log.call(step, missing, QStringLiteral("b"), 2));
    EXPECT_EQ(seen, QStringList{"b2"});
    EXPECT_EQ(log.lines().size(), 1); // a step that ran adds no line of its own
}

} // namespace
