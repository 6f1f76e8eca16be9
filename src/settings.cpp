/*
 * Carries settings from the resource index over to the startup options. Each helper looks at one
 * option and one key, and assigns only if the option is still unset and the key holds a usable
 * value, which is how the command line keeps its priority. LoadSettings resets the key templates,
 * reads the file and then applies the keys; ApplyConfigOptions does the last step alone, from what
 * the index holds by then. The key templates are a global without a "set" mark, so a key replaces
 * them directly.
 */
#include "settings.h"

#include "option_values.h"
#include "resources/directories.h"
#include "resources/resource_index.h"
#include "support/log.h"
#include "vtl/controls.h"

namespace {

// Side 0 starts with template 0 and side 1 with template 3.
constexpr std::array kDefaultKeyTemplates{0, 3};

// Maps a yes-or-no key to any two values, since many options are enums. A missing key, or one of
// another type, leaves the option alone.
template <class T>
void ApplyBoolean(Setting<T>& setting, const char* key, T whenTrue, T whenFalse) {
    if (!setting.set && Res_holdsBoolean(key))
        setting.assign(Res_booleanValue(key) ? whenTrue : whenFalse);
}

void ApplyBoolean(Setting<bool>& setting, const char* key) {
    ApplyBoolean(setting, key, true, false);
}

template <class T>
void ApplyInteger(Setting<T>& setting, const char* key) {
    if (!setting.set && Res_holdsInteger(key))
        setting.assign(static_cast<T>(Res_integerValue(key)));
}

void ApplyVolume(Setting<float>& setting, const char* key) {
    if (!setting.set && Res_holdsInteger(key))
        setting.assign(VolumeFromPercent(Res_integerValue(key)));
}

// A name that is not in the table is passed over without a message, and the option keeps its
// value.
template <class T>
void ApplyName(Setting<T>& setting, const char* key, const auto& names) {
    if (const auto value = ValueNamed(names, Res_stringValue(key)); value && !setting.set)
        setting.assign(*value);
}

void ApplyDisplaySettings(StartupOptions& options) {
    // Width and height count only as a pair; with one of them missing, neither is used.
    if (!options.resolution.set && Res_holdsInteger("config.reswidth") && Res_holdsInteger("config.resheight"))
        options.resolution.assign({Res_integerValue("config.reswidth"), Res_integerValue("config.resheight")});
    // This key matters only when it is true, and then goes ahead of "config.usegl". When false it
    // must not be assigned, or it would take the decision away from that key.
    if (Res_booleanValue("config.alwaysgl"))
        ApplyBoolean(options.openGl, "config.alwaysgl");
    ApplyBoolean(options.openGl, "config.usegl");
    ApplyName(options.scaler, "config.scaler", kScalerNames);
    ApplyBoolean(options.fullScreen, "config.fullscreen");
    ApplyBoolean(options.scanlines, "config.scanlines");
    ApplyBoolean(options.showFps, "config.showfps");
    ApplyBoolean(options.keepAspectRatio, "config.keepaspectratio");
}

// What "true" selects differs from key to key: it means Pc for "config.textmenu" but ThreeDo for
// "config.iconicscan". Check the order of the two values when adding one.
void ApplyGameSettings(StartupOptions& options) {
    using enum PresentationStyle;
    ApplyBoolean(options.menuStyle, "config.textmenu", Pc, ThreeDo);
    ApplyBoolean(options.fontStyle, "config.textgradients", Pc, ThreeDo);
    ApplyBoolean(options.coarseScanStyle, "config.iconicscan", ThreeDo, Pc);
    ApplyBoolean(options.scrollStyle, "config.smoothscroll", ThreeDo, Pc);
    ApplyBoolean(options.shieldStyle, "config.pulseshield", ThreeDo, Pc);
    ApplyBoolean(options.introStyle, "config.3domovies", ThreeDo, Pc);
    ApplyBoolean(options.subtitles, "config.subtitles");
    ApplyBoolean(options.battleZoom, "config.smoothmelee", BattleZoom::Smooth, BattleZoom::Step);
    ApplyInteger(options.reticles, "config.reticles");
    ApplyInteger(options.retreat, "config.retreat");
    ApplyInteger(options.retreatWait, "config.retreat_wait");
}

void ApplySoundSettings(StartupOptions& options) {
    const auto driver = ValueNamed(kSoundDriverNames, Res_stringValue("config.audiodriver"));
    // Goes through ChooseSoundDriver rather than a plain assign, as the choice is made on the
    // options as a whole.
    if (driver && !options.soundDriver.set)
        ChooseSoundDriver(options, *driver);
    ApplyName(options.soundQuality, "config.audioquality", kSoundQualityNames);
    ApplyBoolean(options.use3doMusic, "config.3domusic");
    ApplyBoolean(options.useRemixMusic, "config.remixmusic");
    ApplyBoolean(options.positionalEffects, "config.positionalsfx");
    ApplyVolume(options.musicVolume, "config.musicvol");
    ApplyVolume(options.effectsVolume, "config.sfxvol");
    ApplyVolume(options.speechVolume, "config.speechvol");
}

// An index out of range is logged and replaced by the default of its side, so -1 for side 1 gives
// template 3. Without the key, the side keeps what it has.
void ApplyKeyTemplate(std::size_t side, const char* key, const char* player) {
    if (!Res_holdsInteger(key))
        return;
    const int chosen = Res_integerValue(key);
    const bool exists = chosen >= 0 && chosen < kKeyTemplateCount;
    if (!exists)
        LogPrint(LogLevel::Error, "Illegal control template '%d' for Player %s.", chosen, player);
    SideKeyTemplate[side] = exists ? chosen : kDefaultKeyTemplates[side];
}

} // namespace

void LoadSettings(StartupOptions& options) {
    // Comes first, so that both sides have a valid template in safe mode too, or when the file
    // lacks the keys.
    SideKeyTemplate = kDefaultKeyTemplates;
    if (!options.safeMode.value) {
        Res_loadIndexFile(ConfigDirHandle, "vtl.cfg", "config.");
        ApplyConfigOptions(options);
    }
    // The names of the key templates belong in "flight.cfg", so they are not written back to the settings.
    for (int number = 1; number <= kKeyTemplateCount; ++number)
        Res_removeKey(("config.keys." + std::to_string(number) + ".name").c_str());
}

// The sound, game and display groups use separate options, but within a group the first key to set
// an option wins, so the order of lines there matters.
void ApplyConfigOptions(StartupOptions& options) {
    ApplyDisplaySettings(options);
    ApplyGameSettings(options);
    ApplySoundSettings(options);
    ApplyKeyTemplate(0, "config.player1control", "One");
    ApplyKeyTemplate(1, "config.player2control", "Two");
}
