// A termination signal reaches the program as a call on its own thread, and only while it is asked to.
#include "platform/qt/TerminationSignals.h"

#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace sumire::test {
namespace {

TEST(TerminationSignalsTest, EachSignalStopsTheProgramOnItsOwnThread)
{
    int stops = 0;
    {
        const TerminationSignals listening([&stops] {
            ++stops;
            return true;
        });
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(signal);
            const int before = stops;
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_EQ(stops, before) << "nothing runs inside the handler";
            EXPECT_TRUE(QTest::qWaitFor([&] { return stops == before + 1; }));
        }
    }
    // Afterwards each signal does what it did before: here, SIGHUP is ignored.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGHUP, &ignore, &previous);
    {
        const TerminationSignals listening([] { return true; });
    }
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGHUP, &previous, nullptr);
}

// A program that cannot stop now gets the signal as before: here, SIGHUP ignored, which lets the test go on.
TEST(TerminationSignalsTest, WhatCannotStopNowGetsTheSignalAsBefore)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGHUP, &ignore, &previous);
    int asked = 0;
    {
        const TerminationSignals listening([&asked] {
            ++asked;
            return false;
        });
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }));
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << "the signal's own action is back";
    }
    ::sigaction(SIGHUP, &previous, nullptr);
}

} // namespace
} // namespace sumire::test
