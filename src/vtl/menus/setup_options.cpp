/*
 * Moves the settings between the globals that the game runs on, the numbers the setup menu edits,
 * and the settings files. ReadCurrentOptions looks up each live value in a constant table and
 * reports its position there. ApplyAndSaveOptions goes the other way: it switches the video mode,
 * sets the play and volume globals, stores the keys and then writes the files. Applying has to
 * come before storing, because many keys are written from the globals and not from the options.
 * The settings that wait for the next start are held in lastSaved, which overrides the live values
 * in later reads.
 */
#include "vtl/menus/setup_options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "input/key_config.h"
#include "resources/directories.h"
#include "resources/resource_index.h"
#include "sound/music.h"
#include "support/log.h"
#include "support/options.h"
#include "video/video_player.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"

namespace {

using Field = int SetupOptions::*;

/// An option of a choice: what it sets, and how the settings file spells it.
template <class Value>
struct Named {
    Value value;
    const char* name;
};

// The position in the table is the number the menu uses, so the order must match the choice's
// texts. Entry 0 carries no flag and is also what FindOption falls back to when no scaler flag is
// set.
constexpr std::array<Named<Flags<GfxFlag>>, 6> kScalers{{{{}, "no"},
                                                         {GfxFlag::ScaleBilinear, "bilinear"},
                                                         {GfxFlag::ScaleBiAdapt, "biadapt"},
                                                         {GfxFlag::ScaleBiAdv, "biadv"},
                                                         {GfxFlag::ScaleTriScan, "triscan"},
                                                         {GfxFlag::ScaleHq, "hq"}}};
constexpr std::array<Named<AudioDriverId>, 3> kAudioDrivers{
    {{AudioDriverId::NoSound, "none"}, {AudioDriverId::MixSdl, "mixsdl"}, {AudioDriverId::OpenAl, "openal"}}};
constexpr std::array<Named<AudioQuality>, 3> kAudioQualities{
    {{AudioQuality::Low, "low"}, {AudioQuality::Medium, "medium"}, {AudioQuality::High, "high"}}};

struct Resolution {
    int width;
    int height;
    bool needsOpenGl;
};
// The table has exactly kOtherResolution entries, so that the number just past its end can mean a
// mode that is not listed. A new mode needs the constant raised too, and its name put before the
// last one of the choice.
constexpr std::array<Resolution, kOtherResolution> kResolutions{
    {{320, 240, false}, {640, 480, false}, {800, 600, true}, {1024, 768, true}}};

// Ties a style option to its global and its key. The reference lets a constant table change the
// live value. The key is a boolean whose true stands for savedAsTrue: menuStyle 1 makes
// opt_textmenu ThreeDo, which differs from Pc, so "config.textmenu" is stored as false, while
// scanStyle 1 stores "config.iconicscan" as true.
struct StyleSetting {
    Field field;
    PresentationStyle& live;
    const char* key;
    PresentationStyle savedAsTrue;
};
constexpr StyleSetting kStyles[] = {
    {&SetupOptions::menuStyle, opt_textmenu, "config.textmenu", PresentationStyle::Pc},
    {&SetupOptions::fontStyle, opt_textgradients, "config.textgradients", PresentationStyle::Pc},
    {&SetupOptions::scanStyle, opt_iconicscan, "config.iconicscan", PresentationStyle::ThreeDo},
    {&SetupOptions::scrollStyle, opt_smoothscroll, "config.smoothscroll", PresentationStyle::ThreeDo},
    {&SetupOptions::movieStyle, opt_3domovies, "config.3domovies", PresentationStyle::ThreeDo},
    {&SetupOptions::shieldStyle, opt_pulseshield, "config.pulseshield", PresentationStyle::ThreeDo},
};

struct SavedField {
    Field field;
    const char* key;
};
constexpr SavedField kSavedBooleans[] = {
    {&SetupOptions::subtitles, "config.subtitles"},    {&SetupOptions::music3do, "config.3domusic"},
    {&SetupOptions::musicRemix, "config.remixmusic"},  {&SetupOptions::showFps, "config.showfps"},
    {&SetupOptions::smoothZoom, "config.smoothmelee"}, {&SetupOptions::positionalSound, "config.positionalsfx"},
};
// The retreat time is not in this list, since its key holds battle frames and the option holds
// seconds. StoreSettings writes it separately.
constexpr SavedField kSavedIntegers[] = {
    {&SetupOptions::player1Template, "config.player1control"},
    {&SetupOptions::player2Template, "config.player2control"},
    {&SetupOptions::reticles, "config.reticles"},
    {&SetupOptions::retreatRule, "config.retreat"},
    {&SetupOptions::musicVolume, "config.musicvol"},
    {&SetupOptions::effectsVolume, "config.sfxvol"},
    {&SetupOptions::speechVolume, "config.speechvol"},
};

// No Apply function changes the globals behind these fields. Without this list the menu would go
// back to showing the running values after a save.
constexpr Field kNextStartFields[] = {&SetupOptions::audioDriver, &SetupOptions::audioQuality,
                                      &SetupOptions::showFps,     &SetupOptions::positionalSound,
                                      &SetupOptions::music3do,    &SetupOptions::musicRemix};

constexpr float kPercent = 100.0F;

// Empty until the first save of this run. Up to then the live values are also the saved ones as
// far as the menu can tell.
std::optional<SetupOptions> lastSaved;

/// The number of the first option that matches, or `fallback`.
template <class Table, class Matches>
int FindOption(const Table& table, Matches matches, int fallback = 0) {
    const auto found = std::ranges::find_if(table, matches);
    return found == table.end() ? fallback : static_cast<int>(found - table.begin());
}

template <class Table>
const auto& OptionAt(const Table& table, int number) {
    // The checked at() throws for a number outside the table. A negative number turns into a huge
    // index and throws as well.
    return table.at(static_cast<std::size_t>(number));
}

// The defaults are read from the globals each time an object is made, so VideoMode{} is a snapshot
// of the mode in force at that moment. SwitchVideoMode relies on this to compare before and after.
struct VideoMode {
    GfxDriver driver = VideoDriver;
    Flags<GfxFlag> flags = GfxFlags;
    int width = VideoWidth;
    int height = VideoHeight;

