/*
 * Picks the frame of the menu art for each background and button; only the control buttons depend
 * on more than the item and whether it is lit, as they follow SideControlMode.
 */
#include "vtl/melee/screen/menu_art.h"

#include "vtl/melee/teams/local_controls.h"

namespace {

constexpr int kBackgroundFrame = 0;
constexpr int kPickGridFrame = 27;
constexpr int kBrowserFrame = 28;

struct ButtonFrames {
    int normal;
    int lit;
};

/// By MeleeItem. A control button's are those for a peer.
constexpr ButtonFrames kButtonFrames[] = {{35, 36}, {31, 32}, {18, 20}, {17, 19}, {25, 26},
                                          {22, 24}, {21, 23}, {33, 34}, {37, 38}, {29, 30}};

/// By battle side. Each is the first of a run in the order of kLocalControls.
constexpr ButtonFrames kLocalControlFrames[] = {{9, 13}, {1, 5}};

Frame* MenuFrame(const MeleeState& state, int index) {
    return Frame_AtIndex(FrameSet_FirstFrame(state.menuArt.get()), index);
}

// A local control is added to the first frame of its side's run: index 2 on battle side 0 gives
// 11, or 15 when lit. The runs start four apart, so a fifth local control would run into the lit
// frames.
ButtonFrames FramesOf(MeleeItem item) {
    if (item == MeleeItem::UpperControl || item == MeleeItem::LowerControl) {
        const int side = BattleSideOf(item);
        if (const std::optional<int> control = LocalControlIndex(SideControlMode[side]))
            return {kLocalControlFrames[side].normal + *control, kLocalControlFrames[side].lit + *control};
    }
    // The table ends at Quit; FleetEditor and PickGrid have no entry and must not be passed.
    return kButtonFrames[static_cast<int>(item)];
}

} // namespace

Frame* MenuBackground(const MeleeState& state) {
    return MenuFrame(state, kBackgroundFrame);
}

Frame* PickGridBackground(const MeleeState& state) {
    return MenuFrame(state, kPickGridFrame);
}

Frame* BrowserBackground(const MeleeState& state) {
    return MenuFrame(state, kBrowserFrame);
}

Frame* MenuButton(const MeleeState& state, MeleeItem item, bool lit) {
    const ButtonFrames frames = FramesOf(item);
    return MenuFrame(state, lit ? frames.lit : frames.normal);
}
