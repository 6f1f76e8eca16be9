// The Pembrik, met in hyperspace with their weapons ready and at home in quasispace as friends: their questions and
// secrets, the way to the TalkingPet and how to free it, and the shield coil they trade a wayspinner for.

#include <algorithm>
#include <array>
#include <initializer_list>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

enum Phrase : std::uint16_t {
    FirstHail = 1,
    WhoWeAre = 3,
    WhyArmed = 5,
    WhereFrom = 7,
    HyperspaceGreeting = 8, ///< And the three after it, by the meetings.
    HomeGreeting = 12,      ///< And the three after it.
    DoorAnswer = 18,        ///< And the three after it, one a meeting.
    ShieldAnswer = 23,      ///< 23, 25 and 27, in turn.
    FirstSecret = 29,
    EggSecret = 31,
    BargainSecret = 32,
    NoSecretsLeft = 33,
    GoodbyeHyperspace = 35,
    CoilGreeting = 36,
    AngryAtHome = 38,
    OffendedAtHome = 42,
    PeaceAtHome = 44,
    PortalAnswer = 52, ///< 52 and 54.
    OffendedAtFirst = 56,
    HistoryAnswer = 58, ///< 58, 60 and 62.
    NewsPromised = 65,
    NewsNotYet = 66,
    NewsReady = 67,
    HowToFreeThePet = 69,
    PetAnswer = 71,
    PetAnswerAgain = 73,
    CoilWanted = 75,
    CoilPurpose = 77,
    WreckWhere = 79,
    CoilEarly = 81,
    WayspinnerGiven = 82,
    GoodbyeHome = 84,
    OffendedGreeting = 85, ///< And the three after it.
    AngryFirst = 89,
    AngryAgain = 90,
    AngryGoodbye = 92,
    AngryAnswer = 94,
    AngryPeace = 96,
    Parade = 97,

    ReplyWhoAreYou = 2,
    ReplyWhyArmed = 4,
    ReplyWhereFrom = 6,
    ReplyHome = 16,
    ReplyHomeAgain = 17,
    ReplyShields = 22, ///< 22, 24 and 26, in turn.
    ReplySecret = 28,
    ReplySecretAgain = 30,
    ReplyGoodbyeHyperspace = 34,
    ReplyAngrySorry = 39,
    ReplyAngryInsult = 41,
    ReplyPeace = 43,
    ReplyAngryWhy = 45,
    ReplyAngryWho = 47,
    ReplyAngryPortal = 49,
    ReplyPortal = 51,
    ReplyPortalAgain = 53,
    ReplyRude = 55,
    ReplyHistory = 57, ///< 57, 59 and 61, in turn.
    ReplyFreeThePet = 63,
    ReplyNewsYet = 64,
    ReplyTellMeHow = 68,
    ReplyPet = 70,
    ReplyPetAgain = 72,
    ReplyCanWeHelp = 74,
    ReplyCoilPurpose = 76,
    ReplyWreckWhere = 78,
    ReplyGiveCoil = 80,
    ReplyGoodbyeHome = 83,
    ReplyAngryGoodbye = 91,
    ReplyAngryQuestion = 93,
    ReplyAngryPeace = 95,
};

enum PembrikMood : int {
    Wary = 0,
    Angry = 1, ///< After a talk that ended in battle.
    Offended = kPembrikOffended,
    Friendly = 3, ///< Since the visit to their space.
};

/// The story's steps of the shared fields these talks move on.
constexpr int kNewsAsked = 1;
constexpr int kNewsCame = 2;
constexpr int kNewsTold = 3;
constexpr int kQuestionOpen = 1;
constexpr std::uint16_t kNewsDays = 10;

/// Where the talk with a topic goes first in the home menu.
enum Topic : int { PortalTopic = 0, PetTopic = 1, HistoryTopic = 2, CoilTopic = 3, kTopicCount = 4 };

constexpr std::uint16_t kRestart = 840;
constexpr std::uint16_t kRestartRandom = 2520;

constexpr CommAnimation Ambient(std::uint16_t first, std::uint8_t count, std::uint32_t blockMask) {
    return Animation(first, count, AnimBit(CommAnimFlag::Circular), 28, 0, kRestart, kRestartRandom, blockMask);
}

constexpr std::uint32_t Blocks(std::initializer_list<int> animations) {
    std::uint32_t mask = 0;
    for (const int animation : animations)
        mask |= 1U << animation;
    return mask;
}

