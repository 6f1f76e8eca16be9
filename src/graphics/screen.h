#pragma once

// The three screens, and the copies and cross-fades between them. A null rect means the whole screen.

#include "graphics/geometry.h"

#include <atomic>

enum class Screen : uint8_t {
    Main,      ///< What the player sees.
    Extra,     ///< A save area, never shown.
    Transition ///< The old picture during a cross-fade.
};

constexpr int kNoTransition = 255;

/// How far the cross-fade has come: 0 shows the old picture only, kNoTransition none of it.
extern std::atomic<int> TransitionAmount;

/// The area of the cross-fade. Any thread may ask.
Rect Screen_TransitionRect();

/// The rect, or the whole logical screen for null.
Rect Screen_RectOrWhole(const Rect* rect);

void Screen_SaveToExtra(const Rect* rect);
void Screen_RestoreFromExtra(const Rect* rect);

/// Grows the rect by the margin on every side, as far as the screen reaches.
void Screen_WidenRect(Rect& rect, int margin);

/// Keeps the present picture as the one that the next cross-fade starts from. The caller holds GraphicsMutex.
void Screen_CopyToTransition(const Rect* rect);

/// Every kind of transition looks the same; this is the one that callers name.
constexpr int kCrossFade = 3;

/// Cross-fades from the kept picture to the main screen, and returns when that is over, in about half a second.
/// Ends all open batches. Not for the main thread.
void Screen_StartTransition(int kind, const Rect* rect);
