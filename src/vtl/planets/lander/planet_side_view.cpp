/*
 * Moves the lander over the surface, draws each frame of a trip and settles what the lander and
 * its shots ran into. MovePlanetSideView drives it: it updates the position in `Lander`, has the
 * surface objects stepped so that DrawOrderList and the primitives hold this frame's places, draws
 * them, and tests touches against those same primitives. Touches lead to pickups, which fill the
 * hold in `CurrentLander`, or to crew losses through DeltaLanderCrew. Both lock GraphicsMutex
 * again inside the frame's own lock, so that mutex must let its owner lock it repeatedly.
 */
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "graphics/collision.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "support/random.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/engine/element.h"
#include "vtl/game_strings.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/lander/surface_objects.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr int kLabelFrames = 32;
constexpr int kLabelLineSpacing = 7;
constexpr int kHitFlashFrames = 6;
constexpr int kHazardHitPercent = 25;
// Out of 100 shielded hits this many are warded off: rolls 0 to 94 spare the crew member, 95 to 99
// kill.
constexpr int kShieldFailurePercent = 95;
constexpr int kCrewIconsPerRow = 6;
constexpr int kCrewIconSpacing = 6;
constexpr Point kFirstCrewIcon{11, 35};

void DrawLander(int height) {
    // Without crew the lander stays in view until its last hit has finished flashing and the
    // explosion has counted three picture steps.
    const bool shown = Lander.crewAboard > 0 || Lander.hitFlash > 0 || Lander.explosionCount < 3;
    if (!shown)
        return;
    Frame* lander = LanderFacingFrame();
    const Point at{kLanderViewCentre.x, kLanderViewCentre.y + height};
    if (height != 0) {
        Context_SetFgColor(kBlack);
        Draw_FilledStamp({{kLanderViewCentre.x + height, kLanderViewCentre.y + height}, lander});
    }
    // Counting down before drawing makes a fresh count of 6 show five flash frames, 5 down to 1;
    // the frame that reaches 0 draws the plain lander.
    if (Lander.hitFlash > 0)
        --Lander.hitFlash;
    if (Lander.hitFlash == 0) {
        Draw_Stamp({at, lander});
    } else if (Lander.shieldedHit) {
        Context_SetFgColor(kWhite);
        Draw_FilledStamp({at, Frame_AtIndex(LanderGraphics.shield, Lander.facing)});
        Draw_Stamp({at, lander});
    } else {
        Context_SetFgColor(FlashColourStep(Lander.hitFlash, kWhite));
        Draw_FilledStamp({at, lander});
    }
}

void DrawPickupLabel(Vec2 step) {
    LanderState& trip = *CurrentLander;
    if (trip.labelFrames == 0)
        return;
    --trip.labelFrames;
    Font* const oldFont = Context_SetFont(LanderGraphics.font);
    // The count is already lowered here, so 32 frames give the indices 15 down to 0, each for two
    // frames; labelColours needs sixteen entries.
    Context_SetFgColor(trip.labelColours[trip.labelFrames / 2]);
    for (TextRecord& line : trip.label) {
        line.baseline = line.baseline - step;
        Font_DrawText(line);
    }
    Context_SetFont(oldFont);
}

void ShowPickupLabel(int amount, int elementId, Point at) {
    LanderState& trip = *CurrentLander;
    // The digits go into the trip's own buffer because the label keeps only a view of them and is
    // drawn for many frames after this call returns.
    std::snprintf(trip.labelAmount.data(), trip.labelAmount.size(), "%u", static_cast<unsigned>(amount));
    const auto [first, second] = NameLines(GameText(GameString::FirstElementName, elementId));
    const std::array<std::string_view, 3> texts{std::string_view{trip.labelAmount.data()}, first, second};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        trip.label[i] = {.baseline = {at.x, at.y + kLabelLineSpacing * static_cast<int>(i)},
                         .text = texts[i],
                         .align = TextAlign::Center};
    }
    trip.labelFrames = kLabelFrames;
}

