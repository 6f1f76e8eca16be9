// The story played from a new game through the real game loop, a link of the road at a time: the flagship jumps from
// place to place, the lander takes what the story needs, the talks are answered by phrase number, and every battle is
// decided for the player. After each link the story's fields must be as the link leaves them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sound/effects.h"
#include "support/log.h"
#include "support/options.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/road/home_places.h"
#include "tests/vtl/road/road_driver.h"
#include "vtl/activity_loop.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/control_mode.h"
#include "vtl/devices/devices.h"
#include "vtl/main_menu.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/station/starbase.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/event_queue.h"
#include "vtl/travel/clock/fleet_movement.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

using Kind = Step::Kind;

constexpr int kPembrikFriendly = 3;
constexpr std::uint16_t kPembrikWhoAreYou = 2;
constexpr std::uint16_t kPembrikGoodbyeHome = 83;
constexpr int kUmbrithSite = 25;
constexpr int kTizzekHome = 16;
constexpr int kPetWorld = 0;
constexpr std::uint16_t kPetWeLeaveYou = 15;
constexpr std::uint16_t kPetWeBeatThem = 24;
constexpr std::uint16_t kPetYouAreFree = 26;
constexpr int kAbductionDays = 15;
constexpr Point kAbductionPoint{5288, 4892};
constexpr int kNearAbductionPoint = 50;
constexpr std::uint16_t kVelgorWhatIsCustody = 10;
constexpr std::uint16_t kVelgorIfWeAccept = 12;
constexpr std::uint16_t kVelgorNotToday = 15;
constexpr int kUmbrithPlanet = 1;
constexpr int kUmbrithMoon = 2;
constexpr int kNaddrinWorld = 19;
constexpr int kCasterPlanet = 0;
constexpr int kCasterMoon = 0;
constexpr int kZuvenneShrine = 43;
constexpr std::uint16_t kZuvenneSpeakAsTheVoice = 86;
constexpr std::uint16_t kZuvenneLeaveTheShrine = 75;
constexpr int kSiteWorld = 0;
constexpr int kDabroneHome = 37;
// The long talk of names comes before the way to the frame: the captain, the ship, the alliance, what the two share
// and why the Dabrone and the Brannoc are two.
constexpr std::uint16_t kDabroneCaptain = 11;
constexpr std::uint16_t kDabroneShip = 14;
constexpr std::uint16_t kDabroneAlliance = 17;
constexpr std::uint16_t kDabroneInCommon = 20;
constexpr std::uint16_t kDabroneWhyTwo = 22;
constexpr std::uint16_t kDabroneWhereAreTheBrannoc = 28;
constexpr std::uint16_t kDabroneReconcile = 32;
constexpr std::uint16_t kDabroneGiveUsTheFrame = 34;
constexpr std::uint16_t kDabroneCarryItGently = 36;
constexpr int kKaprethPost = 21;
constexpr std::uint16_t kKaprethSell = 75;
constexpr std::uint16_t kKaprethSalesPrices = 26;
constexpr std::uint16_t kKaprethBuyTrust = 80;
constexpr int kKaprethTrustPrice = 100;
constexpr int kVandropeCourse = 23;
constexpr int kEmrokaiHome = 41;
constexpr std::uint16_t kEmrokaiWhatPrize = 15;
constexpr std::uint16_t kEmrokaiWhoRaces = 17;
constexpr std::uint16_t kEmrokaiWhereTo = 19;
constexpr std::uint16_t kEmrokaiWhenIsIt = 21;
constexpr std::uint16_t kEmrokaiStartTheBurn = 23;
constexpr int kWelliboHome = 35;
constexpr std::uint16_t kWelliboHomeFarewell = 154;
constexpr int kSunDeviceOutpost = 24;
constexpr int kOlvastiVault = 26;
constexpr int kVaultMoon = 0;
constexpr int kReshpaHome = 31;
constexpr int kFirstEggCaseWorld = 32;
constexpr std::uint16_t kReshpaCradleFirst = 87;
constexpr std::uint16_t kReshpaLeaveThinned = 96;
constexpr std::uint16_t kReshpaTheCradle = 99;
constexpr int kOlvastiWorld = 18;
constexpr int kOlvastiStation = 0;
constexpr std::uint16_t kOlvastiWhoAreYou = 5;
constexpr std::uint16_t kOlvastiWhyTheShield = 18;
constexpr std::uint16_t kOlvastiTheReshpaSaid = 26;
constexpr std::uint16_t kOlvastiNoEggQuickens = 28;
constexpr std::uint16_t kOlvastiWeCarryACase = 32;
constexpr std::uint16_t kOlvastiShowTheCase = 34;
constexpr std::uint16_t kOlvastiReshpaQuestion = 42;
constexpr std::uint16_t kOlvastiWhatNow = 57;
constexpr std::uint16_t kOlvastiIsThereAKey = 59;
constexpr std::uint16_t kOlvastiKeyFarewell = 64;
constexpr std::uint16_t kOlvastiStageThreeFarewell = 73;
constexpr int kBrannocHome = 36;
constexpr std::uint16_t kBrannocThePeltrane = 58;
constexpr int kBombMoonSystem = 22;
constexpr int kBombPlanet = 5;
constexpr int kBombMoon = 1;
constexpr std::uint16_t kKaprethSalesBack = 81;
constexpr std::uint16_t kKaprethLeave = 73;
constexpr std::uint16_t kKaprethPostQuestion = 55;
constexpr std::uint16_t kKaprethWhoseOutpost = 4;
constexpr std::uint16_t kKaprethWhyGuardIt = 6;
constexpr std::uint16_t kKaprethOutpostFight = 8;

