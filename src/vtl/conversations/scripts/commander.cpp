// Commander Aster Vane of Halyard Station, before she has accepted the captain: the dark station, its power, the
// free supplies, the briefing and, on the return from the ambush, the naming of the alliance.

#include <array>

#include "graphics/color_map.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_panel.h"

namespace {

// Runs one talk as a chain of menus: a handler receives the number of the chosen reply, says the
// answer and offers the next replies, each tied to the handler that will take it. The greeting
// picks the way in from saved state bits, so a later visit resumes where the story stands, and
// passes 0 to a menu that no reply has led to. Most branches end in the final handler, which says
// the parting words and records what the talk has settled. Runs of phrase numbers are used in
// arithmetic, so their order and spacing must hold.
enum Phrase : std::uint16_t {
    GoAndBringRadioactives = 1,
    FuelGiven = 2,
    FuelGivenAgain = 3,
    FirstHail = 4,
    StillDark = 5,
    LanderGivenAgain = 6,
    YouMissedTheWar = 7,
    WhatHappened = 8,
    RadioactivesWanted = 9,
    WhatPowerGives = 10,
    LanderGiven = 11,
    NameIt = 12,
    FirstNameTaken = 13, ///< And the two after it.
    OwnNameTaken = 16,
    OwnNameTakenEnd = 17,
    PowerReturns = 18,
    LightsOn = 19,
    NotTheOnlyOne = 20,
    HomeIsShielded = 21,
    WhoIAm = 22,
    NineOfUs = 23,
    TheOldBase = 24,
    ComeBackLater = 25,
    TheEnclosure = 26,
    TheNexari = 27,
    TheTerm = 28,
    WhatIsNext = 29,
    EarnMyTrust = 30,
    TheOtherPeoples = 31,
    MindTheFuel = 32,
    StationLit = 33,
    GoCarefully = 34,
    YouCameBack = 35,
    LeaveBriefed = 36,
    TheBriefing = 37,
    ListenToEveryone = 38,
    NotTheStrongholdYet = 39,
    TheWar = 40,
    WarAnswers = 41, ///< And the two after it, for the three questions about the war.
    IHeardYou = 44,
    Accepted = 45,
    AcceptedTired = 46,
    AcceptedDoubt = 47,
    UntilThen = 48,
    EarnTheName = 49,

