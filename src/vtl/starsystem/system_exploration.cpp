/*
 * Runs one stay in a solar system on a SystemVisit that lives on the stack of ExploreSolarSys and
 * is reached elsewhere through CurrentSystem. Opening builds the system from the star's
 * coordinates, restores the recorded place and either shows the view or asks for an orbit at once.
 * Each pass of the input loop then does one thing: an orbit, the menu or a frame of flight, until
 * a flag in ActivityWord or the loss of the flagship ends it. GameState.global.location carries
 * the place across orbits, saves and visits, so hiding the view records it before anything
 * rebuilds the system. Drawing is done under GraphicsMutex.
 */
#include "vtl/starsystem/system_exploration.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "support/clock.h"
#include "support/locks.h"
#include "support/log.h"
#include "support/random.h"
#include "support/utf8.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/orbit/orbit_menu.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_flight.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_menu.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_ships.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/fuel_warning.h"
#include "vtl/status/screen_frame.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Ticks kSystemFrameTicks = 28;
// The size sits in bits 3 and 4 of the star's type: a type of 18 gives (18 >> 3) & 3 = 2, which
// also picks the frame of the sun.
constexpr int kStarSizeShift = 3;
constexpr int kStarSizeMask = 0x3;
constexpr Activity kNewGameInSystem = Activity::fromBits(0x3000);
constexpr Activity kLoadRequest = Activity{ActivityFlag::LoadPending};
constexpr int kNewGameFadeTicks = 420;

// Reset when the loop starts and after each frame of flight, so time spent in an orbit or a menu
// leaves no backlog of frames.
Ticks NextFrameDue = 0;

// EnterSolarSystem is not tested here, though DoSystemInput also ends the loop on it.
bool LeavingSystem() {
    return ActivityWord.hasAny(ActivityFlag::StartEncounter, ActivityFlag::LoadPending, ActivityFlag::Abort) ||
           GameState.flagship.crew == kFlagshipLostCrew;
}

bool LoadOrAbort() {
    return ActivityWord.hasAny(ActivityFlag::LoadPending, ActivityFlag::Abort);
}

/// The orbit colour of a planet by the warmth of its surface: deep blue for the coldest, orange for the hottest.
Color OrbitColorFor(int temperature) {
    static constexpr Color kOrbitColors[] = {
        {0, 0, 115}, {0, 49, 66}, {0, 90, 0}, {123, 0, 0}, {123, 66, 0},
    };
    // Each colour covers a hundred degrees: 20 gives 270 / 100 = 2, the green one. Values outside
    // the table are held at its ends, so 500 gives 7 and then 4.
    const int k = (temperature + 250) / 100;
    return kOrbitColors[k < 0 ? 0 : (k > 4 ? 4 : k)];
}

/// The surface temperature that colours a planet's orbit, from a scratch run of its physical data.
int PlanetTemperature(const SystemVisit& visit, const PlanetRecord& planet) {
    SurfaceInfo scratch;
    ComputePlanetCharacteristics(visit, scratch, planet);
    return scratch.temperature;
}

// Turns the location fields back into a view: the whole system, the moons of one planet, or an
// orbit. The fields are read in the form that RecordOuterPosition and RecordSystemPosition write,
// where 0 stands for none.
void RestoreRecordedPlace(SystemVisit& visit, PlanetRecord*& orbitBody) {
    FlagshipLocation& location = GameState.global.location;
    visit.listShown = visit.planets.data();
    if (location.savedPlanet != 0 && location.savedPlanet <= visit.star.moonCount) {
        PlanetRecord& planet = visit.planets[location.savedPlanet - 1U];
        // For an inner view the recorded system position is that of the planet in the whole
        // system. It has to move to the star record before the next statement overwrites it with
        // the flagship's own place among the moons.
        visit.star.x = location.systemPosition.x;
        visit.star.y = location.systemPosition.y;
        location.systemPosition = DisplayToOrbitPoint(location.displayPosition, kWholeSystemScale);
        const std::uint16_t facing = location.frameIndex;
        ShowPlanetMoons(visit, planet);
        location.frameIndex = facing;
        SetState(State::LanderTouchedDown, 0);
    }
    // A damaged save may name a moon the planet does not have: that is no orbit.
    const int savedMoon = location.savedOrbit - 2;
    const bool orbitThere =
        visit.currentBody && (location.savedOrbit == 1 || (savedMoon >= 0 && savedMoon < visit.currentBody->moonCount));
    if (orbitThere) {
        orbitBody = location.savedOrbit == 1 ? visit.currentBody : &visit.moons[static_cast<std::size_t>(savedMoon)];
        // Orbit is entered without the view having been shown, so hiding it will record nothing.
        // The planet's outer position is therefore put back here for the SetUpSystem call that
        // follows the orbit.
        location.systemPosition = {visit.star.x, visit.star.y};
        location.savedOrbit = 0;
    } else {
        // The facing is stored one higher than it is, so that 0 can mark a fresh entry.
        location.frameIndex = location.savedFacing != 0 ? location.savedFacing - 1 : 0;
    }
}