constexpr std::uint16_t kStarbaseGoodbye = 235;
constexpr int kSylloxWorldSystem = 17;
constexpr int kSylloxWorld = 1;
constexpr std::uint16_t kSylloxIntroduce = 31;
constexpr std::uint16_t kSylloxAppraisal = 37;
constexpr std::uint16_t kSylloxAcceptRebuild = 66;
/// What the Syllox give the flagship they rebuild.
constexpr std::uint32_t kRebuiltResourceUnits = 1000000;
/// The crew that the rebuilt flagship takes aboard at the station, with its unlimited resources.
constexpr int kRefitCrew = 100;

/// The last day before the Nexari come.
constexpr CalendarDate kPruningDay{.day = 17, .month = 2, .year = 2159};

/// What the checks of a link compare with.
struct Noted {
    CalendarDate date;
    std::uint32_t resourceUnits = 0;
};
Noted noted;

void Note() {
    noted = {.date = Today(), .resourceUnits = GameState.flagship.resourceUnits};
}

CalendarDate DaysLater(CalendarDate date, int days) {
    for (int day = 0; day < days; ++day)
        date = NextDay(date);
    return date;
}

constexpr std::size_t kOpeningLinks = 3;
/// The freeing of the TalkingPet, the third of the links after the opening.
constexpr std::size_t kFreeingLink = kOpeningLinks + 2;
/// The links that may be taken in any order, and the refit that follows the rebuild after them.
constexpr std::size_t kFreeLinkCount = 6;
constexpr std::size_t kRefitLink = kOpeningLinks + kFreeLinkCount + 1;

/// The numbers of the game-state bits in which two games differ. The frames of grace after a battle in a system
/// count down as the flagship flies, and a load that enters the system again flies other frames, so they are left out.
std::string DifferingBits(const GameStateBits& a, const GameStateBits& b) {
    constexpr StateField kFrameCount = State::TouchGraceFrames;
    std::string numbers;
    for (int bit = 0; bit < static_cast<int>(a.size()) * 8; ++bit) {
        const auto byte = static_cast<std::size_t>(bit / 8);
        const bool counted = bit >= kFrameCount.first && bit <= kFrameCount.last;
        if (!counted && ((a[byte] ^ b[byte]) >> (bit % 8) & 1) != 0)
            numbers += std::to_string(bit) + " ";
    }
    return numbers;
}

/// The opening, at the starbase and on the Moon.
std::vector<Link> Opening() {
    return {
        {.name = "the station lit by the radioactives brought to it",
         .steps = {{.kind = Kind::Cargo, .planet = kReactorFuel, .amount = 10},
                   {.kind = Kind::Orbit, .planet = kHomeWorld, .moon = kStarbase}},
         .replies = {60, 55, 67, 64, 74, 75, 77},
         .fields = {{State::StarbaseGreeted, 1}, {State::StarbasePowered, 1}, {State::ZuvenneAmbush, 0}}},
        {.name = "the lunar strongbox taken",
         .steps = {{.kind = Kind::Orbit, .planet = kHomeWorld, .moon = kEarthsMoon},
                   {.kind = Kind::TakeNode, .field = State::MoonbaseTaken},
                   {.kind = Kind::LeaveOrbit}},
         .fields = {{State::MoonbaseTaken, 1}, {State::MoonbaseReported, 1}}},
        {.name = "the briefing, the ambush, the alliance and the fourteen days",
         .before = Note,
         .steps = {{.kind = Kind::Orbit, .planet = kHomeWorld, .moon = kStarbase}, {.kind = Kind::LeaveStarbase}},
         .replies = {79, 81, 52, 87, 235},
         .battles = {Outcome::Win},
         .fields = {{State::ZuvenneAmbush, 0}, {State::AllianceFounded, 1}, {State::FlagshipRefit, 0}},
         .expect =
             [] {
                 EXPECT_EQ(Today(), DaysLater(noted.date, kRefitDays));
                 EXPECT_EQ(GameState.flagship.resourceUnits, noted.resourceUnits + kStationGift);
             }},
    };
}

/// Whether the device list shows the device.
bool Owns(Device device) {
    std::array<std::uint8_t, kDeviceCount> owned{};
    const int count = ListOwnedDevices(owned);
    return std::find(owned.begin(), owned.begin() + count, static_cast<std::uint8_t>(device)) != owned.begin() + count;
}

