/*
 * Converts between the three ways a menu item is numbered: the caller's state byte, the absolute
 * item, and a line of a text group. Stepping adds the group's base to the caller's item, picks the
 * neighbour in absolute numbers, wraps it at the group's ends and takes the base off again. The
 * text mappings search small tables in one direction and index them in the other, so one table
 * serves both. Nothing is stored here; only the settings items depend on outside state, the
 * options in the game record.
 */
#include "vtl/menus/game_menu/game_menu_items.h"

#include <array>

#include "support/log.h"
#include "vtl/state/game_state.h"

namespace {

// Both ends are absolute item numbers and `last` is included, so the scan group, 7 to 12, has six
// items.
struct GroupSpan {
    GameMenuGroup first;
    int last;
};

// Groups may overlap, as 0 to 6 and 1 to 6 do, because the lookup compares only the first item. A
// text group's span has to match the length of its line table below: 48 to 53 is six lines, as in
// kTextScanLines.
constexpr std::array kGroups{
    GroupSpan{GameMenuGroup::Orbit, 6},      GroupSpan{GameMenuGroup::Navigation, 6},
    GroupSpan{GameMenuGroup::Scan, 12},      GroupSpan{GameMenuGroup::Options, 17},
    GroupSpan{GameMenuGroup::Encounter, 20}, GroupSpan{GameMenuGroup::Outfit, 24},
    GroupSpan{GameMenuGroup::Shipyard, 27},  GroupSpan{GameMenuGroup::Settings, 38},
    GroupSpan{GameMenuGroup::TextOrbit, 43}, GroupSpan{GameMenuGroup::TextFlight, 43},
    GroupSpan{GameMenuGroup::TextShip, 47},  GroupSpan{GameMenuGroup::TextScan, 53},
};

// The text groups' lines, by the item that each shows.
constexpr std::array<int, 5> kTextOrbitLines{0, 1, kSubmenuEntry, 5, 6};
constexpr std::array<int, 4> kTextFlightLines{1, kSubmenuEntry, 5, 6};
constexpr std::array<int, 4> kTextShipLines{3, 2, 4, kSubmenuBack};
constexpr std::array<int, 6> kTextScanLines{7, 8, 9, 11, 12, 10};

/// The highest sum of item and first item that a text group shows.
constexpr int kLastTextMappedItem = 12;
constexpr int kFirstScanItem = GroupFirst(GameMenuGroup::Scan);

// Only the group that starts at 1 numbers its items absolutely; it counts as starting at 0.
int NumberingBase(int first) {
    // Item 3 of the group that starts at 1 is absolute item 3; item 3 of the group that starts at
    // 7 is absolute item 10.
    return first == GroupFirst(GameMenuGroup::Navigation) ? 0 : first;
}

template <std::size_t Count>
std::optional<int> LineOf(const std::array<int, Count>& lines, int item) {
    for (std::size_t line = 0; line < Count; ++line)
        if (lines[line] == item)
            return static_cast<int>(line);
    return std::nullopt;
}

// Passes a failed LineOf search on as no place, so callers can nest the two calls without a test
// between them.
std::optional<TextMenuPlace> PlaceIn(GameMenuGroup group, std::optional<int> line) {
    if (!line)
        return std::nullopt;
    return TextMenuPlace{GroupFirst(group), *line};
}

std::optional<TextMenuPlace> MainGroupPlace(int first, int item) {
    if (first == GroupFirst(GameMenuGroup::Orbit))
        return PlaceIn(GameMenuGroup::TextOrbit, LineOf(kTextOrbitLines, item));
    return PlaceIn(GameMenuGroup::TextFlight, LineOf(kTextFlightLines, item));
}

int AbsoluteItem(int first, int item) {
    return item + NumberingBase(first);
}

bool InRange(int value, GameMenuItem low, int count) {
    return value >= ItemNumber(low) && value < ItemNumber(low) + count;
}

constexpr int kSwitchStates = 2;
constexpr int kComputerStates = 4;

} // namespace

int GameMenuLastItem(int first) {
    for (const GroupSpan& group : kGroups)
        if (GroupFirst(group.first) == first)
            return group.last;
    return first;
}

