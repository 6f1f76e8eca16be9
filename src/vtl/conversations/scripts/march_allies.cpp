/*
 * Runs the allied talks as menus that rebuild themselves: each call answers the chosen reply,
 * records it in state, then offers what is left. The reply handlers in the record bring the next
 * choice back here, so between turns only the state fields and the disabled phrases remember the
 * talk. The gift of ships stands apart and ends without offering a reply.
 */
#include "vtl/conversations/scripts/march_allies.h"

#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/state/fleets.h"

namespace {

constexpr int kShipsGiven = 4;

// The fields of the allied home talk: whether the count was asked and the Nexari answered late, and how far the
// news of the March has gone.
constexpr int kCountAsked = 0x1;
constexpr int kLateNexariTold = 0x2;
// Before kMarchOver the talk field is read as a step from 0 to 2; from then on its bits are tested
// instead.
constexpr int kMarchTold = 2;

/// Answers a question of the home talk; gives the talk's fields as they are after it.
int AnswerAtHome(const MarchAllies& allies, std::uint16_t phrase, int talk, int march) {
    if (phrase == allies.replyHowManyCameHome) {
        // Returns before DisablePhrase: the stored flag, not a disabled phrase, withholds this
        // question later.
        SayPhrase(allies.howManyCameHome);
        return talk | kCountAsked;
    }
    if (phrase == allies.replyHowGoesTheMarch) {
        // Asked at stage 1, this leaves talk at 1, so asking again at stage 2 gives
        // marchNewsLater, skips marchNews and ends at 2.
        if (march == kMarchSetOut) {
            SayPhrase(allies.marchJustBegun);
            talk = 1;
        } else if (talk == 0) {
            SayPhrase(allies.marchNews);
            talk = 1;
        } else if (talk == 1) {
            SayPhrase(allies.marchNewsLater);
            talk = kMarchTold;
        }
    } else if (phrase == allies.replyTheNexari) {
        if (march >= kMarchOver) {
            SayPhrase(allies.nexariSeen);
            talk |= kLateNexariTold;
        } else {
            SayPhrase(allies.nexariUnseen);
        }
    } else if (phrase == allies.replyBeforeOrAfter) {
        const bool after = allies.answeredAsAfter != nullptr ? allies.answeredAsAfter() : march >= kMarchOver;
        SayPhrase(after ? allies.afterTheMarch : allies.beforeTheMarch);
    } else if (phrase == allies.replyTheKin) {
        SayPhrase(allies.theKin);
    } else {
        // An arrival (0) or unknown phrase leaves talk unchanged and disables nothing.
        return talk;
    }
    DisablePhrase(phrase);
    return talk;
}

} // namespace

void AnswerAlliedHome(const MarchAllies& allies, std::uint16_t phrase) {
    const int march = GetState(State::BrannocDabroneCampaign);
    const int talk = AnswerAtHome(allies, phrase, GetState(allies.homeTalk), march);
    SetState(allies.homeTalk, talk);
    if (march < kMarchOver) {
        // Runs after the answer, so a question just disabled is not offered again in this menu.
        if (PhraseEnabled(allies.replyHowGoesTheMarch) && march != 0 && talk < kMarchTold)
            OfferReply(allies.replyHowGoesTheMarch, allies.homeMenu);
    } else if ((talk & kCountAsked) == 0) {
        OfferReply(allies.replyHowManyCameHome, allies.homeMenu);
    }
    for (const std::uint16_t reply : {allies.replyTheNexari, allies.replyBeforeOrAfter, allies.replyTheKin})
        OfferIfEnabled(reply, allies.homeMenu);
    if (march == 0)
        OfferReply(allies.replyShips, allies.finalReply);
    OfferReply(allies.replyHomeFarewell, allies.finalReply);
}

void AnswerStageQuestion(const MarchAllies& allies, const StageQuestions& stage, std::uint16_t phrase) {
    if (phrase == stage.replyAsked) {
        // Read before it is set below, or askedFirst would never be heard. The field belongs to
        // the people, not the stage, so asking at one stage brings askedAgain at the next.
        SayPhrase(GetState(allies.stageAsked) != 0 ? stage.askedAgain : stage.askedFirst);
        SetState(allies.stageAsked, 1);
        DisablePhrase(phrase);
    } else if (phrase == stage.replyPlain) {
        SayPhrase(stage.plainAnswer);
        DisablePhrase(phrase);
    }
    for (const std::uint16_t reply : {stage.replyAsked, stage.replyPlain})
        OfferIfEnabled(reply, stage.menu);
    OfferReply(stage.replyFarewell, allies.finalReply);
}

void GiveMarchShips(const MarchAllies& allies) {
    SayPhrase(allies.shipsReady);
    if (RaceFleetOp(allies.race, FleetOp::FreeEscortPlaces) == 0)
        return SayPhrase(allies.noRoom);
    SayPhrase(allies.shipsGiven);
    // Lets the lines play out before the fleet changes.
    TalkUntilPhrase(kAllPages);
    RaceFleetOp(allies.race, kShipsGiven);
}