void DrawCurrentView(SystemVisit& visit) {
    if (ShowsInnerView(visit))
        DrawInnerView(visit);
    else
        DrawOuterView(visit);
}

void InitViewScale(SystemVisit& visit) {
    FlagshipLocation& location = GameState.global.location;
    const bool inner = ShowsInnerView(visit);
    // In an inner view the scale is worked out for the planet's place in the whole system, so that
    // it is ready when the flagship flies back out. The display position is left alone there,
    // since it belongs to the inner view.
    const Point position = inner ? Point{visit.star.x, visit.star.y} : location.systemPosition;
    visit.star.orbitRadius = static_cast<std::uint16_t>(ComputeViewScale(position, kWiderThanSystem, SystemZoomBox));
    if (!inner)
        location.displayPosition = OrbitToDisplayPoint(location.systemPosition, visit.star.orbitRadius);
}

void PlaceBodies(SystemVisit& visit) {
    // The planets are placed even when moons are shown, because LeaveInnerView tests contact with
    // them straight after switching lists.
    PlaceOuterBodies(visit, SystemBodyArt());
    if (ShowsInnerView(visit))
        PlaceInnerBodies(visit, SystemBodyArt());
}

void ShowSystemView(SystemVisit& visit) {
    DrawGameMenu(GroupFirst(GameMenuGroup::Navigation), static_cast<std::int16_t>(-ItemNumber(GameMenuItem::Navigate)));
    ResetElementEngine();
    SpawnSolarSystemShips();
    visit.lastTouchedBody = 0;
    // In an inner view this probe notes a body the flagship already touches. Without it, coming
    // back from an orbit would ask for the same orbit again on the next frame.
    CheckBodyCollision(visit, true);
    visit.viewShown = 1;
    // A load request with nothing pending goes straight to the menu, so no music is started for it
    // here.
    if (!MusicPlaying(SystemArt.music) && !(PreviousActivity == kLoadRequest && PendingActivity == Activity{}))
        StartGameMusic(SystemArt.music, true, kBackgroundPriority);
}

void RecordOuterPosition(const SystemVisit& visit) {
    FlagshipLocation& location = GameState.global.location;
    // Stored one higher than the facing, which makes a recorded place differ from a fresh entry
    // even when the facing is 0.
    location.savedFacing = static_cast<std::uint16_t>(location.frameIndex + 1);
    location.savedOrbit = 0;
    if (ShowsInnerView(visit) && visit.currentBody) {
        // In orbit of a moon the current body is that moon; the view to come back to is its planet's.
        location.savedPlanet = static_cast<std::uint16_t>(BodyPlanetIndex(visit, *visit.currentBody) + 1);
        location.systemPosition = {visit.star.x, visit.star.y};
    } else {
        location.savedPlanet = 0;
    }
}

void HideSystemView(SystemVisit& visit) {
    if (visit.viewShown) {
        visit.viewShown = 0;
        // With a load or an abort under way the location fields are left as they are.
        if (!LoadOrAbort())
            RecordOuterPosition(visit);
    }
    // The frame is made again by the next drawing, so that an orbit in between leaves no stale handle.
    FreePreparedViewFrame();
    HaltGameMusic();
}

