#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct StringTable;

/// One text or binary record. Every entry knows its table, so one entry leads to all the others.
struct StringEntry {
    std::string data;        ///< A text counts its NUL here; an entry without data is empty.
    std::uint32_t index = 0; ///< The place among all entries of the table.
    StringTable* table = nullptr;
};

/// The blocks of `count` entries that may follow the texts of a table, in this order.
struct StringTableFlags {
    bool clips = false;
    bool timestamps = false;
};

struct StringTable {
    StringTableFlags flags;
    std::uint32_t count = 0; ///< Entries per block.
    std::vector<StringEntry> entries;
};

/// Counts, indices and offsets are taken as 16 bits wide.
inline constexpr std::uint32_t kMaxStringTableEntries = 0xFFFF;

/// A table of entries without data.
StringTable* StringTable_Alloc(std::uint32_t count, StringTableFlags flags = {});
/// Accepts null.
void StringTable_Free(StringTable* table);
/// StringTable_Free that returns true.
bool StringTable_Destroy(StringTable* table);
/// Replaces the data of an entry by a copy of `length` bytes.
void StringEntry_Set(StringTable* table, std::uint32_t index, std::size_t length, const void* source);

/// Null for a null or empty table.
StringEntry* StringTable_First(StringTable* table);

// The functions below give null, 0 or nothing for a null entry.

/// The entry at `index` of the same table, wrapping around.
StringEntry* StringEntry_AtIndex(const StringEntry* entry, int index);
/// The entry `offset` places on or back, wrapping around.
StringEntry* StringEntry_AtOffset(const StringEntry* entry, int offset);
StringTable* StringEntry_Table(const StringEntry* entry);
int StringEntry_TableCount(const StringEntry* entry);
int StringEntry_Index(const StringEntry* entry);

/// The data, which is always followed by a NUL; null for an entry without data.
char* StringEntry_Text(StringEntry* entry);
const char* StringEntry_Text(const StringEntry* entry);
/// The data of a binary record.
std::span<const std::uint8_t> StringEntry_Bytes(const StringEntry* entry);
/// The number of UTF-8 characters of the text.
int StringEntry_CharCount(const StringEntry* entry);
/// The path of the phrase's voice clip, or null.
const char* StringEntry_Clip(const StringEntry* entry);
/// The times of the phrase's subtitle pages, or null.
const char* StringEntry_Timestamps(const StringEntry* entry);

struct vfo_Dir;

/// Loads a STRTAB, BINTAB or CONVERSATION resource; null on failure. The caller owns the table.
StringTable* GetStringTableResource(const char* key);
/// Loads a file in the STRTAB format, outside the index. Null on failure, and while another load runs.
StringTable* StringTable_LoadFile(vfo_Dir* dir, const char* name);
/// Installs STRTAB, BINTAB and CONVERSATION. Res_initIndex calls it.
void StringTable_RegisterTypes();
