/*
 * Turns the surface nodes of the current world into elements for the scans and the lander. The
 * node generator is asked first for the count of a type and then for one node at a time, which it
 * leaves in the visit's record for an element to be filled from. Creatures of one kind share a
 * picture slot, and there are three slots. Retrieved nodes get no element, and a shielded world
 * gets none at all.
 */
#include "vtl/planets/scan/surface_node_objects.h"

#include <array>
#include <optional>
#include <utility>

#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "support/random.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/content_handles.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/starsystem/system_model.h"

namespace {

constexpr std::uint8_t kNodeAnimationPace = 68;
constexpr std::uint8_t kEnergyMass = 50;
constexpr int kDotFrames = 4;
// Energy and life dots take frames 0 to 7, four each; the deposits follow, five frames to a class.
constexpr int kFirstDepositFrame = 8;
constexpr int kDepositFramesPerClass = 5;
/// Where a creature that wanders is put down: as the node generators place their nodes.
constexpr int kCreatureColumns = ScreenWidth - 94;
constexpr int kCreatureRows = 59;
constexpr int kCreatureMargin = 8;

constexpr int kCreatureSlots = 3;
constexpr std::array<SurfaceObjectFrames, kCreatureSlots> kCreatureSlotNames{
    SurfaceObjectFrames::Creature1, SurfaceObjectFrames::Creature2, SurfaceObjectFrames::Creature3};

/// The creature kind whose frames each creature slot of the visit holds, for this orbit view.
using CreatureSlotKinds = std::array<int, kCreatureSlots>;
// Marks a slot that no creature kind has taken yet.
constexpr int kNoKind = -1;

// Gives a reference to the pointer itself, so that callers can fill an empty place.
Frame*& SurfaceFrames(SystemVisit& visit, SurfaceObjectFrames which) {
    return visit.surfaceObjects[static_cast<std::size_t>(which)];
}

Frame* MiscFrame(int index) {
    return MiscDataFrame ? Frame_AtIndex(MiscDataFrame, index) : nullptr;
}

void ShowStamp(Element& element, Frame* picture) {
    DisplayPrim& prim = element.prim();
    prim.kind = PrimKind::Stamp;
    prim.frame = picture;
}

/// The frames of the kind, from the slot that holds them or the first that is free; none on a fourth kind. The frames
/// are null when the content lacks them: the creature is then found by the scans, but not seen.
std::optional<Frame*> CreatureFrames(SystemVisit& visit, CreatureSlotKinds& kinds, int kind) {
    for (int slot = 0; slot < kCreatureSlots; ++slot) {
        Frame*& frames = SurfaceFrames(visit, kCreatureSlotNames[slot]);
        if (kinds[slot] == kind)
            return frames;
        // Slots are taken in order and not given up, so a kind already held is met before a free
        // slot. Kinds 5, 7, 5 take slot 0, slot 1 and slot 0 again.
        if (kinds[slot] == kNoKind) {
            frames = LoadLifeImage(kind);
            // Noted even when loading gave null, so the next creature of the kind does not ask for
            // the missing picture again.
            kinds[slot] = kind;
            return frames;
        }
    }
    LogPrint(LogLevel::Warning, "MakeSurfaceNodes(): a fourth creature kind %d is not shown", kind);
    return std::nullopt;
}

bool SetUpCreature(SystemVisit& visit, CreatureSlotKinds& kinds, Element& element) {
    const int kind = visit.node.kind;
    // A kind past the table's end gets default traits instead of a read out of bounds.
    const CreatureKind traits = kind < kCreatureKinds ? CreatureKindTable[kind] : CreatureKind{};
    if (traits.moves()) {
        // One draw gives both places, x from the low byte and y from the next. 0x1234 gives x 52 +
        // 8 = 60, as long as there are more than 52 columns, and y 18 + 8 = 26. Rows run from 8 to
        // 66.
        const std::uint32_t draw = Random_next();
        element.current.position = {static_cast<int>((draw & 0xFF) % kCreatureColumns + kCreatureMargin),
                                    static_cast<int>((draw >> 8 & 0xFF) % kCreatureRows + kCreatureMargin)};
        // SetUpNode has filled both positions from the node's record, so both must follow the
        // move.
        element.next.position = {element.current.position.x * 4, element.current.position.y * 4};
    }
    Frame*& canister = SurfaceFrames(visit, SurfaceObjectFrames::LifeCanister);
    if (!canister)
        canister = LoadFirstFrame("graphics.lifecan");
    const std::optional<Frame*> frames = CreatureFrames(visit, kinds, kind);
    if (!frames)
        return false;
    element.massPoints = static_cast<std::uint8_t>(kind);
    element.hitPoints = static_cast<std::uint16_t>(traits.hitPoints());
    // Drawn even when the pictures are missing, so the random sequence does not depend on them.
    const std::uint32_t draw = Random_next();
    if (*frames) {
        const auto count = static_cast<std::uint32_t>(Frame_Count(*frames));
        ShowStamp(element, Frame_AtIndex(*frames, static_cast<int>(draw % count)));
    }
    return true;
}

void SetUpMineral(const SystemVisit& visit, Element& element) {
    const NodeRecord& node = visit.node;
    const int elementClass = ElementClassTable[node.kind] & 7;
    const int first = elementClass * kDepositFramesPerClass + kFirstDepositFrame;
    // For class 2 and info 0x0301, first is 2 * 5 + 8 = 18, last is 18 + 1 + 1 = 20, the stamp is
    // frame 21 and the mass is 3. A low byte above 2 would take the stamp past the class's five
    // frames.
    const int last = first + (node.info & 0xFF) + 1;
    // Holds the mineral's kind here, where the other node types keep their animation pace.
    element.turnCounter = static_cast<std::uint8_t>(node.kind);
    element.massPoints = static_cast<std::uint8_t>(node.info >> 8);
    element.current.frame = MiscFrame(first);
    element.next.frame = MiscFrame(last);
    ShowStamp(element, MiscFrame(last + 1));
}

/// Fills the element for the node in the visit's record; false when it cannot be shown.
bool SetUpNode(SystemVisit& visit, CreatureSlotKinds& kinds, ScanType type, int index, Element& element) {
    const NodeRecord& node = visit.node;
    element.side = kNodeSide;
    // Carries the node's type and index, not a life span.
    element.life = NodeTag(type, index);
    element.current.position = {node.x, node.y};
    // The current position is in map pixels and the next one in the lander's units, four to a
    // pixel: 30 becomes 120.
    element.next.position = {node.x * 4, node.y * 4};
    if (type == ScanType::Mineral) {
        SetUpMineral(visit, element);
        return true;
    }
    // Type 1 gives frames 0 to 3 and type 2 frames 4 to 7. Minerals have returned above, so they
    // get neither these dots nor the animation function.
    const int dot = kDotFrames * static_cast<int>(type) - kDotFrames;
    element.current.frame = MiscFrame(dot);
    element.next.frame = MiscFrame(dot + kDotFrames - 1);
    element.turnCounter = kNodeAnimationPace;
    element.elem_preprocess = SurfaceObjectPreprocess;
    if (type == ScanType::Energy) {
        element.massPoints = kEnergyMass;
        ShowStamp(element, SurfaceFrames(visit, SurfaceObjectFrames::SpecialEnergy));
        return true;
    }
    return SetUpCreature(visit, kinds, element);
}

} // namespace

