/*
 * Turns code bytes into RGB555 pixels, two rows at a time, by adding up prepared 32-bit steps.
 * DukCodeTable_Build works out the steps of each code once per video; DukPicture_Decode then lets
 * a StepReader hand them out in order while StripWriters add them to the strip above. Colour and
 * brightness steps come from the same table entries, and the reader's place in the picture decides
 * which field is used. Strips must therefore be decoded from the top, and a single misread step
 * shifts the meaning of those after it.
 */
#include "video/duk_picture.h"

#include <algorithm>

#include "support/byte_reader.h"

namespace {

constexpr std::size_t kPartHeaderSize = 16;

/// Pictures of this type have a colour step in every strip; all others share one between two strips.
constexpr std::uint16_t kFineColourType = 0x0300;

constexpr int kUpperPixel = 16;

// For colour, a is the red difference and b the blue one, the same for both pixels; for
// brightness, a belongs to the upper pixel and b to the lower, the same for each channel.
// Brightness differences 6 and 2 are halved to 3 and 1, and give 0x0C630421: 3 in each upper
// channel, 1 in each lower one. The lowest bit, lost in that halving, becomes the toggle: an odd a
// gives 0x80000000, an odd b 0x8000.
DukCodeTable::Step MakeStep(std::size_t a, std::size_t b, const DukDeltas& brightness, const DukDeltas& colour) {
    constexpr int kRedShift = 10;
    constexpr int kSpareBit = 15;
    constexpr std::uint32_t kEveryChannel = 0x842; // twice over, like the next
    constexpr std::uint32_t kBothPixels = 0x20002;

    const auto word = [](int value) { return static_cast<std::uint32_t>(value); };
    // Halving with sign makes the top bit repeat the one below, which the format relies on.
    const auto halve = [&](std::uint32_t doubled) { return word(static_cast<std::int32_t>(doubled) >> 1); };
    return {
        .colour = halve(((word(colour[a]) << kRedShift) + word(colour[b])) * kBothPixels),
        .brightness = halve(((word(brightness[a] >> 1) << kUpperPixel) + word(brightness[b] >> 1)) * kEveryChannel),
        .toggles = (word(brightness[b] & 1) - (word(brightness[a] & 1) << kUpperPixel)) << kSpareBit,
    };
}

/// Hands out the steps that the code bytes name. After a failure it gives empty steps, and ok() is false.
class StepReader {
public:
    StepReader(const DukCodeTable& codeTable, std::span<const std::uint8_t> codeBytes)
        : table(codeTable), codes(codeBytes) {}

    bool ok() const { return !failed; }

    const DukCodeTable::Step& take() {
        static constexpr DukCodeTable::Step kNothing;
        if (steps.empty()) {
            const DukCodeTable::Entry& entry = table.entries[codes.u8()];
            // Steps left over stay for the next call, so one code may span two blocks or even two
            // strips.
            steps = std::span{entry.steps}.first(entry.stepCount);
            // Once set, this stays set. The decoding loops look at it between strips, not at each
            // step.
            failed = failed || !codes.ok() || steps.empty();
            if (steps.empty())
                return kNothing;
        }
        const DukCodeTable::Step& step = steps.front();
        steps = steps.subspan(1);
        return step;
    }

private:
    const DukCodeTable& table;
    ByteReader codes;
    std::span<const DukCodeTable::Step> steps;
    bool failed = false;
};

/// A strip on its way from left to right: each word is the one above plus all the steps so far.
class StripWriter {
public:
    StripWriter(DukPicture& picture, std::size_t index)
        : words(picture.strip(index)), above(index > 0 ? picture.strip(index - 1) : std::span<std::uint32_t>{}) {}

    // Tests for equality, so the width must be a multiple of kDukBlockSize, or writeBlock would
    // run past the strip.
    bool full() const { return column == words.size(); }
    void addColour(StepReader& steps) { sum += steps.take().colour; }

    void writeBlock(StepReader& steps, bool withToggles) {
        for (int i = 0; i < kDukBlockSize; ++i, ++column) {
            const DukCodeTable::Step& step = steps.take();
            // Differences can be negative, so the sums rely on unsigned wrapping. The sum runs on
            // from block to block and starts at 0 in each strip.
            sum += step.brightness;
            toggles ^= withToggles ? step.toggles : 0;
            words[column] = ((above.empty() ? 0 : above[column]) + sum) ^ toggles;
        }
    }

private:
    std::span<std::uint32_t> words;
    std::span<const std::uint32_t> above;
    std::size_t column = 0;
    std::uint32_t sum = 0;
    std::uint32_t toggles = 0;
};

void DecodeFineColour(DukPicture& picture, StepReader& steps) {
    for (std::size_t index = 0; index < picture.stripCount() && steps.ok(); ++index) {
        for (StripWriter strip{picture, index}; !strip.full();) {
            strip.addColour(steps);
            strip.writeBlock(steps, /*withToggles=*/false);
        }
    }
}

void DecodeCoarseColour(DukPicture& picture, StepReader& steps) {
    for (std::size_t index = 0; index < picture.stripCount() && steps.ok(); index += 2) {
        // The upper block is written first because the lower one adds to it. That also carries the
        // colour step down, so a block of 4 by 4 pixels takes 1 + 4 + 4 steps. The strip count
        // must be even.
        for (StripWriter upper{picture, index}, lower{picture, index + 1}; !upper.full();) {
            upper.addColour(steps);
            upper.writeBlock(steps, /*withToggles=*/true);
            lower.writeBlock(steps, /*withToggles=*/true);
        }
    }
}

} // namespace

bool DukCodeTable_Build(DukCodeTable& table, std::span<const std::uint8_t> bytes, const DukDeltas& brightness,
                        const DukDeltas& colour) {
    ByteReader file{bytes};
    for (DukCodeTable::Entry& entry : table.entries) {
        ByteReader in{file.bytes(DukCodeTable::kEntryBytes)};
        // The first byte counts the indices, and an odd count is rounded down: 5 gives 4 indices,
        // hence 2 steps. At most 15 bytes can follow it, so no more than kMaxSteps pairs fit.
        const auto indices = in.bytes(std::size_t{in.u8()} / 2 * 2);
        const bool sound = std::ranges::all_of(indices, [&](std::size_t index) { return index < colour.size(); });
        entry.stepCount = sound ? indices.size() / 2 : 0;
        for (std::size_t i = 0; i < entry.stepCount; ++i)
            entry.steps[i] = MakeStep(indices[2 * i], indices[2 * i + 1], brightness, colour);
    }
    return file.ok();
}

bool DukPicture_Decode(DukPicture& picture, const DukCodeTable& table, std::span<const std::uint8_t> part) {
    if (part.size() < kPartHeaderSize)
        return false;
    StepReader steps{table, part.subspan(kPartHeaderSize)};
    if (ByteReader{part}.u16be() == kFineColourType)
        DecodeFineColour(picture, steps);
    else
        DecodeCoarseColour(picture, steps);
    return steps.ok();
}
