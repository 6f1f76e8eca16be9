/*
 * These tests damage small XM and MOD files in memory and expect the module check to refuse them
 * before playback code reads them. The fixture helpers build one valid file per format, and a case
 * overwrites a few header bytes or cuts the end off. The checker returns a null pointer for a
 * sound file and a message otherwise, so the tests compare pointers first and text second. Two
 * further tests go through the decoder itself, to show that accepted files really play and that a
 * refusal reaches the log.
 */
#include "sound/decoders/module_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sound/decoders/decoder.h"
#include "support/byte_reader.h"
#include "tests/sound/fixtures/sound_scene.h"

namespace {

// Overwrites as many bytes as it is given and shifts nothing, so later offsets stay valid while
// offset plus length lies within the file. The file is taken by value, which lets all cases start
// from the same intact original. A zero byte has to be passed as std::string(1, '\0'), because the
// literal "\0" would convert to an empty string and change nothing.
std::string Patched(std::string file, std::size_t offset, const std::string& bytes) {
    return file.replace(offset, bytes.size(), bytes);
}

const char* FlawOf(const std::string& file) {
    return ModuleFileFlaw(AsBytes(file));
}

// Offsets within the instrument header of XmModuleFile.
constexpr std::size_t kXmSamples = kXmInstrument + 27;
constexpr std::size_t kXmKeyMap = kXmInstrument + 33;
// The 96 bytes hold two XM envelopes of twelve points, and a point is two 16-bit words, time
// before value: 2 * 12 * 4. So kXmVolumePoints + 4 is the time of the second volume point, and a
// count of 0x0D, thirteen, is one too many.
constexpr std::size_t kXmVolumePoints = kXmKeyMap + 96;
constexpr std::size_t kXmPointCounts = kXmVolumePoints + 96;
// These marks are single bytes in the order sustain point, loop start, loop end, hence
// kXmVolumeMarks + 1 for the loop that runs backwards.
constexpr std::size_t kXmVolumeMarks = kXmPointCounts + 2;

// Offsets within ModuleFile: the first instrument's length, the song length, the first position, the signature.
constexpr std::size_t kModLength = 42;
constexpr std::size_t kModSongLength = 950;
constexpr std::size_t kModPositions = 952;
constexpr std::size_t kModSignature = 1080;

class ModuleCheck : public testing::Test, protected SoundScene {};

TEST_F(ModuleCheck, WholeModulesPassAndPlay) {
    for (const std::string& file : {XmModuleFile(), ModuleFile(4), ModuleFile(8)}) {
        EXPECT_EQ(FlawOf(file), nullptr);
        // The XM file goes under the .mod name too, so loading must tell the formats apart by
        // content and not by extension.
        content.write("a.mod", file);
        const OwnedSoundDecoder decoder{SoundDecoder_Load(content.dir(), "a.mod", kDecoderBufferSize, 0, 0)};
        // The decoder is dereferenced next, so a failed load has to end the test here.
        ASSERT_TRUE(decoder);
        const Samples samples = SamplesOf(DecodeRest(*decoder));
        // One sample other than zero is enough; a decoder that produced only silence would pass
        // the checks above.
        EXPECT_TRUE(std::ranges::any_of(samples, [](std::int16_t sample) { return sample != 0; }));
    }
}

TEST_F(ModuleCheck, DamagedModulesAreRefusedBeforeTheLibrarySeesThem) {
    const std::string xm = XmModuleFile();
    // MOD numbers are big-endian and count 16-bit words, unlike the little-endian XM fields. A
    // sample length of Be16(0x100) therefore claims 512 bytes. The cut at 1200 leaves 116 bytes
    // after the 1084-byte header, where a four-channel pattern needs 64 * 4 * 4 = 1024.
    const std::string mod = ModuleFile(4);
    // Several values sit one step past a limit, such as 257 positions, 33 channels or volume 0x41,
    // which is 65. Others would slip through a sum that wraps at 32 bits: 60 + 0xFFFFFFF0 becomes
    // 44, which looks like a place inside the file.
    const struct {
        const char* what;
        std::string file;
        // Part of the expected message. An unknown signature, like an empty file, is reported as a
        // foreign format and not as damage.
        const char* flaw;
    } cases[] = {
        {"xm cut in its header", xm.substr(0, 100), "damaged"},
        {"xm cut in its pattern", xm.substr(0, kXmPattern + 12), "damaged"},
        {"xm cut in its instrument", xm.substr(0, kXmInstrument + 200), "damaged"},
        {"xm cut in its sample", xm.substr(0, xm.size() - 1), "damaged"},
        {"xm of an older version", Patched(xm, 58, Le16(0x0102)), "damaged"},
        {"xm header past the end", Patched(xm, 60, Le32(0xFFFFFFF0)), "damaged"},
        {"xm without positions", Patched(xm, 64, Le16(0)), "damaged"},
        {"xm with too many positions", Patched(xm, 64, Le16(257)), "damaged"},
        {"xm restarting past its end", Patched(xm, 66, Le16(1)), "damaged"},
        {"xm without channels", Patched(xm, 68, Le16(0)), "damaged"},
        {"xm with too many channels", Patched(xm, 68, Le16(33)), "damaged"},
        {"xm with too many patterns", Patched(xm, 70, Le16(257)), "damaged"},
        {"xm with more patterns than there are", Patched(xm, 70, Le16(2)), "damaged"},
        {"xm with too many instruments", Patched(xm, 72, Le16(129)), "damaged"},
        {"xm playing a missing pattern", Patched(xm, 80, "\x05"), "damaged"},
        {"pattern header past the end", Patched(xm, kXmPattern, Le32(0x7FFFFFFF)), "damaged"},
        {"pattern header too short", Patched(xm, kXmPattern, Le32(4)), "damaged"},
        {"pattern without rows", Patched(xm, kXmPattern + 5, Le16(0)), "damaged"},
        {"pattern with too many rows", Patched(xm, kXmPattern + 5, Le16(257)), "damaged"},
        {"pattern data past the end", Patched(xm, kXmPattern + 7, Le16(0xFFFF)), "damaged"},
        {"pattern data ending in a cell", Patched(xm, kXmPattern + 7, Le16(3)), "damaged"},
        {"pattern with more cells than rows", Patched(xm, kXmPattern + 5, Le16(1)), "damaged"},
        {"note past the last", Patched(xm, kXmPattern + 9, "\x62"), "damaged"},
        {"instrument header past the end", Patched(xm, kXmInstrument, Le32(0x7FFFFFFF)), "damaged"},
        {"instrument header too short", Patched(xm, kXmInstrument, Le32(100)), "damaged"},
        {"instrument with too many samples", Patched(xm, kXmSamples, Le16(17)), "damaged"},
        {"sample header too short", Patched(xm, kXmSamples + 2, Le32(10)), "damaged"},
        {"note playing a missing sample", Patched(xm, kXmKeyMap + 40, "\x01"), "damaged"},
        {"envelope with too many points", Patched(xm, kXmPointCounts, "\x0D"), "damaged"},
        {"envelope on without points", Patched(xm, kXmPointCounts, std::string(1, '\0')), "damaged"},
        {"envelope sustained past its points", Patched(xm, kXmVolumeMarks, "\x03"), "damaged"},
        {"envelope looping backwards", Patched(xm, kXmVolumeMarks + 1, "\x02"), "damaged"},
        {"envelope going back in time", Patched(xm, kXmVolumePoints + 4, Le16(0)), "damaged"},
        {"sample past the end", Patched(xm, kXmSampleHeader, Le32(0x10000)), "damaged"},
        {"loop past the sample", Patched(xm, kXmSampleHeader + 8, Le32(66)), "damaged"},
        {"loop starting past the sample", Patched(xm, kXmSampleHeader + 4, Le32(0xFFFFFFFE)), "damaged"},
        {"16-bit sample of odd length", Patched(xm, kXmSampleHeader, Le32(63)), "damaged"},
        {"sample of both loop kinds", Patched(xm, kXmSampleHeader + 14, "\x13"), "damaged"},
        {"mod cut in its pattern", mod.substr(0, 1200), "damaged"},
        {"mod cut in its sample", mod.substr(0, mod.size() - 1), "damaged"},
        {"mod sample past the end", Patched(mod, kModLength, Be16(0x100)), "damaged"},
        {"mod fine tuning out of range", Patched(mod, kModLength + 2, "\x10"), "damaged"},
        {"mod volume out of range", Patched(mod, kModLength + 3, "\x41"), "damaged"},
        {"mod loop past the sample", Patched(mod, kModLength + 4, Be16(1)), "damaged"},
        {"mod without positions", Patched(mod, kModSongLength, std::string(1, '\0')), "damaged"},
        {"mod with too many positions", Patched(mod, kModSongLength, "\x81"), "damaged"},
        {"mod with too many patterns", Patched(mod, kModPositions + 100, "\xC8"), "damaged"},
        {"mod with an odd number of channels", Patched(mod, kModSignature, "3CHN"), "only XM and MOD"},
        {"mod with too many channels", Patched(mod, kModSignature, "34CH"), "only XM and MOD"},
        {"another format", Patched(mod, kModSignature, "ABCD"), "only XM and MOD"},
        {"nothing", "", "only XM and MOD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* flaw = FlawOf(c.file);
        // A string_view must not be built from a null pointer, so an accepted file stops the whole
        // test here, and the trace above tells which case it was.
        ASSERT_NE(flaw, nullptr);
        EXPECT_NE(std::string_view{flaw}.find(c.flaw), std::string_view::npos) << flaw;
    }
}

TEST_F(ModuleCheck, TheDecoderSaysWhyItRefusesAModule) {
    // The same damage as the "sample past the end" case, now met by way of a file.
    content.write("a.mod", Patched(XmModuleFile(), kXmSampleHeader, Le32(0x10000)));
    LogCapture said;
    EXPECT_FALSE(OwnedSoundDecoder{SoundDecoder_Load(content.dir(), "a.mod", kDecoderBufferSize, 0, 0)});
    EXPECT_TRUE(said.contains("moda_Open(): could not load a.mod: the module is damaged")) << said.text();
}

} // namespace
