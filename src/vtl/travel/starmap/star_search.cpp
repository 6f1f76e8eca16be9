/*
 * Finds stars by typed name while the text entry runs and moves the chart's cursor to each match.
 * A change of text restarts the search through StarSearchChanged, and the Next key steps it on
 * through StarSearchFrame; both pass the result to FollowMatch. The StarSearch object carries the
 * state between these calls. Its match fields are positions in `sorted`, not catalogue numbers,
 * and the sorting must come first, because the matching skips whole clusters on the strength of
 * their stars lying side by side.
 */
#include "vtl/travel/starmap/star_search.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <string>

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/utf8.h"
#include "vtl/controls.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/text_entry.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/starmap/star_map.h"

namespace {

constexpr Ticks kSearchFrameTicks = 28;

const StarRecord& StarAt(int number) {
    return StarCatalogue()[static_cast<std::size_t>(number)];
}

const char* ClusterName(const StarRecord& star) {
    return GameText(GameString::FirstClusterName, star.name);
}

bool IsBlank(char c) {
    return c == ' ';
}

char32_t Folded(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

/// Whether the first `count` characters of the text are those of the start, letters a to z in either case.
bool StartsWith(const char* text, const char* start, int count) {
    for (int i = 0; i < count; ++i) {
        // Only the text is tested for its end, so `count` must not exceed the number of characters
        // in `start`.
        if (*text == '\0')
            return false;
        const char32_t a = Utf8_DecodeChar(text);
        const char32_t b = Utf8_DecodeChar(start);
        if (Folded(a) != Folded(b))
            return false;
    }
    return true;
}

// Relies on SortStarsByName having put the stars of a cluster next to each other. Callers assign
// the result to their loop index, whose increment then enters the next cluster.
int LastOfCluster(const StarSearch& search, int position) {
    const std::uint8_t name = StarAt(search.sorted[static_cast<std::size_t>(position)]).name;
    while (position + 1 < kHyperspaceStarCount &&
           StarAt(search.sorted[static_cast<std::size_t>(position + 1)]).name == name)
        ++position;
    return position;
}

bool ClusterMatches(const StarSearch& search, const StarRecord& star) {
    const char* cluster = ClusterName(star);
    return static_cast<int>(Utf8_Length(cluster)) >= search.nameLength &&
           StartsWith(cluster, search.nameWord, search.nameLength);
}

// Compares only the typed prefix with the start of the built name; FindStarMatch has already
// checked the cluster part through ClusterMatches.
bool FullNameMatches(const StarSearch& search, const StarRecord& star) {
    std::array<char, kStarNameSize> name{};
    BuildStarName(star, name);
    return static_cast<int>(Utf8_Length(name.data())) >= search.prefixLength &&
           StartsWith(name.data(), search.prefixWord, search.prefixLength);
}

Flags<MessageFlag> EntryFlags(const TextEntryState& entry) {
    Flags<MessageFlag> flags{MessageFlag::StopFlash};
    if (entry.joystickMode)
        flags = flags | MessageFlag::WideCursor;
    return flags;
}

// Needs a current match, which both paths into FollowMatch check. While stepping through single
// stars it shows the full name; otherwise it keeps the typed text up to the name word and
// completes the rest with the cluster's name.
void ShowStarMatch(const TextEntryState& entry) {
    const auto& search = *static_cast<const StarSearch*>(entry.owner);
    const StarRecord* star = MatchedStar(search);
    const MutexGuard graphics{GraphicsMutex};
    if (search.cycleCluster || search.cyclePrefixed) {
        std::array<char, kStarNameSize> name{};
        BuildStarName(*star, name);
        DrawFlagshipMessageAt(name.data(), -1, -1, MessageFlag::FlashBox);
    } else {
        const char* typed = search.typed.data();
        std::string text{typed, Utf8_Skip(typed, static_cast<std::size_t>(search.nameOffset))};
        text += ClusterName(*star);
        DrawFlagshipMessageAt(text.c_str(), entry.cursor, search.nameOffset + search.nameLength, EntryFlags(entry));
    }
    DrawStarCoordinates(MapView.cursor);
}

void FollowMatch(const TextEntryState& entry) {
    const auto& search = *static_cast<const StarSearch*>(entry.owner);
    MoveMapCursor(MatchedStar(search), 0, 0);
    ShowStarMatch(entry);
    ShowFuelToCursor();
}

bool StarSearchChanged(TextEntryState& entry) {
    auto& search = *static_cast<StarSearch*>(entry.owner);
    // The callback can come without a change of text, and restarting then would throw away the
    // match that the Next key had reached.
    if (CompareBytes(search.typed.data(), search.previous.data()) != 0) {
        search.previous = search.typed;
        FindNextStarMatch(search, true);
    }
    if (search.currentMatch < 0) {
        Flags<MessageFlag> flags{search.typed[0] == '\0' ? MessageFlag::FlashBox : MessageFlag::StopFlash};
        if (entry.joystickMode)
            flags = flags | MessageFlag::WideCursor;
        const MutexGuard graphics{GraphicsMutex};
        return DrawFlagshipMessageAt(search.typed.data(), entry.cursor, -1, flags);
    }
    FollowMatch(entry);
    return true;
}

bool StarSearchFrame(TextEntryState& entry) {
    auto& search = *static_cast<StarSearch*>(entry.owner);
    if (MenuKeys[MenuKey::Next]) {
        FindNextStarMatch(search, false);
        if (search.currentMatch < 0) {
            PlayMenuSoundEffect(MenuSound::Refusal);
            return true;
        }
        FollowMatch(entry);
    }
    BlinkFlagshipMarker(nullptr);
    Thread_Sleep(kSearchFrameTicks);
    return true;
}

} // namespace

void SortStarsByName(StarSearch& search) {
    std::iota(search.sorted.begin(), search.sorted.end(), 0);
    std::ranges::stable_sort(search.sorted, [](std::int32_t a, std::int32_t b) {
        const StarRecord& left = StarAt(a);
        const StarRecord& right = StarAt(b);
        // Within a cluster the prefix decides, so stars without one (prefix 0) come first.
        if (left.name == right.name)
            return left.prefix < right.prefix;
        return CompareBytes(ClusterName(left), ClusterName(right)) < 0;
    });
}

void SplitSearchText(StarSearch& search) {
    // The word pointers lead into `words` of this same object, so they go stale when it is
    // refilled and would not survive a copy of the object.
    search.prefixWord = search.nameWord = nullptr;
    search.prefixLength = search.nameLength = search.nameOffset = 0;
    search.words.back() = '\0';
    char* text = search.words.data();
    char* first = text;
    while (IsBlank(*first))
        ++first;
    if (*first == '\0')
        return;
    char* end = first;
    while (*end != '\0' && !IsBlank(*end))
        ++end;
    char* next = end;
    while (IsBlank(*next))
        ++next;
    // Two words make a prefix and a name: "al cen" gives lengths 2 and 3 and a name offset of 3. A
    // single word is the name, and blanks typed after it still count in its length.
    if (*end != '\0' && *next != '\0') {
        *end = '\0';
        search.prefixWord = first;
        search.prefixLength = static_cast<int>(Utf8_Length(first));
        search.nameWord = next;
    } else {
        search.nameWord = first;
    }
    search.nameLength = static_cast<int>(Utf8_Length(search.nameWord));
    // The blanks, and the prefix, before the name word count in the typed text, where no NUL cuts the prefix off.
    search.nameOffset =
        static_cast<int>(Utf8_LengthRange(search.typed.data(), search.typed.data() + (search.nameWord - text)));
}

int FindStarMatch(int from, const StarSearch& search, bool cycling) {
    if (search.nameWord == nullptr || from >= kHyperspaceStarCount)
        return -1;
    for (int a = std::max(from, 0); a < kHyperspaceStarCount; ++a) {
        const StarRecord& star = StarAt(search.sorted[static_cast<std::size_t>(a)]);
        if (!ClusterMatches(search, star)) {
            a = LastOfCluster(search, a);
            continue;
        }
        if (search.prefixWord != nullptr && star.prefix == 0)
            continue;
        // Outside cycling, a search without a prefix stops only at the first star of each cluster.
        // With a cluster at positions 10 to 13, a search from 11 finds that 10 has the same name,
        // jumps to 13 and goes on at 14; when cycling it returns 11.
        if (!cycling) {
            if (search.prefixWord != nullptr) {
                if (!FullNameMatches(search, star))
                    continue;
            } else if (a > 0 && StarAt(search.sorted[static_cast<std::size_t>(a - 1)]).name == star.name) {
                a = LastOfCluster(search, a);
                continue;
            }
        }
        return a;
    }
    return -1;
}

// Past the last match the search wraps to the first. If that was the only one, cycling begins: for
// a single matching cluster at positions 10 to 13, the calls give 10, then 10 again with
// cycleCluster set, then 11, 12, 13 and back to 10. With no match at all, firstMatch stays -1 and
// the next call splits the text afresh.
void FindNextStarMatch(StarSearch& search, bool restart) {
    if (restart)
        search.firstMatch = -1;
    if (search.firstMatch < 0) {
        search.currentMatch = search.lastMatch = -1;
        search.cycleCluster = search.cyclePrefixed = false;
        search.words = search.typed;
        SplitSearchText(search);
    }
    const int a = FindStarMatch(search.currentMatch + 1, search, search.cycleCluster);
    search.currentMatch = a;
    if (search.firstMatch < 0)
        search.firstMatch = a;
    if (a < 0) {
        search.currentMatch = search.firstMatch;
        if (search.firstMatch == search.lastMatch && search.firstMatch != -1) {
            if (search.prefixWord != nullptr)
                search.cyclePrefixed = true;
            else
                search.cycleCluster = true;
        }
    } else {
        search.lastMatch = a;
    }
}

const StarRecord* MatchedStar(const StarSearch& search) {
    if (search.currentMatch < 0)
        return nullptr;
    return &StarAt(search.sorted[static_cast<std::size_t>(search.currentMatch)]);
}

bool RunStarSearch(StarMapState& map) {
    // A failed allocation returns false just as a cancelled search does, and SearchByName then
    // puts the cursor back.
    const std::unique_ptr<StarSearch> search{new (std::nothrow) StarSearch};
    if (!search)
        return false;
    {
        const MutexGuard graphics{GraphicsMutex};
        DrawFlagshipMessageAt("", 0, 0, MessageFlag::FlashBox);
    }
    search->owner = &map;
    SortStarsByName(*search);

    TextEntryState entry{.buffer = search->typed, .cursor = 0};
    entry.onChange = StarSearchChanged;
    entry.onFrame = StarSearchFrame;
    entry.owner = search.get();
    // These menu settings stay in force on return; SearchByName sets the chart's own again.
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    DefaultKeyRepeatTimes();
    const bool accepted = RunTextEntry(entry);

    const MutexGuard graphics{GraphicsMutex};
    DrawFlagshipMessageAt(search->typed.data(), -1, -1, MessageFlag::StopFlash);
    return accepted;
}
