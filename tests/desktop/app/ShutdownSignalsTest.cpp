#include "desktop/app/ShutdownSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

namespace kq::desktop::app {
namespace {

// The dispositions of the signals the program answers, put back after each case so that the
// test program keeps its own.
class ShutdownSignalsTest : public ::testing::Test {
protected:
    static constexpr int SAVED[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};
    void SetUp() override {
        for (std::size_t i = 0; i < std::size(SAVED); ++i) {
            ::sigaction(SAVED[i], nullptr, &old_[i]);
        }
        ShutdownSignals::clear();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(SAVED); ++i) {
            ::sigaction(SAVED[i], &old_[i], nullptr);
        }
        ShutdownSignals::clear();
    }
    static void setDisposition(int signal, void (*handler)(int)) {
        struct sigaction action{};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    static void (*disposition(int signal))(int) {
        struct sigaction now{};
        ::sigaction(signal, nullptr, &now);
        return now.sa_handler;
    }

    struct sigaction old_[std::size(SAVED)]{};
};

// Each shutdown signal, sent to the process, is noted as the end's request (and ends nothing
// itself: a default disposition would end the test program here).
TEST_F(ShutdownSignalsTest, TerminalAndSessionSignalsAskForTheShutdownWithTheirStatus) {
    struct Case {
        int signal;
        const char* name;
        int status;
    };
    for (const auto& c : {Case{SIGINT, "SIGINT", 130}, Case{SIGTERM, "SIGTERM", 143}, Case{SIGHUP, "SIGHUP", 129}}) {
        SCOPED_TRACE(c.name);
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
            setDisposition(s, SIG_DFL);
        }
        ShutdownSignals::clear();
        ShutdownSignals::install();
        ASSERT_NE(disposition(c.signal), SIG_DFL) << "no handler: the signal would end the program at once";
        ASSERT_NE(disposition(c.signal), SIG_IGN);
        ::raise(c.signal);
        EXPECT_EQ(ShutdownSignals::requested(), c.signal);
        EXPECT_EQ(std::string(ShutdownSignals::name(c.signal)), c.name);
        EXPECT_EQ(ShutdownSignals::exitStatus(c.signal), c.status);
    }
}

// An ignored hang-up or interrupt (nohup, a background job) stays ignored; SIGQUIT keeps its
// default, so it still stops the program with a core dump.
TEST_F(ShutdownSignalsTest, IgnoredHangUpAndInterruptStayIgnoredAndQuitKeepsItsDefault) {
    setDisposition(SIGHUP, SIG_IGN);
    setDisposition(SIGINT, SIG_IGN);
    setDisposition(SIGTERM, SIG_IGN);
    setDisposition(SIGQUIT, SIG_DFL);
    ShutdownSignals::install();
    EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
    EXPECT_EQ(disposition(SIGINT), SIG_IGN);
    EXPECT_NE(disposition(SIGTERM), SIG_IGN);  // a session manager's end is always answered
    EXPECT_EQ(disposition(SIGQUIT), SIG_DFL);
    ::raise(SIGHUP);
    EXPECT_EQ(ShutdownSignals::requested(), 0);
}

}  // namespace
}  // namespace kq::desktop::app
