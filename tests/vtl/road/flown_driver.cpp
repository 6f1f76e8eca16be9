#include "tests/vtl/road/flown_driver.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <sstream>
#include <utility>

#include "tests/sound/fixtures/headless_sound.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/saves/save_slots.h"
#include "vtl/saves/save_summary.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

/// A sleep this long is a screen's frame; longer ones are fades and pauses, shorter ones waits for other threads.
constexpr std::uint32_t kFrameSleepMilliseconds = 60;
constexpr std::uint32_t kShortestFrameMilliseconds = 20;
/// Frames in a row that show a screen waiting for the player, and not one still coming up.
constexpr int kRestfulFrames = 5;
/// How often the flagship may be lost on one link before the road gives up.
constexpr int kMostRetries = 3;
/// A menu opened by a key drops the keys pressed before it is up.
constexpr std::uint32_t kMenuOpens = 600;
/// Beyond these the figures have wrapped round below zero.
constexpr std::uint32_t kWrappedResourceUnits = 0x8000'0000;
constexpr std::uint32_t kWrappedFuel = 0x8000'0000;
constexpr std::uint16_t kWrappedCrew = 0x8000;

bool Tracing() {
    return RoadTracing();
}

/// What the comm screen has done in the talk that is open: the menu that it offers, until a reply is chosen.
struct CommSeen {
    const CommIo* own = nullptr;
    ConversationId talk = CONV_NONE;
    int calls = 0;
    std::vector<OfferedReply> offered;
    bool answered = false;
    int replies = 0; ///< Chosen by the driver in this talk.
};
CommSeen comm;
/// Talks opened with anyone but the station's commander: the encounters met.
int talksMet = 0;

void QueueThrough(const SpokenPiece& piece) {
    ++comm.calls;
    if (Tracing() && piece.text)
        std::fprintf(stderr, "[talk] %d %s\n", piece.phrase, piece.text);
    comm.own->queue(piece);
}

bool PlayThrough(std::uint16_t upToPage) {
    ++comm.calls;
    return comm.own->play(upToPage);
}

std::uint16_t ChooseThrough(std::span<const OfferedReply> replies) {
    ++comm.calls;
    if (comm.offered.empty())
        comm.offered.assign(replies.begin(), replies.end());
    const std::uint16_t chosen = comm.own->choose(replies);
    if (chosen != 0) {
        comm.offered.clear();
        comm.answered = false;
    }
    return chosen;
}

constexpr CommIo kWatchedIo{QueueThrough, PlayThrough, ChooseThrough};

void WatchTalk(ConversationId id) {
    if (Tracing())
        std::fprintf(stderr, "[road] talk %d opens on %d.%d.%d\n", id, Today().day, Today().month, Today().year);
    ++OpenTalks;
    if (id != CONV_COMMANDER)
        ++talksMet;
    const int outer = std::exchange(comm.calls, 0);
    const int outerReplies = std::exchange(comm.replies, 0);
    const ConversationId outerTalk = std::exchange(comm.talk, id);
    SetConversationOverride(nullptr);
    OpenConversation(id);
    SetConversationOverride(WatchTalk);
    comm.calls = outer;
    comm.replies = outerReplies;
    comm.talk = outerTalk;
    comm.offered.clear();
    comm.answered = false;
    --OpenTalks;
}

int DaysFrom(CalendarDate from, CalendarDate to) {
    constexpr int kMostDays = 20000;
    int days = 0;
    while (from < to && days < kMostDays) {
        from = NextDay(from);
        ++days;
    }
    return days;
}

/// A folder of its own for each test, so that tests run side by side keep their own.
std::filesystem::path CheckpointFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::current_path() / "flown-road" / (test ? test->name() : "road");
}

} // namespace

FlownDriver::FlownDriver(ScriptedPlayer& player, HeadlessSound& sound, std::vector<FlownLink> road)
    : player_{player}, sound_{sound}, road_{std::move(road)} {
    OpenTalks = 0;
    talksMet = 0;
    // The recorder's queue of replies is kept, but the talks are the comm screen's own.
    SetCommIo(nullptr);
    comm = {.own = &CurrentCommIo()};
    SetCommIo(&kWatchedIo);
    SetConversationOverride(WatchTalk);
    player_.onSleep = [this](std::uint32_t milliseconds) { onSleep(milliseconds); };
    std::error_code ignored;
    std::filesystem::remove_all(CheckpointFolder(), ignored);
}

FlownDriver::~FlownDriver() {
    player_.onSleep = nullptr;
    SetConversationOverride(nullptr);
    SetCommIo(nullptr);
    OpenTalks = 0;
}

void FlownDriver::beginLink() {
    const FlownLink& link = road_[current_];
    steps_ = link.steps(attempt_);
    talk.choices.insert(talk.choices.end(), link.replies.begin(), link.replies.end());
    step_ = 0;
    begun_ = true;
    if (attempt_ == 0) {
        figures_.push_back({.name = link.name});
    }
    linkBegan_ = Today();
    fuel_ = GameState.flagship.fuel;
    resourceUnits_ = GameState.flagship.resourceUnits;
    crewBegan_ = GameState.flagship.crew;
    if (Tracing())
        std::fprintf(stderr, "[road] link %zu, attempt %d: %s\n", current_, attempt_, link.name);
}

