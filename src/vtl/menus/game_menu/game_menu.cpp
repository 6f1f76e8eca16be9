/*
 * Shows the menu of the status column, either as one icon or as a framed list of text lines, and
 * moves its selection with the keys. DrawGameMenu turns the caller's group and item into a text
 * place where the text style has one, then draws under the graphics lock. StepGameMenu reads
 * MenuKeys, redraws through DrawGameMenu and writes the choice back in the caller's numbering.
 * Text groups can thus differ from the groups that callers use, with ToTextMenuItem and
 * FromTextMenuItem converting between them.
 */
#include "vtl/menus/game_menu/game_menu.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/log.h"
#include "support/options.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flash_rectangle.h"

namespace {

// Places in the status column. The icon sits on the anchor, under a strip that the text style's box also covers.
constexpr Point kAnchor{4, ScreenHeight - 56};
constexpr Rect kIconStrip{{3, ScreenHeight - 67}, {58, 11}};
constexpr Rect kTextBox{{3, ScreenHeight - 67}, {58, 64}};
constexpr Point kPriceOffset{54, 51};

constexpr Color kMenuGrey{82, 82, 82};
constexpr Color kFrameLight{123, 123, 123};
constexpr Color kFrameDark{49, 49, 49};
constexpr Color kLinesFill{0, 0, 173};
constexpr Color kBarColor{82, 82, 255};
constexpr Color kHighlightedText{82, 255, 255};
constexpr Color kLineText{0, 173, 173};
constexpr Color kPriceColor{0, 255, 0};

constexpr int kLineHeight = 8;
constexpr int kFramePadding = 4;
constexpr Point kFirstBaseline{2, 7};
constexpr int kBarRise = 6;
constexpr int kBarHeight = 7;

constexpr Ticks kStepPause = 42;
constexpr int kPriceTextSize = 128;

/// The settings group's lines in the text style: one a setting, whichever state it is in.
constexpr int kFirstSettingsLine = GroupFirst(GameMenuGroup::Settings);
constexpr int kLastSettingsLine = kFirstSettingsLine + 5;

int SettingsLine(int item) {
    constexpr int kSoundItems = 2;
    constexpr int kMusicItems = 2;
    constexpr int kComputerItems = 4;
    if (item < kSoundItems)
        return 0;
    if (item < kSoundItems + kMusicItems)
        return 1;
    if (item < kSoundItems + kMusicItems + kComputerItems)
        return 2;
    return item - (kSoundItems + kMusicItems + kComputerItems) + 3;
}

bool TextStyle() {
    return opt_textmenu == PresentationStyle::Pc;
}

const char* ItemText(int item) {
    return GameText(GameString::FirstGameMenuItem, item);
}

/// The line of a priced item: its name and what a unit costs.
struct PricedLine {
    int item;
    std::uint8_t price;
};

std::optional<PricedLine> PricedLineOf(int item) {
    if (item == ItemNumber(GameMenuItem::Fuel))
        return PricedLine{item, GameState.global.fuelPrice};
    if (item == ItemNumber(GameMenuItem::Hangar))
        return PricedLine{item, GameState.global.crewPrice};
    return std::nullopt;
}

void DrawTextMenuFrame(const Rect& box) {
    Context_SetFgColor(kFrameLight);
    Draw_RectOutline(box);
    // The dark outline starts one pixel further in but ends on the same right and bottom edges, so
    // it paints over the light one there and the box looks raised.
    Rect inner{box.corner + Point{1, 1}, {box.extent.width - 1, box.extent.height - 1}};
    Context_SetFgColor(kFrameDark);
    Draw_RectOutline(inner);
    Context_SetFgColor(kLinesFill);
    Draw_FilledRect(InsetRect(inner, 1));
}

void DrawMenuLine(const char* text, Point baseline, int innerWidth, bool highlighted) {
    if (highlighted) {
        Context_SetFgColor(kBarColor);
        Draw_FilledRect({{baseline.x - kFirstBaseline.x, baseline.y - kBarRise}, {innerWidth, kBarHeight}});
    }
    DrawPlainText({baseline, text}, ZarnithFont, highlighted ? kHighlightedText : kLineText);
}

void DrawIcon(Frame* icon, int item) {
    Context_SetFgColor(kMenuGrey);
    Draw_FilledRect(kIconStrip);
    Draw_Stamp({kAnchor, icon});
    if (const auto priced = PricedLineOf(item)) {
        char price[kPriceTextSize];
        std::snprintf(price, sizeof price, "%u", static_cast<unsigned>(priced->price));
        DrawPlainText({kAnchor + kPriceOffset, price, TextAlign::Right}, TinyFont, kPriceColor);
    }
}

void DrawTextGroup(int first, int item, bool highlight) {
    if (first == GroupFirst(GameMenuGroup::Settings)) {
        DrawTextMenu(kTextBox, kFirstSettingsLine, kLastSettingsLine, SettingsLine(item), highlight);
        return;
    }
    DrawTextMenu(kTextBox, first, GameMenuLastItem(first), item, highlight);
}

void ClearMenuBox() {
    Context_SetFgColor(kMenuGrey);
    Draw_FilledRect({kTextBox.corner - Point{1, 0}, {kTextBox.extent.width + 1, kTextBox.extent.height}});
}

} // namespace

