#include "methods/price_break/variants_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "methods/exercise_run.h"
#include "methods/price_break/price_break_method.h"
#include "model/error.h"
#include "model/extended.h"
#include "model/price_break.h"
#include "report/report.h"

namespace tarvel {

namespace {

std::uint64_t Purpose(const VariantSettings&) { return 1; }

// The zones in turn.
VariantCase Quota(const VariantSettings&, int index) {
    VariantCase target;
    target.zone = index % 3 + 1;
    return target;
}

// Every zone is reached: nothing to give up.
void Relax(VariantCase&, int) {}

// A threshold's range well inside the zone asked for.
struct Range {
    double lo = 0, hi = 0;
};

Range ZoneRange(int zone, double ym, double limit) {
    switch (zone) {
        case 1:
            return {100, ym * 0.95};
        case 2:
            return {ym * 1.05, limit * 0.95};
        default:
            return {limit * 1.05, limit * 1.6};
    }
}

// q clear of ym and Q, and of ym's rounding; t a day at least and its
// (y - R)/D away from a half.
bool Clear(double q, double ym, double limit, double y, double r, double demand) {
    const double days = (y - r) / demand;
    return std::abs(q - ym) > kBranchMargin * ym && std::abs(q - limit) > kBranchMargin * limit && r < y &&
           days > kShortestDays && std::abs(Fraction(days) - 0.5) > kHalfDayMargin &&
           ClassifyThreshold(q, RoundedTo(ym, 2), limit) == ClassifyThreshold(q, ym, limit);
}

std::optional<DrawnVariant> Draw(RandomStream& random, const VariantSettings&, const VariantCase& target,
                                 const DecimalSeparator& separator) {
    const CommonDraw common = DrawCommon(random);
    const std::int64_t hCents = random.Between(1, 9);
    const std::int64_t c1Cents = 5 * random.Between(40, 120);                 // 2,00 to 6,00
    const std::int64_t discount = 5 * random.Between(1, c1Cents * 30 / 500);  // up to 30 %
    Assignments assignments = CommonAssignments(common, separator);
    assignments.emplace_back(Field::Label_h, Hundredths(hCents, separator));
    assignments.emplace_back(Field::Label_K, std::to_string(common.orderCost));
    assignments.emplace_back(Field::Label_L, std::to_string(common.lead));
    assignments.emplace_back(Field::Label_c1, Hundredths(c1Cents, separator));
    assignments.emplace_back(Field::Label_c2, Hundredths(c1Cents - discount, separator));

    // The zones' limits, then a threshold in round hundreds well inside the zone asked for.
    Zones zones;
    try {
        zones = ApplyAssignments(separator, assignments).window.Model().ZoneLimits();
    } catch (const Error&) {
        return std::nullopt;
    }
    const double ym = zones.economicQuantity, limit = zones.limit;
    const auto [lo, hi] = ZoneRange(target.zone, ym, limit);
    const auto first = static_cast<std::int64_t>(std::ceil(lo / 100)),
               last = static_cast<std::int64_t>(std::floor(hi / 100));
    if (!(hi < 1e9) || first > last) return std::nullopt;
    const std::int64_t q = 100 * random.Between(first, last);
    assignments.emplace_back(Field::Label_q, std::to_string(q));

    DrawnVariant drawn;
    drawn.exercise.assignments = assignments;
    const ExerciseRun run = RunExercise(separator, drawn.exercise);
    if (run.FirstError()) return std::nullopt;
    drawn.answer = run.ok.answer;
    drawn.statement = CardStatement(run.window.Inputs());  // the window's words, each number agreeing
    const Answer& a = drawn.answer;
    if (!a.zone || !a.orderQuantity || !a.reorderPoint || !a.interval) return std::nullopt;
    drawn.covers.zone = static_cast<int>(a.zone->value);
    const double demand = ext::ToDouble(ParseNumber(run.window.Text(Field::Label_D), separator));
    if (drawn.covers != target ||
        !Clear(static_cast<double>(q), ym, limit, a.orderQuantity->value, a.reorderPoint->value, demand)) {
        return std::nullopt;
    }
    drawn.exerciseKey = AssignmentsKey(drawn.exercise.assignments);
    drawn.answerKey = ThreeDigits(a.orderQuantity->text) + ThreeDigits(a.reorderPoint->text) + a.interval->text;
    drawn.wrong = PriceBreakWrongValues(run, separator);
    return drawn;
}

std::vector<CoverageRow> Coverage(const VariantSettings&, const std::vector<VariantCase>& cases) {
    std::vector<CoverageRow> rows;
    for (int zone = 1; zone <= 3; ++zone) {
        const auto n =
            std::count_if(cases.begin(), cases.end(), [zone](const VariantCase& c) { return c.zone == zone; });
        rows.push_back({"q в зоне " + std::to_string(zone), static_cast<int>(n)});
    }
    return rows;
}

CaseCell ZoneCell(const VariantCase& covers) { return {std::to_string(covers.zone), static_cast<double>(covers.zone)}; }

constexpr VariantDrawer kDrawer{
    .kind = ExerciseKind::Window,
    .purpose = Purpose,
    .quota = Quota,
    .relax = Relax,
    .draw = Draw,
    .coverage = Coverage,
    .keyTitle = ", задача окна",
    .caseHeading = "Зона",
    .caseCell = ZoneCell,
    .hundredths = "y и R",
    .whole = "t",
    .wholeRule = "целое число суток",
    .page = "index.html",
};

}  // namespace

const VariantDrawer& PriceBreakDrawer() { return kDrawer; }

}  // namespace tarvel
