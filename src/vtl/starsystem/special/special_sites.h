#pragma once

// What the special systems build their sites from: ruins and artefacts on a body, the report the lander brings back
// from them, and the guards who open a talk before the flagship may enter a site's orbit.

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "vtl/conversations/conversation.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/fleet_records.h"
#include "vtl/state/state_bits.h"

/// One energy node of kind 0 that stands for an artefact.
std::uint16_t AddArtifactNode(SystemVisit& visit, std::uint16_t which);
/// Sixteen energy nodes of kind 0 that stand for ruins.
std::uint16_t AddRuinNodes(SystemVisit& visit, std::uint16_t which);

/// Shows the current report page outside the caller's batch, then frees the report. False when there was none.
/// The caller holds GraphicsMutex.
bool ShowReportOnce(SystemVisit& visit);
/// Shows the current report page outside the caller's batch and steps to the next; after the last page the report is
/// freed. False when there was none. The caller holds GraphicsMutex.
bool ShowReportAndAdvance(SystemVisit& visit);

/// The lander takes an artefact: its report is shown once, the trip ends and each field becomes 1. The node goes.
bool ArtifactTaken(SystemVisit& visit, std::initializer_list<StateField> found);

/// Loads the report font, the site's picture as the special energy picture (none for a null key) and the report, from
/// `entry` of the text on.
void SetUpSite(SystemVisit& visit, const char* pictureKey, const char* textKey, int entry = 0);

/// The race is still there to guard its site; asking also makes its fleet known.
bool GuardPresent(Race race);

/// The guards that meet the flagship at a site.
struct SiteGuards {
    Race race;
    int ships = 1;
    int crew = kEndlessShipsCrew; ///< As CloneRaceShip takes it; kEndlessShipsCrew is an endless supply.
    int site = 0;                 ///< The TalkSite value that the talk reads.
    ConversationId talk = CONV_NONE;
    bool resumeGroups = true; ///< The system's groups of the race take up their tasks again first.
};

enum class GuardOutcome : std::uint8_t {
    Interrupted, ///< A load or an abort came during the talk; the generator returns at once.
    ShipsRemain, ///< The guards are still there.
    Cleared,     ///< No guard ship is left.
};

/// Puts the guards into the encounter queue and opens their talk, with the system's groups set aside meanwhile.
GuardOutcome PlanetEncounter(const SiteGuards& guards);

// The steps of PlanetEncounter, for the sites where more than one talk may follow.

/// Saves the system's groups and empties their queue.
void SetAsideGroups();
/// Adds the ships to the encounter queue and opens the talk as the flagship nears the planet. False when a load or an
/// abort came during it: the generator then returns at once.
bool TalkAtSite(Race race, int ships, int crew, int site, ConversationId talk);
/// Ends the talks: gives back the groups and empties the encounter queue. Returns whether ships were left in it.
bool TakeBackGroups();

/// After guards are cleared the flagship goes on to the site: the space window's border is drawn again.
void RedrawAfterGuards();

/// What a special system changes of a placed planet; an empty field keeps the placed value. A new radius keeps the
/// planet's angle unless one is given. The seed changes only to the new position, when asked.
struct PlanetChange {
    std::optional<std::uint8_t> type;
    std::optional<std::uint8_t> moons;
    std::optional<std::uint16_t> radius;
    std::optional<int> angle; ///< A facing 0..63 in place of the old one.
    bool seedFromPosition = false;
};
/// The computed physical data that a site world has in place of its own; an empty field keeps the computed value.
struct SurfaceChange {
    std::optional<std::uint16_t> atmosphere;
    std::optional<std::int16_t> temperature;
    std::optional<std::uint16_t> weather;
    std::optional<std::uint16_t> tectonics;
};
void ApplySurfaceChange(SurfaceInfo& info, const SurfaceChange& change);
/// The default orbit of the body, with the change made to its data once the orbit view is built.
bool EnterChangedOrbit(SystemVisit& visit, PlanetRecord& body, const SurfaceChange& change);

/// The special index of the CurrentStar; 0 outside a star.
int CurrentSpecialIndex();

/// A planet past the system's planet count is refused with an error in the log.
void ChangePlanet(SystemVisit& visit, int planet, const PlanetChange& change);

/// Gives the planet at least the moons up to the one a site lies on, when its own draws left it fewer: the site could
/// not be reached otherwise. A planet that has them is left as it is.
void KeepSiteMoon(SystemVisit& visit, int planet, int moon);

/// Moves the planets one place outward and makes room for a new planet 0, placed at that radius and angle.
PlanetRecord& InsertInnerPlanet(SystemVisit& visit, std::uint8_t type, std::uint16_t radius, int angle);

/// Places the moon of the planet whose moons are being made at that radius and angle, as a body of that type.
void PlaceMoon(PlanetRecord& moon, std::uint8_t type, std::uint16_t radius, int angle);
