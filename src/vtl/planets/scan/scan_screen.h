#pragma once

// The scan screen of the orbit menu: the planet's data above the map window, the mineral, energy and biological scans
// that sweep the map and reveal the nodes, and the choice of a landing spot from which the lander goes down.

#include "graphics/color.h"

/// Runs the screen until the player leaves it, or an abort, or a landing that leads to an encounter. The caller holds
/// no lock.
void RunScanScreen();

/// Stamps the nodes of a scan type down to the sweep's row, marking them revealed; a node flashes in its scan's colour
/// and fades over eight rows after the sweep passes it. The caller holds GraphicsMutex with the scan context current.
void DrawScanDots(int row, int scanType);

/// The colour of a node `rowsPast` rows behind the sweep, while it fades in: white at first, then the scan's own.
Color ScanDotColor(int scanType, int rowsPast);
