/*
 * Rebuilds the bytes one per call, keeping the window and the Huffman model in step with the
 * encoder's. A symbol is a literal or opens a match, which later calls copy out byte by byte.
 * Running dry is noticed only after a byte has been decoded, and that byte is dropped.
 */
#include "support/lz/decoder.h"

std::optional<uint8_t> LzDecoder::get() {
    const uint8_t byte = decodeByte();
    if (exhausted)
        return std::nullopt;
    window[position] = byte;
    position = LzWrap(position + 1);
    return byte;
}

uint8_t LzDecoder::decodeByte() {
    if (matchLeft == 0) {
        const int symbol = model.decode([this] { return takeBit(); });
        model.update(symbol);
        if (symbol < kLzLiteralCount)
            return static_cast<uint8_t>(symbol);
        matchLeft = symbol - kLzLengthToSymbol;
        matchDistance = takeDistance();
    }
    --matchLeft;
    return window[LzWrap(position - matchDistance - 1)];
}

int LzDecoder::takeBit() {
    if (bitsLeft == 0) {
        codeByte = source();
        // The -1 reads as eight one bits, so the code under way still comes to an end and get()
        // then sees the flag.
        exhausted |= codeByte == -1;
        bitsLeft = kLzByteBits;
    }
    return (codeByte >> --bitsLeft) & 1;
}

int LzDecoder::takeDistance() {
    int shorterCodes = 0;
    int index = 0; // Among the codes of the length reached so far.
    for (const int count : kLzDistanceCodeCounts) {
        // The bits 0010 pass over the single 3-bit code and leave index 0, so the upper part is 1.
        index = 2 * index + takeBit();
        if (index < count)
            break;
        index -= count;
        shorterCodes += count;
    }
    int distance = shorterCodes + index;
    for (int i = 0; i < kLzPlainDistanceBits; ++i)
        distance = 2 * distance + takeBit();
    return distance;
}
