#pragma once

#include <array>
#include <cstdint>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "vtl/conversations/conversation.h"

struct Font;
struct Frame;
struct Music;
struct StringEntry;

/// How an animation of the alien's picture behaves. The bits are those of the content's animation tables.
enum class CommAnimFlag : std::uint8_t {
    Random = 0x01,       ///< Each step shows a random frame.
    Circular = 0x02,     ///< Frames 0..N-1 in order, then a pause.
    YoYo = 0x04,         ///< Frames 0..N-1..0, then a pause.
    RestsForTalk = 0x08, ///< Ambient: comes to rest while the alien talks. Talk: the alien is talking.
    ColorMap = 0x10,     ///< Ambient: the frames are colour maps of the conversation's table. Talk: not allowed.
    OneShot = 0x20,      ///< Ambient: runs one cycle and is disabled. Transition: run into talking.
    Back = 0x40,         ///< Transition: run back to rest. Talk: stop talking.
    Disabled = 0x80,     ///< Neither stepped nor drawn.
};

inline constexpr std::uint8_t operator|(CommAnimFlag a, CommAnimFlag b) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
inline constexpr std::uint8_t AnimBit(CommAnimFlag flag) {
    return static_cast<std::uint8_t>(flag);
}

/// One animation of the alien's picture. Times are ticks; a random part is added from 0 to the value given.
struct CommAnimation {
    std::uint16_t firstFrame = 0; ///< Into the alien's frames, or into the colour-map table for ColorMap.
    std::uint8_t frameCount = 0;
    std::uint8_t flags = 0; ///< CommAnimFlag bits.
    std::uint16_t frameDelay = 0;
    std::uint16_t frameDelayRandom = 0;
    std::uint16_t restartDelay = 0;
    std::uint16_t restartDelayRandom = 0;
    std::uint32_t blockMask = 0; ///< Bit i: waits while ambient animation i is in mid-cycle.

    bool has(CommAnimFlag flag) const { return (flags & AnimBit(flag)) != 0; }
    void set(CommAnimFlag flag) { flags = static_cast<std::uint8_t>(flags | AnimBit(flag)); }
    void clear(CommAnimFlag flag) { flags = static_cast<std::uint8_t>(flags & ~AnimBit(flag)); }
};

/// An animation written as one line of a table: frames, flags, the delay between frames and before each new cycle.
constexpr CommAnimation Animation(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint16_t delay,
                                  std::uint16_t delayRandom, std::uint16_t restart, std::uint16_t restartRandom,
                                  std::uint32_t blockMask = 0) {
    return {.firstFrame = first,
            .frameCount = count,
            .flags = flags,
            .frameDelay = delay,
            .frameDelayRandom = delayRandom,
            .restartDelay = restart,
            .restartDelayRandom = restartRandom,
            .blockMask = blockMask};
}

inline constexpr int kMaxAmbientAnimations = 20;

/// A row of a number's spoken form: the quotient by `divisor`, less `subtrahend`, says a digit phrase (or, without
/// digits, is spoken again by the same table), then a suffix.
struct NumberSuffixRule {
    std::int32_t divisor = 0; ///< 0 ends the list.
    std::int32_t largestRemainder = 0;
    std::uint16_t phrase = 0;
};

struct NumberSpeechRow {
    std::int32_t divisor = 1;
    std::int32_t subtrahend = 0;
    const std::array<std::uint16_t, 10>* digits = nullptr; ///< 0 says nothing for that digit.
    const NumberSuffixRule* suffixRules = nullptr;
    std::uint16_t suffix = 0;
};

struct NumberSpeechTable {
    std::uint16_t rowCount = 0;
    const NumberSpeechRow* rows = nullptr;
};

/// Subtitle alignment within the comm window.
enum class SubtitleRise : std::int32_t { None = 0, Half = 1, Whole = 2 };

using ConversationHandler = void (*)();
using ConversationRelease = int (*)();

/// What a conversation's init fills: its handlers, its content keys, its text box and the alien's animations.
struct ConversationDescriptor {
    ConversationHandler greeting = nullptr;
    ConversationHandler afterTalk = nullptr; ///< Unless the game is aborting or loading.
    ConversationRelease release = nullptr;   ///< Last of every talk.
    const char* graphicsKey = nullptr;
    const char* fontKey = nullptr;
    Color textFg = kWhite;
    Color textBg = kBlack;
    Point textAnchor; ///< The centre of the block for centred text, and the top of its first line.
    std::uint16_t textWidth = 0;
    std::int32_t textAlign = 1; ///< 0 left, 1 centre, 2 right.
    SubtitleRise textValign = SubtitleRise::None;
    const char* colormapKey = nullptr;
    const char* musicKey = nullptr;
    const char* altMusicKey = nullptr;
    std::uint32_t musicFlags = 0; ///< kPlayAltMusic: the alternative music plays.
    const char* phrasesKey = nullptr;
    std::uint16_t ambientCount = 0;
    std::array<CommAnimation, kMaxAmbientAnimations> ambient{};
    CommAnimation transition;
    CommAnimation talk;
    const NumberSpeechTable* numberSpeech = nullptr;

    // Filled while the comm screen runs.
    Frame* frames = nullptr; ///< The first of the alien's frames.
    Font* font = nullptr;
    StringEntry* colormaps = nullptr; ///< The colour map shown first; entries are reached by absolute number.
    Music* music = nullptr;
    StringEntry* phrases = nullptr; ///< The first entry of the dialogue table.
};

inline constexpr std::uint32_t kPlayAltMusic = 0x1;

/// The conversation being held: a copy of its template, which scripts may change for this talk.
extern ConversationDescriptor ActiveConversation;

/// Runs the init of the id's conversation and returns its template, which keeps what the init wrote.
ConversationDescriptor* GetRaceCommDescriptor(ConversationId id);

/// The standard subtitle box of the 320-pixel screen: centred over the picture, at its top.
void SetStandardTextBox(ConversationDescriptor& descriptor);
