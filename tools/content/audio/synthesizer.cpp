/*
 * Builds a signal from layers and echoes, and scales signals to 16-bit samples. Synthesize goes
 * through the recipe in order: TakeLayer reads a statement, and AddNote mixes each of its
 * repetitions into the signal, passing an oscillator through filters, drive and envelope. An echo
 * works on what has been mixed so far. ToSamples is a separate last step, so callers can still
 * edit the signal before it is scaled.
 */
#include "audio/synthesizer.h"

#include "syntax.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

using std::numbers::pi;

/// Layers are made at a higher rate and averaged down, which keeps hard-edged waves from aliasing audibly.
constexpr int kOversampling = 4;
constexpr double kLayerRate = kSynthRate * kOversampling;

constexpr double kLongestSeconds = 10;
constexpr double kHighestHertz = 16000;
constexpr double kFadeOutSeconds = 0.004;

enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise };

/// A value that glides through evenly spaced points, in equal ratios, over the length of a layer.
struct Curve {
    // Natural logarithms of the points, so that a straight line between them glides in equal
    // ratios: 400>100 is at 200 halfway.
    std::vector<double> logarithms;

    // An empty curve stands for an option that was not given.
    explicit operator bool() const { return !logarithms.empty(); }

    // Needs at least one point, and progress from 0 to 1. With three points, progress 0.75 is
    // place 1.5, midway between the second and third.
    double at(double progress) const {
        const double place = progress * static_cast<double>(logarithms.size() - 1);
        const auto index = static_cast<size_t>(place);
        // Staying on the last point covers the end of the curve, and makes a single point a
        // constant.
        const double next = logarithms[std::min(index + 1, logarithms.size() - 1)];
        return std::exp(std::lerp(logarithms[index], next, place - static_cast<double>(index)));
    }
};

/// A second oscillator that bends the first.
struct Modulation {
    double rate = 0;
    Curve depth;

    // The unit of cycles is the caller's: vibrato and tremolo pass seconds, so their rate is in
    // hertz, while fm passes cycles of the note, so its rate is a multiple of the pitch.
    double at(double cycles, double progress) const {
        return depth ? std::sin(2 * pi * rate * cycles) * depth.at(progress) : 0;
    }
};

// Times are in seconds. The climb is in semitones from one repetition to the next, and the
// resonance is shared by the three filters.
struct Layer {
    Wave wave;
    Curve pitch;
    double start, length, gain, attack, fall, drive, resonance;
    Curve lowPass, bandPass, highPass;
    Modulation vibrato, tremolo, fm;
    int times;
    double every, climb;
};

/// A two-pole state-variable filter whose cut-off may move freely.
struct Filter {
    double band = 0, low = 0, high = 0;
    double bandMemory = 0, lowMemory = 0;

    // Takes one sample and updates the three outputs. The memories carry over to the next sample,
    // so each note needs filters of its own. Resonance is a divisor and must not be zero;
    // TakeLayer allows 0.1 at the lowest.
    const Filter& feed(double input, double cutOff, double resonance) {
        const double gain = std::tan(pi * cutOff / kLayerRate);
        // The high output is worked out first, from the input and the memories, because band and
        // low follow from it.
        high = (input - (gain + 1 / resonance) * bandMemory - lowMemory) / (1 + gain * (gain + 1 / resonance));
        band = gain * high + bandMemory;
        low = gain * band + lowMemory;
        bandMemory = gain * high + band;
        lowMemory = gain * band + low;
        return *this;
    }
};

struct Oscillator {
    Wave wave;
    std::minstd_rand noise;
    double phase = 0;
    double heldNoise = 0;

    double next(double hertz, double phaseShift) {
        phase += hertz / kLayerRate;
        // Draws a new random value at the start and whenever a cycle ends, so the pitch of noise
        // is how often it changes. This must be tested before the phase is wrapped below.
        if (phase >= 1 || heldNoise == 0)
            heldNoise = 2.0 * static_cast<double>(noise()) / std::minstd_rand::max() - 1;
        phase -= std::floor(phase);
        // The shift is left out of the stored phase, so modulation does not pile up. Subtracting
        // the floor also brings negative shifts into 0 to 1.
        return shape(phase + phaseShift - std::floor(phase + phaseShift));
    }

