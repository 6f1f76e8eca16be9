/*
 * Runs the star chart as an input loop and keeps its cursor, zoom and status displays in step.
 * RunStarMap resets MapView, has the chart drawn and hands control to StarMapInput, which sets the
 * target, starts a search or moves the cursor until the player cancels or the game aborts. A
 * change of zoom or centre in MapView needs a redraw of the whole chart, while a cursor move
 * inside the window swaps two small areas. That swap restores from the extra screen, so the chart
 * must be saved there before the cursor is drawn.
 */
#include "vtl/travel/starmap/star_map.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "support/clock.h"
#include "support/random.h"
#include "support/utf8.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/status_line.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/starmap/star_map_state.h"
#include "vtl/travel/starmap/star_search.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Ticks kMapFrameTicks = 14;
constexpr Ticks kZoomPauseTicks = 105;
constexpr Ticks kMarkerPulseTicks = 52;
constexpr KeyRepeatTimes kMapKeyRepeat{.minimum = 14, .initialDelay = 105, .step = 7, .combined = true};

/// How far around the cursor stars are looked for, in universe units on each axis.
constexpr int kStarSnapRadius = 75;

/// No star is called this, so a name shown after it is always drawn anew.
constexpr const char* kNoShownName = "\x7f";

/// The flagship's marker pulses from black to a light grey and back, across the openings of the chart.
struct FlagshipMarker {
    Point at{};
    std::uint8_t brightness = 0;
    int step = -2;
    Ticks nextStep = 0;
};
FlagshipMarker Marker;
// Must stay even: brightness moves in steps of 2 and turns round only on meeting this value or 0
// exactly. A full pulse is 13 steps up and 13 down.
constexpr int kBrightest = 26;

void SetMapClickSounds() {
    SetMenuClickSounds({}, {});
    SetKeyRepeatTimes(kMapKeyRepeat);
}

Point Clamped(int x, int y) {
    return {std::clamp(x, 0, kLargestUniverseCoordinate), std::clamp(y, 0, kLargestUniverseCoordinate)};
}

void SelectAutopilotTarget() {
    GameState.global.location.autopilotTarget = MapView.cursor;
    DrawStarMap(kNoHighlight);
}

void SearchByName(StarMapState& state) {
    if (InQuasispace()) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return;
    }
    const Point kept = MapView.cursor;
    if (!RunStarSearch(state)) {
        // Back where the search began, with the cursor drawn there.
        PlaceMapCursor(kept);
    }
    // The search has written over the message line, so the remembered name no longer tells what is
    // on show. The sentinel forces a redraw even when the cursor is back on the same star.
    Utf8_Copy(state.shownName, kNoShownName);
    UpdateCursorStarName(state.shownName);
    ShowFuelToCursor();
    SetMapClickSounds();
}

void MoveByKeys(StarMapState& state) {
    int zoom = 0;
    if (MenuKeys[MenuKey::ZoomIn])
        zoom = 1;
    else if (MenuKeys[MenuKey::ZoomOut])
        zoom = -1;
    ZoomStarMap(zoom);
    const int dx = MenuKeys[MenuKey::Right] ? 1 : MenuKeys[MenuKey::Left] ? -1 : 0;
    const int dy = MenuKeys[MenuKey::Down] ? 1 : MenuKeys[MenuKey::Up] ? -1 : 0;
    if (dx != 0 || dy != 0) {
        MoveMapCursor(nullptr, dx, dy);
        UpdateCursorStarName(state.shownName);
        ShowFuelToCursor();
    }
}

// Returns false to close the chart. Choosing a target only records it and redraws, so the player
// leaves by cancelling.
bool StarMapInput(StarMapState& state) {
    // The first pass only sets up, so that a key still held from the menu that opened the map does not act on it.
    if (!state.initialised) {
        state.initialised = true;
        const Point flagship = FlagshipUniversePoint();
        BlinkFlagshipMarker(&flagship);
        state.shownName[0] = '\0';
        UpdateCursorStarName(state.shownName);
        ShowFuelToCursor();
        return true;
    }
    // Taken before the work, so that the sleep below fills the frame up to kMapFrameTicks instead
    // of adding to it.
    const Ticks now = Time_Now();
    if (MenuKeys[MenuKey::Cancel])
        return false;
    if (MenuKeys[MenuKey::Select]) {
        SelectAutopilotTarget();
    } else if (MenuKeys[MenuKey::Search]) {
        SearchByName(state);
    } else {
        MoveByKeys(state);
        Thread_SleepUntil(now + kMapFrameTicks);
    }
    BlinkFlagshipMarker(nullptr);
    return !ActivityWord.has(ActivityFlag::Abort);
}

