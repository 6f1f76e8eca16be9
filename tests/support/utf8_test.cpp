/*
 * Checks decoding, encoding and counting of UTF-8 characters, with malformed and truncated input
 * beside good text.
 */
#include "support/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Utf8, BadSequencesAreSkippedWithoutLeavingTheText) {
    // A bad sequence decodes to 0, yet the cursor still moves on, so a caller's loop makes
    // progress. It stops at the terminator: "\xE2\x82" consumes two bytes, not three.
    const struct {
        const char* text;
        uint32_t character;
        int consumed;
    } cases[] = {
        {"\xC3\xA9z", 0xE9, 2}, {"\xF0\x9F\x9A\x80", 0x1F680, 4},
        {"\xC0\x80z", 0, 2},    {"\xA9\xA9z", 0, 2},
        {"\xE2\x82", 0, 2},     {"\xE2z", 0, 1},
        {"\xFF\x80z", 0, 2},    {"\xF0", 0, 1},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(Utf8_DecodeChar(cursor), c.character) << c.text;
        EXPECT_EQ(cursor - c.text, c.consumed) << c.text;

        // The copy has no terminator and ends right after the consumed bytes, so the bounded
        // decoder has nothing but its end pointer to stop it.
        const std::vector<char> exact(c.text, c.text + c.consumed);
        cursor = exact.data();
        EXPECT_EQ(Utf8_DecodeCharBounded(cursor, exact.data() + exact.size()), c.character) << c.text;
        EXPECT_EQ(cursor, exact.data() + exact.size()) << c.text;
    }
}

TEST(Utf8, EncodingRoundTripsAndReportsTheRoomItNeeds) {
    // The values sit on both sides of each change in length, such as 0x7FF with two bytes and
    // 0x800 with three. 0x1FFFFF fills all 21 bits that four bytes can carry.
    for (const char32_t character : {0x7F, 0x80, 0x7FF, 0x800, 0x20AC, 0xFFFF, 0x10000, 0x1FFFFF}) {
        char buffer[kMaxUtf8Bytes + 1]{};
        const int size = Utf8_EncodeChar(buffer, kMaxUtf8Bytes, character);
        const char* cursor = buffer;
        EXPECT_TRUE(Utf8_DecodeChar(cursor) == character);
        // With one byte too little room the result is the needed size, negated.
        EXPECT_EQ(Utf8_EncodeChar(buffer, size - 1, character), -size);
    }
}

TEST(Utf8, PositionsCountCharactersNotBytes) {
    const char* text = "a\xC3\xA9\xE2\x82\xACz";
    EXPECT_EQ(Utf8_Length(text), 4U);
    EXPECT_EQ(Utf8_FindChar(text, 'z'), 3);
    EXPECT_EQ(Utf8_FindChar(text, 'q'), -1);
    EXPECT_STREQ(Utf8_Skip(text, 3), "z");
    EXPECT_STREQ(Utf8_Skip(text, 9), "");
    // The first three bytes hold two characters; the third would end at byte 6, so it is dropped
    // whole.
    EXPECT_EQ(Utf8_Truncate(text, 5), "a\xC3\xA9");
}
