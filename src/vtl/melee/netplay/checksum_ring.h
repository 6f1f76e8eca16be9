#pragma once

#include <cstdint>
#include <vector>

/// The checksums of the frames around the current one. An entry holds whatever was stored in it last, at first 0.
class ChecksumRing {
public:
    /// Holds nothing, as between battles.
    ChecksumRing() = default;
    ChecksumRing(std::uint32_t inputDelay, std::uint32_t interval)
        : entries_((interval + 2 * inputDelay + 1) / interval), interval_{interval} {}

    void store(std::uint32_t frame, std::uint32_t checksum) {
        if (!entries_.empty())
            entries_[indexOf(frame)] = checksum;
    }
    std::uint32_t at(std::uint32_t frame) const { return entries_.empty() ? 0 : entries_[indexOf(frame)]; }

private:
    std::size_t indexOf(std::uint32_t frame) const { return frame / interval_ % entries_.size(); }

    std::vector<std::uint32_t> entries_;
    std::uint32_t interval_ = 1;
};
