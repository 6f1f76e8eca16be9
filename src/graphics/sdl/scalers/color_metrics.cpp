/*
 * Fills the three lookup tables by which the scalers judge colours, so that comparing two pixels
 * takes a few reads and additions instead of multiplications. Scale_InitTables derives them all
 * from kYuvWeights, and they hold zeros until it has run.
 */
#include "graphics/sdl/scalers/color_metrics.h"

#include "graphics/sdl/scalers/scalers.h"

Triple<std::array<int, kChannelMax + 1>> Scale_LumaTable;
Triple<Triple<std::array<std::int16_t, 2 * kChannelMax + 1>>> Scale_DiffTable;
std::array<std::uint32_t, 1 << (3 * kYuvIndexBits)> Scale_YuvTable;

namespace {

constexpr int kWeightBits = 15;
// Keeps U and V positive, since a negative one would spill its sign bits over the fields above:
// their range of -63 to 62 becomes 1 to 126.
constexpr int kChromaOffset = 64;

// Shifting one bit less than the weights' scale doubles the result. Rounding goes downwards, so
// weight 9794 turns 1 into 0 but -1 into -1.
constexpr int TwiceWeighted(int value, int weight) {
    return (value * weight) >> (kWeightBits - 1);
}

// 31 widens to 251, not 255: the scalers' thresholds are set against that.
constexpr int WidenField(std::size_t index, int field) {
    const int value = static_cast<int>(index >> (field * kYuvIndexBits)) & ((1 << kYuvIndexBits) - 1);
    return value << 3 | value >> 3;
}

constexpr std::uint32_t YuvEntry(std::size_t index) {
    const Triple<int> rgb{WidenField(index, 2), WidenField(index, 1), WidenField(index, 0)};
    const int y = WeightedSum(kYuvWeights[0], rgb) >> kWeightBits;
    const int u = (WeightedSum(kYuvWeights[1], rgb) >> kWeightBits) + kChromaOffset;
    const int v = (WeightedSum(kYuvWeights[2], rgb) >> kWeightBits) + kChromaOffset;
    return static_cast<std::uint32_t>(y << 16 | u << 8 | v);
}

} // namespace

void Scale_InitTables() {
    for (std::size_t channel = 0; channel < Scale_LumaTable.size(); ++channel) {
        for (int value = 0; value <= kChannelMax; ++value)
            Scale_LumaTable[channel][value] = TwiceWeighted(value, kYuvWeights[0][channel]);
        for (std::size_t component = 0; component < Scale_DiffTable.size(); ++component) {
            for (int difference = -kChannelMax; difference <= kChannelMax; ++difference)
                Scale_DiffTable[component][channel][difference + kChannelMax] =
                    static_cast<std::int16_t>(TwiceWeighted(difference, kYuvWeights[component][channel]));
        }
    }
    for (std::size_t index = 0; index < Scale_YuvTable.size(); ++index)
        Scale_YuvTable[index] = YuvEntry(index);
}