void FlownDriver::endLink() {
    const FlownLink& link = road_[current_];
    KeepScreenPicture("flown-link-" + std::to_string(current_));
    SCOPED_TRACE(link.name);
    EXPECT_TRUE(talk.choices.empty()) << talk.choices.size() << " replies were never asked for";
    for (const auto& [field, value] : link.fields)
        EXPECT_EQ(GetState(field), value) << "state field " << field.first;
    if (link.expect)
        link.expect();
    LinkFigures& figures = figures_.back();
    figures.days += DaysFrom(linkBegan_, Today());
    figures.passed = !testing::Test::HasFailure();
    checkpoint();
    ++current_;
    attempt_ = 0;
    begun_ = false;
    if (current_ >= road_.size())
        ActivityWord.set(ActivityFlag::Abort);
    else
        beginLink();
}

void FlownDriver::checkpoint() {
    SaveSummary summary;
    const int slot = static_cast<int>(current_ % kSaveSlotCount);
    ASSERT_TRUE(WriteSaveSlot(slot, summary)) << "the checkpoint was not saved";
    const char* saves = std::getenv("VTL_SAVE_DIR");
    ASSERT_NE(saves, nullptr);
    const std::string name = SaveSlotFileName(slot);
    std::error_code error;
    std::filesystem::create_directories(CheckpointFolder(), error);
    const std::filesystem::path copy = CheckpointFolder() / name;
    std::filesystem::copy_file(std::filesystem::path{saves} / name, copy,
                               std::filesystem::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << "the checkpoint was not copied: " << error.message();
    checkpoints_.push_back(copy.string());
}

bool FlownDriver::retryAfterLoss() {
    if (current_ >= road_.size() || GameState.flagship.crew != kFlagshipLostCrew)
        return false;
    LinkFigures& figures = figures_.back();
    if (attempt_ >= kMostRetries) {
        figures.days += DaysFrom(linkBegan_, Today());
        if (inBattle_)
            ++figures.battlesLost;
        std::printf("The flagship was lost %d times on %s\n", attempt_ + 1, road_[current_].name);
        gaveUp_ = true;
        return false;
    }
    ++attempt_;
    // The table shows the attempt that passed, and how many were lost before it.
    figures = {.name = figures.name, .retries = figures.retries + 1};
    inBattle_ = false;
    talk.choices.clear();
    // The game of the last checkpoint, or a new one when the first link is played again.
    if (current_ == 0) {
        // A new game, with the player's options kept.
        const auto options = GameState.global.options;
        InitNewGameState();
        GameState.global.options = options;
    } else {
        const int slot = static_cast<int>((current_ - 1) % kSaveSlotCount);
        if (!ReadSaveSlot(slot, nullptr)) {
            ADD_FAILURE() << "The checkpoint would not load";
            return false;
        }
        ActivityWord = PendingActivity;
        PendingActivity = Activity{};
    }
    begun_ = false;
    return true;
}

void FlownDriver::count() {
    const FlagshipRecord& flagship = GameState.flagship;
    if (figures_.empty())
        return;
    LinkFigures& figures = figures_.back();
    EXPECT_LT(flagship.resourceUnits, kWrappedResourceUnits) << "the resource units went below zero";
    EXPECT_LT(flagship.fuel, kWrappedFuel) << "the fuel went below zero";
    if (flagship.crew != kFlagshipLostCrew) {
        EXPECT_LT(flagship.crew, kWrappedCrew) << "the crew went below zero";
    }
    if (flagship.fuel < fuel_)
        figures.fuelUsed += fuel_ - flagship.fuel;
    if (flagship.resourceUnits > resourceUnits_)
        figures.earned += flagship.resourceUnits - resourceUnits_;
    else
        figures.spent += resourceUnits_ - flagship.resourceUnits;
    // The crew that the lander takes down comes back with it: what counts is how far the crew fell over the link.
    if (flagship.crew != kFlagshipLostCrew && crewBegan_ != kFlagshipLostCrew)
        figures.crewLost = std::max(0, crewBegan_ - flagship.crew);
    fuel_ = flagship.fuel;
    resourceUnits_ = flagship.resourceUnits;

    figures.encounters += talksMet - talksSeen_;
    talksSeen_ = talksMet;
    const bool battle = IsCombat() && ActivityWord.has(ActivityFlag::BattleRunning) && OpenTalks != 0;
    if (battle && !inBattle_)
        ++figures.battles;
    if (!battle && inBattle_ && SideShipsLeft[0] == 0)
        ++figures.battlesLost;
    inBattle_ = battle;
}

bool FlownDriver::answerTalk() {
    if (comm.offered.empty() || comm.answered || !player_.finished())
        return false;
    if (Tracing()) {
        std::fprintf(stderr, "[road] offered:");
        for (const OfferedReply& reply : comm.offered)
            std::fprintf(stderr, " %d \"%s\"", reply.phrase, reply.text ? reply.text : "");
        std::fprintf(stderr, "\n");
    }
    // The last reply of a menu is its way out.
    std::size_t index = comm.offered.size() - 1;
    const std::vector<ConversationId>& speakers = road_[current_].speakers;
    if (std::ranges::find(speakers, comm.talk) == speakers.end()) {
        if (Tracing())
            std::fprintf(stderr, "[road] met on the way: the last reply\n");
    } else if (talk.choices.empty()) {
        ADD_FAILURE() << "Talk " << comm.talk << " asks for a reply that the road does not give; the last is chosen";
    } else {
        const std::uint16_t wanted = talk.choices.front();
        const auto at =
            std::ranges::find_if(comm.offered, [wanted](const OfferedReply& reply) { return reply.phrase == wanted; });
        if (at == comm.offered.end() && comm.replies == 0) {
            // A link's speaker may also be met on the way, in a talk that opens on other questions: the replies the
            // link names wait for the talk that offers them, and the link's end still finds any never asked for.
            if (Tracing())
                std::fprintf(stderr, "[road] the link's speaker met on the way: the last reply\n");
        } else if (at == comm.offered.end()) {
            std::ostringstream offered;
            for (const OfferedReply& reply : comm.offered)
                offered << reply.phrase << " ";
            ADD_FAILURE() << "Reply " << wanted << " is not offered in talk " << comm.talk << "; the menu offers "
                          << offered.str();
            talk.choices.clear();
            ActivityWord.set(ActivityFlag::Abort);
            return true;
        } else {
            index = static_cast<std::size_t>(at - comm.offered.begin());
            talk.choices.pop_front();
        }
    }
    // The menu opens on its first reply.
    if (index > 0)
        player_.tap(SDLK_DOWN, static_cast<int>(index));
    player_.tap(SDLK_RETURN);
    comm.answered = true;
    ++comm.replies;
    return true;
}

bool FlownDriver::answerRedAlert() {
    // The red alert comes before the comm screen, while a battle is to follow the talk.
    if (OpenTalks == 0 || comm.calls != 0 || IsCombat() || GetState(State::BattleFollows) == 0 ||
        restfulSleeps_ < kRestfulFrames || !player_.finished())
        return false;
    const bool attack = !road_.empty() && current_ < road_.size() && road_[current_].attack;
    if (Tracing())
        std::fprintf(stderr, "[road] red alert answered by %s\n", attack ? "attacking" : "talking");
    // Its menu opens on talking; attacking is the next item.
    player_.wait(kMenuOpens);
    if (attack)
        player_.tap(SDLK_DOWN);
    player_.tap(SDLK_RETURN);
    return true;
}

bool FlownDriver::pickShip() {
    // The ship picker opens on the flagship, and the computer fights the battle that follows; the keys of the player
    // do nothing in it.
    if (OpenTalks == 0 || !IsCombat() || restfulSleeps_ < kRestfulFrames || !player_.finished())
        return false;
    player_.tap(SDLK_RETURN).wait(kMenuOpens);
    return true;
}

void FlownDriver::onSleep(std::uint32_t milliseconds) {
    sound_.play(static_cast<int>(milliseconds));
    if (milliseconds > kFrameSleepMilliseconds)
        restfulSleeps_ = 0;
    else if (milliseconds >= kShortestFrameMilliseconds)
        ++restfulSleeps_;
    if (current_ >= road_.size())
        ActivityWord.set(ActivityFlag::Abort);
    if (acting_ || current_ >= road_.size())
        return;
    acting_ = true;
    if (!begun_)
        beginLink();
    count();
    if (!answerTalk() && !answerRedAlert() && !pickShip() && step_ < steps_.size()) {
        if (steps_[step_].play()) {
            if (Tracing())
                std::fprintf(stderr, "[road] done: %s on %d.%d.%d\n", steps_[step_].what.c_str(), Today().day,
                             Today().month, Today().year);
            ++step_;
        }
    }
    if (step_ >= steps_.size() && current_ < road_.size())
        endLink();
    acting_ = false;
}

std::string FlownDriver::table() const {
    std::ostringstream out;
    char row[256];
    std::snprintf(row, sizeof row, "%-62s %5s %7s %5s %7s %5s %9s %9s %5s %7s\n", "link", "days", "fuel", "met",
                  "battles", "lost", "RU earned", "RU spent", "crew", "retries");
    out << row;
    for (const LinkFigures& link : figures_) {
        std::snprintf(row, sizeof row, "%-62.62s %5d %4u.%02u %5d %7d %5d %9u %9u %5d %7d%s\n", link.name.c_str(),
                      link.days, link.fuelUsed / 100, link.fuelUsed % 100, link.encounters, link.battles,
                      link.battlesLost, link.earned, link.spent, link.crewLost, link.retries,
                      link.passed ? "" : "  (failed)");
        out << row;
    }
    const CalendarDate today = Today();
    std::snprintf(row, sizeof row, "%s on %d.%d.%d\n",
                  ActivityWord.code() == ActivityCode::GameWon ? "victory" : "the road stopped", today.day, today.month,
                  today.year);
    out << row;
    return out.str();
}
