/*
 * Turns SIGTERM and SIGINT into the received Qt signal using a self-pipe. The C handler writes the
 * signal number as one byte, and a socket notifier on the read end drains the pipe inside the
 * event loop. The pipe and handlers are process-wide, so only the first live object installs them.
 * The destructor restores the default handlers and frees the pipe for a later object.
 */
#include "shell/TerminationSignals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace shell {
namespace {

Q_LOGGING_CATEGORY(lcSignals, "pendra.shell.signals")

constexpr int kSignals[] = {SIGTERM, SIGINT};
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signalNumber) {
    // Only async-signal-safe calls: one byte into a non-blocking pipe; a full pipe already holds
    // a request, so a lost byte loses nothing.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // A pipe that is already open means another object owns it; this one then stays uninstalled.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcSignals) << "No pipe for SIGTERM/SIGINT; they end the program at once";
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the handler are restarted instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    // The default handlers go back before the pipe is closed, so no handler can write to a closed
    // descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals)
        sigaction(s, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    // Resetting to -1 lets a later object install the handlers again.
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readPipe() {
    unsigned char bytes[16];
    for (;;) {
        // Reads until the non-blocking pipe is empty. Each byte becomes one received emission, so
        // two quick SIGINTs emit twice.
        const ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
        if (n <= 0)
            return; // drained (EAGAIN) or closed
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
    }
}

} // namespace shell
