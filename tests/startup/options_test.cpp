/*
 * These tests follow options from a command line and a settings file to the values the game reads.
 * Configured performs the whole startup sequence in its constructor: parse, collect errors, load
 * settings, publish to globals. A probe then turns one resulting value into a double, so that
 * tables can hold switches, numbers and enumerations alike. Since the published options are
 * globals, a probe that reads one sees the most recently constructed Configured.
 */
#include "command_line.h"
#include "settings.h"
#include "startup_errors.h"
#include "startup_options.h"
#include "tests/resources/fixtures/temp_content.h"
#include "tests/support/fixtures/log_capture.h"
#include "vtl/controls.h"
#include "vtl/melee/netplay/netplay_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {

/// Takes a command line and a settings file as far as the option globals.
struct Configured {
    // The settings are loaded after the command line, into the same options, so that step has to
    // know what was already chosen. Nothing stops at a parse error: status and errors are kept for
    // the test, and loading and publishing go on.
    explicit Configured(const std::string& commandLine, const std::string& settings = "") {
        std::istringstream line{"vantrel " + commandLine};
        // Splits at white space, so an argument in these tests cannot contain a blank or be
        // quoted.
        words.assign(std::istream_iterator<std::string>{line}, {});
        // One element more than there are words, left null, because argv ends with a null pointer
        // by convention.
        std::vector<char*> argv(words.size() + 1);
        // The pointers lead into the strings of words, so that vector must not change from here
        // on.
        std::ranges::transform(words, argv.begin(), [](std::string& word) { return word.data(); });
        status = ParseCommandLine(static_cast<int>(words.size()), argv.data(), options);
        errors = TakeStartupErrors();

        files.write("vtl.cfg", settings);
        LoadSettings(options);
        PublishOptions(options);
    }

    TempContent files;
    // Kept as a member because options has plain character pointers, such as configDir, that may
    // lead into these strings. It is declared before options and so destroyed after it.
    std::vector<std::string> words;
    StartupOptions options;
    int status;
    std::string errors;
};

using Probe = double (*)(const StartupOptions&);

// Takes the global itself as template argument, which gives each one its own function of type
// Probe. The options are ignored, so the value is right only after PublishOptions has run.
template <auto& Global>
double Value(const StartupOptions& /*options*/) {
    return static_cast<double>(Global);
}

double DisplayFlags(const StartupOptions& options) {
    return GraphicsFlagsOf(options).bits();
}

double OpenGl(const StartupOptions& options) {
    return options.openGl.value;
}

double Height(const StartupOptions& options) {
    return options.resolution.value.height;
}

} // namespace

