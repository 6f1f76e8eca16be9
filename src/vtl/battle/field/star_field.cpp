#include "vtl/battle/field/star_field.h"

#include <array>
#include <cstdint>
#include <utility>

#include "graphics/frame.h"
#include "support/log.h"
#include "support/random.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/display_prims.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/state/state_bits.h"

namespace {

struct StarLayer {
    int depth;
    int first; ///< Of the layer's points in Stars.
    int count;
    int firstTwinkleFrame; ///< In hyperspace, of a block of kTwinkleFrames.
    int cursor = 0;        ///< The point, counted from the layer's first, that comes first in y order.

    StarPoint& at(int index) const;
    PrimIndex primAt(int index) const;
    /// Each farther layer counts in units twice as fine.
    int width() const { return kStarFieldWidth << depth; }
    int height() const { return kStarFieldHeight << depth; }

    static constexpr int kStarFieldWidth = (ScreenWidth - kStatusStripWidth) * 32;
    static constexpr int kStarFieldHeight = ScreenHeight * 32;
};

constexpr Color kNearStarColor{90, 90, 255};
constexpr Color kFarStarColor{173, 173, 173};
constexpr Color kHyperspaceStarColor{165, 0, 0};
constexpr Color kQuasispaceStarColor{0, 115, 0};

constexpr int kTwinkleFrames = 32;
constexpr int kFirstTwinkleFrame = 26;

// Hyperspace shows the stars at a sixteenth of their units, and rushing past.
constexpr int kHyperspaceScale = 4096;
constexpr int kHyperspaceShift = 4;
constexpr int kHyperspaceRush = 8;

static_assert(kDisplayPrimCount == kStarCount + kMaxElements + kMaxLocalElements);

std::array<StarPoint, kStarCount> Stars;
std::array<PrimIndex, kStarCount> StarPrims;
PrimList StarDrawOrder;

std::array<StarLayer, kStarLayerCount> Layers{{
    {.depth = 0, .first = 0, .count = 30, .firstTwinkleFrame = 58},
    {.depth = 1, .first = 30, .count = 60, .firstTwinkleFrame = 26},
    {.depth = 2, .first = 90, .count = 90, .firstTwinkleFrame = 0},
}};
StarLayer& NearLayer = Layers[0];
StarLayer& MiddleLayer = Layers[1];
StarLayer& FarLayer = Layers[2];

StarPoint& StarLayer::at(int index) const {
    return Stars[first + index];
}

PrimIndex StarLayer::primAt(int index) const {
    return StarPrims[first + index];
}

DisplayPrim& PrimOf(const StarLayer& layer, int index) {
    return DisplayPrims[layer.primAt(index)];
}

/// The screen's pixels times the layer's units, from the low 16 bits of one draw.
int RandomStarCoordinate(int pixels, int depth) {
    return static_cast<int>(static_cast<std::uint16_t>(Random_next()) % pixels) << (5 + depth);
}

Color FarStarColor() {
    if (!IsHyperspaceFlight())
        return kFarStarColor;
    return InQuasispace() ? kQuasispaceStarColor : kHyperspaceStarColor;
}

void SetLook(const StarLayer& layer, PrimKind kind, int frameIndex) {
    for (int i = 0; i < layer.count; ++i) {
        PrimOf(layer, i).kind = kind;
        PrimOf(layer, i).frame = Frame_AtIndex(StarsFrame, frameIndex);
    }
}

/// An exchange sort by y, which leaves the ring starting at the layer's first point.
void SortStarLayer(StarLayer& layer) {
    for (int i = 0; i < layer.count; ++i)
        for (int j = layer.count - 1; j > i; --j)
            if (layer.at(j).y < layer.at(i).y)
                std::swap(layer.at(i), layer.at(j));
    layer.cursor = 0;
}

/// The stars shrink to points as the view draws back.
void ChooseBattleLooks() {
    if (IsZoomSmooth()) {
        const bool closest = CurrentZoom <= kClosestSmoothZoom;
        SetLook(NearLayer, closest ? PrimKind::Stamp : PrimKind::Point, closest ? 1 : 0);
        SetLook(MiddleLayer, PrimKind::Point, 0);
    } else {
        const bool closest = CurrentZoom == 0;
        SetLook(NearLayer, PrimKind::Stamp, closest ? 1 : 0);
        SetLook(MiddleLayer, closest ? PrimKind::Stamp : PrimKind::Point, 0);
    }
}

/// A fresh start in its block for every stamp. The near layer draws first.
void ScatterTwinkles() {
    for (const StarLayer* layer : {&NearLayer, &MiddleLayer})
        for (int i = 0; i < layer->count; ++i) {
            const auto phase = static_cast<int>(Random_next() & (kTwinkleFrames - 1));
            PrimOf(*layer, i).frame = Frame_AtIndex(StarsFrame, layer->firstTwinkleFrame + phase);
        }
}

void Twinkle() {
    for (const StarLayer* layer : {&NearLayer, &MiddleLayer})
        for (int i = 0; i < layer->count; ++i) {
            DisplayPrim& prim = PrimOf(*layer, i);
            prim.frame = Frame_AtIndex(StarsFrame, NextTwinkleFrame(Frame_Index(prim.frame)));
        }
}

/// Moves every point, and wraps in y those that leave the layer: they lie at the ends of the ring.
void ShiftStarLayer(int dy, StarLayer& layer, int dx) {
    const int height = layer.height();
    int wrapped = 0;
    if (dy < 0) {
        while (wrapped < layer.count && layer.at(layer.cursor).y < -dy) {
            layer.at(layer.cursor).y += height;
            layer.cursor = (layer.cursor + 1) % layer.count;
            ++wrapped;
        }
    } else if (dy > 0) {
        while (wrapped < layer.count) {
            const int before = (layer.cursor + layer.count - 1) % layer.count;
            if (layer.at(before).y < height - dy)
                break;
            layer.at(before).y -= height;
            layer.cursor = before;
            ++wrapped;
        }
    }
    for (int i = 0; i < layer.count; ++i) {
        layer.at(i).x += dx;
        layer.at(i).y += dy;
    }
}

/// How the nearest layer is seen; each farther one has its origin and scale doubled, or its shift one more.
struct StarView {
    Point origin;
    int scale = 0; ///< For smooth zoom, in 1/256 of a pixel for each layer unit.
    int shift = 0; ///< For stepped zoom.
    bool smooth = false;
};

StarView NearestView() {
    const bool smooth = IsZoomSmooth();
    if (IsHyperspaceFlight()) {
        // At a sixteenth of the units the view takes in half the field, and this puts it in the middle.
        const Point origin{(32 * ScreenWidth - 2047) / 2 - (32 * ScreenWidth - 2045) / 4,
                           32 * ScreenHeight / 2 - 32 * ScreenHeight / 4};
        return {.origin = origin, .scale = kHyperspaceScale, .shift = kHyperspaceShift, .smooth = smooth};
    }
    return {.origin = ViewOrigin, .scale = CurrentZoom * 4, .shift = CurrentZoom + kPixelShift, .smooth = smooth};
}

struct LayerView {
    int originX;
    int originY;
    int scale;
    int shift;
    bool smooth;

