/*
 * Splits the text sources into lines and words, and reads, substitutes and blends the values in
 * them. The functions keep no state and pass plain strings, so a blended value is text that can be
 * parsed again. Split is the base of the other splitters but SplitQuoted. Errors thrown here carry
 * no place, which leaves it to callers to add one with AtPlace.
 */
#include "syntax.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <glib.h>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace {

[[noreturn]] void Refuse(std::string_view text, std::string_view expected) {
    throw std::runtime_error{"'" + std::string{text} + "' is not " + std::string{expected}};
}

std::string BlendColours(std::string_view from, std::string_view to, double share) {
    const auto a = ParseColour(from);
    const auto b = ParseColour(to);
    std::ostringstream text;
    text << '#' << std::hex << std::setfill('0');
    // The width holds for one number only and must be set again, while hex and the fill stay.
    // "#000" and "#fff" at 0.5 give "#808080".
    for (size_t i = 0; i < a.size(); ++i)
        text << std::setw(2) << std::lround(std::lerp(a[i], b[i], share));
    return text.str();
}

std::string BlendNumbers(std::string_view from, std::string_view to, double share) {
    // The first list sets the length, and a second list of another length throws.
    const size_t count = Split(from, ",").size();
    const auto a = ParseNumbers(from, count);
    const auto b = ParseNumbers(to, count);
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += (i > 0 ? "," : "") + NumberText(std::lerp(a[i], b[i], share));
    return text;
}

// Takes "name", "name*factor" or "name*factor+term", each with an optional ":default". With x as
// 3, "x*2+1" gives 7.
std::string ValueOfReference(std::string_view reference, const Variables& variables) {
    const size_t colon = reference.find(':');
    const Words factors = Split(reference.substr(0, colon), "*");
    const auto found = variables.find(factors[0]);
    if (found == variables.end() && colon == std::string_view::npos)
        throw std::runtime_error{"the variable '" + factors[0] + "' has no value"};
    // The default is returned as written, without the factor: "x*2:5" gives "5" when x has no
    // value.
    if (found == variables.end())
        return std::string{reference.substr(colon + 1)};
    if (factors.size() == 1)
        return found->second;
    const Words terms = Split(factors[1], "+");
    return NumberText(ParseNumber(found->second) * ParseNumber(terms[0]) +
                      (terms.size() > 1 ? ParseNumber(terms[1]) : 0));
}

} // namespace

std::vector<SourceLine> MeaningfulLines(const std::string& path, std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 0;
    bool continued = false;
    for (std::string& line : SplitLines(text)) {
        // Counts skipped lines too, so the reported place matches the file.
        ++number;
        line.erase(0, line.find_first_not_of(" \t"));
        // Only "#" alone or before a space starts a comment, so a line that begins with a colour
        // such as "#fff" is kept. A skipped line leaves `continued` alone and does not break a
        // continuation.
        if (line.empty() || line == "#" || line.starts_with("# "))
            continue;
        if (!continued)
            lines.push_back({path + ":" + std::to_string(number), ""});
        continued = line.ends_with('\\');
        // The joined text keeps the place of its first line. Leading blanks are already gone, so a
        // blank between the parts must stand before the backslash.
        lines.back().text += line.substr(0, line.size() - (continued ? 1 : 0));
    }
    return lines;
}

// Keeps empty pieces and returns at least one, even for empty text, which callers rely on when
// they take the first or last piece. The separator must not be empty, or the loop would not
// advance.
Words Split(std::string_view text, std::string_view separator) {
    Words pieces;
    for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

Words SplitLines(std::string_view text) {
    Words lines = Split(text, "\n");
    // A final line break leaves an empty piece that is no line.
    if (lines.back().empty())
        lines.pop_back();
    for (std::string& line : lines)
        std::erase(line, '\r');
    return lines;
}

Words SplitAtBlanks(std::string_view text) {
    Words words = Split(text, " ");
    std::erase(words, "");
    return words;
}

Words SplitQuoted(std::string_view text) {
    Words words;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!quoted && (text[i] == ' ' || text[i] == '\t')) {
            inWord = false;
            continue;
        }
        // The word starts before the quote is looked at, so "" gives an empty word, and quotes
        // inside a word join its parts: a"b c"d is one word.
        if (!inWord)
            words.emplace_back();
        inWord = true;
        if (text[i] == '"')
            quoted = !quoted;
        else if (quoted && text[i] == '\\' && i + 1 < text.size())
            words.back() += text[++i] == 'n' ? '\n' : text[i];
        else
            words.back() += text[i];
    }
    if (quoted)
        throw std::runtime_error{"a quote is not closed"};
    return words;
}