// Volumes are percentages held between 0 and 100, so -5 gives 0 and 150 gives 1. A waiting time
// too large for an int ends at 2147483647, which a double still holds exactly. The waiting time is
// written differently in the two places: 10 as an option equals 240 as a setting.
TEST(Options, EachOptionAndItsSettingHaveTheSameEffect) {
    const struct {
        const char* option;
        const char* setting;
        Probe probe;
        double byDefault;
        double changed;
    } cases[] = {
        {"-r 800x600", "reswidth = INT32:800\nresheight = INT32:600", Height, 480, 600},
        {"-o", "usegl = BOOLEAN:true\nalwaysgl = BOOLEAN:false", OpenGl, 0, 1},
        {"--opengl", "usegl = BOOLEAN:false\nalwaysgl = BOOLEAN:true", OpenGl, 0, 1},
        {"-f", "fullscreen = BOOLEAN:true", DisplayFlags, 0, 1},
        {"-p", "showfps = BOOLEAN:true", DisplayFlags, 0, 2},
        {"-s", "scanlines = BOOLEAN:true", DisplayFlags, 0, 4},
        {"-c triscan", "scaler = STRING:triscan", DisplayFlags, 0, 64},
        {"-k", "keepaspectratio = BOOLEAN:true", Value<opt_keepaspectratio>, 0, 1},
        {"-b step", "smoothmelee = BOOLEAN:false", Value<opt_smoothmelee>, 3, 0},
        {"-M 25", "musicvol = INT32:25", Value<musicVolumeScale>, 1, 0.25},
        {"-S -5", "sfxvol = INT32:-5", Value<sfxVolumeScale>, 1, 0},
        {"-T 150", "speechvol = INT32:150", Value<speechVolumeScale>, 1, 1},
        {"-q low", "audioquality = STRING:low", Value<audioQualityFlags>, 2, 4},
        {"--sound=openal", "audiodriver = STRING:openal", Value<audioDriverChoice>, 0, 2},
        {"--sound=none", "audiodriver = STRING:nosound", Value<speechVolumeScale>, 1, 0},
        {"--stereosfx", "positionalsfx = BOOLEAN:true", Value<opt_positionalsfx>, 0, 1},
        {"-u", "subtitles = BOOLEAN:false", Value<opt_subtitles>, 1, 0},
        {"-i 3do", "3domovies = BOOLEAN:true", Value<opt_3domovies>, 2, 1},
        {"--cscan=3do", "iconicscan = BOOLEAN:true", Value<opt_iconicscan>, 2, 1},
        {"--menu=3do", "textmenu = BOOLEAN:false", Value<opt_textmenu>, 2, 1},
        {"--font=3do", "textgradients = BOOLEAN:false", Value<opt_textgradients>, 2, 1},
        {"--shield=3do", "pulseshield = BOOLEAN:true", Value<opt_pulseshield>, 2, 1},
        {"--scroll=3do", "smoothscroll = BOOLEAN:true", Value<opt_smoothscroll>, 2, 1},
        {"--reticles=disable", "reticles = INT32:0", Value<opt_reticles>, 1, 0},
        {"--retreat=once", "retreat = INT32:1", Value<opt_retreat>, 0, 1},
        {"--retreat=7", "retreat = INT32:7", Value<opt_retreat>, 0, 7},
        {"--retreat_wait=10", "retreat_wait = INT32:240", Value<opt_retreat_wait>, 600, 240},
        {"--retreat_wait=99999999999", "retreat_wait = INT32:2147483647", Value<opt_retreat_wait>, 600, 2147483647},
    };
    for (const auto& c : cases) {
        // The temporary lives until the end of the full expression, so the probe can still read
        // its options. Checking the default anew in each round also shows that publishing
        // overwrites what the previous case left in the globals.
        EXPECT_EQ(c.probe(Configured{""}.options), c.byDefault) << c.option;
        EXPECT_EQ(c.probe(Configured{c.option}.options), c.changed) << c.option;
        EXPECT_EQ(c.probe(Configured{"", c.setting}.options), c.changed) << c.setting;
    }
}

