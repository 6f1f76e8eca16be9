#pragma once

// The numbered items of the in-game menu and the groups they form. Every menu that the player drives during a game is
// one group of this list, named by its first item; its callers keep the highlighted item in one byte of their state.
// In the group that starts at 1 that byte holds the absolute item, in every other group the item relative to the
// first. Menus drawn as text show some groups through text groups of their own (ToTextMenuItem).

#include <cstdint>
#include <optional>

/// The first item of each group, and of the text groups.
enum class GameMenuGroup : std::uint8_t {
    Orbit = 0,       ///< Scan, star map, devices, cargo, escorts, game menu, leave orbit.
    Navigation = 1,  ///< Flight and the solar system: the orbit group without scan. Items are absolute.
    Scan = 7,        ///< Mineral, energy and biological scan, exit, scan all, send the lander.
    Options = 13,    ///< Save, load, quit, settings, return.
    Encounter = 18,  ///< Talk, fight, game menu.
    Outfit = 21,     ///< Fuel (with its price), modules, game menu, leave.
    Shipyard = 25,   ///< Hangar (with the crew price), game menu, leave.
    Settings = 28,   ///< Sound, music, computer control, the two names, leave.
    TextOrbit = 39,  ///< The orbit group as text lines, its ship's items on a sub-menu.
    TextFlight = 40, ///< The same for the navigation group.
    TextShip = 44,   ///< The sub-menu: cargo, devices, escorts, back.
    TextScan = 48,   ///< The scan group as text lines.
    None = 255,      ///< An empty menu box.
};

constexpr int GroupFirst(GameMenuGroup group) {
    return static_cast<int>(group);
}

/// Absolute numbers of the items whose pictures and texts have a meaning of their own.
enum class GameMenuItem : std::uint8_t {
    PlanetScan = 0,
    StarMap = 1,
    Devices = 2,
    Cargo = 3,
    Roster = 4,
    GameMenu = 5,
    Navigate = 6,
    Fuel = 21,        ///< Shows the fuel price beside its name.
    Hangar = 25,      ///< Shows the crew price.
    SoundOn = 28,     ///< Then SoundOff; what shows is the state of the switch.
    MusicOn = 30,     ///< Then MusicOff.
    ComputerOff = 32, ///< Then the computer's levels 1 to 3.
    CommanderName = 36,
    FlagshipName = 37,
    SettingsLeave = 38,
};

constexpr int ItemNumber(GameMenuItem item) {
    return static_cast<int>(item);
}

/// The items past the last picture: the menu's own pictures end here, the save and load screen's begin.
inline constexpr int kGameMenuItemCount = 54;
inline constexpr int kPictureItemCount = 39;

/// The values of the state byte for the text style's sub-menu: the main group's line that opens it, and its line that
/// returns.
inline constexpr std::uint8_t kSubmenuEntry = 128;
inline constexpr std::uint8_t kSubmenuBack = 129;

/// The last item of the group that starts at `first`. Any number that starts no group is a group of one.
int GameMenuLastItem(int first);

/// A group and a line of it, as the text style shows an item.
struct TextMenuPlace {
    int first = 0;
    int line = 0;
    bool operator==(const TextMenuPlace&) const = default;
};

/// Where the text style shows `item` of the group that starts at `first`, when it shows that group through a text
/// group. A value of kSubmenuEntry or more that the group lacks is logged.
std::optional<TextMenuPlace> ToTextMenuItem(int first, int item);

/// The caller's item for that line, numbered as in the group that starts at `callerFirst`.
int FromTextMenuItem(const TextMenuPlace& place, int callerFirst);

/// The next and the previous item of a group, wrapping at its ends, as its callers number them. In the settings group
/// these skip the other states of a switch, and land on the state that the game record's options hold.
int NextGameMenuItem(int first, int item);
int PrevGameMenuItem(int first, int item);

/// The item that shows the current state of a setting in place of the first item of its switch; others stay.
int SettingsItemForState(int absoluteItem);
