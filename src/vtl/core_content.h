#pragma once

#include <optional>

struct DrawContext;
struct Font;
struct Frame;
struct StringEntry;

/// The width of the strip at the right of the screen that holds the status panels.
inline constexpr int kStatusStripWidth = 64;

// Made by LoadCoreContent.
inline DrawContext* ScreenContext = nullptr; ///< The whole screen.
inline Frame* ScreenFrame = nullptr;

/// The speech volume that the player chose, while speech is off because the voice pack is missing.
inline std::optional<float> UnusedSpeechScale;

// Made by LoadKernel.
inline DrawContext* StatusContext = nullptr;  ///< The status strip.
inline DrawContext* SpaceContext = nullptr;   ///< The play area; whoever shows it sets its clip rect.
inline DrawContext* MessageContext = nullptr; ///< A spare context; whoever uses it sets its frame.
inline Font* ZarnithFont = nullptr;
inline Font* TinyFont = nullptr;
inline Font* MicroFont = nullptr;
inline Frame* ActivityFrame = nullptr; ///< The pause picture.
inline Frame* StatusFrame = nullptr;
inline Frame* RetreatReticleFrame = nullptr;
inline StringEntry* GameStrings = nullptr; ///< Read through vtl/game_strings.h.
inline StringEntry* TrevasseStrings = nullptr;
inline StringEntry* MenuSounds = nullptr;

/// Makes the screen context, reads the content's indexes, activates the add-on packs and installs the colour maps.
/// Needs the content directory, the screens and the colour-map system, but no window, sound or thread of its own. Logs
/// what is missing and returns false. Success sets ActivityWord to kIdleActivity.
bool LoadCoreContent();

/// Loads the fonts, texts, sounds and battle art, and makes the other contexts and the element and ship pools, unless
/// that is done already. Needs LoadCoreContent, and ActivityWord cleared. Logs what is missing and returns false.
bool LoadKernel();

/// Frees the graphics that only a game in progress needs.
void FreeViewGraphics();

/// Undoes LoadKernel. Harmless when nothing is loaded.
void FreeGameKernel();

/// Undoes LoadCoreContent, also one that failed half-way.
void ReleaseKernelResources();