void CrossFadeSpaceWindow() {
    Screen_StartTransition(kCrossFade, &kSpaceWindow);
}

} // namespace

/// Draws the view and one element frame, and cross-fades the window to them.
void RedrawWithCrossFade(SystemVisit& visit) {
    // The old picture has to be copied before anything is drawn, and the inner block closes the
    // batch before the fade starts.
    Screen_CopyToTransition(&kSpaceWindow);
    {
        DrawBatch batch;
        DrawCurrentView(visit);
        ProcessElementFrame(ListBackground::Keep);
    }
    CrossFadeSpaceWindow();
}

namespace {

/// A fresh entry meets the system's groups anew: nothing is engaged and no list is kept from the last system.
void EnterSystemGroups(SystemVisit& visit) {
    EngagedGroupSlot = 0;
    PendingEngagement = 0;
    PendingRaceOrder = -1;
    GameState.global.systemGroupsRef = 0;
    ResetLinkPool(GameState.global.systemGroupQueue);
    ResetLinkPool(GameState.global.encounterQueue);
    // This comes last, as the queues must be empty before the generator's own step runs.
    visit.generator->groupsEnter(visit);
}

/// Shows the system's first frame, faded in from black in a new game and cross-faded from the screen before it after
/// anything but a load.
void ShowFirstFrame(SystemVisit& visit) {
    MutexGuard graphics{GraphicsMutex};
    Screen_CopyToTransition(nullptr);
    DCQ_Batch();
    DrawScreenFrame();
    DrawFlagshipMessage("");
    SelectSpaceWindow();
    // The ships are spawned in here, so it has to run before the element frames below.
    ShowSystemView(visit);
    if (PreviousActivity == kNewGameInSystem) {
        DrawOuterView(visit);
        ProcessElementFrame(ListBackground::Keep);
        DCQ_Unbatch();
        CMap_FadeScreen(FadeKind::ToNormal, kNewGameFadeTicks);
        PreviousActivity = Activity{};
    } else if (PreviousActivity == kLoadRequest && PendingActivity == Activity{}) {
        // Nothing is drawn and PreviousActivity keeps its value, which makes the first call of
        // DoSystemInput open the menu.
        DCQ_Unbatch();
    } else {
        DrawCurrentView(visit);
        ProcessElementFrame(ListBackground::Keep);
        Screen_StartTransition(kCrossFade, nullptr);
        DCQ_Unbatch();
        PreviousActivity = Activity::fromBits(PreviousActivity.bits() & ~kLoadRequest.bits());
    }
}

void OpenSystemView(SystemVisit& visit) {
    FlagshipLocation& location = GameState.global.location;
    {
        MutexGuard graphics{GraphicsMutex};
        LoadSystemGraphics();
        LoadLanderGraphics();
    }
    // HideSystemView and RecordSystemPosition store at least 1 for an ordinary facing, so 0 means
    // that no place in this system was recorded.
    const bool fresh = location.savedFacing == 0;
    if (fresh) {
        location.autopilotTarget = kNoLocation;
        // A fresh entry starts at the middle of the lower edge, just inside the window, because a
        // position outside it would count as flying out at once.
        location.displayPosition = {kSystemViewCentre.x, kSystemViewHeight - 2};
        location.systemPosition = DisplayToOrbitPoint(location.displayPosition, kWholeSystemScale);
    }
    {
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        Context_SetBgColor(kBlack);
        MakeStarBackground(MakeWordPair(CurrentStar->x, CurrentStar->y));
    }
    // The order matters: the scale needs the list shown and the star position restored here, and
    // placing the bodies needs the scale.
    PlanetRecord* orbitBody = SetUpSystem(visit);
    InitViewScale(visit);
    {
        MutexGuard graphics{GraphicsMutex};
        PlaceBodies(visit);
    }
    PublishSystemLayout();
    if (fresh)
        EnterSystemGroups(visit);
    else
        visit.generator->groupsReenter(visit);
    // The view stays unshown and the first pass of the loop goes straight into orbit.
    if (orbitBody) {
        RequestOrbit(visit, *orbitBody);
        return;
    }
    ShowFirstFrame(visit);
}

/// The first of the planets whose display positions lie nearest to the point.
PlanetRecord& NearestPlanet(SystemVisit& visit, Point at) {
    // There must be at least one planet, as the result of the search is dereferenced; the caller
    // checks this. Squared distances are enough for comparing.
    const auto planets = std::span{visit.planets}.first(std::min<std::size_t>(visit.star.moonCount, kMaxPlanets));
    const auto distance = [at](const PlanetRecord& planet) {
        const int dx = planet.displayPosition.x - at.x;
        const int dy = planet.displayPosition.y - at.y;
        return dx * dx + dy * dy;
    };
    return *std::min_element(planets.begin(), planets.end(),
                             [&](const PlanetRecord& a, const PlanetRecord& b) { return distance(a) < distance(b); });
}

void CloseSystemView(SystemVisit& visit) {
    // Hiding comes first because it records savedPlanet, which the encounter branch below reads.
    HideSystemView(visit);
    FreeStarBackground();
    if (ActivityWord.has(ActivityFlag::EnterSolarSystem)) {
        ActivityWord.clear(ActivityFlag::EnterSolarSystem);
        // Flying out ends the visit for the system's groups, but a load or an abort skips that
        // step.
        if (!LoadOrAbort()) {
            visit.generator->groupsLeave(visit);
            SetState(State::TraderCalled, 0);
        }
    } else if (ActivityWord.has(ActivityFlag::StartEncounter) && PendingEngagement != 0) {
        LoadSystemGroups(GameState.global.systemGroupsRef, PendingEngagement);
        // Outside an inner view the battle takes the name and type of the planet the flagship is nearest to.
        if (GameState.global.location.savedPlanet == 0 && visit.star.moonCount > 0)
            visit.generator->nameBody(visit, NearestPlanet(visit, GameState.global.location.displayPosition));
    }
}

void ChangeViewScale(SystemVisit& visit, int scale) {
    // The star's orbitRadius holds the scale of the view. The position in the system does not
    // change, so the display position has to be worked out again from it.
    visit.star.orbitRadius = static_cast<std::uint16_t>(scale);
    FlagshipLocation& location = GameState.global.location;
    location.displayPosition = OrbitToDisplayPoint(location.systemPosition, scale);
    RedrawWithCrossFade(visit);
}

void SystemFlightFrame(SystemVisit& visit) {
    MutexGuard graphics{GraphicsMutex};
    SelectSpaceWindow();
    CalendarTick();
    const auto& keys = HeldKeys.flight[static_cast<std::size_t>(SideKeyTemplate[0])];
    // Steering comes before the position check, so a key pressed now already counts when an
    // autopilot target is looked at.
    SteerFlagship(visit, GameState.global.location, GameState.global.flagshipVelocity,
                  {.left = keys[FlightKey::Left], .right = keys[FlightKey::Right], .thrust = keys[FlightKey::Up]});

    const PositionCheck check = CheckSystemPosition(visit);
    if (check.redraw) {
        // Going into or out of an inner view keeps the scale, so a redraw is enough. Another scale
        // also needs a new display position.
        if (ShowsInnerView(visit) || check.scale == visit.star.orbitRadius)
            RedrawWithCrossFade(visit);
        else
            ChangeViewScale(visit, check.scale);
        // The redraw has already run this frame's elements, and going on would run them twice.
        return;
    }
    DrawBatch batch;
    StampViewFrame();
    ProcessElementFrame(ListBackground::Keep);
    BlinkFuelWarning(false);
}

void EnterOrbitOfBody(SystemVisit& visit) {
    // A game loaded in orbit arrives here with no view to hide, and its recorded place is kept.
    if (visit.viewShown) {
        MutexGuard graphics{GraphicsMutex};
        HideSystemView(visit);
        // On return the flagship stands on the body it orbited: at the moon's place, or at the
        // centre for the planet itself.
        GameState.global.location.displayPosition =
            visit.currentBody->parent != &visit.star ? visit.currentBody->displayPosition : kSystemViewCentre;
    }
    GetPlanetScanMasks();
    // The orbit contents still see a pending load, so that a game loaded in orbit shows the view without the zoom.
    visit.generator->orbitContents(visit, *visit.currentBody);
    // The mask clears the two bits of kNewGameInSystem, 0x3000, and keeps the others.
    PreviousActivity = Activity::fromBits(PreviousActivity.bits() & 0xCFFF);
    if (LeavingSystem() || GetState(State::FlagshipRefit) == kRefitUnderWay)
        return;
    // Orbit contents may hold a conversation instead, as MeetThePet does, and leave no map image;
    // then there is no menu to run and no planet data to release.
    if (visit.orbit.mapImage) {
        RunOrbitMenu();
        ReleasePlanetData();
    }
    if (LeavingSystem())
        return;
    // The orbit view is entered by the orbit contents; back here the system is built again, as the orbit may have
    // replaced what it held.
    SetUpSystem(visit);
    InitViewScale(visit);
    MutexGuard graphics{GraphicsMutex};
    PlaceBodies(visit);
    SelectSpaceWindow();
    ShowSystemView(visit);
    DrawSpaceWindowBorder();
    // The window is selected again after the border is drawn, since RedrawWithCrossFade expects it
    // to be.
    SelectSpaceWindow();
    RedrawWithCrossFade(visit);
}

/// Nodes taken on the surface are stored once the orbit is over, or before a save.
void WritePendingScanMasks() {
    if (GetState(State::ScanMasksChanged) == 0)
        return;
    // The flag is cleared after the write, so further calls do nothing until it is set again.
    PutPlanetScanMasks();
    SetState(State::ScanMasksChanged, 0);
}

/// The input loop's record: the visit keeps its own frame function, which the loop calls through this one.
struct SystemInputLoop {
    bool (*inputFunc)(SystemInputLoop& loop);
    SystemVisit* visit;
};

bool RunSystemFrame(SystemInputLoop& loop) {
    return loop.visit->inputFunction(loop.visit);
}

} // namespace

