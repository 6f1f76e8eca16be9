/*
 * Reads "key = value" lines and hands each pair to the callback in the order of the text. Faulty
 * lines are logged and skipped, so one of them does not stop the rest.
 */
#include "resources/property_text.h"

#include "support/log.h"
#include "support/text_scan.h"

#include <string>

namespace {

constexpr std::size_t kMaxPrefixedKeyLength = 254;

std::string PrefixedKey(const char* prefix, std::string_view key) {
    if (prefix == nullptr)
        return std::string{key};
    // Only a key with a prefix is cut to the limit, which covers both parts together.
    return std::string{prefix}.append(key).substr(0, kMaxPrefixedKeyLength);
}

void ParseLine(std::string_view line, const PropertyCallback& callback, const char* prefix) {
    SkipAny(line, kWhiteSpace);
    if (line.empty() || line.front() == '#')
        return;

    const std::string_view key = TrimEnd(TakeUntil(line, "=#\n"));
    if (line.empty()) {
        LogPrint(LogLevel::Warning, "Warning: Bare keyword at EOF");
        return;
    }
    if (line.front() != '=') {
        LogPrint(LogLevel::Warning, "Warning: Key without value");
        return;
    }

    SkipOne(line);
    SkipAny(line, kWhiteSpace);
    // The value runs to the first "#" and may be empty or contain "=": "title = a=b # note" gives
    // "a=b".
    const std::string value{TrimEnd(TakeUntil(line, "#"))};
    // Both strings are gone after this call, so a callback that keeps them must copy them.
    callback(PrefixedKey(prefix, key).c_str(), value.c_str());
}

} // namespace

void ParsePropertyText(std::string_view text, const PropertyCallback& callback, const char* prefix) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        LogPrint(LogLevel::Warning, "Warning: Text after a NUL byte is ignored");
        text = text.substr(0, nul);
    }
    while (!text.empty())
        ParseLine(TakeLine(text), callback, prefix);
}
