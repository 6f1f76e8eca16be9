/*
 * Compiles a name pattern into an owned object and tests names against it, by plain string
 * comparison or by a regular expression. Compiling stores the pattern and, for a regular
 * expression, the library's own state; matching picks the comparison by the stored type. Both
 * steps record the library's error code in the object, and the error text is made from it later,
 * so it describes the latest failure.
 */
#include "vfs/match.h"

#include <regex.h>

struct vfo_Match {
    vfo_MatchType type;
    std::string pattern;
    regex_t regex{};
    bool compiled = false;
    int regexError = 0;
};

namespace {

vfo_MatchResult ResultOf(bool matches) {
    return matches ? vfo_MatchResult::Match : vfo_MatchResult::NoMatch;
}

vfo_MatchResult MatchRegex(vfo_Match& match, const char* name) {
    if (!match.compiled)
        return vfo_MatchResult::Uninitialised;
    const int result = regexec(&match.regex, name, 0, nullptr, 0);
    // Finding no match is an ordinary answer; another nonzero code is kept for RegexErrorText.
    if (result == 0 || result == REG_NOMATCH)
        return ResultOf(result == 0);
    match.regexError = result;
    return vfo_MatchResult::TypeError;
}

std::string RegexErrorText(const vfo_Match& match) {
    // The first call, with no buffer, returns the length including the final NUL; the second fills
    // the text, and pop_back drops that NUL.
    std::string text(regerror(match.regexError, &match.regex, nullptr, 0), '\0');
    regerror(match.regexError, &match.regex, text.data(), text.size());
    text.pop_back();
    return text;
}

} // namespace

vfo_MatchResult vfo_compileMatch(std::string_view pattern, vfo_MatchType type, OwnedMatch& match) {
    match.reset(new vfo_Match{type, std::string{pattern}});
    switch (type) {
    case vfo_MatchType::Literal:
    case vfo_MatchType::Prefix:
    case vfo_MatchType::Suffix:
    case vfo_MatchType::Substring:
        return vfo_MatchResult::Success;
    case vfo_MatchType::Regex:
        match->regexError = regcomp(&match->regex, match->pattern.c_str(), REG_EXTENDED | REG_NOSUB);
        match->compiled = match->regexError == 0;
        return match->compiled ? vfo_MatchResult::Success : vfo_MatchResult::TypeError;
    }
    return vfo_MatchResult::NotImplemented;
}

vfo_MatchResult vfo_match(vfo_Match* match, const char* name) {
    const std::string_view text = name;
    switch (match->type) {
    case vfo_MatchType::Literal:
        return ResultOf(text == match->pattern);
    case vfo_MatchType::Prefix:
        return ResultOf(text.starts_with(match->pattern));
    case vfo_MatchType::Suffix:
        return ResultOf(text.ends_with(match->pattern));
    case vfo_MatchType::Substring:
        return ResultOf(text.find(match->pattern) != std::string_view::npos);
    case vfo_MatchType::Regex:
        return MatchRegex(*match, name);
    }
    return vfo_MatchResult::NotImplemented;
}

std::string vfo_matchErrorText(const vfo_Match* match, vfo_MatchResult result) {
    switch (result) {
    case vfo_MatchResult::Success:
    case vfo_MatchResult::Match:
        return "Success";
    case vfo_MatchResult::NotImplemented:
        return "Not implemented";
    case vfo_MatchResult::TypeError:
        return match && match->type == vfo_MatchType::Regex ? RegexErrorText(*match)
                                                            : "Unknown match-type specific error.";
    case vfo_MatchResult::Uninitialised:
        return "Uninitialised use";
    }
    return "Unknown error";
}

void vfo_freeMatch(vfo_Match* match) {
    // Only a successful regcomp leaves something for regfree to release, which is why `compiled`
    // is kept apart from the type.
    if (match && match->compiled)
        regfree(&match->regex);
    delete match;
}
