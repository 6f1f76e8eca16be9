// How loud the built content plays: every piece of music near one level, every effect over it, nothing clipped.
// Each file is decoded as the game decodes it and measured here, so a new piece cannot come in quiet or clipped.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/directories.h"
#include "sound/decoders/decoder.h"
#include "sound/mixer/mixer_state.h"
#include "sound/music.h"
#include "support/owned.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vfs/whole_file.h"
#include "vtl/game_sound.h"

namespace {

/// The level of each file at the normal volumes, in dB below full scale. The mixer plays every source at three
/// quarters of its gain, to leave room for several at once, so the device hears it some 2.5 dB lower.
constexpr double kMusicLevel = -20;
/// No piece plays louder than this above the level, and the middle one lies this near it.
constexpr double kLoudestMusicOver = 1;
constexpr double kMiddleMusicTolerance = 0.5;
/// A piece whose notes all play at full volume already, or whose peaks are near full scale, cannot be raised; it may
/// lie this far under.
constexpr double kQuietestMusicUnder = 4.5;
constexpr double kHighestPeak = -1;
/// Effects that repeat with every key or frame are kept softer; none may sink further below the music.
constexpr double kSoftestEffectUnderMusic = 4;
/// The usual effect must be heard over the music.
constexpr double kMedianEffectOverMusic = 3;
/// Between a file and the device the game changes only the volume and the mixer's headroom: what is heard measures
/// as the file does, that much lower.
constexpr double kPlayedAsMeasured = 0.25;

double Decibels(double fraction) {
    return 20 * std::log10(std::max(fraction, 1e-9));
}

double HeardAt(int volume) {
    return Decibels(static_cast<double>(volume) / kMaxVolume);
}

/// What a volume becomes at the device, through the mixer's headroom.
double PlayedAt(int volume) {
    return HeardAt(volume) + Decibels(kMixerHeadroom);
}

struct Level {
    double rms = 0;     ///< Over the whole file.
    double loudest = 0; ///< The RMS of its loudest tenth of a second: how loud a short sound seems.
    double peak = 0;
};

std::ostream& operator<<(std::ostream& out, const Level& level) {
    return out << "RMS " << level.rms << " dB, loudest tenth " << level.loudest << " dB, peak " << level.peak << " dB";
}

Level Measure(std::span<const std::int16_t> samples, int channels, std::uint32_t frequency) {
    const std::size_t window = frequency / 10 * static_cast<std::size_t>(channels);
    double total = 0, energy = 0, most = 0;
    int peak = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double square = static_cast<double>(samples[i]) * samples[i];
        const double leaving = i >= window ? static_cast<double>(samples[i - window]) * samples[i - window] : 0;
        total += square;
        energy += square - leaving;
        most = std::max(most, energy);
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    const double count = std::max<double>(1, static_cast<double>(samples.size()));
    const double fullScale = INT16_MAX;
    return {.rms = Decibels(std::sqrt(total / count) / fullScale),
            .loudest = Decibels(std::sqrt(most / static_cast<double>(std::min(window, samples.size()))) / fullScale),
            .peak = Decibels(peak / fullScale)};
}

class Loudness : public testing::Test {
protected:
    struct Decoded {
        std::vector<std::int16_t> samples;
        int channels = 0;
        std::uint32_t frequency = 0;

        Level level() const { return Measure(samples, channels, frequency); }
    };

    /// Decodes a file of the content whole; nothing where it is not 16-bit sound.
    static std::optional<Decoded> decodeWhole(const std::string& path) {
        const OwnedSoundDecoder decoder{SoundDecoder_Load(ContentDirHandle, path.c_str(), kDecoderBufferSize, 0, 0)};
        if (!decoder)
            return std::nullopt;
        const std::size_t bytes = SoundDecoder_DecodeAll(decoder.get());
        const bool stereo = decoder->format == audio_FORMAT_STEREO16;
        if (bytes == 0 || (!stereo && decoder->format != audio_FORMAT_MONO16))
            return std::nullopt;
        const auto* first = reinterpret_cast<const std::int16_t*>(decoder->buffer.data());
        return Decoded{.samples{first, first + bytes / sizeof(std::int16_t)},
                       .channels = stereo ? 2 : 1,
                       .frequency = decoder->frequency};
    }

    static std::optional<Level> decode(const std::string& path) {
        const auto decoded = decodeWhole(path);
        return decoded ? std::optional{decoded->level()} : std::nullopt;
    }

