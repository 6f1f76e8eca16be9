#pragma once

// The pictures that all battles share.

#include <cstdint>

#include "vtl/battle/engine/sized_images.h"

struct Music;

/// The first frame of the stars. Hyperspace puts its own here while it is open.
inline Frame* StarsFrame = nullptr;
inline SizedImages BoomFrames;
inline SizedImages BlastFrames;
inline SizedImages AsteroidFrames;
inline SizedImages ReticleFrames;
inline SizedImages PlanetFrames;

/// Points and lines collide in the shape of frame SpeckFrameIndex() of these.
inline SizedImages SpeckFrames;
int SpeckFrameIndex();

/// Counts a user; the first loads the art, unless the game is outside battle. False, with the key logged, when
/// something is missing. Every call is undone by FreeBattleArt, whatever it gave.
bool LoadBattleArt();
void FreeBattleArt();

/// Types for LoadPlanetImages beside those of the planets.
inline constexpr std::uint8_t kBattleStationPlanet = 59;
inline constexpr std::uint8_t kShieldedPlanetBit = 0x80;

/// Replaces PlanetFrames. False, leaving them empty, when the type has no pictures.
bool LoadPlanetImages(std::uint8_t planetType);
void FreePlanetImages();

// The caller owns what these give.
Frame* LoadLifeImage(int number);
Music* LoadOrbitMusic(int number);
