/*
 * Turns the command line into settings by way of one table, kOptions, whose rows tie the spellings
 * of an option to the handler that reads its argument and stores it. ParseCommandLine derives
 * getopt's list of long options from the table, and HandleOption finds the row again from the code
 * that getopt returns. A handler that refuses its argument has a message reported and returns
 * false, which ends the parse with 1. Whatever earlier options stored stays in place then.
 */
#include "command_line.h"

#include "option_values.h"
#include "startup_errors.h"
#include "support/integer_text.h"
#include "vtl/melee/netplay/netplay_settings.h"

#include <getopt.h>

namespace {

using Options = StartupOptions;

/// An option as it was given.
struct Given {
    // Null for an option that takes none, so a handler that reads it belongs only in a row with
    // required_argument.
    const char* argument;
    std::string label; ///< What messages call the option.
};

/// Returns false after reporting why the argument is refused.
using OptionHandler = bool (*)(Options& options, const Given& given);

bool RefuseArgument(const Given& given) {
    ReportStartupError("Invalid argument '%s' to option %s.", given.argument, given.label.c_str());
    return false;
}

/// Checks that reading a number from `argument` stopped at its end.
bool IsWholeNumber(const char* argument, const char* stop, const char* label) {
    if (*argument == '\0')
        ReportStartupError("Error: Invalid value for '%s'.", label);
    else if (*stop != '\0')
        ReportStartupError("Error: Junk characters in argument '%s'.", label);
    return *argument != '\0' && *stop == '\0';
}

std::optional<std::int32_t> IntegerArgument(const char* argument, const char* label) {
    const char* stop = argument;
    const auto number = ReadInteger(stop);
    return IsWholeNumber(argument, stop, label) ? number : std::nullopt;
}

template <auto Field, bool Value>
bool Switch(Options& options, const Given& /*given*/) {
    (options.*Field).assign(Value);
    return true;
}

template <auto Field>
bool Path(Options& options, const Given& given) {
    options.*Field = given.argument;
    return true;
}

// Changing the run mode makes ParseCommandLine return 0 at once, so arguments after this option
// are neither read nor checked.
template <RunMode Mode>
bool InsteadOfPlaying(Options& options, const Given& /*given*/) {
    options.runMode = Mode;
    return true;
}

template <auto Field, const auto& Names>
bool Choice(Options& options, const Given& given) {
    const auto value = ValueNamed(Names, given.argument);
    if (!value)
        return RefuseArgument(given);
    (options.*Field).assign(*value);
    return true;
}

template <auto Field, const auto& Names>
bool ChoiceOrNumber(Options& options, const Given& given) {
    if (ValueNamed(Names, given.argument))
        return Choice<Field, Names>(options, given);
    const auto number = IntegerArgument(given.argument, given.label.c_str());
    // Junk such as "abc" draws two messages: IntegerArgument's about the characters, and then this
    // one, which quotes the argument.
    if (!number)
        return RefuseArgument(given);
    auto& setting = options.*Field;
    setting.assign(static_cast<decltype(setting.value)>(*number));
    return true;
}

template <auto Field>
bool Volume(Options& options, const Given& given) {
    const auto percent = IntegerArgument(given.argument, given.label.c_str());
    if (percent)
        (options.*Field).assign(VolumeFromPercent(*percent));
    return percent.has_value();
}

bool WindowSize(Options& options, const Given& given) {
    const char* cursor = given.argument;
    const auto width = ReadInteger(cursor);
    // ReadInteger moves the cursor, so the width must be read first. For "640x480" it stops at the
    // "x", and the height is read from the character after it. A plain "640" stops at the
    // terminator, has no height and is refused.
    const auto height = *cursor == 'x' ? ReadInteger(++cursor) : std::nullopt;
    if (!width || !height) {
        ReportStartupError("Error: invalid argument specified as resolution.");
        return false;
    }
    options.resolution.assign({.width = *width, .height = *height});
    return true;
}

bool Gamma(Options& options, const Given& given) {
    char* stop = nullptr;
    const float gamma = std::strtof(given.argument, &stop);
    // When strtof converts nothing it leaves stop at the start, so "abc" is refused here as junk
    // instead of counting as 0.
    if (!IsWholeNumber(given.argument, stop, given.label.c_str()))
        return false;
    options.gamma = gamma;
    return true;
}

bool SoundDriver(Options& options, const Given& given) {
    const auto driver = ValueNamed(kSoundDriverNames, given.argument);
    if (!driver)
        return RefuseArgument(given);
    ChooseSoundDriver(options, *driver);
    return true;
}

bool Addon(Options& options, const Given& given) {
    // Repeated options add up in the order given, which is why ParseCommandLine empties the list
    // first.
    options.addons.emplace_back(given.argument);
    return true;
}

bool Accel(Options& /*options*/, const Given& given) {
    const auto accel = ValueNamed(kAccelNames, given.argument);
    if (!accel)
        return RefuseArgument(given);
    opt_accel = *accel;
    return true;
}

bool RetreatWait(Options& options, const Given& given) {
    using Limits = std::numeric_limits<std::int32_t>;
    const auto seconds = IntegerArgument(given.argument, given.label.c_str());
    if (!seconds)
        return RefuseArgument(given);
    // Widened before the multiplication, since the product may not fit 32 bits. At 24 frames a
    // second, for instance, 100,000,000 seconds would make 2,400,000,000 frames, which the clamp
    // below turns into 2,147,483,647.
    const std::int64_t frames = std::int64_t{*seconds} * kBattleFramesPerSecond;
    options.retreatWait.assign(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(frames, Limits::min(), Limits::max())));
    return true;
}

