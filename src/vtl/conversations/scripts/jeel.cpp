// The Jeel, the bailiffs: everything is property, and every meeting is a hearing. In space and at home they put
// their fourteen articles of inquiry, the first three in one talk and then one a meeting, and each ends in
// enforcement. At their impound site they hold the Maidens as security for the records their tally-hound ran off
// with; there they fight only when their claim is contested, and the hound brought back closes the case.

#include <algorithm>
#include <array>

#include "graphics/color_map.h"
#include "graphics/display.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    SiteGreeting = 1,          ///< And the three after it.
    SiteGreetingContested = 5, ///< And the one after it.
    ReplyWhatIsThisPlace = 7,
    ImpoundSite = 8,
    ReplyWhatGoods = 9,
    TheGoods = 10,
    ReplySecurityForWhat = 11,
    TheHoundsRecords = 12,
    ReplyWhereIsTheHound = 13,
    WhereTheHoundIs = 14,
    ReplyWeHaveTheHound = 15,
    ProduceTheHound = 16,
    ReplyHandOverTheHound = 17,
    HoundReceived = 18,
    CaseClosed = 19,
    ReplyWhatOfTheMaidens = 20,
    MaidensReleased = 21,
    ReplyWhyNotSeizeIt = 22,
    NotSeized = 23,
    ReplyWillYouLeave = 24,
    NothingHoldsUs = 25,
    ReplyBuyTheGoods = 26,
    NotForSale = 27,
    ReplyInspectTheGoods = 28,
    InspectionPermitted = 29,
    ReplyIfWeTookThem = 30,
    TheftIsEnforced = 31,
    ReplyByWhatRight = 32,
    ByArticleOne = 33,
    ReplyContestTheClaim = 34,
    ContestEnforced = 35,
    ReplyWithdrawContest = 36,
    ContestWithdrawn = 37,
    ReplyClaimIsTheft = 38,
    TheftChargeEnforced = 39,
    ReplyLeaveTheSite = 40,
    DepartureFromSite = 41,
    HomeGreeting = 42,  ///< And the three after it.
    SpaceGreeting = 46, ///< And the three after it.
    ReplySuperior = 50, ///< Four ever firmer forms, one each talk, all answered alike.
    NoSuperior = 54,
    ReplyStateOrigin = 55,
    ReplyNoLicence = 57,
    ReplyCargoOurOwn = 59,
    ReplyRefusePenalty = 61,
    PenaltyRefused = 62,
    ReplyLaterArticles = 64, ///< The answers to the fifth to the fourteenth article, every second phrase.
    ReplyWhoAreYou = 84,
    WhoWeAre = 85, ///< And the three after it.
    ReplyAppeal = 89,
    AppealRefused = 90, ///< Every second phrase after it answers a later appeal.
    ReplyDepart = 97,
    DepartureRefused = 98, ///< And the three after it.
    Parade = 102,
};

/// JeelLadder: the three articles answered within one talk, and the end of the inquiry.
constexpr int kFirstEnforcedArticle = 3;
constexpr int kLastArticle = 13;
constexpr int kMostCounted = 3;

/// JeelClaimLine: the claim contested and fought over.
constexpr int kClaimContested = 2;

constexpr int kCaseClosedMap = 1;
constexpr int kCaseClosedFadeTicks = 210;

constexpr std::uint8_t kRandom = AnimBit(CommAnimFlag::Random);
constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);