std::optional<TextMenuPlace> ToTextMenuItem(int first, int item) {
    const bool mainGroup = first == GroupFirst(GameMenuGroup::Orbit) || first == GroupFirst(GameMenuGroup::Navigation);
    if (item >= kSubmenuEntry) {
        if (mainGroup && item == kSubmenuEntry)
            return MainGroupPlace(first, item);
        if (mainGroup && item == kSubmenuBack)
            return PlaceIn(GameMenuGroup::TextShip, LineOf(kTextShipLines, item));
        LogPrint(LogLevel::Error, "Unknown state combination: %d, %d", first, item);
        return std::nullopt;
    }
    const int sum = AbsoluteItem(first, item);
    // Groups from 13 on have no text group: even their item 0 gives a sum above 12, and they
    // return nothing without a log entry.
    if (item < 0 || sum > kLastTextMappedItem)
        return std::nullopt;
    if (sum >= kFirstScanItem)
        return PlaceIn(GameMenuGroup::TextScan, LineOf(kTextScanLines, sum));
    if (const auto line = LineOf(kTextShipLines, sum))
        return PlaceIn(GameMenuGroup::TextShip, line);
    return MainGroupPlace(first, sum);
}

int FromTextMenuItem(const TextMenuPlace& place, int callerFirst) {
    const auto shown = [&]() -> int {
        switch (static_cast<GameMenuGroup>(place.first)) {
        case GameMenuGroup::TextOrbit:
            return kTextOrbitLines.at(place.line);
        case GameMenuGroup::TextFlight:
            return kTextFlightLines.at(place.line);
        case GameMenuGroup::TextShip:
            return kTextShipLines.at(place.line);
        default:
            return kTextScanLines.at(place.line);
        }
    }();
    return shown >= kSubmenuEntry ? shown : shown - NumberingBase(callerFirst);
}

int SettingsItemForState(int absoluteItem) {
    const auto options = GameState.global.options;
    switch (static_cast<GameMenuItem>(absoluteItem)) {
    case GameMenuItem::SoundOn:
        return absoluteItem + (options.has(GameOption::SoundOff) ? 1 : 0);
    case GameMenuItem::MusicOn:
        return absoluteItem + (options.has(GameOption::MusicOff) ? 1 : 0);
    case GameMenuItem::ComputerOff:
        // The two speed options act as a two-bit number: neither gives 32, low 33, high 34, both
        // 35.
        return absoluteItem + (options.has(GameOption::ComputerSpeedLow) ? 1 : 0) +
               (options.has(GameOption::ComputerSpeedHigh) ? 2 : 0);
    default:
        return absoluteItem;
    }
}

// Any state of a switch jumps to the first item of the next setting, and the last line then moves
// to the state in force. From item 1 of the settings group, absolute 29, the step goes to 30, or
// to 31 with the music off, and returns 2 or 3.
int NextGameMenuItem(int first, int item) {
    const int base = NumberingBase(first);
    const int at = item + base;
    int next = at + 1;
    if (InRange(at, GameMenuItem::SoundOn, kSwitchStates))
        next = ItemNumber(GameMenuItem::MusicOn);
    else if (InRange(at, GameMenuItem::MusicOn, kSwitchStates))
        next = ItemNumber(GameMenuItem::ComputerOff);
    else if (InRange(at, GameMenuItem::ComputerOff, kComputerStates))
        next = ItemNumber(GameMenuItem::CommanderName);
    if (next > GameMenuLastItem(first))
        next = first;
    return SettingsItemForState(next) - base;
}

int PrevGameMenuItem(int first, int item) {
    const int base = NumberingBase(first);
    const int at = item + base;
    int previous = at - 1;
    // Plain subtraction would go from 29 to 28 and stay on the sound switch. From 28 it gives 27,
    // which the wrap below also turns into the last item, 38.
    if (at == ItemNumber(GameMenuItem::SoundOn) + 1)
        previous = ItemNumber(GameMenuItem::SettingsLeave);
    else if (InRange(at, GameMenuItem::MusicOn, kSwitchStates))
        previous = ItemNumber(GameMenuItem::SoundOn);
    else if (InRange(at, GameMenuItem::ComputerOff, kComputerStates))
        previous = ItemNumber(GameMenuItem::MusicOn);
    else if (at == ItemNumber(GameMenuItem::CommanderName))
        previous = ItemNumber(GameMenuItem::ComputerOff);
    if (previous < first)
        previous = GameMenuLastItem(first);
    return SettingsItemForState(previous) - base;
}
