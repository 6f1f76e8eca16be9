/*
 * Picks a scaler in two steps: the option and the processor's features decide between portable and
 * accelerated arithmetic, then the display flags select the table entry that holds both variants.
 * The scalers in turn call Scale_ExpandRect to widen and clip their rect.
 */
#include "graphics/sdl/scalers/scalers.h"

#include <SDL_cpuinfo.h>

#include <algorithm>
#include <array>
#include <utility>

#include "support/log.h"
#include "support/options.h"

namespace {

/// The MMX, 3DNow and SSE platforms give the same pixels and share their code, which the compiler vectorises.
struct ScalerEntry {
    GfxFlag flag;
    Scaler portable;
    Scaler accelerated;
};

constexpr std::array<ScalerEntry, 5> kScalers{{
    {GfxFlag::ScaleBilinear, Scale_Bilinear, Scale_Bilinear_MMX},
    {GfxFlag::ScaleBiAdapt, Scale_BiAdapt, Scale_BiAdapt},
    {GfxFlag::ScaleBiAdv, Scale_BiAdv, Scale_BiAdv_MMX},
    {GfxFlag::ScaleTriScan, Scale_TriScan, Scale_TriScan_MMX},
    {GfxFlag::ScaleHq, Scale_Hq, Scale_Hq},
}};

// A platform named by the option is taken whatever the processor reports; presence counts only
// under detection.
bool Wanted(ScalerAccel platform, bool present) {
    return opt_accel == platform || (opt_accel == ScalerAccel::Detect && present);
}

/// The name of the accelerated platform to use, or null for the portable one.
const char* ChooseAcceleration() {
    if (Wanted(ScalerAccel::Sse, SDL_HasSSE() == SDL_TRUE || SDL_HasMMXExt() == SDL_TRUE))
        return "SSE/MMX-Ext/MMX";
    // Under detection, AltiVec ends the search with the portable code, before 3DNow and MMX are
    // tried.
    if (opt_accel == ScalerAccel::Detect && SDL_HasAltiVec() == SDL_TRUE) {
        LogPrint(LogLevel::Info, "Screen scalers would use AltiVec code if someone actually wrote it");
        return nullptr;
    }
    if (Wanted(ScalerAccel::ThreeDNow, SDL_Has3DNow() == SDL_TRUE))
        return "3DNow/MMX";
    return Wanted(ScalerAccel::Mmx, SDL_HasMMX() == SDL_TRUE) ? "MMX" : nullptr;
}

// The name goes only to the log; the masks don't influence which scaler is returned.
const char* PortableCodeName(const SDL_PixelFormat& format) {
    using RedAndBlue = std::pair<Uint32, Uint32>;
    constexpr std::array<RedAndBlue, 4> kKnownMasks{
        {{0xFF000000, 0x0000FF00}, {0x00FF0000, 0x000000FF}, {0x0000FF00, 0xFF000000}, {0x000000FF, 0x00FF0000}}};
    if (std::ranges::count(kKnownMasks, RedAndBlue{format.Rmask, format.Bmask}) != 0)
        return "optimized C";
    LogPrint(LogLevel::Warning, "Scale_PrepPlatform(): unknown masks (Red %08x, Blue %08x)", format.Rmask,
             format.Bmask);
    return "slow generic C";
}

// Works in int, so start - margin can't wrap. With start 1, length 4, margin 2 and limits 0 to 6,
// first is 0, end is 7 cut to 6, and the length becomes 6. As end is never below first, a range
// that stays outside the limits even when widened gets length 0.
void ExpandRange(Sint16& start, Uint16& length, int margin, int low, int high) {
    const int first = std::clamp(start - margin, low, high);
    const int end = std::clamp(start + length + margin, first, high);
    start = static_cast<Sint16>(first);
    length = static_cast<Uint16>(end - first);
}

} // namespace

Scaler Scale_PrepPlatform(Flags<GfxFlag> flags, const SDL_PixelFormat& format) {
    const char* acceleration = ChooseAcceleration();
    LogPrint(LogLevel::Info, "Screen scalers are using %s code",
             acceleration != nullptr ? acceleration : PortableCodeName(format));
    // The table's order is the precedence when several flags are set; with none, plain doubling
    // remains.
    for (const ScalerEntry& entry : kScalers) {
        if (flags.has(entry.flag))
            return acceleration != nullptr ? entry.accelerated : entry.portable;
    }
    return Scale_Nearest;
}

SDL_Rect& Scale_ExpandRect(SDL_Rect& rect, int margin, const SDL_Rect& bounds) {
    ExpandRange(rect.x, rect.w, margin, bounds.x, bounds.x + bounds.w);
    ExpandRange(rect.y, rect.h, margin, bounds.y, bounds.y + bounds.h);
    return rect;
}
