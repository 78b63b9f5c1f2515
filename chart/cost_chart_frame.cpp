#include "chart/cost_chart_frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvel::cost_frame {

namespace {

// A round step for about `count` ticks over `range`: 1, 2 or 5 times a power of ten.
double TickStep(double range, int count) {
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power) return factor * power;
    }
    return 10 * power;
}

}  // namespace

PlotFrame FrameAt(double width, double leftAtLeast) {
    const bool wide = width >= kWideChartWidth;
    PlotFrame frame;
    frame.height = wide ? kChartHeight : std::max(340.0, 0.6 * width + 180);
    const double plotLeft = std::max(wide ? 90.0 : 64.0, leftAtLeast);
    frame.plot = {plotLeft, 62, width - plotLeft - 30, frame.height - 62 - 92};
    return frame;
}

PlotFrame WithRows(PlotFrame frame, int labelRows, int legendRows) {
    const double top = kLabelRowTop + labelRows * kLabelRowStep + 10;
    frame.height += top - frame.plot.y + (legendRows - 1) * kLegendRowStep;
    frame.plot.y = top;
    return frame;
}

std::vector<Tick> DollarTicks(double yMin, double yMax, double height) {
    const double step = TickStep(yMax - yMin, std::max(3, static_cast<int>(height / 66)));
    std::vector<Tick> ticks;
    for (double y = std::ceil(yMin / step) * step; y <= yMax; y += step)
        ticks.push_back({y, std::round(y / step) * step});
    return ticks;
}

std::vector<std::vector<std::pair<std::size_t, double>>> LegendRows(const std::vector<LegendEntry>& legend,
                                                                    const TextWidth& width, double chartWidth,
                                                                    double plotLeft) {
    const double left = chartWidth >= kChartWidth ? plotLeft : 12;
    std::vector<std::vector<std::pair<std::size_t, double>>> rows(1);
    double x = left;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const double entryWidth = 34 + width(legend[i].label);
        if (!rows.back().empty() && x + entryWidth > chartWidth - 8) {
            rows.emplace_back();
            x = left;
        }
        rows.back().emplace_back(i, x);
        x += entryWidth + 28;
    }
    return rows;
}

void AddGrid(ChartScene& scene, const Axes& axes, const DecimalSeparator& separator) {
    const ChartRect& plot = axes.plot;
    const double xStep = TickStep(axes.xMax, std::max(3, static_cast<int>(plot.width / 97)));
    for (double x = 0; x <= axes.xMax + xStep * 1e-9; x += xStep) {
        scene.shapes.emplace_back(Segment{{axes.X(x), plot.y}, {axes.X(x), plot.Bottom()}, {kGrid, 1}});
        scene.shapes.emplace_back(Label(FormatNumber(x, separator), {axes.X(x) - 50, plot.Bottom() + 4, 100, 18},
                                        HAlign::Center, VAlign::Top, kBlack));
    }
    for (const Tick& tick : DollarTicks(axes.yMin, axes.yMax, plot.height)) {
        const double y = axes.Y(tick.at);
        scene.shapes.emplace_back(Segment{{plot.x, y}, {plot.Right(), y}, {kGrid, 1}});
        scene.shapes.emplace_back(Label(FormatNumber(tick.value, separator), {0, y - 9, plot.x - kTickGap, 18},
                                        HAlign::Right, VAlign::Center, kBlack));
    }
}

void AddAxesAndLegend(ChartScene& scene, const Axes& axes, const CostChart& chart,
                      const std::vector<LegendEntry>& legend, const TextWidth& width) {
    const ChartRect& plot = axes.plot;
    scene.shapes.emplace_back(Label("Размер заказа, " + chart.unit, {plot.x, plot.Bottom() + 24, plot.width, 20},
                                    HAlign::Center, VAlign::Center, kBlack));
    Text upwards =
        Label(chart.costAxis, {-plot.height / 2, -10, plot.height, 20}, HAlign::Center, VAlign::Center, kBlack);
    upwards.origin = {20, plot.y + plot.height / 2};
    upwards.rotation = -90;
    scene.shapes.emplace_back(std::move(upwards));

    const double y = plot.Bottom() + 56;
    const auto rows = LegendRows(legend, width, chart.width, plot.x);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const auto& [index, x] : rows[row]) {
            const LegendEntry& entry = legend[index];
            const double top = y + static_cast<double>(row) * kLegendRowStep;
            if (entry.shade) {
                scene.shapes.emplace_back(Frame{{x, top + 3, 28, 12}, {kBandName, 1}, true, *entry.shade});
            } else if (entry.dot) {
                scene.shapes.emplace_back(Dot{{x + 14, top + 9}, 7, {kWhite, 2}, kPaid});
            } else {
                scene.shapes.emplace_back(Segment{{x, top + 9}, {x + 28, top + 9}, entry.pen});
            }
            scene.shapes.emplace_back(
                Label(entry.label, {x + 34, top, width(entry.label) + 4, 18}, HAlign::Left, VAlign::Center, kBlack));
        }
    }
}

}  // namespace tarvel::cost_frame
