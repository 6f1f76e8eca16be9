/*
 * Plays a presentation named by a resource key: the resource's type decides between a script,
 * handed to RunPresentationScript, and a video, played here. A video runs in an input loop between
 * two fades that leave the screen black. Select, cancel, special, an abort or the video's end
 * stops it, and left and right seek.
 */
#include "vtl/menus/presentation.h"

#include <algorithm>
#include <string_view>

#include "graphics/context.h"
#include "graphics/graphics_lock.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "support/log.h"
#include "support/owned.h"
#include "video/legacy_video.h"
#include "vtl/core_content.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/state/activity.h"

namespace {

constexpr std::int64_t kRewindMilliseconds = -2000;
constexpr std::int64_t kForwardMilliseconds = 1000;
constexpr Ticks kVideoPollTicks = kTicksPerSecond / 40;

// The screen is cleared while it is faded out, and only then is the normal brightness restored at
// once, so the old picture does not reappear.
void FadeToBlackAndClear() {
    FadeScreenAndWait(FadeKind::ToBlack);
    {
        MutexGuard graphics{GraphicsMutex};
        Context_MakeCurrent(ScreenContext);
        ClearToColor(kBlack);
    }
    CMap_FadeScreen(FadeKind::ToNormal, 0);
}

struct VideoShow {
    bool (*inputFunc)(VideoShow&);
    Owned<LegacyVideo, DestroyLegacyVideo> video;
};

bool VideoPresentationFrame(VideoShow& show) {
    if (!LegacyVideoPlaying(show.video.get()) || AbortRequested() ||
        MenuKeys.any(MenuKey::Select, MenuKey::Cancel, MenuKey::Special))
        return false;
    if (MenuKeys.any(MenuKey::Left, MenuKey::Right)) {
        const std::int64_t step = MenuKeys[MenuKey::Left] ? kRewindMilliseconds : kForwardMilliseconds;
        // The sum is signed and limited to 0 before the conversion: at 500 ms a rewind gives -1500
        // and seeks to 0, where an unsigned value would wrap to a huge position.
        SeekLegacyVideo(static_cast<std::uint32_t>(std::max<std::int64_t>(GetLegacyVideoPosition() + step, 0)));
        return true;
    }
    if (!ProcessLegacyVideo())
        return false;
    Thread_Sleep(kVideoPollTicks);
    return true;
}

} // namespace

bool PlayVideoPresentation(const LegacyVideoDescriptor* descriptor) {
    FadeToBlackAndClear();
    VideoShow show{VideoPresentationFrame, {}};
    show.video.reset(LoadLegacyVideo(descriptor));
    // The screen has already been faded and cleared when a failed load returns false.
    if (!show.video)
        return false;
    SetMenuClickSounds({}, {});
    RunInputLoop(show, PendingInput::Discard);
    // Releases the video before the closing fade instead of at the end of the function.
    show.video.reset();
    FadeToBlackAndClear();
    return true;
}

bool RunPresentation(const char* key) {
    const char* type = Res_typeName(key);
    // A key without a type returns false silently; a type that is neither of the two below is
    // logged first.
    if (!type)
        return false;
    if (std::string_view{type} == "STRTAB") {
        // The script is owned here until RunPresentationScript has returned, since it works on the
        // table's strings.
        const Owned<StringTable, StringTable_Free> script{GetStringTableResource(key)};
        return RunPresentationScript(StringTable_First(script.get()));
    }
    if (std::string_view{type} == "3DOVID") {
        const Owned<LegacyVideoDescriptor, DestroyLegacyVideoDescriptor> video{GetLegacyVideoResource(key)};
        return PlayVideoPresentation(video.get());
    }
    LogPrint(LogLevel::Warning, "Tried to present '%s', of non-presentable type '%s'", key, type);
    return false;
}
