/*
 * Brings up and tears down the content in two stages. LoadCoreContent makes the screen context,
 * reads the indexes, then activates add-ons and installs the colour maps; LoadKernel builds on
 * that with fonts, pictures, texts, battle art, contexts and pools. Both stop at the first
 * failure. LoadKernel cleans up after itself, while a failed LoadCoreContent leaves that to
 * ReleaseKernelResources. The results live in global handles shared with the rest of the program.
 */
#include "vtl/core_content.h"

#include <utility>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "resources/addons.h"
#include "resources/directories.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "sound/sound_bank.h"
#include "sound/sound_resources.h"
#include "sound/sound_system.h"
#include "support/log.h"
#include "support/options.h"
#include "video/video_player.h"
#include "video/video_resources.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/battle/ship/ship_code.h"
#include "vtl/content_handles.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"

namespace {

// Flush with the right edge: on a screen 320 wide it would start at x = 256.
constexpr Rect kStatusStrip{{ScreenWidth - kStatusStripWidth, 0}, {kStatusStripWidth, ScreenHeight}};

/// The kernel's reference keeps the battle art in memory between battles.
bool holdsBattleArt = false;

template <class Handle>
bool Require(Handle*& handle, Handle* (*load)(const char*), const char* key) {
    // Overwrites the handle without freeing what it held, so it must not be called on one that is
    // already loaded.
    handle = load(key);
    if (!handle)
        LogPrint(LogLevel::Error, "The resource '%s' is missing or damaged.", key);
    return handle != nullptr;
}

void MakeScreenContext() {
    ScreenFrame = FrameSet_FirstFrame(FrameSet_NewScreen({FrameSetFlag::Mask, FrameSetFlag::Pixmap}));
    ScreenContext = NewScreenContext(nullptr);
    MutexGuard graphics{GraphicsMutex};
    Context_MakeCurrent(ScreenContext);
    Context_SetOrigin({});
}

void RegisterContentTypes() {
    Gfx_RegisterResourceTypes();
    RegisterAudioResourceTypes();
    RegisterVideoResourceTypes();
    InstallShipResType();
}

bool LoadContentIndexes() {
    Res_initIndex();
    // Set before the index files are read, so the registrar is in place when loading starts.
    Res_setTypeRegistrar(RegisterContentTypes);
    if (LoadResourceIndexFiles(ContentDirHandle) > 0)
        return true;
    LogPrint(LogLevel::Error, "The content has no resource index.");
    return false;
}

bool ActivateAddons() {
    if (opt_3domusic)
        ActivateAddon("3domusic");
    // Without the voice pack the speech volume drops to zero, and the exchange keeps the former
    // value in UnusedSpeechScale.
    if (!ActivateAddon("3dovoice"))
        UnusedSpeechScale = speechVolumeScale.exchange(0.0F);
    if (opt_remixmusic)
        ActivateAddon("remix");
    if (opt_3domovies == PresentationStyle::ThreeDo)
        ActivateAddon("3dovideo");
    // The one add-on whose absence fails the whole load; the others are optional.
    if (!ActivateAddon("trevasse")) {
        LogPrint(LogLevel::Error, "The Trevasse effects package is missing.");
        return false;
    }
    ActivateAddonList(opt_addons);
    return true;
}

bool InstallColorMaps() {
    StringEntry* maps = nullptr;
    // The && keeps CMap_DataOf from seeing a null handle when the load fails.
    const bool installed = Require(maps, LoadFirstString, "colortable.main") && SetColorMap(CMap_DataOf(maps));
    FreeStrings(maps);
    return installed;
}

bool LoadCoreResources() {
    for (auto& ships : SideShipQueues)
        CreateLinkPool(ships, kMaxShipsPerSide);
    // The chain stops at the first missing resource, so just that one is logged and the later
    // handles stay as they were.
    const bool loaded =
        Require(ZarnithFont, LoadFontResource, "font.zarnith") && Require(TinyFont, LoadFontResource, "font.tiny") &&
        Require(ActivityFrame, LoadFirstFrame, "graphics.activity") &&
        Require(StatusFrame, LoadFirstFrame, "graphics.status") &&
        Require(RetreatReticleFrame, LoadFirstFrame, "graphics.retreat_reticle") &&
        Require(GameStrings, LoadFirstString, "text.zarnith") &&
        Require(TrevasseStrings, LoadFirstString, "text.trevasse_strings") &&
        Require(MicroFont, LoadFontResource, "font.micro") && Require(MenuSounds, LoadFirstSound, "sounds.menu");
    if (!loaded)
        return false;
    // Set before the load, so that FreeGameKernel also releases battle art that was loaded only in
    // part.
    holdsBattleArt = true;
    return LoadBattleArt();
}

bool LoadKernelContexts() {
    StatusContext = NewScreenContext(&kStatusStrip);
    SpaceContext = NewScreenContext(nullptr);
    MessageContext = NewScreenContext(nullptr);
    return CreateLinkPool(ElementQueue, kMaxElements);
}

} // namespace

bool LoadCoreContent() {
    InitSoundKernel();
    InitVideoPlayer();
    MakeScreenContext();
    if (!LoadContentIndexes() || !ActivateAddons() || !InstallColorMaps())
        return false;
    ActivityWord = kIdleActivity;
    return true;
}

bool LoadKernel() {
    // A non-null ActivityFrame stands for a kernel that is already loaded, which makes repeated
    // calls cheap.
    if (ActivityFrame || (LoadCoreResources() && LoadKernelContexts()))
        return true;
    FreeGameKernel();
    return false;
}

void FreeViewGraphics() {
    FreeStatusGraphics();
    FreeOrbitMusic();
}

void FreeGameKernel() {
    FreeViewGraphics();
    // Clearing the flag in the same step keeps a second call from releasing the battle art twice.
    if (std::exchange(holdsBattleArt, false))
        FreeBattleArt();
    FreeSounds(MenuSounds);
    FreeStrings(TrevasseStrings);
    FreeStrings(GameStrings);
    for (Frame** frame : {&RetreatReticleFrame, &StatusFrame, &ActivityFrame})
        FreeFrames(*frame);
    // Each global is nulled as its font is deleted, so no dangling pointer remains.
    for (Font** font : {&MicroFont, &TinyFont, &ZarnithFont})
        Font_Delete(std::exchange(*font, nullptr));
    for (auto& ships : SideShipQueues)
        DestroyLinkPool(ships);
    DestroyLinkPool(ElementQueue);
    for (DrawContext** context : {&MessageContext, &SpaceContext, &StatusContext})
        FreeContext(*context);
}

// Can follow a failed LoadCoreContent because sound, video and screen context are set up before
// its first step that can fail.
void ReleaseKernelResources() {
    UninitSoundKernel();
    Res_freeIndex();
    FreeFrames(ScreenFrame);
    FreeContext(ScreenContext);
    UninitVideoPlayer();
}
