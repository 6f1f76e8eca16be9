/*
 * Chooses a talk, holds it and settles what follows. ConverseWithEncounter picks the conversation
 * from the current activity and the first ship met, or from the site on a planet, and calls
 * OpenConversation. That copies the speaker's descriptor into ActiveConversation, shows the red
 * alert if BattleFollows is already set, runs the comm screen, and lets SettleAfterTalk fight the
 * battle if one is due. BattleFollows links these steps: it is input before the talk and the
 * talk's verdict after it. The callers then update the encounter queue, the activity or the
 * hyperspace group, mostly after checking for an abort or a load.
 */
#include "vtl/conversations/conversation.h"

#include <algorithm>
#include <array>

#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/speakers.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/flagship_record.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/screen_frame.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/flagship_place.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"

// The talk in progress, shared with the comm screen. OpenConversation overwrites it as a whole, so
// changes made during one talk do not reach the next through this object.
ConversationDescriptor ActiveConversation;

namespace {

ConversationOverride Override = nullptr;

constexpr int kNoRace = -1;
constexpr int kHighestTalkingRace = 21;
constexpr int kFinalBattleRace = 23;
constexpr int kQuasispaceLayer = 2;
constexpr int kPibbetDenVisited = 1;
constexpr std::uint8_t kZuvenneSiteBits = 0x30;

/// Whose fleet a talk marks as known; kNoRace for none.
constexpr std::array<int, kConversationCount> kTalkRaces{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 17, 16, 23, 11, 2,
};

/// The talk of the first ship of an encounter, by its race.
constexpr std::array<ConversationId, kRaceCount> kRaceTalks{
    CONV_PEMBRIK, CONV_SYLLOX,  CONV_NONE,    CONV_YIB,     CONV_WELLIBO,       CONV_GARNUK,
    CONV_KRELLIM, CONV_DABRONE, CONV_EMROKAI, CONV_BRANNOC, CONV_JEEL,          CONV_CORRASK,
    CONV_TABRISK, CONV_KAPRETH, CONV_ZUVENNE, CONV_RESHPA,  CONV_VASPEEN_PROBE, CONV_TIZZEK,
    CONV_VELGOR,  CONV_HIMBALO, CONV_NONE,    CONV_NEXARI,  CONV_CORRASK_REBEL, CONV_VELGOR_DRONE,
};

bool AbortingOrLoading() {
    return ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending);
}

bool BattleFollows() {
    return GetState(State::BattleFollows) != 0;
}

/// What a comm screen that never showed, or a load, left on the screen around the comm window.
void RepaintAroundCommWindow(ConversationId id) {
    MutexGuard graphics{GraphicsMutex};
    if (!PreviousActivity.has(ActivityFlag::LoadPending))
        return;
    // The flag is taken off before the commander's early return, so his talk uses it up too and a
    // later one does not repaint for the same load.
    PreviousActivity = Activity::fromBits(PreviousActivity.bits() & ~Activity{ActivityFlag::LoadPending}.bits());
    if (id == CONV_COMMANDER)
        return;
    if (PreviousActivity.code() == ActivityCode::Melee) {
        DrawScreenFrame();
    } else {
        RedrawFlagshipPanel(PanelPart::Gauges);
        DrawSpaceWindowBorder();
    }
    DrawFlagshipMessage(nullptr);
    // After a load the last activity is the one left behind, or none from the main menu: the place is the loaded one's.
    DrawFlagshipPlace();
}

void RunAfterTalkAndRelease() {
    if (!AbortingOrLoading() && ActiveConversation.afterTalk != nullptr)
        ActiveConversation.afterTalk();
    // The release runs even after an abort or a load, unlike the step before it, so that what the
    // speaker holds is let go on those ways out too.
    if (ActiveConversation.release != nullptr)
        ActiveConversation.release();
}

void HoldTalk(ConversationId id) {
    if (ActiveConversation.greeting == nullptr) {
        LogPrint(LogLevel::Info, "Conversation %d has no script yet; the ships part in peace", static_cast<int>(id));
        // With the state cleared, SettleAfterTalk finds no battle to fight.
        SetState(State::BattleFollows, 0);
        return;
    }
    RunCommScreen();
}

