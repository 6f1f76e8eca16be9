#pragma once

// What the text sources have in common. All of it throws std::runtime_error at a mistake.

#include <map>
#include <string>
#include <string_view>
#include <vector>

using Words = std::vector<std::string>;
using Variables = std::map<std::string, std::string, std::less<>>;

struct SourceLine {
    std::string where; ///< "path:number"
    std::string text;
};

/// The lines that say something: no blank ones, no "# comments", and those that end in a backslash joined.
std::vector<SourceLine> MeaningfulLines(const std::string& path, std::string_view text);

Words Split(std::string_view text, std::string_view separator);

/// Splits at every line end; the end of the last line does not begin another.
Words SplitLines(std::string_view text);

/// Splits at blanks and nowhere else.
Words SplitAtBlanks(std::string_view text);

/// Splits at blanks outside "double quotes". Inside them, \n is a line end and \" a quote.
Words SplitQuoted(std::string_view text);

/// Replaces each ${name}, ${name:default} and, for numbers, ${name*factor} and ${name*factor+offset}.
std::string Substitute(std::string_view text, const Variables& variables);

double ParseNumber(std::string_view text);

/// Numbers with commas between them, exactly `count`.
std::vector<double> ParseNumbers(std::string_view text, size_t count);

/// The shortest text that reads back as the number.
std::string NumberText(double number);

/// "#rgb" or "#rrggbb" as red, green and blue of 0..255.
std::vector<double> ParseColour(std::string_view text);

/// The value at step `step` of `count`: "a|b|c" takes turns, "a..b..c" glides (numbers, lists of numbers or
/// colours), and anything else stays as it is.
std::string ValueAtStep(std::string_view value, int step, int count);

std::u32string DecodeUtf8(const std::string& text);