// Text moves past each reference once it is replaced, so a "${" inside a substituted value is not
// expanded.
std::string Substitute(std::string_view text, const Variables& variables) {
    std::string result;
    for (size_t open = text.find("${"); open != std::string_view::npos; open = text.find("${")) {
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos)
            throw std::runtime_error{"a '${' is not closed"};
        result += text.substr(0, open);
        result += ValueOfReference(text.substr(open + 2, close - open - 2), variables);
        text.remove_prefix(close + 1);
    }
    return result += text;
}

double ParseNumber(std::string_view text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used, which refuses "12px", and the last test refuses "inf" and
    // "nan".
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number))
        Refuse(text, "a number");
    return number;
}

std::vector<double> ParseNumbers(std::string_view text, size_t count) {
    std::vector<double> numbers;
    for (const std::string& piece : Split(text, ","))
        numbers.push_back(ParseNumber(piece));
    if (numbers.size() != count)
        Refuse(text, "a list of " + std::to_string(count) + " numbers");
    return numbers;
}

std::string NumberText(double number) {
    constexpr size_t kLongestNumber = 32;
    std::array<char, kLongestNumber> text{};
    // The shortest text that reads back as the same number, so blending loses nothing on the way
    // through strings.
    return {text.data(), std::to_chars(text.data(), text.data() + text.size(), number).ptr};
}

std::vector<double> ParseColour(std::string_view text) {
    constexpr size_t kChannels = 3;
    constexpr int kHexadecimal = 16;
    // One or two digits per channel; the length test below refuses sizes that this division rounds
    // down.
    const size_t digits = text.size() / kChannels;
    if (!text.starts_with('#') || text.size() != 1 + digits * kChannels || digits < 1 || digits > 2 ||
        !std::all_of(text.begin() + 1, text.end(), [](char c) { return g_ascii_xdigit_value(c) >= 0; }))
        Refuse(text, "a colour (#rgb or #rrggbb)");
    std::vector<double> channels;
    for (size_t i = 1; i < text.size(); i += digits)
        channels.push_back(g_ascii_xdigit_value(text[i]) * kHexadecimal + g_ascii_xdigit_value(text[i + digits - 1]));
    return channels;
}

std::string ValueAtStep(std::string_view value, int step, int count) {
    // Tested before "..", so alternatives take turns by step and are returned as written.
    if (const Words turns = Split(value, "|"); turns.size() > 1)
        return turns[static_cast<size_t>(step) % turns.size()];
    const Words stops = Split(value, "..");
    // Also keeps the division below from a `count` of 1.
    if (stops.size() == 1 || count < 2)
        return stops[0];
    // The first step falls on the first stop and the last on the last. For "0..10..0", step 1 of 5
    // is at 0.5 and gives 5.
    const double position = static_cast<double>(stops.size() - 1) * step / (count - 1);
    const size_t stop = std::min(static_cast<size_t>(position), stops.size() - 2);
    const auto blend = value.starts_with('#') ? BlendColours : BlendNumbers;
    return blend(stops[stop], stops[stop + 1], position - static_cast<double>(stop));
}

std::u32string DecodeUtf8(const std::string& text) {
    // Must come first, since the GLib calls below are only defined for valid UTF-8.
    if (g_utf8_validate(text.c_str(), -1, nullptr) == 0)
        throw std::runtime_error{"the text is not UTF-8"};
    std::u32string codes;
    for (const char* at = text.c_str(); *at != 0; at = g_utf8_find_next_char(at, nullptr))
        codes += static_cast<char32_t>(g_utf8_get_char(at));
    return codes;
}