constexpr std::array<CommAnimation, 17> kAmbient{{
    // The feelers twitch, taking note of everything.
    Animation(12, 3, kRandom, 28, 28, 28, 28),
    // The five tally-eyes on the crown look over the flagship, item by item.
    Animation(15, 5, kRandom, 28, 28, 28, 28),
    // The record tape feeds out of the wall without end.
    Animation(20, 14, kCircular, 28, 0, 28, 0),
    // The index drum turns.
    Animation(34, 7, kCircular, 28, 28, 28, 28),
    // The writing hand enters everything said in the ledger.
    Animation(41, 6, kRandom, 28, 28, 28, 28),
    // The chronometer's balance wheel swings.
    Animation(47, 11, kCircular, 28, 28, 28, 28),
    // The four case lamps on the drawer wall.
    Animation(58, 3, kRandom, 28, 28, 28, 28),
    Animation(61, 4, kRandom, 28, 28, 28, 28),
    Animation(65, 4, kRandom, 28, 28, 28, 28),
    Animation(69, 2, kRandom, 28, 28, 28, 28),
    // A blink of the great eyes.
    Animation(71, 3, kYoYo, 42, 0, 840, 2520),
    // The left hand taps its stylus on the desk.
    Animation(74, 6, kYoYo, 56, 56, 56, 56),
    // The third arm lifts the seal over the ink pad and stamps; the pad's lid waits for it, and it for the lid.
    Animation(80, 5, kYoYo, 56, 56, 56, 56, 1U << 14),
    // The chain of office sways.
    Animation(85, 5, kYoYo, 56, 56, 56, 56),
    // The ink pad's lid opens and shuts.
    Animation(90, 5, kYoYo, 56, 56, 56, 56, 1U << 12),
    // Now and then a drawer of the wall slides out and back.
    Animation(95, 4, kYoYo, 56, 56, 4200, 4200),
    // Now and then a records drone crosses the window.
    Animation(99, 4, kYoYo, 56, 56, 4200, 4200),
}};

constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 11, .frameDelay = 56, .restartDelay = 70};

void JeelFinalReply(std::uint16_t phrase);
void JeelSpecialPlaceMenu(std::uint16_t phrase);
void JeelMainMenu(std::uint16_t phrase);

bool AtTheSite() {
    return (GetState(State::TalkSite) & kGuardSite) != 0;
}

bool AtHome() {
    return (GetState(State::TalkSite) & kWorldSite) != 0;
}

void SetBattle(bool battle) {
    SetState(State::BattleFollows, battle ? 1 : 0);
}

/// Moves a counter on by one, stopping at its last value.
void CountOn(StateField counter) {
    SetState(counter, std::min(GetState(counter) + 1, kMostCounted));
}

/// The ladder's reply at each step; 0 once the inquiry is complete.
std::uint16_t LadderReply(int step) {
    constexpr std::array<std::uint16_t, 3> kOpening{ReplyStateOrigin, ReplyNoLicence, ReplyCargoOurOwn};
    if (step < kFirstEnforcedArticle)
        return kOpening[static_cast<std::size_t>(step)];
    if (step == kFirstEnforcedArticle)
        return ReplyRefusePenalty;
    if (step <= kLastArticle)
        return static_cast<std::uint16_t>(ReplyLaterArticles + 2 * (step - kFirstEnforcedArticle - 1));
    return 0;
}

void JeelMainMenu(std::uint16_t phrase) {
    if (phrase == ReplyStateOrigin || phrase == ReplyNoLicence || phrase == ReplyCargoOurOwn) {
        SayPhrase(phrase + 1);
        SetState(State::JeelLadder, (phrase - ReplyStateOrigin) / 2 + 1);
    } else if (phrase == ReplyWhoAreYou) {
        SayByCounter(State::JeelRecordTalk, WhoWeAre, 4);
        DisablePhrase(ReplyWhoAreYou);
    }
    const int step = GetState(State::JeelLadder);
    if (const std::uint16_t ladder = LadderReply(step); ladder != 0)
        OfferReply(ladder, step < kFirstEnforcedArticle ? JeelMainMenu : JeelFinalReply);
    OfferReply(static_cast<std::uint16_t>(ReplySuperior + GetState(State::JeelSuperiorCalls)), JeelFinalReply);
    OfferIfEnabled(ReplyWhoAreYou, JeelMainMenu);
    if (step > kLastArticle)
        OfferReply(static_cast<std::uint16_t>(ReplyAppeal + 2 * GetState(State::JeelAppealTalk)), JeelFinalReply);
    OfferReply(ReplyDepart, JeelFinalReply);
}

