#pragma once

// Everything that moves in a battle is an element. All of this belongs to the game thread, under GraphicsMutex.

#include <cstdint>

#include "graphics/collision.h"
#include "graphics/color.h"
#include "support/flags.h"
#include "vtl/battle/engine/arena.h"
#include "vtl/battle/engine/display_prims.h"
#include "vtl/battle/engine/sized_images.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/link_queue.h"

struct CombatShip;
struct Element;

inline constexpr int kMaxElements = 150;

/// LocalOnly elements come on top of those.
inline constexpr int kMaxLocalElements = 16;
inline constexpr int kSideCount = 2;
inline constexpr int kNeutralSide = -1;

/// From this mass on, nothing pushes an element. A retreating ship weighs exactly this; only planets weigh more.
inline constexpr int kImmovableMass = 100;

/// Network checksums cover these bits.
enum class ElementFlag : std::uint16_t {
    Ship = 0x4,
    Appearing = 0x8,     ///< Its first frame, in which only a ship is pre-processed by its own callback.
    Disappearing = 0x10, ///< Released by the next post-process pass.
    Changed = 0x20,      ///< Its picture or place changed in this frame.
    NonSolid = 0x40,
    Collided = 0x80,    ///< Set by a collision handler to stop the element at the point of contact.
    SparesKin = 0x100,  ///< Passes through elements of the same owner that have this flag too.
    Stuck = 0x200,      ///< Bounced without having moved; lasts while it keeps colliding.
    FiniteLife = 0x400, ///< Its life counts down, and nothing bounces off it.
    Preprocessed = 0x800,
    Postprocessed = 0x1000, ///< Together with Preprocessed: its position already includes this frame's camera shift.
    Anchored = 0x2000,      ///< Does not move by its velocity.
    CrewPod = 0x4000,       ///< Holds a crew member: pods, fighters, marines.
    LocalOnly = 0x8000,     ///< May exist on one peer alone, so checksums leave it out.
};
using ElementFlags = Flags<ElementFlag>;

/// The flags of something new that is only seen, or only waited for, and then goes.
inline constexpr ElementFlags kEffectFlags{ElementFlag::Appearing, ElementFlag::NonSolid, ElementFlag::FiniteLife};

/// The last positions, in pixels, at which two colliding elements did not yet touch.
struct ContactPoints {
    Point self;
    Point other;
};

using ElementCallback = void (*)(Element& self);
using CollisionCallback = void (*)(Element& self, Element& other, ContactPoints contact);

/// Where an element is and what it shows.
struct ElementState {
    Point position;
    Frame* frame = nullptr;              ///< Always a large frame; the engine draws the size that suits the zoom.
    const SizedImages* images = nullptr; ///< Compare it with `&descriptor.specialFrames` to tell what is shown.

    int frameIndex() const { return frame ? frame->index : 0; }
    /// The frame of that index in the large set of `images`, which differs from `frame` just after `images` changed.
    Frame* largeFrame() const;
};

struct Element : QueueLink<Element> {
    ElementCallback elem_preprocess = nullptr;  ///< Each frame, before it moves.
    ElementCallback elem_postprocess = nullptr; ///< Each frame, after all moves and collisions.
    CollisionCallback elem_collision = nullptr;
    ElementCallback elem_death = nullptr; ///< When its life is 0. Keeps it alive by clearing Disappearing.

    int side = 0;
    ElementFlags flags;
    bool solidMark = false;       ///< Blocks the landing place even of an element with placementExempt.
    bool placementExempt = false; ///< See OverlapsAnyElement.
    std::uint16_t life = 0;       ///< Weapons hurt an element without FiniteLife only while this is 1.
    std::uint16_t hitPoints = 0;  ///< A ship's crew.
    std::uint8_t massPoints = 0;  ///< A weapon's damage.

    // Frames until a ship's next turn and thrust step. Other elements use them as they please.
    std::uint8_t turnCounter = 0;
    std::uint8_t thrustCounter = 0;
    std::uint8_t colorStep = 0;

    Velocity velocity;
    CollisionTrack track;
    PrimIndex primIndex = kNoPrim;
    bool primPlaced = false; ///< It is not drawn before its first post-process.
    ElementState current;    ///< As the frame began. The maker of an element fills this one.
    ElementState next;       ///< As the frame will end. Callbacks change this one.
    CombatShip* owner = nullptr;
    Element* target = nullptr; ///< Becomes null when the target dies or is released.

