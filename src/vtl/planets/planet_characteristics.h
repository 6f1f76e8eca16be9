#pragma once

#include <cstdint>

struct PlanetRecord;
struct SurfaceInfo;
struct SystemVisit;

/// Fills the body's physical data from its seed and returns the generator state reached, the body's life seed.
/// The caller's generator state is kept. Only the visit's own SurfaceInfo gets the greenhouse term and its draw, so a
/// scratch record ends with other later values than the orbit's. A body of type 255 is left alone and gives 0. The
/// star's colour is that of the CurrentStar.
std::uint32_t ComputePlanetCharacteristics(const SystemVisit& visit, SurfaceInfo& info, const PlanetRecord& body);