PlanetRecord* SetUpSystem(SystemVisit& visit) {
    const StarRecord& star = *CurrentStar;
    // Seeding from the star's coordinates makes the same planets on every call, which the rebuild
    // after an orbit relies on. CurrentStar must not be null here.
    const std::uint32_t callersState = Random_seed(MakeWordPair(star.x, star.y));
    visit.star.seed = Random_next();
    visit.star.type = static_cast<std::uint8_t>((star.type >> kStarSizeShift) & kStarSizeMask);
    visit.star.parent = nullptr;
    visit.star.x = 0;
    visit.star.y = 0;
    visit.star.displayPosition = {};
    visit.star.frame = Frame_AtIndex(SystemArt.suns, visit.star.type);
    visit.generator->makePlanets(visit);
    WritePendingScanMasks();

    // The loop covers unused records too: they get a parent but no frame, so no picture from an
    // earlier build stays behind.
    for (int i = 0; i < kMaxPlanets; ++i) {
        PlanetRecord& planet = visit.planets[static_cast<std::size_t>(i)];
        planet.parent = &visit.star;
        planet.displayPosition = {planet.x, planet.y};
        if (i >= visit.star.moonCount)
            planet.frame = nullptr;
        else
            planet.orbitColor = OrbitColorFor(PlanetTemperature(visit, planet));
    }
    SortDrawOrder(visit);
    PlanetRecord* orbitBody = nullptr;
    RestoreRecordedPlace(visit, orbitBody);
    SetSteeringValues(visit, GameState.flagship);
    Random_seed(callersState);
    return orbitBody;
}

