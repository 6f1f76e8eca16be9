#pragma once

// While an orbit view is loaded, every node of the body that has not been taken is an element of ElementQueue, which
// the scans reveal on the map window and the lander meets on the surface. Their fields mean:
//   life         the tag: (node index + 1) x 256 + the scan type of its kind
//   side         1, the surface's side
//   current      the position on the map window in pixels, and the first frame of its dot; next: the position on the
//                lander's surface (4 x), and the last frame of its dot
//   prim         a stamp of what the lander sees
//   turnCounter  minerals: the element; energy and life: 68, the pace of their animation
//   massPoints   minerals: the amount; energy: 50; life: the creature kind
//   hitPoints    life: the hits that stun it
// A node that a scan has shown carries kRevealedNode until the orbit view is released.

#include <cstdint>

#include "vtl/battle/engine/element.h"
#include "vtl/starsystem/system_visit.h"

inline constexpr ElementFlag kRevealedNode = ElementFlag::Appearing;
inline constexpr int kNodeSide = 1;

constexpr std::uint16_t NodeTag(ScanType type, int index) {
    return static_cast<std::uint16_t>((index + 1) * 256 + static_cast<int>(type));
}
/// The scan type of a node element, from its tag.
constexpr int NodeScanType(const Element& element) {
    return element.life & 0xFF;
}
/// The index of a node element among the nodes of its kind.
constexpr int NodeIndex(const Element& element) {
    return (element.life >> 8) - 1;
}

/// Makes the elements of the body in orbit, after emptying the element engine. A shielded body has none, and when the
/// pool runs out the nodes that are left are not shown. Takes GraphicsMutex.
void MakeSurfaceNodes();
