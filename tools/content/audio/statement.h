#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One line of a sound recipe or a score: a keyword, plain words, and options written name=value.
struct AudioStatement {
    int line = 0;
    std::string keyword;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;

    /// Throws std::runtime_error, naming the line.
    [[noreturn]] void fail(const std::string& problem) const;

    const std::string& word(size_t index) const;
    double number(std::string_view text, double lowest, double highest) const;

    // Options are taken out as they are read, so that any left over can be refused.
    std::optional<std::string> take(const std::string& option);
    double takeNumber(const std::string& option, double fallback, double lowest, double highest);
    void refuseOtherOptions() const;
};

/// Skips blank lines and comments, which run from a word that starts with '#' to the end of the line.
std::vector<AudioStatement> ReadAudioStatements(std::string_view source);
