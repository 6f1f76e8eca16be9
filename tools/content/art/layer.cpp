/*
 * Draws one layer, be it SVG elements, a globe or text, into a picture at the wanted number of
 * samples, and describes its look as a fingerprint. RenderLayer chooses the path. Elements get
 * their options as transforms before they are rendered, while text is set pixel by pixel and
 * enlarged afterwards. Text layers share one cache of fonts, guarded by a lock, for both drawing
 * and fingerprints.
 */
#include "art/layer.h"

#include "art/font.h"
#include "art/globe.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int kUsualLeading = 9;
constexpr int kMeasuringSamples = 2;
constexpr int kFilterReach = 5;

std::string Pair(double x, double y) {
    return NumberText(x) + "," + NumberText(y);
}

/// An SVG transform from the option of that name, which holds `count` numbers.
std::string Transform(const Layer& layer, const std::string& name, const std::string& operation, size_t count) {
    const auto found = layer.options.find(name);
    if (found == layer.options.end())
        return {};
    // The numbers are dropped: the call only checks the option, whose own text goes into the
    // transform.
    ParseNumbers(found->second, count);
    return operation + "(" + found->second + ") ";
}

std::string Scaling(const Layer& layer) {
    return Transform(layer, "scale", "scale", layer.option("scale", "").find(',') == std::string::npos ? 1 : 2);
}

/// The transform that centres the drawing on the origin and shrinks it as far as `size` demands.
std::string Fitting(const Drawing& drawing, const std::string& size) {
    const auto room = ParseNumbers(size, 2);
    const Box ink =
        InkBox(RenderDrawing(drawing, Enlarged(RoughBounds(drawing), kMeasuringSamples), kMeasuringSamples));
    if (ink.empty())
        return {};
    const double unit = kMeasuringSamples;
    // Never enlarges. Ink of 80 by 40 samples is 40 by 20 units, so room for 20 by 20 gives min(1,
    // 0.5, 1) = 0.5.
    const double scale = std::min({1.0, room[0] * unit / ink.width, room[1] * unit / ink.height});
    // SVG applies the rightmost transform first, so the translation centres the ink before it is
    // scaled.
    return "scale(" + NumberText(scale) + ") translate(" +
           Pair(-(ink.x + ink.right()) / (2 * unit), -(ink.y + ink.bottom()) / (2 * unit)) + ") ";
}

/// The layer's elements, in place but for the option "at".
Drawing DrawingOf(const Files& sources, const Layer& layer) {
    Drawing drawing;
    drawing.documents = SvgElement(Substitute(SourceText(sources, layer.file), layer.variables));
    // A layer that draws from the shared file itself must not get its elements twice.
    if (layer.file != kSharedDrawing && sources.contains(kSharedDrawing))
        drawing.documents += SvgElement(Substitute(SourceText(sources, kSharedDrawing), layer.variables));
    drawing.ids = Split(layer.subject, "+");
    // Works from right to left: the drawing is scaled first and then shifted, so the shift itself
    // is not scaled.
    drawing.transform = Transform(layer, "shift", "translate", 2) + Scaling(layer);
    // Measured before turn, filter and opacity are set, so the fit is that of the drawing without
    // them.
    if (layer.options.contains("fit"))
        drawing.transform = Fitting(drawing, layer.option("fit", "")) + drawing.transform;
    drawing.turn = ParseNumber(layer.option("turn", "0"));
    drawing.filter = layer.option("filter", "");
    drawing.opacity = ParseNumber(layer.option("opacity", "1"));
    return drawing;
}

Picture MovedIntoPlace(const Layer& layer, Picture picture, int samples) {
    const auto at = ParseNumbers(layer.option("at", "0,0"), 2);
    // Moves by whole samples only: 1.3 units at 4 samples are 5.2 and become 5.
    return Moved(std::move(picture), static_cast<int>(at[0] * samples), static_cast<int>(at[1] * samples));
}

Picture RenderElements(const Files& sources, const Layer& layer, int samples, std::optional<Box> area) {
    Drawing drawing = DrawingOf(sources, layer);
    // The globe's map must stay around the origin, where the ball reads it. So "at" moves the
    // finished ball instead, and `placement` is set only after this branch.
    if (const int radius = layer.integer("globe", 0); radius > 0)
        return MovedIntoPlace(layer, RenderGlobe(drawing, radius * samples, ParsePixel(layer.option("air", "#000"))),
                              samples);
    drawing.placement = Transform(layer, "at", "translate", 2);
    // A sprite in a large frame is cheaper to find than to filter the whole frame.
    if (!area || !drawing.filter.empty())
        return RenderDrawing(drawing, Enlarged(RoughBounds(drawing), samples), samples);
    // A filter inside the drawing sees only what is rendered, and would shade the cut as if it were an edge.
    const Box padded{area->x - kFilterReach, area->y - kFilterReach, area->width + 2 * kFilterReach,
                     area->height + 2 * kFilterReach};
    return Cropped(RenderDrawing(drawing, Enlarged(padded, samples), samples), Enlarged(*area, samples));
}