    // From here to 98 the phrases are the captain's replies; the others are spoken by the
    // commander. No phrase is numbered 0, which leaves 0 free to mean that no reply was chosen.
    ReplyTired = 50,
    ReplyDoubt = 51,
    ReplyReady = 52,
    ReplyWhereToSearch = 53,
    ReplyLeaveDark = 54,
    ReplyGivePower = 55,
    ReplyWhatFuel = 56,
    ReplyWhatFor = 57,
    ReplyHail = 58,
    ReplyHailEnd = 59,
    ReplyWhatHappened = 60,
    ReplyGoHome = 61,
    ReplyNoWayHome = 62,
    ReplyFamilies = 63,
    ReplyIntroduce = 64,
    ReplyIntroduceMiddle = 65,
    ReplyIntroduceEnd = 66,
    ReplyHowMany = 67,
    ReplyAnythingToUse = 69,
    ReplyLeaveFirst = 70,
    ReplyWhyShield = 71,
    ReplySafeFromWhom = 72,
    ReplyHowLong = 73,
    ReplyWhoReally = 74,
    ReplyWhatNext = 75,
    ReplyOtherPeoples = 76,
    ReplyLeaveLit = 77,
    ReplyOtherPeoplesAgain = 78,
    ReplyLeaveBriefed = 79,
    ReplyWhatToDo = 80,
    ReplyWhomToTrust = 81,
    ReplyUnderstood = 82,
    ReplyWhereVelgor = 83,
    ReplyFirstName = 84, ///< The alliance's names, as FormatAllianceName reads them from here.
    ReplyOwnName = 87,
    ReplyOwnNameEnd = 88,
    ReplyNoLander = 89,
    ReplyLanderLost = 90,
    ReplyFuelDark = 91,
    ReplyFuelLit = 92,
    ReplyFuelAgain = 93,
    ReplyTheWar = 94,
    ReplyWarFirst = 95, ///< And the two after it.
    ReplyGoodbye = 98,
    OwnNameVain = 99,          ///< Goes on with the page of the name.
    StrongboxNext = 100,       ///< What is next, once the strongbox is aboard.
    StrongboxAboardDark = 101, ///< The old base asked about, once the strongbox is aboard.
};

/// The element class that relights the reactor.
constexpr std::size_t kReactorFuelClass = 6;
constexpr int kFreeLanderCrew = 4;
constexpr int kFreeFuel = 500;
// Free fuel is offered strictly below this amount: 199 brings the offer, 200 does not.
constexpr std::uint32_t kFuelWanted = 200;
// Index of the flicker in kAmbient and so in the descriptor's copy of it; reordering that array
// without changing this would switch off another animation when the power returns.
constexpr int kFlickerAnimation = 2;
constexpr int kPoweredMap = 0;
constexpr int kUnpoweredMap = 1;
constexpr int kPowerUpTicks = 420;

constexpr std::array<CommAnimation, 3> kAmbient{{
    // The eyes blink now and then.
    {.firstFrame = 1,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 56,
     .restartDelayRandom = 6720},
    // The console's sensor trace sweeps its readout.
    {.firstFrame = 10,
     .frameCount = 30,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 21,
     .restartDelay = 1680},
    // The reserve lights flicker until the reactor burns.
    {.firstFrame = 1,
     .frameCount = 3,
     .flags = CommAnimFlag::Random | CommAnimFlag::ColorMap,
     .frameDelayRandom = 28,
     .restartDelayRandom = 56},
}};
constexpr CommAnimation kTalk{.firstFrame = 4,
                              .frameCount = 6,
                              .frameDelay = 84,
                              .frameDelayRandom = 56,
                              .restartDelay = 98,
                              .restartDelayRandom = 70};

// Declared ahead because the menus hand one another out as reply handlers before they are defined.
void CommanderQuestionMenu(std::uint16_t phrase);
void CommanderMenu(std::uint16_t phrase);
void CommanderBriefing(std::uint16_t phrase);
void CommanderFinal(std::uint16_t phrase);

// Any amount above zero counts. With it aboard, a talk at the dark station turns to the power menu
// and the free supplies are not offered.
bool HasReactorFuel() {
    return GameState.flagship.minerals[kReactorFuelClass] > 0;
}

// Changes the active conversation's map pointer; a conversation without colour maps is left as it
// is.
void UseColorMap(int entry) {
    if (ActiveConversation.colormaps != nullptr)
        ActiveConversation.colormaps = StringEntry_AtIndex(ActiveConversation.colormaps, entry);
}

// Offers only what is lacking, and sends the reply back to the menu that called, which must pass
// it on to GiveSupplies. The state bits choose between a first request and a repeated one; they
// never bar a further gift. The lander also depends on how far the refit has gone.
void OfferSupplies(ReplyHandler handler, bool lit) {
    if (GameState.flagship.landers == 0 && GetState(State::FlagshipRefit) < kRefitUnderWay)
        OfferReply(GetState(State::FreeLanderGiven) == 0 ? ReplyNoLander : ReplyLanderLost, handler);
    if (GameState.flagship.fuel < kFuelWanted) {
        // Only the first request for fuel has separate wordings for the dark and the lit station.
        const std::uint16_t first = lit ? ReplyFuelLit : ReplyFuelDark;
        // The cast keeps both arms of the conditional std::uint16_t; mixed with the bare
        // enumerator, the result would be promoted to int.
        OfferReply(GetState(State::FreeFuelGiven) == 0 ? first : std::uint16_t{ReplyFuelAgain}, handler);
    }
}

/// Hands over a lander or fuel when the reply asks for one; false for any other reply.
bool GiveSupplies(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyNoLander:
    case ReplyLanderLost: {
        SayPhrase(phrase == ReplyNoLander ? LanderGiven : LanderGivenAgain);
        // Only the first gift sets the bit. From then on an empty lander bay brings up
        // ReplyLanderLost, which is answered with LanderGivenAgain.
        if (phrase == ReplyNoLander)
            SetState(State::FreeLanderGiven, 1);
        // The lock covers the count and its redrawing together, and is released at the end of the
        // case. The braces around the case are needed, since a jump to a later label may not pass
        // over the guard's initialisation.
        MutexGuard graphics{GraphicsMutex};
        ++GameState.flagship.landers;
        DrawLanderCount();
        UpdateFlagshipGauges(kFreeLanderCrew, 0, 0);
        return true;
    }
    case ReplyFuelDark:
    case ReplyFuelLit:
    case ReplyFuelAgain: {
        SayPhrase(phrase == ReplyFuelAgain ? FuelGivenAgain : FuelGiven);
        if (phrase != ReplyFuelAgain)
            SetState(State::FreeFuelGiven, 1);
        MutexGuard graphics{GraphicsMutex};
        UpdateFlagshipGauges(0, kFreeFuel, 0);
        return true;
    }
    default:
        return false;
    }
}

