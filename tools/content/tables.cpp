#include "tables.h"

#include "syntax.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr size_t kMostEntries = 2047;
constexpr size_t kLongestLine = 1021;
constexpr uint32_t kUncompressedMark = 0xFFFFFFFF;

void BeginEntry(std::vector<std::string>& entries, const std::string& header) {
    const std::string number = header.substr(2, header.find_first_of(" )") - 2);
    const bool numbered = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    const size_t position = numbered ? std::stoul(number) : entries.size();
    if (position < entries.size() || position >= kMostEntries)
        throw std::runtime_error{"the entry " + header + " is out of order, or past the last that a table can hold"};
    entries.resize(position + 1);
}

void AppendBigEndian(std::string& bytes, uint32_t word) {
    for (size_t i = sizeof word; i-- > 0;)
        bytes += static_cast<char>(word >> (i * CHAR_BIT));
}

} // namespace

std::string StringTableText(const std::vector<std::string>& entries) {
    if (entries.empty() || entries.size() > kMostEntries)
        throw std::runtime_error{"a table holds 1 to " + std::to_string(kMostEntries) + " entries"};
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        text += "#(" + std::to_string(i) + ")\n";
        for (const std::string& line : SplitLines(entries[i])) {
            if (line.size() > kLongestLine || line.starts_with('#'))
                throw std::runtime_error{"a line of entry " + std::to_string(i) + " is too long or begins with '#'"};
            text += line + "\n";
        }
    }
    return text;
}

std::string CompileStrings(const std::string& source) {
    std::vector<std::string> entries;
    for (const std::string& line : SplitLines(source)) {
        if (line.starts_with("#("))
            BeginEntry(entries, line);
        else if (line.starts_with('#') || (line.empty() && entries.empty()))
            continue;
        else if (entries.empty())
            throw std::runtime_error{"there is text before the first '#(header)'"};
        else
            entries.back() += line + "\n";
    }
    return StringTableText(entries);
}

std::string BinaryTable(const std::vector<std::string>& entries) {
    std::string table;
    AppendBigEndian(table, kUncompressedMark);
    AppendBigEndian(table, static_cast<uint32_t>(entries.size()));
    AppendBigEndian(table, 0); // words to skip
    for (const std::string& entry : entries)
        AppendBigEndian(table, static_cast<uint32_t>(entry.size()));
    for (const std::string& entry : entries)
        table += entry;
    return table;
}
