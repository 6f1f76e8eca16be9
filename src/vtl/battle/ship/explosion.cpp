/*
 * Throws debris off an exploding ship, paced by the life the ship has left. Each call of
 * ShipExplosionDebris looks up a number of pieces, spawns them around the centre, hides the hull
 * part of the way through and at last unhooks itself.
 */
#include "vtl/battle/ship/explosion.h"

#include "support/random.h"
#include "vtl/battle/field/battle_art.h"

namespace {

/// How many pieces fly off in each frame for as long as the life is at least this.
constexpr struct {
    int life;
    int pieces;
} kDebrisRates[] = {{34, 1}, {31, 2}, {19, 3}, {17, 2}, {11, 1}};

constexpr int kHullVanishesAt = 21;
constexpr int kLastDebrisAt = 11;

constexpr int kDebrisLife = 9;
/// Pieces start in an inner or, this many times in 256, an outer ring of this width.
constexpr unsigned kOuterRingOdds = 85;
constexpr unsigned kRingPixels = 8;
constexpr unsigned kDebrisSpeedCount = 5;

int PiecesAt(int life) {
    // The first row that fits wins, so the table must stay in falling order of life. A life of 20
    // fails 34 and 31, meets 19 and gives 3 pieces; below 11 there are none.
    for (const auto& rate : kDebrisRates)
        if (life >= rate.life)
            return rate.pieces;
    return 0;
}

std::uint8_t ByteOf(std::uint32_t value, int index) {
    return static_cast<std::uint8_t>(value >> 8 * index);
}

void SpawnDebris(Point centre) {
    Element* piece = AppendElement(
        {.life = kDebrisLife, .look = PrimKind::Stamp, .images = &BoomFrames, .preprocess = AnimateFrameCycle});
    if (!piece)
        return;

    const std::uint32_t place = Random_next();
    // The distance is 0 to 7 pixels, or 8 to 15 for the outer ring. Remainder, ring and angle use
    // separate bytes of one random number.
    const unsigned pixels = place % kRingPixels + (ByteOf(place, 1) < kOuterRingOdds ? kRingPixels : 0);
    piece->current.position = centre + AlongAngle(ByteOf(place, 2), PixelsToWorld(static_cast<int>(pixels)));

    const std::uint32_t motion = Random_next();
    const int speed = PixelsToWorld(static_cast<int>(ByteOf(motion, 1) % kDebrisSpeedCount));
    SetVelocityXY(piece->velocity, AlongAngle(ByteOf(motion, 0), speed * kVelocityScale));
}

} // namespace

void ShipExplosionDebris(Element& element) {
    for (int i = 0; i < PiecesAt(element.life); ++i)
        SpawnDebris(element.current.position);
    if (element.life == kHullVanishesAt) {
        // Only the picture goes; the element lives on as the source of more debris.
        element.prim().kind = PrimKind::None;
        element.flags.set(ElementFlag::Changed);
    }
    if (element.life == kLastDebrisAt)
        element.elem_preprocess = nullptr;
}
