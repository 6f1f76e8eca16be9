#include "sound/oscilloscope.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "sound/audio.h"
#include "sound/decoders/decoder.h"
#include "sound/milliseconds.h"
#include "sound/pcm.h"
#include "sound/streams/sources.h"
#include "support/log.h"

namespace {

/// An average peak reaches a quarter of the height from the middle.
constexpr int kHeightsPerPeak = 4;

/// A column stands for one frame of speech at this rate; music goes by faster.
constexpr std::size_t kColumnRate = 11025;
constexpr std::size_t kMusicSpeed = 4;

/// Follows the loudness, so that quiet and loud recordings fill the display alike.
class AveragePeak {
public:
    AveragePeak() { history.fill(kInitialPeak); }

    int value() const { return std::reduce(history.begin(), history.end()) / static_cast<int>(history.size()); }

    void add(int peak) {
        sum += peak;
        if (++count < kPeaksPerEntry)
            return;
        history[oldest] = sum / kPeaksPerEntry;
        oldest = (oldest + 1) % history.size();
        sum = count = 0;
    }

private:
    static constexpr int kInitialPeak = 28000;
    static constexpr int kPeaksPerEntry = 8;
    static constexpr std::size_t kHistoryLength = 16;

    std::array<int, kHistoryLength> history{};
    std::size_t oldest = 0;
    int sum = 0;
    int count = 0;
};

AveragePeak averagePeak;

struct FrameReader {
    const ScopeRing& ring;
    int channels = 0;
    int bytesPerSample = 0;

    std::size_t frameSize() const { return static_cast<std::size_t>(channels * bytesPerSample); }

    /// The sum of the channels, in the 16-bit range each.
    int at(std::size_t frame) const {
        int sum = 0;
        for (std::size_t byte = frame * frameSize(); byte < (frame + 1) * frameSize(); byte += bytesPerSample)
            sum += bytesPerSample == 1 ? PcmFrom8(ring[byte]) * kPcm8To16 : PcmFrom16(ring[byte], ring[byte + 1]);
        return sum;
    }
};

/// How far the buffer being heard has played.
std::size_t FramesHeard(const SoundSource& source, std::size_t frameSize) {
    const long frames = long{TicksSince(source.scopeTime)} * source.sample->decoder->frequency / long{kTicksPerSecond};
    if (frames < 0) {
        LogPrint(LogLevel::Debug, "GraphForegroundStream(): something is messed with timing, delta %ld",
                 frames * static_cast<long>(frameSize));
        return 0;
    }
    const auto heard = static_cast<std::size_t>(frames);
    return heard * frameSize <= source.scopeRing.size() ? heard : 0;
}

/// The caller holds the source's stream mutex.
bool Trace(const SoundSource& source, std::size_t speed, std::span<std::uint8_t> columns, int height) {
    if (!source.streamActive || source.scopeRing.size() == 0)
        return false;
    const SoundDecoder& decoder = *source.sample->decoder;
    FrameReader reader{source.scopeRing};
    if (!audio_GetFormatInfo(decoder.format, reader.channels, reader.bytesPerSample)) {
        LogPrint(LogLevel::Debug, "GraphForegroundStream(): uknown format %u", decoder.format);
        return false;
    }

    constexpr std::int64_t kEnergyUnit = 65536;
    constexpr std::int64_t kSilenceEnergy = 100;
    const std::size_t step = std::max<std::size_t>(1, speed * decoder.frequency / kColumnRate);
    const int divisor = std::max(1, averagePeak.value() / (height / kHeightsPerPeak));
    std::size_t frame = FramesHeard(source, reader.frameSize());
    std::int64_t energy = 0;
    int peak = 0;
    for (std::uint8_t& column : columns) {
        const int value = reader.at(frame);
        column = static_cast<std::uint8_t>(std::clamp(value / divisor + height / 2, 0, height - 1));
        energy += std::int64_t{value} * value / kEnergyUnit;
        peak = std::max(peak, std::abs(value));
        frame += step;
    }
    // Pauses must not count, or the display would turn itself up until it shows the noise.
    if (energy / std::ssize(columns) > kSilenceEnergy)
        averagePeak.add(peak);
    return true;
}

} // namespace

bool GraphForegroundStream(std::uint8_t* columns, int width, int height) {
    if (width <= 0 || height < kHeightsPerPeak)
        return false;
    const std::span out{columns, static_cast<std::size_t>(width)};
    if (speechVolumeScale != 0.0F) {
        const StreamGuard lock{kSpeechSource};
        const SoundSource& speech = SourceAt(kSpeechSource);
        if (speech.sample == nullptr || !speech.sample->decoder->isNull)
            return Trace(speech, 1, out, height);
    }
    const StreamGuard lock{kMusicSource};
    return musicVolumeScale != 0.0F && Trace(SourceAt(kMusicSource), kMusicSpeed, out, height);
}