template <std::size_t Side>
bool NetHost(Options& /*options*/, const Given& given) {
    netplaySettings.peer[Side].host = given.argument;
    // Naming a host to connect to makes this side a client. NetPort leaves the role alone, so a
    // port on its own does not change it. Sides count from 0, so "nethost1" sets side 0.
    netplaySettings.peer[Side].isServer = false;
    return true;
}

template <std::size_t Side>
bool NetPort(Options& /*options*/, const Given& given) {
    netplaySettings.peer[Side].port = given.argument;
    return true;
}

bool NetDelay(Options& /*options*/, const Given& given) {
    const auto frames = IntegerArgument(given.argument, given.label.c_str());
    if (!frames)
        return false;
    // The limit itself is still allowed. It is cast to a signed type so that the comparison stays
    // signed, and a negative delay gets the same message as one too large.
    if (*frames < 0 || *frames > static_cast<std::int32_t>(kMaxInputDelay)) {
        ReportStartupError("Network input delay is absurdly large.");
        return false;
    }
    netplaySettings.inputDelay = *frames;
    return true;
}

struct OptionSpec {
    const char* name;
    char letter;
    // Either no_argument or required_argument. For an option with a letter, the colon in
    // kShortOptions must say the same.
    int argument;
    OptionHandler handle;
    const char* label = nullptr; ///< For messages; by default the option's own spellings.
};

constexpr char kNoLetter = '\0';

// A new row is enough for a long option. One with a letter also needs that letter in
// kShortOptions.
constexpr auto kOptions = std::to_array<OptionSpec>({
    {"res", 'r', required_argument, WindowSize},
    {"fullscreen", 'f', no_argument, Switch<&Options::fullScreen, true>},
    {"opengl", 'o', no_argument, Switch<&Options::openGl, true>},
    {"scale", 'c', required_argument, Choice<&Options::scaler, kScalerNames>},
    {"meleezoom", 'b', required_argument, Choice<&Options::battleZoom, kBattleZoomNames>},
    {"scanlines", 's', no_argument, Switch<&Options::scanlines, true>},
    {"fps", 'p', no_argument, Switch<&Options::showFps, true>},
    {"configdir", 'C', required_argument, Path<&Options::configDir>},
    {"contentdir", 'n', required_argument, Path<&Options::contentDir>},
    {"help", 'h', no_argument, InsteadOfPlaying<RunMode::ShowUsage>},
    {"musicvol", 'M', required_argument, Volume<&Options::musicVolume>, "music volume"},
    {"sfxvol", 'S', required_argument, Volume<&Options::effectsVolume>, "sfx volume"},
    {"speechvol", 'T', required_argument, Volume<&Options::speechVolume>, "speech volume"},
    {"audioquality", 'q', required_argument, Choice<&Options::soundQuality, kSoundQualityNames>},
    {"nosubtitles", 'u', no_argument, Switch<&Options::subtitles, false>},
    {"gamma", 'g', required_argument, Gamma, "gamma correction"},
    {"logfile", 'l', required_argument, Path<&Options::logFile>},
    {"intro", 'i', required_argument, Choice<&Options::introStyle, kStyleNames>},
    {"version", 'v', no_argument, InsteadOfPlaying<RunMode::ShowVersion>},
    {"windowed", 'w', no_argument, Switch<&Options::fullScreen, false>},
    {"nogl", 'x', no_argument, Switch<&Options::openGl, false>},
    {"keepaspectratio", 'k', no_argument, Switch<&Options::keepAspectRatio, true>},
    {"cscan", kNoLetter, required_argument, Choice<&Options::coarseScanStyle, kStyleNames>},
    {"menu", kNoLetter, required_argument, Choice<&Options::menuStyle, kStyleNames>},
    {"font", kNoLetter, required_argument, Choice<&Options::fontStyle, kStyleNames>},
    {"shield", kNoLetter, required_argument, Choice<&Options::shieldStyle, kStyleNames>},
    {"scroll", kNoLetter, required_argument, Choice<&Options::scrollStyle, kStyleNames>},
    {"sound", kNoLetter, required_argument, SoundDriver},
    {"stereosfx", kNoLetter, no_argument, Switch<&Options::positionalEffects, true>},
    {"addon", kNoLetter, required_argument, Addon},
    {"addondir", kNoLetter, required_argument, Path<&Options::addonDir>},
    {"accel", kNoLetter, required_argument, Accel},
    {"safe", kNoLetter, no_argument, Switch<&Options::safeMode, true>},
    {"reticles", kNoLetter, required_argument, ChoiceOrNumber<&Options::reticles, kReticleNames>},
    {"retreat", kNoLetter, required_argument, ChoiceOrNumber<&Options::retreat, kRetreatNames>},
    {"retreat_wait", kNoLetter, required_argument, RetreatWait},
    {"nethost1", kNoLetter, required_argument, NetHost<0>},
    {"netport1", kNoLetter, required_argument, NetPort<0>},
    {"nethost2", kNoLetter, required_argument, NetHost<1>},
    {"netport2", kNoLetter, required_argument, NetPort<1>},
    {"netdelay", kNoLetter, required_argument, NetDelay, "network input delay"},
});