constexpr CommAnimation Blink(std::uint16_t first) {
    return Animation(first, 2, CommAnimFlag::Circular | CommAnimFlag::RestsForTalk, 56, 0, kRestart, kRestartRandom,
                     Blocks({19}));
}

// Nothing about a Pembrik is ever still. Parts that share a place in the picture wait for each other.
constexpr std::array<CommAnimation, 20> kAmbient{{
    Ambient(4, 9, Blocks({1, 16})),     // the left antenna sways
    Ambient(13, 9, Blocks({0, 16})),    // the right antenna sways
    Ambient(22, 9, Blocks({16})),       // the crest rises and settles
    Ambient(31, 9, Blocks({4})),        // the left whiskers twitch
    Ambient(40, 10, Blocks({3})),       // the right whiskers twitch
    Ambient(50, 9, Blocks({7})),        // the left hand turns a gem over
    Ambient(59, 8, {}),                 // the throat sac swells with a nervous breath
    Ambient(67, 9, Blocks({5})),        // the right hand drums on the console
    Ambient(76, 9, Blocks({9})),        // the left ear flicks
    Ambient(85, 9, Blocks({8})),        // the right ear flicks
    Ambient(94, 9, {}),                 // a ripple runs out of the door behind
    Ambient(103, 9, Blocks({13})),      // the tail sweeps up at the left
    Ambient(112, 9, {}),                // a light runs along the console's lamps
    Ambient(121, 8, Blocks({11})),      // the tail sweeps up at the right
    Ambient(129, 9, Blocks({15})),      // the left shoulder shrugs
    Ambient(138, 8, Blocks({14})),      // the right shoulder shrugs
    Ambient(146, 9, Blocks({0, 1, 2})), // the head cocks, antennae and crest leaning together
    Blink(155),                         // the left eye blinks, never while it talks
    Blink(157),                         // the right eye blinks
    {.firstFrame = 159,
     .frameCount = 4,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 70,
     .restartDelay = kRestart,
     .restartDelayRandom = kRestartRandom,
     .blockMask = Blocks({17, 18})}, // both eyes glance aside and back
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 3, .frameDelay = 56, .restartDelay = 70};

void PembrikHyperspaceMenu(std::uint16_t phrase);
void PembrikQuasispaceMenu(std::uint16_t phrase);
void PembrikHostileMenu(std::uint16_t phrase);
void PembrikHostileQuasiMenu(std::uint16_t phrase);
void PembrikFarewell(std::uint16_t phrase);

int Attitude() {
    return GetState(State::PembrikAttitude);
}

/// Tells the next of their secrets, or that none is left; the egg cases' worlds and the bargain become known.
void TellTheNextSecret() {
    constexpr std::array kSecrets{FirstSecret, EggSecret, BargainSecret, NoSecretsLeft};
    constexpr int kSecretsForSale = kSecrets.size() - 1;
    const int told = std::min(GetState(State::PembrikSecretsSold), kSecretsForSale);
    const Phrase secret = kSecrets[static_cast<std::size_t>(told)];
    SayPhrase(secret);
    if (secret == EggSecret) {
        RaiseState(State::EggCaseWorldsKnown, kReshpaSecretKnown);
    } else if (secret == BargainSecret) {
        // Written only while nobody has asked yet, so that a later answer does not undo an asked question.
        if (GetState(State::VelgorBargainQuestion) == 0)
            SetState(State::VelgorBargainQuestion, kQuestionOpen);
        if (GetState(State::NexariRumours) == 0)
            SetState(State::NexariRumours, kQuestionOpen);
    }
    SetState(State::PembrikSecretsSold, std::min(told + 1, kSecretsForSale));
    DisablePhrase(ReplySecretAgain);
}

void PembrikHyperspaceMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhoAreYou:
        SayPhrase(WhoWeAre);
        break;
    case ReplyWhyArmed:
        SayPhrase(WhyArmed);
        break;
    case ReplyWhereFrom:
        SayPhrase(WhereFrom);
        break;
    case ReplyHome:
    case ReplyHomeAgain:
        SayByCounter(State::PembrikDoorTalk, DoorAnswer, 4);
        DisablePhrase(ReplyHomeAgain);
        break;
    case ReplyShields:
    case ReplyShields + 2:
    case ReplyShields + 4: {
        const int step = (phrase - ReplyShields) / 2;
        SayPhrase(ShieldAnswer + 2 * step);
        SetState(State::PembrikShieldTalk, step + 1);
        break;
    }
    case ReplySecret:
    case ReplySecretAgain:
        TellTheNextSecret();
        break;
    default:
        break;
    }
    const int shieldTalk = GetState(State::PembrikShieldTalk);
    if (shieldTalk < 3)
        OfferReply(static_cast<std::uint16_t>(ReplyShields + 2 * shieldTalk), PembrikHyperspaceMenu);
    if (PhraseEnabled(ReplyHomeAgain))
        OfferReply(GetState(State::PembrikDoorTalk) == 0 ? ReplyHome : ReplyHomeAgain, PembrikHyperspaceMenu);
    if (PhraseEnabled(ReplySecretAgain))
        OfferReply(GetState(State::PembrikSecretsSold) == 0 ? ReplySecret : ReplySecretAgain, PembrikHyperspaceMenu);
    OfferReply(ReplyGoodbyeHyperspace, PembrikFarewell);
}

