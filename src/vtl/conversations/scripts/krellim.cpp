// The Krellim met away from their world, and Pibbet, the exile who hides at the edge of Earth's star. Pibbet hails the
// flagship once, after his traps have failed to kill its lander; a captain who listens long enough to earn his
// respect may take him into the escort, one Krellim in a ship built for thirty. The other Krellim ships speak by how
// they stand with the alliance.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

// Replies from 80 on are followed by their answer, which AnswerTo relies on. Pibbet's earlier ones
// are not all so, ReplyAlone being 20 and its answer 67, and therefore have their answers named
// one by one.
enum Phrase : std::uint16_t {
    PibbetHails = 1,
    ReplyWhoAreYou = 2,
    PibbetNamed = 3,
    ReplyWhyTheTraps = 4,
    WhyTheTraps = 5,
    ReplyWhatDoYouWant = 6,
    ReplyYouKilledMyCrew = 7,
    ReplyYouWillPay = 8,
    WhatIWant = 9,
    ReplyAnExile = 10,
    ExiledForFighting = 11,
    ReplyCoward = 12,
    ReplyFightingWhom = 13,
    FightingTheVelgor = 14,
    ReplyHowWasIt = 15,
    HowItWent = 16,
    ReplyGiveUp = 18,
    ReplyAlone = 20,
    ReplyStillFighting = 22,
    StillFighting = 23,
    ReplyYouAreMad = 24,
    MadEnough = 25,
    NoRoomForMe = 26,
    ReplyWhatWouldHelp = 27,
    WhatWouldHelp = 28,
    ReplyWhyHereOfAllPlaces = 29,
    WhyHere = 30,
    ReplyHidingFromWhom = 31,
    HidingFromWhom = 32,
    ReplyWhatIsAFarewellShip = 33,
    AFarewellShip = 34,
    ReplyWhereIsYourCrew = 35,
    WhereMyCrewIs = 36,
    ReplyWhoAreTheSafeOnes = 37,
    ReplyDoYouFightTheVelgor = 38,
    FightTheVelgor = 39,
    TheSafeOnes = 40,
    ReplyWhyAlone = 41,
    WhyAlone = 42,
    ReplyHowManyDidYouKill = 43,
    HowManyKilled = 44,
    ReplyWhySentAway = 45,
    WhySentAway = 46,
    ReplyWhatWereYouGuarding = 47,
    ReplyDoYouMissThem = 48,
    WhatIGuarded = 49,
    ReplyHowDoKrellimGrowOld = 50,
    HowKrellimGrowOld = 51,
    ReplyCouldYouGoHome = 52,
    CouldIGoHome = 53,
    ReplyHowDoKrellimPart = 54,
    HowKrellimPart = 55,
    ReplyHowLongHere = 56,
    MissThem = 57,
    HowLongHere = 58,
    ReplyWhatEarnsRespect = 59,
    WhatEarnsRespect = 60,
    ReplyComeWithUs = 61,
    PibbetJoins = 62,
    NotYet = 63,
    AskAgainAndIllMind = 65,
    StillNo = 66,
    AloneAnswer = 67,
    ReplyEnough = 68,
    ReplyHowDidYouSurvive = 69,
    HowISurvived = 70,
    HostileGreeting = 71,
    WaryGreeting = 72, ///< And the one after it.
    Greeting = 74,     ///< And the one after it.
    GrantedGreeting = 76,
    AlliedGreeting = 78,
    ReplyNoQuarrel = 80,
    ReplyWhyDidYouFire = 82,
    ReplyFinishIt = 84,
    FinishIt = 85,
    ReplyWaryFarewell = 86,
    ReplyReadOurOmen = 88,
    OurOmen = 89,
    ReplyWhatElse = 90,
    WhatElse = 91,
    ReplyTellOfTheKrellim = 92,
    AskOfTheKrellim = 93,
    ReplyWhereIsYourWorld = 94,
    WhyAskThat = 95,
    ReplyGrantedQuestion = 96,
    ReplyWhatDidTheyTellYou = 98,
    ReplyGrantedFarewell = 100,
    ReplyWhyFarewellNames = 102,
    ReplyWhyTwoEyes = 104,
    ReplyWhyFlee = 106,
    ReplyWhyNoRetreat = 108,
    ReplyWhatAreOmens = 110,
    ReplyFarewell = 112,
    ReplyWhyWontYouTell = 114,
    ReplyIsItFar = 116,
    ReplyWhoLivesThere = 118,
    ReplyWouldTheyTalk = 120,
    ReplyShowUsTheWay = 122,
    ShowUsTheWay = 123,
    // KrellimAlliedMenu steps through these four by twos, as the odd numbers between them are the
    // answers.
    ReplyAlliedQuestion = 124, ///< And 126, 128 and 130.
    ReplyAlliedFarewell = 132,
    PartingShot = 134,
};

