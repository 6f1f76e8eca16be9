#pragma once

struct DrawContext;
struct Frame;

// What the flagship's status window draws with during a game; null outside one.
inline Frame* FlagshipStatusFrame = nullptr;
inline Frame* MiscDataFrame = nullptr;
inline Frame* FontGradientFrame = nullptr; ///< May be missing from the content.
inline DrawContext* RadarContext = nullptr;

/// The pictures of the in-game menu. They come and go with the game's queues.
inline Frame* PlayMenuFrame = nullptr;

/// Loads whichever of the first four is not loaded yet. False when one of the first two is missing.
bool LoadStatusGraphics();
/// Also stops the flash of the status window. Takes GraphicsMutex.
void FreeStatusGraphics();
