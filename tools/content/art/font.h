#pragma once

#include "art/picture.h"
#include "sources.h"

/// White glyphs whose origin is the pen: the left end of the baseline.
struct PixelFont {
    std::map<char32_t, Picture> glyphs;
    std::string fingerprint; ///< The text of every sheet that went into it.
};

enum class Alignment { Left, Centre, Right };

struct TextStyle {
    Alignment alignment = Alignment::Left;
    int wrapWidth = 0; ///< 0: lines break at line ends only.
    int leading = 0;
    int spacing = 0; ///< Pixels between glyphs, beyond the usual one.
};

/// Reads a ".font" glyph sheet.
PixelFont ReadFont(const Files& sources, const std::string& path);

/// The font as the game loads it: one image for each glyph in the folder `folder`.
Files GlyphFiles(const PixelFont& font, const std::string& folder);

/// The text in white, its first baseline at the origin. Throws at a character that the font lacks.
Picture SetText(const PixelFont& font, const std::string& text, const TextStyle& style);