/// The reply whose answer is the phrase after it.
constexpr std::uint16_t AnswerTo(std::uint16_t reply) {
    // ReplyNoQuarrel, 80, is answered by 81. Use it just for replies numbered that way.
    return static_cast<std::uint16_t>(reply + 1);
}

// One Krellim alone, written over the crew of the ship that was added for him.
constexpr std::uint8_t kPibbetsCrew = 1;
constexpr std::uint8_t kPibbetsName = 21;
/// How often Pibbet turns the plea to come along down before he can be asked what would earn his respect.
constexpr std::uint8_t kRefusals = 2;

constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);

// The last argument is a mask of the entries that must not run at the same time, one bit for each
// position in this array. Entries 0 and 1 name each other with 0x2 and 0x1, 2 and 4 with 0x10 and
// 0x4, 3 and 5 with 0x20 and 0x8. Moving an entry means changing the masks.
constexpr std::array<CommAnimation, 8> kAmbient{{
    // The eye on the flagship looks about; while it does, the stars in the rear screen beside it stand still.
    Animation(1, 6, kCircular, 42, 0, 0, 840, 0x2),
    Animation(7, 9, kCircular, 42, 0, 42, 0, 0x1),
    // The eye on the hatch blinks, and now and then swivels round to the flagship; one at a time.
    Animation(16, 4, kCircular, 84, 56, 84, 56, 0x10),
    // The tail's tip twitches, and sometimes the tail uncurls: one at a time.
    Animation(20, 4, kYoYo, 56, 56, 56, 56, 0x20),
    Animation(24, 5, kYoYo, 56, 0, 840, 2520, 0x4),
    Animation(34, 4, kYoYo, 56, 0, 840, 2520, 0x8),
    // The exit sign over the hatch glows, and the crest stripe lights.
    Animation(38, 3, kYoYo, 56, 0, 840, 2520, 0),
    Animation(41, 3, kYoYo, 56, 0, 840, 2520, 0),
}};

// The handlers refer to one another in both directions, so they are declared before the first is
// defined.
void KrellimFinalReply(std::uint16_t phrase);
void KrellimCaptainQuestions(std::uint16_t phrase);
void KrellimCaptainIntro(std::uint16_t phrase);
void KrellimAlliedMenu(std::uint16_t phrase);
void KrellimGrantedMenu(std::uint16_t phrase);
void KrellimWaysMenu(std::uint16_t phrase);
void KrellimWorldMenu(std::uint16_t phrase);
void KrellimMainMenu(std::uint16_t phrase);

/// How often the plea to come along has been answered in this talk with Pibbet.
std::uint8_t CaptainAnswerCount = 0;

int Attitude() {
    return GetState(State::KrellimAttitude);
}

bool IsSet(StateField field) {
    return GetState(field) != 0;
}

