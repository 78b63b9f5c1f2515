#include "classwork/method_variants.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "classwork/variants_table.h"
#include "io/exercise_address.h"
#include "io/unit_texts.h"
#include "io/variant_settings.h"
#include "model/error.h"
#include "model/extended.h"
#include "report/schedule_report.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

// The draws' purpose: the method's name folded (FNV-1a), so that each
// method draws numbers of its own from one seed.
std::uint64_t Purpose(const Method& method) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : method.name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return hash;
}

// An asked number's value in a run: none where its case has none.
std::optional<AnswerNumber> AnswerOf(const SolvedRun& run, std::string_view jsonName) {
    for (const MethodNumber& number : run.numbers) {
        if (number.jsonName == jsonName && number.value) return AnswerNumber{*number.value, number.text};
    }
    return std::nullopt;
}

class Generator {
public:
    Generator(const Method& method, std::uint64_t seed, const ProblemUnits& units, const DecimalSeparator& separator)
        : method_(method), variants_(*VariantsOf(method)), seed_(seed), units_(units), separator_(separator) {}

    MethodVariantSet Run(int count);

private:
    // A candidate read and solved, none where the method refuses it or it is not clear.
    std::optional<SolvedRun> Solved(const MethodTexts& texts, std::size_t target) const {
        std::optional<SolvedRun> run;
        if (RaisedMessage([&] { run = method_.solve(method_.read(texts, separator_), separator_); })) return {};
        if (!variants_.clear(*run, target)) return {};
        return run;
    }
    // Every mistake's value of an asked number lies beyond twice its
    // tolerance: neither it nor its rounding can pass for the answer.
    bool Separated(const SolvedRun& run) const {
        for (const WrongValue& wrong : run.steps.wrongValues) {
            const auto asked = std::find_if(variants_.asked.begin(), variants_.asked.end(),
                                            [&](const MethodAsked& a) { return a.symbol == wrong.number; });
            if (asked == variants_.asked.end()) continue;
            const std::optional<AnswerNumber> right = AnswerOf(run, asked->jsonName);
            if (!right || std::abs(wrong.value - right->value) <= 2 * AskedTolerance(asked->decimals)) return false;
        }
        return true;
    }
    static std::string TextsKey(const MethodTexts& texts) {
        std::string key;
        for (const auto& [symbol, text] : texts.inputs) key += symbol + "=" + text + ";";
        return key;
    }
    std::string AnswersKey(const SolvedRun& run) const {
        std::string key;
        for (const MethodAsked& asked : variants_.asked) {
            const std::optional<AnswerNumber> value = AnswerOf(run, asked.jsonName);
            key += (value ? ThreeDigits(value->text) : std::string("-")) + ";";
        }
        return key;
    }

    const Method& method_;
    const MethodVariants& variants_;
    const std::uint64_t seed_;
    const ProblemUnits& units_;
    const DecimalSeparator& separator_;
    std::set<std::string> texts_, answers_;
};

constexpr int kMostDraws = 12000;

MethodVariantSet Generator::Run(int count) {
    MethodVariantSet set{&method_, seed_, units_, {}, {}, 0};
    const std::uint64_t purpose = Purpose(method_);
    std::vector<int> covered(variants_.cases.size(), 0);
    for (int i = 0; i < count; ++i) {
        const std::size_t target = static_cast<std::size_t>(i) % variants_.cases.size();
        RandomStream random(seed_, static_cast<std::uint64_t>(i), purpose);
        MethodVariant variant;
        variant.number = i + 1;
        variant.covers = target;
        std::optional<SolvedRun> run;
        while (!run) {
            if (variant.draws == kMostDraws) throw Error("не удалось составить вариант " + std::to_string(i + 1));
            ++variant.draws;
            variant.texts = variants_.draw(random, target, units_, separator_);
            run = Solved(variant.texts, target);
            if (run &&
                (!Separated(*run) || texts_.contains(TextsKey(variant.texts)) || answers_.contains(AnswersKey(*run))))
                run.reset();
        }
        texts_.insert(TextsKey(variant.texts));
        answers_.insert(AnswersKey(*run));
        variant.run = std::move(*run);
        ++covered[target];
        set.draws += variant.draws;
        set.variants.push_back(std::move(variant));
    }
    for (std::size_t c = 0; c < variants_.cases.size(); ++c) {
        set.coverage.push_back({std::string(variants_.cases[c]), covered[c]});
    }
    return set;
}

