/*
 * Translates the words of option values through constant tables, and turns a percentage or a sound
 * driver into settings. ValueNamed searches the one table it is given, so a word may mean
 * something else for another option: "pc" is a zoom in one table and a style in another.
 */
#pragma once

// How the values of options are written, on the command line and in the settings file alike.

#include "startup_options.h"

#include <algorithm>
#include <array>
#include <string_view>

template <class T>
struct NamedValue {
    std::string_view name;
    T value;
};

// Searches from the top and compares exactly, so "HQ" does not find "hq". An unknown word gives
// nullopt, and the caller decides what follows.
template <class T, std::size_t Count>
std::optional<T> ValueNamed(const std::array<NamedValue<T>, Count>& table, std::string_view name) {
    const auto row = std::ranges::find(table, name, &NamedValue<T>::name);
    return row != table.end() ? std::optional<T>{row->value} : std::nullopt;
}

// "none" and "no" give empty flags. That is a value found, unlike the nullopt of an unknown word.
inline constexpr auto kScalerNames = std::to_array<NamedValue<Flags<GfxFlag>>>({
    {"bilinear", GfxFlag::ScaleBilinear},
    {"biadapt", GfxFlag::ScaleBiAdapt},
    {"biadv", GfxFlag::ScaleBiAdv},
    {"triscan", GfxFlag::ScaleTriScan},
    {"hq", GfxFlag::ScaleHq},
    {"none", {}},
    {"no", {}},
});

inline constexpr auto kBattleZoomNames = std::to_array<NamedValue<BattleZoom>>({
    {"smooth", BattleZoom::Smooth},
    {"3do", BattleZoom::Smooth},
    {"step", BattleZoom::Step},
    {"pc", BattleZoom::Step},
    {"bilinear", BattleZoom::Bilinear},
});

inline constexpr auto kSoundDriverNames = std::to_array<NamedValue<AudioDriverId>>({
    {"openal", AudioDriverId::OpenAl},
    {"mixsdl", AudioDriverId::MixSdl},
    {"none", AudioDriverId::NoSound},
    {"nosound", AudioDriverId::NoSound},
});

inline constexpr auto kSoundQualityNames = std::to_array<NamedValue<AudioQuality>>({
    {"low", AudioQuality::Low},
    {"medium", AudioQuality::Medium},
    {"high", AudioQuality::High},
});

inline constexpr auto kStyleNames = std::to_array<NamedValue<PresentationStyle>>({
    {"pc", PresentationStyle::Pc},
    {"3do", PresentationStyle::ThreeDo},
});

inline constexpr auto kAccelNames = std::to_array<NamedValue<ScalerAccel>>({
    {"mmx", ScalerAccel::Mmx},
    {"sse", ScalerAccel::Sse},
    {"3dnow", ScalerAccel::ThreeDNow},
    {"none", ScalerAccel::None},
    {"detect", ScalerAccel::Detect},
});

inline constexpr auto kRetreatNames = std::to_array<NamedValue<RetreatRule>>({
    {"none", RetreatRule::None},
    {"once", RetreatRule::Once},
    {"unlimited", RetreatRule::Unlimited},
});

// Words outside this table, such as "on" or "2", are unknown rather than true.
inline constexpr auto kReticleNames = std::to_array<NamedValue<bool>>({
    {"0", false},
    {"no", false},
    {"none", false},
    {"false", false},
    {"disable", false},
    {"1", true},
    {"yes", true},
    {"true", true},
    {"enable", true},
});

// Clamping first keeps the result within 0 and 1: 150 gives 1 and -5 gives 0. The cast comes
// before the division, so 45 gives 0.45 and not an integer 0.
inline float VolumeFromPercent(std::int32_t percent) {
    constexpr std::int32_t kFullVolume = 100;
    return static_cast<float>(std::clamp(percent, 0, kFullVolume)) / kFullVolume;
}

/// Without sound there is no speech. Its volume stays open to a later option or setting, which brings it back.
inline void ChooseSoundDriver(StartupOptions& options, AudioDriverId driver) {
    options.soundDriver.assign(driver);
    // Overwrites a speech volume chosen earlier. Picking another driver afterwards does not bring
    // that volume back.
    if (driver == AudioDriverId::NoSound)
        options.speechVolume.value = 0.0F;
}
