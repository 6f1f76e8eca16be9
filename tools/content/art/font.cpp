/*
 * Reads pixel fonts from text sheets, writes their glyphs as PNG files and sets text with them.
 * ReadSheet runs a sheet line by line, and its commands change the glyphs gathered so far, so
 * their order matters. Glyphs are kept with the baseline at y 0: rows above it are negative.
 * GlyphFiles crops each one to the box from which the game finds the same baseline, while SetText
 * places glyphs by that baseline directly.
 */
#include "art/font.h"

#include "syntax.h"

#include <algorithm>
#include <span>
#include <sstream>

namespace {

// The game derives a glyph's baseline from its height: all of a low glyph stands above it, 7 rows of one that is
// 8 or 9 high, and all but 3 rows of a taller one.
constexpr int kUsualAscent = 7;
constexpr int kTallDescent = 3;
// Ends the recursion when sheets include each other in a circle. A sheet at depth 8 is still read,
// one at depth 9 throws.
constexpr int kDeepestNesting = 8;

// No leading zeros or prefix: a blank gives "20", which is also its file name in GlyphFiles.
std::string Hexadecimal(char32_t code) {
    std::ostringstream text;
    text << std::hex << static_cast<unsigned>(code);
    return text.str();
}

/// A character stands for itself, and "U+20" for one that cannot.
char32_t ParseCharacter(const std::string& word) {
    constexpr int kHexadecimal = 16;
    if (word.starts_with("U+"))
        return static_cast<char32_t>(std::stoul(word.substr(2), nullptr, kHexadecimal));
    const std::u32string codes = DecodeUtf8(word);
    if (codes.size() != 1)
        throw std::runtime_error{"'" + word + "' is not one character"};
    return codes[0];
}

const Picture& GlyphOf(const PixelFont& font, char32_t code) {
    const auto found = font.glyphs.find(code);
    if (found == font.glyphs.end())
        throw std::runtime_error{"the font has no glyph U+" + Hexadecimal(code)};
    return found->second;
}

/// Adds one row of pixels to each of the glyphs.
void ReadRow(PixelFont& font, const std::u32string& codes, const Words& cells, int y) {
    // This also catches rows that come before any "glyphs" line, as there are no codes yet.
    if (cells.size() != codes.size())
        throw std::runtime_error{"expected a row of " + std::to_string(codes.size()) + " glyphs"};
    for (size_t i = 0; i < codes.size(); ++i) {
        // The first row creates the glyph and settles its width, which every later row must match.
        Picture& glyph = font.glyphs[codes[i]];
        Picture row{{0, y, static_cast<int>(cells[i].size()), 1}};
        if (cells[i].find_first_not_of(".@") != std::string::npos ||
            (!glyph.box.empty() && glyph.box.width != row.box.width))
            throw std::runtime_error{"'" + cells[i] + "' is no row of the glyph U+" + Hexadecimal(codes[i])};
        std::ranges::transform(cells[i], row.pixels.begin(), [](char c) { return c == '@' ? kWhite : Pixel{}; });
        PaintOver(glyph, row);
    }
}

/// Takes out the row above the baseline that is most like the one over it.
Picture Squashed(const Picture& glyph) {
    const auto difference = [&](int y) {
        int count = 0;
        for (int x = 0; x < glyph.box.width; ++x)
            count += glyph.get(x, y).a != glyph.get(x, y - 1).a ? 1 : 0;
        return count;
    };
    // Starts from the row just above the baseline. The loop skips the top row of ink, and only a
    // strictly smaller difference replaces the choice.
    int spare = -1;
    for (int y = InkBox(glyph).y + 1; y < 0; ++y)
        spare = difference(y) < difference(spare) ? y : spare;
    Picture squashed{glyph.box};
    // Rows down to the spare one take the row above them, and those below stay. With the top at -7
    // and spare at -4, the letter now starts at -6 and still stands on the baseline.
    ForEachPoint(glyph.box, [&](int x, int y) { squashed.at(x, y) = glyph.get(x, y <= spare ? y - 1 : y); });
    return squashed;
}

/// The letter with the mark centred on it. A letter that reaches up to the mark is made lower.
Picture Accented(Picture letter, const Picture& mark) {
    const Box ink = InkBox(mark);
    // A mark wholly below the baseline leaves the letter alone. The bottom is exclusive: a mark in
    // rows -9 and -8 ends at -7, so a letter starting at -7 fits, but one starting at -8 is
    // squashed by one row.
    if (ink.y < 0 && InkBox(letter).y < ink.bottom())
        letter = Squashed(letter);
    PaintOver(letter, Moved(mark, (letter.box.width - mark.box.width) / 2, 0));
    // A mark wider than its letter sticks out on the left: 5 columns over 3 start at -1. Moving
    // the result brings its left edge back to 0.
    return Moved(letter, -letter.box.x, 0);
}

/// "accent MARK Áa ..." composes each pair's first character of its second and the mark.
void ReadAccents(PixelFont& font, std::span<const std::string> words) {
    // A copy, so it stays the same even if one of the pairs replaces the mark's own glyph.
    const Picture mark = GlyphOf(font, ParseCharacter(words[0]));
    for (const std::string& word : words.subspan(1)) {
        const std::u32string pair = DecodeUtf8(word);
        if (pair.size() != 2)
            throw std::runtime_error{"'" + word + "' is not an accented letter and its plain one"};
        font.glyphs[pair[0]] = Accented(GlyphOf(font, pair[1]), mark);
    }
}

/// Twice the size, with the steps of diagonals filled in.
Picture Doubled(const Picture& glyph) {
    Picture large = Enlarged(glyph, 2);
    ForEachPoint(glyph.box, [&](int x, int y) {
        ForEachPoint({0, 0, 2, 2}, [&](int i, int j) {
            // Each source pixel becomes four, and (dx, dy) points from it towards the outer corner
            // of the one at hand. That one is filled when both side neighbours are set and the
            // diagonal one is not, which is the notch in a diagonal step. Only the small glyph is
            // consulted, so fillings do not cause others.
            const int dx = 2 * i - 1;
            const int dy = 2 * j - 1;
            if (glyph.get(x + dx, y).a > 0 && glyph.get(x, y + dy).a > 0 && glyph.get(x + dx, y + dy).a == 0)
                large.at(2 * x + i, 2 * y + j) = kWhite;
        });
    });
    return large;
}

// The left edge stays, so the added columns come on the right.
void Pad(PixelFont& font, int columns) {
    for (auto& [code, glyph] : font.glyphs)
        glyph = Cropped(glyph, {glyph.box.x, glyph.box.y, glyph.box.width + columns, glyph.box.height});
}

void ReadSheet(PixelFont& font, const Files& sources, const std::string& path, int depth) {
    if (depth > kDeepestNesting)
        throw std::runtime_error{"the font is like itself"};
    // Nested sheets add their text as well, so a change in a sheet that this one builds on also
    // changes the fingerprint.
    font.fingerprint += SourceText(sources, path);
    std::u32string codes;
    int y = 0;
    for (const SourceLine& line : MeaningfulLines(path, SourceText(sources, path)))
        AtPlace(line.where, [&] {
            const Words words = SplitAtBlanks(line.text);
            // A command with the wrong number of words falls through to ReadRow, which rejects it
            // because its letters are neither '.' nor '@'.
            if (words[0] == "like" && words.size() == 2) {
                ReadSheet(font, sources, ResolvePath(path, words[1]), depth + 1);
            } else if (words[0] == "double") {
                for (auto& glyph : font.glyphs)
                    glyph.second = Doubled(glyph.second);
            } else if (words[0] == "pad" && words.size() == 2) {
                Pad(font, static_cast<int>(ParseNumber(words[1])));
            } else if (words[0] == "accent" && words.size() > 2) {
                ReadAccents(font, std::span{words}.subspan(1));
            } else if (words[0] == "glyphs" && words.size() > 2) {
                // The number is the count of rows above the baseline. After "glyphs 7 A B" the
                // first row is at -7, the seventh at -1 and an eighth at 0, below the baseline.
                y = -static_cast<int>(ParseNumber(words[1]));
                codes.resize(words.size() - 2);
                std::transform(words.begin() + 2, words.end(), codes.begin(), ParseCharacter);
                // An inherited glyph must go first, or the new rows would be painted over it and
                // held to its width.
                for (const char32_t code : codes)
                    font.glyphs.erase(code);
            } else {
                ReadRow(font, codes, words, y++);
            }
        });
}

/// The box of the glyph's image that puts the game's baseline on ours.
Box ImageBox(const Picture& glyph) {
    // Counting the pixel just above the baseline as ink gives a blank glyph an image one row high
    // instead of none.
    const Box ink = Union(InkBox(glyph), {0, -1, 1, 1});
    if (-ink.y <= kUsualAscent && ink.bottom() == 0)
        return {0, ink.y, glyph.box.width, -ink.y};
    // Ink from -5 with bottom 2 gets 7 + 2 = 9 rows, so the baseline is after row 7. Ink from -9
    // with bottom 0 gets 9 + 3 = 12, the last three blank. Ink that reaches deeper than 3 rows is
    // cut off.
    const int ascent = std::max(-ink.y, kUsualAscent);
    const bool usual = ascent == kUsualAscent && ink.bottom() < kTallDescent;
    return {0, -ascent, glyph.box.width, ascent + (usual ? ink.bottom() : kTallDescent)};
}

Picture SetLine(const PixelFont& font, const std::string& text, int spacing) {
    Picture line;
    int pen = 0;
    for (const char32_t code : DecodeUtf8(text)) {
        const Picture& glyph = GlyphOf(font, code);
        PaintOver(line, Moved(glyph, pen, 0));
        // One blank column separates glyphs at spacing 0: after a glyph 5 wide the pen moves by 6.
        // The gap after the last glyph does not widen the line.
        pen += glyph.box.width + 1 + spacing;
    }
    return line;
}

Words Wrapped(const PixelFont& font, const std::string& text, const TextStyle& style) {
    // A wrap width of 0 means that only the line breaks in the text count.
    if (style.wrapWidth == 0)
        return SplitLines(text);
    Words lines;
    for (const std::string& paragraph : SplitLines(text)) {
        // Each paragraph opens a line of its own, so an empty paragraph remains as an empty line.
        lines.emplace_back();
        for (const std::string& word : SplitAtBlanks(paragraph)) {
            const std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
            if (SetLine(font, longer, style.spacing).box.width <= style.wrapWidth)
                lines.back() = longer;
            else
                lines.push_back(word);
        }
    }
    return lines;
}

} // namespace

PixelFont ReadFont(const Files& sources, const std::string& path) {
    PixelFont font;
    ReadSheet(font, sources, path, 0);
    return font;
}

Files GlyphFiles(const PixelFont& font, const std::string& folder) {
    Files files;
    for (const auto& [code, glyph] : font.glyphs)
        files[folder + "/" + Hexadecimal(code) + ".png"] = EncodePng(Cropped(glyph, ImageBox(glyph)), true);
    return files;
}

Picture SetText(const PixelFont& font, const std::string& text, const TextStyle& style) {
    Picture block;
    int baseline = 0;
    for (const std::string& words : Wrapped(font, text, style)) {
        const Picture line = SetLine(font, words, style.spacing);
        const int overhang = style.alignment == Alignment::Centre ? line.box.width / 2 : line.box.width;
        PaintOver(block, Moved(line, style.alignment == Alignment::Left ? 0 : -overhang, baseline));
        baseline += style.leading;
    }
    return block;
}
