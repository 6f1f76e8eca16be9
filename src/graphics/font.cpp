/*
 * Measures text in the current font, places it by its alignment and draws it glyph by glyph.
 * Measuring and drawing walk the string through the same loop, so both skip the same characters.
 * Font_DrawText measures a copy of the record first, because drawing takes its left edge and its
 * character count from that result. The outlined and shadowed forms repeat that plain drawing at
 * small offsets in other colours.
 */
#include "graphics/font.h"

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "support/utf8.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

/// Small glyphs stand on the baseline; taller ones have rows for descenders.
int BaselineFor(int height) {
    // The two rules meet at height 10: a 5-row glyph has its baseline at 5, a 9-row one at 7, and
    // a 12-row one at 9.
    constexpr int kSmallAscent = 7;
    constexpr int kLargeDescent = 3;
    return std::max(std::min(height, kSmallAscent), height - kLargeDescent);
}

/// Null when the font has no image for the character.
const Glyph* FindGlyph(const Font& font, char32_t code) {
    for (const FontPage& page : font.pages) {
        // The first test keeps the unsigned subtraction from wrapping for codes below the page.
        if (code >= page.first && code - page.first < page.glyphs.size()) {
            const Glyph& glyph = page.glyphs[code - page.first];
            return glyph.data.empty() ? nullptr : &glyph;
        }
    }
    return nullptr;
}

/// Calls visit(position, glyph or null) for up to `limit` characters, and returns how many there were.
template <class Visit>
size_t ForEachGlyph(const Font& font, std::string_view text, size_t limit, Visit visit) {
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    size_t count = 0;
    while (count < limit && cursor != end) {
        const char32_t code = Utf8_DecodeCharBounded(cursor, end);
        if (code == 0)
            break;
        visit(count++, FindGlyph(font, code));
    }
    return count;
}

size_t CountOf(const TextRecord& text) {
    // kWholeText, -1, becomes 65535 here, so it acts as a very high limit and needs no special
    // case.
    return static_cast<uint16_t>(text.count);
}

int AlignmentOffset(TextAlign align, int width) {
    if (align == TextAlign::Left)
        return 0;
    return align == TextAlign::Center ? -(width >> 1) : -width;
}

} // namespace

void Glyph_SetupFromCanvas(Glyph& glyph, PGX_Canvas* canvas) {
    const Extent size = PGX_DrawCanvas_GetExtent(canvas);
    glyph = {.size = size,
             .cell = {size.width + 1, size.height + 1},
             .hotSpot = {0, BaselineFor(size.height)},
             .data = std::vector<uint8_t>(static_cast<size_t>(size.width * size.height)),
             .pitch = size.width};
    PGX_DrawCanvas_GetIntensities(canvas, glyph.data.data(), glyph.pitch);
}

bool Font_Destroy(Font* font) {
    if (font == nullptr)
        return false;
    // Contexts drop the font before its deletion is queued, so no new text can pick it up from
    // them; the queued callback then owns it.
    Context_ForgetFont(*font);
    // Queued text points at the font's glyphs.
    DCQ_PushCallback([](void* doomed) { delete static_cast<Font*>(doomed); }, font);
    return true;
}

bool Font_Delete(Font* font) {
    return Font_Destroy(font);
}

bool Font_TextRect(TextRecord& text, Rect& out, std::span<uint8_t> advances) {
    out = {text.baseline, {0, 0}};
    const Font* font = Context_GetFont();
    if (font == nullptr)
        return false;
    std::array<uint8_t, kMaxTextLength> unwantedAdvances;
    if (advances.empty())
        advances = unwantedAdvances;

    int width = 0;
    int top = 0;
    int bottom = 0;
    bool endsInGlyph = false;
    // The limit also guards the writes to advances below, one entry for each character, with or
    // without an image.
    const size_t limit = std::min(CountOf(text), advances.size());
    const size_t count = ForEachGlyph(*font, text.text, limit, [&](size_t position, const Glyph* glyph) {
        endsInGlyph = glyph != nullptr;
        // A character without an image still takes an entry and counts, but moves nothing.
        advances[position] = glyph != nullptr ? static_cast<uint8_t>(glyph->cell.width) : 0;
        if (glyph != nullptr) {
            top = std::min(top, -glyph->hotSpot.y);
            bottom = std::max(bottom, glyph->cell.height - glyph->hotSpot.y);
            width += glyph->cell.width;
        }
    });
    text.count = static_cast<int16_t>(count);
    if (width == 0)
        return false;

    // The blank column after the last glyph is not part of the text.
    if (endsInGlyph) {
        // Two 5-wide glyphs have cells of 6 each: 12 in all, cut to 11, with the last advance at
        // 5.
        --advances[count - 1];
        --width;
    }
    out = {text.baseline + Point{AlignmentOffset(text.align, width), top}, {width, bottom - top}};
    return true;
}

void Font_DrawChars(const Rect& textRect, const TextRecord& text, Point origin) {
    const Font* font = Context_GetFont();
    if (CurrentContext == nullptr || CurrentContext->fontBacking == nullptr || font == nullptr)
        return;
    // Alignment is already in the rect's corner, so the pen starts there and takes only its height
    // from the baseline.
    Point pen{textRect.corner.x, text.baseline.y};
    ForEachGlyph(*font, text.text, CountOf(text), [&](size_t, const Glyph* glyph) {
        if (glyph == nullptr)
            return;
        // Zero means that the glyph lies wholly outside textRect; it is skipped, but the pen still
        // moves on.
        if (Rect common; IntersectRect({pen - glyph->hotSpot, glyph->size}, textRect, common) != 0)
            PGX_Prim_FontChar(origin, *glyph, CurrentContext->fontBacking, CurrentContext->drawMode, pen);
        pen += {glyph->cell.width, 0};
    });
}

void Font_DrawText(const TextRecord& text) {
    Context_UpdateFontBacking();
    TextRecord measured = text;
    Point origin;
    Rect rect;
    if (Context_ValidRect(nullptr, &origin) && Font_TextRect(measured, rect))
        Font_DrawChars(rect, measured, origin);
}

namespace {

/// Draws the text once at each offset, in one colour.
void DrawTextAt(const TextRecord& text, std::span<const Point> offsets, Color color) {
    const Color previous = Context_SetFgColor(color);
    for (const Point offset : offsets) {
        TextRecord moved = text;
        moved.baseline += offset;
        Font_DrawText(moved);
    }
    Context_SetFgColor(previous);
}

constexpr std::array<Point, 8> kOutlineOffsets{{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
constexpr std::array<Point, 3> kShadowOffsets{{{2, 1}, {1, 2}, {2, 2}}};

} // namespace

void Font_DrawOutlinedText(const TextRecord& text, Color textColor, Color outlineColor) {
    // The order matters: the text must cover the outline copies that fall inside the letters.
    DrawTextAt(text, kOutlineOffsets, outlineColor);
    DrawTextAt(text, std::array{Point{0, 0}}, textColor);
}

void Font_DrawShadowedText(const TextRecord& text, Color textColor, Color outlineColor) {
    DrawTextAt(text, kShadowOffsets, outlineColor);
    Font_DrawOutlinedText(text, textColor, outlineColor);
}