/// The bomb: the Peltrane's frame, its three voices, the Brannoc's alliance and the bomb moon.
Link TheBomb() {
    return {.name = "the Brannoc bomb taken from its moon",
            .steps = {{.kind = Kind::GoTo, .special = kDabroneHome},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::Crew, .amount = kKaprethTrustPrice},
                      {.kind = Kind::GoTo, .special = kKaprethPost},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::GoTo, .special = kEmrokaiHome},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::PassDays, .amount = 1},
                      {.kind = Kind::GoTo, .special = kVandropeCourse},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::TakeNode, .field = State::VandropeAboard},
                      {.kind = Kind::LeaveOrbit},
                      {.kind = Kind::GoTo, .special = kWelliboHome},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::UseDevice, .device = Device::BellOfTerms},
                      {.kind = Kind::UseDevice, .device = Device::Vandrope},
                      {.kind = Kind::UseDevice, .device = Device::Spindle},
                      {.kind = Kind::GoTo, .special = kBrannocHome},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::GoTo, .special = kBombMoonSystem},
                      {.kind = Kind::Orbit, .planet = kBombPlanet, .moon = kBombMoon},
                      {.kind = Kind::TakeNode, .field = State::BombAboard},
                      {.kind = Kind::LeaveOrbit}},
            .replies = {kDabroneCaptain,      kDabroneShip,           kDabroneAlliance,
                        kDabroneInCommon,     kDabroneWhyTwo,         kDabroneWhereAreTheBrannoc,
                        kDabroneReconcile,    kDabroneGiveUsTheFrame, kDabroneCarryItGently,
                        kKaprethSell,         kKaprethSalesPrices,    kKaprethBuyTrust,
                        kKaprethSalesBack,    kKaprethLeave,          kEmrokaiWhatPrize,
                        kEmrokaiWhoRaces,     kEmrokaiWhereTo,        kEmrokaiWhenIsIt,
                        kEmrokaiStartTheBurn, kWelliboHomeFarewell,   kBrannocThePeltrane,
                        kKaprethWhoseOutpost, kKaprethWhyGuardIt,     kKaprethOutpostFight},
            .battles = {Outcome::Win},
            .fields = {{State::VandropeTaken, 1},
                       {State::SpindleFound, 1},
                       {State::BrannocAllied, 1},
                       {State::BombGuardsBeaten, 1},
                       {State::BombAboard, 1}},
            .expect = [] { EXPECT_TRUE(Owns(Device::BrannocBomb)); }};
}

/// The sun device: an egg case shown to the Olvasti, their vault opened, and their word brought to the Reshpa.
Link TheSunDevice() {
    return {.name = "the sun device taken from the Reshpa outpost",
            .steps = {{.kind = Kind::GoTo, .special = kKaprethPost},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::GoTo, .special = kFirstEggCaseWorld},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::TakeNode, .field = State::FirstEggCaseAboard},
                      {.kind = Kind::LeaveOrbit},
                      {.kind = Kind::GoTo, .special = kOlvastiWorld},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kOlvastiStation},
                      {.kind = Kind::GoTo, .special = kOlvastiVault},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kVaultMoon},
                      {.kind = Kind::TakeNode, .field = State::VaultArchiveRead},
                      {.kind = Kind::LeaveOrbit},
                      {.kind = Kind::GoTo, .special = kOlvastiWorld},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kOlvastiStation},
                      {.kind = Kind::GoTo, .special = kReshpaHome},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::GoTo, .special = kSunDeviceOutpost},
                      {.kind = Kind::Orbit, .planet = kSiteWorld, .moon = kPlanetItself},
                      {.kind = Kind::TakeNode, .field = State::SunDeviceAboard},
                      {.kind = Kind::LeaveOrbit}},
            .replies = {kKaprethPostQuestion,       kKaprethLeave,
                        kKaprethPostQuestion,       kKaprethLeave,
                        kKaprethPostQuestion,       kKaprethLeave,
                        kOlvastiWhoAreYou,          kOlvastiWhyTheShield,
                        kOlvastiReshpaQuestion,     kOlvastiReshpaQuestion + 2,
                        kOlvastiReshpaQuestion + 4, kOlvastiTheReshpaSaid,
                        kOlvastiNoEggQuickens,      kOlvastiWeCarryACase,
                        kOlvastiShowTheCase,        kOlvastiWhatNow,
                        kOlvastiIsThereAKey,        kOlvastiKeyFarewell,
                        kOlvastiStageThreeFarewell, kReshpaTheCradle,
                        kReshpaCradleFirst,         kReshpaCradleFirst + 1,
                        kReshpaCradleFirst + 2,     kReshpaLeaveThinned},
            .battles = {Outcome::Win},
            .fields = {{State::CradleWayKnown, 1},
                       {State::ReshpaGoneToCradle, 1},
                       {State::SunDeviceGuardsBeaten, 1},
                       {State::SunDeviceAboard, 1}},
            .expect = [] { EXPECT_TRUE(Owns(Device::SunDevice)); }};
}

