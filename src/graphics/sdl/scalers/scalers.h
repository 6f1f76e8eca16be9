#pragma once

// The 2x screen scalers and the choice among them.

#include <SDL_video.h>

#include "graphics/display.h"

/// Doubles a rect of the source into the target. Both have 32-bit pixels of one format, and the target is at least
/// twice as wide and high. The rect is first widened to every pixel whose output it can change; the caller refreshes
/// the doubled, widened rect.
using Scaler = void (*)(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);

/// Builds the colour tables; call it before any scaler runs.
void Scale_InitTables();

/// The scaler that the flags ask for, in the arithmetic that `opt_accel` and the processor select.
Scaler Scale_PrepPlatform(Flags<GfxFlag> flags, const SDL_PixelFormat& format);

/// Grows the rect by the margin on every side and clips it to the bounds.
SDL_Rect& Scale_ExpandRect(SDL_Rect& rect, int margin, const SDL_Rect& bounds);

// The portable arithmetic.
void Scale_Nearest(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
void Scale_Bilinear(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
void Scale_BiAdapt(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
void Scale_BiAdv(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
void Scale_TriScan(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
void Scale_Hq(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);

// Where the MMX, 3DNow and SSE platforms give other pixels than the portable one; the three agree with each other.
void Scale_Bilinear_MMX(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
void Scale_BiAdv_MMX(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
void Scale_TriScan_MMX(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect);