// Matches the lander, its shots and its explosion, which share one frame set. The null test keeps
// a picture without a set from matching.
bool IsLanderPicture(const DisplayPrim& prim) {
    return Frame_GetFrameSet(prim.frame) != nullptr &&
           Frame_GetFrameSet(prim.frame) == Frame_GetFrameSet(LanderGraphics.lander);
}

bool Touches(Stamp a, const DisplayPrim& b) {
    if (!a.frame || !b.frame || b.kind == PrimKind::None)
        return false;
    CollisionTrack first{.end = a.origin, .start = a};
    CollisionTrack second{.end = b.point, .start = {b.point, b.frame}};
    return Frames_Collide(first, second, kMaxCollisionSteps) != 0;
}

Element* OwnerOf(PrimIndex prim) {
    for (Element& element : ElementQueue)
        if (element.primIndex == prim)
            return &element;
    return nullptr;
}

/// The system may refuse to let the node go; a special site, for one, shows a report instead.
void TakeNode(Element& node) {
    SystemVisit& visit = *CurrentSystem;
    const int index = NodeIndex(node);
    const auto kind = static_cast<int>(NodeKindOf(node));
    if (!InvokeNodePickup(visit, *visit.currentBody, static_cast<std::uint16_t>(index), kind))
        return;
    MarkNodeRetrieved(visit.surface, static_cast<ScanType>(kind), index);
    SetState(State::ScanMasksChanged, 1);
    // The element is only flagged, as the loops over the draw list are still running;
    // StepSurfaceObjects unlinks and frees it at its next pass.
    node.flags.set(kDeadObject);
}

void LanderTouches(Element& object) {
    // Tested for each object, because an earlier one in the same frame may have taken the last
    // crew member.
    if (Lander.crewAboard == 0 || CurrentLander->leaving)
        return;
    if (object.flags.has(kTripMade)) {
        // For trip-made objects massPoints holds the HazardKind. Bolts do no harm by touch; they
        // strike through Lander.lightningStruck. The cast to Danger below needs quake and fire to
        // have the same numbers in both enums.
        const auto kind = static_cast<HazardKind>(object.massPoints);
        if (kind != HazardKind::Quake && kind != HazardKind::Fire)
            return;
        if (Random_next() % 100 < kHazardHitPercent)
            DeltaLanderCrew(-1, static_cast<Danger>(kind));
        return;
    }
    switch (NodeKindOf(object)) {
    case NodeKind::Life:
        // massPoints changes its meaning with hitPoints: the creature's kind and awareness while
        // it lives, the worth of its remains once it is stunned. So hitPoints has to be looked at
        // first.
        if (object.hitPoints != 0) {
            const auto danger = static_cast<std::size_t>(KindOfCreature(object).dangerClass());
            if (static_cast<int>(Random_next() & 127) < kCreatureAttackChances[danger]) {
                PlayLanderSound(LanderSound::CreatureAttack);
                DeltaLanderCrew(-1, Danger::Creatures);
            }
            return;
        }
        if (object.massPoints > 0 && !BioPickup(object.massPoints))
            return;
        break;
    case NodeKind::Mineral:
        if (object.massPoints > 0 && !MineralPickup(object.massPoints, object))
            return;
        break;
    case NodeKind::Energy:
        break;
    }
    TakeNode(object);
}

// Energy sites and stunned creatures withstand a shot. A deposit is destroyed with nothing gained,
// and so is a creature whose stun value is 0, unless the system refuses to let the node go.
void ShotTouches(Element& object, const Element& shot) {
    if (object.flags.has(kTripMade))
        return;
    switch (NodeKindOf(object)) {
    case NodeKind::Energy:
        return;
    case NodeKind::Life:
        if (object.hitPoints == 0)
            return;
        if (KindOfCreature(object).stunValue() != 0) {
            HitCreature(object, KindOfCreature(object).stunValue(), shot);
            return;
        }
        break;
    case NodeKind::Mineral:
        break;
    }
    TakeNode(object);
}

/// The surface object that owns a primitive the lander or a shot touched, if any is still there.
Element* TouchedObject(PrimIndex prim) {
    Element* object = OwnerOf(prim);
    // The dead flag matters within one frame: what the lander has just taken is still in the draw
    // list when the shots are tested.
    if (!object || object->side != kSurfaceSide || object->flags.has(kDeadObject))
        return nullptr;
    return object;
}

