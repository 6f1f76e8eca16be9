#pragma once

#include <cerrno>
#include <string_view>

#include "vfs/file.h"

/// The error code of a call that returned -1, or null; 0 when it succeeded.
inline int FailureCode(int64_t result) {
    return result == -1 ? errno : 0;
}

inline int FailureCode(const void* result) {
    return result ? 0 : errno;
}

inline int OpenFailure(const vfo_Dir* dir, std::string_view path, OpenFlags flags = {}) {
    return FailureCode(OwnedFile{vfo_open(dir, path, flags)}.get());
}
