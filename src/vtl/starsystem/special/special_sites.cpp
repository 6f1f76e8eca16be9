/*
 * Gives the special systems their common tools: placing artefacts and ruins, showing report pages,
 * holding talks with guards and altering planets, moons and surface data. SetUpSite loads the
 * report into the visit, and the lander's calls later show it and free it or move it on. A guard
 * talk sets the system's groups aside, fills the encounter queue, opens the conversation and then
 * gives the groups back. That last step is left out when a load or an abort interrupts the talk.
 */
#include "vtl/starsystem/special/special_sites.h"

#include <algorithm>

#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "support/log.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/planets/body_placement.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/orbit_entry.h"
#include "vtl/planets/scan/planet_report.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_ships.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/screen_frame.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr std::uint16_t kSiteNodeKind = 0;
// The Quelvin ruins keep a read bit for each of these nodes in the upper half of a 32-bit mask, so
// the count must stay at 16 for them.
constexpr int kRuinCount = 16;
/// SetRaceGroupOrders' order to take up the task a group had.
constexpr int kResumeTask = 255;

/// The lander shows the report in the middle of its frame; the page must reach the screen before it waits for a key.
void ShowPageOutsideBatch() {
    // The caller must have a batch open: it is closed here, and a new one is opened afterwards for
    // the caller to go on with.
    Gfx_Unbatch();
    ShowReport(MenuSounds);
    Gfx_Batch();
}

} // namespace

std::uint16_t AddArtifactNode(SystemVisit& visit, std::uint16_t which) {
    return AddFixedNodes(visit, ScanType::Energy, 1, kSiteNodeKind, which);
}

std::uint16_t AddRuinNodes(SystemVisit& visit, std::uint16_t which) {
    return AddFixedNodes(visit, ScanType::Energy, kRuinCount, kSiteNodeKind, which);
}

bool ShowReportOnce(SystemVisit& visit) {
    if (!visit.report)
        return false;
    ShowPageOutsideBatch();
    FreeStrings(visit.report);
    return true;
}

bool ShowReportAndAdvance(SystemVisit& visit) {
    if (!visit.report)
        return false;
    ShowPageOutsideBatch();
    StringEntry* next = StringEntry_AtOffset(visit.report, 1);
    // Stepping past the last page wraps round to index 0, which is how the end is noticed. With
    // three pages, index 2 leads to 0 and the report is freed; a report of a single page ends
    // after its first showing.
    if (StringEntry_Index(next) == 0)
        FreeStrings(visit.report);
    else
        visit.report = next;
    return true;
}

bool ArtifactTaken(SystemVisit& visit, std::initializer_list<StateField> found) {
    // The result is not needed: without a report the trip still ends and the fields are still set.
    ShowReportOnce(visit);
    EndLanderTrip();
    for (const StateField field : found)
        SetState(field, 1);
    return true;
}

void SetUpSite(SystemVisit& visit, const char* pictureKey, const char* textKey, int entry) {
    // The font, picture and report of an earlier site are each freed before the new ones are
    // loaded, so entering orbit repeatedly does not pile them up.
    FreeReportFont(visit);
    LoadReportFont(visit);
    // A reference to the visit's own slot, so that freeing and loading change the visit itself.
    // With a null key the slot is left without a picture.
    Frame*& picture = visit.surfaceObjects[static_cast<std::size_t>(SurfaceObjectFrames::SpecialEnergy)];
    FreeFrames(picture);
    if (pictureKey)
        picture = LoadFirstFrame(pictureKey);
    FreeStrings(visit.report);
    StringEntry* first = LoadFirstString(textKey);
    visit.report = entry == 0 ? first : StringEntry_AtIndex(first, entry);
}

bool GuardPresent(Race race) {
    return RaceFleetOp(race, FleetOp::StartTracking) != 0;
}

void SetAsideGroups() {
    // The save must come before the reset, which empties the queue the groups are saved from.
    SaveSystemGroups(0, kAllGroups);
    ResetLinkPool(GameState.global.systemGroupQueue);
}

bool TalkAtSite(Race race, int ships, int crew, int site, ConversationId talk) {
    // Adds to the queue without clearing it, so ships left from an earlier talk would still be
    // there.
    for (int ship = 0; ship < ships; ++ship)
        CloneRaceShip(race, GameState.global.encounterQueue, crew);
    ActivityWord.set(ActivityFlag::EnterSolarSystem);
    // The site is written before the conversation opens, because the talk reads it to know where
    // it takes place.
    SetState(State::TalkSite, site);
    OpenConversation(talk);
    return !ActivityWord.hasAny(ActivityFlag::LoadPending, ActivityFlag::Abort);
}

bool TakeBackGroups() {
    auto& global = GameState.global;
    ActivityWord.clear(ActivityFlag::EnterSolarSystem);
    // Read before the queue is reset; afterwards it would be empty whatever the outcome of the
    // talk.
    const bool shipsRemain = !global.encounterQueue.empty();
    ResetLinkPool(global.encounterQueue);
    LoadSystemGroups(0, 0);
    return shipsRemain;
}

