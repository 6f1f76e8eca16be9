#pragma once

// The flagship's hold in the status column: a row for each element class with its worth and the units carried, the
// biological data, and the free storage. From the menus the player may throw units overboard; the starbase and the
// traders show the hold the same way while they buy.

#include <cstdint>

/// The rows: one for each element class, then the biological data.
inline constexpr int kCargoClassRows = 8;
inline constexpr int kBiologicalDataRow = 8;
/// As the old row of DrawCargoSelection: the whole display is drawn first. As the new one: no row is highlighted.
inline constexpr int kWholeCargoDisplay = 255;

/// Shows the hold until the player leaves it, then draws the status column again. Takes GraphicsMutex.
void ShowCargoDisplay();

/// Draws the display, or from an old row below kBiologicalDataRow only the rows that change: the old one plain and the
/// new one highlighted. Takes GraphicsMutex.
void DrawCargoSelection(int oldRow, int newRow);

/// The free storage's figure. Takes GraphicsMutex.
void DrawCargoFreeSpace();

/// The name of a row's element class on the status line. Takes GraphicsMutex.
void ShowCargoRowName(int row);

/// The row that the highlight moves to; it wraps between the first class and the last, and never reaches the
/// biological data.
int StepCargoRow(int row, int step);

/// Throws a unit of the row's class overboard. False, with nothing changed, when there is none.
bool JettisonCargoUnit(int row);
