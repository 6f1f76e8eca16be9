/*
 * Draws named SVG elements into pictures by wrapping them in a generated SVG document and
 * rendering that with librsvg and cairo. Drawings turned by a multiple of 90 degrees are rendered
 * directly. Any other turn first measures the upright drawing with RoughBounds, then paints it as
 * a pattern on a turned rectangle. Failures of the libraries and missing ids become exceptions.
 */
#include "art/drawing.h"

#include "syntax.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <librsvg/rsvg.h>
#include <memory>
#include <stdexcept>

namespace {

// Bounds are found by a quick look at all that can be on the screen or around a sprite's origin.
constexpr int kUnitsPerProbe = 4;
// Counted in probe pixels of 4 units each, so it spans x from -200 to 340 and y from -200 to 260.
// Ink outside it is not noticed.
constexpr Box kProbedArea{-50, -50, 135, 115};
constexpr int kSpareUnits = 3;
constexpr double kRightAngle = 90;

using SvgHandle = std::unique_ptr<RsvgHandle, decltype(&g_object_unref)>;

// Takes ownership of the error. The exception copies the message before the owner frees it.
[[noreturn]] void Rethrow(GError* error) {
    const std::unique_ptr<GError, decltype(&g_error_free)> owner{error, g_error_free};
    throw std::runtime_error{error->message};
}

// Elements are painted in the order of the ids, later ones on top.
std::string UprightElements(const Drawing& drawing) {
    std::string text = "<g transform='" + drawing.transform + "'>";
    for (const std::string& id : drawing.ids)
        text += "<use href='#" + id + "'/>";
    return text + "</g>";
}

/// librsvg overestimates the bounding box of a slanted shape, which would stretch its gradient differently in every
/// facing. As a pattern, the elements are painted upright and only their pixels turn.
std::string ElementsAsPattern(const Drawing& drawing, Box tile) {
    const std::string place = " x='" + std::to_string(tile.x) + "' y='" + std::to_string(tile.y) + "' width='" +
                              std::to_string(tile.width) + "' height='" + std::to_string(tile.height) + "'";
    // Positions in the tile count from its corner, so the elements are shifted by the negative of
    // that corner. The rectangle is exactly one tile, which keeps the pattern from repeating.
    return "<pattern id='stage-tile' patternUnits='userSpaceOnUse'" + place + "><g transform='translate(" +
           std::to_string(-tile.x) + " " + std::to_string(-tile.y) + ")'>" + UprightElements(drawing) +
           "</g></pattern><rect fill='url(#stage-tile)'" + place + "/>";
}

// The sources come first and on the first line, so that a parse error names their own line numbers.
std::string StageDocument(const Drawing& drawing, const std::string& elements, Box box, double scale) {
    // The box is in pixels but the viewBox in units: at scale 0.25, a width of 135 pixels becomes
    // 540 units.
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='";
    for (const int side : {box.x, box.y, box.width, box.height})
        text += NumberText(side / scale) + " ";
    text += "'><defs>" + drawing.documents + "</defs><g opacity='" + NumberText(drawing.opacity) + "'";
    if (!drawing.filter.empty())
        text += " filter='url(#" + drawing.filter + ")'";
    // The rightmost transform acts first, so elements turn about the origin and are then placed.
    // Filter and opacity belong to the group around this one and thus apply to the finished whole.
    text += "><g transform='" + drawing.placement + "rotate(" + NumberText(drawing.turn) + ")'>";
    return text + elements + "</g></g></svg>";
}

SvgHandle Parse(const Drawing& drawing, const std::string& text) {
    GError* error = nullptr;
    SvgHandle svg{rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error),
                  g_object_unref};
    if (!svg)
        Rethrow(error);
    // A reference to a missing id would merely draw nothing, so each id is looked up here to turn
    // a misspelling into an error.
    Words ids = drawing.ids;
    if (!drawing.filter.empty())
        ids.push_back(drawing.filter);
    for (const std::string& id : ids)
        if (rsvg_handle_has_sub(svg.get(), ("#" + id).c_str()) == 0)
            throw std::runtime_error{"no element has the id '" + id + "'"};
    return svg;
}

