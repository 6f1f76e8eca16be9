// A Vaspeen probe met in hyperspace: an instrument that answers one question, a step further at each meeting, and
// then samples the ship, which is a battle. It can tell the flagship its position, reckoned from the Vaspeen home
// star. Once the Vaspeen have recalled their probes, a probe told so lets the ship pass as if it had been beaten.

#include <array>
#include <cstdint>
#include <cstdlib>

#include "graphics/display.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    Greeting = 1, ///< And the seven after it, one for each meeting.
    PositionFirst = 32,
    PositionBetween = 33,
    PositionLogged = 34,
    ExchangeComplete = 51,
    RecallConfirmed = 52,
    ReplyYouAreRecalled = 53,
    Plus = 54,
    Minus = 55,
    DecimalPoint = 56,
    Hundred = 57,
    Thousand = 58,
    Zero = 59,   ///< The digits to nine.
    Ten = 69,    ///< The numbers to nineteen.
    Twenty = 79, ///< The tens to ninety.
};

constexpr int kGreetings = 8;
constexpr int kLineSteps = 4;

/// A line of questions: the reply offered and the answer said go one step further at each meeting.
struct QuestionLine {
    StateField counter;
    std::uint16_t firstReply;
    std::uint16_t firstAnswer;
};

constexpr std::array<QuestionLine, 5> kLines{{
    {State::ProbeIdentityTalk, 9, 13},
    {State::ProbePurposeTalk, 17, 21},
    {State::ProbeCourseTalk, 25, 29},
    {State::ProbeSamplingTalk, 35, 39},
    {State::ProbeNumbersTalk, 43, 47},
}};
/// The last step of this line tells the flagship's position.
constexpr std::size_t kCourseLine = 2;

/// The replies offered in this talk, one for each line, to know which line a reply belongs to.
std::array<std::uint16_t, kLines.size()> offered{};

constexpr std::array<std::uint16_t, 10> kUnits{Zero,     Zero + 1, Zero + 2, Zero + 3, Zero + 4,
                                               Zero + 5, Zero + 6, Zero + 7, Zero + 8, Zero + 9};
constexpr std::array<std::uint16_t, 10> kTeens{Ten,     Ten + 1, Ten + 2, Ten + 3, Ten + 4,
                                               Ten + 5, Ten + 6, Ten + 7, Ten + 8, Ten + 9};
constexpr std::array<std::uint16_t, 10> kTens{0,          0,          Twenty,     Twenty + 1, Twenty + 2,
                                              Twenty + 3, Twenty + 4, Twenty + 5, Twenty + 6, Twenty + 7};
constexpr std::array<NumberSpeechRow, 5> kNumberRows{{
    {.divisor = 1000, .suffix = Thousand},
    {.divisor = 100, .digits = &kUnits, .suffix = Hundred},
    {.divisor = 10, .digits = &kTens},
    {.divisor = 1, .subtrahend = 10, .digits = &kTeens},
    {.divisor = 1, .digits = &kUnits},
}};
constexpr NumberSpeechTable kNumberSpeech{.rowCount = kNumberRows.size(), .rows = kNumberRows.data()};

constexpr CommAnimation Part(std::uint16_t first, std::uint8_t count, std::uint32_t blockMask) {
    return Animation(first, count, AnimBit(CommAnimFlag::Circular), 21, 0, 0, 2520, blockMask);
}

// Each of the probe's three parts does one thing at a time, and each of its two motions waits for the other.
constexpr std::array<CommAnimation, 6> kAmbient{{
    Part(1, 9, 1U << 3),  // The lens turns its iris to focus,
    Part(10, 8, 1U << 4), // the dish swings round to listen,
    Part(18, 8, 1U << 5), // the sampling arm reaches out and folds away,
    Part(26, 8, 1U << 0), // the lens sweeps its beam across the ship,
    Part(34, 8, 1U << 1), // the beacons round the dish blink in turn,
    Part(42, 9, 1U << 2), // and the counter on the hull runs its digits.
}};

/// Where the position is reckoned from, in tenths of a unit of the star map.
constexpr int kOriginX = 333;
constexpr int kOriginY = 187;

/// A signed number with one decimal: the sign, the whole part in three digits, the point, the tenth.
void SayProbeCoordinate(int value) {
    AppendPhrase(value < 0 ? Minus : Plus);
    value = std::abs(value);
    SayNumber(value / 10, "%03d");
    AppendPhrase(DecimalPoint);
    SayNumber(value % 10);
}

/// The flagship's place in hyperspace, from the Vaspeen home star, y first.
void SayFlagshipPosition() {
    // Near the edge of the map x times 6250 passes 10^9.
    const std::int64_t k = static_cast<std::int64_t>((ScreenWidth * 32 - 2033) >> 4) * 195;
    const std::int64_t m = static_cast<std::int64_t>((ScreenHeight * 32) >> 4) * 25;
    const std::int64_t x = GameState.flagship.x;
    const std::int64_t y = GameState.flagship.y;
    const auto universeX = static_cast<std::int16_t>((x * 6250 + k / 2) / k);
    const auto universeY = static_cast<std::int16_t>((y * 625 + m / 2) / m);
    SayPhrase(PositionFirst);
    SayProbeCoordinate(static_cast<std::int16_t>(universeY - kOriginY));
    AppendPhrase(PositionBetween);
    SayProbeCoordinate(static_cast<std::int16_t>(universeX - kOriginX));
    SayPhrase(PositionLogged);
}

void VaspeenProbeMenu(std::uint16_t phrase);

void OfferQuestions() {
    if (GetState(State::VaspeenProbesStopped) != 0)
        OfferReply(ReplyYouAreRecalled, VaspeenProbeMenu);
    for (std::size_t line = 0; line < kLines.size(); ++line) {
        offered[line] = static_cast<std::uint16_t>(kLines[line].firstReply + GetState(kLines[line].counter));
        OfferReply(offered[line], VaspeenProbeMenu);
    }
}

void AnswerQuestion(std::size_t line) {
    const int step = GetState(kLines[line].counter);
    if (line == kCourseLine && step == kLineSteps - 1)
        SayFlagshipPosition();
    else
        SayPhrase(kLines[line].firstAnswer + step);
    if (step < kLineSteps - 1)
        SetState(kLines[line].counter, step + 1);
}

void VaspeenProbeMenu(std::uint16_t phrase) {
    if (phrase == 0)
        return OfferQuestions();
    SetState(State::BattleFollows, 1);
    if (phrase == ReplyYouAreRecalled) {
        // The probe stands aside: the battle that follows is won without a shot.
        SayPhrase(RecallConfirmed);
        SkipBattleFlag = true;
        return;
    }
    for (std::size_t line = 0; line < kLines.size(); ++line) {
        if (offered[line] == phrase) {
            AnswerQuestion(line);
            break;
        }
    }
    SayPhrase(ExchangeComplete);
    SetState(State::VaspeenProbeAnswered, 1);
}

void VaspeenProbeGreeting() {
    SayByCounter(State::ProbeMeetings, Greeting, kGreetings);
    VaspeenProbeMenu(0);
}

} // namespace

ConversationDescriptor* PrepareVaspeenProbeConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = VaspeenProbeGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = {};
    descriptor.talk = {};
    descriptor.numberSpeech = &kNumberSpeech;
    offered.fill(0);
    SetState(State::BattleFollows, 1);
    return &descriptor;
}