GuardOutcome PlanetEncounter(const SiteGuards& guards) {
    // The orders change while the groups are still in the system, so that the saved groups already
    // carry them when they are loaded again.
    if (guards.resumeGroups)
        SetRaceGroupOrders(static_cast<int>(guards.race), kResumeTask);
    SetAsideGroups();
    // An interrupted talk returns without TakeBackGroups, which leaves the queues and the activity
    // flag as the load or abort made them.
    if (!TalkAtSite(guards.race, guards.ships, guards.crew, guards.site, guards.talk))
        return GuardOutcome::Interrupted;
    return TakeBackGroups() ? GuardOutcome::ShipsRemain : GuardOutcome::Cleared;
}

// Each field is tested for being given, not for being nonzero, so a weather of 0 is a real change
// and sets 0.
void ApplySurfaceChange(SurfaceInfo& info, const SurfaceChange& change) {
    if (change.atmosphere)
        info.atmosphere = *change.atmosphere;
    if (change.temperature)
        info.temperature = *change.temperature;
    if (change.weather)
        info.weather = *change.weather;
    if (change.tectonics)
        info.tectonics = *change.tectonics;
}

bool EnterChangedOrbit(SystemVisit& visit, PlanetRecord& body, const SurfaceChange& change) {
    // Must come first, as it computes the data that the orbit view is built from and that the
    // change then partly replaces.
    SeedBodyInOrbit(visit, body);
    // The surface is painted and its life drawn from the world's own data; the scans and the lander then meet the
    // site's values.
    EnterPlanetOrbit(nullptr);
    ApplySurfaceChange(visit.surface, change);
    return true;
}

int CurrentSpecialIndex() {
    return CurrentStar ? CurrentStar->special : 0;
}

void RedrawAfterGuards() {
    // Takes GraphicsMutex itself, unlike the report functions, whose caller already holds it.
    MutexGuard graphics{GraphicsMutex};
    DrawSpaceWindowBorder();
}

void KeepSiteMoon(SystemVisit& visit, int planet, int moon) {
    // A planet the system does not have is passed over silently, where ChangePlanet would log an
    // error.
    if (planet < 0 || planet >= visit.star.moonCount)
        return;
    // Moons are numbered from 0, so a site on moon 1 needs a count of 2. A planet with one moon is
    // raised to 2, and one with three keeps them.
    if (visit.planets[static_cast<std::size_t>(planet)].moonCount <= moon)
        ChangePlanet(visit, planet, {.moons = static_cast<std::uint8_t>(moon + 1)});
}

void ChangePlanet(SystemVisit& visit, int planet, const PlanetChange& change) {
    if (planet < 0 || planet >= visit.star.moonCount) {
        LogPrint(LogLevel::Error, "ChangePlanet(): no planet %d among %d", planet, visit.star.moonCount);
        return;
    }
    PlanetRecord& record = visit.planets[static_cast<std::size_t>(planet)];
    if (change.type)
        record.type = *change.type;
    if (change.moons)
        record.moonCount = *change.moons;
    if (change.radius || change.angle) {
        // The old angle has to be worked out from x and y before they are overwritten below.
        const int angle = change.angle ? *change.angle : FacingFromDelta(record.x, record.y);
        if (change.radius)
            record.orbitRadius = *change.radius;
        // Position is computed again if either value changed. With only an angle given, the planet
        // moves along its present orbit.
        const Point at = OrbitPosition(record.orbitRadius, angle);
        record.x = static_cast<std::int16_t>(at.x);
        record.y = static_cast<std::int16_t>(at.y);
    }
    // Comes after the move, so the seed is packed from the new position.
    if (change.seedFromPosition)
        record.seed = PackBodySeed(record.x, record.y);
}

PlanetRecord& InsertInnerPlanet(SystemVisit& visit, std::uint8_t type, std::uint16_t radius, int angle) {
    auto& planets = visit.planets;
    // Capped one below kMaxPlanets to leave room for the shift. In a full system the outermost
    // planet is overwritten.
    const int count = std::min<int>(visit.star.moonCount, kMaxPlanets - 1);
    // The ranges overlap and move towards the end, so the copy must run from the back; from the
    // front, planet 0 would be written over all the others.
    std::move_backward(planets.begin(), planets.begin() + count, planets.begin() + count + 1);
    // The count is raised before ChangePlanet, which would refuse planet 0 in a system that had no
    // planets.
    visit.star.moonCount = static_cast<std::uint8_t>(count + 1);
    PlanetRecord& inner = planets[0];
    inner.moonCount = 0;
    ChangePlanet(visit, 0, {.type = type, .radius = radius, .angle = angle, .seedFromPosition = true});
    return inner;
}

// Leaves the moon's seed and all its other fields alone, so they must already be filled in.
void PlaceMoon(PlanetRecord& moon, std::uint8_t type, std::uint16_t radius, int angle) {
    moon.type = type;
    moon.orbitRadius = radius;
    const Point at = OrbitPosition(radius, angle);
    moon.x = static_cast<std::int16_t>(at.x);
    moon.y = static_cast<std::int16_t>(at.y);
}