// Red is in bits 16 to 23 and alpha in the top byte. Cairo's colours are already multiplied by
// alpha, and they are kept so.
Pixel FromArgb(uint32_t argb) {
    const auto channel = [&](int place) {
        return static_cast<float>(static_cast<uint8_t>(argb >> (place * CHAR_BIT))) / kFullChannel;
    };
    return {channel(2), channel(1), channel(0), channel(3)};
}

Picture Rasterise(const Drawing& drawing, const std::string& elements, Box box, double scale) {
    Picture picture{box};
    // Returns before anything is parsed, so an empty box reports no errors in the drawing either.
    if (box.empty())
        return picture;
    const SvgHandle svg = Parse(drawing, StageDocument(drawing, elements, box, scale));
    // Cairo draws straight into this vector. It is declared before the surface so that it outlives
    // it.
    std::vector<uint32_t> argb(picture.pixels.size());
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()), CAIRO_FORMAT_ARGB32,
                                            box.width, box.height, box.width * static_cast<int>(sizeof argb[0])),
        cairo_surface_destroy};
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo{cairo_create(surface.get()), cairo_destroy};
    const RsvgRectangle viewport{0, 0, static_cast<double>(box.width), static_cast<double>(box.height)};
    GError* error = nullptr;
    if (rsvg_handle_render_document(svg.get(), cairo.get(), &viewport, &error) == 0)
        Rethrow(error);
    // Cairo may hold back drawing until the flush, so the pixels must not be read earlier.
    cairo_surface_flush(surface.get());
    std::ranges::transform(argb, picture.pixels.begin(), FromArgb);
    return picture;
}

} // namespace

std::string SvgElement(const std::string& file) {
    const size_t start = file.find("<svg");
    if (start == std::string::npos)
        throw std::runtime_error{"this is no SVG file"};
    if (file.find("<text") != std::string::npos)
        throw std::runtime_error{"<text> depends on the installed fonts; use a recipe's 'text' layer"};
    const auto skippedLines = std::ranges::count(file.substr(0, start), '\n');
    return std::string(static_cast<size_t>(skippedLines), '\n') + file.substr(start);
}

Picture RenderDrawing(const Drawing& drawing, Box box, double scale) {
    if (std::fmod(drawing.turn, kRightAngle) == 0)
        return Rasterise(drawing, UprightElements(drawing), box, scale);
    // Turn, placement and filter are left out, since the tile holds the elements upright and the
    // rest is applied around it.
    const Box tile = RoughBounds({.documents = drawing.documents, .ids = drawing.ids, .transform = drawing.transform});
    // Translucent and filtered parts of a pattern are cut off at the size of the viewport.
    const auto pixels = [&](int units) { return static_cast<int>(std::ceil(units * scale)); };
    // The viewport grows to at least the tile's size in pixels, rounded up: 61 units at scale 0.5
    // need 31. The surplus is cropped off afterwards.
    const Box viewport = Union(box, {box.x, box.y, pixels(tile.width), pixels(tile.height)});
    return Cropped(Rasterise(drawing, ElementsAsPattern(drawing, tile), viewport, scale), box);
}

Box RoughBounds(const Drawing& drawing) {
    // Measured at full opacity, because a faint drawing could leave too little ink to be found.
    Drawing solid = drawing;
    solid.opacity = 1;
    const Picture probe = Rasterise(solid, UprightElements(solid), kProbedArea, 1.0 / kUnitsPerProbe);
    const Box ink = Enlarged(InkBox(probe), kUnitsPerProbe);
    if (ink.empty())
        return {};
    // The margin goes on both sides: ink from -8 with width 16 becomes a box from -11 with width
    // 22.
    return {ink.x - kSpareUnits, ink.y - kSpareUnits, ink.width + 2 * kSpareUnits, ink.height + 2 * kSpareUnits};
}
