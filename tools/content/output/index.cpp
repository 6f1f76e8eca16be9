/*
 * Checks and writes the index that maps keys to "type:path" values, and builds and compares the
 * digests of what network peers must share. The check should come before the digest, which reads
 * the sound banks out of the made files.
 */
#include "output/index.h"

#include "syntax.h"

#include <algorithm>
#include <set>

namespace {

struct TypedValue {
    std::string type;
    std::string path;
};

TypedValue ValueOf(const IndexEntry& entry) {
    const Words parts = Split(entry.value, ":");
    return {parts[0], parts[1]};
}

bool NamesFile(const std::string& type) {
    return type.ends_with("RES") || type.ends_with("TAB") || type == "CONVERSATION";
}

// A path may also name a folder. The first file sorting at or after "a/b/" lies in that folder if
// the folder has any file at all.
void RequireMade(const Files& files, const std::string& path, const std::string& where) {
    const auto inFolder = files.lower_bound(path + "/");
    if (!files.contains(path) && (inFolder == files.end() || !inFolder->first.starts_with(path + "/")))
        throw SourceError{where, "no source makes '" + path + "'"};
}

Words SoundsOfBank(const Files& files, const std::string& bank) {
    Words sounds;
    // The first word of a line is a sound's path relative to the bank; blank lines count for
    // nothing.
    for (const std::string& line : SplitLines(SourceText(files, bank)))
        if (const Words words = SplitAtBlanks(line); !words.empty())
            sounds.push_back(ResolvePath(bank, words[0]));
    return sounds;
}

} // namespace

void CheckReferences(const Index& index, const Files& files) {
    for (const auto& [key, entry] : index) {
        const auto [type, path] = ValueOf(entry);
        // Comes before the bank is read below, so a missing bank is reported at the entry that
        // names it.
        if (NamesFile(type))
            RequireMade(files, path, entry.where);
        if (type == "SNDRES")
            for (const std::string& sound : SoundsOfBank(files, path))
                RequireMade(files, sound, path);
    }
}

Files IndexFiles(const Index& index) {
    Files files;
    for (const auto& [key, entry] : index) {
        const Words folders = Split(entry.where, "/");
        const bool inAddon = folders.size() > 2 && folders[0] == "addons";
        // Keys from "addons/x/keys" go to "addons/x/index.rmp", while a file directly in "addons"
        // has too few parts and counts as base content.
        files[inAddon ? "addons/" + folders[1] + "/index.rmp" : "vtl.rmp"] += key + " = " + entry.value + "\n";
    }
    return files;
}

std::string BattleDigest(const Index& index, const Product& product) {
    Words lines = SplitLines(product.digest);
    for (const auto& [key, entry] : index)
        if (const auto value = ValueOf(entry); value.type == "SNDRES")
            lines.push_back(key + " " + std::to_string(SoundsOfBank(product.files, value.path).size()));
    // DigestDifferences relies on this order, as the set difference needs both sides sorted.
    std::ranges::sort(lines);
    std::string digest;
    for (const std::string& line : lines)
        digest += line + "\n";
    return digest;
}

std::vector<std::string> DigestDifferences(std::string_view a, std::string_view b) {
    Words changed;
    std::ranges::set_symmetric_difference(SplitLines(a), SplitLines(b), std::back_inserter(changed));
    std::set<std::string> keys;
    // A changed line turns up once from each side, and the set makes one key of the two: "a 4"
    // against "a 5" gives "a".
    for (const std::string& line : changed)
        keys.insert(line.substr(0, line.find(' ')));
    return {keys.begin(), keys.end()};
}
