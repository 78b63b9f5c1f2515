// The cost chart on the exercise pages, through Emscripten's bindings: a
// module of its own (tarvel-chart.js), loaded when a page draws its first
// chart, so that a page's first load carries no chart code. The exercise
// comes as the page's address gives it (the window's changed fields, or the
// schedule page's keys), and OK draws its chart as the desktop tools do.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <string>

#include "chart/chart_request.h"
#include "chart/chart_svg.h"
#include "methods/exercise_run.h"
#include "model/error.h"
#include "web/page_address.h"

namespace tarvel {
namespace {

using emscripten::val;

struct ChartView {
    val svg = val::null();     // the chart as SVG, or null...
    val reason = val::null();  // ... and why there is none
};

class Charts {
public:
    // `separator`: the decimal separator the page's fields are written with.
    explicit Charts(const std::string& separator) : separator_(DecimalSeparator::Accept(separator)) {}

    // The exercise's chart `width` pixels wide (the page's room for it), its
    // texts measured as the page draws them. `address`: the page's address
    // as [key, text] pairs.
    ChartView Draw(const val& address, double width) const {
        ChartView view;
        const std::optional<std::string> failed = RaisedMessage([&] {
            OkRequest request;
            request.chart = CostChartRequest(EstimatedTextWidth, std::clamp(width, kNarrowestChartWidth, kChartWidth));
            const ExerciseRun run = RunExercise(separator_, page::ExerciseOfAddress(page::QueryOf(address)), request);
            if (run.ok.chart) view.svg = val(ChartSvg(*run.ok.chart));
            if (run.ok.chartReason) view.reason = val(DisplayedMessage(*run.ok.chartReason));
        });
        if (failed) view.reason = val(kNoChart + *failed);
        return view;
    }

private:
    DecimalSeparator separator_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(chart_page) {
    using namespace emscripten;
    using namespace tarvel;
    value_object<ChartView>("ChartView").field("svg", &ChartView::svg).field("reason", &ChartView::reason);
    class_<Charts>("Charts").constructor<const std::string&>().function("draw", &Charts::Draw);
}