// A set's unit and periods as a batch's columns and cells: those that are
// not the start-up's.
std::vector<std::pair<std::string, std::string>> UnitCells(const ProblemUnits& units) {
    const UnitTexts texts = UnitTextsOf(units);
    std::vector<std::pair<std::string, std::string>> cells;
    for (const auto& [option, text] :
         {std::pair{Option::Unit, texts.unit}, std::pair{Option::Period, texts.period},
          std::pair{Option::DaysPerPeriod, texts.days}, std::pair{Option::HoldingPeriod, texts.holdingPeriod},
          std::pair{Option::Currency, texts.currency}}) {
        if (text) cells.emplace_back(std::string(OptionOf(option).batchColumn), *text);
    }
    return cells;
}

// The inputs any variant of the set gives, in the table's order.
std::vector<const MethodInput*> GivenInputs(const MethodVariantSet& set) {
    std::vector<const MethodInput*> given;
    for (const MethodInput& input : set.method->inputs) {
        const bool any = std::any_of(set.variants.begin(), set.variants.end(), [&](const MethodVariant& variant) {
            return std::any_of(variant.texts.inputs.begin(), variant.texts.inputs.end(),
                               [&](const auto& pair) { return pair.first == input.symbol; });
        });
        if (any) given.push_back(&input);
    }
    return given;
}

std::string TextOf(const MethodTexts& texts, std::string_view symbol) {
    for (const auto& [given, text] : texts.inputs) {
        if (given == symbol) return text;
    }
    return {};
}

// An input's heading on a page: its symbol and its unit.
std::string InputTitle(const MethodInput& input, const ProblemUnits& units) {
    std::string title(input.symbol);
    switch (input.unit) {
        case InputUnit::QuantityPerPeriod:
            return title + ", " + UnitText(units) + " " + std::string(PerPeriod(units.period));
        case InputUnit::Days:
            return title + (units.period == Period::Day ? ", сут." : ", раб. дн.");
        case InputUnit::Rate:
            return title;
        case InputUnit::MoneyPerUnitPeriod:
            return title + ", " + units.Money() + " " + std::string(PerPeriod(units.HoldingPeriod()));
        default:
            return title + ", " + units.Money();
    }
}

// A number's text in a printed address: its decimal comma as it is (a
// query may hold one, and a student types it as the card shows it), the
// rest percent-encoded where it must be.
std::string AddressNumber(std::string_view text) {
    std::string encoded;
    for (std::size_t from = 0;;) {
        const std::size_t comma = text.find(',', from);
        encoded += PercentEncoded(text.substr(from, comma - from), true);
        if (comma == std::string_view::npos) return encoded;
        encoded += ',';
        from = comma + 1;
    }
}

std::vector<QuizNumber> AskedOf(const MethodVariants& variants, const SolvedRun& run) {
    std::vector<QuizNumber> asked;
    for (const MethodAsked& number : variants.asked) {
        asked.push_back({std::string(number.symbol), AskedUnitText(number.unit, run.values.units), number.decimals,
                         AnswerOf(run, number.jsonName)});
    }
    return asked;
}

// The card's rule: "y, t0 и R - с точностью до 0,01; ...".
std::string RuleOf(const MethodVariants& variants, const DecimalSeparator& separator) {
    std::string names;
    for (std::size_t i = 0; i < variants.asked.size(); ++i) {
        if (i > 0) names += i + 1 == variants.asked.size() ? " и " : ", ";
        names += variants.asked[i].symbol;
    }
    return AnswerRule(names, "", "", separator);
}

}  // namespace

MethodVariantSet GenerateMethodVariants(const Method& method, int count, std::uint64_t seed, const ProblemUnits& units,
                                        const DecimalSeparator& separator) {
    if (!VariantsOf(method)) throw Error("модель " + std::string(method.name) + " вариантов не составляет");
    return Generator(method, seed, units, separator).Run(count);
}

std::string MethodVariantsTable(const MethodVariantSet& set, const DecimalSeparator& separator) {
    // A comma as the decimal mark: cells split by semicolons, as a Russian spreadsheet writes them.
    const char delimiter = separator.Text() == "," ? ';' : ',';
    const std::vector<const MethodInput*> inputs = GivenInputs(set);
    CsvRow header{"variant", "seed"};
    for (const MethodInput* input : inputs) header.emplace_back(input->batchColumn);
    const std::vector<std::pair<std::string, std::string>> units = UnitCells(set.units);
    for (const auto& [column, text] : units) header.push_back(column);
    for (const std::string_view number : set.method->numbers) header.emplace_back(number);
    header.emplace_back("error");
    std::string table = CsvLine(header, delimiter, "\n");
    for (const MethodVariant& variant : set.variants) {
        CsvRow row{std::to_string(variant.number), SeedText(set.seed)};
        for (const MethodInput* input : inputs) row.push_back(TextOf(variant.texts, input->symbol));
        for (const auto& [column, text] : units) row.push_back(text);
        const std::vector<std::string> answer = BatchAnswerCells(*set.method, &variant.run);
        row.insert(row.end(), answer.begin(), answer.end());
        row.emplace_back();
        table += CsvLine(row, delimiter, "\n");
    }
    return table;
}

