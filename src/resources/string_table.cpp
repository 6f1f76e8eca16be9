/*
 * Holds tables of texts or binary records, with optional blocks of clips and timestamps behind
 * them in the same vector. A table is allocated at its final size, filled through StringEntry_Set
 * and then read from any entry, since each one knows its index and its table. Because of these
 * back pointers a table must stay at its address and is passed around by pointer.
 */
#include "resources/string_table.h"

#include "support/byte_reader.h"
#include "support/utf8.h"

namespace {

/// The text of the entry that stands `block` blocks after `entry`.
const char* CompanionText(const StringEntry& entry, std::size_t block) {
    const StringTable& table = *entry.table;
    // With 10 entries per block, entry 3 has its companion of block 2 at 23. Starting from an
    // entry that is itself a companion can lead past the end, which gives null.
    const std::size_t place = block * table.count + entry.index;
    return place < table.entries.size() ? StringEntry_Text(&table.entries[place]) : nullptr;
}

} // namespace

StringTable* StringTable_Alloc(std::uint32_t count, StringTableFlags flags) {
    const std::size_t blocks = 1 + (flags.clips ? 1 : 0) + (flags.timestamps ? 1 : 0);
    auto* table = new StringTable{.flags = flags, .count = count, .entries = std::vector<StringEntry>(blocks * count)};
    std::uint32_t index = 0;
    for (StringEntry& entry : table->entries) {
        entry.index = index++;
        entry.table = table;
    }
    return table;
}

void StringTable_Free(StringTable* table) {
    delete table;
}

bool StringTable_Destroy(StringTable* table) {
    StringTable_Free(table);
    return true;
}

// For a text, `length` must include the NUL. `index` counts through all blocks, so with 10 texts
// the first companion is 10, and it must lie inside the table. With length 0 `source` is not read.
void StringEntry_Set(StringTable* table, std::uint32_t index, std::size_t length, const void* source) {
    table->entries[index].data = length != 0 ? std::string{static_cast<const char*>(source), length} : std::string{};
}

StringEntry* StringTable_First(StringTable* table) {
    return table != nullptr && table->count != 0 ? table->entries.data() : nullptr;
}

StringEntry* StringEntry_AtIndex(const StringEntry* entry, int index) {
    const int count = StringEntry_TableCount(entry);
    // A negative index does not count from the end: -1 becomes 65535, which in a table of 10 is
    // entry 5. StringEntry_AtOffset is the way to go back.
    return count != 0 ? &entry->table->entries[static_cast<std::uint16_t>(index) % count] : nullptr;
}

StringEntry* StringEntry_AtOffset(const StringEntry* entry, int offset) {
    const int count = StringEntry_TableCount(entry);
    if (count == 0)
        return nullptr;
    // Adding `count` keeps the sum from going negative: in a table of 5, offset -3 gives 2, and
    // from entry 1 that leads to entry 3.
    const int forward = static_cast<std::int16_t>(offset) % count + count;
    return &entry->table->entries[(StringEntry_Index(entry) + forward) % count];
}

StringTable* StringEntry_Table(const StringEntry* entry) {
    return entry != nullptr ? entry->table : nullptr;
}

int StringEntry_TableCount(const StringEntry* entry) {
    const StringTable* table = StringEntry_Table(entry);
    // A count beyond kMaxStringTableEntries would wrap: 65536 becomes 0, and the table would look
    // empty.
    return table != nullptr ? static_cast<std::uint16_t>(table->count) : 0;
}

int StringEntry_Index(const StringEntry* entry) {
    return entry != nullptr ? static_cast<std::uint16_t>(entry->index) : 0;
}

char* StringEntry_Text(StringEntry* entry) {
    return entry != nullptr && !entry->data.empty() ? entry->data.data() : nullptr;
}

const char* StringEntry_Text(const StringEntry* entry) {
    return StringEntry_Text(const_cast<StringEntry*>(entry));
}

std::span<const std::uint8_t> StringEntry_Bytes(const StringEntry* entry) {
    return AsBytes(entry != nullptr ? entry->data : std::string_view{});
}

int StringEntry_CharCount(const StringEntry* entry) {
    const char* text = StringEntry_Text(entry);
    return text != nullptr ? static_cast<int>(Utf8_Length(text)) : 0;
}

const char* StringEntry_Clip(const StringEntry* entry) {
    const StringTable* table = StringEntry_Table(entry);
    return table != nullptr && table->flags.clips ? CompanionText(*entry, 1) : nullptr;
}

const char* StringEntry_Timestamps(const StringEntry* entry) {
    const StringTable* table = StringEntry_Table(entry);
    // Timestamps stand in block 2 behind the clips, or in block 1 when there are none.
    return table != nullptr && table->flags.timestamps ? CompanionText(*entry, table->flags.clips ? 2 : 1) : nullptr;
}
