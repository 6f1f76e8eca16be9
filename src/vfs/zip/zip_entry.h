#pragma once

// The records that a zip archive keeps of each of its files and directories.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "vfs/file.h"

enum class ZipMethod : uint16_t { Stored = 0, Deflated = 8 };

struct vfo_ZipEntry {
    FileStatus status; ///< Its size is the uncompressed one.
    int64_t compressedSize = 0;
    ZipMethod method = ZipMethod::Stored;
    int64_t headerOffset = 0;
    std::optional<int64_t> dataOffset; ///< Known once the local header has been read.
};

enum class ZipVerdict {
    Accept,
    Skip, ///< Sound, but of a kind that cannot be read. A warning has been written.
    Damaged,
};

enum class ZipHeaderKind { Central, Local };

/// The type and permission bits that the external attributes mean on the system that wrote them.
uint16_t ZipEntry_mode(uint8_t hostSystem, uint32_t attributes);
/// Seconds since 1970.
int64_t ZipEntry_timeFromDos(uint16_t date, uint16_t time);
/// Takes times and owners from a header's extra fields. `name` is for the warning.
ZipVerdict ZipEntry_applyExtraFields(vfo_ZipEntry& entry, std::span<const uint8_t> extra, ZipHeaderKind kind,
                                     const std::string& name);
/// Completes a file's entry from its local header, unless that is done. Returns 0, or -1 with errno.
int ZipEntry_locateData(vfo_ZipEntry& entry, vfo_File* archive);
