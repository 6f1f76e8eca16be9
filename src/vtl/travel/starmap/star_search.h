#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "vtl/travel/stars/star_catalogue.h"

/// The star map's state in its input loop.
struct StarMapState {
    bool (*inputFunc)(StarMapState&) = nullptr;
    bool initialised = false;
    std::array<char, 256> shownName{}; ///< The name in the message box.
};

inline constexpr std::size_t kSearchTextSize = 256;

/// A search for stars by the name that the player types, while it runs. The text splits into an optional prefix word
/// and the start of a cluster's name; matches are positions in the stars sorted by cluster name, then prefix.
struct StarSearch {
    StarMapState* owner = nullptr;
    std::array<char, kSearchTextSize> typed{};
    std::array<char, kSearchTextSize> previous{};
    int firstMatch = -1;
    int currentMatch = -1;
    int lastMatch = -1;
    bool cycleCluster = false;  ///< Only one cluster matched, so every star of it matches in turn.
    bool cyclePrefixed = false; ///< Only one star matched its prefix and name.
    std::array<char, kSearchTextSize> words{};
    const char* prefixWord = nullptr; ///< In `words`; null when a single word was typed.
    const char* nameWord = nullptr;   ///< In `words`; null when nothing but blanks was typed.
    int prefixLength = 0;             ///< In characters.
    int nameLength = 0;
    int nameOffset = 0; ///< Characters before the name word in the typed text.
    std::array<std::int32_t, kHyperspaceStarCount> sorted{};
};

void SortStarsByName(StarSearch& search);
void SplitSearchText(StarSearch& search);
/// From that position of the sorted list on; -1 when nothing more matches.
int FindStarMatch(int from, const StarSearch& search, bool cycling);
/// The next match, wrapping; a restart begins again with the typed text.
void FindNextStarMatch(StarSearch& search, bool restart);
/// The star of the current match, or null.
const StarRecord* MatchedStar(const StarSearch& search);

/// Lets the player type a star's name while the cursor follows the matches. True when accepted with select.
bool RunStarSearch(StarMapState& map);
