/*
 * Formats each message into a fixed buffer and joins it to one bounded string, which waits in
 * memory until TakeStartupErrors moves it out.
 */
#include "startup_errors.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

constexpr std::size_t kMaxLength = 511;

std::string deferredErrors;

} // namespace

void ReportStartupError(const char* format, ...) {
    std::array<char, kMaxLength + 1> message{};
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message.data(), message.size(), format, arguments);
    va_end(arguments);

    // The first message gets no separator, so the text does not open with an empty line.
    const char* separator = deferredErrors.empty() ? "" : "\n";
    deferredErrors = (deferredErrors + separator + message.data()).substr(0, kMaxLength);
}

std::string TakeStartupErrors() {
    return std::exchange(deferredErrors, {});
}
