#pragma once

#include "graphics/geometry.h"

// The names and labels of the status column, and the title box above the space window. The caller holds GraphicsMutex.

/// The title box at the top right of the space window.
void DrawStatusTitleText(const char* text);

/// Shows a position, given in tenths, in the title box: "123.4 : 056.7".
void DrawStarCoordinates(Point tenths);

void DrawCommanderName();

/// In the status column, or across the top of the space window with its prefix, in capitals.
void DrawFlagshipName(bool inStatusColumn);

/// The labels of the fuel and crew numbers and the column's title. Only the gradient lettering has them.
void DrawGaugeLabels();