    bool operator==(const VideoMode&) const = default;
};

int LiveScaler() {
    return FindOption(kScalers, [](const auto& scaler) { return GfxFlags.hasAny(scaler.value); });
}

void ReadVideoOptions(SetupOptions& options) {
    const bool openGl = VideoDriver == GfxDriver::OpenGL;
    // At width 640 and height 400, pure SDL matches the 640x480 entry, while OpenGL matches none
    // and the result is kOtherResolution.
    const auto isLive = [&](const Resolution& mode) {
        // Pure SDL has one picture for each of its widths, whatever the height of the window.
        return mode.width == VideoWidth && (mode.height == VideoHeight || (!openGl && !mode.needsOpenGl));
    };
    options.resolution = FindOption(kResolutions, isLive, kOtherResolution);
    // A stored choice wins. Without one it is worked out: OpenGL running at 640x480 must have been
    // asked for and gives 1, while at 800x600 it is needed anyway and gives 0. An unlisted
    // resolution has no entry to look at and leaves the default 0.
    if (Res_holdsBoolean("config.alwaysgl"))
        options.alwaysOpenGl = Res_booleanValue("config.alwaysgl");
    else if (options.resolution != kOtherResolution)
        options.alwaysOpenGl = openGl && !OptionAt(kResolutions, options.resolution).needsOpenGl;
    options.scaler = LiveScaler();
    options.fullScreen = GfxFlags.has(GfxFlag::FullScreen);
    options.scanLines = GfxFlags.has(GfxFlag::Scanlines);
    options.showFps = GfxFlags.has(GfxFlag::ShowFps);
}

int SliderPercent(float scale) {
    // Cuts the scale to a whole percent, then rounds to the nearest slider step: 73 gives (73 + 2)
    // / 5 * 5 = 75, and 72 gives 70. The clamp keeps the result within the slider's range.
    const int percent = static_cast<int>(std::clamp(scale, 0.0F, 1.0F) * kPercent);
    return (percent + kSetupSliderStep / 2) / kSetupSliderStep * kSetupSliderStep;
}

void ReadSoundOptions(SetupOptions& options) {
    options.audioDriver = FindOption(kAudioDrivers, [](const auto& o) { return o.value == audioDriverChoice; });
    options.audioQuality = FindOption(kAudioQualities, [](const auto& o) { return o.value == audioQualityFlags; });
    options.positionalSound = opt_positionalsfx;
    options.music3do = opt_3domusic;
    options.musicRemix = opt_remixmusic;
    options.musicVolume = SliderPercent(musicVolumeScale);
    options.effectsVolume = SliderPercent(sfxVolumeScale);
    // While UnusedSpeechScale holds a value, that one is the player's setting. ApplyVolumes makes
    // the same distinction when it writes.
    options.speechVolume = SliderPercent(UnusedSpeechScale.value_or(speechVolumeScale));
}

void ReadPlayOptions(SetupOptions& options) {
    for (const StyleSetting& style : kStyles)
        options.*style.field = style.live == PresentationStyle::ThreeDo;
    options.subtitles = opt_subtitles;
    options.smoothZoom = opt_smoothmelee != BattleZoom::Step;
    options.reticles = opt_reticles;
    options.retreatRule = static_cast<int>(std::clamp(opt_retreat, RetreatRule::None, RetreatRule::Unlimited));
    // Whole seconds only: the division drops leftover frames, and ApplyPlayOptions multiplies
    // back, so saving rounds the time down to a second.
    options.retreatSeconds = std::clamp(opt_retreat_wait / kBattleFramesPerSecond, 0, kSetupSliderMax);
    options.player1Template = SideKeyTemplate[0];
    options.player2Template = SideKeyTemplate[1];
}

// Starts from the mode in force, so flags that the menu does not offer are carried over. With
// kOtherResolution the size and driver stay too, and alwaysOpenGl then has no say in the driver.
VideoMode ChosenVideoMode(const SetupOptions& options) {
    VideoMode mode;
    if (options.resolution != kOtherResolution) {
        const Resolution& chosen = OptionAt(kResolutions, options.resolution);
        mode.width = chosen.width;
        mode.height = chosen.height;
        mode.driver = chosen.needsOpenGl || options.alwaysOpenGl ? GfxDriver::OpenGL : GfxDriver::PureSDL;
    }
    // All scalers are cleared first, as the flags are a set: the old one would otherwise stay on
    // beside the new one, and LiveScaler reports the first it finds.
    for (const auto& scaler : kScalers)
        mode.flags.clear(scaler.value);
    mode.flags.set(OptionAt(kScalers, options.scaler).value);
    mode.flags.set(GfxFlag::Scanlines, options.scanLines);
    mode.flags.set(GfxFlag::FullScreen, options.fullScreen);
    return mode;
}

/// False when the display refused the mode and kept the one it had.
bool SwitchVideoMode(const VideoMode& wanted) {
    SyncWithRenderer();
    // An unchanged mode returns here, so saving other settings does not restart the display.
    if (wanted == VideoMode{})
        return true;
    UninitVideoPlayer();
    // This only queues the change. The sync after it must come before the last comparison, which
    // reads the globals again to learn whether the mode was taken. The video player is shut down
    // around the switch and started again even when the mode was refused.
    DCQ_PushReinitVideo(wanted.driver, wanted.flags, wanted.width, wanted.height);
    SyncWithRenderer();
    InitVideoPlayer();
    return wanted == VideoMode{};
}

void ApplyVideoOptions(const SetupOptions& options) {
    // Of the video keys only this one cannot be read back from the display, so it depends on the
    // result. The others are taken from the globals: if 1024x768 is refused while 640x480 runs,
    // 640 and 480 are stored.
    if (SwitchVideoMode(ChosenVideoMode(options)))
        Res_setBoolean("config.alwaysgl", options.alwaysOpenGl);
    Res_setInteger("config.reswidth", VideoWidth);
    Res_setInteger("config.resheight", VideoHeight);
    Res_setBoolean("config.usegl", VideoDriver == GfxDriver::OpenGL);
    Res_setString("config.scaler", OptionAt(kScalers, LiveScaler()).name);
    Res_setBoolean("config.scanlines", GfxFlags.has(GfxFlag::Scanlines));
    Res_setBoolean("config.fullscreen", GfxFlags.has(GfxFlag::FullScreen));
}

void ApplyPlayOptions(const SetupOptions& options) {
    for (const StyleSetting& style : kStyles)
        style.live = options.*style.field ? PresentationStyle::ThreeDo : PresentationStyle::Pc;
    opt_subtitles = options.subtitles;
    opt_smoothmelee = options.smoothZoom ? BattleZoom::Smooth : BattleZoom::Step;
    opt_reticles = options.reticles;
    opt_retreat = static_cast<RetreatRule>(options.retreatRule);
    opt_retreat_wait = options.retreatSeconds * kBattleFramesPerSecond;
    SideKeyTemplate = {options.player1Template, options.player2Template};
}

void ApplyVolumes(const SetupOptions& options) {
    const auto scale = [](int percent) { return static_cast<float>(percent) / kPercent; };
    musicVolumeScale = scale(options.musicVolume);
    sfxVolumeScale = scale(options.effectsVolume);
    // Writes to whichever scale ReadSoundOptions would read. When it is UnusedSpeechScale,
    // speechVolumeScale keeps its value and is passed on below unchanged.
    if (UnusedSpeechScale)
        UnusedSpeechScale = scale(options.speechVolume);
    else
        speechVolumeScale = scale(options.speechVolume);
    SetMusicVolume(musicVolume);
    SetSpeechVolume(speechVolumeScale);
}

void StoreSettings(const SetupOptions& options) {
    // Reads the live styles, and further down the live retreat time, so ApplyPlayOptions must have
    // run before.
    for (const StyleSetting& style : kStyles)
        Res_setBoolean(style.key, style.live == style.savedAsTrue);
    for (const auto& [field, key] : kSavedBooleans)
        Res_setBoolean(key, options.*field);
    for (const auto& [field, key] : kSavedIntegers)
        Res_setInteger(key, options.*field);
    Res_setInteger("config.retreat_wait", opt_retreat_wait);
    Res_setString("config.audiodriver", OptionAt(kAudioDrivers, options.audioDriver).name);
    Res_setString("config.audioquality", OptionAt(kAudioQualities, options.audioQuality).name);
    // The keys count from one: the name at index 0 goes to "keys.1.name".
    for (std::size_t i = 0; i < keyTemplateNames.size(); ++i)
        Res_setString(("keys." + std::to_string(i + 1) + ".name").c_str(), keyTemplateNames[i].data());
}

} // namespace

SetupOptions ReadCurrentOptions() {
    SetupOptions options;
    ReadVideoOptions(options);
    ReadSoundOptions(options);
    ReadPlayOptions(options);
    // Must follow the three reads, which would overwrite it. If mixsdl is running and openal was
    // saved, this turns audioDriver from 1 into 2.
    if (lastSaved)
        for (const Field field : kNextStartFields)
            options.*field = (*lastSaved).*field;
    return options;
}

void ApplyAndSaveOptions(const SetupOptions& options) {
    ApplyVideoOptions(options);
    ApplyPlayOptions(options);
    ApplyVolumes(options);
    StoreSettings(options);
    lastSaved = options;

    // A file that cannot be written is only logged. The settings stay in force, and the other file
    // is still tried.
    if (!Res_saveIndex(ConfigDirHandle, "vtl.cfg", "config.", true))
        LogPrint(LogLevel::Error, "The settings could not be saved to vtl.cfg.");
    if (!SaveKeyBindings(ConfigDirHandle, "flight.cfg"))
        LogPrint(LogLevel::Error, "The key bindings could not be saved to flight.cfg.");
}