void MakeSurfaceNodes() {
    MutexGuard graphics{GraphicsMutex};
    // Comes before the shield test, so that a shielded world is not left with the elements of the
    // world before it.
    ResetElementEngine();
    SystemVisit& visit = *CurrentSystem;
    PlanetRecord& body = *visit.currentBody;
    if (body.type & kShieldedBody)
        return;
    CreatureSlotKinds kinds{kNoKind, kNoKind, kNoKind};
    // This is the order of the queue: life first, minerals last, and each type from its highest
    // index down.
    for (const ScanType type : {ScanType::Life, ScanType::Energy, ScanType::Mineral}) {
        const int scanType = static_cast<int>(type);
        const int count = InvokeNodeGenerator(visit, body, kAllNodes, scanType);
        for (int index = count - 1; index >= 0; --index) {
            if (IsNodeRetrieved(visit.surface, type, index))
                continue;
            Element* element = AllocElement();
            if (!element)
                continue;
            // Fills the visit's node record for this index; SetUpNode reads it, so no other
            // generator call may come between them.
            InvokeNodeGenerator(visit, body, static_cast<std::uint16_t>(index), scanType);
            if (!SetUpNode(visit, kinds, type, index, *element)) {
                // The element is not yet in the queue, so it only has to go back to the pool.
                ReleaseElement(element);
                continue;
            }
            AppendLink(ElementQueue, *element);
        }
    }
}
