/*
 * Reads a video stored as a ".duk" stream with a ".frm" index beside it, which holds a big-endian
 * 32-bit offset for each frame.
 */
#include "sound/decoders/duk_file.h"

#include "sound/decoders/stream_reading.h"
#include "support/byte_reader.h"
#include "vfs/whole_file.h"

std::string DukFile_SiblingName(std::string_view name, std::string_view extension) {
    return std::string{name.substr(0, name.rfind('.'))}.append(".").append(extension);
}

std::optional<DukFile> DukFile_Open(vfo_Dir* dir, std::string_view name) {
    DukFile file;
    file.stream.reset(vfo_fopen(dir, DukFile_SiblingName(name, "duk"), "rb"));
    const auto index = file.stream ? vfo_readFile(dir, DukFile_SiblingName(name, "frm")) : std::nullopt;
    if (!index)
        return std::nullopt;
    ByteReader in{*index};
    // Leftover bytes are ignored: an index of 10 bytes gives 2 offsets.
    file.frameOffsets.resize(index->size() / sizeof(std::uint32_t));
    for (std::uint32_t& offset : file.frameOffsets)
        offset = in.u32be();
    return file;
}

// The frame is not checked here, so callers must keep it below the number of offsets. On success
// the stream stands just past the two sizes.
std::optional<DukFrameHeader> DukFile_SeekFrame(DukFile& file, std::uint32_t frame) {
    if (vfo_fseek(file.stream.get(), file.frameOffsets[frame], SEEK_SET) != 0)
        return std::nullopt;
    const auto sizes = ReadRecord<2 * sizeof(std::uint32_t)>(file.stream.get());
    if (!sizes)
        return std::nullopt;
    ByteReader in{*sizes};
    return DukFrameHeader{.audioSize = in.u32be(), .videoSize = in.u32be()};
}
