// The tests' update service on its own, for trying the updater by hand: it prints the
// installation settings that point Gorvalin at it and serves until it is stopped. Test keys only.
//
//   gorvalin_testservice [pace-ms-per-64KiB]

#include "tests/updater/UpdateTestServer.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PENDRA_SOURCE_DIR"))
        qputenv("PENDRA_SOURCE_DIR", GORVALIN_SOURCE_DIR);
    const int pace = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 40;

    updatertest::UpdateTestServer server;
    server.setFile(updatertest::fakeInstaller(5 * 1024 * 1024));
    server.setPace(pace);
    server.setInfoReplyFor(server.url(QStringLiteral("/files/paced")));

    std::printf(
        "Update test service on https://%s (tests only).\n"
        "Put this into kurulum-ayar.ini in the program folder:\n\n"
        "[kurulum]\nGuncellemeSunucu=%s\nGuncellemeKullanici=%s\nGuncellemeSifre=%s\nGuncellemeCA=%s\n\n"
        "The fake installer writes installer-record.txt next to itself.\n",
        qPrintable(server.hostAndPort()), qPrintable(server.hostAndPort()), qPrintable(updatertest::kUser),
        qPrintable(updatertest::kPassword),
        qPrintable(updatertest::fixture(QStringLiteral("test-only-ca.pem"))));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