/// Fonts are read once, since hundreds of layers share a few of them.
const PixelFont& FontOf(const Files& sources, const Layer& layer) {
    // The lock is held while a font is read, so two threads never read the same one. The reference
    // stays valid after the lock is released, because nothing is erased and a std::map does not
    // move its entries. The path alone is the key, so a font must not change during the run.
    static std::mutex mutex;
    static std::map<std::string, PixelFont> fonts;
    const std::lock_guard lock{mutex};
    const auto found = fonts.find(layer.file);
    return found != fonts.end() ? found->second
                                : fonts.emplace(layer.file, ReadFont(sources, layer.file)).first->second;
}

Alignment ParseAlignment(const std::string& name) {
    if (name == "left")
        return Alignment::Left;
    if (name == "centre")
        return Alignment::Centre;
    if (name == "right")
        return Alignment::Right;
    throw std::runtime_error{"'align' is left, centre or right"};
}

Picture Coloured(Picture shape, const std::string& colour) {
    const Pixel paint = ParsePixel(colour);
    for (Pixel& pixel : shape.pixels)
        pixel = paint * pixel.a;
    return shape;
}

Picture RenderText(const Files& sources, const Layer& layer, int samples) {
    const TextStyle style{.alignment = ParseAlignment(layer.option("align", "left")),
                          .wrapWidth = layer.integer("wrap", 0),
                          .leading = layer.integer("leading", kUsualLeading),
                          .spacing = layer.integer("spacing", 0)};
    const Picture shape = SetText(FontOf(sources, layer), layer.text, style);
    // The room is for the letters alone: it is checked before the shadow adds its pixel.
    if (layer.options.contains("room")) {
        const auto room = ParseNumbers(layer.option("room", ""), 2);
        if (const Box ink = InkBox(shape); ink.width > room[0] || ink.height > room[1])
            throw std::runtime_error{"\"" + layer.text + "\" takes " + Pair(ink.width, ink.height) +
                                     " pixels, but has room for " + Pair(room[0], room[1])};
    }
    Picture text;
    if (layer.options.contains("shadow"))
        text = Moved(Coloured(shape, layer.option("shadow", "")), 1, 1);
    PaintOver(text, Coloured(shape, layer.option("colour", "#fff")));
    // Enlarged last, so that each font pixel stays an even square and "at" counts in whole pixels.
    return Enlarged(MovedIntoPlace(layer, std::move(text), 1), samples);
}

} // namespace

std::string Layer::option(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    return found != options.end() ? found->second : fallback;
}

int Layer::integer(const std::string& name, int fallback) const {
    // Fractions are cut off: "2.9" reads as 2.
    return static_cast<int>(ParseNumber(option(name, std::to_string(fallback))));
}

std::optional<Box> Layer::box() const {
    if (!options.contains("box"))
        return std::nullopt;
    const auto sides = ParseNumbers(option("box", ""), 4);
    const auto side = [&](size_t i) { return static_cast<int>(sides[i]); };
    return Box{side(0), side(1), side(2), side(3)};
}

Picture RenderLayer(const Files& sources, const Layer& layer, int samples, std::optional<Box> area) {
    if (layer.subject == "blank")
        return {};
    // Text ignores `area` and can reach beyond it, so a caller that needs the exact box has to
    // crop.
    return AtPlace(layer.where + ": " + layer.file, [&] {
        return layer.subject == "text" ? RenderText(sources, layer, samples)
                                       : RenderElements(sources, layer, samples, area);
    });
}

std::string LayerFingerprint(const Files& sources, const Layer& layer) {
    std::string text = layer.subject + "\n" + layer.text + "\n";
    for (const Variables* list : {&layer.options, &layer.variables})
        for (const auto& [name, value] : *list)
            text.append(name).append("=").append(value).append("\n");
    // A blank layer may name a drawing that does not exist, as LayerAtStep gives it a default
    // file, so it must return before any source is read.
    if (layer.subject == "blank")
        return text;
    // The shared drawing is left out here; PlanFrameSet adds it once for the whole set.
    return AtPlace(layer.where, [&] {
        const std::string& source =
            layer.subject == "text" ? FontOf(sources, layer).fingerprint : SourceText(sources, layer.file);
        return text + std::to_string(std::hash<std::string>{}(source));
    });
}
