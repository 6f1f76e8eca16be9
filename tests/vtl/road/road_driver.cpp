#include "tests/vtl/road/road_driver.h"

#include <SDL_keysym.h>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

#include "graphics/graphics_lock.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/sound/fixtures/headless_sound.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/damage.h"
#include "vtl/battle/engine/arena.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/battle/ship/retreat.h"
#include "vtl/battle/ship/ship_descriptor.h"
#include "vtl/input_loop.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/saves/save_slots.h"
#include "vtl/saves/save_summary.h"
#include "vtl/starsystem/system_flight.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/battle_queues.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

int talking = 0;
std::vector<ConversationId>* opened = nullptr;

/// A sleep this long is a screen's frame; longer ones are fades and pauses, shorter ones waits for other threads.
constexpr std::uint32_t kFrameSleepMilliseconds = 60;
constexpr std::uint32_t kShortestFrameMilliseconds = 20;
/// Frames in a row that show a screen waiting for the player, and not one still coming up.
constexpr int kRestfulFrames = 5;
/// How long the lander may look for its node before the trip is called off.
constexpr int kMostTripFrames = 2000;
/// The layers of space that the flagship flies in.
constexpr int kHyperspaceLayer = 0;
constexpr int kQuasispaceLayer = 3;
/// The slot that the road saves into.
constexpr int kRoadSlot = 0;
/// The lander's surface has four units to a pixel of the surface map.
constexpr int kLandingUnitsPerPixel = 4;

void WatchTalk(ConversationId id) {
    opened->push_back(id);
    ++talking;
    SetConversationOverride(nullptr);
    OpenConversation(id);
    SetConversationOverride(WatchTalk);
    --talking;
}

/// Every ship of the aliens' side dies: their crews are written back as 0, as the battle's own bookkeeping does. A side
/// of endless ships is the exception: each that dies comes back whole, so it is still there when the player leaves.
void DestroyTheAliens() {
    if (SideHasEndlessShips(1))
        return;
    for (CombatShip& ship : SideShipQueues[1]) {
        if (ship.descriptor)
            ship.descriptor->info.crew = 0;
        ship.crew = 0;
        WriteBackCrew(ship);
    }
    SideShipsLeft[1] = 0;
}

/// A battle that the road has the game fight, and whether its field has been seen yet.
std::optional<Outcome> fighting;
bool fightSeen = false;

CombatShip* ShipOnField(int side, ShipId id) {
    for (CombatShip& ship : SideShipQueues[static_cast<std::size_t>(side)])
        if (ship.element && (id == ShipId::None || ship.shipId == id))
            return &ship;
    return nullptr;
}

/// The station's generators are destroyed by the battle's own damage, and once its core has turned black the flagship
/// is sent at it, for the core's collision to end the battle. A core that lets it go on is given up on.
void StrikeTheCore() {
    const CombatShip* station = ShipOnField(1, ShipId::None);
    CombatShip* flagship = ShipOnField(0, ShipId::Flagship);
    if (!station || !flagship)
        return;
    Element* core = nullptr;
    for (Element& element : ElementQueue) {
        if (element.isShip() || element.owner != station)
            continue;
        if (element.next.images == &station->descriptor->specialFrames && element.hitPoints > 0 &&
            !element.hasFiniteLife()) {
            DamageElement(element, element.hitPoints);
            ++LastFought.generatorsDestroyed;
        } else if (element.next.images == &station->descriptor->shipFrames && element.isSolid()) {
            core = &element;
        }
    }
    // Only a ship that has finished warping in can touch the core.
    Element& ship = *flagship->element;
    if (!core || core->prim().kind != PrimKind::FilledStamp || !ship.isSolid() || ship.hasFiniteLife())
        return;
    if (LastFought.framesAtTheCore == kMostFramesAtTheCore)
        return;
    // A ship that already overlaps the core as the frame begins touches nothing; it is set down a little way off,
    // once, and sent at it, to run into it in the frames that follow.
    if (LastFought.framesAtTheCore++ == 0) {
        constexpr int kRunUp = 48 * kUnitsPerPixel;
        ship.current.position = ship.next.position = core->next.position + Point{0, kRunUp};
        SetVelocityXY(ship.velocity, {0, -kRunUp * kVelocityScale});
    }
}

/// As the escape key sends a ship away.
void SendTheFlagshipAway() {
    CombatShip* flagship = ShipOnField(0, ShipId::Flagship);
    if (!flagship || flagship->retreated)
        return;
    LastFought.stationArmed = GetState(State::BombArmed) != 0;
    if (RetreatAllowed())
        RetreatShip(*flagship);
    LastFought.retreated = flagship->retreated;
}

