#pragma once

#include "art/picture.h"

/// Some named elements of SVG documents, placed on the plane. One SVG unit is one pixel of a large frame.
struct Drawing {
    std::string documents; ///< One or more "<svg>" elements.
    std::vector<std::string> ids;
    std::string transform; ///< Before the turn.
    double turn = 0;
    std::string placement; ///< A transform after the turn.
    std::string filter;    ///< The id of a filter that sees the elements in place, or empty.
    double opacity = 1;
};

/// The "<svg>" element of an SVG file. Throws when there is none, or when it depends on the machine's fonts.
std::string SvgElement(const std::string& file);

/// The pixels of `box`, at `scale` pixels to the unit.
Picture RenderDrawing(const Drawing& drawing, Box box, double scale);

/// A box in units that holds the whole drawing, with room to spare. Empty when nothing shows.
Box RoughBounds(const Drawing& drawing);