void CommanderPowerMenu(std::uint16_t phrase);

void OfferPowerMenu() {
    // None of these three leaves the talk: the two questions come back to this same menu, and
    // giving the power goes on to the introductions.
    OfferReply(ReplyGivePower, CommanderPowerMenu);
    OfferReply(ReplyWhatFuel, CommanderPowerMenu);
    OfferReply(ReplyWhatFor, CommanderPowerMenu);
}

// Both phrases are queued first, then played in two parts, so that the lights change between them:
// the first is spoken in the dark, the map starts to change, and the rest follows. The talk then
// goes on without a new greeting.
void RestorePower() {
    SetState(State::StarbasePowered, 1);
    SayPhrase(PowerReturns);
    SayPhrase(LightsOn);
    TalkUntilPhrase(1);
    {
        // The inner block gives the graphics lock back before the talk resumes. The flicker is
        // disabled before the transform starts, so that the two do not both work on the colours.
        MutexGuard graphics{GraphicsMutex};
        ActiveConversation.ambient[kFlickerAnimation].set(CommAnimFlag::Disabled);
        CMap_StartTransform(CMap_DataOf(StringEntry_AtIndex(ActiveConversation.colormaps, kPoweredMap)), kPowerUpTicks);
    }
    TalkUntilPhrase(kAllPages);
    CommanderQuestionMenu(0);
}

void CommanderPowerMenu(std::uint16_t phrase) {
    // Returns at once because RestorePower has already offered the next menu; falling through
    // would add the power replies to it.
    if (phrase == ReplyGivePower)
        return RestorePower();
    if (phrase == ReplyWhatFuel)
        SayPhrase(RadioactivesWanted);
    else if (phrase == ReplyWhatFor)
        SayPhrase(WhatPowerGives);
    OfferPowerMenu();
}

/// The old base on the Moon, or, once its strongbox is aboard, what becomes of that.
void SayWhereToSearch() {
    SayPhrase(GetState(State::MoonbaseTaken) == 0 ? TheOldBase : StrongboxAboardDark);
}

void CommanderSupplyMenu(std::uint16_t phrase) {
    // GiveSupplies comes first because it both tests the reply and carries it out. With 0, from
    // the greeting, nothing is said here and only the offers follow.
    if (!GiveSupplies(phrase) && phrase == ReplyWhereToSearch) {
        SayWhereToSearch();
        DisablePhrase(ReplyWhereToSearch);
    }
    OfferSupplies(CommanderSupplyMenu, false);
    OfferReply(ReplyLeaveDark, CommanderFinal);
    OfferIfEnabled(ReplyWhereToSearch, CommanderSupplyMenu);
}

void CommanderFirstMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyHail:
        SayPhrase(YouMissedTheWar);
        break;
    case ReplyWhatHappened:
        SayPhrase(WhatHappened);
        // Without reactor fuel this answer narrows the talk to two replies for one step; either of
        // them leads back here and on to the supplies.
        if (!HasReactorFuel()) {
            OfferReply(ReplyNoWayHome, CommanderFirstMenu);
            OfferReply(ReplyFamilies, CommanderFirstMenu);
            return;
        }
        break;
    case ReplyGoHome:
    case ReplyNoWayHome:
        SayPhrase(HomeIsShielded);
        break;
    case ReplyFamilies:
        SayPhrase(NotTheOnlyOne);
        break;
    case ReplyAnythingToUse:
        SayWhereToSearch();
        DisablePhrase(ReplyAnythingToUse);
        break;
    default:
        // The result can be ignored: every other reply tied to this handler has a case above.
        GiveSupplies(phrase);
        break;
    }
    // Tested after the answer, so whichever reply was chosen, a captain carrying the fuel goes on
    // to the power menu.
    if (HasReactorFuel())
        return OfferPowerMenu();
    OfferSupplies(CommanderFirstMenu, false);
    OfferReply(ReplyLeaveFirst, CommanderFinal);
    OfferIfEnabled(ReplyAnythingToUse, CommanderFirstMenu);
}

// Both handlers recognise ReplyWhatNext, so either can take the reply directly and open with its
// own answer.
ReplyHandler MenuAfterQuestions() {
    return GetState(State::MoonbaseTaken) == 0 ? CommanderMenu : CommanderBriefing;
}

/// Introductions, and the way on to the next menu.
void OfferGroupA() {
    // A chain of one reply at a time: each question is disabled once answered, which uncovers the
    // next, and the way on appears only after both.
    if (PhraseEnabled(ReplyIntroduce)) {
        JoinPhrases(shared_phrase_buf, {{ReplyIntroduce, GameState.flagship.commanderName.data()},
                                        {ReplyIntroduceMiddle, GameState.flagship.shipName.data()},
                                        {ReplyIntroduceEnd, nullptr}});
        OfferReply(ReplyIntroduce, CommanderQuestionMenu, shared_phrase_buf);
    } else if (PhraseEnabled(ReplyWhoReally)) {
        OfferReply(ReplyWhoReally, CommanderQuestionMenu);
    } else {
        OfferReply(ReplyWhatNext, MenuAfterQuestions());
    }
}

/// The questions about the war, one at a time.
void OfferGroupB() {
    // The first question still enabled is offered alone. When all four are used up, the war itself
    // takes their place.
    for (const std::uint16_t question : {ReplyHowMany, ReplyWhyShield, ReplySafeFromWhom, ReplyHowLong}) {
        if (PhraseEnabled(question))
            return OfferReply(question, CommanderQuestionMenu);
    }
    OfferIfEnabled(ReplyTheWar, CommanderQuestionMenu);
}

void CommanderQuestionMenu(std::uint16_t phrase) {
    constexpr std::array kAnswers{std::pair{ReplyIntroduce, WhoIAm},       std::pair{ReplyWhoReally, EarnMyTrust},
                                  std::pair{ReplyHowMany, NineOfUs},       std::pair{ReplyWhyShield, TheEnclosure},
                                  std::pair{ReplySafeFromWhom, TheNexari}, std::pair{ReplyHowLong, TheTerm}};
    // Keeps the thread of the talk: after one of the four group B questions, its successor heads
    // the menu. ReplyHowMany, for example, is answered with NineOfUs and disabled, and
    // ReplyWhyShield is then offered first.
    bool groupBFirst = false;
    for (const auto& [question, answer] : kAnswers) {
        if (phrase == question) {
            SayPhrase(answer);
            DisablePhrase(question);
            groupBFirst = question != ReplyIntroduce && question != ReplyWhoReally;
        }
    }
    if (phrase == ReplyTheWar) {
        SayPhrase(TheWar);
        DisablePhrase(ReplyTheWar);
        // The three questions stand alone in this menu. Choosing one returns to the usual groups,
        // where ReplyTheWar is now disabled, so the other two are not offered again.
        for (int i = 0; i < 3; ++i)
            OfferReply(static_cast<std::uint16_t>(ReplyWarFirst + i), CommanderQuestionMenu);
        return;
    }
    if (phrase >= ReplyWarFirst && phrase < ReplyWarFirst + 3)
        SayPhrase(WarAnswers + (phrase - ReplyWarFirst));
    if (groupBFirst) {
        OfferGroupB();
        OfferGroupA();
    } else {
        OfferGroupA();
        OfferGroupB();
    }
}

void CommanderMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        SayPhrase(StationLit);
    } else if (phrase == ReplyWhatNext) {
        SayPhrase(WhatIsNext);
    } else if (phrase == ReplyOtherPeoples || phrase == ReplyOtherPeoplesAgain) {
        // The saved bit, not the wording of the reply, chooses the answer, so the full account is
        // given once even across visits.
        if (GetState(State::OtherPeoplesAsked) == 0) {
            SayPhrase(TheOtherPeoples);
            SetState(State::OtherPeoplesAsked, 1);
        } else {
            SayPhrase(IHeardYou);
        }
    } else {
        GiveSupplies(phrase);
    }
    OfferSupplies(CommanderMenu, true);
    OfferReply(GetState(State::CommanderSentAway) == 0 ? ReplyLeaveLit : ReplyGoodbye, CommanderFinal);
    OfferReply(GetState(State::OtherPeoplesAsked) == 0 ? ReplyOtherPeoples : ReplyOtherPeoplesAgain, CommanderMenu);
}

void CommanderBriefing(std::uint16_t phrase) {
    // All three replies offered here end in CommanderFinal and set the ambush, as does leaving
    // without asking.
    if (phrase == ReplyWhatToDo) {
        SayPhrase(TheBriefing);
        OfferReply(ReplyWhomToTrust, CommanderFinal);
        OfferReply(ReplyUnderstood, CommanderFinal);
        OfferReply(ReplyWhereVelgor, CommanderFinal);
        return;
    }
    SayPhrase(phrase == ReplyWhatNext ? StrongboxNext : StationLit);
    OfferReply(ReplyLeaveBriefed, CommanderFinal);
    OfferReply(ReplyWhatToDo, CommanderBriefing);
}

void OfferAllianceNames() {
    // ReplyFirstName plus this count must equal ReplyOwnName, so that the replies 84 to 86 stand
    // for the names 0 to 2 and 87 for the commander's own.
    for (int i = 0; i < kAllianceNameWithCommander; ++i)
        OfferReply(static_cast<std::uint16_t>(ReplyFirstName + i), CommanderFinal);
    JoinPhrases(shared_phrase_buf,
                {{ReplyOwnName, GameState.flagship.commanderName.data()}, {ReplyOwnNameEnd, nullptr}});
    OfferReply(ReplyOwnName, CommanderFinal, shared_phrase_buf);
}

/// The alliance takes the name chosen: one of those offered, or one with the commander's own.
void NameTheAlliance(std::uint16_t phrase) {
    if (phrase == ReplyOwnName) {
        // The name and its sentence share a page: the appended end makes her remark go on with it.
        SayPhrase(OwnNameTaken);
        SayPhrase(kCommanderNamePhrase);
        AppendPhrase(OwnNameTakenEnd);
        SayPhrase(OwnNameVain);
        SayPhrase(EarnTheName);
        SetState(State::AllianceName, kAllianceNameWithCommander);
    } else if (phrase >= ReplyFirstName && phrase < ReplyOwnName) {
        // One offset serves both the remark and the saved name: reply 85 gives phrase 14 and name
        // 1.
        SayPhrase(FirstNameTaken + (phrase - ReplyFirstName));
        SayPhrase(EarnTheName);
        SetState(State::AllianceName, phrase - ReplyFirstName);
    }
}

