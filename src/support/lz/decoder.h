#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "support/lz/huffman_model.h"

/// Turns code bits back into bytes. It takes no byte from its source before it needs one.
class LzDecoder {
public:
    /// `codeSource` gives -1 at its end.
    explicit LzDecoder(std::function<int()> codeSource) : source{std::move(codeSource)} {}

    /// Nothing, from then on, once a bit beyond the end of the source was needed.
    std::optional<uint8_t> get();

private:
    int takeBit();
    int takeDistance();
    uint8_t decodeByte();

    std::function<int()> source;
    HuffmanModel model;
    LzWindow window = LzInitialWindow();
    int position = kLzFirstPosition;
    int matchDistance = 0;
    int matchLeft = 0;
    int codeByte = 0;
    int bitsLeft = 0;
    bool exhausted = false;
};
