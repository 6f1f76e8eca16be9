// The input is a module file. The library that parses it gives the fuzzer no coverage, so start from real modules.
// The library's loaders and player trust what a module claims, so a module's structure is checked before they see it;
// a finding here is a hole in that check.

#include "sound/decoders/decoder.h"
#include "tests/vfs/fixtures/temp_mount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TempMount files;
    static const DecoderFormats formats;
    static const bool started = SoundDecoder_Init(AudioQuality::Low, &formats) == 0;
    constexpr size_t kBufferSize = 32768;
    if (!started)
        return 0;
    files.write("a.mod", std::string(data, data + size));

    const OwnedSoundDecoder decoder{SoundDecoder_Load(files.dir(), "a.mod", kBufferSize, 0, 0)};
    if (!decoder)
        return 0;
    for (const bool looping : {false, true}) {
        decoder->looping = looping;
        SoundDecoder_Decode(decoder.get());
        SoundDecoder_Decode(decoder.get());
        SoundDecoder_Rewind(decoder.get());
    }
    return 0;
}
