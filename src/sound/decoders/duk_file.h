#pragma once

// The container of a ".duk" video. Each frame holds a part of the sound track and a picture, and a ".frm" file beside
// it lists where the frames start. All numbers are big-endian.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vfs/stream.h"

inline constexpr float kDukFramesPerSecond = 14.622F;

struct DukFile {
    OwnedStream stream;
    std::vector<std::uint32_t> frameOffsets;

    std::uint32_t frameCount() const { return static_cast<std::uint32_t>(frameOffsets.size()); }
    float seconds() const { return static_cast<float>(frameCount()) / kDukFramesPerSecond; }
};

/// The sizes of a frame's two parts, in the order in which they follow.
struct DukFrameHeader {
    std::uint32_t audioSize = 0;
    std::uint32_t videoSize = 0;
};

/// The name of one of the video's files: `name` with another extension.
std::string DukFile_SiblingName(std::string_view name, std::string_view extension);

/// Nothing, with errno set, when either file cannot be read.
std::optional<DukFile> DukFile_Open(vfo_Dir* dir, std::string_view name);

/// Leaves the stream at the frame's audio part. Nothing when the file is too short for the frame, which must be listed.
std::optional<DukFrameHeader> DukFile_SeekFrame(DukFile& file, std::uint32_t frame);