/// In each frame of a battle that the road has fought, what the player does in it. True while the flagship is yet
/// to be chosen from the ships of the player's side.
bool FightForThePlayer() {
    if (!fighting)
        return false;
    if (!IsCombat() || !ActivityWord.has(ActivityFlag::BattleRunning)) {
        if (std::exchange(fightSeen, false))
            fighting.reset();
        return false;
    }
    fightSeen = true;
    if (++LastFought.frames == kMostFoughtFrames) {
        ADD_FAILURE() << "The battle did not end: " << LastFought.generatorsDestroyed << " generators destroyed, "
                      << LastFought.framesAtTheCore << " frames at the core";
        ActivityWord.set(ActivityFlag::Abort);
        return false;
    }
    const MutexGuard graphics{GraphicsMutex};
    if (!ShipOnField(0, ShipId::None))
        return !LastFought.retreated;
    if (*fighting == Outcome::Retreat)
        SendTheFlagshipAway();
    else
        StrikeTheCore();
    return false;
}

bool DecideBattle() {
    if (PendingBattles.empty()) {
        ADD_FAILURE() << "A battle began that the road does not expect";
        ActivityWord.set(ActivityFlag::Abort);
        return true;
    }
    const Outcome outcome = PendingBattles.front();
    PendingBattles.pop_front();
    switch (outcome) {
    case Outcome::Win:
        DestroyTheAliens();
        break;
    case Outcome::Lose:
        GameState.flagship.crew = kFlagshipLostCrew;
        SideShipsLeft[0] = 0;
        break;
    case Outcome::StrikeTheCore:
    case Outcome::Retreat:
        fighting = outcome;
        fightSeen = false;
        LastFought = {};
        return false;
    }
    return true;
}

bool Flying() {
    const SystemVisit* visit = CurrentSystem;
    return visit && visit->viewShown && !visit->orbitRequested && talking == 0 &&
           ActivityWord.code() == ActivityCode::SolarSystem &&
           !ActivityWord.hasAny(ActivityFlag::StartEncounter, ActivityFlag::EnterSolarSystem, ActivityFlag::Abort,
                                ActivityFlag::LoadPending);
}

bool InHyperspaceFlight() {
    return ActivityWord.code() == ActivityCode::Hyperspace && ActivityWord.has(ActivityFlag::BattleRunning) &&
           talking == 0 && GetFlagshipElement() != nullptr;
}

/// The flagship is put at the universe point and the flight ends there as a warp into a star ends it.
void EndFlightAt(Point universe) {
    const MutexGuard graphics{GraphicsMutex};
    Element& flagship = *GetFlagshipElement();
    // The view's place, less how far the flagship stands from the view's centre.
    const DisplayPoint at = UniverseToDisplay(universe);
    GameState.flagship.x = at.x - (flagship.next.position.x - kFlightCentre.x);
    GameState.flagship.y = at.y - (flagship.next.position.y - kFlightCentre.y);
    ActivityWord.clear(ActivityFlag::BattleRunning);
    EnterStarSystem(flagship);
}

/// The orbit menu turns the planet in its frame hook; the zoom into orbit before it has none.
bool InOrbitMenu() {
    const SystemVisit* visit = CurrentSystem;
    if (!visit || !visit->orbitRequested || !visit->orbit.mapImage || talking != 0 || CurrentLander)
        return false;
    const InputLoopHook hook = SetFrameHook(nullptr);
    SetFrameHook(hook);
    return hook != nullptr;
}

bool AtStarbaseMenu() {
    return !CurrentSystem && talking == 0 && GetSignedState(State::TalkSite) == -1;
}

} // namespace

RoadDriver::RoadDriver(ScriptedPlayer& player, HeadlessSound& sound, std::vector<Link> road)
    : player_{player}, sound_{sound}, road_{std::move(road)} {
    opened = &talks_;
    SetConversationOverride(WatchTalk);
    SetBattleOutcomeHook(DecideBattle);
    SetKeyWaitsAnswered(true);
    PendingBattles.clear();
    fighting.reset();
    player_.onSleep = [this](std::uint32_t milliseconds) { onSleep(milliseconds); };
}

RoadDriver::~RoadDriver() {
    player_.onSleep = nullptr;
    SetRedAlertAnswer(nullptr);
    SetKeyWaitsAnswered(false);
    SetBattleOutcomeHook(nullptr);
    SetConversationOverride(nullptr);
    opened = nullptr;
}