void ShotCollisions(Element& shot) {
    const Stamp shotStamp{shot.prim().point, shot.prim().frame};
    for (PrimIndex p = DrawOrderList.first; p != kNoPrim; p = DisplayPrims[p].succ) {
        const DisplayPrim& prim = DisplayPrims[p];
        if (IsLanderPicture(prim) || !Touches(shotStamp, prim))
            continue;
        Element* object = TouchedObject(p);
        if (!object)
            continue;
        // A shot is spent on the first thing it touches, hazards included.
        shot.flags.set(kDeadObject);
        ShotTouches(*object, shot);
        return;
    }
}

// Icons fill rows of six: k = 7 is column 1 of row 1, at x 11 + 6 = 17 and y 35 - 6 = 29. The
// caller holds GraphicsMutex.
void CrewIconAt(int k, int frame) {
    ContextScope area{RadarContext};
    const Point at{kFirstCrewIcon.x + kCrewIconSpacing * (k % kCrewIconsPerRow),
                   kFirstCrewIcon.y - kCrewIconSpacing * (k / kCrewIconsPerRow)};
    Draw_Stamp({at, Frame_AtIndex(LanderGraphics.lander, frame)});
}

} // namespace

void PlayLanderSound(LanderSound sound, int priority) {
    if (!LanderGraphics.sounds)
        return;
    PlayBattleSound(StringEntry_AtIndex(LanderGraphics.sounds, static_cast<int>(sound)), NoSoundPosition(), nullptr,
                    priority);
}

void DrawSurfaceUnderLander() {
    Frame* image = CurrentSystem->orbit.largeMapImage;
    const Point at{kLanderViewCentre.x - Lander.position.x, kLanderViewCentre.y - Lander.position.y};
    for (const int copy : {-kSurfaceWidth, 0, kSurfaceWidth})
        Draw_Stamp({{at.x + copy, at.y}, image});
}

Frame* LanderFacingFrame() {
    return Frame_AtIndex(LanderGraphics.lander, Lander.facing);
}

void MovePlanetSideView(Vec2 step, int height) {
    const int y = Lander.position.y + step.y;
    if (y < 0 || y >= kSurfaceHeight) {
        Lander.position.y = static_cast<std::int16_t>(ClampSurfaceY(y));
        GameState.global.flagshipVelocity = {};
        step.x = 0;
    } else {
        Lander.position.y = static_cast<std::int16_t>(y);
    }
    Lander.position.x = static_cast<std::int16_t>(WrapSurfaceX(Lander.position.x + step.x));

    MutexGuard graphics{GraphicsMutex};
    {
        ContextScope orbit{OrbitContext};
        DrawBatch batch;
        Lander.frameBatchOpen = true;
        Context_SetBgColor(kBlack);
        Context_Clear();
        DrawSurfaceUnderLander();
        // Must come before the drawing and the collision test, since it rebuilds DrawOrderList and
        // places each primitive for the new lander position.
        StepSurfaceObjects();
        Draw_DisplayList(DisplayPrims, DrawOrderList.first, ListBackground::Keep);
        DrawLander(height);
        if (height == 0 && Lander.crewAboard > 0 && DrawOrderList.first != kNoPrim)
            LanderCollisions();
        DrawPickupLabel(step);
        Lander.frameBatchOpen = false;
    }
    const LandingPoint cursor{Lander.position.x, Lander.position.y};
    RefreshSurfaceMap(&cursor);
    // The flag is set while the objects are stepped and acted on once here, so several bolts in
    // one frame cost at most one crew member.
    if (Lander.lightningStruck)
        DeltaLanderCrew(-1, Danger::Lightning);
}

