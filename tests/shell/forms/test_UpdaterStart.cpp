// Starting the updater from the status bar: the question (only "Evet" goes on), the absolute path
// of Gorvalin in the program folder, a clear message when it is missing, and a running copy ended
// before the new one starts. The fake Gorvalin is a copy of this test binary: started with the
// marker variable set it writes how it was started and waits to be ended.

#include "tests/shell/forms/ShellFixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* kMarkerVariable = "PENDRA_FAKE_GORVALIN_MARKER";

// Runs before main in every process of this binary; only a fake Gorvalin has the variable.
const bool kRunningAsFakeGorvalin = [] {
    const char* marker = std::getenv(kMarkerVariable);
    if (marker == nullptr || *marker == '\0')
        return false;
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0)
        exe[n] = '\0';
    char cwd[4096] = {};
    if (getcwd(cwd, sizeof cwd) == nullptr)
        cwd[0] = '\0';
    const std::string tmp = std::string(marker) + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "%s\n%s\n%ld\n", exe, cwd, static_cast<long>(getpid()));
        std::fclose(f);
        std::rename(tmp.c_str(), marker); // appears whole
    }
    for (;;)
        pause(); // until ended
    return true;
}();

struct Marker {
    QString exe;
    QString cwd;
    qint64 pid = 0;
};

Marker readMarker(const QString& fileName) {
    const QStringList lines = shelltest::readFile(fileName).split('\n');
    Marker m;
    if (lines.size() >= 3) {
        m.exe = lines[0];
        m.cwd = lines[1];
        m.pid = lines[2].toLongLong();
    }
    return m;
}

class UpdaterStart : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        createForms();
        dialogs.records.clear();
    }

    void TearDown() override {
        qunsetenv(kMarkerVariable);
        for (qint64 pid : started)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        ShellFixture::TearDown();
    }

    QString gorvalin() const { return prog.file("Gorvalin"); }

    void installFakeGorvalin() {
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), gorvalin()));
        QFile::setPermissions(gorvalin(), QFile::permissions(gorvalin()) | QFile::ExeOwner | QFile::ExeUser);
    }

    QList<qint64> started;
};

TEST_F(UpdaterStart, StartsOnlyWhenAnsweredEvet) {
    installFakeGorvalin();
    const QString marker = prog.file("started.txt");
    qputenv(kMarkerVariable, marker.toLocal8Bit());
    for (const QList<int>& answers : {QList<int>{7}, QList<int>{}}) {
        dialogs.records.clear();
        for (int a : answers)
            dialogs.answers.enqueue(a);
        EXPECT_FALSE(form->lbldurumappClick());
        ASSERT_EQ(dialogs.records.size(), 1) << "only the question";
        EXPECT_EQ(dialogs.records[0].text,
                  "Güncelleme programı açılacak.\rİşleme devam etmek istiyor musunuz?\r");
        EXPECT_EQ(dialogs.records[0].captions, QStringList({"Evet", "Hayır"}));
    }
    EXPECT_FALSE(platform::process::isRunning(gorvalin()));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(UpdaterStart, MissingGorvalinSaysSoClearly) {
    dialogs.answers.enqueue(6);
    EXPECT_FALSE(form->lbldurumappClick());
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "Güncelleme programı bulunamadı:\r" + QDir::toNativeSeparators(gorvalin()));
    EXPECT_EQ(dialogs.records[1].type, platform::dialogs::DialogType::Error);
}

TEST_F(UpdaterStart, EndsARunningCopyThenStartsGorvalinByItsAbsolutePath) {
    installFakeGorvalin();

    // A copy already runs.
    const QString firstMarker = prog.file("first.txt");
    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kMarkerVariable, firstMarker);
    running.setProcessEnvironment(env);
    running.start(gorvalin(), {});
    ASSERT_TRUE(running.waitForStarted(10000));
    started << running.processId();
    ASSERT_TRUE(shelltest::waitUntil([&] { return QFileInfo::exists(firstMarker); }));
    ASSERT_TRUE(platform::process::isRunning(gorvalin()));

    // The click on the build label, answered "Evet".
    const QString secondMarker = prog.file("second.txt");
    qputenv(kMarkerVariable, secondMarker.toLocal8Bit());
    dialogs.answers.enqueue(6);
    const QPoint centre = form->lblBuildName->rect().center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, form->lblBuildName->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->lblBuildName, &release);

    EXPECT_TRUE(running.waitForFinished(10000)) << "the running copy is ended first";
    ASSERT_TRUE(shelltest::waitUntil([&] { return QFileInfo::exists(secondMarker); }));
    const Marker second = readMarker(secondMarker);
    started << second.pid;
    EXPECT_NE(second.pid, running.processId());
    EXPECT_EQ(second.exe, gorvalin());
    EXPECT_EQ(QDir(second.cwd).canonicalPath(), QDir(prog.path()).canonicalPath());
    EXPECT_TRUE(platform::process::isRunning(gorvalin()));
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
    EXPECT_TRUE(form->startupLog().last().contains(gorvalin()));
}

} // namespace