std::uint16_t SettleAfterTalk() {
    std::uint16_t fought = 0;
    if (!AbortingOrLoading()) {
        LinkQueue<FleetShipEntry>& encounter = GameState.global.encounterQueue;
        // With the computer fighting, the emptied queue fails the length test below: no battle is
        // fought and the result is 0. MeetTheFinalBattle then grants the win from the same option.
        if (ActivityWord.code() == ActivityCode::FinalBattle &&
            GameState.global.options.has(GameOption::ComputerFights))
            ResetLinkPool(encounter);
        SetState(State::TalkSite, 0);
        // Only the ships taken into the aliens' side can fight: the drone's talk takes none, and a battle against
        // nobody would end at once and count as the flagship lost.
        if (BattleFollows() && QueueLength(encounter) != 0 && !SideShipQueues[1].empty()) {
            FillBattleQueue(0);
            FightEncounter();
            fought = 1;
        } else {
            // Cleared whenever no battle was fought, so that a leftover value does not bring up
            // the red alert at the next talk.
            SetState(State::BattleFollows, 0);
        }
    }
    // Outside the test above: the aftermath runs with or without a battle, and also on an abort or
    // a load.
    BattleAftermath();
    return fought;
}

/// The station falls when a ship of the player's side is still on the field as the battle ends, which only the core
/// ends; the computer's fight for the player is won without one. A side that got away starts again in the system.
void MeetTheFinalBattle(LinkQueue<FleetShipEntry>& encounter) {
    ResetLinkPool(encounter);
    CloneRaceShip(static_cast<Race>(kFinalBattleRace), encounter, 0);
    OpenConversation(CONV_TALKINGPET);
    // A lost flagship, an abort or a load has already decided what comes next, so the activity is
    // left as it is.
    if (AbortingOrLoading() || GameState.flagship.crew == kFlagshipLostCrew)
        return;
    if (GameState.global.options.has(GameOption::ComputerFights) || SideShipsLeft[0] != 0)
        ActivityWord.setCode(ActivityCode::GameWon);
    else
        ActivityWord = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::EnterSolarSystem);
}

/// A talk that the lander or the flagship's orbit began: afterwards the game goes on where it was.
void TalkOnAPlanet() {
    // Kept across the talk and written back at the end, so that whatever the talk or its battle
    // does to this state does not last.
    const int battlePlanet = GetState(State::BattlePlanet);
    ConversationId id = CONV_SYLLOX;
    // Read before the talk, because SettleAfterTalk sets it to 0. The den takes precedence over
    // the site: otherwise 0 gives the talking pet, 0x10 has one of the Zuvenne bits, and 0x01 has
    // neither and stays with the Syllox.
    const int site = GetState(State::TalkSite);
    if (GetState(State::PibbetSite) == kPibbetDenVisited)
        id = CONV_KRELLIM;
    else if (site == 0)
        id = CONV_TALKINGPET;
    else if ((site & kZuvenneSiteBits) != 0)
        id = CONV_ZUVENNE;
    OpenConversation(id);
    if (GameState.flagship.crew != kFlagshipLostCrew) {
        Activity resume = ActivityWord.load();
        // Without this the resumed activity would still ask for the encounter that has just been
        // held.
        resume = Activity::fromBits(resume.bits() & ~Activity{ActivityFlag::StartEncounter}.bits());
        if (resume.code() == ActivityCode::SolarSystem)
            resume = resume.with(ActivityFlag::EnterSolarSystem);
        PendingActivity = resume;
        // Set after the copy was taken, so it marks the running activity and is not itself added
        // to the pending one. The two together ask for the game to be resumed there.
        ActivityWord.set(ActivityFlag::LoadPending);
    }
    SetState(State::BattlePlanet, battlePlanet);
}

