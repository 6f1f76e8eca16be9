#pragma once

// The pictures of a ".duk" video. Each stands alone: a run of code bytes, every one of which names a few differences
// in a table that comes with the video. They are summed along the rows and down the columns.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

/// Pictures are made of blocks this many pixels wide and high.
inline constexpr int kDukBlockSize = 4;

/// A picture in strips of two rows, so that one addition makes two pixels. A word holds the RGB555 pixel of the upper
/// row in its high half and that of the lower row in its low half.
struct DukPicture {
    std::size_t width = 0;
    std::vector<std::uint32_t> words;

    std::size_t stripCount() const { return words.size() / width; }
    std::span<std::uint32_t> strip(std::size_t index) { return std::span{words}.subspan(index * width, width); }
};

/// The differences that a table's indices stand for.
using DukDeltas = std::array<std::int16_t, 8>;

struct DukCodeTable {
    static constexpr std::size_t kEntryCount = 256;
    static constexpr std::size_t kEntryBytes = 16;
    static constexpr std::size_t kMaxSteps = 7;

    /// A pair of indices, spread over the channels of a word. Its place in the picture says which reading counts.
    struct Step {
        std::uint32_t colour = 0;
        std::uint32_t brightness = 0;
        std::uint32_t toggles = 0; ///< for the spare top bit of both pixels
    };

    struct Entry {
        std::size_t stepCount = 0; ///< 0 for a damaged entry, which is an error only when used
        std::array<Step, kMaxSteps> steps;
    };

    std::array<Entry, kEntryCount> entries;
};

/// False when the bytes of the ".tbl" file are too few.
bool DukCodeTable_Build(DukCodeTable& table, std::span<const std::uint8_t> bytes, const DukDeltas& brightness,
                        const DukDeltas& colour);

/// Decodes the video part of a frame. False when it is too short for the picture or uses a damaged entry.
bool DukPicture_Decode(DukPicture& picture, const DukCodeTable& table, std::span<const std::uint8_t> part);