// Holds for the whole of his talk, since the site is changed in KrellimAfterTalk, and so the
// preparation, the greeting and the end of the talk all agree on who is speaking.
bool PibbetHailing() {
    return GetState(State::PibbetSite) == kPibbetHailing;
}

/// Pibbet takes the flagship's escort ship that is added for him. Escorts stand in the order of their positions, so
/// the ship that is his is the Krellim one in a position that was free before.
void TakePibbetAboard() {
    // The positions are noted before the ship is added, because afterwards nothing else would tell
    // it from a Krellim escort already there.
    std::vector<std::uint8_t> taken;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        taken.push_back(escort.position);
    // No ship was added, so there is none to make his, and the other escorts stay as they are.
    if (RaceFleetOp(Race::Krellim, 1) == 0)
        return;
    for (FleetShipEntry& escort : GameState.global.escortQueue) {
        // With positions 0, 1 and 3 taken and the new ship in 2, a Krellim escort in 1 is passed
        // over and the one in 2 becomes his.
        if (escort.race == Race::Krellim && std::ranges::find(taken, escort.position) == taken.end()) {
            escort.crew = kPibbetsCrew;
            escort.captainIndex = kPibbetsName;
            return;
        }
    }
}

// Each branch of the talk ends here. Peace is assumed first, and the replies that provoke a fight
// set the mark again.
void KrellimFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case ReplyYouKilledMyCrew:
    case ReplyYouWillPay:
    case ReplyCoward:
    case ReplyGiveUp:
    case ReplyEnough:
        SayPhrase(PartingShot);
        SetState(State::BattleFollows, 1);
        break;
    case ReplyYouAreMad:
        // Has an answer of its own before the parting shot, which is why it stands apart from the
        // other insults.
        SayPhrase(MadEnough);
        SayPhrase(PartingShot);
        SetState(State::BattleFollows, 1);
        break;
    case ReplyComeWithUs:
        // The places are checked before he agrees, so that PibbetJoins is said when there is room
        // for his ship. Without room he stays behind, and the talk still ends in peace.
        if (RaceFleetOp(Race::Krellim, FleetOp::FreeEscortPlaces) != 0) {
            SayPhrase(PibbetJoins);
            // Lets his speech play to its end before the fleet changes.
            TalkUntilPhrase(kAllPages);
            TakePibbetAboard();
        } else {
            SayPhrase(NoRoomForMe);
        }
        break;
    case ReplyNoQuarrel:
    case ReplyWhyDidYouFire:
    case ReplyWaryFarewell:
    case ReplyGrantedFarewell:
    case ReplyFarewell:
    case ReplyAlliedFarewell:
        SayPhrase(AnswerTo(phrase));
        break;
    case ReplyFinishIt:
    case ReplyShowUsTheWay:
        SayPhrase(AnswerTo(phrase));
        SetState(State::BattleFollows, 1);
        break;
    default:
        break;
    }
}

// Four steps lead from ReplyWhoAreYou to ReplyStillFighting, one reply at a time. At each step one
// reply goes over to KrellimCaptainQuestions, from which there is no way back here, and one ends
// the talk in a fight.
void KrellimCaptainIntro(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhoAreYou:
        SayPhrase(PibbetNamed);
        OfferReply(ReplyAnExile, KrellimCaptainIntro);
        OfferReply(ReplyHowDidYouSurvive, KrellimCaptainQuestions);
        OfferReply(ReplyCoward, KrellimFinalReply);
        break;
    case ReplyAnExile:
        SayPhrase(ExiledForFighting);
        OfferReply(ReplyFightingWhom, KrellimCaptainIntro);
        OfferReply(ReplyHowWasIt, KrellimCaptainQuestions);
        OfferReply(ReplyYouWillPay, KrellimFinalReply);
        break;
    case ReplyFightingWhom:
        SayPhrase(FightingTheVelgor);
        OfferReply(ReplyAlone, KrellimCaptainQuestions);
        OfferReply(ReplyGiveUp, KrellimFinalReply);
        OfferReply(ReplyStillFighting, KrellimCaptainIntro);
        break;
    // The last step: neither reply comes back to this function.
    case ReplyStillFighting:
        SayPhrase(StillFighting);
        OfferReply(ReplyWhatWouldHelp, KrellimCaptainQuestions);
        OfferReply(ReplyYouAreMad, KrellimFinalReply);
        break;
    default:
        break;
    }
}

