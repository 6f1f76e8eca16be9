#pragma once

// The rows of the table that run.sh prints. A benchmark program writes them to its standard output, as tab-separated
// lines, and its timings in Google Benchmark's own form to standard error.

#include <string>

struct Target {
    const char* relation = ""; ///< Empty for a figure that is only there for scale.
    double limit = 0;
};

constexpr Target AtMost(double limit) {
    return {"<=", limit};
}

constexpr Target AtLeast(double limit) {
    return {">=", limit};
}

/// A benchmark runs several times while its count of iterations is found; the last value under a name stands.
void RecordFigure(const std::string& what, double value, const char* unit, Target target = {});