/// The home menu's reply of a topic, or 0 when that topic has nothing to offer now.
std::uint16_t TopicReply(int topic) {
    switch (topic) {
    case PortalTopic: {
        const int step = GetState(State::PembrikPortalTalk);
        return step == 0 ? ReplyPortal : step == 1 ? ReplyPortalAgain : 0;
    }
    case PetTopic:
        if (GetState(State::TalkingPetFreed) != 0)
            return 0;
        if (GetState(State::TalkingPetFreedTalk) != 0)
            return GetState(State::PembrikPetTalk) == 0 ? ReplyPet : ReplyPetAgain;
        if (GetState(State::TalkingPetMet) == 0)
            return 0;
        if (GetState(State::PembrikNews) == 0)
            return ReplyFreeThePet;
        if (PhraseEnabled(ReplyFreeThePet) && PhraseEnabled(ReplyNewsYet))
            return ReplyNewsYet;
        return GetState(State::PembrikNews) == kNewsCame ? ReplyTellMeHow : 0;
    case HistoryTopic: {
        const int step = GetState(State::PembrikHistoryTalk);
        return step < 3 ? static_cast<std::uint16_t>(ReplyHistory + 2 * step) : 0;
    }
    default:
        if (GetState(State::ShieldCoilWanted) == 0)
            return ReplyCanWeHelp;
        return GetState(State::PembrikCoilPurposeTold) == 0 ? ReplyCoilPurpose : 0;
    }
}

/// Carries out a reply about the TalkingPet and the news of how to free it; returns the topic to offer first.
int AnswerAboutThePet(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyFreeThePet:
        SayPhrase(NewsPromised);
        SetState(State::PembrikNews, kNewsAsked);
        ScheduleEvent(EventTime::Relative, {.days = kNewsDays}, EventKind::PembrikNews);
        DisablePhrase(ReplyFreeThePet);
        return PortalTopic;
    case ReplyNewsYet:
        DisablePhrase(ReplyNewsYet);
        if (GetState(State::PembrikNews) == kNewsCame) {
            SayPhrase(NewsReady);
            return PetTopic;
        }
        SayPhrase(NewsNotYet);
        return PortalTopic;
    case ReplyTellMeHow:
        SayPhrase(HowToFreeThePet);
        SetState(State::PembrikNews, kNewsTold);
        return PortalTopic;
    case ReplyPet:
        SayPhrase(PetAnswer);
        SetState(State::PembrikPetTalk, 1);
        return PetTopic;
    case ReplyPetAgain:
        // The field has one bit: back to the first question, and the topic beside it stays as it is.
        SayPhrase(PetAnswerAgain);
        SetState(State::PembrikPetTalk, 0);
        return PetTopic;
    default:
        return PortalTopic;
    }
}