// An option given on the command line wins over its setting, and --safe keeps full screen off
// despite the settings. A setting of the wrong type, an unknown scaler name or a height without a
// width leaves the default. Turning sound off sets the speech volume to 0 at that point only: a
// later --speechvol=50 brings it to 0.5, and a speechvol setting brings it back too.
TEST(Options, SourcesTakeTheirTurn) {
    const struct {
        const char* commandLine;
        const char* settings;
        Probe probe;
        double expected;
    } cases[] = {
        {"-w", "fullscreen = BOOLEAN:true", DisplayFlags, 0},
        {"-x", "alwaysgl = BOOLEAN:true", OpenGl, 0},
        {"--scale=no", "scaler = STRING:hq", DisplayFlags, 0},
        {"--safe", "fullscreen = BOOLEAN:true", DisplayFlags, 0},
        {"", "fullscreen = INT32:1\nscaler = STRING:HQ", DisplayFlags, 0},
        {"", "resheight = INT32:600", Height, 480},
        {"", "3domusic = BOOLEAN:false", Value<opt_3domusic>, 0},
        {"", "remixmusic = BOOLEAN:true", Value<opt_remixmusic>, 1},
        {"--speechvol=80 --sound=none", "speechvol = INT32:100", Value<speechVolumeScale>, 0},
        {"--sound=none --speechvol=50", "", Value<speechVolumeScale>, 0.5},
        {"--sound=none", "speechvol = INT32:100", Value<speechVolumeScale>, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.probe(Configured{c.commandLine, c.settings}.options), c.expected) << c.commandLine << c.settings;
}

TEST(Options, PathsAddonsAndPeersComeFromTheCommandLine) {
    const Configured run{"-C cfg -n data --addondir=more -l log --addon b --addon=a -g 1.5 --accel=sse "
                         "--nethost2=far --netport1=1 --netport2=2 --netdelay=35"};
    // Stops here with the parser's message, as the values below mean nothing after a failed parse.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_STREQ(run.options.configDir, "cfg");
    EXPECT_STREQ(run.options.contentDir, "data");
    EXPECT_STREQ(run.options.addonDir, "more");
    EXPECT_STREQ(run.options.logFile, "log");
    // Add-ons keep the order of the command line and are not sorted.
    EXPECT_EQ(opt_addons, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(run.options.gamma, 1.5F);
    EXPECT_EQ(opt_accel, ScalerAccel::Sse);

    const auto& [bottom, top] = netplaySettings.peer;
    // A side without a host waits for a connection and is the server; naming a host makes the
    // other side the client.
    EXPECT_TRUE(bottom.isServer && !top.isServer);
    EXPECT_EQ(bottom.port + ' ' + top.host + ' ' + top.port, "1 far 2");
    // 35 is the largest delay accepted; the next test has 36 refused.
    EXPECT_EQ(netplaySettings.inputDelay, 35U);
}

// Parsing ends at the first mistake, so "--bogus -r 1" says nothing about the resolution. The
// beginning of a name shared by several options, such as --net, is refused too. The delay
// 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits.
TEST(Options, TheFirstMistakeIsExplained) {
    const struct {
        const char* commandLine;
        const char* errors;
    } cases[] = {
        {"--bogus -r 1", "\nInvalid option or its argument"},
        {"-z", "\nInvalid option or its argument"},
        {"--res", "\nInvalid option or its argument"},
        {"--net=1", "\nInvalid option or its argument"},
        {"-m 1", "Error: Unknown option '<unknown>'"},
        {"stray -f", "\nError: Extra arguments found on the command line."},
        {"-r 640", "Error: invalid argument specified as resolution."},
        {"-r x480", "Error: invalid argument specified as resolution."},
        {"--scale=HQ", "Invalid argument 'HQ' to option --scale or -c."},
        {"--sound=loud", "Invalid argument 'loud' to option --sound."},
        {"--musicvol=50x", "Error: Junk characters in argument 'music volume'."},
        {"--gamma=", "Error: Invalid value for 'gamma correction'."},
        {"--retreat=sometimes",
         "Error: Junk characters in argument '--retreat'.\nInvalid argument 'sometimes' to option --retreat."},
        {"--netdelay=36", "Network input delay is absurdly large."},
        {"--netdelay=-1", "Network input delay is absurdly large."},
        {"--netdelay=4294967296", "Network input delay is absurdly large."},
    };
    for (const auto& c : cases) {
        const Configured run{c.commandLine};
        EXPECT_EQ(run.status, 1) << c.commandLine;
        EXPECT_EQ(run.errors, c.errors) << c.commandLine;
    }
    // However long the offending argument is, the message is cut at 511 characters.
    EXPECT_EQ(Configured{"--scale=" + std::string(600, 'x')}.errors.size(), 511U);
}

TEST(Options, KeyTemplatesAreChecked) {
    // Must exist before Configured, whose constructor is what logs the complaint.
    LogCapture log;
    const Configured run{"", "player1control = INT32:5\nplayer2control = INT32:6\nkeys.6.name = STRING:stale"};
    // The valid 5 is kept, while the illegal 6 is replaced by 3.
    EXPECT_EQ(SideKeyTemplate, (std::array{5, 3}));
    EXPECT_TRUE(log.contains("Illegal control template '6' for Player Two."));
    // Keys stored for a template that does not exist are removed from the configuration as well.
    EXPECT_FALSE(Res_isDefined("config.keys.6.name"));
}
