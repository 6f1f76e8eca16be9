#pragma once

// The menu of the orbit: scan, star map, devices, cargo, escorts, game menu and leave orbit, while the planet turns.

#include <cstdint>

/// Runs the menu until the player leaves orbit, or a load, an abort or an encounter is asked for.
void RunOrbitMenu();

/// What choosing an item of the orbit menu leads to.
enum class OrbitChoice : std::uint8_t {
    Stay,        ///< Back in the menu, with the highlight where it was.
    StayOnLeave, ///< Back in the menu after a screen that redrew the view; icon menus then offer leaving orbit.
    Leave,       ///< The menu ends.
};

/// Runs the item `item` of the orbit group, as far as the game has it.
OrbitChoice ChooseOrbitItem(std::uint8_t item);