void ShowChartWithCursor() {
    const MutexGuard graphics{GraphicsMutex};
    // The cursor is left out until the extra screen has its copy; otherwise EraseMapCursor would
    // put an old cursor back. DrawStarMap locks GraphicsMutex again under this guard, so the mutex
    // must allow nested locking by one thread.
    DrawStarMap(kNoHighlight, nullptr, false);
    MapTransitionPending = false;
    const DrawBatch batch;
    Screen_SaveToExtra(&kSpaceWindow);
    DrawMapCursor(MapScreenPoint(MapView.cursor));
}

void RestoreStatusDisplays(Point flagship) {
    const MutexGuard graphics{GraphicsMutex};
    DrawStarCoordinates(flagship);
    DrawFlagshipMessage(nullptr);
    DrawStatusLine(nullptr);
}

} // namespace

bool RunStarMap() {
    MapView = {};
    const Point flagship = FlagshipUniversePoint();
    Point& target = GameState.global.location.autopilotTarget;
    MapView.cursor = target == kNoLocation ? flagship : target;

    StarMapState state{.inputFunc = StarMapInput};
    // Set before anything is drawn, so that the first whole drawing of this opening cross-fades
    // from the previous screen and clears the flag.
    MapTransitionPending = true;
    if (!InQuasispace())
        AnimateKnownFleets();
    ShowChartWithCursor();

    SetMapClickSounds();
    RunInputLoop(state, PendingInput::Keep);
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    DefaultKeyRepeatTimes();

    RestoreStatusDisplays(flagship);
    if (target == flagship) {
        target = kNoLocation;
        return false;
    }
    // A target from an earlier opening counts too: cancelling without a new choice still returns
    // true while one stands.
    return target.x != -1 && target.y != -1;
}

void ZoomStarMap(int direction) {
    if (direction > 0 && MapView.zoom < kMostMapZoom) {
        ++MapView.zoom;
        MapView.centre = MapView.cursor;
    } else if (direction < 0 && MapView.zoom > 0) {
        // Going from zoom 1 to 0 shows the whole universe, so the view returns to its middle. The
        // test reads the zoom before the decrement.
        MapView.centre = MapView.zoom == 1 ? kWholeMapCentre : MapView.cursor;
        --MapView.zoom;
    } else {
        return;
    }
    DrawStarMap(kNoHighlight);
    Thread_Sleep(kZoomPauseTicks);
}

void MoveMapCursor(const StarRecord* star, int dx, int dy) {
    if (star != nullptr) {
        PlaceMapCursor({star->x, star->y});
        return;
    }
    const Point old = MapScreenPoint(MapView.cursor);
    Point cursor = MapView.cursor;
    if (dx != 0) {
        // Converting to universe units and back may not land on the pixel asked for. The search
        // therefore starts one unit short of the neighbouring pixel's point and steps on until the
        // point has left the old pixel, so a key press is not lost to rounding.
        int u = MapScreenToUniverseX(old.x + dx) - dx;
        while (MapUniverseToScreenX(u) == old.x)
            u += dx;
        // Clamped only after the loop, which must be free to step past the universe's edge in
        // order to end.
        cursor.x = static_cast<std::int16_t>(std::clamp(u, 0, kLargestUniverseCoordinate));
    }
    if (dy != 0) {
        int v = MapScreenToUniverseY(old.y + dy) + dy;
        while (MapUniverseToScreenY(v) == old.y)
            v -= dy;
        cursor.y = static_cast<std::int16_t>(std::clamp(v, 0, kLargestUniverseCoordinate));
    }
    PlaceMapCursor(cursor);
}

