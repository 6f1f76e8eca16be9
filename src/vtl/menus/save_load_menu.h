#pragma once

// The screen of saved games: five slots a page with their dates, and above them the highlighted slot's flagship,
// devices, cargo, lander, resource units, trade credit and place. The same screen saves and loads.

#include <array>
#include <cstdint>
#include <span>

#include "graphics/geometry.h"
#include "vtl/saves/save_slots.h"
#include "vtl/saves/save_summary.h"

struct Frame;

/// What the menu knows of every slot. A slot whose summary does not read has year 0.
struct SaveLoadMenuData {
    std::array<SaveSummary, kSaveSlotCount> summaries{};
    bool saving = false;
    /// No game runs behind the screen, so that its status column shows the highlighted save's.
    bool fromMainMenu = false;
};

/// The slot last chosen, kept for the whole run of the program: the first highlight of the next visit.
extern std::uint8_t SaveLoadSlotMemory;

enum class SlotMove { PageBack, PageOn, Back, On };

/// The slot that a key leads to; pages are five slots, and both ends wrap round.
int MoveSaveSlot(int slot, SlotMove move);

/// The point of the universe at the middle of a saved view of hyperspace.
Point SavedUniversePoint(std::int32_t originX, std::int32_t originY);

/// "175.2 : 145.0" for the universe point (1752, 1450).
void FormatUniversePoint(std::span<char> buffer, Point point);

/// Reads every slot's summary; year 0 where one does not read.
void ReadAllSaveSummaries(SaveLoadMenuData& data);

/// Draws the whole screen with that slot highlighted, and the status column too when the main menu opened it. The
/// caller holds GraphicsMutex, with SpaceContext current.
void DrawSaveLoadScreen(const SaveLoadMenuData& data, int slot);

/// Where the title's corner stands in the space window.
inline constexpr Point kSaveLoadTitleCorner{15, 0};

/// The title among the pictures of "graphics.playmenu" given by their first; null when the set is too short.
Frame* SaveLoadTitleFrame(const Frame* playMenu, bool saving);

/// The title, which the screen's background leaves a place for, so that redrawing the screen keeps it. The caller
/// holds GraphicsMutex, with SpaceContext current.
void DrawSaveLoadTitle(bool saving);

/// Runs the screen. True when a game was saved or loaded; a load also raises LoadPending in ActivityWord, and the
/// loaded activity waits in PendingActivity. The game thread calls it without GraphicsMutex.
bool SaveLoadMenu(bool saving, bool fromMainMenu);
