#pragma once

// File-name patterns. All comparisons are byte for byte.

#include <string>
#include <string_view>

#include "support/owned.h"

enum class vfo_MatchType {
    Literal,
    Prefix, ///< The empty prefix matches every name.
    Suffix,
    Substring,
    Regex, ///< POSIX extended, found anywhere in the name.
};

enum class vfo_MatchResult {
    Uninitialised = -4, ///< The regular expression did not compile.
    TypeError = -3,     ///< The regular-expression library reported an error.
    NotImplemented = -2,
    NoMatch = 0,
    Success = 0,
    Match = 1,
};

struct vfo_Match;

void vfo_freeMatch(vfo_Match* match);
using OwnedMatch = Owned<vfo_Match, vfo_freeMatch>;

/// Sets `match` whatever the result, so that vfo_matchErrorText can explain a failure.
vfo_MatchResult vfo_compileMatch(std::string_view pattern, vfo_MatchType type, OwnedMatch& match);
vfo_MatchResult vfo_match(vfo_Match* match, const char* name);
/// `match` may be null.
std::string vfo_matchErrorText(const vfo_Match* match, vfo_MatchResult result);