/// The answer to a reply of the captain's questions, and the mark that it was asked.
void AnswerCaptain(std::uint16_t phrase) {
    struct Answer {
        std::uint16_t reply;
        std::uint16_t answer;
        bool once;
    };
    // The six replies marked false come from MeetPibbet and KrellimCaptainIntro and are not
    // offered again by the questions menu. Those marked true are, so they must be disabled once
    // answered, or the menu would never move on to the next in its lists.
    constexpr std::array<Answer, 22> kAnswers{{
        {ReplyWhyTheTraps, WhyTheTraps, false},
        {ReplyWhatDoYouWant, WhatIWant, false},
        {ReplyHowWasIt, HowItWent, false},
        {ReplyAlone, AloneAnswer, false},
        {ReplyWhatWouldHelp, WhatWouldHelp, false},
        {ReplyHowDidYouSurvive, HowISurvived, false},
        {ReplyWhyHereOfAllPlaces, WhyHere, true},
        {ReplyHidingFromWhom, HidingFromWhom, true},
        {ReplyWhatIsAFarewellShip, AFarewellShip, true},
        {ReplyWhereIsYourCrew, WhereMyCrewIs, true},
        {ReplyWhoAreTheSafeOnes, TheSafeOnes, true},
        {ReplyDoYouFightTheVelgor, FightTheVelgor, true},
        {ReplyWhyAlone, WhyAlone, true},
        {ReplyHowManyDidYouKill, HowManyKilled, true},
        {ReplyWhySentAway, WhySentAway, true},
        {ReplyWhatWereYouGuarding, WhatIGuarded, true},
        {ReplyDoYouMissThem, MissThem, true},
        {ReplyHowDoKrellimGrowOld, HowKrellimGrowOld, true},
        {ReplyCouldYouGoHome, CouldIGoHome, true},
        {ReplyHowDoKrellimPart, HowKrellimPart, true},
        {ReplyHowLongHere, HowLongHere, true},
        {ReplyWhatEarnsRespect, WhatEarnsRespect, true},
    }};
    // The plea arrives here while ReplyWhatEarnsRespect has not been asked; after that it goes to
    // KrellimFinalReply instead.
    if (phrase == ReplyComeWithUs) {
        // The first plea says NotYet, the second AskAgainAndIllMind, and the third and later ones
        // StillNo.
        SayPhrase(CaptainAnswerCount == 0 ? NotYet : CaptainAnswerCount == 1 ? AskAgainAndIllMind : StillNo);
        // Held at 2, where the last answer repeats however often he is asked.
        CaptainAnswerCount = std::min<std::uint8_t>(CaptainAnswerCount + 1, kRefusals);
        return;
    }
    for (const Answer& a : kAnswers) {
        if (a.reply == phrase) {
            SayPhrase(a.answer);
            if (a.once)
                DisablePhrase(phrase);
        }
    }
}

/// The first enabled of the list, offered; nothing when all have been asked.
void OfferEither(std::initializer_list<std::uint16_t> phrases) {
    // The result is dropped, as the callers need not know whether a reply was offered.
    OfferFirstEnabled(phrases, KrellimCaptainQuestions);
}

