#include "vtl/starsystem/system_ships.h"

#include "graphics/frame.h"
#include "vtl/battle/engine/arena.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/sized_images.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"

namespace {

SizedImages FlagshipImages;

/// Where the camera shows a pixel of the window: it rests at the closest zoom while no ship is followed.
Point ElementPosition(Point display) {
    const Point corner{kArenaCentre.x - PixelsToWorld(kPlayArea.width) / 2,
                       kArenaCentre.y - PixelsToWorld(kPlayArea.height) / 2};
    return corner + PixelsToWorld(display);
}

/// The view scales orbit-space movement: an inner view moves as the whole system does, nearer outer views slower.
int MovementDivisor() {
    if (!CurrentSystem || CurrentSystem->listShown != CurrentSystem->planets.data())
        return 1;
    const int scale = CurrentSystem->star.orbitRadius;
    if (scale == kClosestScale)
        return 4;
    return scale < kWholeSystemScale ? 2 : 1;
}

int ViewScale() {
    if (!CurrentSystem || CurrentSystem->listShown != CurrentSystem->planets.data())
        return kWholeSystemScale;
    return CurrentSystem->star.orbitRadius;
}

void FlagshipSystemFrame(Element& self) {
    FlagshipLocation& location = GameState.global.location;
    // The steering's speeds count whole orbit units a frame: taken in world units, as battles take them, the
    // flagship would need minutes to cross the view of a whole system.
    const Vec2 step = StepVelocityXY(GameState.global.flagshipVelocity, kVelocityScale) / MovementDivisor();
    self.current.position = ElementPosition(OrbitToDisplayPoint(location.systemPosition, ViewScale()));
    location.systemPosition += step;
    location.displayPosition = OrbitToDisplayPoint(location.systemPosition, ViewScale());
    self.next.position = ElementPosition(location.displayPosition);
    self.next.frame = Frame_AtIndex(SystemArt.flagship, location.frameIndex);
    self.flags.set(ElementFlag::Changed);
    self.life = 1;
}

} // namespace

void SpawnSolarSystemShips() {
    FlagshipImages = {SystemArt.flagship, SystemArt.flagship, SystemArt.flagship};
    const FlagshipLocation& location = GameState.global.location;
    AppendElement({
        .flags = {ElementFlag::Anchored, ElementFlag::Appearing, ElementFlag::NonSolid},
        .life = 1,
        .hitPoints = 1,
        .massPoints = 1,
        .position = ElementPosition(location.displayPosition),
        .look = PrimKind::Stamp,
        .images = &FlagshipImages,
        .frameIndex = location.frameIndex,
        .preprocess = FlagshipSystemFrame,
    });
}
