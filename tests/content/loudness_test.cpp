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
#include "sound/music.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vfs/whole_file.h"
#include "vtl/game_sound.h"

namespace {

/// What a player hears at the normal volumes, in dB below full scale.
constexpr double kMusicLevel = -20;
constexpr double kMusicLevelTolerance = 4.5;
constexpr double kHighestPeak = -1;
/// Effects that repeat with every key or frame are kept softer; none may sink further below the music.
constexpr double kSoftestEffectUnderMusic = 6;
/// The usual effect must be heard over the music.
constexpr double kMedianEffectOverMusic = 3;

double Decibels(double fraction) {
    return 20 * std::log10(std::max(fraction, 1e-9));
}

double HeardAt(int volume) {
    return Decibels(static_cast<double>(volume) / kMaxVolume);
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
    /// Decodes a file of the content whole; fails the test where it is not 16-bit sound.
    static std::optional<Level> decode(const std::string& path) {
        const OwnedSoundDecoder decoder{SoundDecoder_Load(ContentDirHandle, path.c_str(), kDecoderBufferSize, 0, 0)};
        if (!decoder)
            return std::nullopt;
        const std::size_t bytes = SoundDecoder_DecodeAll(decoder.get());
        const bool stereo = decoder->format == audio_FORMAT_STEREO16;
        if (bytes == 0 || (!stereo && decoder->format != audio_FORMAT_MONO16))
            return std::nullopt;
        const std::span samples{reinterpret_cast<const std::int16_t*>(decoder->buffer.data()),
                                bytes / sizeof(std::int16_t)};
        return Measure(samples, stereo ? 2 : 1, decoder->frequency);
    }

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
    for (const std::string& piece : pieces) {
        const auto level = decode(piece);
        ASSERT_TRUE(level) << piece;
        EXPECT_NEAR(level->rms + gain, kMusicLevel, kMusicLevelTolerance) << piece << ": " << *level;
        EXPECT_LT(level->peak, kHighestPeak) << piece << ": " << *level;
    }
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
