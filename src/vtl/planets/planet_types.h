#pragma once

inline constexpr int kPlanetTypeCount = 59;

/// The word in a planet type's resource keys, as in "planet.oolite.large"; null for a type that does not exist.
const char* PlanetTypeName(int type);
