// The first byte picks the kind of file; the rest is the file.

#include <array>

#include "sound/decoders/decoder.h"
#include "tests/sound/fixtures/sound_files.h"
#include "tests/vfs/fixtures/temp_mount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TempMount files;
    constexpr std::array kNames{"a.wav", "a.aif", "a.duk", "a.ogg"};
    // An empty input has no first byte to choose by.
    if (size == 0)
        return 0;
    // Any byte value picks one of the four names: 6 % 4 is 2, which gives "a.duk".
    const char* name = kNames[data[0] % kNames.size()];
    files.write(name, std::string(data + 1, data + size));
    files.write("a.frm", Be32(0) + Be32(size / 2) + Be32(0));

    const OwnedSoundDecoder decoder{SoundDecoder_Load(files.dir(), name, 64, 0, 0)};
    // Having no decoder is an accepted answer to malformed bytes.
    if (!decoder)
        return 0;
    // Both rounds use the same decoder, so the second starts wherever the seek to data[0], at most
    // 255, has left it.
    for (const bool looping : {true, false}) {
        decoder->looping = looping;
        SoundDecoder_Decode(decoder.get());
        SoundDecoder_Seek(decoder.get(), data[0]);
    }
    SoundDecoder_DecodeAll(decoder.get());
    SoundDecoder_Rewind(decoder.get());
    SoundDecoder_Decode(decoder.get());
    return 0;
}