/// Carries out a reply about the shield coil they want and the wayspinner they give for it; returns the topic to
/// offer first.
int AnswerAboutTheCoil(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyCanWeHelp:
        SayPhrase(CoilWanted);
        SetState(State::ShieldCoilWanted, 1);
        DisablePhrase(ReplyCanWeHelp);
        return CoilTopic;
    case ReplyCoilPurpose:
        SayPhrase(CoilPurpose);
        SetState(State::PembrikCoilPurposeTold, 1);
        return PortalTopic;
    case ReplyWreckWhere:
        SayPhrase(WreckWhere);
        DisablePhrase(ReplyWreckWhere);
        return PortalTopic;
    case ReplyGiveCoil:
        if (GetState(State::PembrikQuasispaceVisits) == 1)
            SayPhrase(CoilEarly);
        SayPhrase(WayspinnerGiven);
        SetState(State::ShieldCoilAboard, 0);
        SetState(State::ShieldCoilGiven, 1);
        SetState(State::WayspinnerAboard, 1);
        return PortalTopic;
    default:
        return PortalTopic;
    }
}

/// Carries out a reply of the home menu; returns the topic to offer first.
int AnswerAtHome(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhoAreYou:
        SayPhrase(WhoWeAre);
        return PortalTopic;
    case ReplyWhyArmed:
        SayPhrase(WhyArmed);
        return PortalTopic;
    case ReplyWhereFrom:
        SayPhrase(WhereFrom);
        return PortalTopic;
    case ReplyPeace:
        SayPhrase(PeaceAtHome);
        return PortalTopic;
    case ReplyPortal:
    case ReplyPortalAgain: {
        const int step = (phrase - ReplyPortal) / 2;
        SayPhrase(PortalAnswer + 2 * step);
        SetState(State::PembrikPortalTalk, step + 1);
        return PortalTopic;
    }
    case ReplyHistory:
    case ReplyHistory + 2:
    case ReplyHistory + 4: {
        const int step = (phrase - ReplyHistory) / 2;
        SayPhrase(HistoryAnswer + 2 * step);
        SetState(State::PembrikHistoryTalk, step + 1);
        return HistoryTopic;
    }
    case ReplyFreeThePet:
    case ReplyNewsYet:
    case ReplyTellMeHow:
    case ReplyPet:
    case ReplyPetAgain:
        return AnswerAboutThePet(phrase);
    case ReplyCanWeHelp:
    case ReplyCoilPurpose:
    case ReplyWreckWhere:
    case ReplyGiveCoil:
        return AnswerAboutTheCoil(phrase);
    default:
        return PortalTopic;
    }
}

void PembrikQuasispaceMenu(std::uint16_t phrase) {
    const int first = AnswerAtHome(phrase);
    for (int slot = -1; slot < kTopicCount; ++slot) {
        const int topic = slot < 0 ? first : slot;
        if (slot == first)
            continue;
        if (const std::uint16_t reply = TopicReply(topic); reply != 0)
            OfferReply(reply, PembrikQuasispaceMenu);
    }
    if (GetState(State::ShieldCoilWanted) != 0) {
        if (GetState(State::ShieldCoilAboard) != 0)
            OfferReply(ReplyGiveCoil, PembrikQuasispaceMenu);
        else if (PhraseEnabled(ReplyWreckWhere) && GetState(State::ShieldCoilGiven) == 0)
            OfferReply(ReplyWreckWhere, PembrikQuasispaceMenu);
    }
    if (Attitude() != Friendly)
        OfferReply(ReplyRude, PembrikFarewell);
    OfferReply(ReplyGoodbyeHome, PembrikFarewell);
}

void PembrikHostileMenu(std::uint16_t phrase) {
    if (phrase == ReplyAngryQuestion) {
        SayPhrase(AngryAnswer);
        DisablePhrase(ReplyAngryQuestion);
    }
    OfferReply(ReplyAngryGoodbye, PembrikFarewell);
    OfferIfEnabled(ReplyAngryQuestion, PembrikHostileMenu);
    OfferReply(ReplyAngryPeace, PembrikFarewell);
}

void PembrikHostileQuasiMenu(std::uint16_t phrase) {
    for (const std::uint16_t question : {ReplyAngrySorry, ReplyAngryWhy, ReplyAngryWho, ReplyAngryPortal}) {
        if (phrase == question) {
            SayPhrase(question + 1);
            DisablePhrase(question);
        }
    }
    OfferReply(PhraseEnabled(ReplyAngrySorry) ? ReplyAngrySorry : ReplyAngryInsult,
               PhraseEnabled(ReplyAngrySorry) ? PembrikHostileQuasiMenu : PembrikFarewell);
    if (PhraseEnabled(ReplyAngryWhy))
        OfferReply(ReplyAngryWhy, PembrikHostileQuasiMenu);
    else if (PhraseEnabled(ReplyAngryWho))
        OfferReply(ReplyAngryWho, PembrikHostileQuasiMenu);
    OfferReply(ReplyPeace, PembrikQuasispaceMenu);
    OfferIfEnabled(ReplyAngryPortal, PembrikHostileQuasiMenu);
}

