#include "vtl/battle/engine/collisions.h"

#include <algorithm>
#include <optional>

#include "vtl/battle/damage.h"
#include "vtl/battle/ship/combat_ship.h"

namespace {

struct Contact {
    int step = 0;
    ContactPoints points;
};

bool HasCollided(const Element& element) {
    return element.flags.has(ElementFlag::Collided);
}

bool EitherHasFiniteLife(const Element& a, const Element& b) {
    return a.hasFiniteLife() || b.hasFiniteLife();
}

/// Works on copies, so that the elements keep their whole paths until a contact counts.
Contact TestTracks(CollisionTrack self, CollisionTrack other, int steps) {
    const int step = Frames_Collide(self, other, steps);
    return {step, {self.end, other.end}};
}

/// Takes back one change of picture made in this frame: first that of the index, then that of the set.
bool UndoPictureChange(Element& element) {
    Frame* const sameIndex = Frame_SameIndexIn(element.next.largeFrame(), element.current.frame);
    if (sameIndex && sameIndex != element.next.largeFrame()) {
        element.next.frame = sameIndex;
    } else if (element.next.images != element.current.images) {
        element.next.frame = element.current.frame;
        element.next.images = element.current.images;
        element.life = std::min<std::uint16_t>(element.life, 1);
    } else {
        return false;
    }
    RebuildTrack(element);
    if (element.isShip())
        element.owner->facing = WrapFacing(element.next.frameIndex());
    return true;
}

void DestroyIfAppearing(Element& element) {
    if (!element.isAppearing())
        return;
    DamageElement(element, element.hitPoints);
    ClearElementTargets(element);
    element.flags.set({ElementFlag::Collided, ElementFlag::Disappearing});
    if (element.elem_death)
        element.elem_death(element);
}

/// An element that has collided stands at its contact point, which the other may well have left by the frame's end.
bool StillOverlapsAtEnd(const Element& stopped, const Element& other) {
    CollisionTrack arrived = other.track;
    arrived.start.origin = arrived.end;
    return TestTracks(stopped.track, arrived, kCollisionAtStart).step == kCollisionAtStart;
}

/// Two lasting bodies that overlap from the start have no point of contact. If turning caused the overlap, the turn
/// is taken back; a body that appeared inside another is destroyed; any others are left to drift apart.
std::optional<Contact> FindContact(Element& self, Element& other, int steps) {
    while (true) {
        const Contact contact = TestTracks(self.track, other.track, steps);
        if (contact.step == 0)
            return std::nullopt;
        if (contact.step > kCollisionAtStart || EitherHasFiniteLife(self, other))
            return contact;
        if (HasCollided(self) && !StillOverlapsAtEnd(self, other))
            return std::nullopt;
        const bool selfUndone = UndoPictureChange(self);
        const bool otherUndone = UndoPictureChange(other);
        if (!selfUndone && !otherUndone) {
            DestroyIfAppearing(other);
            DestroyIfAppearing(self);
            return std::nullopt;
        }
    }
}

/// Answers whatever either element meets before this contact, which then does not happen.
bool HasEarlierContact(Element& self, Element& other, int step, ElementCallback prepare) {
    if (step <= kCollisionAtStart)
        return false;
    if (!HasCollided(self) && CollideElements(other.succ, self, step - 1, prepare))
        return true;
    return !HasCollided(other) &&
           CollideElements(other.isAppearing() ? ElementQueue.head : self.succ, other, step - 1, prepare);
}

void TellOfContact(Element& self, Element& other, ContactPoints points) {
    if (self.elem_collision)
        self.elem_collision(self, other, points);
}

void StopAt(Element& element, Point pixels) {
    element.next.position = PixelsToWorld(pixels);
    element.track.start.origin = element.track.end = pixels;
}

void AnswerContact(Element& self, Element& other, ContactPoints points, ElementCallback prepare) {
    const bool selfHadCollided = HasCollided(self);
    const bool otherHadCollided = HasCollided(other);
    const bool bounces = !EitherHasFiniteLife(self, other);

    // A ship hears of the contact before whatever hit it.
    const ContactPoints reversed{points.other, points.self};
    if (other.isShip()) {
        TellOfContact(other, self, reversed);
        TellOfContact(self, other, points);
    } else {
        TellOfContact(self, other, points);
        TellOfContact(other, self, reversed);
    }

    if (HasCollided(other) && !otherHadCollided)
        StopAt(other, points.other);
    if (!HasCollided(self) || selfHadCollided)
        return;
    StopAt(self, points.self);
    if (bounces) {
        BounceElements(self, other);
        CollideElements(ElementQueue.head, self, kMaxCollisionSteps, prepare);
        CollideElements(ElementQueue.head, other, kMaxCollisionSteps, prepare);
    }
}

} // namespace

bool MayCollide(const Element& self, const Element& other) {
    const ElementFlags shared = self.flags & other.flags;
    return other.isSolid() && !shared.has(ElementFlag::Collided) &&
           !(shared.has(ElementFlag::SparesKin) && self.owner == other.owner) &&
           (self.massPoints != 0 || other.massPoints != 0);
}

bool IsSparedAsNewborn(const Element& a, const Element& b) {
    const auto newborn = [](const Element& element) { return element.isAppearing() && element.life > 1; };
    return EitherHasFiniteLife(a, b) && (newborn(a) || newborn(b));
}

bool CollideElements(Element* first, Element& element, int steps, ElementCallback prepare) {
    for (Element* other = first; other && element.isSolid(); other = other->succ) {
        if (!other->flags.hasAny({ElementFlag::Preprocessed, ElementFlag::Postprocessed}))
            prepare(*other);
        if (other == &element || !MayCollide(element, *other) || IsSparedAsNewborn(element, *other))
            continue;
        const std::optional<Contact> contact = FindContact(element, *other, steps);
        if (!contact || HasEarlierContact(element, *other, contact->step, prepare))
            continue;
        AnswerContact(element, *other, contact->points, prepare);
        if (HasCollided(element))
            return true;
    }
    if (!element.isSolid())
        element.flags.set(ElementFlag::Collided);
    return HasCollided(element);
}
