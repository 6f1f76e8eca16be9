#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "graphics/color_map.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/locks.h"
#include "vtl/devices/devices.h"
#include "vtl/game_sound.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// A device is owned while its field holds the value, or for no value while its bit is set; some are never owned.
struct Ownership {
    std::optional<StateField> field;
    int value = 0;
};
constexpr Ownership kNeverOwned{};

constexpr std::array<Ownership, kDeviceCount> kOwnership{{
    {State::WayspinnerAboard},
    {State::TalkingPetAboard},
    {State::BombAboard},
    {State::SunDeviceAboard},
    {State::BellOfTermsAboard},
    {State::VandropeAboard},
    {State::SpindleAboard},
    {State::PeltraneStage, 1},
    {State::PeltraneStage, 2},
    {State::PeltraneStage, 3},
    {State::PeltraneStage, 4},
    {State::MaidensAboard},
    {State::TizzekCasterAboard},
    {State::NaddrinCasterAboard},
    kNeverOwned,
    kNeverOwned,
    kNeverOwned,
    {State::UmbrithDeviceAboard},
    {State::FirstEggCaseAboard},
    {State::SecondEggCaseAboard},
    {State::ThirdEggCaseAboard},
    {State::VaultKeyAboard},
    {State::TallyHoundAboard},
    kNeverOwned,
    {State::ShieldCoilAboard},
    {State::BellmastersWritAboard},
    {State::QuietBellAboard},
    {State::LunarStrongboxAboard},
}};

/// The fuel that the wayspinner takes, in the hundredths the flagship counts it in.
constexpr std::uint32_t kPortalFuel = 1000;
constexpr int kLastPeltraneStage = 7;

/// The special systems where the devices do more than elsewhere.
constexpr std::uint8_t kSylloxSystem = 17;
constexpr std::uint8_t kStronghold = 29;
constexpr std::uint8_t kZuvenneShrine = 43;
constexpr int kSylloxWorld = 1;

/// Where the talks that the devices open take place.
constexpr int kFlightTalk = 0;
constexpr int kShrineTalk = 16;
constexpr int kFarZuvenneTalk = 32;
constexpr int kSylloxTalk = 128;

constexpr int kSunFadeTicks = 840;
constexpr int kSunGlareTicks = 1680;
constexpr int kSunReturnTicks = 1680;

/// In PendingActivity the load bit asks the conversation to take place at the planet, not among ships.
constexpr ActivityFlag kPlanetSideTalk = ActivityFlag::LoadPending;

bool InHyperspace() {
    return ActivityWord.code() == ActivityCode::Hyperspace;
}

bool InSystem() {
    return ActivityWord.code() == ActivityCode::SolarSystem && CurrentSystem != nullptr;
}

bool Orbiting() {
    return InSystem() && CurrentSystem->orbitRequested != 0 && CurrentSystem->currentBody != nullptr;
}

std::uint8_t SpecialOfStar() {
    return CurrentStar ? CurrentStar->special : 0;
}

bool OrbitingSylloxWorld() {
    return Orbiting() && SpecialOfStar() == kSylloxSystem &&
           MatchesBody(*CurrentSystem, *CurrentSystem->currentBody, kSylloxWorld, kPlanetItself);
}

/// The groups of the system wait in their file while the talk or the battle that follows takes the flagship away.
void PutAwaySystemGroups() {
    SaveSystemGroups(0, kAllGroups);
    ResetLinkPool(GameState.global.systemGroupQueue);
}

/// A talk on the spot, after which the flagship comes back to where it is now.
void RequestTalkHere(int site) {
    PendingActivity = PendingActivity.with(kPlanetSideTalk);
    ActivityWord.set(ActivityFlag::StartEncounter);
    PendingEngagement = 0;
    PutAwaySystemGroups();
    SetState(State::TalkSite, site);
    RecordSystemPosition();
}

DeviceUse OpenPortal() {
    FlagshipRecord& flagship = GameState.flagship;
    if (!InHyperspace() || InQuasispace() || flagship.fuel < kPortalFuel)
        return DeviceUse::Nothing;
    flagship.fuel -= kPortalFuel;
    SetState(State::OwnPortal, 1);
    return DeviceUse::Used;
}

