/*
 * Makes, fills, links and releases the elements of a battle, and gives their callbacks helpers for
 * pictures, distances, counters and dying. A new element takes a slot from one of two pools
 * together with a display primitive, is filled from a spec and is then linked into the one queue
 * that both pools share. Links and primitive belong to the slot, so copying or refilling an
 * element leaves them in place.
 */
#include "vtl/battle/engine/element.h"

#include <algorithm>

#include "vtl/battle/battle_sounds.h"

namespace {

// Peers must run out of elements together, so those that one of them may lack have a pool of their own.
std::array<Element, kMaxLocalElements> LocalElements;
LinkQueue<Element> LocalPool{.pool = LocalElements.data(), .capacity = kMaxLocalElements};

// Goes by the address and not by LocalOnly, because CopyElement and RefillElement replace the
// flags of a slot without moving it to the other pool.
LinkQueue<Element>& PoolOf(const Element& element) {
    const bool local = std::ranges::any_of(LocalElements, [&](const Element& slot) { return &slot == &element; });
    return local ? LocalPool : ElementQueue;
}

Element* AllocFrom(LinkQueue<Element>& pool) {
    Element* element = AllocLink(pool);
    if (element) {
        *element = {};
        // Comes after the blanking, which would otherwise wipe the index and lose the primitive.
        element->primIndex = AllocDisplayPrim();
    }
    return element;
}

/// Assigns everything but the element's place in the pools.
void Overwrite(Element& to, Element from) {
    // `from` is a copy of its own, so it can take on the links and the primitive of `to` before
    // one assignment replaces everything. With primPlaced false, the result stays undrawn until
    // its next post-process has given it a place.
    from.pred = to.pred;
    from.succ = to.succ;
    from.primIndex = to.primIndex;
    from.primPlaced = false;
    to = from;
}

} // namespace

Frame* ElementState::largeFrame() const {
    return images && frame ? Frame_SameIndexIn(images->large, frame) : frame;
}

bool Element::isHidden() const {
    const DisplayPrim& look = prim();
    if (look.kind == PrimKind::FilledStamp)
        return look.color == kCloakBlack || look.color == kCloakBlue;
    return look.kind == PrimKind::None;
}

void Element::showFrame(int index) {
    next.frame = Frame_AtIndex(next.images ? next.images->large : next.frame, index);
    flags.set(ElementFlag::Changed);
}

void Element::showFrame(const SizedImages& images, int index) {
    next.images = &images;
    showFrame(index);
}

// The primitives of the dropped elements stay taken, which is why ResetElementEngine resets those
// as well.
void ResetElementPools() {
    ResetLinkPool(ElementQueue);
    ResetLinkPool(LocalPool);
}

Element* AllocElement() {
    return AllocFrom(ElementQueue);
}

void ReleaseElement(Element* element) {
    if (!element)
        return;
    ReleaseDisplayPrim(element->primIndex);
    ReturnLink(PoolOf(*element), *element);
}

void UnlinkElement(Element& element) {
    ForgetSoundElement(element);
    DetachLink(ElementQueue, element);
}

void RemoveElement(Element& element) {
    UnlinkElement(element);
    // Must come before the release: a seeker that kept the pointer would home on whatever is made
    // in the slot next.
    ClearElementTargets(element);
    ReleaseElement(&element);
}

void CopyElement(Element& to, const Element& from) {
    Overwrite(to, from);
    // Overwrite leaves the primitive alone, so the look is carried over by hand. Its place and
    // frame follow from PlacePrim.
    to.prim().kind = from.prim().kind;
    to.prim().color = from.prim().color;
}

