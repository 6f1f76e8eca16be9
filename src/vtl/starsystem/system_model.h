#pragma once

#include <cstdint>

#include "vtl/starsystem/system_visit.h"

// Questions about the system being explored and its bodies, and the calls through its generator table.

bool IsInSystem();
/// In a system, with a body reached or in orbit.
bool IsOrbitingBody();
/// The moons of one planet are on show.
bool IsInInnerView();

bool IsPlanetRecord(const SystemVisit& visit, const PlanetRecord& body);
bool IsMoonRecord(const SystemVisit& visit, const PlanetRecord& body);
/// The body's place in the planet array, or that of a moon's planet.
std::uint16_t BodyPlanetIndex(const SystemVisit& visit, const PlanetRecord& body);
std::uint16_t MoonIndex(const SystemVisit& visit, const PlanetRecord& moon);

/// A moon of kPlanetItself asks for the planet, not one of its moons.
inline constexpr int kPlanetItself = 255;
/// The body is that planet, or that moon of it. Special systems find their bodies with this.
bool MatchesBody(const SystemVisit& visit, const PlanetRecord& body, int planet, int moon);

/// Runs the generator's node maker of the kind; 0 for a type that names no kind.
std::uint16_t InvokeNodeGenerator(SystemVisit& visit, PlanetRecord& body, std::uint16_t which, int scanType);
/// Asks the generator whether a taken node goes; false for a type that names no kind.
bool InvokeNodePickup(SystemVisit& visit, PlanetRecord& body, std::uint16_t node, int scanType);

/// Bit 0..31 of the kind's mask of taken nodes.
bool IsNodeRetrieved(const SurfaceInfo& info, ScanType type, int bit);
void MarkNodeRetrieved(SurfaceInfo& info, ScanType type, int bit);
int CountNodesRetrieved(const SurfaceInfo& info, ScanType type);

/// The fixed name of the body looked at in the few systems whose bodies have names, or null.
const char* SpecialBodyName();

/// Reads and writes the masks of taken nodes of the body in orbit of the CurrentSystem at the CurrentStar. They do
/// nothing outside a planet's orbit.
void GetPlanetScanMasks();
void PutPlanetScanMasks();
