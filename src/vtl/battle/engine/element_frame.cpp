/*
 * Runs one battle frame over ElementQueue in two passes. The first ages, moves and collides the
 * elements; the camera then follows the ships, and the second pass applies its shift and turns
 * each next state into the current one. Callbacks may link new elements during either pass, and
 * the Preprocessed and Postprocessed flags tell what those still need. Drawing comes last, from a
 * list that is built anew for each drawn frame.
 */
#include "vtl/battle/engine/element_frame.h"

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "support/options.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/engine/camera.h"
#include "vtl/battle/engine/collisions.h"

namespace {

constexpr std::uint16_t kDrawCountdownMask = 0xFF;

void MoveElement(Element& element) {
    if (!element.flags.has(ElementFlag::Anchored)) {
        const Vec2 step = StepVelocityXY(element.velocity, 1);
        // The position is not wrapped here, because ElementPostprocess first measures the straight
        // path from the current position to this one.
        element.next.position += step;
        if (step != Vec2{})
            element.flags.set(ElementFlag::Changed);
    }
    if (element.isSolid())
        element.track.end = WorldToPixels(element.next.position);
}

void CollideWith(Element* first, Element& element, ElementCallback prepare) {
    // An element that a handler has already stopped in this frame does not look for further
    // collisions of its own.
    if (element.isSolid() && !element.flags.has(ElementFlag::Collided))
        CollideElements(first, element, kMaxCollisionSteps, prepare);
}

Frame* SizedFrame(const ElementState& state, int sizeIndex) {
    if (!state.images)
        return state.frame;
    const std::array sizes{state.images->large, state.images->medium, state.images->small};
    return Frame_SameIndexIn(sizes[sizeIndex], state.frame);
}

void AttachMipmap(const ElementState& state) {
    const int sizeIndex = ZoomSizeIndex();
    if (BattleSpeed() == kUnwatchedSpeed)
        return;
    // At the farthest step no smaller set is left, so sizeIndex + 1 must not be looked up.
    if (opt_smoothmelee != BattleZoom::Smooth || sizeIndex == kFarthestZoomStep || !IsScaled(ZoomDrawScale()))
        return;
    const Frame* frame = SizedFrame(state, sizeIndex);
    const Frame* smaller = SizedFrame(state, sizeIndex + 1);
    // Sizes that share one set give the same frame twice, and a picture needs no mipmap of itself.
    if (frame && smaller && smaller != frame)
        DCQ_PushMipmap(frame->image, smaller->image, smaller->hotSpot.x, smaller->hotSpot.y);
}

void PlacePrim(const Element& element, Vec2 path, ViewChange change) {
    DisplayPrim& prim = element.prim();
    if (prim.kind == PrimKind::Line) {
        // The line covers this frame's path. Its end is counted from the wrapped start, so that it
        // does not jump across the screen at the arena's edge: in an arena 1000 wide, a path of 30
        // that ends at 10 starts at 980 and is drawn to 1010.
        const Point start = WrapIntoArena(element.next.position - path);
        prim.point = WorldToScreen(start);
        prim.lineEnd = WorldToScreen(start + path);
        return;
    }
    prim.point = WorldToScreen(element.next.position);
    Frame* const frame = SizedFrame(element.next, ZoomSizeIndex());
    if (frame != prim.frame || change == ViewChange::Zoomed)
        AttachMipmap(element.next);
    prim.frame = frame;
}

void ElementPostprocess(Element& element, ViewUpdate view) {
    // Measured before the shift and the wrapping, either of which would falsify the path.
    const Vec2 path = DirectDelta(element.current.position, element.next.position);
    // PreprocessAfterShift sets this mark on elements that were placed by shifted positions. A
    // second shift would put them off by the camera's movement.
    if (!element.flags.has(ElementFlag::Postprocessed))
        element.next.position += view.shift;
    element.next.position = WrapIntoArena(element.next.position);
    element.next.frame = element.next.largeFrame();
    PlacePrim(element, path, view.change);
    // Set ahead of the callback, so that a callback which refills the element can take it back and
    // keep the new content undrawn.
    element.primPlaced = true;

    if (element.elem_postprocess)
        element.elem_postprocess(element);
    // Includes what the callback did to the next state. The primitive is already placed, however,
    // so a position changed there shows one frame later.
    element.current = element.next;
    if (element.isSolid())
        RebuildTrack(element);
    element.flags.clear({ElementFlag::Appearing, ElementFlag::Changed, ElementFlag::Preprocessed});
    element.flags.set(ElementFlag::Postprocessed);
}

/// What a post-process callback makes is placed by positions that the camera has shifted already.
void PreprocessAfterShift(Element& element) {
    ElementPreprocess(element);
    // ElementPreprocess clears this mark, so it can only be set afterwards.
    element.flags.set(ElementFlag::Postprocessed);
}

/// Moves and collides the elements from `first` on that post-process callbacks have made.
void CatchUpAfterShift(Element& first) {
    // Follows succ to the tail, and so also meets what is appended while it runs.
    for (Element* element = &first; element; element = element->succ) {
        if (!element->flags.has(ElementFlag::Preprocessed))
            PreprocessAfterShift(*element);
        // Elements of the regular pass that stand behind a new one carry Preprocessed alone. They
        // have had their collisions and are passed over.
        if (element->flags.has(ElementFlag::Postprocessed))
            CollideWith(ElementQueue.head, *element, PreprocessAfterShift);
    }
}

ViewUpdate PreprocessAllElements() {
    for (Element& element : ElementQueue)
        element.flags.clear(ElementFlag::Postprocessed);
    for (Element& element : ElementQueue) {
        if (!element.flags.has(ElementFlag::Preprocessed))
            ElementPreprocess(element);
        // Looking only ahead is enough, since the elements before this one have already looked at
        // it. The successor is read after the callback, so what that appended is included.
        CollideWith(element.succ, element, ElementPreprocess);
    }
    // What was linked behind the back of that pass must not miss the camera's shift.
    for (Element& element : ElementQueue)
        if (!element.flags.has(ElementFlag::Preprocessed)) {
            ElementPreprocess(element);
            // Starts from the head, because the elements that had their turn earlier never met
            // this one.
            CollideWith(ElementQueue.head, element, ElementPreprocess);
        }
    return FollowShips();
}

void PostprocessAllElements(ViewUpdate view) {
    // The step to the next element is taken inside the loop: before a removal, which gives up the
    // links, but after a post-process, whose callback may have linked something behind the
    // element.
    for (Element* element = ElementQueue.head; element;) {
        // The first that a callback has made keeps the marks of its collisions into the checksum; those after it
        // have been pre-processed by then, and lose them as the others do.
        if (element->flags.has(ElementFlag::Preprocessed))
            element->flags.clear(element->flags.has(ElementFlag::Collided) ? ElementFlag::Collided
                                                                           : ElementFlag::Stuck);
        else
            CatchUpAfterShift(*element);

        Element& self = *element;
        if (self.flags.has(ElementFlag::Disappearing)) {
            element = self.succ;
            RemoveElement(self);
        } else {
            ElementPostprocess(self, view);
            element = self.succ;
        }
    }
}

/// Comes after every callback, any of which may hide or remove an element that has had its turn.
void ListVisibleElements() {
    // An element linked ahead of the pass by a post-process callback has no place yet and waits
    // for the next frame.
    for (const Element& element : ElementQueue)
        if (element.primPlaced && element.prim().kind != PrimKind::None)
            LinkDisplayPrim(DrawOrderList, element.primIndex);
}

bool IsFrameDue() {
    const int speed = BattleSpeed();
    if (speed == 0 || speed == kUnwatchedSpeed)
        return speed == 0;
    // With speed 2 the word starts as 0x0201. The first frame counts it down to 0x0200, is drawn
    // and reloads it to 0x0202; the next gives 0x0201 and is skipped; the third is drawn again.
    // The low byte must not be 0 on entry, or the countdown would borrow from the speed.
    if ((--BattleSpeedWord & kDrawCountdownMask) != 0)
        return false;
    BattleSpeedWord |= static_cast<std::uint16_t>(speed);
    return true;
}

void DrawElements(ListBackground background) {
    ListVisibleElements();
    // Not left to the list, which would scale the background along with the pictures.
    if (background == ListBackground::Clear)
        Context_Clear();
    Draw_SetScale(ZoomDrawScale());
    Draw_DisplayList(DisplayPrims, DrawOrderList.first, ListBackground::Keep);
    Draw_SetScale(kScaleIdentity);
}

} // namespace

