/*
 * Runs one landing from boarding to return. RunLanderTrip prepares the trip, moves crew from the
 * flagship to the lander, swaps the map for the surface and lets the input loop step DoPlanetSide
 * until it returns false; then the lander lifts off with its cargo or is struck off the flagship's
 * count. CurrentLander and Lander hold the trip's state for the code that draws and moves things
 * on the surface, so they are set before the launch and cleared at the end. The launch and the
 * sequences release GraphicsMutex before they sleep.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "support/clock.h"
#include "support/log.h"
#include "support/random.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/controls.h"
#include "vtl/input_loop.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/lander/surface_objects.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_panel.h"

namespace {

constexpr Ticks kLanderFrameTicks = 24; ///< 35 frames a second.
constexpr Ticks kLaunchStepTicks = 28;
constexpr Ticks kSequenceFrameTicks = 38;
// At 840 ticks a second (35 frames of 24), this is one second, and the hold after take-off half a
// second.
constexpr Ticks kLandingHoldTicks = 840;
constexpr Ticks kTakeOffHoldTicks = 420;
constexpr int kBaseMineralCapacity = 50;
constexpr int kLanderSpeed = 512;
constexpr int kUpgradedLanderSpeed = 896;
constexpr int kTurnWait = 2;
constexpr int kFireWait = 15;
constexpr int kRapidFireWait = 7;
constexpr int kExplosionEndCount = 80;
constexpr int kExplosionAnimatedCount = 10;
constexpr int kMostDescentSteps = 20;
/// How high above the view's centre the lander starts and ends.
constexpr int kDropHeight = kLanderViewCentre.y + 10;
constexpr int kLandingScatter = 64;

constexpr std::array<Color, kLanderLabelColours> kLabelColours{{
    {255, 24, 0},
    {255, 82, 0},
    {255, 140, 0},
    {255, 255, 0},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 255},
    {255, 255, 0},
    {255, 140, 0},
    {255, 82, 0},
    {255, 24, 0},
}};

/// By tectonics and weather class, and by temperature in degrees: out of 256, each frame.
constexpr std::array<std::uint8_t, 8> kQuakeChances{0, 0, 3, 6, 12, 24, 48, 96};
constexpr std::array<std::uint8_t, 8> kLightningChances{0, 0, 3, 6, 9, 18, 36, 72};
struct FireRow {
    int below;
    std::uint8_t chance;
};
// The first row above the temperature wins, so the rows must stay in ascending order: 150 degrees
// misses the 150 row and takes 6, and 800 or more falls through to the hottest chance.
constexpr std::array<FireRow, 6> kFireChances{{{100, 0}, {150, 3}, {250, 6}, {350, 12}, {550, 36}, {800, 72}}};
constexpr std::uint8_t kHottestFireChance = 144;

// The first step only sets up the controls. nextFrame is carried in from the landing, so the
// flight goes on at the same pace.
struct PlanetSideLoop {
    bool (*inputFunc)(PlanetSideLoop&) = nullptr;
    bool initialised = false;
    Ticks nextFrame = 0;
};

std::uint8_t FireChance(int temperature) {
    for (const FireRow& row : kFireChances)
        if (temperature < row.below)
            return row.chance;
    return kHottestFireChance;
}

// A class outside 0..7 takes the nearest end: class 9 reads entry 7.
std::uint8_t ClassChance(const std::array<std::uint8_t, 8>& chances, int surfaceClass) {
    return chances[static_cast<std::size_t>(std::clamp(surfaceClass, 0, 7))];
}

/// The lander's velocity at its facing, in 1/32 units a frame.
void AimLander() {
    const int speed = GetState(State::LanderSpeedUpgrade) ? kUpgradedLanderSpeed : kLanderSpeed;
    const int angle = FacingToAngle(Lander.facing);
    const auto component = [speed](int at) {
        return (SineTable[static_cast<std::size_t>(WrapAngle(at))] * speed >> kSineShift) / 10;
    };
    // The velocity is stored, not worked out each frame, so it has to be set again after every
    // change of facing. At full sine a speed of 512 gives 51, about 1.6 units a frame, and the
    // upgraded 896 gives 89, about 2.8.
    SetVelocityXY(GameState.global.flagshipVelocity, {component(angle + kQuarterTurn), component(angle)});
}

/// One step of the launch in the status column, while the planet keeps turning.
void LaunchWait(Ticks& due, int steps) {
    for (int i = 0; i < steps; ++i) {
        {
            MutexGuard graphics{GraphicsMutex};
            AdvancePlanetSpin(true);
        }
        // Steps are counted from the last due time, not from now, so time spent drawing does not
        // add up over the launch.
        due += kLaunchStepTicks;
        Thread_SleepUntil(due);
    }
}

void StampLanderPart(int frame) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope area{RadarContext};
    Draw_Stamp({{0, 0}, Frame_AtIndex(LanderGraphics.lander, frame)});
}

void ShowLanderLaunch() {
    Ticks due = Time_Now();
    StampLanderPart(LanderFrame::PanelOverlay);
    LaunchWait(due, 2);
    // Each pass moves one crew member, so a flagship with 5 left sends 5 and one with 40 sends 12.
    // The wait comes before the lock, which would otherwise be held while sleeping.
    while (GameState.flagship.crew > 0 && Lander.crewAboard < kMaxLanderCrew) {
        LaunchWait(due, 1);
        MutexGuard graphics{GraphicsMutex};
        UpdateFlagshipGauges(-1, 0, 0);
        DeltaLanderCrew(1, Danger::Unshielded);
    }
    LaunchWait(due, 2);
    StampLanderPart(GetState(State::LanderRapidFire) ? LanderFrame::RapidFireUpgrade : LanderFrame::PlainGun);
    LaunchWait(due, 2);
    if (GetState(State::LanderSpeedUpgrade)) {
        StampLanderPart(LanderFrame::SpeedUpgrade);
    } else {
        StampLanderPart(LanderFrame::PlainDriveLow);
        LaunchWait(due, 2);
        StampLanderPart(LanderFrame::PlainDriveHigh);
    }
    if (GetState(State::LanderCargoUpgrade)) {
        LaunchWait(due, 2);
        StampLanderPart(LanderFrame::CargoUpgrade);
    }
    LaunchWait(due, 2);
    PlayLanderSound(LanderSound::Launch, kUrgentPriority);
}

// Each pass wipes the last picture, turns the planet and stamps the next; the rectangle kept in
// last serves the following pass, and the final picture is wiped after the loop.
void PlayFrameSequence(Frame* frames) {
    Rect last{};
    for (int i = 0; i < Frame_Count(frames); ++i) {
        const Ticks began = Time_Now();
        {
            MutexGuard graphics{GraphicsMutex};
            ContextScope orbit{OrbitContext};
            DrawBatch batch;
            // Has to come before the new stamp, which the restored background would otherwise
            // cover.
            if (i > 0)
                RestoreRectFromExtra(last);
            AdvancePlanetSpin(false);
            Frame* frame = Frame_AtIndex(frames, i);
            Draw_Stamp({{0, 0}, frame});
            Frame_GetRect(frame, last);
        }
        Thread_SleepUntil(began + kSequenceFrameTicks);
    }
    if (Frame_Count(frames) > 0) {
        MutexGuard graphics{GraphicsMutex};
        ContextScope orbit{OrbitContext};
        RestoreRectFromExtra(last);
    }
}

void PlaceLanderOnSurface(Point landingPoint) {
    // Two statements fix which draw goes to x and which to y. Each offset runs from -64 to 63; the
    // surface wraps round in x but ends in y, so x = 10 with a draw of 4 becomes -50 and wraps,
    // while a y of -50 is clamped.
    const std::uint32_t p = Random_next();
    const std::uint32_t q = Random_next();
    const int x = landingPoint.x + static_cast<int>(p & 127) - kLandingScatter;
    const int y = landingPoint.y + static_cast<int>(q & 127) - kLandingScatter;
    Lander.position = {WrapSurfaceX(x), ClampSurfaceY(y)};
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope orbit{OrbitContext};
        Context_SetFont(LanderGraphics.font);
        // The old picture must be saved before anything is drawn, as the cross-fade starts from
        // it. The inner scope closes the batch before the fade begins.
        Screen_CopyToTransition(nullptr);
        {
            DrawBatch batch;
            Context_SetBgColor(kBlack);
            Context_Clear();
            DrawSurfaceUnderLander();
        }
        Rect clip{};
        Context_GetClipRect(clip);
        Screen_StartTransition(kCrossFade, &clip);
    }
    SetState(State::LanderTouchedDown, 1);
}

enum class Descent { Landing, TakeOff };

// The offsets are running sums, -1, -3, -6, -10 and so on, up to the first that reaches the drop
// height: a height of 60 would take 11 steps, ending at -66. Read backwards for landing they make
// the lander slow down towards the ground; read forwards for take-off they make it speed up.
void LanderDescent(Descent way, Ticks& nextFrame) {
    std::array<int, kMostDescentSteps> offsets{};
    int count = 0;
    for (int sum = 0; count < kMostDescentSteps && sum < kDropHeight; ++count) {
        sum += count + 1;
        offsets[static_cast<std::size_t>(count)] = -sum;
    }
    const auto frame = [&nextFrame](int height) {
        MovePlanetSideView({}, height);
        nextFrame += kLanderFrameTicks;
        Thread_SleepUntil(nextFrame);
    };
    const auto hold = [&frame](Ticks ticks) {
        const Ticks until = Time_Now() + ticks;
        // An abort cuts the hold short, though the steps of the descent itself still run to the
        // end.
        while (Time_Now() < until && !AbortRequested())
            frame(-kDropHeight);
    };
    // Starts the pace afresh, since the time passed in is stale by now.
    nextFrame = Time_Now();
    if (way == Descent::Landing) {
        hold(kLandingHoldTicks);
        for (int i = count - 1; i >= 0; --i)
            frame(offsets[static_cast<std::size_t>(i)]);
    } else {
        for (int i = 0; i < count; ++i)
            frame(offsets[static_cast<std::size_t>(i)]);
        hold(kTakeOffHoldTicks);
    }
}

bool FlightKeyHeld(FlightKey key) {
    return HeldKeys.flight[static_cast<std::size_t>(SideKeyTemplate[0])][key];
}

void SteerLander(Vec2& step) {
    // A countdown of 2 allows one turn every 3 frames while a key is held. Left wins when both are
    // down.
    if (Lander.turnCountdown > 0) {
        --Lander.turnCountdown;
    } else if (FlightKeyHeld(FlightKey::Left) || FlightKeyHeld(FlightKey::Right)) {
        Lander.facing = WrapFacing(Lander.facing + (FlightKeyHeld(FlightKey::Left) ? -1 : 1));
        AimLander();
        Lander.turnCountdown = kTurnWait;
    }
    Lander.thrusting = FlightKeyHeld(FlightKey::Up);
    // Without thrust the step stays zero, so the lander stops at once instead of drifting.
    if (Lander.thrusting)
        step = StepVelocityXY(GameState.global.flagshipVelocity, 1);
    // The same counting gives a shot every 16 frames, or every 8 with rapid fire.
    if (Lander.fireCountdown > 0) {
        --Lander.fireCountdown;
    } else if (FlightKeyHeld(FlightKey::Weapon)) {
        FireLanderShot(Lander.facing);
        Lander.fireCountdown = GetState(State::LanderRapidFire) ? kRapidFireWait : kFireWait;
    }
}

/// The end of a lander that was lost: false once the explosion is over.
bool StepLostLander() {
    if (Lander.hitFlash > 0)
        return true;
    // If the explosion cannot be started the count stays 0, and the next frame tries again.
    if (Lander.explosionCount == 0) {
        if (StartLanderExplosion())
            Lander.explosionCount = 1;
        else
            LogPrint(LogLevel::Warning, "DoPlanetSide(): could not allocate explosion element!");
    } else if (Lander.explosionCount > kExplosionEndCount) {
        return false;
    } else if (Lander.explosionCount > kExplosionAnimatedCount) {
        ++Lander.explosionCount;
    }
    return true;
}

bool DoPlanetSide(PlanetSideLoop& loop) {
    if (AbortRequested())
        return false;
    if (!loop.initialised) {
        loop.initialised = true;
        Lander.fireCountdown = 0;
        Lander.turnCountdown = 0;
        AimLander();
        return true;
    }
    Vec2 step{};
    if (Lander.crewAboard > 0) {
        // These end the trip only while crew are aboard; a lost lander first has to finish its
        // explosion.
        if (FlightKeyHeld(FlightKey::Special) || FlightKeyHeld(FlightKey::Escape) || CurrentLander->leaving)
            return false;
        SteerLander(step);
    } else if (!StepLostLander()) {
        return false;
    }
    MovePlanetSideView(step, 0);
    Thread_SleepUntil(loop.nextFrame);
    // Counted from now, so a late frame is not made up for by hurrying the next ones, unlike in
    // LaunchWait.
    loop.nextFrame = Time_Now() + kLanderFrameTicks;
    return true;
}

/// Puts the orbit view's background, its map window and the map back where the surface was.
void RestoreOrbitMapWindow() {
    MutexGuard graphics{GraphicsMutex};
    ContextScope orbit{OrbitContext};
    Rect clip{};
    Context_GetClipRect(clip);
    Screen_CopyToTransition(nullptr);
    {
        DrawBatch batch;
        RestoreRectFromExtra({{0, 0}, clip.extent});
        DrawMapWindowFrame();
        RefreshSurfaceMap(nullptr);
    }
    Screen_StartTransition(kCrossFade, nullptr);
}

void LoseLander() {
    // The crew need no settling: they left the flagship's count at launch.
    --GameState.flagship.landers;
    MutexGuard graphics{GraphicsMutex};
    DrawLanderCount();
}

void ReturnWithCargo(const LanderState& trip) {
    MutexGuard graphics{GraphicsMutex};
    UpdateFlagshipGauges(Lander.crewAboard, 0, 0);
    if (trip.minerals > 0) {
        FlagshipRecord& flagship = GameState.flagship;
        // The total grows with each class, so the two stay in step. Nothing is checked against the
        // hold here: the limit is trip.mineralCapacity, which PrepareLanderTrip caps at the free
        // storage.
        for (std::size_t c = 0; c < kMineralClassCount; ++c) {
            flagship.minerals[c] = static_cast<std::uint16_t>(flagship.minerals[c] + trip.elementAmounts[c]);
            flagship.cargoTotal = static_cast<std::uint16_t>(flagship.cargoTotal + trip.elementAmounts[c]);
        }
        DrawCargoBars(false);
    }
    GameState.flagship.biologicalData = static_cast<std::uint16_t>(GameState.flagship.biologicalData + trip.bioData);
}

/// Everything the trip made goes with it, and so does what it took in its last frame.
void ClearTripObjects() {
    MutexGuard graphics{GraphicsMutex};
    for (Element* element = ElementQueue.head; element;) {
        // Read before the release, after which the element's link must not be used.
        Element* const following = element->succ;
        if (element->flags.has(kTripMade) || element->flags.has(kDeadObject)) {
            UnlinkElement(*element);
            ReleaseElement(element);
        }
        element = following;
    }
}

} // namespace

void PrepareLanderTrip(LanderState& trip) {
    const SurfaceInfo& surface = CurrentSystem->surface;
    trip = {};
    trip.leaving = true;
    trip.quakeChance = ClassChance(kQuakeChances, surface.tectonics);
    trip.lightningChance = ClassChance(kLightningChances, surface.weather);
    trip.fireChance = FireChance(surface.temperature);
    // 50 units, or 100 with the upgrade, but no more than the flagship can take: with 30 free the
    // capacity is 30.
    const int capacity = kBaseMineralCapacity << GetState(State::LanderCargoUpgrade);
    const int freeStorage = std::max(0, StorageCapacity() - static_cast<int>(GameState.flagship.cargoTotal));
    trip.mineralCapacity = static_cast<std::uint16_t>(std::min(capacity, freeStorage));
    trip.labelColours = kLabelColours;
    for (TextRecord& line : trip.label)
        line.align = TextAlign::Center;
}

void RunLanderTrip(std::uint32_t landingPoint) {
    LanderState trip;
    PrepareLanderTrip(trip);
    // Points at a local, so every way out of this function has to reset it to null.
    CurrentLander = &trip;
    Lander = {};
    Lander.facing = static_cast<int>(Random_next() & 15);

    ShowLanderLaunch();
    PlayFrameSequence(LanderGraphics.launch);
    // The casts make each half signed: 0x0064FFF6 is x = -10, y = 100.
    PlaceLanderOnSurface(
        {static_cast<std::int16_t>(landingPoint & 0xFFFF), static_cast<std::int16_t>(landingPoint >> 16)});
    PlanetSideLoop loop{.inputFunc = DoPlanetSide};
    LanderDescent(Descent::Landing, loop.nextFrame);

    // Must be cleared before the loop, or DoPlanetSide would end the trip before the player could
    // steer.
    trip.leaving = false;
    SetMenuClickSounds({}, {});
    RunInputLoop(loop, PendingInput::Keep);

    // After an abort nothing is credited or struck off, but the clean-up below still runs.
    if (!AbortRequested()) {
        if (Lander.crewAboard == 0) {
            LoseLander();
            RestoreOrbitMapWindow();
        } else {
            trip.leaving = true;
            PlayLanderSound(LanderSound::Return, kUrgentPriority);
            LanderDescent(Descent::TakeOff, loop.nextFrame);
            // The map goes back first, as the return sequence plays in the orbit view.
            RestoreOrbitMapWindow();
            PlayFrameSequence(LanderGraphics.landerReturn);
            ReturnWithCargo(trip);
        }
    }
    CurrentLander = nullptr;
    Lander = {};
    ClearTripObjects();
    // The flight borrowed the flagship's velocity, so none of it may be left over.
    GameState.global.flagshipVelocity = {};
    SetMenuClickSounds(kArrowKeys, MenuKeyBits{ClickKey::Select});
}

LanderState* EndLanderTrip() {
    // DoPlanetSide looks at this at its next step, so the current frame is completed.
    if (CurrentLander)
        CurrentLander->leaving = true;
    return CurrentLander;
}

bool LoseLanderCrew(int count, int intervalTicks) {
    if (!CurrentLander)
        return false;
    // Called while a frame is being drawn: what has been drawn shows while the crew fall one by one.
    const bool inFrame = Lander.frameBatchOpen;
    // Closes the frame's batch for the length of the sleeps; it is opened again below so that the
    // frame can close it as usual.
    if (inFrame)
        Gfx_Unbatch();
    // Stops when nobody is left: a count of 5 with 3 aboard takes 3, and the result is false.
    for (int i = 0; i < count && Lander.crewAboard > 0; ++i) {
        DeltaLanderCrew(-1, Danger::Unshielded);
        Thread_Sleep(intervalTicks);
    }
    if (inFrame)
        Gfx_Batch();
    return Lander.crewAboard > 0;
}