void PlaceMapCursor(Point universe) {
    const Point old = MapScreenPoint(MapView.cursor);
    MapView.cursor = universe;
    const Point now = MapScreenPoint(MapView.cursor);
    if (now.x < 0 || now.y < 0 || now.x >= kMapWidth || now.y >= kMapHeight) {
        MapView.centre = MapView.cursor;
        DrawStarMap(kNoHighlight);
        return;
    }
    const MutexGuard graphics{GraphicsMutex};
    const DrawBatch batch;
    // Erased first, because where the two positions overlap, restoring the old area afterwards
    // would cut into the new cursor.
    EraseMapCursor(old);
    DrawMapCursor(now);
}

void UpdateCursorStarName(std::span<char> shownName) {
    const Point screen = MapScreenPoint(MapView.cursor);
    std::array<char, kStarNameSize> name{};
    const StarRecord* kept = nullptr;
    for (const StarRecord* star = FindStarNear(nullptr, MapView.cursor, kStarSnapRadius, kStarSnapRadius);
         star != nullptr; star = FindStarNear(star, MapView.cursor, kStarSnapRadius, kStarSnapRadius)) {
        // The radius only narrows the candidates. A star must fall on the cursor's very pixel, so
        // snapping changes the universe point while the drawn cursor can stay where it is.
        if (MapScreenPoint({star->x, star->y}) != screen)
            continue;
        if (kept == nullptr || StarSizeOf(*star) >= StarSizeOf(*kept))
            kept = star;
    }
    if (kept != nullptr) {
        MapView.cursor = {kept->x, kept->y};
        BuildStarName(*kept, name);
    } else {
        MapView.cursor = Clamped(MapScreenToUniverseX(screen.x), MapScreenToUniverseY(screen.y));
    }
    // Tested after the stars, so that an open portal takes precedence over a star on the same
    // pixel.
    if (GetState(State::PortalOpen) != 0 && MapScreenPoint(MapPortalPoint()) == screen) {
        MapView.cursor = MapPortalPoint();
        Utf8_Copy(name, GameText(GameString::QuasispaceStarName));
    }

    const MutexGuard graphics{GraphicsMutex};
    DrawStarCoordinates(MapView.cursor);
    if (CompareBytes(name.data(), shownName.data()) != 0) {
        Utf8_Copy(shownName, name.data());
        DrawFlagshipMessage(name.data());
    }
}

void FormatFuelToCursor(std::span<char> text) {
    const Point flagship = FlagshipUniversePoint();
    const std::int16_t dx = static_cast<std::int16_t>(flagship.x - MapView.cursor.x);
    const std::int16_t dy = static_cast<std::int16_t>(flagship.y - MapView.cursor.y);
    const std::uint32_t squared = static_cast<std::uint32_t>(dx * dx + dy * dy);
    unsigned needed = 0;
    // The 5 rounds to the nearest tenth once the last digit is cut off: a distance of 44 gives 49
    // and shows 0.4, while 45 gives 50 and shows 0.5. Zero distance and quasispace show 0.0.
    if (squared != 0 && !InQuasispace())
        needed = IntegerSqrt(squared) + 5u;
    std::snprintf(text.data(), text.size(), "%s %u.%u", GameText(GameString::FuelToCursorLabel), needed / 100,
                  (needed % 100) / 10);
}

void ShowFuelToCursor() {
    std::array<char, 64> text{};
    FormatFuelToCursor(text);
    const MutexGuard graphics{GraphicsMutex};
    DrawStatusLine(text.data());
}

void BlinkFlagshipMarker(const Point* universe) {
    if (universe != nullptr)
        Marker.at = *universe;
    const Ticks now = Time_Now();
    if (now < Marker.nextStep)
        return;
    Marker.nextStep = now + kMarkerPulseTicks;

    const MutexGuard graphics{GraphicsMutex};
    const ContextScope space{SpaceContext};
    SelectSpaceWindow();
    if (Marker.brightness == 0 || Marker.brightness == kBrightest)
        Marker.step = -Marker.step;
    Marker.brightness = static_cast<std::uint8_t>(Marker.brightness + Marker.step);
    const auto grey = static_cast<std::uint8_t>(Marker.brightness * 8 + Marker.brightness / 4);
    const Color old = Context_SetFgColor({grey, grey, grey});
    Draw_FilledStamp({MapScreenPoint(Marker.at), MapPicture(kFlagshipMarkerPicture)});
    Context_SetFgColor(old);
}
