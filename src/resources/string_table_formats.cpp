/*
 * Turns the bytes of a string table file into a StringTable. The two text formats share one path:
 * the text is cut into sections at its "#" headers, and each section becomes the entry of the same
 * index. A conversation also derives a list of voice clips and one of timestamps from the
 * sections, and stores them as further blocks behind the phrases. Sections hold views into the
 * text, so it must outlive them.
 */
#include "resources/string_table_formats.h"

#include "resources/string_table.h"
#include "support/byte_reader.h"
#include "support/log.h"
#include "support/text_scan.h"

namespace {

constexpr std::size_t kMaxTextEntries = 2048;
constexpr std::uint32_t kUncompressedMark = 0xFFFFFFFF;

/// A header and the lines under it.
struct Section {
    std::string_view name;
    std::string_view afterName;
    std::string lines;
};

// Lines before the first header are dropped. A header without a name adds no section, so the lines
// after it go on filling the section before.
std::vector<Section> ReadSections(std::string_view text) {
    std::vector<Section> sections;
    while (!text.empty() && sections.size() < kMaxTextEntries) {
        std::string_view line = TakeLine(text);
        if (line.front() == '#') {
            // There are no comments: whatever follows the "#", even a line end, names an entry.
            SkipOne(line);
            if (const std::string_view name = TakeToken(line, "()"); !name.empty())
                sections.push_back({.name = name, .afterName = line, .lines = {}});
        } else if (!sections.empty()) {
            sections.back().lines += line;
        }
    }
    if (!text.empty())
        LogPrint(LogLevel::Warning, "Warning: String table is cut off at %zu entries.", kMaxTextEntries);
    if (sections.empty())
        LogPrint(LogLevel::Warning, "Warning: String table has no entries.");
    return sections;
}

void SetText(StringTable* table, std::size_t index, std::string_view text) {
    // The closing zero is part of the data, so "abc" is stored as 4 bytes.
    table->entries[index].data = std::string{text} + '\0';
}

StringTable* TableOfSections(const std::vector<Section>& sections, StringTableFlags flags) {
    if (sections.empty())
        return nullptr;
    StringTable* table = StringTable_Alloc(static_cast<std::uint32_t>(sections.size()), flags);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!sections[i].lines.empty())
            SetText(table, i, TrimEnd(sections[i].lines, "\r\n"));
    }
    return table;
}

/// One text for each of the first sections; an empty one stands for none.
using Companions = std::vector<std::string>;

// Gives one text for each section, so that the indexes match. Directory and file name are joined
// as they are: "clips/" and "a.ogg" give "clips/a.ogg".
Companions ReadClips(const std::vector<Section>& sections, std::string_view clipDir) {
    Companions clips;
    for (const Section& section : sections) {
        std::string_view rest = section.afterName;
        const std::string_view file = TakeToken(rest, " \t\r\n)");
        clips.push_back(file.empty() ? std::string{} : std::string{clipDir}.append(file));
    }
    return clips;
}

Companions ReadTimestamps(const std::vector<Section>& sections, std::string_view text) {
    Companions timestamps;
    for (const Section& section : sections) {
        if (text.empty())
            break;
        std::string_view line = TakeLine(text);
        const std::size_t nameAt = line.find(section.name);
        // Lines and sections are paired by position, so after one wrong line no later pair could
        // be relied on; the whole list is dropped.
        if (line.front() != '#' || nameAt == std::string_view::npos) {
            LogPrint(LogLevel::Warning, "Invalid timestamp data for '%s'.  Disabling timestamps",
                     std::string{section.name}.c_str());
            return {};
        }
        // For the name "HI", the line "#(HI) 10,20" has nameAt 2: cutting 4 characters leaves ")
        // 10,20", and the two skips leave "10,20".
        line.remove_prefix(nameAt + section.name.size());
        SkipOne(line);
        SkipAny(line, " \t\r\n");
        timestamps.emplace_back(line);
    }
    return timestamps;
}

bool HasAny(const Companions& texts) {
    return !std::ranges::all_of(texts, &std::string::empty);
}

// With 10 sections, block 1 is entries 10 to 19 and block 2 is entries 20 to 29.
void SetBlock(StringTable* table, std::size_t block, const Companions& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].empty())
            SetText(table, block * table->count + i, texts[i]);
    }
}

StringTable* DamagedBinaryTable() {
    LogPrint(LogLevel::Warning, "Warning: Binary table is damaged.");
    return nullptr;
}

} // namespace

StringTable* ParseTextTable(std::string_view text) {
    return TableOfSections(ReadSections(text), {});
}

StringTable* ParseConversationTable(std::string_view text, std::string_view clipDir, std::string_view timestamps) {
    const std::vector<Section> sections = ReadSections(text);
    const Companions clips = ReadClips(sections, clipDir);
    const Companions times = ReadTimestamps(sections, timestamps);
    // The flags go into the allocation, so both lists have to be read before the table exists.
    StringTable* table = TableOfSections(sections, {.clips = HasAny(clips), .timestamps = HasAny(times)});
    if (table != nullptr) {
        SetBlock(table, 1, clips);
        // Without clips, the timestamps move up into block 1.
        SetBlock(table, table->flags.clips ? 2 : 1, times);
    }
    return table;
}

StringTable* ParseBinaryTable(std::span<const std::uint8_t> bytes) {
    ByteReader in{bytes};
    const std::uint32_t mark = in.u32be();
    if (in.ok() && mark != kUncompressedMark) {
        LogPrint(LogLevel::Warning, "LZ-compressed binary data not supported");
        return nullptr;
    }
    const std::uint32_t count = in.u32be();
    const std::uint32_t skippedWords = in.u32be();
    // With a count of 2 and 1 word to skip, the lengths start at byte 12 and the records at byte
    // 24.
    ByteReader lengths{in.bytes(count * sizeof(std::uint32_t))};
    in.skip(skippedWords * sizeof(std::uint32_t));
    // The count must pass this check before it sizes the table.
    if (!in.ok() || count > kMaxStringTableEntries)
        return DamagedBinaryTable();

    StringTable* table = StringTable_Alloc(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto record = in.bytes(lengths.u32be());
        StringEntry_Set(table, i, record.size(), record.data());
    }
    // The loop does not stop at a record that runs past the end, so the table may be half filled
    // here and has to be freed.
    if (!in.ok()) {
        StringTable_Free(table);
        return DamagedBinaryTable();
    }
    return table;
}
