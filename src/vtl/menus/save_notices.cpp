/*
 * Draws the short notices of saving and loading as a bevelled box of text and hands back the
 * screen area beneath, which the caller restores when the notice is to go. ShowMessageBoxAndWait
 * does the whole round for a failed save, including the wait for a key.
 */
#include "vtl/menus/save_notices.h"

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/widget_screen.h"

namespace {

constexpr int kTextMargin = 4;
constexpr int kBevelWidth = 2;
constexpr int kNoticeBaselineDrop = 3;
constexpr Color kNoticeFill{82, 82, 82};

/// Draws a line in a box, `drop` pixels below the middle of the current context, and returns what the box covers.
SavedArea DrawMessageBox(GameString message, int drop) {
    Rect window;
    Context_GetClipRect(window);
    TextRecord text{{window.extent.width / 2, window.extent.height / 2 + drop}, GameText(message), TextAlign::Center};

    // The text is measured in the context's current font, so the font it will be drawn in has to
    // be set first.
    Font* const oldFont = Context_SetFont(ZarnithFont);
    Rect bounds;
    Font_TextRect(text, bounds);
    Context_SetFont(oldFont);
    // A negative inset grows the box by four pixels on each side of the text.
    const Rect box = InsetRect(bounds, -kTextMargin);

    // Saved before the box is drawn; later it would hold the notice itself.
    SavedArea covered = SaveScreenArea(box);
    DrawBatch batch;
    DrawBevelBox(box, kBevelWidth, kBoxHighlight, kBoxShadow, kNoticeFill);
    DrawPlainText(text, ZarnithFont, kBoxFill);
    return covered;
}

} // namespace

SavedArea ShowSaveLoadNotice(SaveLoadNotice notice) {
    switch (notice) {
    case SaveLoadNotice::Saving:
        return DrawMessageBox(GameString::Saving, kNoticeBaselineDrop);
    case SaveLoadNotice::Loading:
        return DrawMessageBox(GameString::Loading, kNoticeBaselineDrop);
    case SaveLoadNotice::SaveFailed:
        break;
    }
    return DrawMessageBox(GameString::SaveFailed, 0);
}

void ShowMessageBoxAndWait() {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{SpaceContext};
    SelectSpaceWindow();
    const SavedArea covered = ShowSaveLoadNotice(SaveLoadNotice::SaveFailed);
    SyncWithRenderer();
    {
        // Other threads may draw while the player reads. The lock is taken again at the end of
        // this block, before the area is restored.
        MutexRelease waiting{GraphicsMutex};
        // The key that chose the slot may still be down, so it must be released before a press
        // counts.
        WaitAnyKey(HeldKey::ReleaseFirst, kNoTimeLimit, PendingInput::Discard);
    }
    covered.restore();
}