/// The sun device shone on the sleeping Syllox world; with the TalkingPet free and the bomb aboard, the Syllox offer
/// to rebuild the flagship, and take it to Earth's orbit. The link ends as the flagship arrives there.
Link TheAwakeningAndRebuild() {
    return {.name = "the Syllox woken by the sun device, and the flagship rebuilt",
            .steps = {{.kind = Kind::GoTo, .special = kSylloxWorldSystem},
                      {.kind = Kind::Orbit, .planet = kSylloxWorld, .moon = kPlanetItself},
                      {.kind = Kind::UseDevice, .device = Device::SunDevice}},
            .replies = {kSylloxIntroduce, kSylloxAppraisal, kSylloxAcceptRebuild},
            .fields = {{State::SylloxAwake, 1},
                       {State::SylloxWaking, 0},
                       {State::FlagshipRefit, kRefitUnderWay},
                       {State::BombAboard, 0}},
            .expect =
                [] {
                    EXPECT_EQ(RaceFleetOp(Race::Syllox, FleetOp::GetAlliance), static_cast<int>(Alliance::Allied));
                    EXPECT_EQ(GameState.flagship.resourceUnits, kRebuiltResourceUnits);
                },
            .over = [] { return CurrentStar == nullptr; }};
}

/// The refit at Halyard Station: fourteen days pass while it is done, and the flagship leaves the station.
Link TheRefit() {
    return {.name = "the refit at Halyard Station",
            .before = Note,
            .steps = {{.kind = Kind::Crew, .amount = kRefitCrew}, {.kind = Kind::LeaveStarbase}},
            .replies = {kStarbaseGoodbye},
            .fields = {{State::FlagshipRefit, kRefitDone}},
            .expect = [] { EXPECT_EQ(Today(), DaysLater(noted.date, kRefitDays)); }};
}

/// The links after the opening that may be taken in any order.
std::vector<Link> FreeLinks() {
    return {
        {.name = "the Pembrik met in quasispace",
         .steps = {{.kind = Kind::Quasispace}},
         .replies = {kPembrikWhoAreYou, kPembrikGoodbyeHome},
         .fields = {{State::PembrikQuasispaceVisits, 1},
                    {State::TalkingPetAskedFor, 1},
                    {State::PembrikAttitude, kPembrikFriendly}}},
        {.name = "the Umbrith device won from its guards",
         .steps = {{.kind = Kind::GoTo, .special = kUmbrithSite},
                   {.kind = Kind::Orbit, .planet = kUmbrithPlanet, .moon = kUmbrithMoon},
                   {.kind = Kind::TakeNode, .field = State::UmbrithDeviceAboard},
                   {.kind = Kind::LeaveOrbit}},
         .battles = {Outcome::Win},
         .attack = true,
         .fields = {{State::UmbrithDeviceTaken, 1}, {State::UmbrithDeviceAboard, 1}},
         .expect = [] { EXPECT_TRUE(Owns(Device::UmbrithDevice)); }},
        {.name = "the TalkingPet freed from the Tizzek",
         .steps = {{.kind = Kind::GoTo, .special = kTizzekHome},
                   {.kind = Kind::Orbit, .planet = kPetWorld, .moon = kPlanetItself}},
         .replies = {kPetWeLeaveYou, kPetWeBeatThem, kPetYouAreFree},
         .battles = {Outcome::Win},
         .fields = {{State::TalkingPetFreed, 1}, {State::TalkingPetAboard, 1}, {State::AbductionPending, 0}},
         .expect = [] { EXPECT_TRUE(Owns(Device::TalkingPet)); }},
        {.name = "the Zuvenne watch lifted by the Far Voice at their shrine",
         .steps = {{.kind = Kind::GoTo, .special = kNaddrinWorld},
                   {.kind = Kind::Orbit, .planet = kCasterPlanet, .moon = kCasterMoon},
                   {.kind = Kind::TakeNode, .field = State::NaddrinCasterAboard},
                   {.kind = Kind::LeaveOrbit},
                   {.kind = Kind::GoTo, .special = kZuvenneShrine},
                   {.kind = Kind::UseDevice, .device = Device::NaddrinCaster}},
         .replies = {kZuvenneSpeakAsTheVoice, kZuvenneLeaveTheShrine},
         .fields = {{State::NaddrinCasterAboard, 1}, {State::ZuvenneWatchLifted, 1}}},
        TheSunDevice(),
        TheBomb(),
    };
}

/// The main road up to the flagship leaving Halyard Station after the refit.
std::vector<Link> RoadToTheRefit() {
    std::vector<Link> road = Opening();
    std::vector<Link> free = FreeLinks();
    EXPECT_EQ(free.size(), kFreeLinkCount);
    for (Link& link : free)
        road.push_back(std::move(link));
    road.push_back(TheAwakeningAndRebuild());
    road.push_back(TheRefit());
    return road;
}

/// The opening up to the briefing, with the ambush ending as given.
std::vector<Link> OpeningToTheAmbush(Outcome ambush) {
    std::vector<Link> road = Opening();
    road.pop_back();
    road.push_back({.name = "the briefing and the ambush",
                    .steps = {{.kind = Kind::Orbit, .planet = kHomeWorld, .moon = kStarbase}},
                    .replies = {79, 81},
                    .battles = {ambush}});
    return road;
}

/// Where the Nexari hunt ends: Earth's star.
constexpr Point kNexariHuntsEnd{1752, 1450};
constexpr int kDaysToTheLastHunt = 2;
constexpr int kNexariPruningDone = 75;

