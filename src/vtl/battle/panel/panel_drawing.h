#pragma once

// The colours and strokes that the panels are drawn with, into the current context.

#include <string_view>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "vtl/core_content.h"
#include "vtl/screen/screen_drawing.h"

inline constexpr Color kPanelGrey{82, 82, 82};
inline constexpr Color kPanelDark{66, 66, 66};
inline constexpr Color kPanelLight{132, 132, 132};
inline constexpr Color kCrewGreen{0, 165, 0};

inline constexpr int kPanelCentreX = kStatusStripWidth / 2;
inline constexpr int kPanelEdge = 2;
/// Where a panel's upper half ends and the captain's begins.
inline constexpr int kPanelBodyBottom = 65;

/// Draws into the status strip, in one batch, for a scope.
class [[nodiscard]] StripDrawing {
    ContextScope context{StatusContext};
    DrawBatch batch;
};

void FillRect(const Rect& rect, Color color);

void FillStamp(const Stamp& stamp, Color color);

/// Does nothing for a null frame: a ship may lack any of its panel's pictures.
void StampIfAny(Point origin, Frame* frame);

/// Writes a number on the panel's grey, over whatever stood there. The point is the left end of the baseline.
void DrawPanelNumber(Point baseline, int number);

/// The left and right edges of a panel, between two rows of the strip.
void DrawPanelSides(int top, int height);
