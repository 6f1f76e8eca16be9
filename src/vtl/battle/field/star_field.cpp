#include "vtl/battle/field/star_field.h"

#include <array>
#include <span>

#include "graphics/frame.h"
#include "support/log.h"
#include "support/random.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/display_prims.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/state/state_bits.h"

namespace {

struct Star {
    Vec2 position; ///< In the layer's own units: it is 1 << depth arenas wide.
    PrimIndex primIndex = kNoPrim;

    DisplayPrim& prim() const { return DisplayPrims[primIndex]; }
};

struct StarLayer {
    int depth;
    std::span<Star> stars;
    int firstTwinkleFrame; ///< In hyperspace, of a block of kTwinkleFrames.
};

constexpr Color kNearStarColor{90, 90, 255};
constexpr Color kFarStarColor{173, 173, 173};
constexpr Color kHyperspaceStarColor{165, 0, 0};
constexpr Color kQuasispaceStarColor{0, 115, 0};

constexpr int kTwinkleFrames = 32;

// Hyperspace shows the stars as a battle does at its farthest zoom, and rushing past.
constexpr int kHyperspaceDepth = kFarthestZoomStep;
constexpr int kHyperspaceRush = 8;
constexpr Point kHyperspaceOrigin{kArenaWidth / 4, kArenaHeight / 4};

static_assert(kDisplayPrimCount == kStarCount + kMaxElements + kMaxLocalElements);

std::array<Star, kStarCount> Stars;
PrimList StarDrawOrder;

constexpr StarLayer kNearLayer{0, std::span{Stars}.subspan(0, 30), 58};
constexpr StarLayer kMiddleLayer{1, std::span{Stars}.subspan(30, 60), 26};
constexpr StarLayer kFarLayer{2, std::span{Stars}.subspan(90, 90), 0};
constexpr std::array kLayers{kNearLayer, kMiddleLayer, kFarLayer};
constexpr std::array kStampLayers{kNearLayer, kMiddleLayer};

int RandomStarCoordinate(int pixels, int layerSize) {
    return static_cast<std::uint16_t>(Random_next()) % pixels * (layerSize / pixels);
}

Color FarStarColor() {
    if (!IsHyperspaceFlight())
        return kFarStarColor;
    return InQuasispace() ? kQuasispaceStarColor : kHyperspaceStarColor;
}

void SetLook(const StarLayer& layer, PrimKind kind, int frameIndex) {
    for (const Star& star : layer.stars) {
        star.prim().kind = kind;
        star.prim().frame = Frame_AtIndex(StarsFrame, frameIndex);
    }
}

/// The stars shrink to points as the view draws back.
void ChooseBattleLooks() {
    const bool closest = CurrentZoom == (IsZoomSmooth() ? kClosestSmoothZoom : 0);
    SetLook(kNearLayer, closest || !IsZoomSmooth() ? PrimKind::Stamp : PrimKind::Point, closest ? 1 : 0);
    SetLook(kMiddleLayer, closest && !IsZoomSmooth() ? PrimKind::Stamp : PrimKind::Point, 0);
}

void Twinkle(bool afresh) {
    for (const StarLayer& layer : kStampLayers)
        for (const Star& star : layer.stars) {
            const unsigned phase = afresh ? Random_next() : Frame_Index(star.prim().frame) - layer.firstTwinkleFrame;
            const auto next = static_cast<int>((phase + 1) % kTwinkleFrames);
            star.prim().frame = Frame_AtIndex(StarsFrame, layer.firstTwinkleFrame + next);
        }
}

void ShiftStarLayer(const StarLayer& layer, Vec2 shift) {
    const auto move = [](int& coordinate, int by, int size) {
        coordinate += by;
        if (coordinate < 0 || coordinate >= size)
            coordinate = WrapCoordinate(coordinate, size);
    };
    for (Star& star : layer.stars) {
        move(star.position.x, shift.x, kArenaWidth << layer.depth);
        move(star.position.y, shift.y, kArenaHeight << layer.depth);
    }
}

Point StarOnScreen(const StarLayer& layer, const Star& star) {
    const Point origin = IsHyperspaceFlight() ? kHyperspaceOrigin : ViewOrigin;
    const Vec2 offset = star.position - Vec2{origin.x, origin.y} * (1 << layer.depth);
    return ProjectOffset(offset, layer.depth + (IsHyperspaceFlight() ? kHyperspaceDepth : 0));
}

bool StarLayerMoved(const StarLayer& layer) {
    const Star& first = layer.stars.front();
    return StarOnScreen(layer, first) != first.prim().point;
}

} // namespace

void InitGalaxy() {
    LogPrint(LogLevel::Debug, "InitGalaxy(): transition_width = %d, transition_height = %d", kArenaWidth / 2,
             kArenaHeight / 2);
    StarDrawOrder = {};
    for (const StarLayer& layer : kLayers) {
        const bool far = layer.depth == kFarLayer.depth;
        for (Star& star : layer.stars) {
            star.primIndex = AllocDisplayPrim();
            star.position.x = RandomStarCoordinate(kPlayArea.width, kArenaWidth << layer.depth);
            star.position.y = RandomStarCoordinate(kPlayArea.height, kArenaHeight << layer.depth);
            star.prim().color = far ? FarStarColor() : kNearStarColor;
            LinkDisplayPrim(StarDrawOrder, star.primIndex);
        }
        SetLook(layer, far ? PrimKind::Point : PrimKind::Stamp, 0);
    }
}

void ScrollStarField(ViewChange change, Vec2 shift) {
    const bool zoomed = change == ViewChange::Zoomed;
    if (IsHyperspaceFlight()) {
        Twinkle(zoomed);
        shift = shift * kHyperspaceRush;
    } else if (zoomed) {
        ChooseBattleLooks();
    }

    for (const StarLayer& layer : kLayers)
        ShiftStarLayer(layer, shift);
    for (const StarLayer& layer : kLayers) {
        if (!zoomed && !StarLayerMoved(layer))
            break; // The farther layers move less still.
        for (const Star& star : layer.stars)
            star.prim().point = StarOnScreen(layer, star);
    }

    DisplayPrims[StarDrawOrder.last].succ = kNoPrim;
    DrawOrderList = StarDrawOrder;
}