    /// How many pixels ahead of a hit a weapon's blast appears. Shares the thrust counter's byte.
    std::uint8_t& blastOffset() { return thrustCounter; }
    /// The frames that AnimateFrameCycle waits between two pictures. Shares the thrust counter's byte.
    std::uint8_t& animationPeriod() { return thrustCounter; }

    DisplayPrim& prim() const { return DisplayPrims[primIndex]; }

    bool isShip() const { return flags.has(ElementFlag::Ship); }
    bool isAppearing() const { return flags.has(ElementFlag::Appearing); }
    bool hasFiniteLife() const { return flags.has(ElementFlag::FiniteLife); }
    /// Neither non-solid nor disappearing.
    bool isSolid() const { return !flags.has(ElementFlag::NonSolid) && !flags.has(ElementFlag::Disappearing); }
    bool isImmovable() const { return massPoints >= kImmovableMass; }
    bool isPlanet() const { return massPoints > kImmovableMass; }
    /// Not drawn, or cloaked.
    bool isHidden() const;

    /// Shows the frame of that index, wrapped, of the next images from this frame on.
    void showFrame(int index);
    void showFrame(const SizedImages& images, int index);
};

/// A ship drawn as a filled stamp in either of these colours is cloaked.
inline constexpr Color kCloakBlack = kBlack;
inline constexpr Color kCloakBlue = ColorFromRGB15(0, 3, 27);

/// The elements in the order in which they are processed and drawn. A range-for meets those appended meanwhile.
inline LinkQueue<Element> ElementQueue;

/// Empties ElementQueue, without a callback to any element.
void ResetElementPools();

/// A blank, unlinked element that draws nothing; null when the pool is used up.
Element* AllocElement();
/// Gives an unlinked element back to the pool. Accepts null.
void ReleaseElement(Element* element);
/// Takes the element out of ElementQueue, and away from the sounds that follow it.
void UnlinkElement(Element& element);
/// Unlinks and releases an element at once. Not for one whose callback is running, or that is colliding.
void RemoveElement(Element& element);

/// Makes `to` a duplicate of `from`, look included, that keeps its own links and primitive.
void CopyElement(Element& to, const Element& from);

/// What a new element starts with, for designated initialisers.
struct ElementSpec {
    int side = kNeutralSide;
    CombatShip* owner = nullptr;
    Element* target = nullptr;
    ElementFlags flags = kEffectFlags;
    int life = 0;
    int hitPoints = 0;
    int massPoints = 0;
    int thrustCounter = 0;
    Point position{};
    PrimKind look = PrimKind::None;
    Color color{};
    const SizedImages* images = nullptr;
    int frameIndex = 0;
    ElementCallback preprocess = nullptr;
    ElementCallback postprocess = nullptr;
    CollisionCallback collision = nullptr;
    ElementCallback death = nullptr;
};

/// Makes a new element of an old one, which keeps only its links and its primitive.
void RefillElement(Element& element, const ElementSpec& spec);

// Each of these gives null when the pool is used up.
/// The element is not linked.
Element* MakeElement(const ElementSpec& spec);
/// Links it at the tail: it is processed in this frame still, and drawn on top.
Element* AppendElement(const ElementSpec& spec);
/// Links it at the head, beneath everything else.
Element* PrependElement(const ElementSpec& spec);
/// Links it ahead of `before`, or at the tail for null.
Element* InsertElement(const ElementSpec& spec, Element* before);

/// Makes the next state equal to the current one, and sets the collision track to match.
void PrimeElement(Element& element);
/// Lays the collision track from the current to the next position, with the next frame.
void RebuildTrack(Element& element);
/// A track for something that stays where it is.
CollisionTrack StandingTrack(const ElementState& state);

/// The shortest way from one element to another: between their next positions once the first is pre-processed, and
/// between the current ones before.
Vec2 DeltaBetween(const Element& from, const Element& to);

/// Every element that homes on this one loses its target.
void ClearElementTargets(const Element& element);

/// Makes an element go at the next post-process without another callback, and without being seen again.
void RetireElement(Element& element);

/// For a death callback: the element lives on for that many frames.
void ReviveElement(Element& element, int life);

/// Counts a frame counter down. True when it stood at 0 already, so that what it paces is due.
bool CounterExpired(std::uint8_t& counter);

/// A pre-process callback that plays the element's frames in a loop, at the pace of its animationPeriod.
void AnimateFrameCycle(Element& element);
