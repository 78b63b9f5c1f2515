// The EOQ page's chart, a module of its own (tarvel-eoq-chart.js) that the
// page loads when it first shows a chart, so that its first load carries
// none of the chart's code: the problem of the page's fields solved, its
// chart drawn as wide as the page's place for it, as SVG.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>

#include "chart/chart_svg.h"
#include "chart/scene.h"
#include "methods/methods.h"
#include "model/error.h"
#include "web/eoq_run.h"

namespace tarvel {
namespace {

class EoqCharts {
public:
    explicit EoqCharts(const std::string& separator)
        : separator_(DecimalSeparator::Accept(separator)), method_(*MethodNamed("eoq")) {}

    // The chart of the problem of `texts` in `units` (as EoqPage.solve takes
    // them), `width` pixels wide, as SVG; "" where the problem is refused
    // (the page shows the refusal EoqPage.solve gave).
    std::string Chart(const emscripten::val& texts, const emscripten::val& units, double width) const {
        std::string svg;
        std::optional<std::string> field;
        RaisedMessage([&] {
            const SolvedRun run = SolveEoqTexts(method_, texts, units, separator_, field);
            if (const std::optional<ChartScene> scene = ChartOf(run, EstimatedTextWidth, width)) svg = ChartSvg(*scene);
        });
        return svg;
    }

private:
    DecimalSeparator separator_;
    const Method& method_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(tarvel_eoq_chart) {
    emscripten::class_<tarvel::EoqCharts>("EoqCharts")
        .constructor<const std::string&>()
        .function("chart", &tarvel::EoqCharts::Chart);
}
