#include "support/lz_stream.h"

#include <gtest/gtest.h>

#include "tests/support/fixtures/lz_memory.h"
#include "tests/support/fixtures/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// Matches whose lengths grow rarer like the Fibonacci numbers, which stacks the Huffman tree as deep as it can get.
/// Unused byte values are slipped in now and then, to need its longest codes.
std::string SkewedData() {
    std::mt19937 random{1};
    std::string data;
    while (data.size() < 3000)
        data += static_cast<char>(random() % 128);
    for (int step = 1; step <= 128000; ++step) {
        size_t length = 3;
        while (length < 16 && random() % 100 < 58)
            ++length;
        data += data.substr(data.size() - 16 - random() % 2900, length);
        if (step % 1000 == 0)
            data += static_cast<char>(127 + step / 1000);
    }
    return data;
}

TEST(LzStream, KnownDataGivesKnownBytes) {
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

TEST(LzStream, DataRoundTripsHoweverItIsDivided) {
    const std::string cases[] = {SampleText(300000), NoiseBytes(70000), std::string(9000, '\0'), SkewedData()};
    for (const std::string& data : cases) {
        const Bytes packed = LzCompress(data);
        EXPECT_TRUE(LzCompress(data, 7) == packed) << data.size();
        EXPECT_TRUE(LzExpand(packed, data.size()) == data) << data.size();
        EXPECT_TRUE(LzExpand(packed, 5) == data) << data.size();
    }
    EXPECT_LT(LzCompress(cases[0]).size(), cases[0].size() / 2);
}

TEST(LzStream, DataAroundTheLookAheadSizeRoundTrips) {
    for (size_t size = 1; size < 50; ++size) {
        for (const std::string& data : {std::string(size, ' '), std::string(size, '\0'), SampleText(size)})
            EXPECT_EQ(LzExpand(LzCompress(data)), data);
    }
}

TEST(LzStream, CountsWholeItemsAndBytes) {
    Bytes packed;
    LzStream* writer = LzStream_open(LzCursor_intoMemory(packed), LzMode::Write);
    EXPECT_EQ(LzStream_write(SampleText(38).data(), 19, 2, writer), 2U);
    const size_t written = LzStream_close(writer);
    EXPECT_EQ(written, packed.size());

    LzStream* reader = LzStream_open(LzCursor_fromMemory(packed), LzMode::Read);
    char items[10][4];
    EXPECT_EQ(LzStream_read(items, 4, 10, reader), 9U);
    EXPECT_EQ(LzStream_read(items, 4, 1, reader), 0U);
    EXPECT_EQ(LzStream_close(reader), 36U);
}

TEST(LzStream, AStreamCutAnywhereDeliversOnlyATruePrefix) {
    const std::string data = SampleText(300);
    const Bytes packed = LzCompress(data);
    for (size_t kept = 0; kept < packed.size(); ++kept) {
        const std::string delivered = LzExpand(std::span{packed}.first(kept));
        EXPECT_LT(delivered.size(), data.size()) << kept;
        EXPECT_TRUE(data.starts_with(delivered)) << kept;
    }
}

TEST(LzStream, BadHeadersAreRefused) {
    for (const Bytes& header : {Bytes{1, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0}})
        EXPECT_EQ(LzStream_open(LzCursor_fromMemory(header), LzMode::Read), nullptr);
}

TEST(LzStream, AFailingSinkIsReported) {
    const LzCursor sink{.writeByte = [room = 100](uint8_t) mutable { return room-- > 0; },
                        .seekBy = [](int64_t) { return true; }};
    LzStream* writer = LzStream_open(sink, LzMode::Write);
    EXPECT_EQ(LzStream_write(NoiseBytes(500).data(), 500, 1, writer), 0U);
    EXPECT_EQ(LzStream_close(writer), 0U);
}

} // namespace
