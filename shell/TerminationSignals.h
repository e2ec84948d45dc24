#pragma once
// SIGTERM and SIGINT (the updater's stop, a logout, Ctrl+C) reach the program as a Qt signal in
// its event loop, so they can end it through the main window's normal close. The handler itself
// only writes the signal number to a pipe (async-signal-safe); a socket notifier reads it.

#include <QObject>

class QSocketNotifier;

namespace shell {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object per process. Without a pipe the defaults stay (logged).
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override; // puts the default handlers back

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace shell