bool DoSystemInput(void* state) {
    auto& visit = *static_cast<SystemVisit*>(state);
    if (visit.orbitRequested) {
        // The request is cleared after the orbit, not before it, so that a save made in orbit is
        // recorded as one by RecordSystemPosition.
        EnterOrbitOfBody(visit);
        SetMenuClickSounds({}, {});
        visit.orbitRequested = 0;
    } else if (MenuKeys[MenuKey::Cancel] || PreviousActivity == kLoadRequest) {
        RunSystemMenu(visit);
        SetMenuClickSounds({}, {});
        // A load that opened the menu left the view undrawn; if the menu ends without loading, show it.
        if (visit.viewShown && !HasPreparedViewFrame() && !LeavingSystem()) {
            MutexGuard graphics{GraphicsMutex};
            SelectSpaceWindow();
            RedrawWithCrossFade(visit);
        }
    } else {
        SystemFlightFrame(visit);
        // The wait comes after SystemFlightFrame has returned and released GraphicsMutex, so other
        // threads can draw meanwhile.
        Thread_SleepUntil(NextFrameDue);
        NextFrameDue = Time_Now() + kSystemFrameTicks;
    }
    return !ActivityWord.hasAny(ActivityFlag::StartEncounter, ActivityFlag::EnterSolarSystem, ActivityFlag::LoadPending,
                                ActivityFlag::Abort) &&
           GameState.flagship.crew != kFlagshipLostCrew;
}

