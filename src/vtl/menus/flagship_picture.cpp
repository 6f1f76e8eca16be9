/*
 * Composes the flagship off screen from two loaded graphics: the skeleton goes down first, the
 * fitted pieces are stamped over it, and both sources are freed once the new picture holds the
 * result. Slot contents come from GameState at the time of the call, so a later refit needs a new
 * picture.
 */
#include "vtl/menus/flagship_picture.h"

#include <cstddef>

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "vtl/content_handles.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/game_state.h"

namespace {

// Where the slots lie on the skeleton: a slot is 12 pixels wide, the first at the left.
constexpr int kSlotPitch = 12;
constexpr Point kFirstDrive{33, 7};
constexpr Point kFirstJet{70, 15};
constexpr Point kFirstModule{17, 38};
constexpr Color kClear{8, 8, 8};

template <class Slots>
void StampFitted(Frame* modules, const Slots& slots, Point first) {
    // The slot's value is also the frame index of its piece. The position follows the slot's
    // number, so empty slots leave gaps: the third drive lies at x = 33 + 2 * 12 = 57.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (IsFitted(slots[i]))
            if (Frame* piece = Frame_AtIndex(modules, static_cast<int>(slots[i])))
                Draw_Stamp({first + Point{kSlotPitch * static_cast<int>(i), 0}, piece});
}

} // namespace

FrameSet* DrawFlagshipWithModules() {
    Frame* skeleton = LoadFirstFrame("graphics.flagshipskeleton");
    if (skeleton == nullptr)
        return nullptr;
    Frame* modules = LoadFirstFrame("graphics.outfitmodules");
    FrameSet* picture = FrameSet_New(FrameSetFlag::Pixmap, skeleton->size.width, skeleton->size.height, 1);
    Frame* frame = FrameSet_FirstFrame(picture);
    {
        const FrameDrawing offScreen{frame};
        Context_SetBgColor(kClear);
        Context_Clear();
        // Stamping at its own hot spot puts the skeleton's top left corner on the origin.
        Draw_Stamp({Frame_GetHotSpot(skeleton), skeleton});
        const auto& flagship = GameState.flagship;
        StampFitted(modules, flagship.driveSlots, kFirstDrive);
        StampFitted(modules, flagship.jetSlots, kFirstJet);
        StampFitted(modules, flagship.moduleSlots, kFirstModule);
    }
    Frame_SetTransparentColor(frame, kClear);
    FreeFrames(skeleton);
    FreeFrames(modules);
    if (frame != nullptr)
        Frame_SetHotSpot(frame, {frame->size.width / 2, frame->size.height / 2});
    return picture;
}
