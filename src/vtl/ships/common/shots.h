#pragma once

// Making and launching a ship's shots. Whatever takes a shot as a pointer accepts the null that a full pool gives,
// and hands the pointer back, so calls nest: `Launch(AddDrift(MakeShot(ship, kShell), VelocityOf(ship) / 2), ship)`.

#include "vtl/battle/ship/combat_ship.h"
#include "vtl/battle/weapons.h"

/// Completes a spec of mere numbers with the source's next position and side, its owner's facing and, unless the
/// spec has images, the weapon frames.
MissileSpec FiredBy(const Element& source, MissileSpec spec);
/// The same with the special frames.
MissileSpec SpecialFiredBy(const Element& source, MissileSpec spec);

/// An unlinked missile of `FiredBy(source, spec)`.
Element* MakeShot(const Element& source, const MissileSpec& spec);
/// The same for a missile that has a picture for each facing, from a muzzle that far from the source's centre.
Element* MakeTurnedShot(const Element& source, const MissileSpec& spec, Vec2 muzzle = {});

/// Adds a velocity to a new shot's, and still has its first step end at the launch point.
Element* AddDrift(Element* shot, Vec2 velocity);

Element* WithTurnCounter(Element* shot, int frames);

/// Gives the shot the source's owner and appends it. A ship_spawn_weapon leaves that to the engine.
Element* Launch(Element* shot, const Element& source);

/// WeaponHit that leaves no blast.
void HitWithoutBlast(Element& weapon, Element& other, ContactPoints contact);

/// WeaponHit for a weapon that nothing uses up: it keeps its life and hit points and stays solid. Gives the blast.
Element* StrikeAndSurvive(Element& weapon, Element& other, ContactPoints contact);

/// A collision callback that passes through the weapon's own side.
void HitOtherSidesOnly(Element& weapon, Element& other, ContactPoints contact);

/// During post-processing: whether the newest element is a shot of that look, fired by the ship in this frame.
bool HasJustFired(const Element& ship, PrimKind look);
