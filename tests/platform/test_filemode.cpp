// Modes of what the program creates: owner-only, or shared with the group when the folder is
// shared, whatever the umask; existing files keep theirs. A file published complete or not at all.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/files/FileMode.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "tests/support/StatementFaults.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::db::Connection;

mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 07777;
    return st.st_mode & 0777;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The umask is process-wide: each case sets its own and the old one comes back.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

QString jetString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=gizli");
}

class FileModeTest : public ::testing::Test {
protected:
    // Creates a folder `name` in the test folder with the given mode.
    QString folder(const char* name, mode_t mode) {
        const QString path = m_root.file(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path));
        setMode(path, mode);
        return path + QLatin1Char('/');
    }
    testenv::ProgramFolder m_root;
};

TEST_F(FileModeTest, EveryCreatorGivesTheModeOfTheFolderWhateverTheUmask) {
    struct Case {
        mode_t folderMode;
        mode_t umask;
        mode_t expectedFile;
        mode_t expectedFolder;
    };
    const Case cases[] = {
        {0755, 022, 0600, 0700}, // an ordinary folder: nobody else reads the books
        {0700, 000, 0600, 0700}, // an open umask widens nothing
        {0775, 022, 0660, 0770}, // an office folder shared on purpose: the group keeps working
        {0770, 077, 0660, 0770}, // a tight umask does not lock the group out of a shared folder
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const QString dir = folder(QByteArray("k" + QByteArray::number(n++)).constData(), c.folderMode);
        const UmaskScope mask(c.umask);

        ASSERT_TRUE(platform::files::createNewFile(dir + QStringLiteral("bos.dat")));
        EXPECT_EQ(modeOf(dir + QStringLiteral("bos.dat")), c.expectedFile);

        ASSERT_TRUE(platform::files::writeAtomically(dir + QStringLiteral("iz.xml"), "<a/>"));
        EXPECT_EQ(modeOf(dir + QStringLiteral("iz.xml")), c.expectedFile);

        platform::ini::IniFile(dir + QStringLiteral("ayar.ini"))
            .writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
        EXPECT_EQ(modeOf(dir + QStringLiteral("ayar.ini")), c.expectedFile);

        Connection::createJetDatabase(jetString(dir + QStringLiteral("veri.fdb")));
        EXPECT_EQ(modeOf(dir + QStringLiteral("veri.fdb")), c.expectedFile);
        // SQLite gives its journal the mode of the database file: written to, it stays private.
        Connection conn;
        conn.setConnectionString(jetString(dir + QStringLiteral("veri.fdb")));
        conn.open();
        conn.execute(QStringLiteral("CREATE TABLE T (A integer)"));
        conn.close();
        EXPECT_EQ(modeOf(dir + QStringLiteral("veri.fdb")), c.expectedFile);

        ASSERT_TRUE(platform::files::makePath(dir + QStringLiteral("Veri/Yedek")));
        EXPECT_EQ(modeOf(dir + QStringLiteral("Veri")), c.expectedFolder);
        EXPECT_EQ(modeOf(dir + QStringLiteral("Veri/Yedek")), c.expectedFolder);
    }
}

TEST_F(FileModeTest, AnExistingFileKeepsItsModeWhenItIsRewritten) {
    const QString dir = folder("ortak", 0775);
    const UmaskScope mask(022);
    for (const mode_t mode : {mode_t(0644), mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(mode);
        const QString ini = dir + QStringLiteral("var.ini");
        QFile::remove(ini);
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[A]\r\nb=1\r\n");
        }
        setMode(ini, mode);
        platform::ini::IniFile(ini).writeString(QStringLiteral("A"), QStringLiteral("b"),
                                                QStringLiteral("2"));
        EXPECT_EQ(platform::ini::IniFile(ini).readString(QStringLiteral("A"), QStringLiteral("b"), {}),
                  QStringLiteral("2"));
        EXPECT_EQ(modeOf(ini), mode); // neither widened nor narrowed
    }
    // An existing file is never created again.
    EXPECT_FALSE(platform::files::createNewFile(dir + QStringLiteral("var.ini")));
    EXPECT_EQ(modeOf(dir + QStringLiteral("var.ini")), mode_t(0640));
}