/// The hyperspace group keeps the ships that are left; one that parted in peace leaves.
void RecordGroupOutcome(bool fought) {
    LinkQueue<FleetShipEntry>& encounter = GameState.global.encounterQueue;
    NpcGroup* group = GameState.global.hyperspaceGroupQueue.head;
    if (group == nullptr)
        return;
    // Held to the size of the group's ship array, which the loop below fills by index.
    const int left = std::min(QueueLength(encounter), static_cast<int>(kNpcGroupShips));
    // The low four bits hold the number of ships and the high four are kept: 0x25 with three ships
    // left gives 0x23, before the outcome bits are added. With no ship left the count is 0 and the
    // old array entries stay behind it.
    int flags = (group->flags & 0xF0) | left | static_cast<int>(NpcGroupFlag::MetFlagship);
    if (!fought)
        flags |= static_cast<int>(NpcGroupFlag::LeavesAfterEncounter);
    group->flags = static_cast<std::uint8_t>(flags);
    int i = 0;
    for (const FleetShipEntry& ship : encounter) {
        if (i >= left)
            break;
        group->ships[static_cast<std::size_t>(i++)] = {.race = static_cast<std::uint8_t>(ship.race),
                                                       .crew = ship.crew,
                                                       .maxCrew = ship.maxCrew,
                                                       .energy = ship.maxEnergy};
    }
    // Emptied last, since the loop above copies the survivors out of it.
    ResetLinkPool(encounter);
}

} // namespace

// Finds the speaker for a talk. Two ids depend on the game's state as well, so this must run
// before SettleAfterTalk clears TalkSite.
ConversationDescriptor* GetRaceCommDescriptor(ConversationId id) {
    switch (id) {
    case CONV_PEMBRIK:
        return PrepareSpeaker(Speaker::Pembrik);
    case CONV_SYLLOX:
        return PrepareSpeaker(Speaker::Syllox);
    case CONV_COMMANDER:
        return PrepareSpeaker(GetState(State::AllianceFounded) != 0 ? Speaker::Starbase : Speaker::Commander);
    case CONV_YIB:
        return PrepareSpeaker(Speaker::Yib);
    case CONV_WELLIBO:
        return PrepareSpeaker(Speaker::Wellibo);
    case CONV_GARNUK:
        return PrepareSpeaker(Speaker::Garnuk);
    case CONV_KRELLIM:
        // The site is read as a signed number here, and a negative one means the home speaker;
        // TalkOnAPlanet reads the same state through GetState and tests its bits.
        return PrepareSpeaker(GetSignedState(State::TalkSite) < 0 ? Speaker::KrellimHome : Speaker::Krellim);
    case CONV_DABRONE:
        return PrepareSpeaker(Speaker::Dabrone);
    case CONV_EMROKAI:
        return PrepareSpeaker(Speaker::Emrokai);
    case CONV_BRANNOC:
        return PrepareSpeaker(Speaker::Brannoc);
    case CONV_JEEL:
        return PrepareSpeaker(Speaker::Jeel);
    case CONV_CORRASK:
        return PrepareSpeaker(Speaker::Corrask);
    case CONV_TABRISK:
        return PrepareSpeaker(Speaker::Tabrisk);
    case CONV_KAPRETH:
        return PrepareSpeaker(Speaker::Kapreth);
    case CONV_ZUVENNE:
        return PrepareSpeaker(Speaker::Zuvenne);
    case CONV_RESHPA:
        return PrepareSpeaker(Speaker::Reshpa);
    case CONV_VASPEEN_PROBE:
        return PrepareSpeaker(Speaker::VaspeenProbe);
    case CONV_TIZZEK:
        return PrepareSpeaker(Speaker::Tizzek);
    case CONV_VELGOR:
        return PrepareSpeaker(Speaker::Velgor);
    case CONV_HIMBALO:
        return PrepareSpeaker(Speaker::Himbalo);
    case CONV_OLVASTI:
        return PrepareSpeaker(Speaker::Olvasti);
    case CONV_NEXARI:
        return PrepareSpeaker(Speaker::Nexari);
    case CONV_TALKINGPET:
        return PrepareSpeaker(Speaker::TalkingPet);
    case CONV_VASPEEN_HOME:
        return PrepareSpeaker(Speaker::VaspeenHome);
    case CONV_CORRASK_REBEL:
        return PrepareSpeaker(Speaker::CorraskRebel);
    // The drone speaks as the Velgor (the open talk sends it there first); every other id is the Syllox's.
    default:
        return PrepareSpeaker(Speaker::Syllox);
    }
}

void SetStandardTextBox(ConversationDescriptor& descriptor) {
    // Subtitles start at the top and are wrapped to a narrower width than the picture. A
    // ScreenWidth of 320, for example, would give an anchor at 121 and a width of 224.
    descriptor.textAnchor = {(ScreenWidth - 80) / 2 + 1, 0};
    descriptor.textWidth = ScreenWidth - 96;
}

