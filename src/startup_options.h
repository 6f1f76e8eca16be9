#pragma once

#include "graphics/display.h"
#include "support/options.h"

#include <optional>

/// A value that the first source to give it decides: the command line, then the settings file.
template <class T>
struct Setting {
    T value{};
    bool set = false;

    void assign(T given) {
        value = given;
        set = true;
    }
};

enum class RunMode { Play, ShowUsage, ShowVersion };

struct Resolution {
    int width;
    int height;
};

/// Everything that start-up is told, at its defaults. The paths point into the program's arguments.
struct StartupOptions {
    const char* logFile = nullptr;
    RunMode runMode = RunMode::Play;
    const char* configDir = nullptr;
    const char* contentDir = nullptr;
    const char* addonDir = nullptr;
    std::vector<std::string> addons;

    Setting<bool> openGl;
    Setting<Resolution> resolution{{.width = 2 * ScreenWidth, .height = 2 * ScreenHeight}};
    Setting<bool> fullScreen;
    Setting<bool> scanlines;
    Setting<Flags<GfxFlag>> scaler;
    Setting<bool> showFps;
    Setting<bool> keepAspectRatio;
    std::optional<float> gamma;

    Setting<AudioDriverId> soundDriver{AudioDriverId::MixSdl};
    Setting<AudioQuality> soundQuality{AudioQuality::Medium};
    Setting<bool> use3doMusic{true};
    Setting<bool> useRemixMusic;

    Setting<PresentationStyle> coarseScanStyle{PresentationStyle::Pc};
    Setting<PresentationStyle> menuStyle{PresentationStyle::Pc};
    Setting<PresentationStyle> fontStyle{PresentationStyle::Pc};
    Setting<PresentationStyle> introStyle{PresentationStyle::Pc};
    Setting<PresentationStyle> shieldStyle{PresentationStyle::Pc};
    Setting<PresentationStyle> scrollStyle{PresentationStyle::Pc};
    Setting<BattleZoom> battleZoom{BattleZoom::Smooth};
    Setting<bool> subtitles{true};

    Setting<bool> positionalEffects;
    Setting<float> musicVolume{1.0F};
    Setting<float> effectsVolume{1.0F};
    Setting<float> speechVolume{1.0F};

    Setting<bool> safeMode;
    Setting<bool> reticles{true};
    Setting<RetreatRule> retreat{RetreatRule::None};
    Setting<std::int32_t> retreatWait{kDefaultRetreatWait}; ///< In battle frames.
};

/// Copies the options into the globals that the rest of the program reads.
void PublishOptions(const StartupOptions& options);

/// The flags to start the display with.
Flags<GfxFlag> GraphicsFlagsOf(const StartupOptions& options);