/// The hound handed over: the case closes as the first line ends, and the office's lights change under the second.
void CloseTheCase() {
    SayPhrase(HoundReceived);
    SayPhrase(CaseClosed);
    TalkUntilPhrase(1);
    if (ActiveConversation.colormaps != nullptr) {
        MutexGuard graphics{GraphicsMutex};
        CMap_StartTransform(CMap_DataOf(StringEntry_AtIndex(ActiveConversation.colormaps, kCaseClosedMap)),
                            kCaseClosedFadeTicks);
    }
    TalkUntilPhrase(kAllPages);
    SetState(State::TallyHoundAboard, 0);
    SetState(State::JeelCaseClosed, 1);
}

void JeelFinalReply(std::uint16_t phrase) {
    SetBattle(true);
    if (phrase == ReplyHandOverTheHound) {
        CloseTheCase();
        SetBattle(false);
    } else if (phrase == ReplyLeaveTheSite) {
        SayPhrase(DepartureFromSite);
        SetBattle(false);
    } else if (phrase >= ReplySuperior && phrase < ReplySuperior + 4) {
        SayPhrase(NoSuperior);
        CountOn(State::JeelSuperiorCalls);
    } else if (phrase == ReplyRefusePenalty) {
        SayPhrase(PenaltyRefused);
        SetState(State::JeelLadder, kFirstEnforcedArticle + 1);
    } else if (phrase >= ReplyLaterArticles && phrase < ReplyWhoAreYou) {
        SayPhrase(phrase + 1);
        SetState(State::JeelLadder, std::min(GetState(State::JeelLadder) + 1, kLastArticle + 1));
    } else if (phrase >= ReplyAppeal && phrase < ReplyDepart) {
        // Each appeal is answered by the phrase after it.
        const int appeals = GetState(State::JeelAppealTalk);
        SayPhrase(AppealRefused + 2 * appeals);
        CountOn(State::JeelAppealTalk);
    } else if (phrase == ReplyDepart) {
        SayByCounter(State::JeelFarewellTalk, DepartureRefused, 4);
    }
}

/// The questions before the hound is handed over, then the handing over.
void OfferHandOver() {
    for (const std::uint16_t question : {ReplyWhatOfTheMaidens, ReplyWhyNotSeizeIt, ReplyWillYouLeave}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, JeelSpecialPlaceMenu);
            break;
        }
    }
    OfferReply(ReplyHandOverTheHound, JeelFinalReply);
}

void OfferSiteSlot(int slot) {
    if (slot == 0) {
        constexpr std::array<std::uint16_t, 4> kCase{ReplyWhatIsThisPlace, ReplyWhatGoods, ReplySecurityForWhat,
                                                     ReplyWhereIsTheHound};
        const std::uint16_t question = kCase[static_cast<std::size_t>(GetState(State::JeelCaseLine))];
        if (GetState(State::JeelHoundClaimed) != 0 && GetState(State::TallyHoundAboard) != 0)
            OfferReply(ReplyWeHaveTheHound, JeelSpecialPlaceMenu);
        else if (PhraseEnabled(question))
            OfferReply(question, JeelSpecialPlaceMenu);
    } else if (slot == 1) {
        constexpr std::array<std::uint16_t, 3> kGoods{ReplyBuyTheGoods, ReplyInspectTheGoods, ReplyIfWeTookThem};
        const int step = GetState(State::JeelGoodsLine);
        if (step < static_cast<int>(kGoods.size()))
            OfferReply(kGoods[static_cast<std::size_t>(step)], JeelSpecialPlaceMenu);
    } else {
        constexpr std::array<std::uint16_t, 4> kClaim{ReplyByWhatRight, ReplyContestTheClaim, ReplyWithdrawContest,
                                                      ReplyClaimIsTheft};
        OfferReply(kClaim[static_cast<std::size_t>(GetState(State::JeelClaimLine))], JeelSpecialPlaceMenu);
    }
}

void OfferSiteMenu(int firstSlot) {
    OfferSiteSlot(firstSlot);
    for (int slot = 0; slot < 3; ++slot)
        if (slot != firstSlot)
            OfferSiteSlot(slot);
    OfferReply(ReplyLeaveTheSite, JeelFinalReply);
}

