#pragma once

#include <cstdint>

#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/system_visit.h"

/// How the star of that special index is built: special systems replace some steps of the default generator.
const SystemGeneratorTable& SelectSystemGenerator(std::uint8_t specialIndex);

/// The generator of every ordinary star.
extern const SystemGeneratorTable DefaultSystemGenerator;

// The default steps, which special generators call for the steps they only add to.
bool DefaultGroupsEnter(SystemVisit& visit);
bool DefaultGroupsReenter(SystemVisit& visit);
bool DefaultGroupsLeave(SystemVisit& visit);
bool DefaultBodyName(SystemVisit& visit, PlanetRecord& body);
/// The body's physical data and seeds, its life, then the orbit view.
bool DefaultOrbitContents(SystemVisit& visit, PlanetRecord& body);
std::uint16_t DefaultMineralNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which);
std::uint16_t DefaultEnergyNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which);
std::uint16_t DefaultLifeNodes(SystemVisit& visit, PlanetRecord& body, std::uint16_t which);
bool DefaultMineralTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t node);
bool DefaultEnergyTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t node);
bool DefaultLifeTaken(SystemVisit& visit, PlanetRecord& body, std::uint16_t node);

/// Sets the scan seeds of the body in orbit: the life seed from its physical data, the mineral and energy seeds
/// both from the state after its life. The default orbit and most special ones begin with this.
void SeedBodyInOrbit(SystemVisit& visit, PlanetRecord& body);

/// A special system's table: the steps that it names, and the default step for every other.
constexpr SystemGeneratorTable WithDefaultSteps(const SystemGeneratorTable& special) {
    const auto either = [](auto step, auto byDefault) { return step ? step : byDefault; };
    return {
        .groupsEnter = either(special.groupsEnter, DefaultGroupsEnter),
        .groupsReenter = either(special.groupsReenter, DefaultGroupsReenter),
        .groupsLeave = either(special.groupsLeave, DefaultGroupsLeave),
        .makePlanets = either(special.makePlanets, DefaultPlanets),
        .makeMoons = either(special.makeMoons, DefaultMoons),
        .nameBody = either(special.nameBody, DefaultBodyName),
        .orbitContents = either(special.orbitContents, DefaultOrbitContents),
        .mineralNodes = either(special.mineralNodes, DefaultMineralNodes),
        .energyNodes = either(special.energyNodes, DefaultEnergyNodes),
        .lifeNodes = either(special.lifeNodes, DefaultLifeNodes),
        .mineralTaken = either(special.mineralTaken, DefaultMineralTaken),
        .energyTaken = either(special.energyTaken, DefaultEnergyTaken),
        .lifeTaken = either(special.lifeTaken, DefaultLifeTaken),
    };
}
