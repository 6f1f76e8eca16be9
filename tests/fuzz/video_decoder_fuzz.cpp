// The input is a header, the first entries of the code table, and the frames.

#include "support/byte_reader.h"
#include "tests/sound/fixtures/sound_files.h"
#include "tests/vfs/fixtures/temp_mount.h"
#include "tests/video/fixtures/picture_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TempMount files;
    static const bool ready = VideoDecoder_Init(0, 24, 0xFF0000, 0xFF00, 0xFF, 0);

    ByteReader in{{data, size}};
    // The first 48 bytes are the header and the next 64 the start of the table, which resize fills
    // up with zeros to 4096 bytes.
    files.write("a.hdr", in.text(48));
    std::string table{in.text(4 * 16)};
    table.resize(256 * 16);
    files.write("a.tbl", table);
    // This has to precede the next write, which consumes what in.remaining() counts.
    files.write("a.frm", Be32(0) + Be32(in.remaining() / 2));
    files.write("a.duk", in.text(in.remaining()));

    const PictureSink sink{files.dir(), "a.duk"};
    while (ready && sink.decoder && VideoDecoder_Decode(*sink.decoder) > 0) {
    }
    return 0;
}
