/*
 * Prepares the screen for flight, restores it afterwards and scrolls the universe under the
 * flagship. InitHyperspaceView and CloseHyperspaceView are a pair: between them StarsFrame holds
 * the flight's pictures and the battle's are kept aside. ScrollUniverseView moves the flagship's
 * stored position, cuts the shift at the universe's edge and charges fuel for the distance really
 * covered.
 */
#include "vtl/travel/hyperspace/hyperspace_view.h"

#include <cstdlib>
#include <utility>

#include "graphics/color.h"
#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/frame.h"
#include "support/random.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/screen_frame.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"
#include "vtl/travel/hyperspace/hyperspace_radar.h"

namespace {

constexpr Color kHyperspaceBackground = ColorFromRGB15(7, 0, 0);
constexpr Color kQuasispaceBackground = ColorFromRGB15(0, 26, 0);

/// After this many whole units the counts start again, so that they never overflow.
constexpr int kMostChargedUnits = 255;
constexpr int kSixteenths = 16;

StringEntry* HyperspaceColors = nullptr;
StringEntry* QuasispaceColors = nullptr;

/// The battle's star pictures while flight has put its own in their place.
Frame* StoredStarsFrame = nullptr;

bool LoadSet(SizedImages& images, const char* key) {
    // A set that is already loaded is kept, so loading again at each flight costs nothing.
    return images.large || LoadSizedImages(images, {key, FrameSizes::LargeOnly});
}

bool LoadColors(StringEntry*& table, const char* key) {
    if (!table)
        table = LoadFirstString(key);
    return table != nullptr;
}

bool IsFuelBurnt() {
    return GameState.flagship.fuel != 0 && !InQuasispace();
}

/// One axis of the scroll: the movement made, with the position kept within 0..limit.
std::int32_t ScrollAxis(std::int32_t& position, std::int32_t request, std::int32_t limit) {
    // The position moves against the shift. From 30, a request of 50 would reach -20, so the
    // position stops at 0 and the movement made is 30.
    position -= request;
    if (position < 0) {
        const std::int32_t made = request + position;
        position = 0;
        return made;
    }
    if (position > limit) {
        // With a limit of 100, a request of -25 from 90 would reach 115, so the movement made is
        // -10.
        const std::int32_t made = request + (position - limit);
        position = limit;
        return made;
    }
    return request;
}

void ChargeFuel(Vec2 made) {
    FuelCount& count = FlightFuel;
    // The distances add up over many frames and only the growth of their total is charged, so
    // steps too small for a whole unit are not lost. Movement back and forth adds up too, as the
    // signs are dropped.
    count.xDistance = static_cast<std::uint16_t>(count.xDistance + std::abs(made.x));
    count.yDistance = static_cast<std::uint16_t>(count.yDistance + std::abs(made.y));
    const std::int64_t fx = (std::int64_t{count.xDistance} * 6250 * kSixteenths + kSpaceScaleX / 2) / kSpaceScaleX;
    const std::int64_t fy = (std::int64_t{count.yDistance} * 625 * kSixteenths + kSpaceScaleY / 2) / kSpaceScaleY;
    const std::int64_t square = fx * fx + fy * fy;
    // The length is in sixteenths: 48 and 64 give 80, which is 5 whole units. The square is capped
    // to fit the 32-bit argument.
    const int d = IntegerSqrt(static_cast<std::uint32_t>(std::min<std::int64_t>(square, UINT32_MAX))) + count.remainder;
    const int whole = d / kSixteenths;
    if (whole <= count.charged)
        return;
    // Passes the difference as a negative number: with 3 charged and 5 reached, -2.
    UpdateFlagshipGauges(0, count.charged - whole, 0);
    if (whole > kMostChargedUnits) {
        // The count starts again but keeps the part not yet charged: a length of 4100 is 256
        // units, and the 4 sixteenths left over are carried on. This also keeps charged within its
        // 8 bits.
        count = {.remainder = static_cast<std::uint16_t>(d % kSixteenths), .charged = 0};
    } else {
        count.charged = static_cast<std::uint8_t>(whole);
    }
}

void DrawFlightFrame() {
    const Activity previous = PreviousActivity;
    if (previous.has(ActivityFlag::LoadPending) && previous.code() == ActivityCode::Melee) {
        DrawScreenFrame();
    } else if (previous.has(ActivityFlag::LoadPending)) {
        RedrawFlagshipPanel(PanelPart::Gauges);
        DrawSpaceWindowBorder();
    } else {
        DrawSpaceWindowBorder();
    }
    DrawFlagshipMessage(nullptr);
}

} // namespace