/// Every free fleet is gone and the Nexari stand at Earth's star; their next step comes due tomorrow.
void LeaveTheNexariAlone() {
    int index = -1;
    for (RaceListEntry& fleet : GameState.global.raceList) {
        if (static_cast<Race>(++index) != Race::Nexari)
            DestroyRaceFleet(fleet);
    }
    RaceListEntry& nexari = *RaceFleet(Race::Nexari);
    nexari.position = nexari.destination = kNexariHuntsEnd;
    nexari.travelSteps = 0;
    SetState(State::NexariHuntUnderWay, 1);
    ScheduleEvent(EventTime::Relative, {.days = 1}, EventKind::AdvanceNexariHunt);
}

/// The opening, and then the Pruning completes while the flagship waits in hyperspace.
std::vector<Link> OpeningToThePruning() {
    std::vector<Link> road = Opening();
    road.push_back({.name = "the last free fleet destroyed and the Nexari at Earth's star",
                    .steps = {{.kind = Kind::PassDays},
                              {.kind = Kind::Happen, .happen = LeaveTheNexariAlone},
                              {.kind = Kind::PassDays, .amount = kDaysToTheLastHunt}}});
    return road;
}

/// The flash of the bomb is at its whitest within this time; the menu fades in after the pause that follows it.
constexpr std::uint32_t kBlastMilliseconds = 1000;
constexpr std::uint32_t kAfterBlastMilliseconds = 4500;

/// The opening and the bomb, and then the bomb is set off aboard.
std::vector<Link> TheBombSetOffAboard() {
    std::vector<Link> road = Opening();
    road.push_back(TheBomb());
    road.push_back(
        {.name = "the bomb set off aboard", .steps = {{.kind = Kind::UseDevice, .device = Device::BrannocBomb}}});
    return road;
}

/// The opening, the Pembrik and then the Tizzek home without the Umbrith device: the TalkingPet gives the flagship
/// away, and the Velgor take it.
std::vector<Link> ToTheTizzekUnshielded(std::vector<std::uint16_t> velgorReplies) {
    std::vector<Link> road = Opening();
    road.push_back(FreeLinks().front());
    std::vector<std::uint16_t> replies{kPetWeLeaveYou};
    replies.insert(replies.end(), velgorReplies.begin(), velgorReplies.end());
    road.push_back({.name = "the flagship given away to the Velgor",
                    .before = Note,
                    .steps = {{.kind = Kind::GoTo, .special = kTizzekHome},
                              {.kind = Kind::Orbit, .planet = kPetWorld, .moon = kPlanetItself}},
                    .replies = replies,
                    .fields = {{State::TalkingPetFreed, 0}, {State::TalkingPetAboard, 0}},
                    .expect = [] {
                        // Taken far away in the dark, and the Velgor have had their word there.
                        EXPECT_GE(Today(), DaysLater(noted.date, kAbductionDays));
                        const Point at = FlagshipViewPoint();
                        EXPECT_LE(std::abs(at.x - kAbductionPoint.x), kNearAbductionPoint) << at.x;
                        EXPECT_LE(std::abs(at.y - kAbductionPoint.y), kNearAbductionPoint) << at.y;
                    }});
    return road;
}

constexpr std::uint16_t kVelgorWhatCustodyMeans = 58;
constexpr std::uint16_t kVelgorWeAccept = 62;
constexpr int kVelgorTakenIntoCustody = 63;
/// Long enough for a Velgor ship to find the flagship, waiting inside their sphere.
constexpr int kDaysAmongTheVelgor = 30;

/// The flagship given away to the Velgor, who meet it again in hyperspace; the captain accepts their custody.
std::vector<Link> CustodyAccepted() {
    std::vector<Link> road = ToTheTizzekUnshielded({kVelgorWhatIsCustody, kVelgorIfWeAccept, kVelgorNotToday});
    road.push_back({.name = "the Velgor custody accepted",
                    .steps = {{.kind = Kind::PassDays, .amount = kDaysAmongTheVelgor}},
                    .replies = {kVelgorWhatCustodyMeans, kVelgorWeAccept}});
    return road;
}

constexpr std::uint16_t kZuvenneWeFight = 83;

/// The opening and the sun device, and then the Syllox world, where the Zuvenne still keep their watch: the link ends
/// with the flagship flying in the system, never in orbit.
std::vector<Link> ToTheWatchedSylloxWorld() {
    std::vector<Link> road = Opening();
    road.push_back(TheSunDevice());
    road.push_back({.name = "the Syllox world kept by the Zuvenne watch",
                    .steps = {{.kind = Kind::GoTo, .special = kSylloxWorldSystem},
                              {.kind = Kind::Orbit, .planet = kSylloxWorld, .moon = kPlanetItself}},
                    .replies = {kZuvenneWeFight},
                    .battles = {Outcome::Win},
                    .fields = {{State::ZuvenneWatchLifted, 0}, {State::SylloxAwake, 0}}});
    return road;
}

constexpr std::uint16_t kReshpaLeaveTheOutpost = 82;

