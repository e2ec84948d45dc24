// SIGTERM and SIGINT reach the program's event loop: the pipe that carries a signal in, with its
// number.

#include "shell/TerminationSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminationSignalsPipe, EachSignalArrivesInTheEventLoopWithItsNumber) {
    shell::TerminationSignals handlers;
    ASSERT_TRUE(handlers.isInstalled());
    QSignalSpy received(&handlers, &shell::TerminationSignals::received);
    for (const int s : {SIGTERM, SIGINT}) {
        received.clear();
        ASSERT_EQ(::raise(s), 0); // handled: the test binary goes on
        ASSERT_TRUE(received.wait(10000)) << s;
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.first().first().toInt(), s);
    }
}

} // namespace
