#pragma once

/// The settings as the setup menu edits them: each is the number of an option of its choice, or a slider's value.
struct SetupOptions {
    int scaler = 0;     ///< None, bilinear, biadapt, biadv, triscan, hq.
    int resolution = 0; ///< 320x240, 640x480, 800x600, 1024x768, kOtherResolution.
    int alwaysOpenGl = 0;
    int fullScreen = 0;
    int scanLines = 0;

    // These take effect at the next start.
    int audioDriver = 0;  ///< None, mixsdl, openal.
    int audioQuality = 0; ///< Low, medium, high.
    int showFps = 0;
    int positionalSound = 0;
    int music3do = 0;
    int musicRemix = 0;

    // The styles are 1 for 3DO and 0 for PC.
    int menuStyle = 0;
    int fontStyle = 0;
    int scanStyle = 0;
    int scrollStyle = 0;
    int movieStyle = 0;
    int shieldStyle = 0;

    int subtitles = 0;
    int smoothZoom = 0;
    int reticles = 0;
    int retreatRule = 0;
    int retreatSeconds = 0;
    int player1Template = 0;
    int player2Template = 0;

    // In percent.
    int speechVolume = 0;
    int musicVolume = 0;
    int effectsVolume = 0;

    bool operator==(const SetupOptions&) const = default;
};

/// The video mode in force, when it is none of those on offer.
inline constexpr int kOtherResolution = 4;

inline constexpr int kSetupSliderMax = 100;
inline constexpr int kSetupSliderStep = 5;

/// The settings in force, or for those that wait for the next start, as they were last saved. All are in range.
SetupOptions ReadCurrentOptions();

/// Applies what can change at once, and writes "vtl.cfg" and "flight.cfg". A video mode that cannot be set is not
/// saved.
void ApplyAndSaveOptions(const SetupOptions& options);