void ResetElementEngine() {
    ResetCamera();
    ResetElementPools();
    ResetDisplayPrims();
}

void ElementPreprocess(Element& element) {
    if (element.life == 0) {
        if (element.owner)
            ClearElementTargets(element);
        // Set before the death callback, so that the callback can clear it and the element goes on
        // with the rest of this frame.
        element.flags.set(ElementFlag::Disappearing);
        if (element.elem_death)
            element.elem_death(element);
    }

    if (!element.flags.has(ElementFlag::Disappearing)) {
        if (element.isAppearing())
            PrimeElement(element);
        if (element.elem_preprocess && (!element.isAppearing() || element.isShip())) {
            element.elem_preprocess(element);
            // A callback that changed the picture has the element collide with the new one. The
            // start point of the track stays as it was.
            if (element.flags.has(ElementFlag::Changed) && element.isSolid())
                element.track.start.frame = element.next.largeFrame();
        }
        MoveElement(element);
        // An element that gets down to 0 here still finishes this frame and dies in its next
        // pre-process. The test against 0 keeps the unsigned life from wrapping to 65535.
        if (element.hasFiniteLife() && element.life > 0)
            --element.life;
    }

    element.flags.clear({ElementFlag::Collided, ElementFlag::Postprocessed});
    element.flags.set(ElementFlag::Preprocessed);
}

void ProcessElementFrame(ListBackground background) {
    Context_MakeCurrent(StatusContext);
    PostprocessAllElements(PreprocessAllElements());
    if (opt_positionalsfx)
        UpdatePositionalSounds();

    Context_MakeCurrent(SpaceContext);
    if (!IsTwoPlayerBattle() && IsLeavingGame())
        MuteBattleSoundQueue();
    else if (IsFrameDue())
        DrawElements(background);
    FlushBattleSounds();
    // Emptied even when nothing was drawn. The next frame may release primitives, and
    // ReleaseDisplayPrim does not take them out of a list.
    DrawOrderList = {};
}
