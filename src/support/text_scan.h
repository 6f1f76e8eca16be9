#pragma once

// Steps for reading a text from its front. The Take functions remove what they return from `text`.

#include <algorithm>
#include <string_view>

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

/// Everything before the first of `stops`, or the whole text.
inline std::string_view TakeUntil(std::string_view& text, std::string_view stops) {
    const std::string_view taken = text.substr(0, text.find_first_of(stops));
    text.remove_prefix(taken.size());
    return taken;
}

inline void SkipAny(std::string_view& text, std::string_view skipped) {
    text.remove_prefix(std::min(text.find_first_not_of(skipped), text.size()));
}

/// Skips one character, if there is one.
inline void SkipOne(std::string_view& text) {
    text.remove_prefix(text.empty() ? 0 : 1);
}

/// The next run of characters other than `separators`, empty when there is none. One separator after it goes too.
inline std::string_view TakeToken(std::string_view& text, std::string_view separators) {
    SkipAny(text, separators);
    const std::string_view token = TakeUntil(text, separators);
    SkipOne(text);
    return token;
}

/// The next line with its line feed.
inline std::string_view TakeLine(std::string_view& text) {
    const std::size_t lineFeed = text.find('\n');
    const std::string_view line = text.substr(0, lineFeed == std::string_view::npos ? lineFeed : lineFeed + 1);
    text.remove_prefix(line.size());
    return line;
}

inline std::string_view TrimEnd(std::string_view text, std::string_view trimmed = kWhiteSpace) {
    const std::size_t last = text.find_last_not_of(trimmed);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

/// Compares without regard to the case of ASCII letters.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : +c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}