// Builds up to four lines of questions from what is still unasked, then the plea and the way out.
// The answer comes first because it disables the question, and the tests below must already see
// that.
void KrellimCaptainQuestions(std::uint16_t phrase) {
    AnswerCaptain(phrase);
    // One thread of questions, offered one after another. Its second list opens when all three of
    // these have been asked.
    if (!OfferFirstEnabled({ReplyWhyHereOfAllPlaces, ReplyHidingFromWhom, ReplyWhoAreTheSafeOnes},
                           KrellimCaptainQuestions))
        OfferEither({ReplyWhySentAway, ReplyCouldYouGoHome});
    // While either of these is unasked, the two lists below stay closed. Then both open together,
    // which adds a second question to the choice.
    if (!OfferFirstEnabled({ReplyHowManyDidYouKill, ReplyWhatWereYouGuarding}, KrellimCaptainQuestions)) {
        // The way to his respect: five questions at the least, the two above, then
        // ReplyHowLongHere, ReplyDoYouMissThem and at last ReplyWhatEarnsRespect.
        OfferEither({ReplyHowLongHere, ReplyDoYouMissThem, ReplyWhatEarnsRespect});
        OfferEither({ReplyHowDoKrellimGrowOld, ReplyHowDoKrellimPart});
    }
    OfferEither({ReplyWhatIsAFarewellShip, ReplyWhereIsYourCrew, ReplyWhyAlone, ReplyDoYouFightTheVelgor});
    // The same plea changes its meaning once ReplyWhatEarnsRespect has been asked and is disabled:
    // it then goes to KrellimFinalReply, where he can join.
    OfferReply(ReplyComeWithUs, PhraseEnabled(ReplyWhatEarnsRespect) ? KrellimCaptainQuestions : KrellimFinalReply);
    OfferReply(ReplyEnough, KrellimFinalReply);
}

// Opened with 0 by the greeting. After that it gets its own questions back, answers each and
// withdraws it, until the farewell alone is left.
void KrellimAlliedMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        SayByCounter(State::KrellimGreetings, AlliedGreeting, 2);
    } else {
        SayPhrase(AnswerTo(phrase));
        DisablePhrase(phrase);
    }
    // Gives 124, 126, 128 and 130. The next step would be 132, the farewell, which has a different
    // handler.
    for (int question = 0; question < 4; ++question)
        OfferIfEnabled(static_cast<std::uint16_t>(ReplyAlliedQuestion + 2 * question), KrellimAlliedMenu);
    OfferReply(ReplyAlliedFarewell, KrellimFinalReply);
}

// Works like the allied menu, with two questions. Both menus and the main one count their
// greetings in KrellimGreetings.
void KrellimGrantedMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        SayByCounter(State::KrellimGreetings, GrantedGreeting, 2);
    } else {
        SayPhrase(AnswerTo(phrase));
        DisablePhrase(phrase);
    }
    OfferIfEnabled(ReplyWhatDidTheyTellYou, KrellimGrantedMenu);
    OfferIfEnabled(ReplyGrantedQuestion, KrellimGrantedMenu);
    OfferReply(ReplyGrantedFarewell, KrellimFinalReply);
}

void KrellimMainMenu(std::uint16_t phrase) {
    // KrellimWaysMenu also comes here, with its last reply. That number fits no branch, so nothing
    // is said and just the replies are offered.
    if (phrase == 0) {
        SayByCounter(State::KrellimGreetings, Greeting, 2);
    } else if (phrase == ReplyReadOurOmen || phrase == ReplyWhatElse) {
        SayPhrase(AnswerTo(phrase));
        // The omen talk goes from 0 to 1 to 2, and at 2 neither of its replies is offered any
        // more.
        SetState(State::KrellimOmenTalk, phrase == ReplyReadOurOmen ? 1 : 2);
    }
    const int omen = GetState(State::KrellimOmenTalk);
    if (omen == 0)
        OfferReply(ReplyReadOurOmen, KrellimMainMenu);
    else if (omen == 1)
        OfferReply(ReplyWhatElse, KrellimMainMenu);
    if (!IsSet(State::KrellimWaysTold))
        OfferReply(ReplyTellOfTheKrellim, KrellimWaysMenu);
    // Once their world has been asked about, its place is taken by the demand to be shown the way,
    // which ends in battle.
    if (IsSet(State::KrellimHomeAsked))
        OfferReply(ReplyShowUsTheWay, KrellimFinalReply);
    else
        OfferReply(ReplyWhereIsYourWorld, KrellimWorldMenu);
    OfferReply(ReplyFarewell, KrellimFinalReply);
}

