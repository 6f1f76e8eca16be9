/*
 * Connects the string table parsers to the resource index. Each of three type names is installed
 * with a loader that reads a whole file into memory and hands it to the parser of its format.
 * Plain text and binary tables go through LoadContentFile with a callback, while a conversation
 * opens its own files, because its value text names up to three paths. A failure at any step gives
 * a null table.
 */
#include "resources/directories.h"
#include "resources/res_file.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "resources/string_table_formats.h"
#include "support/byte_reader.h"
#include "support/log.h"
#include "support/owned.h"
#include "support/text_scan.h"

namespace {

constexpr const char* kTextTableType = "STRTAB";
constexpr const char* kBinaryTableType = "BINTAB";
constexpr const char* kConversationType = "CONVERSATION";

using OwnedResFile = Owned<ResFile, ResFile_close>;

std::optional<std::string> ReadTableFile(ResFile* file, const char* path) {
    auto contents = ResFile_readAll(file);
    if (!contents)
        LogPrint(LogLevel::Warning, "Warning: Can't read '%s'", path);
    return contents;
}

// The callback is given no path, so the one for the warning comes from CurrentLoadPath. The text
// stays in a local until the parser is done with its views.
StringTable* ReadTextTable(ResFile* file, std::size_t /*length*/) {
    const auto text = ReadTableFile(file, CurrentLoadPath);
    return text ? ParseTextTable(*text) : nullptr;
}

StringTable* LoadRawBinary(ResFile* file, std::size_t /*length*/) {
    const auto bytes = ReadTableFile(file, CurrentLoadPath);
    return bytes ? ParseBinaryTable(AsBytes(*bytes)) : nullptr;
}

StringTable* LoadTextTable(const char* path) {
    return LoadContentFile(path, ReadTextTable);
}

StringTable* LoadBinaryTable(const char* path) {
    return LoadContentFile(path, LoadRawBinary);
}

/// The parts of the value text "phrases:clipDir:timestamps"; the last two are optional.
struct ConversationPaths {
    std::string phrases;
    std::string clipDir;
    std::string timestamps;
};

// "a.txt:clips/:a.ts" gives "a.txt", "clips/" and "a.ts", while "a.txt" alone leaves the other two
// empty. The last part takes all that remains, further colons included.
ConversationPaths SplitConversationPaths(std::string_view text) {
    ConversationPaths paths;
    paths.phrases = TakeUntil(text, ":");
    SkipOne(text);
    paths.clipDir = TakeUntil(text, ":");
    SkipOne(text);
    paths.timestamps = text;
    return paths;
}

void LogConversation(const ConversationPaths& paths, std::size_t length) {
    LogPrint(LogLevel::Info, "\t'%s' -- conversation phrases -- %zu bytes", paths.phrases.c_str(), length);
    if (paths.clipDir.empty())
        LogPrint(LogLevel::Info, "\tNo associated voice clips");
    else
        LogPrint(LogLevel::Info, "\t'%s' -- voice clip directory", paths.clipDir.c_str());
    if (paths.timestamps.empty())
        LogPrint(LogLevel::Info, "\tNo associated timestamp file");
    else
        LogPrint(LogLevel::Info, "\t'%s' -- timestamps", paths.timestamps.c_str());
}

// Timestamps are optional: no path, a file that does not open and one that cannot be read all give
// an empty text, and the conversation loads without them.
std::string ReadTimestampFile(const std::string& path) {
    const OwnedResFile file{path.empty() ? nullptr : ResFile_open(ContentDirHandle, path.c_str(), "rb")};
    return file ? ReadTableFile(file.get(), path.c_str()).value_or("") : "";
}

StringTable* LoadConversation(const char* valueText) {
    const ConversationPaths paths = SplitConversationPaths(valueText);
    // Points into `paths`, which therefore has to stay unchanged until the last use below.
    const char* path = paths.phrases.c_str();
    const OwnedResFile file{ResFile_open(ContentDirHandle, path, "rb")};
    if (!file) {
        LogPrint(LogLevel::Warning, "Warning: Can't open '%s'", path);
        return nullptr;
    }
    // The length is taken before reading, so that an empty file gets its own warning and is not
    // parsed.
    const std::size_t length = ResFile_length(file.get());
    LogConversation(paths, length);
    if (length == 0) {
        LogPrint(LogLevel::Warning, "Warning: Trying to load empty file '%s'.", path);
        return nullptr;
    }
    const auto text = ReadTableFile(file.get(), path);
    // The timestamp text is a temporary that lives until the end of this statement, long enough
    // for the parser's view of it.
    return text ? ParseConversationTable(*text, paths.clipDir, ReadTimestampFile(paths.timestamps)) : nullptr;
}

} // namespace

// Accepts a key of any of the three types, since their loaders all give a StringTable.
StringTable* GetStringTableResource(const char* key) {
    return Res_take<StringTable>(key, {kTextTableType, kBinaryTableType, kConversationType});
}

// Reads a file by name, without a key in the index; the file has to be in the text format.
StringTable* StringTable_LoadFile(vfo_Dir* dir, const char* name) {
    return LoadFileDirectly(dir, name, ReadTextTable);
}

// Has to run before keys of these types are read from an index, because a type that is not
// installed makes a key an unknown one. All three share one destroy function, as they differ only
// in how they are loaded.
void StringTable_RegisterTypes() {
    Res_installObjectType<StringTable, LoadTextTable, StringTable_Destroy>(kTextTableType);
    Res_installObjectType<StringTable, LoadBinaryTable, StringTable_Destroy>(kBinaryTableType);
    Res_installObjectType<StringTable, LoadConversation, StringTable_Destroy>(kConversationType);
}
