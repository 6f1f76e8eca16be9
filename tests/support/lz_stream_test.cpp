/*
 * Pins the packed format of the LZ stream and checks that data survives being packed and expanded.
 * Short inputs are compared byte for byte, long ones by packed size and hash, and others are
 * packed and expanded again with different division of the calls. Two helpers build input that
 * pushes the Huffman tree deep. The later tests drive a stream by hand, from open through read or
 * write to close, to check its counts and how it meets cut input, bad headers and a failing sink.
 */
#include "support/lz_stream.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/fixtures/lz_memory.h"
#include "tests/support/fixtures/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// Appends a copy of earlier bytes, if possible one that does not merely prolong the copy before it.
void AppendMatch(std::string& data, size_t length, size_t previousLength, std::mt19937& random) {
    const std::string window = data.substr(data.size() - std::min<size_t>(data.size(), 4096));
    const std::string previous = data.substr(data.size() - previousLength);
    std::string copy;
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The start lies 16 to 3999 bytes before the end in a full window, so a copy of up to 16
        // bytes is never cut short. The modulus needs more than 16 bytes of data, which the
        // caller's first 100 bytes provide.
        copy = window.substr(window.size() - 16 - random() % (std::min<size_t>(window.size(), 4000) - 16), length);
        // If the window already holds the previous match followed by this first byte, a longer
        // match could swallow both. After 20 tries the last candidate is taken as it is.
        if (window.find(previous + copy[0]) == std::string::npos)
            break;
    }
    data += copy;
}

/// Match lengths as frequent as the Fibonacci numbers stack the Huffman tree so deep that the unused byte values at the
/// end need codes of up to 18 bits.
std::string SkewedData() {
    // The standard fixes the output of this generator, so a constant seed gives the same data on
    // every platform.
    std::mt19937 random{1};
    std::string data;
    while (data.size() < 100)
        data += static_cast<char>(random() % 64);
    int count = 250;
    int nextCount = 375;
    // The counts run 250, 375, 625, 1000 and so on up to 11125 for length 16, each the sum of the
    // two before it.
    for (size_t length = 8, previousLength = 1; length <= 16; ++length) {
        // The exchange passes on the length of the match before and stores the current one, so the
        // first match of a new length still sees the old length.
        for (int i = 0; i < count; ++i)
            AppendMatch(data, length, std::exchange(previousLength, length), random);
        count = std::exchange(nextCount, count + nextCount);
    }
    // The start uses byte values below 64 and the matches only repeat them, so these values appear
    // here for the first time.
    for (int byte = 200; byte < 256; ++byte)
        data += static_cast<char>(byte);
    return data;
}

