// The three formats of string tables: any bytes give no table, or one whose entries can all be read.

#include "resources/string_table.h"
#include "resources/string_table_formats.h"
#include "support/text_scan.h"

namespace {

void ReadAndFree(StringTable* table) {
    const StringEntry* entry = StringTable_First(table);
    for (int left = StringEntry_TableCount(entry); left > 0; --left) {
        StringEntry_CharCount(entry);
        StringEntry_Clip(entry);
        StringEntry_Timestamps(entry);
        entry = StringEntry_AtOffset(entry, -1);
    }
    StringTable_Free(table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAndFree(ParseBinaryTable({data, size}));

    std::string_view text{reinterpret_cast<const char*>(data), size};
    ReadAndFree(ParseTextTable(text));
    const std::string_view phrases = TakeToken(text, "|");
    ReadAndFree(ParseConversationTable(phrases, "clips/", text));
    return 0;
}