void LanderCollisions() {
    const Stamp lander{kLanderViewCentre, LanderFacingFrame()};
    for (PrimIndex p = DrawOrderList.first; p != kNoPrim; p = DisplayPrims[p].succ) {
        const DisplayPrim& prim = DisplayPrims[p];
        if (IsLanderPicture(prim) || !Touches(lander, prim))
            continue;
        if (Element* object = TouchedObject(p))
            LanderTouches(*object);
    }
    // Each shot is tested once against all that the lander can meet, wherever it lies in the draw order.
    for (Element& shot : ElementQueue) {
        // The life test leaves out a shot in its last frame: with a life of 12 it is drawn in
        // twelve frames and can hit in the first eleven.
        if (shot.side == kLanderSide && shot.flags.has(kTripMade) && !shot.flags.has(kDeadObject) &&
            shot.massPoints == static_cast<std::uint8_t>(kShotKind) && shot.life > 0)
            ShotCollisions(shot);
    }
}

bool MineralPickup(int amount, Element& deposit) {
    LanderState& trip = *CurrentLander;
    if (trip.minerals >= trip.mineralCapacity) {
        PlayLanderSound(LanderSound::HoldFull);
        return false;
    }
    // A deposit that fits only in part is still taken whole: with room for 5, a deposit of 10 adds
    // 5, the function returns true and the rest is gone.
    amount = std::min(amount, trip.mineralCapacity - trip.minerals);
    DrawLanderCargoBar(amount, trip.minerals, CargoBar::Minerals);
    trip.minerals = static_cast<std::uint16_t>(trip.minerals + amount);
    const int elementId = deposit.turnCounter;
    const auto id = std::min(static_cast<std::size_t>(elementId), ElementClassTable.size() - 1);
    const auto mineralClass = static_cast<std::size_t>(ElementClassTable[id] & 7);
    trip.elementAmounts[mineralClass] = static_cast<std::uint16_t>(trip.elementAmounts[mineralClass] + amount);
    ShowPickupLabel(amount, elementId, deposit.prim().point);
    return true;
}

bool BioPickup(int value) {
    LanderState& trip = *CurrentLander;
    if (trip.bioData >= kMaxLanderBioData) {
        PlayLanderSound(LanderSound::HoldFull);
        return false;
    }
    value = std::min(value, kMaxLanderBioData - trip.bioData);
    DrawLanderCargoBar(value, trip.bioData, CargoBar::Bio);
    trip.bioData = static_cast<std::uint16_t>(trip.bioData + value);
    return true;
}

void DrawLanderCargoBar(int amount, int from, CargoBar bar) {
    PlayLanderSound(LanderSound::Pickup);
    int even = LanderFrame::BioBarEven;
    if (bar == CargoBar::Minerals) {
        even = LanderFrame::MineralBarEven;
        if (GetState(State::LanderCargoUpgrade)) {
            // With the upgrade one row stands for two units. Halving both totals before
            // subtracting keeps the rows in step over many pickups: 3 more on top of 5 gives 4 - 2
            // = 2 rows, 1 more on top of 4 gives none. `from` has to be halved last.
            amount = (from + amount) / 2 - from / 2;
            from /= 2;
        }
    }
    MutexGuard graphics{GraphicsMutex};
    ContextScope area{RadarContext};
    DrawBatch batch;
    for (int total = from; total < from + amount; ++total)
        Draw_Stamp({{0, -total}, Frame_AtIndex(LanderGraphics.lander, even + (total & 1))});
}

void DeltaLanderCrew(int n, Danger danger) {
    MutexGuard graphics{GraphicsMutex};
    if (n > 0) {
        CrewIconAt(Lander.crewAboard, LanderFrame::CrewIcon);
        ++Lander.crewAboard;
        return;
    }
    if (Lander.crewAboard == 0)
        return;
    // The danger's number is the bit of its shield: lightning is 2, so a shields value of 4 covers
    // it, as 4 >> 2 & 1 is 1.
    const bool shielded =
        danger != Danger::Unshielded && (GetState(State::LanderShields) >> static_cast<int>(danger) & 1) != 0;
    const bool dies = !shielded || Random_next() % 100 >= kShieldFailurePercent;
    Lander.hitFlash = kHitFlashFrames;
    Lander.shieldedHit = !dies;
    if (!dies)
        return;
    --Lander.crewAboard;
    CrewIconAt(Lander.crewAboard, LanderFrame::LostCrewIcon);
    PlayLanderSound(LanderSound::CrewLost);
}
