#pragma once

#include <cstdint>

#include "graphics/frame.h"
#include "sound/music.h"

struct StringEntry;

// The record that the starbase menu, the outfit screen and the shipyard run on in turn, each as the input function of
// the one RunInputLoop. Whoever frees one of its handles nulls it, since a screen that ends early leaves the rest to
// the starbase menu.

struct StationMenuState {
    bool (*inputFunc)(StationMenuState& state) = nullptr;
    bool started = false;     ///< False makes the current input function set itself up on its next call.
    std::uint8_t item = 0;    ///< The starbase menu's item; in the outfit screen and the shipyard, their cursor.
    Frame* picture = nullptr; ///< The starbase's frames; the outfit screen keeps its menu's pictures here.
    StringEntry* colorTable = nullptr; ///< The shipyard's colour maps, at the entry that shows now.
    std::uint16_t selection = 0;       ///< A slot of the outfit screen; in the shipyard the sub-mode and a race.
    Frame* secondPicture = nullptr;    ///< The outfit screen's pieces, or the shipyard's hangar.
    Stamp animation{};        ///< The starbase's animation; the sub-screens keep their highlight's corner here.
    Extent highlight{};       ///< The size of the sub-screens' highlight.
    MusicRef music = nullptr; ///< What the current screen plays; the starbase menu frees it when it shows again.
};

/// The starbase menu's items.
enum class StarbaseItem : std::uint8_t { Talk, Outfit, Shipyard, Leave };
inline constexpr int kStarbaseItemCount = 4;
