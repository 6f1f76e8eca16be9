#pragma once

// The numbered palettes that paletted images are drawn through. An installed map never changes: each install
// publishes a fresh copy with a higher version, so whoever holds a reference reads it without a lock.

#include "graphics/color.h"
#include "support/clock.h"

#include <array>
#include <cstddef>
#include <span>

struct StringEntry;

constexpr int kColorMapCount = 250;
constexpr int kNoColorMap = -1;
constexpr int kPaletteSize = 256;

using ColorTable = std::array<Color, kPaletteSize>;

/// Entries are 0x00BBGGRR.
struct NativePalette {
    std::array<uint32_t, kPaletteSize> entries{};
};

NativePalette* NativePalette_New();
void NativePalette_Delete(NativePalette* palette);
void NativePalette_SetEntry(NativePalette& palette, int index, Color color);
Color NativePalette_GetEntry(const NativePalette& palette, int index);

struct ColorMap {
    int index = kNoColorMap;
    int version = 0;
    int refcount = 1;
    ColorMap* next = nullptr; ///< Links the spare maps.
    NativePalette* palette = nullptr;
};

/// Colour maps as the content stores them: the first index, the last index, then 256 x (red, green, blue) for each
/// map from first to last. `{}` is "none".
using ColorMapBlob = std::span<const uint8_t>;

/// Forgets all transforms and the installed maps, so that no index has a map until one is set.
void CMap_Init();

/// Frees the spare maps. Installed maps and the locks stay, as another thread may still be drawing.
void CMap_Uninit();

/// The entry's bytes, unchecked; none for null. They live as long as the entry's table.
ColorMapBlob CMap_DataOf(const StringEntry* entry);

/// Installs the blob's maps; none does nothing. False, with nothing changed, for a bad range or a short blob.
bool SetColorMap(ColorMapBlob blob);

/// A reference to the current map of the index. Ends the process when there is none.
ColorMap* get_colormap(int index);

/// Drops a reference; null is ignored.
void release_colormap(ColorMap* map);

void colormap_to_table(ColorTable& table, const ColorMap& map);

// Transforms: a map that changes smoothly over time.

/// Starts changing the blob's first map towards the blob's colours; at the end the whole blob (which is copied) is
/// installed. The duration counts as a signed 16-bit value. Returns the end time, or 0 when the blob is bad or its
/// first index has no map yet.
Ticks XFormPLUT(ColorMapBlob blob, int duration);

/// XFormPLUT, but immediate while the program is quitting. None gives 0.
Ticks CMap_StartTransform(ColorMapBlob blob, int duration);

/// Brings every transform up to the present. True when any was running.
bool XFormColorMap_step();
void CMap_FinishTransforms();

// Fades of the whole screen.

constexpr int kFadeAmountBlack = 0;
constexpr int kFadeAmountNormal = 255;
constexpr int kFadeAmountWhite = 510;

/// Each target has two numbers, which act alike.
enum class FadeKind : uint8_t {
    ToWhite = 250,
    ToWhiteAlternate = 251,
    ToBlack = 252,
    ToNormal = 253,
    ToBlackAlternate = 254,
    ToNormalAlternate = 255,
};

/// Starts a fade, after finishing any running one, and returns the tick by which it is over. The duration counts as a
/// signed 16-bit value; without one, or while the program is quitting, the fade is immediate.
Ticks CMap_FadeScreen(FadeKind kind, int duration);
int CMap_GetFadeAmount();
/// Whether a fade has yet to reach its end.
bool CMap_FadeRunning();
void CMap_FinishFade();

/// Ends the fade and all transforms at their targets.
void CMap_FinishAll();
