#pragma once

// What the parts of the comm screen share while it runs. For the game thread.

#include <array>
#include <cstdint>
#include <string>

#include "graphics/color.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/geometry.h"
#include "support/clock.h"
#include "vtl/conversations/comm_screen.h"

struct DrawContext;
struct Font;
struct Frame;

inline constexpr Color kSubtitleKeyColor{0, 0, 132};
inline constexpr Color kSelectedReplyColor{214, 214, 214};
inline constexpr Color kReplyColor{0, 165, 165};
inline constexpr Color kReplyAreaColor{0, 0, 165};
inline constexpr Color kPlayerLabelColor{82, 99, 255};
inline constexpr Color kPlayerLineColor{148, 165, 123};
inline constexpr Color kSummaryBackColor{0, 41, 0};
inline constexpr Color kSummaryTextColor{0, 132, 0};
inline constexpr Color kSummaryMoreColor{0, 189, 0};

/// Within the space window.
inline constexpr Rect kReplyArea{{0, 122}, {ScreenWidth - 78, ScreenHeight - 135}};
inline constexpr int kFirstReplyY = 123;
inline constexpr int kLastReplyBaseline = ScreenHeight - 13;
inline constexpr Point kSliderCorner{0, 107};
inline constexpr int kPictureWidth = ScreenWidth - 78;
inline constexpr Ticks kAnimationStepTicks = 21;

/// The frames of "graphics.activity" that the screen shows.
enum class CommFrame : int {
    SliderButton = 2,
    SliderForward = 3,
    SliderBack = 4,
    SliderTrack = 5,
    ArrowUp = 6,
    ArrowDown = 7,
    SliderFinished = 8,
    ScopeBackground = 9,
};

struct ReplyEntry {
    std::uint16_t phrase = 0;
    TextRecord text;
    std::string ownText; ///< A text that the script built, kept while the menu shows it.
    ReplyHandler handler = nullptr;
};

struct ReplyList {
    bool (*inputFunc)(ReplyList& list) = nullptr;
    bool ready = false; ///< The screen has been set up by the first speech.
    Ticks nextFrame = 0;
    std::uint8_t count = 0;
    std::uint8_t selected = 0;
    std::uint8_t firstShown = 0; ///< kMenuNotDrawn until the menu has been drawn since it was built.
    std::array<ReplyEntry, kMaxReplies> entries;
    std::array<char, 1024> lastReply{};
};

inline constexpr std::uint8_t kMenuNotDrawn = 0xFF;

struct CommSubtitle {
    TextRecord text;                 ///< The page on screen; its text is null without one.
    Frame* layer = nullptr;          ///< Where subtitles are drawn, keyed in kSubtitleKeyColor.
    const char* layerText = nullptr; ///< What the layer shows, by identity; forgotten whenever it may die.
    int layerEnd = 0;
    bool changed = false; ///< The next animation step repaints the whole picture.
};

struct CommScreenState {
    ReplyList* list = nullptr; ///< While the screen runs.
    CommSubtitle subtitle;
    bool talkFinished = false;
    int transitionKind = 0;
    int transitionTicks = 0;
    Ticks nextAnimation = 0;
    Ticks nextDisplays = 0;
    DrawContext* commContext = nullptr;
    DrawContext* layerContext = nullptr;
    Font* playerFont = nullptr;
    Rect picture; ///< The comm window on the screen.
};

extern CommScreenState CommScreen;

/// One animation step and, when due, the scope and slider. Takes GraphicsMutex.
void StepCommPicture(bool seeking);

/// Empties the subtitle on screen.
void ClearSubtitle();

Frame* ActivityFrameAt(CommFrame frame);

/// Draws the reply menu. The caller holds GraphicsMutex.
void DrawReplyMenu(ReplyList& list);
/// Draws what the player said, in the reply area. The caller holds GraphicsMutex.
void DrawPlayerLine(const ReplyList& list);
/// Clears the reply area. The caller holds GraphicsMutex.
void ClearReplyArea();

/// The screen's own reply menu: one pass.
std::uint16_t ReplyMenuFrame(ReplyList& list);
/// The screen's own playing of the speech.
bool PlayAlienTalk(std::uint16_t page);

/// Pages through all that was said in this turn.
void ShowConversationSummary();
