#include "methods/schedule/variants_drawer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "methods/exercise_run.h"
#include "methods/schedule/schedule_method.h"
#include "model/error.h"
#include "model/extended.h"
#include "model/schedule.h"

namespace tarvel {

namespace {

// The settings that shape the draws: the discount, the holding and the tiers.
std::uint64_t Purpose(const VariantSettings& settings) {
    return 2 + static_cast<std::uint64_t>(settings.discount) * 16 + static_cast<std::uint64_t>(settings.holding) * 4 +
           static_cast<std::uint64_t>(settings.minTiers) * 256 + static_cast<std::uint64_t>(settings.maxTiers) * 4096;
}

std::vector<TierPosition> Positions(const VariantSettings& settings) {
    if (settings.maxTiers >= 3) return {TierPosition::First, TierPosition::Middle, TierPosition::Last};
    return {TierPosition::First, TierPosition::Last};
}

// Variant i's case: the tier position in turn, then orders in transit, the
// answer at a break, and for a mixed set the discount's kind and the
// holding's form, each taking both values equally often over a run of
// variants.
VariantCase Quota(const VariantSettings& settings, int index) {
    VariantCase target;
    const auto i = static_cast<std::size_t>(index);
    const std::vector<TierPosition> positions = Positions(settings);
    const std::size_t p = positions.size();
    target.position = positions[i % p];
    target.inTransit = (i / p) % 2 == 1;
    switch (settings.discount) {
        case DiscountChoice::AllUnits:
            target.discount = DiscountKind::AllUnits;
            break;
        case DiscountChoice::Incremental:
            target.discount = DiscountKind::Incremental;
            break;
        case DiscountChoice::Mixed:
            target.discount = (i + i / (4 * p)) % 2 == 1 ? DiscountKind::Incremental : DiscountKind::AllUnits;
            break;
    }
    switch (settings.holding) {
        case HoldingChoice::Constant:
            target.holdingRate = false;
            break;
        case HoldingChoice::Rate:
            target.holdingRate = true;
            break;
        case HoldingChoice::Mixed:
            target.holdingRate = (i / 2 + i / (4 * p)) % 2 == 1;
            break;
    }
    // Only an all-units schedule's later tier can be answered at its break.
    target.atBreak =
        (i / (2 * p)) % 2 == 1 && target.position != TierPosition::First && target.discount == DiscountKind::AllUnits;
    return target;
}

// A case no draw reaches in many tries (a narrow range of tiers): the
// answer at its EOQ, then the other side of t0.
void Relax(VariantCase& target, int tries) {
    if (tries == 4000) target.atBreak = false;
    if (tries == 8000) target.inTransit = !target.inTransit;
}

// The report's lines before the empty one that heads the answer.
std::vector<std::string> StatementLines(const std::vector<std::string>& lines) {
    const auto end = std::find(lines.begin(), lines.end(), std::string());
    return {lines.begin(), end};
}

// The breaks as multiples of the first tier's EOQ e, and the prices so
// that the tier asked for wins by a clear margin where the costs are as
// the constant holding cost h0 makes them (a rate's, and an incremental
// discount's, are near enough for a guess: the model decides).
struct ScheduleGuess {
    std::vector<std::int64_t> breaks;  // litres
    std::vector<std::int64_t> cents;   // prices
};

std::optional<ScheduleGuess> GuessSchedule(RandomStream& random, int tiers, int chosen, bool atBreak, double e,
                                           double demand, double orderCost, double h0, std::int64_t c0) {
    const auto n = static_cast<std::size_t>(tiers);
    const auto j = static_cast<std::size_t>(chosen);
    const auto f = [&](double y) { return orderCost * demand / y + h0 * y / 2; };
    std::vector<double> m(n, 0);
    for (std::size_t k = 1; k < n; ++k) {
        const bool below = atBreak ? k < j : k <= j;
        m[k] = below ? random.Uniform(0.15, 0.9) : random.Uniform(1.8, 12);
    }
    if (atBreak) m[j] = random.Uniform(1.15, 2.2);
    std::sort(m.begin() + 1, m.end());
    ScheduleGuess guess;
    guess.breaks.assign(n, 0);
    for (std::size_t k = 1; k < n; ++k) {
        guess.breaks[k] = 100 * std::max<std::int64_t>(1, std::llround(m[k] * e / 100));
        if (guess.breaks[k] <= guess.breaks[k - 1]) return std::nullopt;
    }
    guess.cents.assign(n, c0);
    const std::int64_t small = std::max<std::int64_t>(1, c0 / 100), large = std::max<std::int64_t>(small, c0 * 8 / 100);
    const double best = atBreak ? static_cast<double>(guess.breaks[j]) : e;
    for (std::size_t k = 1; k <= j; ++k) guess.cents[k] = guess.cents[k - 1] - random.Between(small, large);
    if (atBreak) {
        // The break's saving beats the EOQ of the tier below by 1 % of the cost.
        const double cost = static_cast<double>(guess.cents[j - 1]) / 100 * demand + f(e);
        const double needed = (f(best) - f(e) + 0.01 * cost) / demand;
        const auto step = static_cast<std::int64_t>(std::ceil(needed * 100 * random.Uniform(1.05, 2.0)));
        guess.cents[j] = guess.cents[j - 1] - std::max<std::int64_t>(step, small);
    }
    // The later tiers' savings stay below their breaks' extra cost, by 1 %.
    const double bestCost = static_cast<double>(guess.cents[j]) / 100 * demand + f(best);
    for (std::size_t k = j + 1; k < n; ++k) {
        const double bound = (f(static_cast<double>(guess.breaks[k])) - f(best) - 0.01 * bestCost) / demand;
        const auto most = static_cast<std::int64_t>(std::floor(bound * 100 * 0.9));
        const std::int64_t least = guess.cents[j] - guess.cents[k - 1] + 1;
        if (most < least) return std::nullopt;
        guess.cents[k] = guess.cents[j] - random.Between(least, most);
    }
    if (guess.cents.back() < 50) return std::nullopt;
    return guess;
}

// Whether a unit is counted rather than measured: any but the measures
// (litres, kilograms, metres, ...), so that «шт.» and «уп.» are whole.
bool CountedUnit(std::string_view unit) {
    static constexpr std::string_view kMeasures[] = {"",   "л",  "мл", "кг", "г",  "т",  "ц", "м",
                                                     "см", "мм", "км", "м²", "м³", "м2", "м3"};
    if (unit.ends_with('.')) unit.remove_suffix(1);
    return std::find(std::begin(kMeasures), std::end(kMeasures), unit) == std::end(kMeasures);
}

// A schedule's demand and holding for its period: a day's as drawn for
// the garage (D from the cars, i in thousandths from 2 to 15, h in cents
// from 1 to 9); a longer period's demand the day's times its working days,
// and its holding, as a share of the price for the period, as a textbook
// has it: 10 to 40 % a year, that share of it for a shorter period (its
// start-up days of 365), i in thousandths, h in thousandths of a dollar.
// A holding given for its own period is drawn so for that period (the
// garage's day among them), and converted into the demand's for h0.
// A counted unit's demand is a whole number of units, the nearest.
struct PeriodDraw {
    std::int64_t days = 1;
    std::int64_t demandCents = 0;
    std::int64_t holding = 0;  // i in thousandths; h in cents (the garage's day) or thousandths of a dollar
    bool inCents = false;      // h in cents
    double h0 = 0;             // h at the first tier's price c0, dollars a unit a period
};

PeriodDraw DrawPeriod(RandomStream& random, const ProblemUnits& units, const CommonDraw& common, std::int64_t c0,
                      bool rate) {
    PeriodDraw draw;
    draw.days = units.daysPerPeriod;
    draw.demandCents = common.cars * common.litresCents * draw.days;
    if (CountedUnit(units.unit)) draw.demandCents = (draw.demandCents + 50) / 100 * 100;
    // h in cents where a period has one working day (a longer one's too,
    // as its sets have always been written), unless its holding has a period of its own.
    draw.inCents = !rate && draw.days == 1 && !units.holdingPeriod;
    const double price = static_cast<double>(c0) / 100;
    if (units.period == Period::Day && !units.holdingPeriod) {
        draw.holding = rate ? random.Between(2, 15) : random.Between(1, 9);
        draw.h0 = rate ? static_cast<double>(draw.holding) / 1000 * price : static_cast<double>(draw.holding) / 100;
        return draw;
    }
    const Period holding = units.HoldingPeriod();
    const std::int64_t calendar = StartDaysPerPeriod(holding);
    const std::int64_t least = std::max<std::int64_t>(1, 100 * calendar / 365),
                       most = std::max(least, 400 * calendar / 365);
    const std::int64_t share = random.Between(least, most);  // thousandths of the price
    draw.holding = rate ? share : std::max<std::int64_t>(1, share * c0 / 100);
    draw.h0 = static_cast<double>(draw.holding) / 1000 * (rate ? price : 1.0);
    if (units.holdingPeriod) draw.h0 = draw.h0 * PeriodsPerYear(holding) / PeriodsPerYear(units.period);
    return draw;
}

// A schedule's problem read from a window's texts, and its solution.
struct Solved {
    ScheduleProblem problem;
    ScheduleSolution solution;
};

std::optional<Solved> SolveOn(const WindowCore& window, const ScheduleTerms& terms, const DecimalSeparator& separator) {
    try {
        Solved solved;
        solved.problem = ReadScheduleProblem(ScheduleTextsOf(window, terms), separator);
        solved.solution = SolveSchedule(solved.problem);
        return solved;
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Whole days on the side of t0 asked for, away from its multiples.
std::optional<std::int64_t> DrawLead(RandomStream& random, double cycle, bool inTransit) {
    std::vector<std::int64_t> leads;
    for (std::int64_t lead = 1; lead <= 30; ++lead) {
        const double ratio = static_cast<double>(lead) / cycle;
        const bool away = Fraction(ratio) > kTransitMargin && Fraction(ratio) < 1 - kTransitMargin;
        if (away && (ratio >= 1) == inTransit && ratio < 4) leads.push_back(lead);
    }
    if (leads.empty()) return std::nullopt;
    return leads[static_cast<std::size_t>(random.Between(0, static_cast<std::int64_t>(leads.size()) - 1))];
}

VariantCase CaseOf(const ScheduleSolution& solution, const ScheduleTerms& terms) {
    const Candidate& best = solution.Chosen();
    const std::size_t last = solution.tiers.size() - 1;
    VariantCase covers;
    covers.position = best.tier == 0      ? TierPosition::First
                      : best.tier == last ? TierPosition::Last
                                          : TierPosition::Middle;
    covers.atBreak = best.tier > 0 && best.quantity == solution.tiers[best.tier].from;
    covers.inTransit = solution.ordersInTransit >= 1;
    covers.discount = terms.discount;
    covers.holdingRate = terms.holdingRate.has_value();
    return covers;
}

// Clear of every other candidate, in cost by 0,5 % and in quantity beyond
// the card's rounding; y's rounding in its tier; L/t0 away from a whole
// number; no tie and no clamping.
bool Clear(const Solved& solved) {
    const ScheduleSolution& solution = solved.solution;
    const Candidate& best = solution.Chosen();
    const double y = best.quantity;
    for (std::size_t k = 0; k < solution.candidates.size(); ++k) {
        if (k == solution.chosen) continue;
        const Candidate& other = solution.candidates[k];
        if (other.cost.total - best.cost.total <= kCostMargin * best.cost.total) return false;
        if (std::abs(other.quantity - y) <= kDistinctLitres) return false;
    }
    const double ratio = ext::ToDouble(solved.problem.leadPeriods) / solution.cycle;
    return solved.problem.schedule.TierOf(RoundedTo(y, 2)) == best.tier && Fraction(ratio) > kTransitMargin &&
           Fraction(ratio) < 1 - kTransitMargin && !solution.tieDecided && !solution.clamped;
}

std::optional<DrawnVariant> Draw(RandomStream& random, const VariantSettings& settings, const VariantCase& target,
                                 const DecimalSeparator& separator) {
    const CommonDraw common = DrawCommon(random);
    const int fewest = target.position == TierPosition::Middle ? std::max(3, settings.minTiers) : settings.minTiers;
    const auto tiers = static_cast<int>(random.Between(fewest, settings.maxTiers));
    const int chosen = target.position == TierPosition::First  ? 0
                       : target.position == TierPosition::Last ? tiers - 1
                                                               : static_cast<int>(random.Between(1, tiers - 2));
    const std::int64_t c0 = 5 * random.Between(40, 120);
    const PeriodDraw period = DrawPeriod(random, settings.units, common, c0, target.holdingRate);
    const std::int64_t holding = period.holding;
    const double h0 = period.h0;
    const double demand = static_cast<double>(period.demandCents) / 100;
    const auto orderCost = static_cast<double>(common.orderCost);
    const double e = std::sqrt(2 * orderCost * demand / h0);
    const std::optional<ScheduleGuess> guess =
        GuessSchedule(random, tiers, chosen, target.atBreak, e, demand, orderCost, h0, c0);
    if (!guess) return std::nullopt;

    ScheduleTerms terms;
    terms.discount = target.discount;
    terms.units = settings.units;
    for (std::size_t k = 0; k < guess->breaks.size(); ++k) {
        if (k) terms.tiers += ' ';
        terms.tiers += std::to_string(guess->breaks[k]) + ":" + Hundredths(guess->cents[k], separator);
    }
    // D itself where it is not the garage's cars times litres a car.
    Assignments assignments = CommonAssignments(common, separator);
    if (period.days > 1 || CountedUnit(settings.units.unit))
        assignments = {{Field::Label_D, Hundredths(period.demandCents, separator)}};
    if (target.holdingRate) {
        terms.holdingRate = Thousandths(holding, separator);
    } else {
        assignments.emplace_back(Field::Label_h,
                                 period.inCents ? Hundredths(holding, separator) : Thousandths(holding, separator));
    }
    assignments.emplace_back(Field::Label_K, std::to_string(common.orderCost));

    // The lead time last: it does not move y, so t0 is known before it is drawn.
    const std::optional<Solved> before = SolveOn(ApplyAssignments(separator, assignments).window, terms, separator);
    if (!before) return std::nullopt;
    const std::optional<std::int64_t> lead =
        DrawLead(random, before->solution.cycle * static_cast<double>(period.days), target.inTransit);
    if (!lead) return std::nullopt;
    assignments.emplace_back(Field::Label_L, std::to_string(*lead));

    DrawnVariant drawn;
    drawn.exercise = {assignments, terms};
    const ExerciseRun run = RunExercise(separator, drawn.exercise);
    const std::optional<Solved> solved = SolveOn(run.window, terms, separator);
    if (run.FirstError() || !solved) return std::nullopt;
    drawn.answer = run.ok.answer;
    drawn.statement = StatementLines(run.ok.lines);
    drawn.covers = CaseOf(solved->solution, terms);
    const Answer& a = drawn.answer;
    if (!a.orderQuantity || !a.reorderPoint || !a.cycle || !a.price || !a.tier) return std::nullopt;
    if (drawn.covers != target || !Clear(*solved)) return std::nullopt;
    drawn.answerKey =
        ThreeDigits(a.orderQuantity->text) + ThreeDigits(a.reorderPoint->text) + ThreeDigits(a.cycle->text);
    drawn.exerciseKey = AssignmentsKey(assignments) + terms.tiers + '\x1f' +
                        (terms.discount == DiscountKind::Incremental ? "i" : "a") + terms.holdingRate.value_or("");
    drawn.wrong = ScheduleWrongValues(run, solved->problem);
    return drawn;
}

std::vector<CoverageRow> Coverage(const VariantSettings& settings, const std::vector<VariantCase>& cases) {
    std::vector<CoverageRow> rows;
    const auto count = [&](std::string name, auto covers) {
        const auto n = std::count_if(cases.begin(), cases.end(), covers);
        rows.push_back({std::move(name), static_cast<int>(n)});
    };
    count("ответ в первой ступени", [](const VariantCase& c) { return c.position == TierPosition::First; });
    if (settings.maxTiers >= 3) {
        count("ответ в средней ступени", [](const VariantCase& c) { return c.position == TierPosition::Middle; });
    }
    count("ответ в последней ступени", [](const VariantCase& c) { return c.position == TierPosition::Last; });
    // The cases the settings allow: a break is an all-units schedule's.
    const DiscountChoice discount = settings.discount;
    const HoldingChoice holding = settings.holding;
    count("ответ - EOQ ступени", [](const VariantCase& c) { return !c.atBreak; });
    if (discount != DiscountChoice::Incremental) {
        count("ответ - начало ступени (точка разрыва)", [](const VariantCase& c) { return c.atBreak; });
    }
    count("без заказов в пути (L < t0)", [](const VariantCase& c) { return !c.inTransit; });
    count("с заказами в пути (L ≥ t0)", [](const VariantCase& c) { return c.inTransit; });
    if (discount != DiscountChoice::Incremental) {
        count("скидка на весь заказ", [](const VariantCase& c) { return c.discount == DiscountKind::AllUnits; });
    }
    if (discount != DiscountChoice::AllUnits) {
        count("скидка на " + settings.units.Items() + " сверх порога",
              [](const VariantCase& c) { return c.discount == DiscountKind::Incremental; });
    }
    if (holding != HoldingChoice::Rate) {
        count("хранение: h в " + settings.units.Money(), [](const VariantCase& c) { return !c.holdingRate; });
    }
    if (holding != HoldingChoice::Constant) {
        count("хранение: доля i от цены", [](const VariantCase& c) { return c.holdingRate; });
    }
    return rows;
}

std::string CaseText(const VariantCase& covers) {
    std::string text = covers.position == TierPosition::First    ? "первая ступень"
                       : covers.position == TierPosition::Middle ? "средняя ступень"
                                                                 : "последняя ступень";
    text += covers.atBreak ? ", точка разрыва" : ", EOQ";
    text += covers.inTransit ? ", заказы в пути" : "";
    text += covers.discount == DiscountKind::Incremental ? ", сверх порога" : ", на весь заказ";
    text += covers.holdingRate ? ", i" : ", h";
    return text;
}

CaseCell CaseTextCell(const VariantCase& covers) { return {CaseText(covers), std::nullopt}; }

constexpr VariantDrawer kDrawer{
    .kind = ExerciseKind::Schedule,
    .purpose = Purpose,
    .quota = Quota,
    .relax = Relax,
    .draw = Draw,
    .coverage = Coverage,
    .keyTitle = ", шкала цен",
    .caseHeading = "Случай",
    .caseCell = CaseTextCell,
    .hundredths = "y, c, R и t0",
    .whole = "j",
    .wholeRule = "номер ступени",
    .page = "schedule.html",
};

}  // namespace

const VariantDrawer& ScheduleDrawer() { return kDrawer; }

}  // namespace tarvel