    Point project(const StarPoint& point) const {
        const int dx = point.x - originX;
        const int dy = point.y - originY;
        if (smooth)
            return {dx * 256 / scale, dy * 256 / scale};
        return {dx >> shift, dy >> shift};
    }
};

LayerView ViewOfLayer(const StarView& nearest, int depth) {
    return {.originX = nearest.origin.x << depth,
            .originY = nearest.origin.y << depth,
            .scale = nearest.scale << depth,
            .shift = nearest.shift + depth,
            .smooth = nearest.smooth};
}

bool StarLayerMoved(const LayerView& view, const StarPoint& point, Point primPosition) {
    return view.project(point) != primPosition;
}

/// Gives every point of the layer its place on screen, wrapping it into the layer's width first.
void PlaceStarLayer(StarLayer& layer, const LayerView& view) {
    const int width = layer.width();
    for (int i = 0; i < layer.count; ++i) {
        StarPoint& point = layer.at(i);
        if (point.x < 0)
            point.x += width;
        else if (point.x >= width)
            point.x -= width;
        PrimOf(layer, i).point = view.project(point);
    }
}

} // namespace

void InitGalaxy() {
    LogPrint(LogLevel::Debug, "InitGalaxy(): transition_width = %d, transition_height = %d",
             (ScreenWidth - kStatusStripWidth) * 16, ScreenHeight * 16);
    StarDrawOrder = {};
    for (StarLayer& layer : Layers) {
        const bool far = &layer == &FarLayer;
        for (int i = 0; i < layer.count; ++i) {
            StarPrims[layer.first + i] = AllocDisplayPrim();
            StarPoint& point = layer.at(i);
            point.x = RandomStarCoordinate(ScreenWidth - kStatusStripWidth, layer.depth);
            point.y = RandomStarCoordinate(ScreenHeight, layer.depth);
            DisplayPrim& prim = PrimOf(layer, i);
            prim.kind = far ? PrimKind::Point : PrimKind::Stamp;
            prim.color = far ? FarStarColor() : kNearStarColor;
            prim.frame = Frame_AtIndex(StarsFrame, 0);
            LinkDisplayPrim(StarDrawOrder, layer.primAt(i));
        }
    }
    for (StarLayer& layer : Layers)
        SortStarLayer(layer);
}

void ScrollStarField(ViewChange change, Vec2 shift) {
    if (change != ViewChange::None) {
        const bool zoomed = change == ViewChange::Zoomed;
        if (IsHyperspaceFlight()) {
            if (zoomed)
                ScatterTwinkles();
            Twinkle();
            shift = shift * kHyperspaceRush;
        } else if (zoomed) {
            ChooseBattleLooks();
        }

        for (int depth = kStarLayerCount - 1; depth >= 0; --depth)
            ShiftStarLayer(shift.y, Layers[depth], shift.x);

        const StarView nearest = NearestView();
        for (StarLayer& layer : Layers) {
            const LayerView view = ViewOfLayer(nearest, layer.depth);
            if (!zoomed && !StarLayerMoved(view, layer.at(0), PrimOf(layer, 0).point))
                break; // The farther layers move less still.
            PlaceStarLayer(layer, view);
        }
    }

    DisplayPrims[StarDrawOrder.last].succ = kNoPrim;
    DrawOrderList = StarDrawOrder;
}

StarLayerRing StarLayerAt(int layer) {
    const StarLayer& l = Layers.at(static_cast<size_t>(layer));
    return {.points = std::span{Stars}.subspan(l.first, l.count), .cursor = l.cursor};
}

int NextTwinkleFrame(int frame) {
    const int phase = frame - kFirstTwinkleFrame;
    return kFirstTwinkleFrame + ((phase & ~(kTwinkleFrames - 1)) | ((phase + 1) & (kTwinkleFrames - 1)));
}