void RoadDriver::beginLink() {
    const Link& link = road_[current_];
    if (link.before)
        link.before();
    for (const std::uint16_t reply : link.replies)
        talk.choices.push_back(reply);
    PendingBattles.insert(PendingBattles.end(), link.battles.begin(), link.battles.end());
    const EncounterChoice answer = link.attack ? EncounterChoice::Attack : EncounterChoice::Converse;
    SetRedAlertAnswer(&answer);
    step_ = 0;
    begun_ = true;
}

void RoadDriver::endLink() {
    const Link& link = road_[current_];
    KeepScreenPicture("link-" + std::to_string(current_));
    SCOPED_TRACE(link.name);
    EXPECT_TRUE(talk.choices.empty()) << talk.choices.size() << " replies were never asked for";
    EXPECT_TRUE(PendingBattles.empty()) << PendingBattles.size() << " battles were never fought";
    for (const auto& [field, value] : link.fields)
        EXPECT_EQ(GetState(field), value) << "state field " << field.first;
    if (link.expect)
        link.expect();
    ++current_;
    // The next link begins at once, so that what it notes is what this one left.
    if (current_ < road_.size())
        beginLink();
    else
        ActivityWord.set(ActivityFlag::Abort);
}

void RoadDriver::onSleep(std::uint32_t milliseconds) {
    sound_.play(static_cast<int>(milliseconds));
    // A talk's frames say nothing of the screen that follows it.
    if (milliseconds > kFrameSleepMilliseconds || talking != 0)
        restfulSleeps_ = 0;
    else if (milliseconds >= kShortestFrameMilliseconds)
        ++restfulSleeps_;
    keepTalkPicture();
    // The ship picker opens on the flagship.
    if (FightForThePlayer() && player_.finished())
        player_.wait(kFrameSleepMilliseconds).tap(SDLK_RETURN);
    // Once the road is done, every screen is left as soon as it comes up.
    if (current_ >= road_.size())
        ActivityWord.set(ActivityFlag::Abort);
    if (acting_ || current_ >= road_.size())
        return;
    acting_ = true;
    if (!begun_)
        beginLink();
    const Link& link = road_[current_];
    if (step_ < link.steps.size()) {
        if (act(link.steps[step_]))
            ++step_;
    } else if (linkOver(link)) {
        endLink();
    }
    acting_ = false;
}

void RoadDriver::keepTalkPicture() {
    // A talk has its picture taken once its first lines are up.
    constexpr Ticks kLinesUp = 3 * kTicksPerSecond;
    if (talks_.size() != talksSeen_) {
        talksSeen_ = talks_.size();
        talkBegan_ = Time_Now();
        talkPictured_ = false;
    }
    if (talking == 0 || talkPictured_ || Time_Now() < talkBegan_ + kLinesUp)
        return;
    talkPictured_ = true;
    KeepScreenPicture("talk-" + std::to_string(talksSeen_) + "-" + std::to_string(talks_.back()));
}

bool RoadDriver::linkOver(const Link& link) const {
    if (link.over)
        return link.over();
    return (Flying() || InHyperspaceFlight()) && restfulSleeps_ >= kRestfulFrames;
}

