/*
 * Turns a text list of sound files into a table of fully decoded samples, and frees such a table
 * again. An entry holds the bytes of a small struct with the sample pointer in it, so the bank
 * owns the samples and FreeSoundBank destroys them one by one before the table. Loading decodes
 * each file whole into a single audio buffer; freeing first takes the sample off every source that
 * holds it.
 */
#include "sound/sound_bank.h"

#include <cstring>

#include "resources/directories.h"
#include "resources/res_file.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "sound/audio.h"
#include "sound/decoders/decoder.h"
#include "sound/sound_resources.h"
#include "sound/streams/sources.h"
#include "support/log.h"
#include "support/text_scan.h"

namespace {

constexpr std::size_t kMaxBankSounds = 256;

/// The data of a bank's entry.
struct SampleBox {
    StreamSample* sample = nullptr;
};

/// Up to and including the last separator.
std::string DirectoryOf(std::string_view path) {
    // A backslash counts only when there is no slash at all. "fx/ui/list.txt" gives "fx/ui/", and
    // a bare file name gives an empty directory.
    const std::size_t slash = path.rfind('/');
    const std::size_t separator = slash != std::string_view::npos ? slash : path.rfind('\\');
    return std::string{separator != std::string_view::npos ? path.substr(0, separator + 1) : ""};
}

StreamSample* LoadEffect(const std::string& path) {
    LogPrint(LogLevel::Info, "_GetSoundBankData(): loading %s", path.c_str());
    const OwnedSoundDecoder decoder{SoundDecoder_Load(ContentDirHandle, path.c_str(), kDecoderBufferSize, 0, 0)};
    if (!decoder) {
        LogPrint(LogLevel::Warning, "_GetSoundBankData(): couldn't load %s", path.c_str());
        return nullptr;
    }
    const std::size_t size = SoundDecoder_DecodeAll(decoder.get());
    LogPrint(LogLevel::Info, "_GetSoundBankData(): decoded bytes %d", static_cast<int>(size));

    // The sample has no decoder, since the sound is already decoded and the decoder ends with this
    // function. That is why the length is copied over by hand.
    StreamSample* sample = StreamSample_Create(nullptr, 1, nullptr);
    audio_BufferData(sample->buffers.front(), decoder->format, decoder->buffer, decoder->frequency);
    sample->length = decoder->length;
    return sample;
}

void FreeEffect(StreamSample* sample) {
    // The search goes on after a match, because several sources may hold the same sample. Each is
    // handled under its own mutex, and its pointer is cleared so that it does not outlive the
    // sample.
    for (int index = 0; index < kSoundSourceCount; ++index) {
        const StreamGuard lock{index};
        if (SourceAt(index).sample == sample) {
            StopSource(index);
            SourceAt(index).sample = nullptr;
        }
    }
    StreamSample_Destroy(sample);
}

} // namespace

SoundBank* _GetSoundBankData(ResFile* file, std::size_t /*length*/) {
    const std::string directory = DirectoryOf(CurrentLoadPath);
    const std::string list = ResFile_readAll(file).value_or("");

    std::vector<SampleBox> sounds;
    // The limit counts loaded sounds, not lines, so lines that fail use up none of the 256.
    for (std::string_view rest = list; !rest.empty() && sounds.size() < kMaxBankSounds;) {
        const std::string_view line = TakeLine(rest);
        std::string_view words = line;
        // Only the first word of a line is the file name; whatever follows it is ignored. A blank
        // line has no name and is reported as bad.
        const std::string name{TakeToken(words, kWhiteSpace)};
        if (name.empty())
            LogPrint(LogLevel::Warning, "_GetSoundBankData: bad line: '%s'", std::string{line}.c_str());
        else if (StreamSample* sample = LoadEffect(directory + name))
            sounds.push_back({sample});
    }
    // A list without a single usable sound gives null, not an empty bank.
    if (sounds.empty())
        return nullptr;

    SoundBank* bank = StringTable_Alloc(static_cast<std::uint32_t>(sounds.size()));
    for (std::uint32_t i = 0; i < sounds.size(); ++i)
        StringEntry_Set(bank, i, sizeof(SampleBox), &sounds[i]);
    return bank;
}

SoundBank* GetSoundBankResource(const char* key) {
    return Res_take<SoundBank>(key, {kSoundBankResourceType});
}

bool FreeSoundBank(SoundBank* bank) {
    if (bank == nullptr)
        return false;
    for (const StringEntry& entry : bank->entries) {
        if (StreamSample* sample = SoundBank_Sample(&entry))
            FreeEffect(sample);
    }
    return StringTable_Destroy(bank);
}

StreamSample* SoundBank_Sample(const StringEntry* sound) {
    SampleBox box;
    // An entry of another size cannot hold a SampleBox and gives null. The bytes are copied out
    // because they need not be aligned for a pointer.
    if (const auto bytes = StringEntry_Bytes(sound); bytes.size() == sizeof box)
        std::memcpy(&box, bytes.data(), sizeof box);
    return box.sample;
}