void CommanderFinal(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyLeaveFirst:
        SayPhrase(ComeBackLater);
        break;
    case ReplyLeaveDark:
        SayPhrase(GoAndBringRadioactives);
        break;
    case ReplyGoodbye:
        SayPhrase(UntilThen);
        break;
    case ReplyLeaveLit:
        SayPhrase(MindTheFuel);
        SetState(State::CommanderSentAway, 1);
        break;
    case ReplyLeaveBriefed:
    case ReplyUnderstood:
    case ReplyWhomToTrust:
    case ReplyWhereVelgor:
        if (phrase == ReplyLeaveBriefed)
            SayPhrase(LeaveBriefed);
        else if (phrase == ReplyWhomToTrust)
            SayPhrase(ListenToEveryone);
        else if (phrase == ReplyWhereVelgor)
            SayPhrase(NotTheStrongholdYet);
        if (phrase != ReplyLeaveBriefed)
            SayPhrase(GoCarefully);
        // The next greeting looks for this bit and opens with the return from the ambush.
        SetState(State::ZuvenneAmbush, 1);
        break;
    case ReplyReady:
    case ReplyTired:
    case ReplyDoubt:
        SayPhrase(phrase == ReplyReady ? Accepted : phrase == ReplyTired ? AcceptedTired : AcceptedDoubt);
        SayPhrase(NameIt);
        // Cleared as the alliance is founded, or the greeting would play the return again. The
        // names offered next come back to this handler and reach the default case.
        SetState(State::ZuvenneAmbush, 0);
        SetState(State::AllianceFounded, 1);
        return OfferAllianceNames();
    default:
        NameTheAlliance(phrase);
        break;
    }
}

void CommanderGreeting() {
    // Must be tested first: the station has been greeted and powered by now, so a later branch
    // would otherwise take the talk.
    if (GetState(State::ZuvenneAmbush) != 0) {
        SayPhrase(YouCameBack);
        OfferReply(ReplyReady, CommanderFinal);
        OfferReply(ReplyTired, CommanderFinal);
        OfferReply(ReplyDoubt, CommanderFinal);
    } else if (GetState(State::StarbaseGreeted) == 0) {
        UseColorMap(kUnpoweredMap);
        // Set before any reply is chosen, so even a captain who leaves at once is met with
        // StillDark next time.
        SetState(State::StarbaseGreeted, 1);
        SayPhrase(FirstHail);
        JoinPhrases(shared_phrase_buf, {{ReplyHail, GameState.flagship.shipName.data()}, {ReplyHailEnd, nullptr}});
        OfferReply(ReplyHail, CommanderFirstMenu, shared_phrase_buf);
        OfferReply(ReplyWhatHappened, CommanderFirstMenu);
        OfferReply(ReplyGoHome, CommanderFirstMenu);
    } else if (GetState(State::StarbasePowered) == 0) {
        UseColorMap(kUnpoweredMap);
        SayPhrase(StillDark);
        if (HasReactorFuel())
            OfferPowerMenu();
        else
            CommanderSupplyMenu(0);
    } else if (GetState(State::MoonbaseTaken) == 0) {
        CommanderMenu(0);
    } else {
        CommanderBriefing(0);
    }
}

} // namespace

// Sets up the scene from the state as it stands before the greeting runs.
ConversationDescriptor* PrepareCommanderConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = CommanderGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    descriptor.altMusicKey = "comm.commander.lowpower.music";
    CommAnimation& flicker = descriptor.ambient[kFlickerAnimation];
    // Both branches write the music flag, so the outcome does not depend on what the descriptor
    // held before. The alternative music plays only while the station is dark.
    if (GetState(State::StarbasePowered) == 0) {
        flicker.clear(CommAnimFlag::Disabled);
        descriptor.musicFlags |= kPlayAltMusic;
    } else {
        flicker.set(CommAnimFlag::Disabled);
        descriptor.musicFlags &= ~kPlayAltMusic;
    }
    descriptor.textAnchor = {164, 20};
    descriptor.textWidth = 143;
    // Nothing else in this talk touches the bit, so no way of ending it leads to a battle.
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
