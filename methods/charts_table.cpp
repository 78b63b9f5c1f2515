// The methods' charts, by the method's name: apart from the methods'
// table, so that what draws no chart links none of their code.
#include <string_view>
#include <utility>

#include "methods/eoq/eoq.h"
#include "methods/methods.h"

namespace tarvel {

namespace {

ChartScene EoqChartOf(const SolvedRun& run, const TextWidth& width, double pixels) {
    const EoqProblem problem = EoqProblemOf(run.values, run.separator);
    return EoqChart(problem, SolveEoqProblem(problem), run.separator, width, pixels);
}

constexpr std::pair<std::string_view, ChartScene (*)(const SolvedRun&, const TextWidth&, double)> kCharts[] = {
    {"eoq", EoqChartOf}};

}  // namespace

std::optional<ChartScene> ChartOf(const SolvedRun& run, const TextWidth& width, double pixels) {
    for (const auto& [name, chart] : kCharts) {
        if (name == run.method) return chart(run, width, pixels);
    }
    return std::nullopt;
}

}  // namespace tarvel
