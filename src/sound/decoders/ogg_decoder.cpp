/*
 * Plays Ogg Vorbis through libvorbisfile, which reads from a vfo_Stream by way of callbacks.
 * Opening hands the stream to the library and sets the decoder's output format from the stream's
 * info; decoding and seeking then work on the library's own position. Errors of the library are
 * kept in `error` as its negative codes.
 */
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "sound/decoders/decoder_kind.h"
#include "support/log.h"
#include "support/owned.h"
#include "vfs/stream.h"

namespace {

/// Asks about all the links of a chained file together.
constexpr int kWholeFile = -1;

// The library hands back the pointer that open() gave it as the data source.
vfo_Stream* StreamOf(void* source) {
    return static_cast<vfo_Stream*>(source);
}

// Without a close function the library leaves the stream open, and `stream` stays its only owner.
constexpr ov_callbacks kStreamCallbacks{
    .read_func =
        [](void* out, std::size_t size, std::size_t count, void* source) {
            const std::size_t items = vfo_fread(out, size, count, StreamOf(source));
            // The library tells the end of the file from an error by errno alone.
            errno = vfo_ferror(StreamOf(source)) ? EIO : 0;
            return items;
        },
    .seek_func = [](void* source, ogg_int64_t offset,
                    int whence) { return vfo_fseek(StreamOf(source), offset, whence); },
    .close_func = nullptr,
    .tell_func = [](void* source) -> long { return vfo_ftell(StreamOf(source)); },
};

struct Ogg : DecoderKind {
    static constexpr const char* kName = "Ogg Vorbis";

    bool open(SoundDecoder& decoder, vfo_Dir* dir, const char* name) {
        stream.reset(vfo_fopen(dir, name, "rb"));
        if (!stream) {
            LogPrint(LogLevel::Warning, "ova_Open(): could not open %s", name);
            return false;
        }
        if (const int code = ov_open_callbacks(stream.get(), &storage, nullptr, 0, kStreamCallbacks); code != 0) {
            LogPrint(LogLevel::Warning, "ova_Open(): ov_open_callbacks failed for %s, error code %d", name, code);
            return fail(code);
        }
        // Set only after a successful open, so that ov_clear never runs on storage that the
        // library did not set up.
        file.reset(&storage);
        const vorbis_info* info = ov_info(file.get(), kWholeFile);
        if (info == nullptr || info->rate <= 0 || info->rate > INT32_MAX) {
            LogPrint(LogLevel::Warning, "ova_Open(): failed to retrieve ogg bitstream info for %s", name);
            return false;
        }
        SoundDecoder_SetOutput(decoder, info->channels, 2, static_cast<std::uint32_t>(info->rate),
                               SoundDecoder_Formats().wantBigEndian);
        decoder.length = static_cast<float>(ov_time_total(file.get(), kWholeFile));
        return true;
    }

    long decode(std::span<std::uint8_t> out) {
        // The library takes the size as an int, so a larger buffer is filled only in part.
        const int size = static_cast<int>(std::min<std::size_t>(out.size(), INT_MAX));
        // Byte order and width must match what open() set as the output. The result is a number of
        // bytes, 0 at the end, and may be less than asked for.
        const long result = ov_read(file.get(), reinterpret_cast<char*>(out.data()), size,
                                    SoundDecoder_Formats().wantBigEndian ? 1 : 0, /*word=*/2, /*sgned=*/1, nullptr);
        if (result < 0)
            error = static_cast<int>(result);
        return result;
    }

    std::uint64_t seek(std::uint64_t frame) {
        // The library refuses to go past the end, and would then play on from wherever it was.
        const ogg_int64_t target = std::min(static_cast<ogg_int64_t>(frame), ov_pcm_total(file.get(), kWholeFile));
        const int code = ov_pcm_seek(file.get(), target);
        if (code != 0)
            error = code;
        // Reports where the stream really is after a failed seek, and 0 when even that is unknown.
        // In a file of 44100 frames, a seek to 50000 gives 44100.
        return static_cast<std::uint64_t>(std::max<ogg_int64_t>(code == 0 ? target : ov_pcm_tell(file.get()), 0));
    }

    OwnedStream stream;
    OggVorbis_File storage{};
    // Declared last so that it is destroyed first: ov_clear needs `storage`. Because it points
    // into this object, the object must stay where it is.
    Owned<OggVorbis_File, ov_clear> file; ///< points at `storage` once that is open
};

} // namespace

// Set up at compile time, so it is ready before any code runs.
constinit const SoundDecoderVtable kOggDecoder = MakeSoundDecoderVtable<Ogg>();
