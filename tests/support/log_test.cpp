/*
 * These tests check what the log keeps and what it shows when the program ends. Recent errors are
 * held in a short history, and a fatal end prints them in a box on standard error. Tests that end
 * the process run in a child, so their log settings do not reach the other tests.
 */
#include "support/log.h"

#include "platform/console.h"
#include "support/memory.h"
#include "support/process_exit.h"
#include "tests/support/fixtures/log_capture.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::Not;

TEST(Log, LongLinesAreCut) {
    LogCapture log;
    LogPrint(LogLevel::Debug, "%s", std::string(300, 'x').c_str());
    EXPECT_EQ(log.text(), std::string(255, 'x') + "\n");
}

TEST(Log, TheExitBoxShowsTheNewestErrorsEvenWhenTheLogGoesToAFile) {
    const auto fail = [] {
        // Room for three errors: pending, kept and the one from HMalloc() push out the first,
        // while the warning takes no place.
        LogInit(3);
        // The box must still reach the original standard error, where the test reads it.
        RedirectStandardError("/dev/null");
        LogPrint(LogLevel::Error, "pushed out");
        LogPrintUnlocked(LogLevel::Error, "pending");
        LogPrint(LogLevel::Warning, "never kept");
        LogPrint(LogLevel::Error, "kept");
        HMalloc(-4);
    };
    EXPECT_EXIT(fail(), ExitedWithCode(1),
                HasSubstr("Vantrel encountered a fatal error.\nPart of the log follows:\n\npending\nkept\n"
                          "HMalloc() FATAL: request for negative amount of memory -4!\n"));
}

TEST(Log, AnOrderlyEndShowsNoBox) {
    const auto leave = [] {
        LogInit(3);
        LogPrint(LogLevel::Error, "survived");
        LogSetExitBox(false, false);
        EndProcess(0);
    };
    EXPECT_EXIT(leave(), ExitedWithCode(0), AllOf(HasSubstr("survived"), Not(HasSubstr("Vantrel"))));
}

TEST(Log, AnOverfullBoxEndsWithACutLine) {
    LogCapture log;
    LogSetHistoryLimit(1000);
    for (int i = 0; i < 200; ++i)
        LogPrint(LogLevel::Error, "%s", std::string(200, 'x').c_str());

    testing::internal::CaptureStderr();
    LogShowBox(false);
    const std::string box = testing::internal::GetCapturedStderr();
    // Counted from the first to the last x, line ends included: 81 whole lines of 201 make 16281,
    // and 101 characters of the next one fill the rest.
    EXPECT_EQ(box.rfind('x') - box.find('x') + 1, 16382U);
    EXPECT_THAT(box, testing::EndsWith("x\n\n"));
}