DeviceUse CallTalkingPet() {
    PendingActivity = PendingActivity.with(kPlanetSideTalk);
    ActivityWord.set(ActivityFlag::StartEncounter);
    SetState(State::TalkSite, kFlightTalk);
    if (InHyperspace()) {
        if (!GameState.global.hyperspaceGroupQueue.empty())
            SetState(State::TalkingPetAmongShips, 1);
        ActivityWord.clear(ActivityFlag::BattleRunning);
        RememberFlagshipFacing();
        return DeviceUse::Used;
    }
    PendingEngagement = 0;
    if (!GameState.global.systemGroupQueue.empty()) {
        SetState(State::TalkingPetAmongShips, 1);
        PutAwaySystemGroups();
    }
    if (SpecialOfStar() == kStronghold)
        SetState(State::TalkingPetVisitPending, 1);
    if (Orbiting())
        RecordSystemPosition();
    return DeviceUse::Used;
}

DeviceUse SetOffBomb() {
    SetState(State::BombIntact, 0);
    ActivityWord.clear(ActivityFlag::BattleRunning);
    GameState.flagship.crew = kFlagshipLostCrew;
    return DeviceUse::Used;
}

/// A flash of white over any world; over the Syllox world it wakes the sleepers, who come to see who woke them.
DeviceUse ShineSunDevice() {
    if (!Orbiting())
        return DeviceUse::Nothing;
    PlayMenuSoundEffect(MenuSound::Confirm);
    {
        const MutexRelease waiting{GraphicsMutex};
        Thread_SleepUntil(CMap_FadeScreen(FadeKind::ToWhite, kSunFadeTicks) + kSunGlareTicks);
    }
    if (OrbitingSylloxWorld()) {
        SetState(State::SylloxWaking, 1);
        ActivityWord.set(ActivityFlag::StartEncounter);
        PendingEngagement = 0;
        PutAwaySystemGroups();
        CloneRaceShip(Race::Syllox, GameState.global.encounterQueue, 0);
    } else {
        const MutexRelease waiting{GraphicsMutex};
        Thread_SleepUntil(CMap_FadeScreen(FadeKind::ToNormal, kSunReturnTicks));
    }
    return DeviceUse::UsedQuietly;
}

/// Each voice is fitted into the Peltrane, which grows by one stage; the starbase has news of it again.
DeviceUse FitVoice(StateField voice) {
    const int stage = GetState(State::PeltraneStage);
    if (stage == 0)
        return DeviceUse::Nothing;
    SetState(State::PeltraneStage, std::min(stage + 1, kLastPeltraneStage));
    SetState(voice, 0);
    SetState(State::PeltraneNewsTold, 0);
    SetState(State::PeltraneQuestionAsked, 0);
    return DeviceUse::Used;
}

bool ZuvenneWithinReach() {
    if (SpecialOfStar() == kZuvenneShrine && RaceFleetOp(Race::Zuvenne, FleetOp::StartTracking) != 0)
        return true;
    const SystemGroup* first = GameState.global.systemGroupQueue.head;
    return first && first->race == static_cast<std::uint8_t>(Race::Zuvenne);
}

} // namespace

int ListOwnedDevices(std::span<std::uint8_t> ids) {
    std::size_t count = 0;
    for (std::size_t id = 0; id < kOwnership.size() && count < ids.size(); ++id) {
        const Ownership& owned = kOwnership[id];
        if (!owned.field)
            continue;
        const int value = GetState(*owned.field);
        if (owned.value == 0 ? value != 0 : value == owned.value)
            ids[count++] = static_cast<std::uint8_t>(id);
    }
    return static_cast<int>(count);
}

DeviceUse UseDevice(int id) {
    switch (static_cast<Device>(id)) {
    case Device::Wayspinner:
        return OpenPortal();
    case Device::TalkingPet:
        return CallTalkingPet();
    case Device::BrannocBomb:
        return SetOffBomb();
    case Device::SunDevice:
        return ShineSunDevice();
    case Device::BellOfTerms:
        return FitVoice(State::BellOfTermsAboard);
    case Device::Vandrope:
        return FitVoice(State::VandropeAboard);
    case Device::Spindle:
        return FitVoice(State::SpindleAboard);
    case Device::TizzekCaster:
    case Device::NaddrinCaster:
        return UseContactDevice() ? DeviceUse::Used : DeviceUse::Nothing;
    default:
        return DeviceUse::Nothing;
    }
}

bool UseContactDevice() {
    if (InHyperspace()) {
        if (InQuasispace())
            return false;
        SetState(State::TraderCalled, 1);
        return true;
    }
    if (!InSystem())
        return false;
    if (OrbitingSylloxWorld() && GetState(State::SylloxAwake) == 0) {
        RequestTalkHere(kSylloxTalk);
        return true;
    }
    if (ZuvenneWithinReach()) {
        RequestTalkHere(SpecialOfStar() == kZuvenneShrine ? kShrineTalk : kFarZuvenneTalk);
        return true;
    }
    return false;
}