    /// What the device is given over so long, measured.
    Level hear(int milliseconds) { return Measure(game.sound.play(milliseconds), 2, HeadlessSound::kFrequency); }

    /// The files of every index line of this type in the base package, each once.
    static std::set<std::string> filesOfType(const std::string& type) {
        std::set<std::string> files;
        std::istringstream lines{vfo_readTextFile(ContentDirHandle, "vtl.rmp").value()};
        const std::string marker = " = " + type + ":";
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(marker);
            if (at != std::string::npos)
                files.insert(line.substr(at + marker.size()));
        }
        return files;
    }

    /// Every sound of every bank; a bank names its sounds from its own folder.
    static std::set<std::string> effectFiles() {
        std::set<std::string> files;
        for (const std::string& bank : filesOfType("SNDRES")) {
            const std::string folder = bank.substr(0, bank.rfind('/') + 1);
            std::istringstream lines{vfo_readTextFile(ContentDirHandle, bank).value()};
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty())
                    files.insert(folder + line);
            }
        }
        return files;
    }

    HeadlessGame game;
};

TEST_F(Loudness, EveryPieceOfMusicPlaysNearOneLevelWithoutClipping) {
    const double gain = HeardAt(kNormalMusicVolume);
    const auto pieces = filesOfType("MUSICRES");
    ASSERT_GE(pieces.size(), 16U);
    std::vector<double> heard;
    for (const std::string& piece : pieces) {
        const auto level = decode(piece);
        ASSERT_TRUE(level) << piece;
        heard.push_back(level->rms + gain);
        EXPECT_LE(heard.back(), kMusicLevel + kLoudestMusicOver) << piece << ": " << *level;
        EXPECT_GE(heard.back(), kMusicLevel - kQuietestMusicUnder) << piece << ": " << *level;
        EXPECT_LT(level->peak, kHighestPeak) << piece << ": " << *level;
    }
    std::ranges::nth_element(heard, heard.begin() + std::ssize(heard) / 2);
    EXPECT_NEAR(heard[heard.size() / 2], kMusicLevel, kMiddleMusicTolerance);
}

TEST_F(Loudness, TheGamePlaysMusicAndEffectsAsLoudAsTheirFilesMeasure) {
    constexpr int kMusicMs = 6000;
    constexpr int kEffectMs = 1500;
    const auto piece = decodeWhole("music/mainmenu.mod");
    const auto effect = decodeWhole("sounds/menu/select.wav");
    ASSERT_TRUE(piece && effect);

    const Owned<Music, FreeMusic> music{GetMusicResource("music.mainmenu")};
    ASSERT_TRUE(music);
    SetMusicVolume(kNormalMusicVolume);
    StartGameMusic(music.get(), false, kBackgroundPriority);
    const Level played = hear(kMusicMs);
    HaltGameMusic();
    const std::size_t heardSamples = std::size_t{2} * HeadlessSound::kFrequency * kMusicMs / 1000;
    const Level opening = Measure(std::span{piece->samples}.first(heardSamples), piece->channels, piece->frequency);
    EXPECT_NEAR(played.rms, opening.rms + PlayedAt(kNormalMusicVolume), kPlayedAsMeasured) << played;
    EXPECT_NEAR(played.peak, opening.peak + PlayedAt(kNormalMusicVolume), kPlayedAsMeasured) << played;

    PlayMenuSoundEffect(MenuSound::Select);
    const Level sounded = hear(kEffectMs);
    EXPECT_NEAR(sounded.loudest, effect->level().loudest + PlayedAt(kEffectVolume), kPlayedAsMeasured) << sounded;
}

TEST_F(Loudness, EveryEffectIsHeardOverTheMusicWithoutClipping) {
    const double gain = HeardAt(kEffectVolume);
    std::vector<double> heard;
    for (const std::string& effect : effectFiles()) {
        const auto level = decode(effect);
        ASSERT_TRUE(level) << effect;
        heard.push_back(level->loudest + gain);
        EXPECT_GE(heard.back(), kMusicLevel - kSoftestEffectUnderMusic) << effect << ": " << *level;
        EXPECT_LT(level->peak, kHighestPeak) << effect << ": " << *level;
    }
    ASSERT_GE(heard.size(), 90U);
    std::ranges::nth_element(heard, heard.begin() + std::ssize(heard) / 2);
    EXPECT_GE(heard[heard.size() / 2], kMusicLevel + kMedianEffectOverMusic);
}

} // namespace
