#pragma once

// The two ways in which a vfo_ call fails.

#include <cerrno>
#include <cstddef>

[[nodiscard]] inline int FailWith(int code) {
    errno = code;
    return -1;
}

[[nodiscard]] inline std::nullptr_t NullWith(int code) {
    errno = code;
    return nullptr;
}