TEST(LzStream, KnownDataGivesKnownBytes) {
    // The first four bytes hold the unpacked length, lowest byte first: 0x12 is 18 for the last
    // case. There, after the same three bytes that end the "abc" case, the other fifteen
    // characters take three bytes.
    const struct {
        std::string data;
        Bytes packed;
    } cases[] = {
        {"", {0, 0, 0, 0}},
        {"abc", {0x03, 0, 0, 0, 0x45, 0x46, 0x47}},
        {"abcabcabcabcabcabc", {0x12, 0, 0, 0, 0x45, 0x46, 0x47, 0x46, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LzCompress(c.data), c.packed) << c.data;
        EXPECT_EQ(LzExpand(c.packed), c.data);
    }
}

// These wrap the window and rebuild the Huffman tree. A round trip cannot notice a change made on both sides.
TEST(LzStream, LongDataKeepsItsBytes) {
    const struct {
        std::string data;
        size_t size;
        uint32_t hash;
    } cases[] = {
        {SampleText(300000), 79445, 0x9ee73518},
        {NoiseBytes(70000), 70116, 0x60b73ad5},
        {std::string(9000, '\0'), 744, 0xaf6bc4de},
    };
    for (const auto& c : cases) {
        const Bytes packed = LzCompress(c.data);
        uint32_t hash = 0;
        // The sum wraps at 32 bits and depends on the order of the bytes, so swapped bytes show up
        // as well as changed ones.
        for (const uint8_t byte : packed)
            hash = hash * 31 + byte;
        EXPECT_EQ(packed.size(), c.size);
        EXPECT_EQ(hash, c.hash) << c.data.size();
    }
}

TEST(LzStream, DataRoundTripsHoweverItIsDivided) {
    const std::string cases[] = {SampleText(300000), NoiseBytes(70000), std::string(9000, '\0'), SkewedData()};
    for (const std::string& data : cases) {
        const Bytes packed = LzCompress(data);
        // Comparing inside EXPECT_TRUE keeps a failure from printing the long contents; the size
        // is enough to tell which case it was.
        EXPECT_TRUE(LzCompress(data, 7) == packed) << data.size();
        EXPECT_TRUE(LzExpand(packed, data.size()) == data) << data.size();
        EXPECT_TRUE(LzExpand(packed, 5) == data) << data.size();
    }
    EXPECT_LT(LzCompress(cases[0]).size(), cases[0].size() / 2);
}

TEST(LzStream, DataAroundTheLookAheadSizeRoundTrips) {
    for (size_t size = 1; size < 50; ++size) {
        // Runs of one character match themselves from beginning to end, so the end of the data
        // falls inside a match.
        for (const std::string& data : {std::string(size, ' '), std::string(size, '\0'), SampleText(size)})
            EXPECT_EQ(LzExpand(LzCompress(data)), data);
    }
}

TEST(LzStream, CountsWholeItemsAndBytes) {
    Bytes packed;
    LzStream* writer = LzStream_open(LzCursor_intoMemory(packed), LzMode::Write);
    EXPECT_EQ(LzStream_write(SampleText(38).data(), 19, 2, writer), 2U);
    // Closing a writer returns the number of packed bytes, header included, and is done before the
    // size of the memory is looked at.
    const size_t written = LzStream_close(writer);
    EXPECT_EQ(written, packed.size());

    LzStream* reader = LzStream_open(LzCursor_fromMemory(packed), LzMode::Read);
    char items[10][4];
    // The 38 bytes make nine whole items of four. The two left over count neither here nor in the
    // result of the close, which is 36.
    EXPECT_EQ(LzStream_read(items, 4, 10, reader), 9U);
    EXPECT_EQ(LzStream_read(items, 4, 1, reader), 0U);
    EXPECT_EQ(LzStream_close(reader), 36U);
}

TEST(LzStream, AStreamCutAnywhereDeliversOnlyATruePrefix) {
    const std::string data = SampleText(300);
    const Bytes packed = LzCompress(data);
    // Even a stream that lacks just its last byte must deliver less than the whole, and below four
    // bytes there is not even a full header.
    for (size_t kept = 0; kept < packed.size(); ++kept) {
        const std::string delivered = LzExpand(std::span{packed}.first(kept));
        EXPECT_LT(delivered.size(), data.size()) << kept;
        EXPECT_TRUE(data.starts_with(delivered)) << kept;
    }
}

TEST(LzStream, BadHeadersAreRefused) {
    // The first header ends before its fourth byte; the second claims a length of 0xFFFFFFFF.
    for (const Bytes& header : {Bytes{1, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0}})
        EXPECT_EQ(LzStream_open(LzCursor_fromMemory(header), LzMode::Read), nullptr);
}

TEST(LzStream, AFailingSinkIsReported) {
    // The sink takes 100 bytes and refuses every later one. Seeking succeeds without doing
    // anything, so the only failure comes from writeByte.
    const LzCursor sink{.writeByte = [room = 100](uint8_t) mutable { return room-- > 0; },
                        .seekBy = [](int64_t) { return true; }};
    LzStream* writer = LzStream_open(sink, LzMode::Write);
    EXPECT_EQ(LzStream_write(NoiseBytes(500).data(), 500, 1, writer), 0U);
    EXPECT_EQ(LzStream_close(writer), 0U);
}

} // namespace
