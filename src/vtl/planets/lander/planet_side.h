#pragma once

// What the parts of a lander trip share: the lander itself, its pictures and sounds, and the view of the surface.
// Game thread only.

#include <cstdint>

#include "graphics/geometry.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/game_sound.h"

struct Element;
struct Font;
struct Frame;
struct LanderState;
struct StringEntry;

/// The lander's pictures and sounds, loaded on entering a system.
struct LanderArt {
    bool loaded = false;
    Frame* lander = nullptr;
    Frame* quake = nullptr;
    Frame* lightning = nullptr;
    Frame* lavaSpot = nullptr;
    Frame* shield = nullptr;
    Frame* launch = nullptr;
    Frame* landerReturn = nullptr;
    Frame* orbView = nullptr; ///< Kept for add-ons that draw with it; the trip does not.
    StringEntry* sounds = nullptr;
    Font* font = nullptr;
};
inline LanderArt LanderGraphics;

/// The frames of "graphics.lander".
namespace LanderFrame {
inline constexpr int FirstShot = 16;
inline constexpr int Panel = 32;
inline constexpr int PanelOverlay = 33;
inline constexpr int PlainGun = 34;
inline constexpr int PlainDriveLow = 35;
inline constexpr int PlainDriveHigh = 36;
inline constexpr int ShieldCreatures = 38; ///< The four shields in the order of their bits: 38, 37, 39, 40.
inline constexpr int ShieldQuakes = 37;
inline constexpr int ShieldLightning = 39;
inline constexpr int ShieldFire = 40;
inline constexpr int BioBarEven = 41;
inline constexpr int BioBarOdd = 42;
inline constexpr int MineralBarEven = 43;
inline constexpr int MineralBarOdd = 44;
inline constexpr int FirstExplosion = 46;
inline constexpr int LastExplosion = 54;
inline constexpr int CrewIcon = 55;
inline constexpr int LostCrewIcon = 56;
inline constexpr int SpeedUpgrade = 57;
inline constexpr int RapidFireUpgrade = 58;
inline constexpr int CargoUpgrade = 59;
} // namespace LanderFrame

/// The entries of "sounds.lander".
enum class LanderSound : std::uint8_t {
    CreatureAttack,
    Quake,
    Lightning,
    Fire,
    CrewLost,
    Shot,
    CreatureHit,
    CreatureStunned,
    Pickup,
    HoldFull,
    Launch,
    Return,
    Explosion,
};
void PlayLanderSound(LanderSound sound, int priority = kEffectPriority);

/// What kills lander crew; the first four are covered by the shields of the same bits.
enum class Danger : std::uint8_t { Creatures = 0, Quakes = 1, Lightning = 2, Fire = 3, Unshielded = 4 };

/// The lander during a trip.
struct LanderTripState {
    int crewAboard = 0;
    int hitFlash = 0; ///< Frames left to show a hit.
    bool shieldedHit = false;
    int explosionCount = 0; ///< Frames of the end after the lander was lost.
    Point position;         ///< On the large map.
    int facing = 0;
    int turnCountdown = 0;
    int fireCountdown = 0;
    bool thrusting = false;       ///< Thrust is held in this frame: a shot takes the lander's speed.
    bool lightningStruck = false; ///< A bolt struck the lander in this frame.
    bool drawOnTop = false;       ///< Set by a callback: its object is drawn over all others.
    bool frameBatchOpen = false;  ///< A frame of the view is being drawn in a batch.
};
inline LanderTripState Lander;

/// A new trip to the body in orbit: its hazards by the body's surface, the room in its hold by the flagship's.
void PrepareLanderTrip(LanderState& trip);

/// The large map with the lander's place at the view's centre, and its copies across the wrap on either side. The
/// caller holds GraphicsMutex with the orbit context current.
void DrawSurfaceUnderLander();

/// The lander's frame at its present facing.
Frame* LanderFacingFrame();

/// Scrolls the view by the lander's step, steps every surface object and draws the frame. `height` lifts the lander
/// above the ground while it lands and takes off. Takes GraphicsMutex.
void MovePlanetSideView(Vec2 step, int height);

/// What the lander, on the ground, and each of its shots touch in the frame just drawn. The caller holds
/// GraphicsMutex with the orbit context current.
void LanderCollisions();

/// Each false when the hold is full; the object then stays.
bool MineralPickup(int amount, Element& deposit);
bool BioPickup(int value);

enum class CargoBar : std::uint8_t { Bio, Minerals };
/// Plays the pickup and grows that bar in the lander area by `amount` over the old total `from`.
void DrawLanderCargoBar(int amount, int from, CargoBar bar);

/// n above 0 boards one crew member; otherwise one may die of that danger, which a shield may ward off.
void DeltaLanderCrew(int n, Danger danger);
