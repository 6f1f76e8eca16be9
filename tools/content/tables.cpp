/*
 * Turns lists of entries and their text sources into the tables the game reads, holding everything
 * in strings and keeping no state between calls. A strings source is first gathered into a vector
 * whose index is the entry's number, and the text writer then checks and numbers it. Dialogue
 * takes its own path, with headers and texts in two parallel vectors, because its headers keep a
 * name and a clip. Bad input ends in an exception, so no partial table is returned.
 */
#include "tables.h"

#include "syntax.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

constexpr size_t kMostEntries = 2047;
constexpr size_t kLongestLine = 1021;
constexpr uint32_t kUncompressedMark = 0xFFFFFFFF;

// Expects a header that starts with "#(" and makes its entry the last of the vector, so the caller
// can append lines to back(). With 3 entries present, "#(5 name)" resizes to 6 and leaves 3 and 4
// empty, while "#(name)" takes position 3.
void BeginEntry(std::vector<std::string>& entries, const std::string& header) {
    const std::string number = header.substr(2, header.find_first_of(" )") - 2);
    const bool numbered = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    const size_t position = numbered ? std::stoul(number) : entries.size();
    // A position below the size is a repeated or backward number; accepting it would make resize()
    // cut off entries already read.
    if (position < entries.size() || position >= kMostEntries)
        throw std::runtime_error{"the entry " + header + " is out of order, or past the last that a table can hold"};
    entries.resize(position + 1);
}

void AppendBigEndian(std::string& bytes, uint32_t word) {
    // Counts i down from 3 to 0, so the highest byte goes first whatever the byte order of the
    // host: 0x00000102 becomes 00 00 01 02.
    for (size_t i = sizeof word; i-- > 0;)
        bytes += static_cast<char>(word >> (i * CHAR_BIT));
}

constexpr size_t kMostPages = 50;
constexpr auto kClipExtensions = std::to_array<std::string_view>({".ogg", ".wav", ".aif", ".aiff", ".duk"});

/// "#(name clip.ogg)" as the game reads it: "#(name) clip.ogg".
std::string DialogueHeader(const std::string& line) {
    const size_t close = line.find(')');
    if (close == std::string::npos)
        throw std::runtime_error{"the header " + line + " has no ')'"};
    const std::string inside = line.substr(2, close - 2);
    const size_t blank = inside.find(' ');
    const std::string name = inside.substr(0, blank);
    const std::string clip = blank == std::string::npos ? "" : inside.substr(inside.find_first_not_of(' ', blank));
    const bool known = std::ranges::any_of(kClipExtensions, [&](std::string_view ending) {
        // The strict comparison refuses a clip that is nothing but an extension.
        return clip.size() > ending.size() && clip.ends_with(ending);
    });
    // The clip starts after the first run of blanks, so a blank still in it means a third word or
    // a trailing blank.
    if (name.empty() || !known || clip.find(' ') != std::string::npos)
        throw std::runtime_error{"the header " + line +
                                 " needs a name and a clip ending in .ogg, .wav, .aif, .aiff or .duk"};
    return "#(" + name + ") " + clip;
}

} // namespace

std::string StringTableText(const std::vector<std::string>& entries) {
    if (entries.empty() || entries.size() > kMostEntries)
        throw std::runtime_error{"a table holds 1 to " + std::to_string(kMostEntries) + " entries"};
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        text += "#(" + std::to_string(i) + ")\n";
        for (const std::string& line : SplitLines(entries[i])) {
            // A line beginning with '#' inside an entry could be taken for a header.
            if (line.size() > kLongestLine || line.starts_with('#'))
                throw std::runtime_error{"a line of entry " + std::to_string(i) + " is too long or begins with '#'"};
            text += line + "\n";
        }
    }
    return text;
}

std::string CompileStrings(const std::string& source) {
    std::vector<std::string> entries;
    for (const std::string& line : SplitLines(source)) {
        if (line.starts_with("#("))
            BeginEntry(entries, line);
        else if (line.starts_with('#') || (line.empty() && entries.empty()))
            continue;
        else if (entries.empty())
            throw std::runtime_error{"there is text before the first '#(header)'"};
        else
            entries.back() += line + "\n";
    }
    return StringTableText(entries);
}

std::string CompileDialogue(const std::string& source) {
    std::vector<std::string> headers;
    std::vector<std::string> texts;
    for (const std::string& line : SplitLines(source)) {
        if (line.starts_with("#(")) {
            headers.push_back(DialogueHeader(line));
            texts.emplace_back();
        } else if (line.starts_with("# ") || line == "#" || (line.empty() && headers.empty())) {
            continue;
        } else if (headers.empty()) {
            throw std::runtime_error{"there is text before the first '#(name clip)'"};
        } else {
            if (line.starts_with('#'))
                throw std::runtime_error{"a line of " + headers.back() + " begins with '#'"};
            texts.back() += line + "\n";
        }
    }
    if (headers.empty() || headers.size() > kMostEntries)
        throw std::runtime_error{"a dialogue holds 1 to " + std::to_string(kMostEntries) + " entries"};
    std::string text;
    for (size_t i = 0; i < headers.size(); ++i) {
        const std::vector<std::string> lines = SplitLines(texts[i]);
        if (lines.size() > kMostPages)
            throw std::runtime_error{headers[i] + " has more than " + std::to_string(kMostPages) + " lines"};
        text += headers[i] + "\n" + texts[i];
    }
    return text;
}

void CheckConversationValue(const std::string& value) {
    const size_t first = value.find(':');
    // Without any colon, first + 1 wraps to 0 and this search fails too, so the value passes.
    const size_t second = value.find(':', first + 1);
    if (second == std::string::npos || value.size() == second + 1)
        return;
    const size_t third = value.find(':', second + 1);
    // The third field, up to the next colon or the end: "a:b:clips/:c" gives "clips/".
    const std::string clipDir =
        value.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    if (!clipDir.empty() && !clipDir.ends_with('/'))
        throw std::runtime_error{"the clip directory '" + clipDir + "' must end in '/'"};
}

std::string BinaryTable(const std::vector<std::string>& entries) {
    std::string table;
    AppendBigEndian(table, kUncompressedMark);
    AppendBigEndian(table, static_cast<uint32_t>(entries.size()));
    AppendBigEndian(table, 0); // words to skip
    // Records follow without separators, so these lengths alone mark their borders. Entries of 3
    // and 5 bytes make 12 + 8 + 8 = 28 bytes.
    for (const std::string& entry : entries)
        AppendBigEndian(table, static_cast<uint32_t>(entry.size()));
    for (const std::string& entry : entries)
        table += entry;
    return table;
}