    // Expects a turn from 0 up to 1. The pulse is high for a quarter and low for the rest, at
    // levels that average zero: 1.5 * 0.25 - 0.5 * 0.75.
    double shape(double turn) const {
        switch (wave) {
        case Wave::Sine:
            return std::sin(2 * pi * turn);
        case Wave::Triangle:
            return 1 - 4 * std::abs(turn - 0.5);
        case Wave::Square:
            return turn < 0.5 ? 1 : -1;
        case Wave::Pulse:
            return turn < 0.25 ? 1.5 : -0.5;
        case Wave::Saw:
            return 2 * turn - 1;
        case Wave::Noise:
            break;
        }
        return heldNoise;
    }
};

// The lower limit keeps the logarithm finite, so no point of a curve can be zero.
Curve ReadCurve(const AudioStatement& statement, const std::optional<std::string>& text) {
    Curve curve;
    for (const std::string& point : text ? Split(*text, ">") : std::vector<std::string>{})
        curve.logarithms.push_back(std::log(statement.number(point, 0.001, kHighestHertz)));
    return curve;
}

Modulation TakeModulation(AudioStatement& statement, const std::string& option) {
    const auto text = statement.take(option);
    if (!text)
        return {};
    // The rate is one number but the depth is a curve: "6/0.1>0.5" deepens over the layer.
    const auto halves = Split(*text, "/");
    if (halves.size() != 2)
        statement.fail(option + " is written rate/depth");
    return {statement.number(halves[0], 0, kHighestHertz), ReadCurve(statement, halves[1])};
}

Wave ReadWave(const AudioStatement& statement) {
    const std::map<std::string, Wave> waves{{"sine", Wave::Sine},     {"triangle", Wave::Triangle},
                                            {"square", Wave::Square}, {"pulse", Wave::Pulse},
                                            {"saw", Wave::Saw},       {"noise", Wave::Noise}};
    const auto found = waves.find(statement.keyword);
    if (found == waves.end())
        statement.fail("there is no wave called '" + statement.keyword + "'");
    return found->second;
}

Layer TakeLayer(AudioStatement& statement) {
    // Pitch and length are the required words; the rest are options with fallbacks.
    return {.wave = ReadWave(statement),
            .pitch = ReadCurve(statement, statement.word(0)),
            .start = statement.takeNumber("start", 0, 0, kLongestSeconds),
            .length = statement.number(statement.word(1), 0.005, kLongestSeconds),
            .gain = statement.takeNumber("gain", 1, 0, 100),
            .attack = statement.takeNumber("attack", 0.002, 0.0001, kLongestSeconds),
            .fall = statement.takeNumber("fall", 2, 0, 100),
            .drive = statement.takeNumber("drive", 0, 0, 100),
            .resonance = statement.takeNumber("q", 0.8, 0.1, 50),
            .lowPass = ReadCurve(statement, statement.take("low")),
            .bandPass = ReadCurve(statement, statement.take("band")),
            .highPass = ReadCurve(statement, statement.take("high")),
            .vibrato = TakeModulation(statement, "vibrato"),
            .tremolo = TakeModulation(statement, "tremolo"),
            .fm = TakeModulation(statement, "fm"),
            .times = static_cast<int>(statement.takeNumber("times", 1, 1, 64)),
            .every = statement.takeNumber("every", 0.1, 0, 1),
            .climb = statement.takeNumber("climb", 0, -24, 24)};
}

double Envelope(const Layer& layer, double seconds, double progress) {
    // The smallest of full level, the rise of the attack and the fade over the last 4
    // milliseconds, which lets the note start and end without a click.
    const double edges = std::min({1.0, seconds / layer.attack, (layer.length - seconds) / kFadeOutSeconds});
    // With a fall of 2, a quarter of the gain is left halfway; with 0 the level holds until the
    // fade.
    return layer.gain * edges * std::pow(1 - progress, layer.fall) * (1 + layer.tremolo.at(seconds, progress));
}

