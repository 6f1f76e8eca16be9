/*
 * Small drawing helpers for the panels, which work in the current context; the fills leave their
 * colour set as its foreground.
 */
#include "vtl/battle/panel/panel_drawing.h"

#include <string>

void FillRect(const Rect& rect, Color color) {
    Context_SetFgColor(color);
    Draw_FilledRect(rect);
}

void FillStamp(const Stamp& stamp, Color color) {
    Context_SetFgColor(color);
    Draw_FilledStamp(stamp);
}

void StampIfAny(Point origin, Frame* frame) {
    if (frame)
        Draw_Stamp({origin, frame});
}

void DrawPanelNumber(Point baseline, int number) {
    constexpr Extent kField{24, 5};
    // The old number is wiped first, or a 9 written over a 10 would leave a digit behind.
    FillRect({baseline - Point{0, kField.height}, kField}, kPanelGrey);
    DrawPlainText({baseline, std::to_string(number)}, ZarnithFont, kBlack);
}

void DrawPanelSides(int top, int height) {
    FillRect({{0, top}, {kPanelEdge, height}}, kPanelDark);
    FillRect({{kStatusStripWidth - kPanelEdge, top}, {kPanelEdge, height}}, kPanelLight);
}