void SetConversationOverride(ConversationOverride override) {
    Override = override;
}

std::uint16_t OpenConversation(ConversationId id) {
    // Tested before anything else, so a replaced talk repaints nothing, changes no state here and
    // reports no battle.
    if (Override) {
        Override(id);
        return 0;
    }
    RepaintAroundCommWindow(id);

    int race = kNoRace;
    int queueId = id;
    // The drone borrows the Velgor's speaker but skips the other branch: no fleet is marked as
    // known and no ships are added to the aliens' side.
    if (id == CONV_VELGOR_DRONE) {
        id = CONV_VELGOR;
    } else {
        race = id == CONV_CORRASK_REBEL
                   ? static_cast<int>(Race::CorraskRebels)
                   : kTalkRaces[static_cast<std::size_t>(std::clamp<int>(id, 0, kConversationCount - 1))];
        if (race > kHighestTalkingRace && id != CONV_CORRASK_REBEL)
            race = static_cast<int>(Race::Earthling);
        queueId = id == CONV_CORRASK_REBEL ? CONV_CORRASK : id;
        RaceFleetOp(static_cast<Race>(race), -6);
        // SettleAfterTalk needs ships in the second side's queue for a battle. The Syllox and
        // Olvasti talks add none here.
        if (queueId != CONV_SYLLOX && queueId != CONV_OLVASTI)
            FillBattleQueue(1);
    }

    // Must come before the red alert and the talk: HoldTalk and RunAfterTalkAndRelease read the
    // greeting and the callbacks from this copy.
    ActiveConversation = *GetRaceCommDescriptor(id);
    if (BattleFollows()) {
        if (RedAlertScreen() == EncounterChoice::Converse) {
            // The battle that was due is called off once the player chooses to talk; after that it
            // takes the talk itself to set the state again.
            SetState(State::BattleFollows, 0);
            HoldTalk(id);
        } else {
            // The comm screen is skipped on this way, so the after-talk step and the release that
            // go with a talk are run from here.
            SetState(State::BattleFollows, 1);
            RunAfterTalkAndRelease();
        }
    } else {
        HoldTalk(id);
    }
    return SettleAfterTalk();
}

void ConverseWithEncounter() {
    LinkQueue<FleetShipEntry>& encounter = GameState.global.encounterQueue;
    switch (ActivityWord.code()) {
    case ActivityCode::FinalBattle:
        return MeetTheFinalBattle(encounter);
    case ActivityCode::Hyperspace:
        ResetLinkPool(encounter);
        // The queue has just been emptied and is not filled from a group, and the early return
        // leaves the hyperspace groups as they are.
        if (GetState(State::SpaceLayer) >= kQuasispaceLayer) {
            OpenConversation(CONV_PEMBRIK);
            return;
        }
        FillEncounterFromGroup();
        break;
    default:
        // Outside the final battle and hyperspace, a pending load marks a talk begun on or above a
        // planet. It is settled there, without the ship queue.
        if (PendingActivity.has(ActivityFlag::LoadPending))
            return TalkOnAPlanet();
        break;
    }
    const FleetShipEntry* first = encounter.head;
    // The race is copied before the talk, because the tests below still need it when the battle or
    // its aftermath may have changed the queue. An empty queue counts as Earthling.
    const int race = first != nullptr ? static_cast<int>(first->race) : static_cast<int>(Race::Earthling);
    const std::uint16_t fought = OpenConversation(kRaceTalks[static_cast<std::size_t>(race % kRaceCount)]);
    // After an abort or a load the queue and the groups may no longer belong to this encounter, so
    // nothing is recorded.
    if (AbortingOrLoading())
        return;
    // This holds whether or not there was a battle. In hyperspace the group is therefore recorded
    // below with no ships left.
    if (race == static_cast<int>(Race::Syllox))
        ResetLinkPool(encounter);
    if (ActivityWord.code() == ActivityCode::SolarSystem) {
        // Vaspeen ships met in a solar system are dropped after a peaceful talk; after a battle
        // the queue is kept as it stands.
        if (race == static_cast<int>(Race::Vaspeen) && fought == 0)
            ResetLinkPool(encounter);
        return;
    }
    if (ActivityWord.code() == ActivityCode::Hyperspace)
        RecordGroupOutcome(fought != 0);
}