const SizedImages& SpaceObjectImages() {
    return InQuasispace() ? HyperspaceGraphics.quasistars : HyperspaceGraphics.hyperstars;
}

bool LoadHyperspaceGraphics() {
    HyperspaceArt& art = HyperspaceGraphics;
    bool complete = LoadSet(art.ambient, "graphics.ambient");
    // The right side of &= is always evaluated, so one failed load does not stop the others from
    // being tried.
    complete &= LoadSet(art.hyperstars, "graphics.hyperstars");
    complete &= LoadSet(art.quasistars, "graphics.quasispace");
    complete &= LoadColors(HyperspaceColors, "colortable.hyperspace");
    complete &= LoadColors(QuasispaceColors, "colortable.quasispace");
    return complete;
}

// Call this after CloseHyperspaceView, because StarsFrame points into the ambient set during
// flight.
void FreeHyperspaceGraphics() {
    for (SizedImages* images :
         {&HyperspaceGraphics.ambient, &HyperspaceGraphics.hyperstars, &HyperspaceGraphics.quasistars})
        FreeSizedImages(*images);
    FreeStrings(HyperspaceColors);
    FreeStrings(QuasispaceColors);
}

int InitHyperspaceView() {
    FlightFuel = {};
    ForgetShownCoordinates();
    ForgetGroupElements();
    LoadHyperspaceGraphics();
    // A second call without a close in between would store the flight's own pictures as the
    // battle's.
    StoredStarsFrame = std::exchange(StarsFrame, HyperspaceGraphics.ambient.large);

    DrawFlightFrame();
    Context_MakeCurrent(RadarContext);
    Context_SetBgColor(kRadarBackground);
    Context_MakeCurrent(SpaceContext);
    if (InQuasispace()) {
        Context_SetBgColor(kQuasispaceBackground);
        // The table is null when its load failed, and the colour map is then left as it is.
        if (QuasispaceColors)
            SetColorMap(CMap_DataOf(QuasispaceColors));
        // No groups appear in quasispace, so a pending call is dropped on entry.
        SetState(State::TraderCalled, 0);
        SetState(State::TraderAnswered, 0);
    } else {
        Context_SetBgColor(kHyperspaceBackground);
        if (HyperspaceColors)
            SetColorMap(CMap_DataOf(HyperspaceColors));
    }
    RedrawFlagshipPanel(PanelPart::Menu);
    return 1;
}

int CloseHyperspaceView() {
    // Needs an earlier InitHyperspaceView; without one it would set StarsFrame to null.
    StarsFrame = std::exchange(StoredStarsFrame, nullptr);
    // The elements end with the flight, however it ended.
    ForgetGroupElements();
    return 1;
}

void ScrollUniverseView(Vec2& shift) {
    FlagshipRecord& flagship = GameState.flagship;
    const Vec2 made{ScrollAxis(flagship.x, shift.x, kDisplayLimitX), ScrollAxis(flagship.y, shift.y, kDisplayLimitY)};
    // At the universe's edge the view stops, and the flagship is held where the whole shift would have put it: the edge
    // is a wall. Let through, it would fly out of the window, round the arena, and pay for the way back.
    if (made != shift)
        if (Element* ship = GetFlagshipElement())
            ship->next.position += shift - made;
    // The caller gets back the movement really made, and fuel is charged for that alone, so
    // pushing against the edge costs nothing.
    shift = made;
    if (IsFuelBurnt())
        ChargeFuel(made);
}
