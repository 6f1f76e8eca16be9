/*
 * Draws the lander's picture in the status column, and loads and frees the artwork it shares with
 * the trip. DrawLanderPanel paints from back to front: black, the lander, a preview's upgrades, a
 * cover over the part of the hold that cannot be filled, then the shields. The parts come from
 * LanderGraphics, so LoadLanderGraphics must have run first.
 */
#include <algorithm>
#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "vtl/content_handles.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"

namespace {

constexpr Rect kLanderArea{{0, 0}, {56, 53}};
constexpr int kFullBarUnits = 50;
constexpr int kBarTop = 51;
constexpr Point kBarCorner{1, 0};
constexpr int kBarWidth = 4;

/// The shields' frames by their bits: creatures, quakes, lightning, fire.
constexpr std::array<std::pair<int, int>, 4> kShieldFrames{{
    {1, LanderFrame::ShieldQuakes},
    {0, LanderFrame::ShieldCreatures},
    {2, LanderFrame::ShieldLightning},
    {3, LanderFrame::ShieldFire},
}};

// Draws in the current context, so the caller must hold GraphicsMutex and have set RadarContext.
void StampPart(int frame) {
    Draw_Stamp({{0, 0}, Frame_AtIndex(LanderGraphics.lander, frame)});
}

/// The preview's upgrades; returns how far the cargo upgrade shifts the bar.
int StampPreviewUpgrades(std::uint8_t preview) {
    StampPart(LanderFrame::PanelOverlay);
    if (preview & LanderPreview::Speed) {
        StampPart(LanderFrame::SpeedUpgrade);
    } else {
        StampPart(LanderFrame::PlainDriveLow);
        StampPart(LanderFrame::PlainDriveHigh);
    }
    int cargoShift = 0;
    if (preview & LanderPreview::Cargo) {
        StampPart(LanderFrame::CargoUpgrade);
        cargoShift = 1;
    }
    StampPart(preview & LanderPreview::RapidFire ? LanderFrame::RapidFireUpgrade : LanderFrame::PlainGun);
    return cargoShift;
}

/// What the flagship has no room for is blacked out at the top of the mineral bar.
void DrawUsableHold(int cargoShift) {
    // A row of the bar stands for one unit, or two with the cargo upgrade. With 20 units free and
    // no upgrade the cover is 51 - 20 = 31 rows high; with 60 free and the upgrade it is 51 - 30 =
    // 21. An overfull flagship counts as having none free.
    const int freeStorage = std::max(0, StorageCapacity() - static_cast<int>(GameState.flagship.cargoTotal));
    if (freeStorage >= kFullBarUnits << cargoShift)
        return;
    Context_SetFgColor(kBlack);
    Draw_FilledRect({kBarCorner, {kBarWidth, kBarTop - (freeStorage >> cargoShift)}});
}

Frame* LoadLanderSet(const char* key) {
    Frame* frames = LoadFirstFrame(key);
    // A missing set is logged and left null, and the rest still load.
    if (!frames)
        LogPrint(LogLevel::Warning, "LoadLanderGraphics(): %s is missing", key);
    return frames;
}

} // namespace

void DrawLanderPanel(std::uint8_t previewFlags) {
    // Locals are destroyed in reverse order, so the batch and the context scope end before the
    // mutex is released.
    MutexGuard graphics{GraphicsMutex};
    ContextScope area{RadarContext};
    DrawBatch batch;
    Context_SetFgColor(kBlack);
    Draw_FilledRect(kLanderArea);
    const bool preview = (previewFlags & kLanderPreview) != 0;
    if (GameState.flagship.landers > 0 || preview)
        StampPart(LanderFrame::Panel);
    int shields = 0;
    int cargoShift = 0;
    if (preview) {
        shields = previewFlags & LanderPreview::ShieldsMask;
        cargoShift = StampPreviewUpgrades(previewFlags);
    } else {
        // Here the upgrades themselves are not stamped; ShowLanderLaunch adds them one by one. The
        // cargo upgrade's state serves directly as the shift.
        shields = GetState(State::LanderShields);
        cargoShift = GetState(State::LanderCargoUpgrade);
    }
    DrawUsableHold(cargoShift);
    // The table's order is the drawing order: later shields lie over earlier ones.
    for (const auto& [bit, frame] : kShieldFrames)
        if (shields >> bit & 1)
            StampPart(frame);
}

void LoadLanderGraphics() {
    LanderArt& art = LanderGraphics;
    if (art.loaded)
        return;
    art.lander = LoadLanderSet("graphics.lander");
    art.quake = LoadLanderSet("graphics.quake");
    art.lightning = LoadLanderSet("graphics.lightning");
    art.lavaSpot = LoadLanderSet("graphics.lavaspot");
    art.shield = LoadLanderSet("graphics.landershield");
    art.launch = LoadLanderSet("graphics.landerlaunch");
    art.landerReturn = LoadLanderSet("graphics.landerreturn");
    art.orbView = LoadFirstFrame("graphics.orbview");
    art.sounds = LoadFirstSound("sounds.lander");
    art.font = LoadFontResource("font.lander");
    // Set even when a set was missing, so loading is not tried again until the graphics have been
    // unloaded.
    art.loaded = true;
}

void UnloadLanderGraphics() {
    LanderArt& art = LanderGraphics;
    if (!art.loaded)
        return;
    for (Frame** frames : {&art.lander, &art.quake, &art.lightning, &art.lavaSpot, &art.shield, &art.launch,
                           &art.landerReturn, &art.orbView})
        FreeFrames(*frames);
    FreeSounds(art.sounds);
    Font_Delete(std::exchange(art.font, nullptr));
    art.loaded = false;
}
