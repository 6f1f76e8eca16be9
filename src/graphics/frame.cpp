/*
 * Creates, frees, copies and transforms sets of frames, and moves pixels between a frame and a
 * caller's buffer. A set holds its frames by value and each frame points back to its set, which
 * lets a function that is given one frame reach its neighbours or its flags. Direct access to an
 * image's canvas happens under that image's lock. The renderer may still need an image after its
 * set is gone, so images are freed through the draw queue.
 */
#include "graphics/frame.h"

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/image.h"
#include "support/log.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// A frame's index is 16 bits wide, so 65536 frames use up every value from 0 to 65535.
constexpr int kMaxFrames = UINT16_MAX + 1;
constexpr FrameSetFlags kScreenSetFlags{FrameSetFlag::Mask, FrameSetFlag::Pixmap};
constexpr FrameSetFlags kMemorySetFlags =
    kScreenSetFlags | FrameSetFlags{FrameSetFlag::ScreenTarget, FrameSetFlag::Alpha};

PGX_Image* ImageOf(const Frame* frame) {
    return frame != nullptr ? frame->image : nullptr;
}

/// Runs a transfer between the frame's image, locked, and a buffer of `entries`, if that holds width x height.
template <class Action>
bool TransferPixels(const Frame* frame, size_t entries, int width, int height, Action transfer) {
    PGX_Image* image = ImageOf(frame);
    // Negative sizes are refused before the casts, which would turn them into huge counts.
    if (image == nullptr || width < 0 || height < 0 ||
        entries < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const MutexGuard guard{image->lock};
    return transfer(*image);
}

/// A set of one memory frame around an image.
FrameSet* SetAround(PGX_Image* image, FrameSetFlags flags, Point hotSpot) {
    // With a size of 0 x 0 no image is made, so the one assigned below replaces nothing. The set
    // takes it over.
    FrameSet* set = FrameSet_New(flags, 0, 0, 1);
    Frame& frame = set->frames.front();
    frame.image = image;
    frame.size = image->extent;
    frame.hotSpot = hotSpot;
    return set;
}

Point CenterOf(Extent size) {
    return {size.width / 2, size.height / 2};
}

/// Turns anticlockwise on the screen.
Point RotateOffset(Point offset, int degrees) {
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    const double radius = std::hypot(offset.x, offset.y);
    // Screen y grows downward, so it is negated going in and coming out. An offset of 10, 0 turned
    // by 90 degrees becomes 0, -10, straight up. The casts drop fractions toward zero.
    const double angle = std::atan2(-offset.y, offset.x) + degrees * kRadiansPerDegree;
    return {static_cast<int>(radius * std::cos(angle)), static_cast<int>(-radius * std::sin(angle))};
}

} // namespace