KeyTable MethodKey(const MethodVariantSet& set, const DecimalSeparator& separator) {
    const MethodVariants& variants = *VariantsOf(*set.method);
    KeyTable key;
    key.title = KeyTitle(set.variants.size(), set.seed, variants.keyTitle);
    key.headings = {"Вариант", std::string(variants.caseHeading)};
    for (const MethodAsked& number : variants.asked) {
        key.headings.emplace_back(number.symbol);
        if (number.decimals > 0) key.headings.push_back(std::string(number.symbol) + ", все цифры");
    }
    const std::vector<const MethodInput*> inputs = GivenInputs(set);
    key.dataHeadings = key.dataTitles = {"Вариант"};
    for (const MethodInput* input : inputs) {
        key.dataHeadings.emplace_back(input->batchColumn);
        key.dataTitles.push_back(InputTitle(*input, set.units));
    }
    const std::vector<std::pair<std::string, std::string>> units = UnitCells(set.units);
    for (const auto& [column, text] : units) {
        key.dataHeadings.push_back(column);
        key.dataTitles.push_back(DataTitle(column, set.units.Money()));
    }
    for (const MethodVariant& variant : set.variants) {
        const KeyCell number{std::to_string(variant.number), static_cast<double>(variant.number)};
        std::vector<KeyCell> row{number, {std::string(variants.cases[variant.covers]), std::nullopt}};
        for (const QuizNumber& asked : AskedOf(variants, variant.run)) {
            if (!asked.right) {
                row.emplace_back();
                if (asked.decimals > 0) row.emplace_back();
                continue;
            }
            row.push_back(RoundedCell(*asked.right, asked.decimals, separator));
            if (asked.decimals > 0) row.push_back({asked.right->text, asked.right->value});
        }
        key.rows.push_back(std::move(row));
        std::vector<KeyCell> data{number};
        for (const MethodInput* input : inputs) {
            const std::string text = TextOf(variant.texts, input->symbol);
            data.push_back({text, text.empty() ? std::nullopt : DoubleValue(ScanNumber(text, NumberSyntax::Table()))});
        }
        for (const auto& [column, text] : units) {
            data.push_back({text, DoubleValue(ScanNumber(text, NumberSyntax::Table()))});
        }
        key.dataRows.push_back(std::move(data));
    }
    key.coverage = set.coverage;
    return key;
}

Quiz MethodQuiz(const MethodVariantSet& set, const DecimalSeparator& separator, std::string_view site) {
    const MethodVariants& variants = *VariantsOf(*set.method);
    Quiz quiz{set.seed, RuleOf(variants, separator), {}};
    for (const MethodVariant& variant : set.variants) {
        std::string address(site);
        if (!address.empty() && address.back() != '/') address += '/';
        // The card's number first: the page opens its check, not its answer.
        address += std::string(variants.page) + "?v=" + std::to_string(variant.number);
        for (const MethodInput& input : set.method->inputs) {
            const std::string text = TextOf(variant.texts, input.symbol);
            if (text.empty()) continue;
            address += "&" + std::string(input.addressKey) + "=" + AddressNumber(text);
        }
        // The set's unit and periods, as the page reads them (a unit in its own letters, as a card prints it).
        AddressQuery units;
        AddUnitsTo(units, set.units);
        for (const auto& [key, text] : units) address += "&" + key + "=" + PercentEncoded(text, true);
        quiz.items.push_back({VariantTitle(variant.number, set.variants.size()),
                              variants.statement(variant.run, separator), AskedOf(variants, variant.run),
                              variant.run.steps.wrongValues, variant.run.working, std::move(address)});
    }
    return quiz;
}

GradingKey MethodGradingKey(const MethodVariantSet& set) {
    GradingKey key;
    for (const MethodVariant& variant : set.variants) {
        key.variants.push_back(KeyRowOf(std::to_string(variant.number), *set.method, variant.run));
    }
    return key;
}

}  // namespace tarvel
