/*
 * Splits source text into statements and gives their readers checked access to the parts. Each
 * statement remembers its line, so that a mistake found much later can still name it. Readers take
 * the options they know and then call refuseOtherOptions, which catches the misspelt ones.
 */
#include "audio/statement.h"

#include "syntax.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

void AudioStatement::fail(const std::string& problem) const {
    throw std::runtime_error("line " + std::to_string(line) + ": " + problem);
}

const std::string& AudioStatement::word(size_t index) const {
    if (index >= words.size())
        fail("something is missing after '" + keyword + "'");
    return words[index];
}

double AudioStatement::number(std::string_view text, double lowest, double highest) const {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    // The whole text must be the number, so "4x" fails. The range test is written as a negation to
    // refuse "nan" as well, which from_chars accepts.
    if (parsed.ec != std::errc{} || parsed.ptr != end || !(value >= lowest && value <= highest)) {
        std::ostringstream problem;
        problem << "'" << text << "' is not a number from " << lowest << " to " << highest;
        fail(problem.str());
    }
    return value;
}

std::optional<std::string> AudioStatement::take(const std::string& option) {
    auto taken = options.extract(option);
    return taken ? std::optional{std::move(taken.mapped())} : std::nullopt;
}

// The fallback is returned as it is, without a range check.
double AudioStatement::takeNumber(const std::string& option, double fallback, double lowest, double highest) {
    const auto text = take(option);
    return text ? number(*text, lowest, highest) : fallback;
}

void AudioStatement::refuseOtherOptions() const {
    if (!options.empty())
        fail("'" + keyword + "' has no option '" + options.begin()->first + "'");
}

std::vector<AudioStatement> ReadAudioStatements(std::string_view source) {
    std::vector<AudioStatement> statements;
    int lineNumber = 0;
    for (const std::string& line : SplitLines(source)) {
        // Lines that yield no statement are counted too, which keeps the numbers in step with the
        // source.
        AudioStatement statement{.line = ++lineNumber};
        std::istringstream words{line};
        // Only a leading '#' starts a comment, so the note "f#4" survives.
        for (std::string word; words >> word && word[0] != '#';) {
            // The first '=' parts name from value, and a repeated option keeps its last value. The
            // first word is the keyword even if it has a '='.
            const size_t equals = word.find('=');
            if (statement.keyword.empty())
                statement.keyword = word;
            else if (equals == std::string::npos)
                statement.words.push_back(word);
            else
                statement.options[word.substr(0, equals)] = word.substr(equals + 1);
        }
        if (!statement.keyword.empty())
            statements.push_back(std::move(statement));
    }
    return statements;
}
