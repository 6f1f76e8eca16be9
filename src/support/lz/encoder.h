#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "support/lz/huffman_model.h"
#include "support/lz/match_finder.h"

/// Turns bytes into code bits. It sends a symbol only with a full look-ahead, or when finishing, so the output does not
/// depend on how the input is divided.
class LzEncoder {
public:
    explicit LzEncoder(std::function<void(uint8_t)> codeSink) : sink{std::move(codeSink)} {}

    void put(uint8_t byte);
    /// Sends what is left. At least one byte must have been put.
    void finish();

private:
    void start();
    void sendStep();
    void sendSymbol(int symbol);
    void sendDistance(int distance);
    void send(LzCode code);
    /// The place for the next byte of look-ahead, which is also the oldest of the window.
    [[nodiscard]] int oldest() const { return LzWrap(position + kLzLongestMatch); }

    std::function<void(uint8_t)> sink;
    HuffmanModel model;
    MatchFinder finder;
    LzWindow window = LzInitialWindow();
    int position = kLzFirstPosition;
    int lookAhead = 0;
    int bytesToPass = 0; ///< What is left of the symbol sent last.
    LzMatch match;       ///< At `position`.
    uint64_t unsentBits = 0;
    int unsentCount = 0;
};
