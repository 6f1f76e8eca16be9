#pragma once

// The three file formats of string tables. Each parser logs why and gives null for a file that holds no table.

#include <cstdint>
#include <span>
#include <string_view>

struct StringTable;

/// STRTAB: each entry is the lines under a header "#(name)", without the line ends that close it.
StringTable* ParseTextTable(std::string_view text);

/// CONVERSATION: like STRTAB, but a header may go on with the name of a voice clip in `clipDir`. `timestamps` has one
/// line "#(name) times" for each phrase in turn, and may be empty.
StringTable* ParseConversationTable(std::string_view text, std::string_view clipDir, std::string_view timestamps);

/// BINTAB: big-endian words 0xFFFFFFFF, a count, a number of words to skip, the lengths; then the records.
StringTable* ParseBinaryTable(std::span<const std::uint8_t> bytes);