/// The sun device's road without the Reshpa home: the outpost keeps its endless guard, and the device stays below.
std::vector<Link> ToTheOutpostWithoutTheDeal() {
    Link link = TheSunDevice();
    link.name = "the sun device outpost shut without the deal";
    const auto home = std::ranges::find_if(
        link.steps, [](const Step& step) { return step.kind == Kind::GoTo && step.special == kReshpaHome; });
    link.steps.erase(home, home + 2);
    const auto outpost = std::ranges::find_if(
        link.steps, [](const Step& step) { return step.kind == Kind::GoTo && step.special == kSunDeviceOutpost; });
    link.steps.erase(outpost + 2, link.steps.end());
    // At the outpost the captain asks for the Cradle, and is refused there.
    link.replies.erase(std::ranges::find(link.replies, kReshpaTheCradle), link.replies.end());
    link.replies.push_back(kReshpaTheCradle);
    link.replies.push_back(kReshpaLeaveTheOutpost);
    link.battles.clear();
    link.fields = {{State::CradleWayKnown, 1},
                   {State::ReshpaOutpostDealAsked, 1},
                   {State::ReshpaGoneToCradle, 0},
                   {State::SunDeviceGuardsBeaten, 0},
                   {State::SunDeviceAboard, 0}};
    link.expect = [] { EXPECT_FALSE(Owns(Device::SunDevice)); };
    std::vector<Link> road = Opening();
    road.push_back(std::move(link));
    return road;
}

// From the refit to the ending.

constexpr int kStronghold = 29;
constexpr int kStrongholdPlanet = 4;
constexpr int kStrongholdMoon = 0;
constexpr std::uint16_t kPetSpeakToThem = 74;
constexpr std::uint16_t kFinalBattleWithEncounter = 0x401;
constexpr int kGeneratorCount = 8;
constexpr int kEndingPictures = 5;
/// How often the stronghold's endless guard is beaten, with the final battle still not begun, to show that it never
/// begins.
constexpr int kGuardAttempts = 3;

/// The old friends and foes who speak over the credits, in turn.
constexpr std::array kParade{CONV_HIMBALO, CONV_TALKINGPET, CONV_YIB,    CONV_BRANNOC, CONV_EMROKAI,
                             CONV_DABRONE, CONV_OLVASTI,    CONV_GARNUK, CONV_WELLIBO, CONV_CORRASK,
                             CONV_KAPRETH, CONV_VELGOR,     CONV_JEEL,   CONV_NEXARI,  CONV_PEMBRIK};

Link TheVisit() {
    return {.name = "the guard ring sent away by the TalkingPet at the stronghold",
            .steps = {{.kind = Kind::GoTo, .special = kStronghold},
                      {.kind = Kind::UseDevice, .device = Device::TalkingPet}},
            .replies = {kPetSpeakToThem},
            .fields = {{State::StrongholdFound, 1}, {State::NexariBattleDecided, 1}}};
}

bool FinalBattleBegins() {
    return ActivityWord.load().bits() == kFinalBattleWithEncounter;
}

Link TheGuardFight() {
    return {.name = "the Velgor and Nexari guards of the stronghold destroyed",
            .steps = {{.kind = Kind::Orbit, .planet = kStrongholdPlanet, .moon = kStrongholdMoon}},
            .battles = {Outcome::Win},
            .attack = true,
            .over = FinalBattleBegins};
}

Link TheFinalBattle() {
    return {.name = "the station's generators destroyed and its core struck",
            .battles = {Outcome::StrikeTheCore},
            .expect =
                [] {
                    EXPECT_EQ(LastFought.generatorsDestroyed, kGeneratorCount);
                    EXPECT_GT(LastFought.framesAtTheCore, 0);
                    EXPECT_LT(LastFought.framesAtTheCore, kMostFramesAtTheCore);
                    EXPECT_NE(GameState.flagship.crew, kFlagshipLostCrew);
                },
            .over = [] { return ActivityWord.code() == ActivityCode::GameWon; }};
}

Link TheEnding() {
    return {.name = "the ending's slides and the parade over the credits",
            .steps = {{.kind = Kind::Slides, .amount = kEndingPictures},
                      {.kind = Kind::Talks, .amount = static_cast<int>(kParade.size())}},
            .over = [] { return true; }};
}

/// The road after the refit, as far as `links` of the visit, the guard fight, the final battle and the ending.
std::vector<Link> AfterTheRefit(std::size_t links = 4) {
    std::vector<Link> road;
    for (Link& link : std::vector<Link>{TheVisit(), TheGuardFight(), TheFinalBattle(), TheEnding()})
        if (road.size() < links)
            road.push_back(std::move(link));
    return road;
}

/// The whole road, from a new game to the credits.
std::vector<Link> MainRoad() {
    std::vector<Link> road = RoadToTheRefit();
    std::ranges::move(AfterTheRefit(), std::back_inserter(road));
    return road;
}

/// The road as far as the victory, without the ending's screens that follow it.
std::vector<Link> RoadToTheVictory() {
    std::vector<Link> road = RoadToTheRefit();
    std::ranges::move(AfterTheRefit(3), std::back_inserter(road));
    return road;
}