// The caller chooses the context and sets the fill colour for the first rectangle. `highlighted`
// is a line counted from `first`, not an item number.
void DrawTextMenu(Rect box, int first, int last, int highlighted, bool highlight) {
    box.corner.x -= 1;
    box.extent.width += 1;
    Draw_FilledRect(box);

    // Both ends count. Five lines need 40 of 64 rows, so the box moves down by 12 and becomes 44
    // high with its padding.
    const int lines = last - first + 1;
    if (kLineHeight * lines > box.extent.height)
        LogPrint(LogLevel::Error, "Warning, no room for all menu items!");
    else
        box.corner.y += (box.extent.height - kLineHeight * lines) / 2;
    box.extent.height = kLineHeight * lines + kFramePadding;
    DrawTextMenuFrame(box);

    const Rect inner = InsetRect({box.corner + Point{1, 1}, {box.extent.width - 1, box.extent.height - 1}}, 1);
    char priced[kPriceTextSize];
    for (int line = 0; line < lines; ++line) {
        const int item = first + line;
        const char* text = ItemText(item);
        if (const auto price = PricedLineOf(item)) {
            std::snprintf(priced, sizeof priced, "%s(%d)", text, price->price);
            text = priced;
        }
        const Point baseline = inner.corner + kFirstBaseline + Point{0, kLineHeight * line};
        DrawMenuLine(text, baseline, inner.extent.width, highlight && line == highlighted);
    }
}

void DrawGameMenu(int first, std::int16_t item) {
    // A negative item asks for the same item without the bar. Zero has no negative, so item 0
    // always counts as highlighted.
    const bool highlight = item >= 0;
    int shown = std::abs(item);
    if (TextStyle())
        if (const auto place = ToTextMenuItem(first, shown)) {
            first = place->first;
            shown = place->line;
        }
    // This group counts its items from 1; item 0 becomes -1, falls outside the group and leaves
    // the box cleared.
    if (first == GroupFirst(GameMenuGroup::Navigation))
        shown -= 1;
    const bool inGroup = shown >= 0 && shown <= GameMenuLastItem(first) - first;
    Frame* const icon = inGroup && !TextStyle() ? Frame_AtIndex(PlayMenuFrame, first + shown) : nullptr;

    MutexGuard graphics{GraphicsMutex};
    ContextScope context{StatusContext};
    {
        DrawBatch batch;
        // DrawTextMenu fills its box with this colour before it sets any of its own.
        Context_SetFgColor(kMenuGrey);
        if (inGroup && TextStyle())
            DrawTextGroup(first, shown, highlight);
        else if (icon)
            DrawIcon(icon, first + shown);
        else
            ClearMenuBox();
    }
    // A flash over the menu keeps the picture it captured: start it again on the new one.
    if (FlashRectangle() == kStatusMenuArea)
        SetFlashRectangle(FlashArea::StatusMenuAlways);
}

// Returns true when a key was used up here, with `current` already updated and the menu redrawn;
// false leaves the key to the caller.
bool StepGameMenu(std::uint8_t& current, int first) {
    const auto place = TextStyle() ? ToTextMenuItem(first, current) : std::nullopt;
    const TextMenuPlace shown = place.value_or(TextMenuPlace{first, current});
    const auto backToMainGroup = [&] {
        if (first == GroupFirst(GameMenuGroup::Orbit))
            DrawGameMenu(GroupFirst(GameMenuGroup::TextOrbit), 2);
        else
            DrawGameMenu(GroupFirst(GameMenuGroup::TextFlight), 1);
        current = kSubmenuEntry;
        return true;
    };

    std::optional<int> moved;
    // Left or Up wins when keys of both directions are down.
    if (MenuKeys.any(MenuKey::Left, MenuKey::Up))
        moved = PrevGameMenuItem(shown.first, shown.line);
    else if (MenuKeys.any(MenuKey::Right, MenuKey::Down))
        moved = NextGameMenuItem(shown.first, shown.line);
    if (moved) {
        DrawGameMenu(shown.first, static_cast<std::int16_t>(*moved));
        // The step was made in text lines, so it is turned back into the caller's item before it
        // is stored.
        current = static_cast<std::uint8_t>(place ? FromTextMenuItem({shown.first, *moved}, first) : *moved);
        Thread_Sleep(kStepPause);
        return true;
    }
    // Without a text place there is no ship submenu to enter or leave, so Select and Cancel are
    // left to the caller.
    if (!place)
        return false;
    if (MenuKeys[MenuKey::Select] && current == kSubmenuEntry) {
        DrawGameMenu(GroupFirst(GameMenuGroup::TextShip), 0);
        current = ItemNumber(GameMenuItem::Cargo);
        return true;
    }
    if (MenuKeys[MenuKey::Select] && current == kSubmenuBack)
        return backToMainGroup();
    // Cancel is handled only inside the submenu; in a main group it goes to the caller.
    if (MenuKeys[MenuKey::Cancel] && shown.first == GroupFirst(GameMenuGroup::TextShip))
        return backToMainGroup();
    return false;
}