TEST_F(FileModeTest, TheRegistryStoreIsPrivate) {
    const UmaskScope mask(022);
    platform::registry::Registry reg;
    ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Sorvanta\\Sinama"), true));
    reg.writeString(QStringLiteral("A"), QStringLiteral("b"));
    const QString store = platform::registry::storeFileName();
    EXPECT_EQ(modeOf(store), mode_t(0600));
}

TEST_F(FileModeTest, APublishedFileNeverReplacesOneThatAppearedMeanwhile) {
    const QString dir = folder("yayin", 0700);
    const QString target = dir + QStringLiteral("hedef.fdb");
    const QString pending = platform::files::pendingName(target);
    EXPECT_TRUE(pending.startsWith(target));
    {
        QFile f(pending);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ilk");
    }
    bool exists = true;
    ASSERT_TRUE(platform::files::publishNew(pending, target, &exists));
    EXPECT_FALSE(exists);
    EXPECT_FALSE(QFile::exists(pending));

    {
        QFile f(pending);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ikinci");
    }
    EXPECT_FALSE(platform::files::publishNew(pending, target, &exists));
    EXPECT_TRUE(exists);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ilk"));

    // A second creator of a Jet file is refused, the first file stays as it was.
    const QString db = dir + QStringLiteral("iki.fdb");
    Connection::createJetDatabase(jetString(db));
    EXPECT_THROW(Connection::createJetDatabase(jetString(db)), platform::db::DbError);
    Connection conn;
    conn.setConnectionString(jetString(db));
    EXPECT_NO_THROW(conn.open());
}

TEST_F(FileModeTest, OnlyPendingFilesOfEndedProcessesAreRemoved) {
    const QString dir = folder("artik", 0700);
    const QString target = dir + QStringLiteral("Pendra4_Data.fdb");
    // A pid that cannot run: above the kernel's limit.
    const QString dead = target + QStringLiteral(".2147483646.yeni");
    const QString own = platform::files::pendingName(target);
    const QStringList files = {dead, dead + QStringLiteral("-journal"), own, target,
                               dir + QStringLiteral("Pendra4_Data.fdb.yedek")};
    for (const QString& name : files) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::files::removeStalePending(target);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_FALSE(QFile::exists(dead + QStringLiteral("-journal")));
    EXPECT_TRUE(QFile::exists(own)); // this process still runs
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("Pendra4_Data.fdb.yedek")));
}

TEST(ConnectionFaultSeam, TheNthStatementFailsAndOnlyThatOne) {
    testenv::ProgramFolder root;
    const QString db = root.file(QStringLiteral("ariza.fdb"));
    Connection::createJetDatabase(jetString(db));
    Connection conn;
    conn.setConnectionString(jetString(db));
    conn.open();
    conn.execute(QStringLiteral("CREATE TABLE T (A integer)"));

    const qint64 before = testenv::statementsRun();
    testenv::failNthStatement(3);
    EXPECT_NO_THROW(conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (1)")));
    EXPECT_NO_THROW(conn.executeQuery(QStringLiteral("SELECT * FROM T")));
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (2)")), platform::db::DbError);
    EXPECT_NO_THROW(conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (3)")));
    EXPECT_EQ(testenv::statementsRun() - before, 4);

    // The failed statement did not run.
    const auto rows = conn.executeQuery(QStringLiteral("SELECT A FROM T ORDER BY A"));
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0].value(0).toInt(), 1);
    EXPECT_EQ(rows.rows[1].value(0).toInt(), 3);

    testenv::failNthStatement(1);
    testenv::failNthStatement(0); // switched off before it fired
    EXPECT_NO_THROW(conn.executeQuery(QStringLiteral("SELECT * FROM T")));
}

} // namespace
