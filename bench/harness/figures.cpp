/*
 * Holds the figures of a run in one list and supplies the main function: the benchmarks run first,
 * and the rows are printed after the last of them, in the list's order.
 */
#include "bench/harness/figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

struct Figure {
    std::string what;
    double value;
    const char* unit;
    Target target;
};

std::vector<Figure> figures;

} // namespace

void RecordFigure(const std::string& what, double value, const char* unit, Target target) {
    // Dropping the old row and appending the new one moves a repeated figure to the end of the
    // table.
    std::erase_if(figures, [&](const Figure& figure) { return figure.what == what; });
    figures.push_back({what, value, unit, target});
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::ConsoleReporter timings{benchmark::ConsoleReporter::OO_None};
    timings.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&timings);
    for (const auto& [what, value, unit, target] : figures)
        std::printf("%s\t%g\t%s\t%s\t%g\n", what.c_str(), value, unit, target.relation, target.limit);
    return EXIT_SUCCESS;
}