bool RoadDriver::act(const Step& step) {
    switch (step.kind) {
    case Step::Kind::GoTo:
        return restfulSleeps_ >= kRestfulFrames && goTo(step);
    case Step::Kind::Quasispace:
        return restfulSleeps_ >= kRestfulFrames && meetInQuasispace();
    case Step::Kind::Orbit:
        return Flying() && restfulSleeps_ >= kRestfulFrames && orbit(step);
    case Step::Kind::Cargo: {
        FlagshipRecord& flagship = GameState.flagship;
        const auto element = static_cast<std::size_t>(step.planet);
        flagship.minerals[element] = static_cast<std::uint16_t>(flagship.minerals[element] + step.amount);
        flagship.cargoTotal = static_cast<std::uint16_t>(flagship.cargoTotal + step.amount);
        return true;
    }
    case Step::Kind::Crew: {
        FlagshipRecord& flagship = GameState.flagship;
        for (int pods = 0; pods * kCrewPerPod < step.amount; ++pods) {
            const auto slot = std::ranges::find(flagship.moduleSlots, FlagshipModule::EmptyModuleSlot);
            if (slot == flagship.moduleSlots.end()) {
                ADD_FAILURE() << "No module slot is left for a crew pod";
                return true;
            }
            *slot = FlagshipModule::CrewPodModule;
        }
        flagship.crew = static_cast<std::uint16_t>(flagship.crew + step.amount);
        return true;
    }
    case Step::Kind::TakeNode:
        return takeNode(step);
    case Step::Kind::LeaveOrbit:
        if (!InOrbitMenu() || restfulSleeps_ < kRestfulFrames || !player_.finished())
            return false;
        // From the first item up to the last, the way back to the system.
        player_.tap(SDLK_UP).wait(500).tap(SDLK_RETURN);
        return true;
    case Step::Kind::SaveAndLoad: {
        if (!Flying() || restfulSleeps_ < kRestfulFrames)
            return false;
        SaveSummary summary;
        EXPECT_TRUE(WriteSaveSlot(kRoadSlot, summary));
        EXPECT_TRUE(ReadSaveSlot(kRoadSlot, nullptr));
        // As the load menu ends: the activity loop takes the loaded game up.
        ActivityWord.set(ActivityFlag::LoadPending);
        return true;
    }
    case Step::Kind::UseDevice: {
        if (InOrbitMenu())
            return restfulSleeps_ >= kRestfulFrames && player_.finished() && useDeviceInOrbit(step.device);
        if (!Flying() || restfulSleeps_ < kRestfulFrames)
            return false;
        const MutexGuard graphics{GraphicsMutex};
        EXPECT_NE(UseDevice(static_cast<int>(step.device)), DeviceUse::Nothing)
            << "device " << static_cast<int>(step.device) << " did nothing here";
        return true;
    }
    case Step::Kind::PassDays:
        return restfulSleeps_ >= kRestfulFrames && passDays(step);
    case Step::Kind::Slides:
        return watchSlides(step);
    case Step::Kind::Talks:
        return awaitTalks(step);
    case Step::Kind::LeaveStarbase:
        if (!AtStarbaseMenu() || restfulSleeps_ < kRestfulFrames || !player_.finished())
            return false;
        player_.tap(SDLK_UP).tap(SDLK_RETURN);
        return true;
    case Step::Kind::Happen:
        if (!(Flying() || InHyperspaceFlight()) || restfulSleeps_ < kRestfulFrames)
            return false;
        step.happen();
        return true;
    }
    return false;
}

bool RoadDriver::useDeviceInOrbit(Device device) {
    std::array<std::uint8_t, kDeviceCount> owned{};
    const int count = ListOwnedDevices(owned);
    const auto at = std::find(owned.begin(), owned.begin() + count, static_cast<std::uint8_t>(device));
    if (at == owned.begin() + count) {
        ADD_FAILURE() << "device " << static_cast<int>(device) << " is not aboard";
        return true;
    }
    // The menu's lines are planet scan, star map and the ship's sub-menu, whose second line is the devices; each
    // menu that opens drops the keys pressed before it, so the player waits for it.
    constexpr std::uint32_t kMenuOpens = 500;
    player_.tap(SDLK_DOWN, 2).tap(SDLK_RETURN).wait(kMenuOpens).tap(SDLK_DOWN).tap(SDLK_RETURN).wait(kMenuOpens);
    if (at != owned.begin())
        player_.tap(SDLK_DOWN, static_cast<int>(at - owned.begin()));
    player_.tap(SDLK_RETURN);
    return true;
}

bool RoadDriver::goTo(const Step& step) {
    const StarRecord* star = nullptr;
    for (const StarRecord& candidate : StarCatalogue())
        if (!star && candidate.special == step.special)
            star = &candidate;
    if (!star) {
        ADD_FAILURE() << "No star has the special system " << step.special;
        return true;
    }
    if (Flying()) {
        // Out past the edge of the system's view, as a flight away from its star ends.
        if (CurrentStar != star)
            ActivityWord.set(ActivityFlag::EnterSolarSystem);
        return CurrentStar == star;
    }
    if (!InHyperspaceFlight())
        return false;
    // The flagship stands on the star, and the flight ends into its system as the warp into a star ends it.
    SetState(State::SpaceLayer, kHyperspaceLayer);
    CurrentStar = star;
    EndFlightAt({star->x, star->y});
    return false;
}

bool RoadDriver::meetInQuasispace() {
    if (Flying()) {
        ActivityWord.set(ActivityFlag::EnterSolarSystem);
        return false;
    }
    if (!InHyperspaceFlight())
        return false;
    SetState(State::SpaceLayer, kQuasispaceLayer);
    EndFlightAt(kQuasispaceMeeting);
    return true;
}

