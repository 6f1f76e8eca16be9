#pragma once

// What the lander meets on the surface: the nodes that the orbit view made (deposits, energy sources, creatures) and
// what the trip makes itself (quakes, lightning, fire fields, the lander's shots and its explosion). Each is an
// element of ElementQueue, stepped once a lander frame by StepSurfaceObjects and never by the battle engine.
// Positions are in large-map units: x 0..4W'-1, wrapping, and y 0..299. Game thread, under GraphicsMutex.

#include <array>
#include <cstdint>

#include "graphics/color.h"
#include "vtl/battle/engine/element.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/scan/surface_node_objects.h"

inline constexpr int kSurfaceWidth = 4 * kMapWidth;
inline constexpr int kSurfaceHeight = 300;

/// Where the lander sits in the orbit context while it is on the surface.
inline constexpr Point kLanderViewCentre{kMapWidth / 2, (ScreenHeight - 93) / 2};

/// What the flags of a surface object mean.
inline constexpr ElementFlag kTripMade = ElementFlag::FiniteLife; ///< Loses a life point a frame; goes with the trip.
inline constexpr ElementFlag kDeadObject = ElementFlag::Disappearing; ///< Released at the next step.

/// The side of the nodes and hazards; the lander's shots and explosion are on side 0.
inline constexpr int kSurfaceSide = kNodeSide;
inline constexpr int kLanderSide = 0;

/// A node's life word is its tag: (node index + 1) x 256 + its kind.
enum class NodeKind : std::uint8_t { Mineral = 0, Energy = 1, Life = 2 };

constexpr NodeKind NodeKindOf(const Element& node) {
    return static_cast<NodeKind>(NodeScanType(node));
}

/// The mass byte of something that the trip made. Shots are Quake too, which nothing reads.
enum class HazardKind : std::uint8_t { Harmless = 0, Quake = 1, Lightning = 2, Fire = 3 };
inline constexpr HazardKind kExplosionKind = HazardKind::Harmless;
inline constexpr HazardKind kShotKind = HazardKind::Quake;

/// A creature's mass byte holds its kind and this bit while it knows of the lander; once stunned, its value.
inline constexpr std::uint8_t kCreatureAware = 0x80;
inline constexpr std::uint8_t kCreatureKindMask = 0x7F;

/// In 1/32 units a frame, by speed class.
inline constexpr std::array<int, 4> kCreatureSpeeds{0, 16, 32, 57};
/// Out of 128, by danger class: the chance of an attack in each frame of contact.
inline constexpr std::array<int, 4> kCreatureAttackChances{0, 6, 13, 26};

/// The kind of a creature that is not yet stunned.
const CreatureKind& KindOfCreature(const Element& creature);

/// One frame of every surface object: hazards may appear, each object acts and moves, and its primitive joins the
/// draw order, which is left for the caller to draw.
void StepSurfaceObjects();

/// The behaviour of a bolt; SurfaceObjectPreprocess is that of nodes, creatures, quakes, fire fields and the
/// explosion.
void LightningPreprocess(Element& bolt);

/// Null when the pool is used up.
Element* SpawnLightning();
Element* SpawnSurfaceHazard(HazardKind kind);

void FireLanderShot(int facing);
/// False when no element is free.
bool StartLanderExplosion();

/// A shot, whose facing is that of its frame, has hit the creature.
void HitCreature(Element& creature, int stunValue, const Element& shot);

/// Index 1..6 gives that colour of the flash; index 0 the colour that follows `colour` as a flash fades back to
/// white.
Color FlashColourStep(int index, Color colour);

/// True modulo: the surface wraps both ways.
constexpr int WrapSurfaceX(int x) {
    return ((x % kSurfaceWidth) + kSurfaceWidth) % kSurfaceWidth;
}
constexpr int WrapSurfaceY(int y) {
    return ((y % kSurfaceHeight) + kSurfaceHeight) % kSurfaceHeight;
}
constexpr int ClampSurfaceY(int y) {
    return y < 0 ? 0 : (y >= kSurfaceHeight ? kSurfaceHeight - 1 : y);
}

/// The way from `from` to `to` along x, across the wrap when that is nearer.
constexpr int WrappedSurfaceDx(int from, int to) {
    int dx = to - from;
    if (dx > kSurfaceWidth / 2)
        dx -= kSurfaceWidth;
    else if (dx < -kSurfaceWidth / 2)
        dx += kSurfaceWidth;
    return dx;
}
