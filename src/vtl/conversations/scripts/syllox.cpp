// The Syllox, the Sleepers: a faint voice from a world asleep, an awakening under the sun device, an appraisal of what
// the captain has done, an alliance, and at the last the flagship carried home and rebuilt. They never fight.

#include <algorithm>
#include <array>

#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Replies and their answers are tied by number. Several menus answer with phrase + 1, so
// AskAboutPet (17) must be followed by its answer 18, even where that answer has no name here.
// Inserting or reordering values breaks this arithmetic as well as the link to the phrase table.
enum Phrase : std::uint16_t {
    DormantGreeting = 1, ///< And the three after it, by the calls counted.
    AskWhoSleeps = 5,
    WhoSleeps = 6,
    TopicFirst = 7, ///< 7, 9, 11: the story of their sleep, a step a call; each answer follows.
    TopicLast = 11,
    AskAboutShields = 13,
    ShieldsAnswer = 14,
    AskForHelp = 15,
    HelpHeard = 16,
    AskAboutPet = 17, ///< 17, 19, 21, 23: what the captain has found; each answer follows.
    AskAboutBomb = 19,
    AskAboutSunDevice = 21,
    AskAboutStronghold = 23,
    BackToDormant = 25,
    BackAnswer = 26,
    LeaveDormant = 27,
    DormantFarewell = 28,
    Waking = 29,
    WhoCalls = 30,
    Introduce = 31,
    IntroduceMiddle = 32,
    IntroduceEnd = 33,
    AskWhatYouAre = 34,
    GreetThem = 35,
    AwakeNow = 36,
    AppraisalReplyFirst = 37, ///< 37, 38, 39.
    AppraisalReplyLast = 39,
    Appraisal = 40,
    StrongholdKnown = 41,
    StrongholdUnknown = 42,
    PetStillCaged = 43,
    PetFreed = 44,
    BombStillThere = 45,
    BombWon = 46,
    HelpGreeting = 47,
    ReadyGreeting = 48,
    AskAlliance = 49,
    AllianceStands = 50,
    OfferAlliance = 51,
    AllianceMade = 52,
    AskHowToBomb = 53,
    HowToBomb = 54,
    AskHowToPet = 55,
    HowToPet = 56,
    ReadyQuestionFirst = 57,
    ReadyMenuGreeting = 58,
    ReadyQuestionFirstAnswer = 59,
    ReadyQuestionSecond = 60,
    ReadyQuestionLast = 62,
    ReadyAlliance = 64,
    ReadyAllianceMade = 65,
    AcceptRebuild = 66,
    RebuildBegins = 67,
    FirstAlliedGreeting = 68,
    AlliedGreeting = 69,
    AskOfTheAge = 70,
    TheAge = 71,
    TheAgeAgain = 72,
    AskOfTheShip = 73,
    TheShip = 74,
    LeaveAllied = 75,
    AlliedFarewell = 76,
    LeaveAwake = 77,
    AwakeFarewell = 78,
};

// Highest stored visit count. With DormantGreeting at 1 it keeps the greeting within 1 to 4, just
// short of AskWhoSleeps.
constexpr int kVisitTop = 3;
// Topics run 0, 1, 2 for phrases 7, 9 and 11; a stored 3 means the whole story has been told.
constexpr int kTopicDone = 3;
constexpr int kDormantMap = 1;
constexpr int kFadeToNormal = 3;
constexpr int kWakingTicks = 1680;

