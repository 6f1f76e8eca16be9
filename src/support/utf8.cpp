/*
 * Reads, measures, cuts and writes UTF-8 text. The two public decoders share Decode, and the
 * functions that count, search and skip step through a text with them. A 0 stands for the end and
 * for a bad sequence alike, so those loops stop at either. Decoding takes sequences of up to four
 * bytes, while encoding writes up to six.
 */
#include "support/utf8.h"

#include "support/log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr int kLongestDecodedSequence = 4;
constexpr int kBitsPerContinuation = 6;
constexpr uint8_t kContinuationMark = 0x80;
constexpr uint8_t kContinuationPayload = 0x3F;

/// Entry n is the first code point that needs more than n bytes.
constexpr std::array<char32_t, kMaxUtf8Bytes + 1> kFirstBeyond{0,        0x80,      0x800,     0x10000,
                                                               0x200000, 0x4000000, 0x80000000};

int LeadingOnes(char byte) {
    // The cast is needed because std::countl_one takes only unsigned types.
    return std::countl_one(static_cast<uint8_t>(byte));
}

bool IsContinuation(char byte) {
    return LeadingOnes(byte) == 1;
}

/// How many bytes a sequence that starts with this one has; 0 if none can.
int SequenceLength(char lead) {
    const int ones = LeadingOnes(lead);
    if (ones == 0)
        return 1;
    return ones == 1 || ones > kLongestDecodedSequence ? 0 : ones;
}

/// `end` is null for a NUL-terminated text: a NUL is no continuation, so it stops every loop here.
char32_t Decode(const char*& cursor, const char* end) {
    const auto continues = [&] { return cursor != end && IsContinuation(*cursor); };
    const int length = SequenceLength(*cursor);
    const auto lead = static_cast<uint8_t>(*cursor++);
    if (length == 1)
        return lead;

    // Masks the length marks off the lead byte: 0xE2 has three, so 0x0F leaves 2. Adding 0x82 and
    // 0xAC gives 0x82, then 0x20AC.
    char32_t character = lead & (0x7F >> length);
    int taken = 1;
    for (; taken < length && continues(); ++taken)
        character = character << kBitsPerContinuation | (*cursor++ & kContinuationPayload);
    // Refuses a character written longer than it need be: 0xC0 0x80 gives 0, but two bytes start
    // at 0x80. A length of 0 fails the first test, so the index is never negative.
    if (taken == length && character >= kFirstBeyond[length - 1])
        return character;

    LogPrint(LogLevel::Warning, "Warning: Invalid UTF8 sequence.");
    while (continues())
        ++cursor;
    return 0;
}

} // namespace

char32_t Utf8_DecodeChar(const char*& cursor) {
    return Decode(cursor, nullptr);
}

char32_t Utf8_DecodeCharBounded(const char*& cursor, const char* end) {
    // Decode reads the lead byte unchecked, so an empty range has to stop here.
    const int length = cursor < end ? SequenceLength(*cursor) : 0;
    if (length == 0 || length > end - cursor) {
        cursor = end;
        return 0;
    }
    return Decode(cursor, end);
}

size_t Utf8_Length(const char* text) {
    size_t length = 0;
    while (Utf8_DecodeChar(text) != 0)
        ++length;
    return length;
}

size_t Utf8_LengthRange(const char* begin, const char* end) {
    size_t length = 0;
    while (Utf8_DecodeCharBounded(begin, end) != 0)
        ++length;
    return length;
}

int Utf8_FindChar(const char* text, char32_t wanted) {
    for (int index = 0;; ++index) {
        const char32_t character = Utf8_DecodeChar(text);
        // Tested before the end, so a search for 0 finds the terminator: index 2 in "ab".
        if (character == wanted)
            return index;
        if (character == 0)
            return -1;
    }
}

const char* Utf8_Skip(const char* text, size_t count) {
    // The decoder steps past the NUL as well, so `text` follows only after a nonzero character and
    // can stay on the NUL.
    for (const char* next = text; count > 0 && Utf8_DecodeChar(next) != 0; --count)
        text = next;
    return text;
}

std::string_view Utf8_Truncate(std::string_view text, size_t maxBytes) {
    // Steps back while the cut would fall before a continuation byte. With "a" and then 0xE2 0x82
    // 0xAC, a limit of 3 becomes 1.
    while (maxBytes > 0 && maxBytes < text.size() && IsContinuation(text[maxBytes]))
        --maxBytes;
    return text.substr(0, maxBytes);
}

int Utf8_EncodeChar(char* buffer, size_t size, char32_t character) {
    if (character >= kFirstBeyond.back()) {
        LogPrint(LogLevel::Warning, "Warning: Invalid or unsupported unicode char (%lu)",
                 static_cast<unsigned long>(character));
        return 0;
    }

    // The index of the first larger entry is the length: for 0x20AC that is entry 3, 0x10000.
    const auto length = static_cast<int>(std::ranges::upper_bound(kFirstBeyond, character) - kFirstBeyond.begin());
    if (size < static_cast<size_t>(length))
        return -length;

    // Filled from the back, as the lowest six bits go last: 0x20AC gives 0xAC, then 0x82, and
    // leaves 2 for the lead byte.
    for (int i = length - 1; i > 0; --i) {
        buffer[i] = static_cast<char>(kContinuationMark | (character & kContinuationPayload));
        character >>= kBitsPerContinuation;
    }
    // For 3 bytes the shift gives 0x1FE0, whose low byte 0xE0 holds the marks; with the 2 left
    // over it makes 0xE2.
    const unsigned leadingOnes = length == 1 ? 0 : 0xFF00U >> length;
    buffer[0] = static_cast<char>(leadingOnes | character);
    return length;
}

bool IsPrintableChar(char32_t character) {
    constexpr char32_t kNoBreakSpace = 0xA0;
    const bool privateUse = character >= 0xE000 && character <= 0xF8FF;
    return (character >= '!' && character <= '~') || (character > kNoBreakSpace && !privateUse);
}

bool IsPrintableOrSpace(char32_t character) {
    return character == ' ' || IsPrintableChar(character);
}

char32_t CharToUpper(char32_t character) {
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

char* CopyString(char* destination, size_t size, const char* source) {
    if (size == 0)
        return nullptr;
    // Cuts at a byte, even inside a character, which Utf8_Copy does not.
    const size_t length = std::string_view{source}.copy(destination, size - 1);
    std::fill(destination + length, destination + size, '\0');
    return destination;
}

int CompareBytes(const char* a, const char* b) {
    // std::strcmp promises only the sign of its result.
    return std::clamp(std::strcmp(a, b), -1, 1);
}

void Utf8_Copy(std::span<char> buffer, std::string_view text) {
    if (buffer.empty())
        return;
    const size_t copied = Utf8_Truncate(text, buffer.size() - 1).copy(buffer.data(), buffer.size());
    std::ranges::fill(buffer.subspan(copied), '\0');
}