/// Without the visit the stronghold keeps one endless guard: each time it is destroyed it comes back, the flagship is
/// sent back to the system, and the final battle never comes.
std::vector<Link> TheGuardsWithoutTheVisit() {
    std::vector<Link> road = RoadToTheRefit();
    Link fight{.name = "the stronghold's guard beaten again and again",
               .steps = {{.kind = Kind::GoTo, .special = kStronghold}},
               .attack = true,
               .fields = {{State::NexariBattleDecided, 0}},
               .expect = [] { EXPECT_NE(ActivityWord.code(), ActivityCode::FinalBattle); }};
    for (int attempt = 0; attempt < kGuardAttempts; ++attempt) {
        fight.steps.push_back({.kind = Kind::Orbit, .planet = kStrongholdPlanet, .moon = kStrongholdMoon});
        fight.battles.push_back(Outcome::Win);
    }
    road.push_back(std::move(fight));
    return road;
}

/// With the refit left unfinished the flagship cannot destroy the station: its black core only bounces it.
std::vector<Link> TheCoreUnarmed() {
    std::vector<Link> road = RoadToTheVictory();
    Link& battle = road.back();
    battle.name = "the black core struck by a flagship that the refit did not finish";
    // The station would take the flagship in for the refit at once; here the battle is met without it.
    battle.before = [] { SetState(State::FlagshipRefit, kRefitUnderWay); };
    battle.expect = [] {
        EXPECT_EQ(LastFought.generatorsDestroyed, kGeneratorCount);
        EXPECT_EQ(GetState(State::BombArmed), 0);
        EXPECT_TRUE(ActivityWord.has(ActivityFlag::BattleRunning));
    };
    battle.over = [] { return LastFought.framesAtTheCore == kMostFramesAtTheCore; };
    return road;
}

class Road : public ScreenTest {
protected:
    Road() = default;
    ~Road() override {
        ActivityWord = Activity{};
        PendingActivity = Activity{};
    }

    /// A new game, played through the game loop until the road is done; with `thenTheMenu`, what the game shows after
    /// a game follows it, up to the main menu.
    void Play(bool thenTheMenu = false) {
        const std::uint32_t gravesBefore = LogKeptLineCount();
        CalendarDate last;
        PlayOnGameThread([this, &last, thenTheMenu] {
            // As the game sets a game up.
            SideControlMode = {kHumanControl, kBestComputerControl};
            ASSERT_TRUE(SetPlayerInputAll());
            InitNewGameState();
            // The screens wait for their sounds to end, which they never do here.
            GameState.global.options.set(GameOption::MusicOff);
            GameState.global.options.set(GameOption::SoundOff);
            RunActivityLoop();
            // The road sees how the game ended before it is taken down, with no time passing: the rows of a test
            // share one clock, from which each flight and battle seeds its draws.
            if (player.onSleep)
                player.onSleep(0);
            last = Today();
            // As the game takes a game down.
            StopSoundEffects();
            UnloadSystemGraphics();
            UnloadLanderGraphics();
            FreeGameQueues();
            ClearPlayerInputAll();
            if (thenTheMenu)
                ChooseGame();
        });
        EXPECT_LT(last, kPruningDay);
        EXPECT_EQ(LogKeptLineCount(), gravesBefore) << log.text();
        EXPECT_FALSE(log.contains("AllocLink(): No more elements")) << log.text();
    }
};

TEST_F(Road, EachLinkLeavesTheStoryAsItTellsIt) {
    std::vector<Link> road = MainRoad();
    const std::size_t links = road.size();
    RoadDriver driver{player, game.sound, std::move(road)};
    Play(true);
    EXPECT_EQ(driver.link(), links);
    const std::vector<ConversationId>& talks = driver.talks();
    ASSERT_GE(talks.size(), kParade.size());
    EXPECT_TRUE(std::equal(kParade.begin(), kParade.end(), talks.end() - static_cast<std::ptrdiff_t>(kParade.size())));
}

