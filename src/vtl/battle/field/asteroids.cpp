/*
 * Keeps asteroids drifting through a battle in an endless chain. An asteroid enters at a random
 * edge, spins until it dies, and leaves rubble whose own death sends in the next one. SetAdrift
 * makes the random choices, and their order has to stay as it is, since peers must draw the same
 * numbers.
 */
#include "vtl/battle/field/asteroids.h"

#include "support/random.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/field/placement.h"
#include "vtl/battle/ship/ship_behaviour.h"

namespace {

constexpr int kAsteroidMass = 3;

constexpr int kSlowestSpeed = 16;
constexpr int kSpeedStep = 4;
constexpr unsigned kSpeedCount = 8;

/// The rubble's frames follow those of the spin.
constexpr int kSpinFrames = 16;
constexpr int kRubbleLife = 5;

// An asteroid's thrust counter holds the wait between two frames of its spin, and the direction.
constexpr unsigned kSpinWaitCount = 4;
constexpr std::uint8_t kSpinsBackward = 0x80;

// Bit 0 of the draw picks the axis and bit 1 the side: a draw ending in binary 11 gives x =
// kArenaWidth and a random y.
Point RandomEdgePosition() {
    const std::uint32_t edge = Random_next();
    const bool vertical = edge & 1;
    const bool farSide = edge & 2;
    if (vertical)
        return {farSide ? kArenaWidth : 0, RandomFieldCoordinate(kArenaHeight)};
    return {RandomFieldCoordinate(kArenaWidth), farSide ? kArenaHeight : 0};
}

void SetAdrift(Element& asteroid) {
    asteroid.current.position = RandomEdgePosition();
    // Speeds run from 16 to 44 in steps of 4. The draw has its own statement, which fixes its
    // place before that of the facing.
    const int speed = kSlowestSpeed + kSpeedStep * static_cast<int>(Random_next() % kSpeedCount);
    SetVelocityByFacing(asteroid.velocity, speed, static_cast<int>(Random_next() % kFacingCount));
    asteroid.current.frame = Frame_AtIndex(AsteroidFrames.large, static_cast<int>(Random_next() % kSpinFrames));
    asteroid.turnCounter = static_cast<std::uint8_t>(Random_next() % kSpinWaitCount);
    // A backward spin with a wait of 2 is stored as 0x82.
    asteroid.thrustCounter = static_cast<std::uint8_t>(asteroid.turnCounter | (Random_next() & kSpinsBackward));
}

} // namespace

void SpawnBattleAsteroid(Element* parent) {
    Element* asteroid = AppendElement({
        .flags = ElementFlag::Appearing,
        .life = 1,
        .hitPoints = 1,
        .massPoints = kAsteroidMass,
        .look = PrimKind::Stamp,
        .images = &AsteroidFrames,
        .preprocess = AsteroidSpin,
        .collision = ShipHitsHeavyObject,
        .death = AsteroidBreak,
    });
    if (asteroid) {
        asteroid->solidMark = true;
        SetAdrift(*asteroid);
    } else if (parent) {
        // The rubble lives one frame more, so that its death callback can try again. Without this
        // the asteroid would be gone for good.
        ReviveElement(*parent, 1);
        parent->prim().kind = PrimKind::None;
    }
}

void AsteroidSpin(Element& asteroid) {
    if (!CounterExpired(asteroid.turnCounter))
        return;
    // Fifteen forward in a ring of 16 is one back, with no negative index: 0 goes to 15, and 5 to
    // 20 % 16 = 4.
    const int step = asteroid.thrustCounter & kSpinsBackward ? kSpinFrames - 1 : 1;
    asteroid.showFrame((asteroid.current.frameIndex() + step) % kSpinFrames);
    asteroid.turnCounter = asteroid.thrustCounter & ~kSpinsBackward;
}

void AsteroidBreak(Element& asteroid) {
    AppendElement({
        .side = asteroid.side,
        .life = kRubbleLife,
        .position = asteroid.current.position,
        .look = PrimKind::Stamp,
        .images = &AsteroidFrames,
        .frameIndex = kSpinFrames,
        .preprocess = AnimateFrameCycle,
        .death = [](Element& rubble) { SpawnBattleAsteroid(&rubble); },
    });
}
