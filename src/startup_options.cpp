/*
 * Hands the start-up options to the code that uses them: one function unwraps the settings into
 * globals, the other folds the display switches into one flag set. Neither asks whether a setting
 * was given, so one that no source has set passes on its default.
 */
#include "startup_options.h"

void PublishOptions(const StartupOptions& options) {
    opt_addons = options.addons;
    opt_3domusic = options.use3doMusic.value;
    opt_remixmusic = options.useRemixMusic.value;
    opt_keepaspectratio = options.keepAspectRatio.value;

    opt_iconicscan = options.coarseScanStyle.value;
    opt_textmenu = options.menuStyle.value;
    opt_textgradients = options.fontStyle.value;
    opt_3domovies = options.introStyle.value;
    opt_pulseshield = options.shieldStyle.value;
    opt_smoothscroll = options.scrollStyle.value;
    opt_subtitles = options.subtitles.value;

    opt_smoothmelee = options.battleZoom.value;
    opt_reticles = options.reticles.value;
    opt_retreat = options.retreat.value;
    opt_retreat_wait = options.retreatWait.value;

    audioDriverChoice = options.soundDriver.value;
    audioQualityFlags = options.soundQuality.value;
    opt_positionalsfx = options.positionalEffects.value;
    musicVolumeScale = options.musicVolume.value;
    sfxVolumeScale = options.effectsVolume.value;
    speechVolumeScale = options.speechVolume.value;
}

Flags<GfxFlag> GraphicsFlagsOf(const StartupOptions& options) {
    // The scaler's flags are the base. Setting a flag to false clears it, so the three flags below
    // follow their own switches, whatever the scaler value holds.
    Flags<GfxFlag> flags = options.scaler.value;
    flags.set(GfxFlag::FullScreen, options.fullScreen.value);
    flags.set(GfxFlag::Scanlines, options.scanlines.value);
    flags.set(GfxFlag::ShowFps, options.showFps.value);
    return flags;
}
