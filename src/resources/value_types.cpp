/*
 * Converts between the value text of a resource and its ResourceData for the types that need no
 * file of their own. Each type pairs a loader, which fills either the object pointer or the 32-bit
 * value, with a function that writes the text back. Loaders return no status: text that cannot be
 * read becomes 0, false or a zero color. Most of the code serves colors, which have three
 * notations and are packed into one word.
 */
#include "resources/value_types.h"

#include "resources/resource_index.h"
#include "support/integer_text.h"
#include "support/log.h"
#include "support/text_scan.h"

#include <array>
#include <cstdio>

namespace {

// Borrows the text without a copy, so it must live as long as the data. The cast is there only
// because the object pointer is not const.
void LoadText(const char* text, ResourceData& data) {
    data.object = const_cast<char*>(text);
}

std::string TextToString(const ResourceData& data) {
    return static_cast<const char*>(data.object);
}

void LoadInteger(const char* text, ResourceData& data) {
    // A negative number is kept as its unsigned bit pattern: -1 becomes 0xFFFFFFFF, and the signed
    // cast in IntegerToString turns it back into -1.
    data.value = static_cast<std::uint32_t>(ReadInteger(text).value_or(0));
}

std::string IntegerToString(const ResourceData& data) {
    return std::to_string(static_cast<std::int32_t>(data.value));
}

void LoadBoolean(const char* text, ResourceData& data) {
    // Any text but "true", in upper or lower case, counts as false, even "yes" or "1".
    data.value = EqualsIgnoringCase(text, "true") ? 1 : 0;
}

std::string BooleanToString(const ResourceData& data) {
    return data.value != 0 ? "true" : "false";
}

constexpr int kComponentBits = 8;
constexpr int kComponentMax = 0xFF;

/// Red, green, blue, alpha.
using Components = std::array<int, 4>;

struct ColorForm {
    std::string_view name;
    std::size_t componentCount;
    int bits;
};

// "rgb" is also the start of the other two names, but does no harm in front: for "rgba(" the name
// matches, then the "(" is not found, and the next form is tried.
constexpr std::array kColorForms{
    ColorForm{.name = "rgb", .componentCount = 3, .bits = 8},
    ColorForm{.name = "rgba", .componentCount = 4, .bits = 8},
    ColorForm{.name = "rgb15", .componentCount = 3, .bits = 5},
};

/// Moves `cursor` past blanks and `expected`, if that is what follows.
bool Accept(const char*& cursor, std::string_view expected) {
    std::string_view rest = cursor;
    SkipAny(rest, kWhiteSpace);
    if (!rest.starts_with(expected))
        return false;
    // `rest` still views the caller's text, so its start is a position there, already past the
    // blanks. On a mismatch the cursor stays where it was.
    cursor = rest.data() + expected.size();
    return true;
}

std::optional<Components> ReadComponents(const char* cursor, const ColorForm& form) {
    Components components{};
    if (!Accept(cursor, form.name))
        return std::nullopt;
    for (std::size_t i = 0; i < form.componentCount; ++i) {
        const auto number = Accept(cursor, i == 0 ? "(" : ",") ? ReadInteger(cursor, kBaseByPrefix) : std::nullopt;
        if (!number)
            return std::nullopt;
        components[i] = *number;
    }
    if (!Accept(cursor, ")"))
        return std::nullopt;
    // Text after the closing bracket is only worth a warning; the color still counts.
    if (!TrimEnd(cursor).empty())
        LogPrint(LogLevel::Warning, "Junk after color resource string.");
    return components;
}

/// Clips a component to `bits` and stretches it to a byte by repeating its top bits.
int ComponentToByte(int component, int bits) {
    const int max = (1 << bits) - 1;
    if (component < 0)
        LogPrint(LogLevel::Warning, "Color component value too small; value clipped.");
    if (component > max)
        LogPrint(LogLevel::Warning, "Color component value too large; value clipped.");
    // With 5 bits, 16 becomes 128 | 4 = 132, and the highest value 31 becomes 248 | 7 = 255, so
    // full brightness stays full. With 8 bits both shifts change nothing.
    const int top = std::clamp(component, 0, max) << (kComponentBits - bits);
    return top | (top >> bits);
}

void LoadColor(const char* text, ResourceData& data) {
    data.value = 0;
    for (const ColorForm& form : kColorForms) {
        const auto components = ReadComponents(text, form);
        if (!components)
            continue;
        // Runs over all four components, so a form without alpha gets 255 there: "rgb15(31, 0,
        // 16)" gives 0xFF0084FF.
        for (std::size_t i = 0; i < components->size(); ++i) {
            const int byte = i < form.componentCount ? ComponentToByte((*components)[i], form.bits) : kComponentMax;
            data.value = (data.value << kComponentBits) | static_cast<std::uint32_t>(byte);
        }
        return;
    }
    LogPrint(LogLevel::Error, "Invalid color description string for resource.\n");
}

std::string ColorToString(const ResourceData& data) {
    const auto byte = [&](int place) { return (data.value >> (place * kComponentBits)) & kComponentMax; };
    // The pattern is as long as the longest output, and sizeof counts its closing zero, so nothing
    // is cut off.
    std::array<char, sizeof "rgba(0x00, 0x00, 0x00, 0x00)"> text{};
    // An opaque color can leave out its alpha, because LoadColor fills in 255 for it. A color read
    // as "rgb15" is written with full bytes.
    if (byte(0) == kComponentMax)
        std::snprintf(text.data(), text.size(), "rgb(0x%02x, 0x%02x, 0x%02x)", byte(3), byte(2), byte(1));
    else
        std::snprintf(text.data(), text.size(), "rgba(0x%02x, 0x%02x, 0x%02x, 0x%02x)", byte(3), byte(2), byte(1),
                      byte(0));
    return text.data();
}

} // namespace

void InstallValueTypes() {
    Res_installType(kUnknownType, LoadText, nullptr, nullptr);
    Res_installType(kStringType, LoadText, nullptr, TextToString);
    Res_installType(kIntegerType, LoadInteger, nullptr, IntegerToString);
    Res_installType(kBooleanType, LoadBoolean, nullptr, BooleanToString);
    Res_installType(kColorType, LoadColor, nullptr, ColorToString);
}
