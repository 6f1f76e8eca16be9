/*
 * Draws the upper half of a side's status panel and the marks that are stamped on its silhouette.
 * DrawShipStatusPanel paints back to front: frame, cleared body, silhouette, texts, gauges.
 * StampStatusSilhouette relies on that path to erase, by painting the panel again under a clip the
 * size of the stamp. The four public functions each open their own StripDrawing, so they nest
 * freely and can be called alone.
 */
#include "vtl/battle/panel/status_panel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "support/options.h"
#include "support/random.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/content_handles.h"
#include "vtl/state/game_state.h"

namespace {

// Counted from the panel's corner.
constexpr int kBodyTop = 3;
constexpr Point kTitle{kPanelCentreX, 9};
constexpr Point kSilhouette{kPanelCentreX, 31};
constexpr Point kCaption{kPanelCentreX, 58};
constexpr Point kCrewLabel{13, 62};
constexpr Point kEnergyLabel{50, 62};

constexpr int kSilhouetteFrame = 1;
/// Of StatusFrame; the energy label follows the crew label.
constexpr int kIconLabelFrame = 0;
constexpr int kTextLabelFrame = 4;

constexpr Color kLowEnergyYellow{255, 255, 82};

/// Content in which no spot fits must not hang the game.
constexpr int kMaxSpotTries = 1000;

void DrawPanelFrame(int top) {
    FillRect({{0, top}, {kStatusStripWidth, 1}}, kBlack);
    FillRect({{0, top + 1}, {kStatusStripWidth, kPanelEdge}}, kPanelDark);
    DrawPanelSides(top + 1, kPanelBodyBottom - 1);
}

// A light copy one pixel lower goes first and the black text over it, which makes the title look
// engraved.
void DrawPanelTitle(int top, std::string_view title) {
    DrawPlainText({kTitle + Point{0, top + 1}, title, TextAlign::Center}, ZarnithFont, kPanelLight);
    DrawPlainText({kTitle + Point{0, top}, title, TextAlign::Center}, ZarnithFont, kBlack);
}

// Without a ship the caption is the cost; with a captain it is the captain's name. Captain index 0
// on side 0 puts the flagship's own name in the title and leaves the caption out; on the other
// side it leaves the panel without labels or text.
void DrawPanelTexts(const ShipInfo& info, const CombatShip* ship, int top) {
    if (!ship || ship->captainIndex != 0) {
        DrawPanelLabels(top, PanelLabels::Both);
        DrawPanelTitle(top, TextAt(info.strings, kShipClassText));
        const std::string caption = ship ? TextAt(info.strings, ship->captainIndex) : std::to_string(info.cost);
        DrawPlainText({kCaption + Point{0, top}, caption, TextAlign::Center}, TinyFont, kBlack);
    } else if (ship->side == 0) {
        DrawPanelLabels(top, PanelLabels::Both);
        DrawPanelTitle(top, GameState.flagship.shipName.data());
    }
}

// The range is centred on zero, with the odd step going to the negative side: room 8 gives -4 to
// 3, room 9 gives -5 to 3. Without room the modulus is 1 and the result is fixed.
int RandomOffset(int room) {
    const auto offset = static_cast<int>(Random_next() % static_cast<std::uint32_t>(std::max(room, 1)));
    return offset + (-room >> 1);
}

/// Counted from the silhouette's hot spot.
Point RandomSpotOn(Frame* silhouette, Frame* mark) {
    Point spot;
    // Start and end of both tracks coincide, so the collision test is one of plain overlap at the
    // spot. When the tries run out, the last spot is used even if it missed.
    for (int i = 0; i < kMaxSpotTries; ++i) {
        const int x = RandomOffset(silhouette->size.width - mark->size.width);
        spot = {x, RandomOffset(silhouette->size.height - mark->size.height)};
        CollisionTrack markTrack{.end = spot, .start = {spot, mark}};
        CollisionTrack silhouetteTrack{.start = {{}, silhouette}};
        if (Frames_Collide(markTrack, silhouetteTrack, kMaxCollisionSteps) != 0)
            break;
    }
    return spot;
}

} // namespace

void DrawShipStatusPanel(const ShipInfo& info, const CombatShip* ship, const Rect* area) {
    const int top = ship ? StatusPanelTop[ship->side] : 0;
    const StripDrawing strip;
    // Declared after the StripDrawing, so that the clip is set up within the strip and is lifted
    // before the strip is left.
    std::optional<AreaClip> clip;
    if (area)
        clip.emplace(*area);

    DrawPanelFrame(top);
    ClearStatusPanelBody(top);
    StampIfAny(kSilhouette + Point{0, top}, Frame_AtIndex(info.icons, kSilhouetteFrame));
    DrawPanelTexts(info, ship, top);
    DrawGauges(info, top);
}

void ClearStatusPanelBody(int top) {
    const StripDrawing strip;
    FillRect({{kPanelEdge, top + kBodyTop}, {kStatusStripWidth - 2 * kPanelEdge, kPanelBodyBottom - kBodyTop}},
             kPanelGrey);
}

void DrawPanelLabels(int top, PanelLabels labels) {
    const StripDrawing strip;
    Frame* crew = Frame_AtIndex(StatusFrame, opt_textmenu == PresentationStyle::Pc ? kTextLabelFrame : kIconLabelFrame);
    const Stamp energy{kEnergyLabel + Point{0, top}, Frame_Next(crew)};
    if (labels == PanelLabels::Both)
        Draw_Stamp({kCrewLabel + Point{0, top}, crew});
    // Only Both touches the crew label. Energy paints the normal label over a yellow one, which
    // ends the warning.
    if (labels == PanelLabels::EnergyLow)
        FillStamp(energy, kLowEnergyYellow);
    else
        Draw_Stamp(energy);
}

void StampStatusSilhouette(const Element& ship, Stamp stamp, SilhouetteStamp mode) {
    const ShipInfo& info = DescriptorOf(ship).info;
    const StripDrawing strip;
    if (mode == SilhouetteStamp::DrawAnywhere) {
        if (!info.icons)
            return;
        // The chosen spot stays in this by-value copy, so the caller cannot erase the mark later
        // by its origin.
        stamp.origin = kSilhouette + RandomSpotOn(Frame_AtIndex(info.icons, kSilhouetteFrame), stamp.frame);
    }
    stamp.origin += Point{0, StatusPanelTop[ship.owner->side]};

    if (mode == SilhouetteStamp::Erase) {
        // On side 1, whose panel top is 0, origin (10, 20) with hot spot (3, 4) and size 8 by 8
        // repaints from (7, 16) to just before (15, 24).
        const Rect covered{stamp.origin - stamp.frame->hotSpot, stamp.frame->size};
        DrawShipStatusPanel(info, ship.owner, &covered);
    } else {
        Draw_Stamp(stamp);
    }
}
