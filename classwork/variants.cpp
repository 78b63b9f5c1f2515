#include "classwork/variants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "classwork/random.h"
#include "methods/exercise_run.h"
#include "methods/solved.h"
#include "model/error.h"
#include "model/extended.h"
#include "model/price_break.h"
#include "model/utf8.h"
#include "report/report.h"
#include "report/russian.h"

namespace tarvel {

namespace {

// --- Texts of numbers -----------------------------------------------------------------

// n/100 as a student types it: "3,45", "2,5", "3".
std::string Hundredths(std::int64_t n, const DecimalSeparator& separator) {
    std::string text = std::to_string(n / 100);
    const std::int64_t cents = n % 100;
    if (cents == 0) return text;
    text += separator.Text();
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    return text;
}

// n/1000, as above: "0,005", "0,01".
std::string Thousandths(std::int64_t n, const DecimalSeparator& separator) {
    std::string text = std::to_string(n / 1000);
    std::string fraction = std::to_string(1000 + n % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += separator.Text() + fraction;
    return text;
}

double RoundedTo(double value, int decimals) {
    const double scale = decimals == 0 ? 1.0 : decimals == 1 ? 10.0 : 100.0;
    return std::nearbyint(value * scale) / scale;
}

double Fraction(double value) { return value - std::floor(value); }

std::string ExerciseKey(const Exercise& exercise) {
    std::string key;
    for (const auto& [field, text] : exercise.assignments) key += text + '\x1f';
    if (exercise.schedule) {
        key += exercise.schedule->tiers + '\x1f';
        key += exercise.schedule->discount == DiscountKind::Incremental ? "i" : "a";
        key += exercise.schedule->holdingRate.value_or("");
    }
    return key;
}

// The report's lines before the empty one that heads the answer.
std::vector<std::string> StatementLines(const std::vector<std::string>& lines) {
    const auto end = std::find(lines.begin(), lines.end(), std::string());
    return {lines.begin(), end};
}

// --- One draw ---------------------------------------------------------------------------

// The numbers every variant has, as the exercise writes them: cars a day
// (whole), litres a car (to 0,05), K (whole dollars) and L (whole days).
struct CommonDraw {
    std::int64_t cars = 0, litresCents = 0, orderCost = 0, lead = 0;
};

CommonDraw DrawCommon(RandomStream& random) {
    CommonDraw draw;
    draw.cars = random.Between(40, 200);
    draw.litresCents = 5 * random.Between(10, 50);  // 0,50 to 2,50
    draw.orderCost = random.Between(10, 90);
    draw.lead = random.Between(1, 7);
    return draw;
}

Assignments CommonAssignments(const CommonDraw& draw, const DecimalSeparator& separator) {
    return {{Field::LabeledEdit2, std::to_string(draw.cars)},
            {Field::LabeledEdit1, Hundredths(draw.litresCents, separator)}};
}

struct Drawn {
    Exercise exercise;
    VariantCase covers;
    std::vector<std::string> statement;
    Answer answer;
    std::string answerKey;          // y, R and t to three digits
    std::vector<WrongValue> wrong;  // its typical mistakes' values, from the run that answered it
};

class Generator {
public:
    Generator(const VariantSettings& settings, const DecimalSeparator& separator)
        : settings_(settings), separator_(separator) {}

    VariantSet Run();

private:
    VariantCase Quota(int index) const;
    std::optional<Drawn> DrawWindow(RandomStream& random, const VariantCase& target) const;
    std::optional<Drawn> DrawSchedule(RandomStream& random, const VariantCase& target) const;
    // Every mistake's value of an asked number lies beyond twice its
    // tolerance: neither it nor its rounding can pass for the answer.
    bool Separated(const Drawn& drawn) const {
        const std::vector<AskedNumber> asked = AskedNumbers(settings_.kind, settings_.units);
        for (const WrongValue& wrong : drawn.wrong) {
            const auto number =
                std::find_if(asked.begin(), asked.end(), [&](const AskedNumber& a) { return a.name == wrong.number; });
            const std::optional<AnswerNumber>& right = drawn.answer.*(number->value);
            if (!right || std::abs(wrong.value - right->value) <= 2 * Tolerance(*number)) return false;
        }
        return true;
    }
    bool Fresh(const Drawn& drawn) const {
        return !exercises_.contains(ExerciseKey(drawn.exercise)) && !answers_.contains(drawn.answerKey);
    }
    std::vector<TierPosition> Positions() const {
        if (settings_.maxTiers >= 3) return {TierPosition::First, TierPosition::Middle, TierPosition::Last};
        return {TierPosition::First, TierPosition::Last};
    }

    const VariantSettings& settings_;
    const DecimalSeparator& separator_;
    std::set<std::string> exercises_, answers_;
};

// Variant i's case: the window's zones in turn; a schedule's tier position
// in turn, then orders in transit, the answer at a break, and for a mixed
// set the discount's kind and the holding's form, each taking both values
// equally often over a run of variants.
VariantCase Generator::Quota(int index) const {
    VariantCase target;
    const auto i = static_cast<std::size_t>(index);
    if (settings_.kind == ExerciseKind::Window) {
        target.zone = static_cast<int>(i % 3) + 1;
        return target;
    }
    const std::vector<TierPosition> positions = Positions();
    const std::size_t p = positions.size();
    target.position = positions[i % p];
    target.inTransit = (i / p) % 2 == 1;
    switch (settings_.discount) {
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
    switch (settings_.holding) {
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

std::optional<Drawn> Generator::DrawWindow(RandomStream& random, const VariantCase& target) const {
    const CommonDraw common = DrawCommon(random);
    const std::int64_t hCents = random.Between(1, 9);
    const std::int64_t c1Cents = 5 * random.Between(40, 120);                 // 2,00 to 6,00
    const std::int64_t discount = 5 * random.Between(1, c1Cents * 30 / 500);  // up to 30 %
    Assignments assignments = CommonAssignments(common, separator_);
    assignments.emplace_back(Field::Label_h, Hundredths(hCents, separator_));
    assignments.emplace_back(Field::Label_K, std::to_string(common.orderCost));
    assignments.emplace_back(Field::Label_L, std::to_string(common.lead));
    assignments.emplace_back(Field::Label_c1, Hundredths(c1Cents, separator_));
    assignments.emplace_back(Field::Label_c2, Hundredths(c1Cents - discount, separator_));

    // The zones' limits, then a threshold in round hundreds well inside the zone asked for.
    Zones zones;
    try {
        zones = ApplyAssignments(separator_, assignments).window.Model().ZoneLimits();
    } catch (const Error&) {
        return std::nullopt;
    }
    const double ym = zones.economicQuantity, limit = zones.limit;
    double lo = 0, hi = 0;
    switch (target.zone) {
        case 1:
            lo = 100, hi = ym * 0.95;
            break;
        case 2:
            lo = ym * 1.05, hi = limit * 0.95;
            break;
        default:
            lo = limit * 1.05, hi = limit * 1.6;
            break;
    }
    const auto first = static_cast<std::int64_t>(std::ceil(lo / 100)),
               last = static_cast<std::int64_t>(std::floor(hi / 100));
    if (!(hi < 1e9) || first > last) return std::nullopt;
    const std::int64_t q = 100 * random.Between(first, last);
    assignments.emplace_back(Field::Label_q, std::to_string(q));

    Drawn drawn;
    drawn.exercise.assignments = assignments;
    const ExerciseRun run = RunExercise(separator_, drawn.exercise);
    if (run.FirstError()) return std::nullopt;
    drawn.answer = run.ok.answer;
    drawn.statement = CardStatement(run.window.Inputs());  // the window's words, each number agreeing
    const Answer& a = drawn.answer;
    if (!a.zone || !a.orderQuantity || !a.reorderPoint || !a.interval) return std::nullopt;
    drawn.covers.zone = static_cast<int>(a.zone->value);
    const auto qd = static_cast<double>(q);
    const double y = a.orderQuantity->value, r = a.reorderPoint->value;
    const double demand = ext::ToDouble(ParseNumber(run.window.Text(Field::Label_D), separator_));
    const double days = (y - r) / demand;
    const bool clear = drawn.covers == target && std::abs(qd - ym) > kBranchMargin * ym &&
                       std::abs(qd - limit) > kBranchMargin * limit && r < y && days > kShortestDays &&
                       std::abs(Fraction(days) - 0.5) > kHalfDayMargin &&
                       ClassifyThreshold(qd, RoundedTo(ym, 2), limit) == ClassifyThreshold(qd, ym, limit);
    if (!clear) return std::nullopt;
    drawn.answerKey = ThreeDigits(a.orderQuantity->text) + ThreeDigits(a.reorderPoint->text) + a.interval->text;
    drawn.wrong = WrongValuesOf(run, drawn.exercise, separator_);
    return drawn;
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

std::optional<Drawn> Generator::DrawSchedule(RandomStream& random, const VariantCase& target) const {
    const CommonDraw common = DrawCommon(random);
    const int fewest = target.position == TierPosition::Middle ? std::max(3, settings_.minTiers) : settings_.minTiers;
    const auto tiers = static_cast<int>(random.Between(fewest, settings_.maxTiers));
    const int chosen = target.position == TierPosition::First  ? 0
                       : target.position == TierPosition::Last ? tiers - 1
                                                               : static_cast<int>(random.Between(1, tiers - 2));
    const std::int64_t c0 = 5 * random.Between(40, 120);
    const PeriodDraw period = DrawPeriod(random, settings_.units, common, c0, target.holdingRate);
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
    terms.units = settings_.units;
    for (std::size_t k = 0; k < guess->breaks.size(); ++k) {
        if (k) terms.tiers += ' ';
        terms.tiers += std::to_string(guess->breaks[k]) + ":" + Hundredths(guess->cents[k], separator_);
    }
    // D itself where it is not the garage's cars times litres a car.
    Assignments assignments = CommonAssignments(common, separator_);
    if (period.days > 1 || CountedUnit(settings_.units.unit))
        assignments = {{Field::Label_D, Hundredths(period.demandCents, separator_)}};
    if (target.holdingRate) {
        terms.holdingRate = Thousandths(holding, separator_);
    } else {
        assignments.emplace_back(Field::Label_h,
                                 period.inCents ? Hundredths(holding, separator_) : Thousandths(holding, separator_));
    }
    assignments.emplace_back(Field::Label_K, std::to_string(common.orderCost));

    // The lead time last: it does not move y, so t0 is known before it is drawn.
    const std::optional<Solved> before = SolveOn(ApplyAssignments(separator_, assignments).window, terms, separator_);
    if (!before) return std::nullopt;
    const std::optional<std::int64_t> lead =
        DrawLead(random, before->solution.cycle * static_cast<double>(period.days), target.inTransit);
    if (!lead) return std::nullopt;
    assignments.emplace_back(Field::Label_L, std::to_string(*lead));

    Drawn drawn;
    drawn.exercise = {assignments, terms};
    const ExerciseRun run = RunExercise(separator_, drawn.exercise);
    const std::optional<Solved> solved = SolveOn(run.window, terms, separator_);
    if (run.FirstError() || !solved) return std::nullopt;
    drawn.answer = run.ok.answer;
    drawn.statement = StatementLines(run.ok.lines);
    drawn.covers = CaseOf(solved->solution, terms);
    const Answer& a = drawn.answer;
    if (!a.orderQuantity || !a.reorderPoint || !a.cycle || !a.price || !a.tier) return std::nullopt;
    if (drawn.covers != target || !Clear(*solved)) return std::nullopt;
    drawn.answerKey =
        ThreeDigits(a.orderQuantity->text) + ThreeDigits(a.reorderPoint->text) + ThreeDigits(a.cycle->text);
    drawn.wrong = WrongValuesOf(run, drawn.exercise, separator_);
    return drawn;
}

std::vector<CoverageRow> CoverageOf(const VariantSet& set) {
    std::vector<CoverageRow> rows;
    const auto count = [&](std::string name, auto covers) {
        const auto n = std::count_if(set.variants.begin(), set.variants.end(),
                                     [&](const Variant& variant) { return covers(variant.covers); });
        rows.push_back({std::move(name), static_cast<int>(n)});
    };
    if (set.settings.kind == ExerciseKind::Window) {
        for (int zone = 1; zone <= 3; ++zone) {
            count("q в зоне " + std::to_string(zone), [zone](const VariantCase& c) { return c.zone == zone; });
        }
        return rows;
    }
    count("ответ в первой ступени", [](const VariantCase& c) { return c.position == TierPosition::First; });
    if (set.settings.maxTiers >= 3) {
        count("ответ в средней ступени", [](const VariantCase& c) { return c.position == TierPosition::Middle; });
    }
    count("ответ в последней ступени", [](const VariantCase& c) { return c.position == TierPosition::Last; });
    // The cases the settings allow: a break is an all-units schedule's.
    const DiscountChoice discount = set.settings.discount;
    const HoldingChoice holding = set.settings.holding;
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
        count("скидка на " + set.settings.units.Items() + " сверх порога",
              [](const VariantCase& c) { return c.discount == DiscountKind::Incremental; });
    }
    if (holding != HoldingChoice::Rate) {
        count("хранение: h в " + set.settings.units.Money(), [](const VariantCase& c) { return !c.holdingRate; });
    }
    if (holding != HoldingChoice::Constant) {
        count("хранение: доля i от цены", [](const VariantCase& c) { return c.holdingRate; });
    }
    return rows;
}

VariantSet Generator::Run() {
    VariantSet set;
    set.settings = settings_;
    const std::uint64_t purpose = settings_.kind == ExerciseKind::Window
                                      ? 1
                                      : 2 + static_cast<std::uint64_t>(settings_.discount) * 16 +
                                            static_cast<std::uint64_t>(settings_.holding) * 4 +
                                            static_cast<std::uint64_t>(settings_.minTiers) * 256 +
                                            static_cast<std::uint64_t>(settings_.maxTiers) * 4096;
    for (int i = 0; i < settings_.count; ++i) {
        VariantCase target = Quota(i);
        RandomStream random(settings_.seed, static_cast<std::uint64_t>(i), purpose);
        Variant variant;
        variant.number = i + 1;
        std::optional<Drawn> drawn;
        // A case no draw reaches in many tries (a narrow range of tiers) is
        // given up for the nearest one that can be reached: the answer at
        // its EOQ, then the other side of t0.
        for (int tries = 0; !drawn; ++tries) {
            if (tries == 4000) target.atBreak = false;
            if (tries == 8000) target.inTransit = !target.inTransit;
            if (tries == 12000) throw Error("не удалось составить вариант " + std::to_string(i + 1));
            ++variant.draws;
            drawn = settings_.kind == ExerciseKind::Window ? DrawWindow(random, target) : DrawSchedule(random, target);
            if (drawn && !Fresh(*drawn)) drawn.reset();
            if (drawn && !Separated(*drawn)) drawn.reset();
        }
        exercises_.insert(ExerciseKey(drawn->exercise));
        answers_.insert(drawn->answerKey);
        variant.exercise = std::move(drawn->exercise);
        variant.covers = drawn->covers;
        variant.answer = std::move(drawn->answer);
        variant.statement = std::move(drawn->statement);
        set.draws += variant.draws;
        set.variants.push_back(std::move(variant));
    }
    set.coverage = CoverageOf(set);
    return set;
}

}  // namespace

VariantSet GenerateVariants(const VariantSettings& settings, const DecimalSeparator& separator) {
    return Generator(settings, separator).Run();
}

}  // namespace tarvel