TEST_F(Road, ADefeatEndsTheGameWithoutTheEnding) {
    const struct {
        const char* what;
        std::vector<Link> road;
        std::size_t linksDone;
        ConversationId lastTalk;
        std::function<void(const RoadDriver&)> check;
    } cases[] = {
        {"the flagship destroyed in the starbase ambush", OpeningToTheAmbush(Outcome::Lose), 2, CONV_ZUVENNE,
         [](const RoadDriver&) {
             EXPECT_EQ(GetState(State::AllianceFounded), 0);
             EXPECT_EQ(GetState(State::NexariTriumphant), 0);
         }},
        {"the Pruning completed at Earth's star", OpeningToThePruning(), kOpeningLinks, CONV_NEXARI,
         [](const RoadDriver& driver) {
             EXPECT_EQ(GetState(State::NexariTriumphant), 1);
             ASSERT_FALSE(driver.talk.lines().empty());
             EXPECT_EQ(driver.talk.lines().back(), kNexariPruningDone);
         }},
        {"the bomb set off aboard", TheBombSetOffAboard(), kOpeningLinks + 1, CONV_KAPRETH,
         [this](const RoadDriver&) {
             EXPECT_EQ(GetState(State::BombIntact), 0);
             EXPECT_EQ(GetState(State::NexariTriumphant), 0);
             EXPECT_EQ(GetState(State::BombAboard), 1);
             // The menu comes up after a white flash, with the bomb gone; then the player quits.
             player.wait(kBlastMilliseconds).then([] { EXPECT_EQ(ScreenPixel(9, 9), kWhite); });
             player.wait(kAfterBlastMilliseconds).tap(SDLK_UP).tap(SDLK_RETURN);
             EXPECT_FALSE(ChooseGame());
             EXPECT_TRUE(player.finished());
             EXPECT_EQ(GetState(State::BombAboard), 0);
         }},
        {"the Velgor custody accepted", CustodyAccepted(), kOpeningLinks + 2, CONV_VELGOR,
         [](const RoadDriver& driver) {
             EXPECT_EQ(GetState(State::NexariTriumphant), 0);
             ASSERT_FALSE(driver.talk.lines().empty());
             EXPECT_EQ(driver.talk.lines().back(), kVelgorTakenIntoCustody);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoadDriver driver{player, game.sound, c.road};
        Play();
        EXPECT_EQ(driver.link(), c.linksDone);
        EXPECT_EQ(GameState.flagship.crew, kFlagshipLostCrew);
        EXPECT_NE(ActivityWord.code(), ActivityCode::GameWon);
        EXPECT_TRUE(driver.talk.choices.empty()) << driver.talk.choices.size() << " replies were never asked for";
        EXPECT_TRUE(PendingBattles.empty()) << PendingBattles.size() << " battles were never fought";
        c.check(driver);
        ASSERT_FALSE(driver.talks().empty());
        EXPECT_EQ(driver.talks().back(), c.lastTalk);
    }
}

TEST_F(Road, AGameSavedAndLoadedOnTheWayEndsAsTheUnbrokenOne) {
    {
        RoadDriver driver{player, game.sound, RoadToTheVictory()};
        Play();
        ASSERT_EQ(driver.link(), RoadToTheVictory().size());
    }
    const GameStateBits unbroken = GameState.bits;

    std::vector<Link> road = RoadToTheVictory();
    // After the opening, after the freeing and after the rebuild, the game goes on from a saved copy of itself.
    for (const std::size_t link : {kOpeningLinks - 1, kFreeingLink, kRefitLink})
        road[link].steps.push_back({.kind = Kind::SaveAndLoad});
    RoadDriver driver{player, game.sound, road};
    Play();
    EXPECT_EQ(driver.link(), road.size());
    EXPECT_EQ(DifferingBits(GameState.bits, unbroken), "");
}

TEST_F(Road, AGateWithItsKeyLeftOutStaysShut) {
    const struct {
        const char* what;
        std::vector<Link> road;
        ConversationId lastTalk;
    } cases[] = {
        {"without the Umbrith device the TalkingPet gives the flagship away to the Velgor",
         ToTheTizzekUnshielded({kVelgorWhatIsCustody, kVelgorIfWeAccept, kVelgorNotToday}), CONV_VELGOR},
        {"without the Far Voice at the shrine the Zuvenne keep the Syllox world", ToTheWatchedSylloxWorld(),
         CONV_ZUVENNE},
        {"without the Reshpa sent to the Cradle the sun device outpost stays shut", ToTheOutpostWithoutTheDeal(),
         CONV_RESHPA},
        {"without the visit the stronghold's endless guard stays", TheGuardsWithoutTheVisit(), CONV_VELGOR},
        {"without the refit the station's black core only bounces the flagship", TheCoreUnarmed(), CONV_TALKINGPET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoadDriver driver{player, game.sound, c.road};
        Play();
        EXPECT_EQ(driver.link(), c.road.size());
        ASSERT_FALSE(driver.talks().empty());
        EXPECT_EQ(driver.talks().back(), c.lastTalk);
    }
}

TEST_F(Road, AFlagshipThatGetsAwayFromTheStationStartsAgainInTheSystem) {
    std::vector<Link> road = RoadToTheVictory();
    Link& battle = road.back();
    battle.name = "the flagship sent away from the station";
    battle.battles = {Outcome::Retreat};
    battle.over = nullptr;
    battle.expect = [] {
        EXPECT_TRUE(LastFought.retreated);
        EXPECT_TRUE(LastFought.stationArmed);
        EXPECT_EQ(LastFought.generatorsDestroyed, 0);
        EXPECT_NE(GameState.flagship.crew, kFlagshipLostCrew);
        EXPECT_EQ(ActivityWord.code(), ActivityCode::SolarSystem);
        ASSERT_NE(CurrentStar, nullptr);
        EXPECT_EQ(CurrentStar->special, kStronghold);
    };
    const RetreatRule rule = std::exchange(opt_retreat, RetreatRule::Unlimited);
    const std::size_t links = road.size();
    RoadDriver driver{player, game.sound, std::move(road)};
    Play();
    opt_retreat = rule;
    EXPECT_EQ(driver.link(), links);
}

} // namespace
