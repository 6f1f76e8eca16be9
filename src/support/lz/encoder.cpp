/*
 * Slides a window over the input and sends one symbol for each literal or match. put() first fills
 * the look-ahead; after that each byte moves the window on by one, and a new symbol goes out once
 * the last one is used up. finish() drains the look-ahead and pads the last byte with zeros.
 */
#include "support/lz/encoder.h"

#include <algorithm>

void LzEncoder::put(uint8_t byte) {
    if (lookAhead < kLzLongestMatch) {
        window[position + lookAhead++] = byte;
        if (lookAhead == kLzLongestMatch)
            start();
        return;
    }
    // The oldest string must leave its tree before its first byte is overwritten, since the trees
    // are ordered by what the window holds.
    finder.remove(oldest());
    window[oldest()] = byte;
    if (oldest() < kLzLongestMatch - 1)
        window[kLzWindowSize + oldest()] = byte;
    position = LzWrap(position + 1);
    match = finder.insert(window, position);
    if (--bytesToPass == 0)
        sendStep();
}

void LzEncoder::finish() {
    if (lookAhead < kLzLongestMatch)
        start();
    while (--lookAhead > 0) {
        finder.remove(oldest());
        position = LzWrap(position + 1);
        match = finder.insert(window, position);
        if (--bytesToPass == 0)
            sendStep();
    }
    if (unsentCount > 0)
        send({.bits = 0, .length = kLzByteBits - unsentCount});
}

/// The blanks just before the first byte are entered too, so that leading blanks find a match.
void LzEncoder::start() {
    for (int back = 1; back <= kLzLongestMatch; ++back)
        finder.insert(window, position - back);
    match = finder.insert(window, position);
    sendStep();
}

void LzEncoder::sendStep() {
    // While finishing, a match may run on into bytes behind the input, so its length is cut to
    // what is left.
    bytesToPass = std::min(match.length, lookAhead);
    if (bytesToPass < kLzShortestMatch) {
        bytesToPass = 1;
        sendSymbol(window[position]);
    } else {
        sendSymbol(kLzLengthToSymbol + bytesToPass);
        sendDistance(match.distance);
    }
}

void LzEncoder::sendSymbol(int symbol) {
    send(model.codeOf(symbol));
    model.update(symbol);
}

void LzEncoder::sendDistance(int distance) {
    int upper = distance >> kLzPlainDistanceBits;
    LzCode first;
    // Distance 70 has the upper part 1, which passes over the single 3-bit code and goes out as
    // 0010; the rest follows as 000110.
    for (const int count : kLzDistanceCodeCounts) {
        ++first.length;
        if (upper < count)
            break;
        upper -= count;
        first.bits = (first.bits + count) << 1;
    }
    send({first.bits + upper, first.length});
    send({static_cast<uint32_t>(distance % (1 << kLzPlainDistanceBits)), kLzPlainDistanceBits});
}

void LzEncoder::send(LzCode code) {
    // Bits already sent stay above the unsent ones, and the cast to a byte drops them.
    unsentBits = unsentBits << code.length | code.bits;
    for (unsentCount += code.length; unsentCount >= kLzByteBits; unsentCount -= kLzByteBits)
        sink(static_cast<uint8_t>(unsentBits >> (unsentCount - kLzByteBits)));
}