/// The "+" stops at the first argument that is no option. "m" is taken, though no option has it. "?" must stay out:
/// only then does optopt tell "-?" from an unknown long option.
constexpr const char* kShortOptions = "+r:foc:b:spC:n:hM:S:T:m:q:ug:l:i:vwxk";

/// What getopt_long returns for an option: its letter, or a number of its own above all letters.
int CodeOf(const OptionSpec& spec) {
    constexpr int kFirstLongCode = 256;
    return spec.letter != kNoLetter ? spec.letter : kFirstLongCode + static_cast<int>(&spec - kOptions.data());
}

// Gives "--res or -r" for an option with a letter and "--cscan" for one without.
std::string LabelOf(const OptionSpec& spec) {
    if (spec.label != nullptr)
        return spec.label;
    const std::string longForm = std::string{"--"} + spec.name;
    return spec.letter != kNoLetter ? longForm + " or -" + spec.letter : longForm;
}

bool HandleOption(int code, Options& options) {
    // getopt returns "?" for its errors as well, so the code alone does not mean that help was
    // asked for. This test must come before the general one below.
    if (code == '?' && optopt == '?') {
        options.runMode = RunMode::ShowUsage;
        return true;
    }
    if (code == '?') {
        ReportStartupError("\nInvalid option or its argument");
        return false;
    }
    const auto* spec = std::ranges::find(kOptions, code, CodeOf);
    // This is where "-m" ends up, since getopt accepts it and no row matches.
    if (spec == kOptions.end()) {
        ReportStartupError("Error: Unknown option '%s'", "<unknown>");
        return false;
    }
    return spec->handle(options, {.argument = optarg, .label = LabelOf(*spec)});
}

} // namespace

int ParseCommandLine(int argc, char* const* argv, StartupOptions& options) {
    options.addons.clear();
    if (argc == 0) {
        ReportStartupError("Error: Bad command line.");
        return 1;
    }

    // The extra entry stays all zero, which is how getopt_long finds the end of the list.
    std::array<option, kOptions.size() + 1> longOptions{};
    std::ranges::transform(kOptions, longOptions.begin(), [](const OptionSpec& spec) {
        // With a null flag pointer, getopt_long returns the code instead of storing it somewhere.
        return option{spec.name, spec.argument, nullptr, CodeOf(spec)};
    });
    // Silences getopt's own messages, as HandleOption reports the errors.
    opterr = 0;
    optind = 0; // Starts afresh, even after an earlier parse that stopped half-way.

    for (int code = 0; (code = getopt_long(argc, argv, kShortOptions, longOptions.data(), nullptr)) != -1;) {
        if (!HandleOption(code, options))
            return 1;
        // The caller must pass in options whose run mode is Play; otherwise the parse would end
        // here after the first option.
        if (options.runMode != RunMode::Play)
            return 0;
    }
    // Parsing stops at the first word that is no option. In "game --fps foo --opengl" that is
    // index 2 of 4, so "--opengl" is not applied and the line is refused.
    if (optind < argc) {
        ReportStartupError("\nError: Extra arguments found on the command line.");
        return 1;
    }
    return 0;
}
