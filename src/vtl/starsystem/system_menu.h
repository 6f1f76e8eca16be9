#pragma once

// The menu of the solar system, opened with cancel while flying: star map, devices, cargo, escorts, the game menu, and
// navigate, which goes back to flying. Screens that are not there yet refuse with the menu's refusal sound.

struct SystemVisit;

/// Runs the menu until navigate or the star map is chosen, or a load, an abort or the loss of the flagship ends it.
/// With a load pending it opens on the game menu. Game thread; takes GraphicsMutex for its drawing.
void RunSystemMenu(SystemVisit& visit);