FrameSet* FrameSet_Alloc(int count) {
    if (count < 1 || count > kMaxFrames)
        return nullptr;
    auto* set = new FrameSet;
    set->frames.reserve(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        set->frames.push_back({.index = static_cast<uint16_t>(index), .owner = set});
    return set;
}

FrameSet* FrameSet_Create(int width, int count, FrameKind kind, FrameSetFlags flags, int height) {
    FrameSet* set = FrameSet_Alloc(count);
    if (set == nullptr)
        return nullptr;
    set->flags = flags;
    for (Frame& frame : set->frames) {
        frame.kind = kind;
        frame.size = {width, height};
        // Other kinds, and sizes without area, leave the image null, which the pixel functions
        // check for.
        if (kind == FrameKind::Memory && width > 0 && height > 0)
            frame.image = PGX_DrawImage_New(PGX_DrawCanvas_New(width, height, flags.has(FrameSetFlag::Alpha)));
    }
    return set;
}

FrameSet* FrameSet_New(FrameSetFlags flags, int width, int height, int count) {
    return FrameSet_Create(width, count, FrameKind::Memory, flags & kMemorySetFlags, height);
}

FrameSet* FrameSet_NewScreen(FrameSetFlags flags, int* width, int* height) {
    if (width != nullptr)
        *width = ScreenWidth;
    if (height != nullptr)
        *height = ScreenHeight;
    return FrameSet_Create(ScreenWidth, 1, FrameKind::Screen, flags & kScreenSetFlags, ScreenHeight);
}

bool FrameSet_Destroy(FrameSet* set) {
    if (set == nullptr)
        return false;
    // Contexts let go of the set's frames before the memory goes; images are only queued, since
    // commands already waiting may use them.
    Context_ForgetFrameSet(*set);
    for (const Frame& frame : set->frames)
        DCQ_PushDeleteImage(frame.image);
    delete set;
    return true;
}

bool FrameSet_Delete(FrameSet* set) {
    return FrameSet_Destroy(set);
}

Frame* FrameSet_FirstFrame(FrameSet* set) {
    return set != nullptr ? set->frames.data() : nullptr;
}

FrameSet* Frame_GetFrameSet(const Frame* frame) {
    return Frame_Owner(frame);
}

FrameSet* Frame_Owner(const Frame* frame) {
    return frame != nullptr ? frame->owner : nullptr;
}

int Frame_Count(const Frame* frame) {
    return frame != nullptr ? static_cast<int>(frame->owner->frames.size()) : 0;
}

int Frame_Index(const Frame* frame) {
    return frame != nullptr ? frame->index : 0;
}

bool Frame_GetRect(const Frame* frame, Rect& out) {
    if (frame != nullptr)
        out = {-frame->hotSpot, frame->size};
    return frame != nullptr;
}

Point Frame_SetHotSpot(Frame* frame, Point hotSpot) {
    return frame != nullptr ? std::exchange(frame->hotSpot, hotSpot) : Point{};
}

Point Frame_GetHotSpot(const Frame* frame) {
    return frame != nullptr ? frame->hotSpot : Point{};
}

void Frame_SetTransparentColor(Frame* frame, Color color) {
    if (PGX_Image* image = ImageOf(frame)) {
        // Change and invalidation share one lock, so no other holder sees the one without the
        // other.
        const MutexGuard guard{image->lock};
        PGX_DrawCanvas_SetTransparentColor(image->normal, color, false);
        PGX_DrawImage_Invalidate(*image);
    }
}

Color Frame_GetPixel(const Frame* frame, Point point) {
    PGX_Image* image = ImageOf(frame);
    if (image == nullptr)
        return kTransparent;
    const MutexGuard guard{image->lock};
    return PGX_DrawCanvas_GetPixel(image->normal, point.x, point.y);
}

bool Frame_ReadColors(const Frame* frame, std::span<Color> buffer, int width, int height) {
    return TransferPixels(frame, buffer.size(), width, height, [&](PGX_Image& image) {
        return PGX_DrawCanvas_TransferColors(image.normal, buffer.data(), width, height, Transfer::Read);
    });
}

bool Frame_WriteColors(Frame* frame, std::span<const Color> buffer, int width, int height) {
    return TransferPixels(frame, buffer.size(), width, height, [&](PGX_Image& image) {
        PGX_DrawImage_Invalidate(image);
        // Writing to the canvas only reads the buffer.
        auto* colors = const_cast<Color*>(buffer.data());
        return PGX_DrawCanvas_TransferColors(image.normal, colors, width, height, Transfer::Write);
    });
}

bool Frame_ReadIndexes(const Frame* frame, std::span<uint8_t> buffer, int width, int height) {
    return TransferPixels(frame, buffer.size(), width, height, [&](PGX_Image& image) {
        return PGX_DrawCanvas_TransferIndexes(image.normal, Transfer::Read, buffer.data(), width, height);
    });
}

Frame* Frame_AtIndex(const Frame* frame, int index) {
    if (frame == nullptr)
        return nullptr;
    std::vector<Frame>& frames = frame->owner->frames;
    // An index of -1 reads as 65535, which in a set of 10 gives frame 5, not the last one;
    // Frame_Offset is the way to step back.
    return &frames[static_cast<uint16_t>(index) % frames.size()];
}

Frame* Frame_Offset(const Frame* frame, int offset) {
    if (frame == nullptr)
        return nullptr;
    const int count = Frame_Count(frame);
    // The remainder can be negative but stays above -count, so adding count makes the sum
    // positive: from frame 0 of 4, offset -1 gives (0 - 1 + 4) % 4 = 3.
    return Frame_AtIndex(frame, (frame->index + static_cast<int16_t>(offset) % count + count) % count);
}

Frame* Frame_Next(const Frame* frame) {
    return Frame_Offset(frame, 1);
}

Frame* Frame_Prev(const Frame* frame) {
    return Frame_Offset(frame, -1);
}

Frame* Frame_SameIndexIn(const Frame* inSetOf, const Frame* indexOf) {
    // Wraps when the other set is shorter: index 5 in a set of 3 gives frame 2.
    return indexOf != nullptr ? Frame_AtIndex(inSetOf, indexOf->index) : nullptr;
}

Frame* Frame_NewLike(const Frame* frame, int width, int height) {
    return frame != nullptr ? FrameSet_FirstFrame(FrameSet_New(frame->owner->flags, width, height, 1)) : nullptr;
}

FrameSet* Frame_CopyRect(const Frame* frame, const Rect& rect) {
    if (ImageOf(frame) == nullptr || rect.empty())
        return nullptr;
    const Frame* copy = Frame_NewLike(frame, rect.extent.width, rect.extent.height);
    PGX_DrawImage_CopyRect(*frame->image, rect, *copy->image, {0, 0});
    return copy->owner;
}

FrameSet* Frame_Clone(const Frame* frame) {
    FrameSet* clone = frame != nullptr ? Frame_CopyRect(frame, {{0, 0}, frame->size}) : nullptr;
    // Frame_CopyRect leaves the new hot spot at 0, 0, so it is carried over here. A null clone
    // passes through both calls without effect.
    Frame_SetHotSpot(FrameSet_FirstFrame(clone), Frame_GetHotSpot(frame));
    return clone;
}

FrameSet* Frame_Rescale(const Frame* frame, int width, int height) {
    const PGX_Image* source = ImageOf(frame);
    // The frame's own size is tested too, because the hot spot is divided by it below.
    if (source == nullptr || width <= 0 || height <= 0 || Rect{{}, frame->size}.empty())
        return nullptr;
    const MutexGuard guard{source->lock};
    PGX_Canvas* canvas = PGX_DrawCanvas_New_Like(source->normal, width, height);
    PGX_DrawCanvas_Rescale_Nearest(source->normal, canvas, 0, {});
    PGX_Image* image = PGX_DrawImage_New(canvas);
    image->colorMapIndex = source->colorMapIndex;
    // Multiplying before dividing keeps precision: a hot spot at 3 in a width of 10 lands at 25 *
    // 3 / 10 = 7 in a width of 25.
    return SetAround(image, frame->owner->flags,
                     {width * frame->hotSpot.x / frame->size.width, height * frame->hotSpot.y / frame->size.height});
}

FrameSet* Frame_Rotate(const Frame* frame, int degrees) {
    PGX_Image* image = frame != nullptr ? PGX_DrawImage_New_Rotated(frame->image, degrees) : nullptr;
    if (image == nullptr)
        return nullptr;
    // The hot spot is taken relative to the old centre, turned, and put back relative to the new
    // one, because the rotated image may have another size.
    return SetAround(image, FrameSetFlag::Pixmap,
                     CenterOf(image->extent) + RotateOffset(frame->hotSpot - CenterOf(frame->size), degrees));
}

FrameSet* LoadDisplayPixmap(const Rect& rect, Frame* frame) {
    // A new set carries ScreenTarget so that it passes the test below.
    if (frame == nullptr)
        frame = FrameSet_FirstFrame(
            FrameSet_New({FrameSetFlag::Pixmap, FrameSetFlag::ScreenTarget}, rect.extent.width, rect.extent.height, 1));
    const Frame* current = Context_GetFrame();
    // A copy needs a current screen frame and a non-screen target whose set allows it; otherwise a
    // warning is logged and the set is returned with its pixels unchanged.
    if (current != nullptr && current->kind == FrameKind::Screen && frame->kind != FrameKind::Screen &&
        frame->owner->flags.has(FrameSetFlag::ScreenTarget))
        DCQ_PushCopyToImage(frame->image, rect, Screen::Main);
    else
        LogPrint(LogLevel::Warning, "Unimplemented function activated: LoadDisplayPixmap()");
    return frame->owner;
}
