/*
 * Writes the command-line help through the log. PrintUsage points the log at the given stream,
 * raises its history limit, lets ListOptions send the lines, and puts the former output back. The
 * Line overloads turn a default value into text.
 */
#include "usage.h"

#include "startup_options.h"
#include "support/log.h"

namespace {

void Line(const char* text) {
    // Passed as an argument, so a percent sign in the text is not taken for a format.
    LogPrint(LogLevel::User, "%s", text);
}

void Line(const char* text, const char* byDefault) {
    LogPrint(LogLevel::User, "%s (default %s)", text, byDefault);
}

void Line(const char* text, bool on) {
    // Goes to the overload for two texts, whose exact match beats the conversion of a pointer to
    // bool. Without that overload this would still compile, and call itself without end.
    Line(text, on ? "on" : "off");
}

void Line(const char* text, PresentationStyle style) {
    // Any style but ThreeDo shows as pc.
    Line(text, style == PresentationStyle::ThreeDo ? "3do" : "pc");
}

// A second argument shows the value held in `defaults`. A default that is written into the text
// must be changed by hand when the real one changes.
void ListOptions(const StartupOptions& defaults) {
    Line("Options:");
    Line("  -r, --res=WIDTHxHEIGHT (default 640x480, bigger works only with --opengl)");
    Line("  -f, --fullscreen", defaults.fullScreen.value);
    // The same field negated, so one of the pair shows on and the other off; --opengl and --nogl
    // work alike.
    Line("  -w, --windowed", !defaults.fullScreen.value);
    Line("  -o, --opengl", defaults.openGl.value);
    Line("  -x, --nogl", !defaults.openGl.value);
    Line("  -k, --keepaspectratio", defaults.keepAspectRatio.value);
    Line("  -c, --scale=MODE (bilinear, biadapt, biadv, triscan, hq or none (default) )");
    Line("  -b, --meleezoom=MODE (step, aka pc, or smooth, aka 3do; default is 3do)");
    Line("  -s, --scanlines", defaults.scanlines.value);
    Line("  -p, --fps", defaults.showFps.value);
    Line("  -g, --gamma=CORRECTIONVALUE (default 1.0, which causes no change)");
    Line("  -C, --configdir=CONFIGDIR");
    Line("  -n, --contentdir=CONTENTDIR");
    Line("  -M, --musicvol=VOLUME (0-100, default 100)");
    Line("  -S, --sfxvol=VOLUME (0-100, default 100)");
    Line("  -T, --speechvol=VOLUME (0-100, default 100)");
    Line("  -q, --audioquality=QUALITY (high, medium or low, default medium)");
    Line("  -u, --nosubtitles");
    Line("  -l, --logfile=FILE (sends console output to logfile FILE)");
    Line("  --addon ADDON (using a specific addon; may be specified multiple times)");
    Line("  --addondir=ADDONDIR (directory where addons reside)");
    Line("  --sound=DRIVER (openal, mixsdl, none; default mixsdl)");
    Line("  --stereosfx (enables positional sound effects, currently only for openal)");
    Line("  --safe (start in safe mode)");
    Line("  --reticles=VALUE (reticles in melee; disable, enable)");
    Line("  --retreat=VALUE (enables retreating in Skirvane, values are none, once, or unlimited)");
    Line("  --retreat_wait=SECONDS (number of seconds to wait before allowing a ship to flee in Skirvane, default is "
         "25)");
    Line("  --nethostN=HOSTNAME (server to connect to for player N (1=bottom, 2=top)");
    Line("  --netportN=PORT (port to connect to/listen on for player N (1=bottom, 2=top)");
    Line("  --netdelay=FRAMES (number of frames to buffer/delay network input for");
    Line("The following options can take either '3do' or 'pc' as an option:");
    Line("  -i, --intro : Intro/ending version", defaults.introStyle.value);
    Line("  --cscan     : coarse-scan display, pc=text, 3do=hieroglyphs", defaults.coarseScanStyle.value);
    Line("  --menu      : menu type, pc=text, 3do=graphical", defaults.menuStyle.value);
    Line("  --font      : font types and colors", defaults.fontStyle.value);
    Line("  --shield    : slave shield type; pc=static, 3do=throbbing", defaults.shieldStyle.value);
    Line("  --scroll    : ff/frev during comm.  pc=per-page, 3do=smooth", defaults.scrollStyle.value);
}

} // namespace

void PrintUsage(std::FILE* stream, const StartupOptions& defaults) {
    std::FILE* logOutput = LogSetOutput(stream);
    // Comes before the listing, or its first lines could drop out of the history. The limit is not
    // put back afterwards.
    LogSetHistoryLimit(kMaxLogHistory);
    ListOptions(defaults);
    LogSetOutput(logOutput);
}