void RefillElement(Element& element, const ElementSpec& spec) {
    Overwrite(element, {});
    element.side = spec.side;
    element.owner = spec.owner;
    element.target = spec.target;
    element.flags = spec.flags;
    element.life = static_cast<std::uint16_t>(spec.life);
    element.hitPoints = static_cast<std::uint16_t>(spec.hitPoints);
    // The narrow fields keep only the low bits: a massPoints of 256 would be stored as 0.
    element.massPoints = static_cast<std::uint8_t>(spec.massPoints);
    element.thrustCounter = static_cast<std::uint8_t>(spec.thrustCounter);
    Frame* const frame = spec.images ? Frame_AtIndex(spec.images->large, spec.frameIndex) : nullptr;
    element.current = element.next = {spec.position, frame, spec.images};
    element.prim().kind = spec.look;
    element.prim().color = spec.color;
    element.elem_preprocess = spec.preprocess;
    element.elem_postprocess = spec.postprocess;
    element.elem_collision = spec.collision;
    element.elem_death = spec.death;
}

Element* MakeElement(const ElementSpec& spec) {
    // The flag decides only where the slot comes from. InsertElement links either sort into
    // ElementQueue.
    Element* element = AllocFrom(spec.flags.has(ElementFlag::LocalOnly) ? LocalPool : ElementQueue);
    if (element)
        RefillElement(*element, spec);
    return element;
}

Element* InsertElement(const ElementSpec& spec, Element* before) {
    Element* element = MakeElement(spec);
    if (element)
        InsertLinkBefore(ElementQueue, *element, before);
    return element;
}

Element* AppendElement(const ElementSpec& spec) {
    return InsertElement(spec, nullptr);
}

Element* PrependElement(const ElementSpec& spec) {
    return InsertElement(spec, ElementQueue.head);
}

// Whatever the maker has put into the next state is lost here, and the track starts and ends at
// the same pixel.
void PrimeElement(Element& element) {
    element.next = element.current;
    RebuildTrack(element);
}

void RebuildTrack(Element& element) {
    element.track.start = {WorldToPixels(element.current.position), element.next.largeFrame()};
    element.track.end = WorldToPixels(element.next.position);
}

CollisionTrack StandingTrack(const ElementState& state) {
    const Point pixels = WorldToPixels(state.position);
    return {.end = pixels, .start = {pixels, state.largeFrame()}};
}

Vec2 DeltaBetween(const Element& from, const Element& to) {
    // Only the first element's flag is asked. If the second has not had its turn yet, its next
    // position is normally still the one it ended the last frame with.
    if (from.flags.has(ElementFlag::Preprocessed))
        return WrappedDelta(from.next.position, to.next.position);
    return WrappedDelta(from.current.position, to.current.position);
}

void ClearElementTargets(const Element& element) {
    for (Element& seeker : ElementQueue)
        if (seeker.target == &element)
            seeker.target = nullptr;
}

void RetireElement(Element& element) {
    // This drops Preprocessed too. An element retired after its turn may thus be pre-processed
    // once more, but with life 0, Disappearing set and no callbacks it neither moves nor comes
    // back.
    element.flags = element.flags & ElementFlag::LocalOnly;
    element.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid, ElementFlag::Disappearing});
    element.life = 0;
    element.elem_preprocess = element.elem_postprocess = element.elem_death = nullptr;
    element.elem_collision = nullptr;
    element.current.frame = element.next.frame = element.track.start.frame = nullptr;
    element.current.images = element.next.images = nullptr;
    element.prim().kind = PrimKind::None;
}

// The present frame counts for an element with FiniteLife: a life of 3 set by the death callback
// is 2 when that pre-process ends, and death is due again three frames later.
void ReviveElement(Element& element, int life) {
    element.life = static_cast<std::uint16_t>(life);
    element.flags.clear(ElementFlag::Disappearing);
}

// The counter stays at 0 until the caller reloads it. From 2 the results are false, false, true.
bool CounterExpired(std::uint8_t& counter) {
    if (counter == 0)
        return true;
    --counter;
    return false;
}

void AnimateFrameCycle(Element& element) {
    if (!CounterExpired(element.turnCounter))
        return;
    element.showFrame(element.current.frameIndex() + 1);
    // A period of 2 lets two frames pass between changes, so the picture changes in every third
    // frame.
    element.turnCounter = element.animationPeriod();
}
