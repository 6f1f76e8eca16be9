#pragma once

// Fonts and text. Measuring and drawing use the current font; the caller holds GraphicsMutex.

#include "graphics/canvas.h"
#include "graphics/color.h"
#include "graphics/geometry.h"

#include <span>
#include <string_view>
#include <vector>

struct Glyph {
    Extent size;
    Extent cell;               ///< One more than the size each way; its width is the advance.
    Point hotSpot;             ///< Where the baseline begins.
    std::vector<uint8_t> data; ///< Intensities, row by row; empty for a code without an image.
    int pitch = 0;
};

constexpr char32_t kFontPageSize = 0x800;

/// The glyphs of one run of kFontPageSize code points, from the first that has an image to the last.
struct FontPage {
    char32_t base = 0;
    char32_t first = 0;
    std::vector<Glyph> glyphs;
};

struct Font {
    uint16_t leading = 0;  ///< The height of a line.
    uint16_t maxWidth = 0; ///< The widest cell.
    std::vector<FontPage> pages;
};

enum class TextAlign : uint8_t { Left, Center, Right };

constexpr int16_t kWholeText = -1;

/// Without a buffer for the advances, text is cut after this many characters.
constexpr int kMaxTextLength = 100;

struct TextRecord {
    Point baseline;
    std::string_view text; ///< UTF-8; also ends at a NUL.
    TextAlign align = TextAlign::Left;
    int16_t count = kWholeText; ///< Characters, not bytes.
};

/// Fills the glyph from an image.
void Glyph_SetupFromCanvas(Glyph& glyph, PGX_Canvas* canvas);

/// Frees the font when the renderer is done with it. No context keeps it. False for null.
bool Font_Destroy(Font* font);
bool Font_Delete(Font* font);

/// The bounding rect of the text; false, with an empty rect at the baseline, when nothing would show.
/// Lowers the record's count to the characters measured: those present, and no more than fit in advances (which
/// receives how far each moves the pen) or, without that buffer, kMaxTextLength.
bool Font_TextRect(TextRecord& text, Rect& out, std::span<uint8_t> advances = {});

/// Draws text that Font_TextRect has measured. The context's font backing is up to date.
void Font_DrawChars(const Rect& textRect, const TextRecord& text, Point origin);

/// Draws in the foreground colour, or through the font effect.
void Font_DrawText(const TextRecord& text);
/// Rings every glyph with the outline colour on all eight sides, so that no diagonal gap lets a bright picture
/// behind run into the letters.
void Font_DrawOutlinedText(const TextRecord& text, Color textColor, Color outlineColor);
/// The outlined text over a shadow in the outline colour, cast down and to the right: readable over any picture.
void Font_DrawShadowedText(const TextRecord& text, Color textColor, Color outlineColor);