void AddNote(Signal& signal, const Layer& layer, int repetition) {
    // The start counts output samples, whereas the steps below count at the higher layer rate.
    const auto first = static_cast<size_t>((layer.start + layer.every * repetition) * kSynthRate);
    const auto steps = static_cast<size_t>(layer.length * kLayerRate);
    // With a climb of 12, repetition 2 is two octaves up, at four times the pitch.
    const double transposition = std::exp2(layer.climb * repetition / 12);
    // Only ever grows the signal, as longer layers may be in it already. The extra sample holds a
    // last group of fewer than kOversampling steps.
    signal.resize(std::max(signal.size(), first + steps / kOversampling + 1));

    // The seed depends only on the note's place and length, so a recipe gives the same noise each
    // time it is rendered.
    Oscillator oscillator{layer.wave, std::minstd_rand{first + steps}};
    Filter lowPass, bandPass, highPass;
    double cycles = 0;
    for (size_t step = 0; step < steps; ++step) {
        const double seconds = static_cast<double>(step) / kLayerRate;
        const double progress = seconds / layer.length;
        // Vibrato depth is in octaves: 0.5 swings the pitch up and down by six semitones.
        const double hertz = layer.pitch.at(progress) * transposition * std::exp2(layer.vibrato.at(seconds, progress));
        // Counted apart from the oscillator's phase, which wraps: an fm rate of 1.5 would jump at
        // each wrap.
        cycles += hertz / kLayerRate;

        // The fm depth is in radians, and the oscillator wants turns.
        double value = oscillator.next(hertz, layer.fm.at(cycles, progress) / (2 * pi));
        if (layer.lowPass)
            value = lowPass.feed(value, layer.lowPass.at(progress), layer.resonance).low;
        if (layer.bandPass)
            value = bandPass.feed(value, layer.bandPass.at(progress), layer.resonance).band;
        if (layer.highPass)
            value = highPass.feed(value, layer.highPass.at(progress), layer.resonance).high;
        // Comes before the envelope, so the distortion does not thin out as the note fades.
        if (layer.drive > 0)
            value = std::tanh(value * layer.drive);
        // Each output sample gathers kOversampling steps, divided to make an average, on top of
        // the layers already there.
        signal[first + step / kOversampling] += value * Envelope(layer, seconds, progress) / kOversampling;
    }
}

void AddEcho(Signal& signal, const AudioStatement& statement) {
    constexpr double kInaudible = 0.01;
    const auto delay = static_cast<size_t>(statement.number(statement.word(0), 0.001, 1) * kSynthRate);
    const double feedback = statement.number(statement.word(1), kInaudible, 0.9);
    // Counts the repeats that stay above a hundredth: feedback 0.5 gives 6, since 0.5 to the 6th
    // is about 0.016. The lower limit on feedback makes it at least one.
    const auto repeats = static_cast<size_t>(std::log(kInaudible) / std::log(feedback));

    signal.resize(signal.size() + delay * repeats);
    // Going forward, each value read already holds its own echoes, so a single pass yields the
    // whole fading series.
    for (size_t i = delay; i < signal.size(); ++i)
        signal[i] += signal[i - delay] * feedback;
}

/// The root mean square of the loudest tenth of a second: near to how loud a short sound seems.
double Loudness(std::span<const double> signal) {
    constexpr size_t kWindow = kSynthRate / 10;
    double energy = 0, most = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        // A running sum: the newest square enters as the one a window ago leaves. A signal shorter
        // than the window is still divided by the full window, and so counts as quieter.
        energy += signal[i] * signal[i] - (i >= kWindow ? signal[i - kWindow] * signal[i - kWindow] : 0);
        most = std::max(most, energy);
    }
    return std::sqrt(most / kWindow);
}

} // namespace

Signal Synthesize(std::vector<AudioStatement> recipe) {
    Signal signal;
    for (AudioStatement& statement : recipe) {
        if (statement.keyword == "echo") {
            AddEcho(signal, statement);
        } else {
            const Layer layer = TakeLayer(statement);
            for (int repetition = 0; repetition < layer.times; ++repetition)
                AddNote(signal, layer, repetition);
        }
        // Comes after the layer or echo has taken its options, so what is left is unknown.
        statement.refuseOtherOptions();
    }
    return signal;
}

std::vector<int16_t> ToSamples(std::span<const double> signal, double level) {
    constexpr double kHighestPeak = 0.89;
    constexpr double kSilence = 1e-9;
    double peak = kSilence;
    for (const double value : signal)
        peak = std::max(peak, std::abs(value));
    // Aims for the level by loudness, unless that would lift the peak above 0.89. The limit also
    // keeps the rounded values within 16 bits, at about 29163. The tiny kSilence avoids dividing
    // by zero for a silent signal.
    const double scale = std::min(std::pow(10, level / 20) / (Loudness(signal) + kSilence), kHighestPeak / peak);

    std::vector<int16_t> samples(signal.size());
    std::ranges::transform(signal, samples.begin(), [scale](double value) {
        return static_cast<int16_t>(std::lround(value * scale * INT16_MAX));
    });
    return samples;
}