void RecordSystemPosition() {
    if (!CurrentSystem)
        return;
    SystemVisit& visit = *CurrentSystem;
    // Outside an orbit the view's place is enough. In orbit that place was recorded when the view
    // was hidden, and the orbited body is added to it.
    if (!visit.orbitRequested) {
        RecordOuterPosition(visit);
        return;
    }
    WritePendingScanMasks();
    FlagshipLocation& location = GameState.global.location;
    const PlanetRecord& body = *visit.currentBody;
    // The second moon has index 1 and is stored as 3; RestoreRecordedPlace takes the 2 off again.
    location.savedOrbit = body.parent != &visit.star ? static_cast<std::uint16_t>(&body - visit.moons.data() + 2) : 1;
}

void ExploreSolarSys() {
    FlagshipRecord& flagship = GameState.flagship;
    if (!CurrentStar) {
        // A loaded game, or a flagship carried here, knows only where it stands in hyperspace.
        const Point at = DisplayToUniverse({flagship.x, flagship.y});
        CurrentStar = FindStarNear(nullptr, at, 1, 1);
        if (!CurrentStar)
            LogFatal("ExploreSolarSys(): do not know where you are!");
    }
    const DisplayPoint star = UniverseToDisplay({CurrentStar->x, CurrentStar->y});
    // The flagship is moved onto the star's exact display point, as the search accepts a star
    // slightly off it.
    flagship.x = star.x;
    flagship.y = star.y;
    SystemVisit visit;
    visit.inputFunction = DoSystemInput;
    // Set before the view opens, so that code called from there can find the visit. It must be
    // null again before this function returns, because the visit is a local.
    CurrentSystem = &visit;
    visit.generator = &SelectSystemGenerator(CurrentStar->special);
    OpenSystemView(visit);
    SetMenuClickSounds({}, {});
    NextFrameDue = Time_Now();
    SystemInputLoop loop{.inputFunc = RunSystemFrame, .visit = &visit};
    RunInputLoop(loop, PendingInput::Keep);
    CloseSystemView(visit);
    WithdrawSystemLayout();
    CurrentSystem = nullptr;
}

void FormatBodyName(std::span<char> buffer) {
    if (buffer.empty())
        return;
    if (const char* special = SpecialBodyName()) {
        Utf8_Copy(buffer, special);
        return;
    }
    const auto& name = GameState.flagship.locationName;
    // The search for the NUL stops at the end of the array, so a name that fills it completely is
    // still read within bounds.
    Utf8_Copy(buffer, std::string_view{name.data(), std::find(name.begin(), name.end(), '\0')});
    const SystemVisit* visit = CurrentSystem;
    if (!visit || !visit->currentBody || !IsMoonRecord(*visit, *visit->currentBody))
        return;
    const std::size_t used = std::string_view{buffer.data()}.size();
    // The moon's letter and its dash need two bytes and the end one more.
    if (buffer.size() - used > 2) {
        buffer[used] = '-';
        // The first moon has index 0 and gets 'A', the second 'B'.
        buffer[used + 1] = static_cast<char>('A' + MoonIndex(*visit, *visit->currentBody));
        buffer[used + 2] = '\0';
    }
}