// The entries take up frames 12 to 84 without gap or overlap, each starting where the one before
// ends: 12 + 5 = 17, and the last covers 61 to 84. Frames 1 to 11 belong to kTalk, so changing a
// frame count here means moving every later range along with the art.
constexpr std::array<CommAnimation, 6> kAmbient{{
    // The light creeps along the three ridges of the crest, one after another.
    {.firstFrame = 12,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    {.firstFrame = 17,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    {.firstFrame = 22,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The great lids close and open again, slowly, as an age passes.
    {.firstFrame = 27,
     .frameCount = 20,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The sleeper's breath swells the throat sac.
    {.firstFrame = 47,
     .frameCount = 14,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // A long tendril of the shield lattice unfurls behind the head.
    {.firstFrame = 61,
     .frameCount = 24,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 11, .frameDelay = 14, .restartDelay = 14};

// Where the rebuilt flagship waits: in orbit of Earth, beside Halyard Station.
constexpr std::uint32_t kUnlimitedResources = 1000000;
constexpr Point kHomeSystemPosition{-725, 597};
constexpr std::uint16_t kFacingUp = 1;
constexpr std::uint16_t kEarthView = 3;
// The two view positions differ in x alone; RebuildFlagship picks one by whether the ship keeps
// some of its old modules.
constexpr Point kViewWithoutOldModules{86, 113};
constexpr Point kViewWithOldModules{121, 113};
constexpr std::uint32_t kRefitFuel = 1000;
constexpr std::size_t kLanderPrice = 0;
constexpr std::size_t kStorageBayPrice = static_cast<std::size_t>(FlagshipModule::StorageBay);

using enum FlagshipModule;
// Ten modules in slot order, copied over the front of the flagship. The slot array must hold at
// least this many, and whatever lies beyond the tenth slot is left as it was.
constexpr std::array kSylloxModules{SylloxVaneFore, SylloxVaneAft, SylloxConduit,  SylloxLattice, BombHousing,
                                    SylloxLattice,  SylloxConduit, SylloxVaneFore, SylloxVaneAft, SylloxCore};

// Declared ahead because the menus hand these out as reply handlers, or call them, before their
// definitions. A menu given phrase 0 is being entered afresh rather than answering a reply.
void SylloxFarewell(std::uint16_t phrase);
void SylloxDormantMenu(std::uint16_t phrase);
void SylloxHelpMenu(std::uint16_t phrase);
void SylloxReadyMenu(std::uint16_t phrase);

bool Allied() {
    return RaceAllied(Race::Syllox);
}

void MakeAllies() {
    RaceFleetOp(Race::Syllox, FleetOp::Ally);
}

bool Has(StateField field) {
    return GetState(field) != 0;
}

bool ReadyForTheRefit() {
    // Both must be aboard at the time of the call. The result chooses between the ready menu,
    // which leads to the rebuild, and the help menu, which tells how to get what is lacking.
    return Has(State::TalkingPetAboard) && Has(State::BombAboard);
}

void UseColorMap(int entry) {
    // The field is overwritten with the chosen entry, so a second call in the same conversation
    // would start from that entry and not from the original table. Without colour maps nothing
    // happens.
    if (ActiveConversation.colormaps != nullptr)
        ActiveConversation.colormaps = StringEntry_AtIndex(ActiveConversation.colormaps, entry);
}

/// Gives the phrase of this call and counts it, up to the last.
std::uint16_t CountVisit(std::uint16_t first) {
    const int visits = GetState(State::SylloxVisits);
    // The old count picks the phrase and the new one is capped. With first = 1, a count of 0 gives
    // phrase 1 and stores 1; a count of 3 gives phrase 4 and stores 3 again, so later calls repeat
    // phrase 4.
    SetState(State::SylloxVisits, std::min(visits + 1, kVisitTop));
    return static_cast<std::uint16_t>(first + visits);
}

// Answers the chosen question, then builds the list of replies anew. It is entered from the
// dormant menu with AskAboutShields and from its own replies with the others.
void SylloxQuestionMenu(std::uint16_t phrase) {
    switch (phrase) {
    case AskAboutShields:
        SayPhrase(ShieldsAnswer);
        break;
    case AskForHelp:
        SayPhrase(HelpHeard);
        // Besides being answered, the plea for help is recorded in the game state, unlike the
        // questions below it.
        SetState(State::FlagshipRefit, kRefitOffered);
        DisablePhrase(AskForHelp);
        break;
    case AskAboutPet:
    case AskAboutBomb:
    case AskAboutSunDevice:
    case AskAboutStronghold:
        // Relies on each answer being numbered one above its question: 21 is answered by 22.
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    // A question is offered if the captain has what it concerns and it has not been asked yet. The
    // plea for help needs nothing, hence the constant true.
    const std::array<std::pair<std::uint16_t, bool>, 5> questions{{
        {AskForHelp, true},
        {AskAboutPet, Has(State::TalkingPetAboard)},
        {AskAboutBomb, Has(State::BombAboard)},
        {AskAboutSunDevice, Has(State::SunDeviceAboard)},
        {AskAboutStronghold, Has(State::StrongholdFound)},
    }};
    bool anyOffered = false;
    for (const auto& [question, known] : questions) {
        if (known && PhraseEnabled(question)) {
            OfferReply(question, SylloxQuestionMenu);
            anyOffered = true;
        }
    }
    OfferReply(BackToDormant, SylloxDormantMenu);
    // With nothing left to ask, the way into this menu is closed, so the dormant menu stops
    // offering it. BackToDormant was offered above regardless, so the captain can still get out.
    if (!anyOffered)
        DisablePhrase(AskAboutShields);
}

void SylloxDormantMenu(std::uint16_t phrase) {
    if (phrase == AskWhoSleeps) {
        SayPhrase(WhoSleeps);
        DisablePhrase(AskWhoSleeps);
    } else if (phrase >= TopicFirst && phrase <= TopicLast) {
        SayPhrase(phrase + 1);
        // Stores how many steps have been told. Phrase 9 gives (9 - 7) / 2 + 1 = 2, and the next
        // pass offers 7 + 2 * 2 = 11. After 11 the value is 3 and no further step is offered.
        // Being game state, it lets the story resume at the next call.
        SetState(State::SylloxTopic, (phrase - TopicFirst) / 2 + 1);
    } else if (phrase == BackToDormant) {
        SayPhrase(BackAnswer);
    }
    const int topic = GetState(State::SylloxTopic);
    if (topic < kTopicDone)
        OfferReply(static_cast<std::uint16_t>(TopicFirst + 2 * topic), SylloxDormantMenu);
    OfferIfEnabled(AskWhoSleeps, SylloxDormantMenu);
    OfferIfEnabled(AskAboutShields, SylloxQuestionMenu);
    OfferReply(LeaveDormant, SylloxFarewell);
}

/// What they make of the captain's deeds, one line for each.
void Appraise() {
    SayPhrase(Appraisal);
    if (!Has(State::StrongholdFound)) {
        SayPhrase(StrongholdUnknown);
        // Being told of the stronghold counts as finding it. The flag is set after the test, so
        // this appraisal says the unknown line and a later check finds it known.
        SetState(State::StrongholdFound, 1);
    } else {
        SayPhrase(StrongholdKnown);
    }
    SayPhrase(Has(State::TalkingPetAboard) ? PetFreed : PetStillCaged);
    SayPhrase(Has(State::BombAboard) ? BombWon : BombStillThere);
}

// Runs twice in an awakening. The first pass, from an introduction reply or directly with 0,
// announces that they are awake and offers three replies. Those come back here with 37 to 39, and
// whichever was chosen leads to the same appraisal and then to a menu.
void SylloxAwakening(std::uint16_t phrase) {
    if (phrase >= AppraisalReplyFirst && phrase <= AppraisalReplyLast) {
        Appraise();
        return ReadyForTheRefit() ? SylloxReadyMenu(0) : SylloxHelpMenu(0);
    }
    SayPhrase(AwakeNow);
    TalkUntilPhrase(kAllPages);
    // The waking is over once this is said; SylloxAwake, set in GreetAwakening, steers later calls
    // instead.
    SetState(State::SylloxWaking, 0);
    for (std::uint16_t reply = AppraisalReplyFirst; reply <= AppraisalReplyLast; ++reply)
        OfferReply(reply, SylloxAwakening);
}

void SylloxHelpMenu(std::uint16_t phrase) {
    switch (phrase) {
    case 0:
        SayPhrase(HelpGreeting);
        break;
    case AskAlliance:
    case AskHowToBomb:
    case AskHowToPet:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    case OfferAlliance:
        SayPhrase(AllianceMade);
        MakeAllies();
        break;
    default:
        break;
    }
    // Accepting the offer makes Allied() true before this test, so the same pass already replaces
    // the offer with the question about the alliance.
    if (!Allied())
        OfferReply(OfferAlliance, SylloxHelpMenu);
    else if (PhraseEnabled(AskAlliance))
        OfferReply(AskAlliance, SylloxHelpMenu);
    // Advice is dropped once its object is aboard, even if it was never asked for.
    if (PhraseEnabled(AskHowToBomb) && !Has(State::BombAboard))
        OfferReply(AskHowToBomb, SylloxHelpMenu);
    if (PhraseEnabled(AskHowToPet) && !Has(State::TalkingPetAboard))
        OfferReply(AskHowToPet, SylloxHelpMenu);
    OfferReply(LeaveAwake, SylloxFarewell);
}

void SylloxReadyMenu(std::uint16_t phrase) {
    switch (phrase) {
    case 0:
        SayPhrase(ReadyMenuGreeting);
        break;
    case ReadyQuestionFirst:
    case ReadyQuestionSecond:
    case ReadyQuestionLast:
        // The greeting of this menu lies between the first question and its answer.
        SayPhrase(phrase == ReadyQuestionFirst ? ReadyQuestionFirstAnswer : phrase + 1);
        DisablePhrase(phrase);
        break;
    case ReadyAlliance:
        SayPhrase(ReadyAllianceMade);
        MakeAllies();
        break;
    default:
        break;
    }
    // Stops at the first question still enabled, so the three are put one at a time and in order:
    // 60 appears after 57 has been answered.
    for (const std::uint16_t question : {ReadyQuestionFirst, ReadyQuestionSecond, ReadyQuestionLast}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, SylloxReadyMenu);
            break;
        }
    }
    if (!Allied())
        OfferReply(ReadyAlliance, SylloxReadyMenu);
    // No parting reply is offered here: the one way out of this menu is to accept, which runs
    // RebuildFlagship.
    OfferReply(AcceptRebuild, SylloxFarewell);
}

void SylloxAlliedMenu(std::uint16_t phrase) {
    if (phrase == AskOfTheAge) {
        // RebuildFlagship resets SylloxTopic, so here it no longer counts story steps but marks
        // whether the age has been explained since the rebuild. Later conversations get the
        // shorter route to TheAgeAgain.
        if (GetState(State::SylloxTopic) == 0) {
            SayPhrase(TheAge);
            SetState(State::SylloxTopic, 1);
        } else {
            SayPhrase(TheAgeAgain);
        }
        DisablePhrase(AskOfTheAge);
    } else if (phrase == AskOfTheShip) {
        SayPhrase(TheShip);
        DisablePhrase(AskOfTheShip);
    }
    for (const std::uint16_t question : {AskOfTheAge, AskOfTheShip}) {
        OfferIfEnabled(question, SylloxAlliedMenu);
    }
    OfferReply(LeaveAllied, SylloxFarewell);
}

/// Slides the fitted modules towards the last slots, keeping their order.
void PackModulesAft(std::array<FlagshipModule, kModuleSlotCount>& slots) {
    // Works in place from the back. The write position never gets ahead of the read position, so
    // no module is overwritten before it is read. Slots A, empty, B, empty become empty, empty, A,
    // B, the final fill clearing the stale copies in front.
    auto next = slots.rbegin();
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        if (*slot != EmptyModuleSlot)
            *next++ = *slot;
    }
    std::fill(next, slots.rend(), EmptyModuleSlot);
}

void FitSylloxHull(FlagshipRecord& flagship) {
    // Overwrites the first ten module slots without looking at them. Modules worth keeping must be
    // moved aft beforehand, and all drive and jet slots end up filled.
    std::copy(kSylloxModules.begin(), kSylloxModules.end(), flagship.moduleSlots.begin());
    flagship.driveSlots.fill(DriveUnit);
    flagship.jetSlots.fill(JetUnit);
}

/// The Syllox carry the flagship to Earth and rebuild it around the bomb. A ship that has not yet joined the
/// starbase keeps the last six of its own modules; one that has comes with its hold and crew quarters stripped.
void RebuildFlagship() {
    MakeAllies();
    // The dormant counts are cleared for reuse: zero visits brings the first allied greeting, and
    // topic zero the first telling of the age.
    SetState(State::SylloxVisits, 0);
    SetState(State::SylloxTopic, 0);
    // From now on SylloxGreeting takes the allied branch, before it looks at the waking flags or
    // at what is aboard.
    SetState(State::FlagshipRefit, kRefitUnderWay);
    // The bomb is now part of the hull, as the BombHousing module, and no longer a carried item.
    SetState(State::BombAboard, 0);

    FlagshipRecord& flagship = GameState.flagship;
    const DisplayPoint home = UniverseToDisplay(kHomeStarPoint);
    flagship.x = home.x;
    flagship.y = home.y;
    flagship.resourceUnits = kUnlimitedResources;
    flagship.landers = 0;

    GlobalGameRecord& global = GameState.global;
    global.modulePrices[kLanderPrice] = 0;
    global.location.savedFacing = kFacingUp;
    global.location.savedPlanet = kEarthView;
    global.location.savedOrbit = 0;
    global.location.systemPosition = kHomeSystemPosition;

    if (Has(State::AllianceFounded)) {
        global.location.displayPosition = kViewWithoutOldModules;
        global.modulePrices[kStorageBayPrice] = 0;
        flagship.minerals.fill(0);
        // Clearing every slot first leaves the ten Syllox modules as the only ones. Minerals and
        // cargoTotal are likewise emptied together so that the total agrees with the hold.
        flagship.moduleSlots.fill(EmptyModuleSlot);
        FitSylloxHull(flagship);
        flagship.crew = 0;
        flagship.cargoTotal = 0;
        flagship.fuel = kRefitFuel;
    } else {
        // Must come before the hull is fitted, which overwrites the front ten slots. A ship with
        // eight modules keeps its last six and loses the two foremost. Crew, fuel and minerals are
        // untouched in this branch.
        PackModulesAft(flagship.moduleSlots);
        FitSylloxHull(flagship);
        global.location.displayPosition = kViewWithOldModules;
    }
}

// Shared end of every menu. It speaks the parting line that matches the reply and offers nothing
// more; accepting the rebuild also changes the ship and the game state here.
void SylloxFarewell(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case LeaveAwake:
        SayPhrase(AwakeFarewell);
        break;
    case LeaveDormant:
        SayPhrase(DormantFarewell);
        break;
    case LeaveAllied:
        SayPhrase(AlliedFarewell);
        break;
    case AcceptRebuild:
        SayPhrase(RebuildBegins);
        RebuildFlagship();
        break;
    default:
        break;
    }
}

void GreetAllied() {
    if (GetState(State::SylloxVisits) == 0) {
        SayPhrase(FirstAlliedGreeting);
        SetState(State::SylloxVisits, 1);
    } else {
        SayPhrase(AlliedGreeting);
    }
    SylloxAlliedMenu(0);
}

void GreetAwakening() {
    SetCommTransition(kFadeToNormal, kWakingTicks);
    SayPhrase(Waking);
    // A count of zero means the captain never called while they slept, so they ask who it is.
    // Otherwise the introductions are skipped and the awakening proceeds at once.
    if (GetState(State::SylloxVisits) == 0) {
        SayPhrase(WhoCalls);
        // Builds a single reply from three phrases with the commander's and the ship's names
        // worked in; the last piece takes no name. The finished text is shown in place of the
        // plain Introduce phrase.
        JoinPhrases(shared_phrase_buf, {{Introduce, GameState.flagship.commanderName.data()},
                                        {IntroduceMiddle, GameState.flagship.shipName.data()},
                                        {IntroduceEnd, nullptr}});
        OfferReply(Introduce, SylloxAwakening, shared_phrase_buf);
        OfferReply(AskWhatYouAre, SylloxAwakening);
        OfferReply(GreetThem, SylloxAwakening);
    } else {
        SylloxAwakening(0);
    }
    // Cleared after the test above has used it.
    SetState(State::SylloxVisits, 0);
    SetState(State::SylloxAwake, 1);
}

void SylloxGreeting() {
    // The tests run from the latest stage of the story to the earliest, and the order matters:
    // SylloxAwake stays set after the rebuild, so without this check first an allied captain would
    // get the help menu again.
    if (GetState(State::FlagshipRefit) >= kRefitUnderWay)
        return GreetAllied();
    if (!Has(State::SylloxAwake) && !Has(State::SylloxWaking)) {
        UseColorMap(kDormantMap);
        SayPhrase(CountVisit(DormantGreeting));
        return SylloxDormantMenu(0);
    }
    // Not awake, yet past the dormant test, so SylloxWaking must be set.
    if (!Has(State::SylloxAwake))
        return GreetAwakening();
    if (ReadyForTheRefit()) {
        // The ready menu adds its own greeting, so both lines are spoken on this path.
        SayPhrase(ReadyGreeting);
        SylloxReadyMenu(0);
    } else {
        SylloxHelpMenu(0);
    }
}

} // namespace

// Fills in the caller's descriptor and returns a pointer to that same object. Nothing is said
// here; the conversation itself starts when greeting is called.
ConversationDescriptor* PrepareSylloxConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = SylloxGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    // Writes the first six ambient entries and leaves any others alone; ambientCount is set from
    // the same array, so the two agree.
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = {};
    descriptor.talk = kTalk;
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
