#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

/// A copy of the sound that a source has queued, for the oscilloscope. Without a size it keeps nothing.
class ScopeRing {
public:
    ScopeRing() = default;
    explicit ScopeRing(std::size_t size) : bytes(size) {}

    std::size_t size() const { return bytes.size(); }

    void append(std::span<const std::uint8_t> sound) {
        while (!sound.empty() && !bytes.empty()) {
            const std::size_t run = std::min(sound.size(), bytes.size() - written);
            std::copy_n(sound.begin(), run, bytes.data() + written);
            written = (written + run) % bytes.size();
            sound = sound.subspan(run);
        }
    }

    /// Moves past sound that has been played.
    void consume(std::size_t count) {
        if (!bytes.empty())
            audible = (audible + count) % bytes.size();
    }

    /// Counts from the start of the buffer that is being heard. The ring must have a size.
    std::uint8_t operator[](std::size_t offset) const { return bytes[(audible + offset) % bytes.size()]; }

private:
    std::vector<std::uint8_t> bytes;
    std::size_t written = 0;
    std::size_t audible = 0;
};
