#pragma once

#include <optional>

#include "graphics/geometry.h"
#include "support/clock.h"

struct DrawContext;
struct Frame;

/// Makes a rectangle of a drawing context pulse. Its owner calls Flash_update once a frame. Every operation takes
/// GraphicsMutex itself. Images are borrowed and must outlive their use.
struct FlashContext;

enum class FlashPhase { Rise, High, Fall, Low };

/// A flash of nothing yet, in the low phase, that jumps between low and high every 105 ticks.
FlashContext* Flash_new(DrawContext* context);
/// Scales what the rectangle shows by the level.
FlashContext* Flash_newRect(DrawContext* context, const Rect& rect = {});
/// Cross-fades between two images at that corner. A null image stands for the background.
FlashContext* Flash_newTransition(DrawContext* context, Point corner, Frame* from, Frame* to);
/// Adds an image to the background, with the level as its strength.
FlashContext* Flash_newBlend(DrawContext* context, Point offset = {}, Frame* image = nullptr);
/// Puts the background back. Accepts null.
void Flash_free(FlashContext* flash);

/// Phases of no length are skipped; at least one must have some.
void Flash_setPhaseTimes(FlashContext& flash, Ticks rise, Ticks high, Ticks fall, Ticks low);
/// Only tells Flash_nextEventTime how often to redraw during a rise or a fall.
void Flash_setFrameInterval(FlashContext& flash, Ticks interval);
/// The level runs from 255 * low / divisor to 255 * high / divisor. It may be negative or pass 255.
void Flash_setBlend(FlashContext& flash, int low, int high, int divisor);
void Flash_setRect(FlashContext& flash, const Rect& rect);
Rect Flash_getRect(const FlashContext& flash);
/// Moves the flash to where the image lies when it is stamped at `offset`.
void Flash_setImage(FlashContext& flash, Point offset, Frame* image);
/// How many levels are rendered and kept. With fewer than two, each level is exact and rendered anew.
void Flash_setCacheSize(FlashContext& flash, int size);
int Flash_getCacheSize(const FlashContext& flash);

void Flash_start(FlashContext& flash);
void Flash_update(FlashContext& flash);
void Flash_setPhase(FlashContext& flash, FlashPhase phase, Ticks elapsed);
/// A held flash ignores updates until it is resumed.
void Flash_hold(FlashContext& flash);
void Flash_resume(FlashContext& flash);
/// When the next update is due; nothing while the flash is not started or is held.
std::optional<Ticks> Flash_nextEventTime(const FlashContext& flash);

/// Brackets drawing that changes what lies under the flash.
void Flash_preUpdate(FlashContext& flash);
void Flash_postUpdate(FlashContext& flash);