/// Their ways, two questions at a time: the second pair comes first once the player has turned to it.
void KrellimWaysMenu(std::uint16_t phrase) {
    if (phrase == ReplyTellOfTheKrellim) {
        SayPhrase(AskOfTheKrellim);
    } else if (phrase >= ReplyWhyFarewellNames && phrase <= ReplyWhatAreOmens) {
        // The answers lie on the odd numbers between the replies, so the range check holds for the
        // five replies from 102 to 110 that this menu offers.
        SayPhrase(AnswerTo(phrase));
        DisablePhrase(phrase);
    }
    // Gives the first of a pair that is still unasked, or 0 when both are spent.
    const auto pick = [](std::uint16_t first, std::uint16_t second) -> std::uint16_t {
        return PhraseEnabled(first) ? first : PhraseEnabled(second) ? second : 0;
    };
    std::array<std::uint16_t, 2> slots{pick(ReplyWhyFarewellNames, ReplyWhyTwoEyes),
                                       pick(ReplyWhyFlee, ReplyWhyNoRetreat)};
    // After ReplyWhyFlee its follow-up moves to the top: with the first pair untouched, the order
    // is ReplyWhyNoRetreat, ReplyWhyFarewellNames, ReplyWhatAreOmens.
    if (phrase == ReplyWhyFlee)
        std::swap(slots[0], slots[1]);
    bool offered = false;
    for (const std::uint16_t slot : slots) {
        if (slot != 0) {
            OfferReply(slot, KrellimWaysMenu);
            offered = true;
        }
    }
    if (PhraseEnabled(ReplyWhatAreOmens)) {
        OfferReply(ReplyWhatAreOmens, KrellimWaysMenu);
        offered = true;
    }
    // There is no farewell in this menu, so when its questions run out it must hand over to the
    // main menu, or the player would have no reply to choose.
    if (!offered) {
        // Set before the main menu opens, because that menu reads it to leave out
        // ReplyTellOfTheKrellim.
        SetState(State::KrellimWaysTold, 1);
        KrellimMainMenu(phrase);
    }
}

// Once entered, this menu leads only to itself or to ReplyShowUsTheWay, so the talk ends in battle
// however many questions are asked first.
void KrellimWorldMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhereIsYourWorld) {
        SayPhrase(WhyAskThat);
        SetState(State::KrellimHomeAsked, 1);
    } else if (phrase >= ReplyWhyWontYouTell && phrase <= ReplyWouldTheyTalk) {
        SayPhrase(AnswerTo(phrase));
        DisablePhrase(phrase);
    }
    // One of these three is offered at a time, beside ReplyWhyWontYouTell, which stays until it is
    // asked.
    OfferFirstEnabled({ReplyIsItFar, ReplyWhoLivesThere, ReplyWouldTheyTalk}, KrellimWorldMenu);
    OfferIfEnabled(ReplyWhyWontYouTell, KrellimWorldMenu);
    OfferReply(ReplyShowUsTheWay, KrellimFinalReply);
}

void MeetPibbet() {
    CaptainAnswerCount = 0;
    SayPhrase(PibbetHails);
    // Pibbet tells the way to the Safe Ones himself; the Tabrisk's word of it is spent.
    if (GetState(State::KrellimSecondCounter) == kPibbetsStoryTold) {
        // Both are cleared together, and only when the counter holds that very value; any other
        // count is left alone.
        SetState(State::KrellimPathOpen, 0);
        SetState(State::KrellimSecondCounter, 0);
    }
    OfferReply(ReplyWhoAreYou, KrellimCaptainIntro);
    OfferReply(ReplyWhyTheTraps, KrellimCaptainQuestions);
    OfferReply(ReplyWhatDoYouWant, KrellimCaptainQuestions);
    OfferReply(ReplyYouKilledMyCrew, KrellimFinalReply);
}

