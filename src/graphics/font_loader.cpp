/*
 * Builds a font from a directory, or a mounted archive, of images named by hexadecimal character
 * code. Each usable image becomes a glyph, the glyphs are sorted by code, and only then are they
 * added to pages, since adding looks at no page but the last. Once the images can be reached, the
 * caller gets a font even when none was usable.
 */
#include "graphics/font.h"
#include "graphics/gfx_loaders.h"
#include "resources/dir_file_names.h"
#include "resources/directories.h"
#include "resources/res_file.h"
#include "resources/string_table.h"
#include "support/integer_text.h"
#include "support/log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kHexadecimal = 16;
constexpr int kCodeLimit = 0x10000;

struct CodedGlyph {
    char32_t code;
    Glyph glyph;
};

bool FontLoad_CompareCodes(const CodedGlyph& a, const CodedGlyph& b) {
    return a.code < b.code;
}

/// "41.png" holds the letter A.
std::optional<char32_t> CodeOfFileName(const char* name) {
    const std::optional<int32_t> code = ReadInteger(name, kHexadecimal);
    if (!code || *code < 0 || *code >= kCodeLimit || *name != '.')
        return std::nullopt;
    return static_cast<char32_t>(*code);
}

std::vector<CodedGlyph> LoadGlyphs(const char* directory) {
    const Owned<StringTable, StringTable_Free> names{
        ListDirFileNames(ContentDirHandle, directory, ".", vfo_MatchType::Substring)};
    if (names == nullptr)
        return {};
    std::vector<CodedGlyph> glyphs;
    for (const StringEntry& entry : names->entries) {
        const char* name = StringEntry_Text(&entry);
        const std::optional<char32_t> code = CodeOfFileName(name);
        if (!code)
            continue;
        const std::string path = std::string{directory}.append("/").append(name);
        const OwnedCanvas canvas{PGX_DrawCanvas_LoadFromFile(ContentDirHandle, path.c_str())};
        if (canvas != nullptr && !Rect{{}, PGX_DrawCanvas_GetExtent(canvas.get())}.empty())
            Glyph_SetupFromCanvas(glyphs.emplace_back(CodedGlyph{*code, {}}).glyph, canvas.get());
    }
    return glyphs;
}

/// Glyphs arrive in the order of their codes.
void AddGlyph(Font& font, char32_t code, Glyph glyph) {
    // Clears the low 11 bits: code 0x0941 belongs to the page with base 0x0800.
    const char32_t base = code & ~(kFontPageSize - 1);
    if (font.pages.empty() || font.pages.back().base != base)
        font.pages.push_back({.base = base, .first = code});
    FontPage& page = font.pages.back();
    // Codes never go down from one call to the next, so an offset below the size can only be a
    // repeat of the last code.
    if (code - page.first < page.glyphs.size()) {
        LogPrint(LogLevel::Debug, "Duplicate image for character %d for font %s.", static_cast<int>(code),
                 CurrentLoadPath);
        return;
    }
    font.leading = std::max(font.leading, static_cast<uint16_t>(glyph.cell.height));
    font.maxWidth = std::max(font.maxWidth, static_cast<uint16_t>(glyph.cell.width));
    // Fills the gap with glyphs that have no data, which lookups treat as missing: after 0x41,
    // code 0x44 adds two blanks and lands at index 3.
    page.glyphs.resize(code - page.first);
    page.glyphs.push_back(std::move(glyph));
}

} // namespace

Font* Font_Load(ResFile* file, size_t /*length*/) {
    OwnedMount archive;
    if (!ResFile_isDirectory(file)) {
        archive = MountContentArchive(CurrentLoadPath, ArchivePlace::UnderItsOwnName);
        if (archive == nullptr)
            return nullptr;
    }
    std::vector<CodedGlyph> glyphs = LoadGlyphs(CurrentLoadPath);
    if (glyphs.empty())
        LogPrint(LogLevel::Warning, "The font '%s' has no usable glyph images", CurrentLoadPath);
    // Stable, so of two images for one code the one listed first is kept.
    std::ranges::stable_sort(glyphs, FontLoad_CompareCodes);

    auto* font = new Font;
    for (auto& [code, glyph] : glyphs)
        AddGlyph(*font, code, std::move(glyph));
    // Must follow the loop, which takes maxima: a tallest image of 12 rows has a cell of 13 and
    // gives a leading of 14.
    ++font->leading;
    return font;
}
