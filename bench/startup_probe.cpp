// The program's start as Pendra4's main runs it (appsetup::run), with the start-up benchmark's
// probes; bench_startup starts this in place of the program, so the shipped program carries none.
//   startup_probe --pencere   ends as soon as the main window is up, before the start timer can
//                             open the login
//   startup_probe --giris     when the login window is first shown, says "login" on the standard
//                             output and waits for a line on the standard input (the benchmark
//                             reads the memory meanwhile), then leaves through "KAPAT", the way a
//                             user ends the program there

#include "app/AppSetup.h"
#include "shell/forms/frmLogin.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

class LoginProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == frmLogin && !m_seen) {
            m_seen = true;
            std::fputs("login\n", stdout);
            std::fflush(stdout);
            char line[16];
            if (std::fgets(line, sizeof line, stdin) == nullptr) {
                // No benchmark at the other end: leave as it would have asked.
            }
            QTimer::singleShot(0, frmLogin, [] { frmLogin->btnKapatClick(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    const bool toWindow = argc > 1 && std::strcmp(argv[1], "--pencere") == 0;
    const bool toLogin = argc > 1 && std::strcmp(argv[1], "--giris") == 0;
    if (!toWindow && !toLogin) {
        std::fputs("startup_probe --pencere | --giris\n", stderr);
        return 2;
    }
    argv[1] = argv[0]; // the program sees no argument of ours
    LoginProbe probe;
    return appsetup::run(argc - 1, argv + 1, [&] {
        if (toWindow)
            return false;
        frmLogin->installEventFilter(&probe);
        return true;
    });
}