bool RoadDriver::passDays(const Step& step) {
    if (Flying()) {
        ActivityWord.set(ActivityFlag::EnterSolarSystem);
        return false;
    }
    if (!InHyperspaceFlight())
        return false;
    if (!waitFrom_)
        waitFrom_ = Today();
    CalendarDate until = *waitFrom_;
    for (int day = 0; day < step.amount; ++day)
        until = NextDay(until);
    if (Today() < until)
        return false;
    waitFrom_.reset();
    return true;
}

bool RoadDriver::watchSlides(const Step& step) {
    // A slide fills the screen, with the caption's letters in the band at its foot, in the colour the show's script
    // gives them once they have faded in.
    constexpr Rect kPictureArea{{0, 0}, {ScreenWidth, 192}};
    constexpr Rect kCaptionBand{{0, 192}, {ScreenWidth, 46}};
    constexpr std::size_t kPictureColours = 100;
    constexpr Color kCaptionLetters{216, 255, 246};
    // Each caption stays for seconds; a look at the screen every half second meets every one.
    constexpr Ticks kBetweenLooks = kTicksPerSecond / 2;
    if (!talksFrom_)
        talksFrom_ = talks_.size();
    if (talks_.size() > *talksFrom_) {
        EXPECT_EQ(slides_.size(), static_cast<std::size_t>(step.amount)) << "captioned pictures in the show";
        slides_.clear();
        return true;
    }
    if (Time_Now() < lastLook_ + kBetweenLooks)
        return false;
    lastLook_ = Time_Now();
    if (ScreenColours(kPictureArea) > kPictureColours && ScreenShows(kCaptionBand, kCaptionLetters)) {
        std::vector<Color> picture = ScreenPixels(kPictureArea);
        if (std::ranges::find(slides_, picture) == slides_.end()) {
            slides_.push_back(std::move(picture));
            KeepScreenPicture("slide-" + std::to_string(slides_.size()));
        }
    }
    return false;
}

bool RoadDriver::awaitTalks(const Step& step) {
    if (!talksFrom_)
        talksFrom_ = talks_.size();
    if (talking != 0 || talks_.size() < *talksFrom_ + static_cast<std::size_t>(step.amount))
        return false;
    talksFrom_.reset();
    return true;
}

bool RoadDriver::orbit(const Step& step) {
    SystemVisit& visit = *CurrentSystem;
    if (step.planet >= visit.star.moonCount) {
        ADD_FAILURE() << "The system has no planet " << step.planet;
        return true;
    }
    PlanetRecord& planet = visit.planets[static_cast<std::size_t>(step.planet)];
    if (step.moon == kPlanetItself) {
        RequestOrbit(visit, planet);
        return true;
    }
    ShowPlanetMoons(visit, planet);
    if (step.moon >= planet.moonCount) {
        ADD_FAILURE() << "Planet " << step.planet << " of star " << StarNumber(*CurrentStar) << " has "
                      << int{planet.moonCount} << " moons, and no moon " << step.moon;
        return true;
    }
    RequestOrbit(visit, visit.moons[static_cast<std::size_t>(step.moon)]);
    return true;
}

bool RoadDriver::takeNode(const Step& step) {
    if (CurrentLander) {
        // On the ground the lander is set down on the node, and goes home once it is aboard.
        if (CurrentLander->leaving)
            return false;
        if (GetState(step.field) != 0 || ++tripSleeps_ > kMostTripFrames)
            EndLanderTrip();
        else
            Lander.position = nodeAt_;
        return false;
    }
    if (tripSleeps_ != 0) {
        EXPECT_NE(GetState(step.field), 0) << "the lander came back without the node";
        tripSleeps_ = 0;
        return true;
    }
    if (!InOrbitMenu() || restfulSleeps_ < kRestfulFrames)
        return false;
    SystemVisit& visit = *CurrentSystem;
    if (visit.generator->energyNodes(visit, *visit.currentBody, kAllNodes) == 0) {
        ADD_FAILURE() << "There is no energy node to take";
        return true;
    }
    tripSleeps_ = 1;
    nodeAt_ = {visit.node.x * kLandingUnitsPerPixel, visit.node.y * kLandingUnitsPerPixel};
    acting_ = false;
    RunLanderTrip(PackLandingPoint({static_cast<std::int16_t>(nodeAt_.x), static_cast<std::int16_t>(nodeAt_.y)}));
    acting_ = true;
    return false;
}
