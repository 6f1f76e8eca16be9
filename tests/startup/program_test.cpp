/*
 * These tests run the built program as a child process and judge it by its exit status, its two
 * output streams and the files it leaves behind. Each test has its own temporary directory, in
 * which the program keeps its configuration. They cover the ways a start can end early: version,
 * help, a refused option, no display, no content.
 */
#include "tests/vfs/fixtures/temp_mount.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>

using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kFatalBox = "Vantrel encountered a fatal error.";

/// Runs the real program in an empty directory, without a display or a sound card.
class Program : public testing::Test {
protected:
    /// Returns the exit status, or -1 after a crash. `environment` is what env(1) is told before the program.
    int Run(const std::string& arguments, const std::string& environment = "SDL_VIDEODRIVER=dummy") {
        // The shell replaces itself with env, and env with the program, so a crash arrives as a
        // signal and not as an exit status made up by the shell. Arguments are left unquoted for
        // the shell to split, which is why a test has to write '-?' in quotes. Both output files
        // are overwritten by every run.
        const std::string command = "cd '" + host.path() + "' && exec env " + environment + " '" VANTREL_EXECUTABLE +
                                    "' --configdir=config --sound=none " + arguments + " >out 2>err";
        const int result = std::system(command.c_str());
        out = host.read("out");
        err = host.read("err");
        return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }

    TempDir host;
    std::string out;
    std::string err;
};

} // namespace

TEST_F(Program, TheVersionIsAllThatItPrints) {
    // The unknown option after -v is not reported, because the version ends the parsing.
    EXPECT_EQ(Run("-v --bogus"), 0);
    EXPECT_EQ(out, "0.7.0 + Mirrow's Trevasse v2.14\n");
    EXPECT_EQ(err, "");
}

TEST_F(Program, HelpListsTheOptionsWithTheirDefaults) {
    for (const char* help : {"-h", "'-?'", "--fullscreen --help --bogus"}) {
        EXPECT_EQ(Run(help), 0) << help;
        // Even after --fullscreen the defaults listed are the built-in ones.
        EXPECT_THAT(out, HasSubstr("\n  -f, --fullscreen (default off)\n  -w, --windowed (default on)\n"));
        EXPECT_THAT(out, testing::EndsWith("3do=smooth (default pc)\n"));
        EXPECT_THAT(err, Not(HasSubstr(kFatalBox)));
    }
}

TEST_F(Program, ARefusedCommandLineStartsNothing) {
    EXPECT_EQ(Run("--logfile=log --netdelay=36"), 1);
    for (const std::string& text : {err, host.read("log")})
        EXPECT_THAT(text, HasSubstr("absurdly large.\nRun with -h to see the allowed arguments."));
    // The program name, --configdir and --sound take 0 to 2, and --logfile is 3.
    EXPECT_THAT(host.read("log"), HasSubstr("argv[4] = [--netdelay=36]"));
    EXPECT_THAT(err, HasSubstr(kFatalBox));
    // The refusal comes before any directory is created.
    EXPECT_FALSE(host.exists("config"));
}

TEST_F(Program, ALogFileThatCannotBeOpenedLosesNoLog) {
    EXPECT_EQ(Run("--logfile=missing/log --contentdir=nowhere"), 1);
    EXPECT_THAT(err, HasSubstr("Could not open log file 'missing/log'"));
    // Written after the failed opening, so the log carries on at standard error.
    EXPECT_THAT(err, HasSubstr("Using config dir"));
}

TEST_F(Program, WithoutADisplayItSaysSoAndFails) {
    // Nor does it turn to drawing in a terminal, whose library would end the process without a word.
    EXPECT_EQ(Run("", "-u DISPLAY -u SDL_VIDEODRIVER -u TERM"), 1);
    EXPECT_THAT(err, HasSubstr("Could not initialize SDL: "));
    EXPECT_THAT(err, HasSubstr(kFatalBox));
    EXPECT_THAT(out + err, Not(HasSubstr("terminal")));
    EXPECT_THAT(err, Not(HasSubstr("Sanitizer")));
}

TEST_F(Program, MissingCoreContentShutsDownInOrderAndFails) {
    // The file is there but empty, which gets the program past finding its content and lets it
    // fail at loading it.
    host.write("content/version", "");
    EXPECT_EQ(Run("--contentdir=content"), 1);
    EXPECT_THAT(err, HasSubstr("Could not load basic content"));
    EXPECT_THAT(err, Not(HasSubstr("Sanitizer")));
    EXPECT_TRUE(host.exists("config/save") && host.exists("config/teams"));
}