void PembrikFarewell(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    constexpr std::array kLastWords{
        std::pair{ReplyAngryPeace, AngryPeace},      std::pair{ReplyGoodbyeHyperspace, GoodbyeHyperspace},
        std::pair{ReplyGoodbyeHome, GoodbyeHome},    std::pair{ReplyAngryGoodbye, AngryGoodbye},
        std::pair{ReplyAngryInsult, OffendedAtHome}, std::pair{ReplyRude, OffendedAtFirst},
    };
    for (const auto& [reply, answer] : kLastWords) {
        if (phrase == reply)
            SayPhrase(answer);
    }
    if (phrase == ReplyAngryInsult || phrase == ReplyRude)
        SetState(State::PembrikAttitude, Offended);
}

void OfferFirstQuestions(ReplyHandler menu) {
    for (const std::uint16_t question : {ReplyWhoAreYou, ReplyWhyArmed, ReplyWhereFrom})
        OfferReply(question, menu);
}

void PembrikGreeting() {
    const bool home = InQuasispace();
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Parade);
        SetState(State::BattleFollows, 0);
        return;
    }
    if (GetState(State::PembrikMet) == 0) {
        if (home) {
            SayPhrase(HomeGreeting);
            SetState(State::PembrikQuasispaceVisits, 1);
        } else {
            SayPhrase(FirstHail);
        }
        OfferFirstQuestions(home ? PembrikQuasispaceMenu : PembrikHyperspaceMenu);
        SetState(State::PembrikMet, 1);
        return;
    }
    switch (Attitude()) {
    case Offended:
        SayByCounter(State::PembrikHyperspaceVisits, OffendedGreeting, 4);
        SetState(State::BattleFollows, 0);
        return;
    case Angry:
        if (home) {
            SayPhrase(AngryAtHome);
            SetState(State::PembrikQuasispaceVisits, 1);
            return PembrikHostileQuasiMenu(0);
        }
        SayPhrase(GetState(State::PembrikHyperspaceVisits) == 0 ? AngryFirst : AngryAgain);
        SetState(State::PembrikHyperspaceVisits, 1);
        return PembrikHostileMenu(0);
    default:
        break;
    }
    if (!home) {
        SayByCounter(State::PembrikHyperspaceVisits, HyperspaceGreeting, 4);
        return PembrikHyperspaceMenu(0);
    }
    if (GetState(State::ShieldCoilGiven) == 0 && GetState(State::ShieldCoilWanted) != 0) {
        SayPhrase(CoilGreeting);
        SetState(State::PembrikCoilGreeted, 1);
    } else {
        SayByCounter(State::PembrikQuasispaceVisits, HomeGreeting, 4);
    }
    PembrikQuasispaceMenu(0);
}

void PembrikAfterTalk() {
    const int attitude = Attitude();
    if (GetState(State::BattleFollows) != 0 && attitude != Offended) {
        SetState(State::PembrikAttitude, Angry);
        if (attitude != Angry) {
            SetState(State::PembrikHyperspaceVisits, 0);
            SetState(State::PembrikQuasispaceVisits, 0);
        }
    }
    if (InQuasispace() && GetState(State::PembrikQuasispaceVisits) < 2) {
        // Their word sends the Tizzek's ships between the flagship and the TalkingPet: never once it is free.
        if (GetState(State::TalkingPetFreed) == 0) {
            SetState(State::TalkingPetAskedFor, 1);
            SetState(State::TizzekVisits, 0);
            SetState(State::TizzekHomeVisits, 0);
        }
        if (Attitude() < Offended)
            SetState(State::PembrikAttitude, Friendly);
    }
}

} // namespace

ConversationDescriptor* PreparePembrikConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = PembrikGreeting;
    descriptor.afterTalk = PembrikAfterTalk;
    descriptor.release = [] { return 0; };
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetStandardTextBox(descriptor);
    const bool peaceful =
        InQuasispace() || GetState(State::PembrikAttitude) == Friendly || ActivityWord.code() == ActivityCode::GameWon;
    SetState(State::BattleFollows, peaceful ? 0 : 1);
    return &descriptor;
}