// The order of the tests matters: Pibbet speaks for himself whatever the Krellim think, and
// hostile or wary ships do so even when the alliance or SafeOnesFriends would earn a better
// greeting.
void KrellimGreeting() {
    const int attitude = Attitude();
    if (PibbetHailing()) {
        MeetPibbet();
    } else if (attitude == kKrellimHostile) {
        SayPhrase(HostileGreeting);
        SetState(State::BattleFollows, 1);
    } else if (attitude == kKrellimWary) {
        SayByCounter(State::KrellimGreetings, WaryGreeting, 2);
        // Of these four replies ReplyFinishIt leads to a fight, and the others let the ships part
        // in peace.
        for (const std::uint16_t reply : {ReplyNoQuarrel, ReplyWhyDidYouFire, ReplyFinishIt, ReplyWaryFarewell})
            OfferReply(reply, KrellimFinalReply);
    } else if (RaceAllied(Race::Krellim)) {
        KrellimAlliedMenu(0);
    } else if (IsSet(State::SafeOnesFriends)) {
        KrellimGrantedMenu(0);
    } else {
        KrellimMainMenu(0);
    }
}

void KrellimAfterTalk() {
    // Returns before the attitude is touched, so a fight with Pibbet does not turn the other
    // Krellim against the flagship. He counts as met whether he joined, stayed or fought.
    if (PibbetHailing()) {
        SetState(State::PibbetSite, kPibbetMet);
        return;
    }
    // A fight leaves them wary, and a first quarrel starts their greetings over; Pibbet's word is kept.
    const int attitude = Attitude();
    // A peaceful end changes nothing, and hostile Krellim must not be softened to wary by another
    // fight.
    if (GetState(State::BattleFollows) != 1 || attitude == kKrellimHostile)
        return;
    SetState(State::KrellimAttitude, kKrellimWary);
    // Tests the attitude as it was before the line above. The wary greetings share their counter
    // with the friendlier ones, so it starts from 0 at the first quarrel and runs on after later
    // ones.
    if (attitude != kKrellimWary) {
        SetState(State::KrellimGreetings, 0);
        // MeetPibbet looks for this value when he hails, so a quarrel before then must not wipe it
        // out.
        if (GetState(State::KrellimSecondCounter) != kPibbetsStoryTold)
            SetState(State::KrellimSecondCounter, 0);
    }
}

} // namespace

ConversationDescriptor* PrepareKrellimConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = KrellimGreeting;
    descriptor.afterTalk = KrellimAfterTalk;
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.altMusicKey = "comm.pibbet.music";
    // The flag is cleared as well as set, so one left in the descriptor cannot give Pibbet's music
    // to another Krellim.
    if (PibbetHailing())
        descriptor.musicFlags |= kPlayAltMusic;
    else
        descriptor.musicFlags &= ~kPlayAltMusic;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    // Emptied rather than left alone, so that nothing already in the descriptor plays; the
    // movement comes from the ambient entries alone.
    descriptor.transition = {};
    descriptor.talk = {};
    CaptainAnswerCount = 0;
    // What follows if no reply is given: peace for Pibbet, for Krellim at peace and after the game
    // is won, battle otherwise. KrellimFinalReply decides anew once the player has answered.
    const bool peaceful =
        PibbetHailing() || Attitude() == kKrellimAtPeace || ActivityWord.code() == ActivityCode::GameWon;
    SetState(State::BattleFollows, peaceful ? 0 : 1);
    return &descriptor;
}
