#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>

/// What the player is doing. Saved games store these numbers.
enum class ActivityCode : std::uint8_t {
    Melee = 0, ///< The two-player mode; also stands for "nothing yet".
    FinalBattle = 1,
    Encounter = 2,
    Hyperspace = 3,
    SolarSystem = 4,
    GameWon = 5,
    // Only saved-game summaries use these, to say where the game was saved.
    Quasispace = 6,
    Orbit = 7,
    Starbase = 8,
};

enum class ActivityFlag : std::uint16_t {
    Paused = 0x100,
    BattleRunning = 0x200,
    StartEncounter = 0x400,
    EnterSolarSystem = 0x800,
    LoadPending = 0x1000, ///< PendingActivity holds the loaded word.
    NewGame = 0x2000,
    Abort = 0x4000, ///< Every screen returns as soon as it sees this.
};

/// A code in the low byte and flags above it: `Activity{ActivityCode::SolarSystem}.with(ActivityFlag::NewGame)`.
class Activity {
public:
    constexpr Activity() = default;
    constexpr explicit Activity(ActivityCode code) : word(static_cast<std::uint16_t>(code)) {}
    constexpr explicit Activity(ActivityFlag flag) : word(static_cast<std::uint16_t>(flag)) {}
    static constexpr Activity fromBits(std::uint16_t bits) {
        Activity activity;
        activity.word = bits;
        return activity;
    }

    constexpr std::uint16_t bits() const { return word; }
    constexpr ActivityCode code() const { return static_cast<ActivityCode>(word & kCodeMask); }
    constexpr bool has(ActivityFlag flag) const { return (word & Activity{flag}.word) != 0; }
    constexpr bool hasAny(std::same_as<ActivityFlag> auto... flags) const { return (has(flags) || ...); }
    [[nodiscard]] constexpr Activity with(ActivityFlag flag) const { return fromBits(word | Activity{flag}.word); }
    [[nodiscard]] constexpr Activity withCode(ActivityCode code) const {
        return fromBits(static_cast<std::uint16_t>((word & ~kCodeMask) | Activity{code}.word));
    }
    constexpr bool operator==(const Activity&) const = default;

private:
    static constexpr std::uint16_t kCodeMask = 0xFF;
    std::uint16_t word = 0;
};

/// Every bit set: at start-up "the core content is loaded", later "the main menu timed out".
inline constexpr Activity kIdleActivity = Activity::fromBits(0xFFFF);

/// An activity that two threads share: the main thread raises Abort while the game thread does all the rest.
class SharedActivity {
public:
    Activity load() const { return Activity::fromBits(word.load()); }
    SharedActivity& operator=(Activity activity) {
        word = activity.bits();
        return *this;
    }

    ActivityCode code() const { return load().code(); }
    bool has(ActivityFlag flag) const { return load().has(flag); }
    bool hasAny(std::same_as<ActivityFlag> auto... flags) const { return load().hasAny(flags...); }
    void set(ActivityFlag flag) { word |= Activity{flag}.bits(); }
    void clear(ActivityFlag flag) { word &= static_cast<std::uint16_t>(~Activity{flag}.bits()); }

    /// Changes the code and keeps the flags.
    void setCode(ActivityCode code) {
        std::uint16_t seen = word.load();
        while (!word.compare_exchange_weak(seen, Activity::fromBits(seen).withCode(code).bits())) {
        }
    }

private:
    std::atomic<std::uint16_t> word{0};
};

inline SharedActivity ActivityWord;

/// The word to go on with once a load takes effect.
inline Activity PendingActivity;

/// The word as the last activity left it. The main menu passes its new-game and load choices in it.
inline Activity PreviousActivity;

inline bool AbortRequested() {
    return ActivityWord.has(ActivityFlag::Abort);
}