void GreetAtTheSite() {
    if (GetState(State::JeelClaimLine) < kClaimContested)
        SayByCounter(State::JeelPlaceGreetings, SiteGreeting, 4);
    else
        SayByCounter(State::JeelPlaceGreetings, SiteGreetingContested, 2);
}

/// A claim contested or called theft is enforced in battle.
void EnforceTheClaim(std::uint16_t phrase) {
    SayPhrase(phrase == ReplyClaimIsTheft ? TheftChargeEnforced : ContestEnforced);
    SetBattle(true);
    if (phrase == ReplyContestTheClaim) {
        SetState(State::JeelClaimLine, kClaimContested);
        SetState(State::JeelPlaceGreetings, 0);
    }
}

/// The hound is produced, or asked about, on the way to handing it over.
void TalkOfTheHound(std::uint16_t phrase) {
    if (phrase == ReplyWeHaveTheHound) {
        SayPhrase(ProduceTheHound);
    } else {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    OfferHandOver();
}

void JeelSpecialPlaceMenu(std::uint16_t phrase) {
    int firstSlot = 0;
    switch (phrase) {
    case 0:
        GreetAtTheSite();
        break;
    case ReplyWhatIsThisPlace:
    case ReplyWhatGoods:
        SayPhrase(phrase + 1);
        SetState(State::JeelCaseLine, (phrase - ReplyWhatIsThisPlace) / 2 + 1);
        break;
    case ReplySecurityForWhat:
        SayPhrase(TheHoundsRecords);
        SetState(State::JeelHoundClaimed, 1);
        SetState(State::JeelCaseLine, 3);
        DisablePhrase(ReplySecurityForWhat);
        break;
    case ReplyWhereIsTheHound:
        SayPhrase(WhereTheHoundIs);
        DisablePhrase(ReplyWhereIsTheHound);
        break;
    case ReplyBuyTheGoods:
    case ReplyInspectTheGoods:
    case ReplyIfWeTookThem:
        SayPhrase(phrase + 1);
        SetState(State::JeelGoodsLine, (phrase - ReplyBuyTheGoods) / 2 + 1);
        firstSlot = phrase == ReplyIfWeTookThem ? 0 : 1;
        break;
    case ReplyByWhatRight:
        SayPhrase(ByArticleOne);
        SetState(State::JeelClaimLine, 1);
        firstSlot = 2;
        break;
    case ReplyWithdrawContest:
        SayPhrase(ContestWithdrawn);
        SetState(State::JeelClaimLine, 3);
        firstSlot = 2;
        break;
    case ReplyContestTheClaim:
    case ReplyClaimIsTheft:
        return EnforceTheClaim(phrase);
    case ReplyWeHaveTheHound:
    case ReplyWhatOfTheMaidens:
    case ReplyWhyNotSeizeIt:
    case ReplyWillYouLeave:
        return TalkOfTheHound(phrase);
    default:
        break;
    }
    OfferSiteMenu(firstSlot);
}

void JeelGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Parade);
        SetBattle(false);
        return;
    }
    if (AtTheSite())
        return JeelSpecialPlaceMenu(0);
    if (AtHome())
        SayByCounter(State::JeelHomeGreetings, HomeGreeting, 4);
    else
        SayByCounter(State::JeelSpaceGreetings, SpaceGreeting, 4);
    JeelMainMenu(0);
}

} // namespace

ConversationDescriptor* PrepareJeelConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = JeelGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    // A narrow box at the right of the picture, clear of the bailiff at its desk.
    constexpr int kRoom = ScreenWidth - 80;
    descriptor.textAnchor = {(kRoom >> 2) + (kRoom >> 1) + 1, 0};
    descriptor.textWidth = static_cast<std::uint16_t>((ScreenWidth - 96) >> 1);
    descriptor.textAlign = 1;
    descriptor.textValign = SubtitleRise::None;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetBattle(!AtTheSite() && ActivityWord.code() != ActivityCode::GameWon);
    return &descriptor;
}
