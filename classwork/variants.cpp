#include "classwork/variants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "methods/solved.h"
#include "model/error.h"

namespace tarvel {

namespace {

class Generator {
public:
    Generator(const VariantSettings& settings, const DecimalSeparator& separator)
        : settings_(settings),
          separator_(separator),
          drawer_(DrawerOf(settings.kind)),
          asked_(AskedNumbers(settings.kind, settings.units)) {}

    VariantSet Run();

private:
    // Every mistake's value of an asked number lies beyond twice its
    // tolerance: neither it nor its rounding can pass for the answer.
    bool Separated(const DrawnVariant& drawn) const {
        for (const WrongValue& wrong : drawn.wrong) {
            const auto number = std::find_if(asked_.begin(), asked_.end(),
                                             [&](const AskedNumber& a) { return a.name == wrong.number; });
            const std::optional<AnswerNumber>& right = drawn.answer.*(number->value);
            if (!right || std::abs(wrong.value - right->value) <= 2 * Tolerance(*number)) return false;
        }
        return true;
    }
    bool Fresh(const DrawnVariant& drawn) const {
        return !exercises_.contains(drawn.exerciseKey) && !answers_.contains(drawn.answerKey);
    }

    const VariantSettings& settings_;
    const DecimalSeparator& separator_;
    const VariantDrawer& drawer_;
    const std::vector<AskedNumber> asked_;
    std::set<std::string> exercises_, answers_;
};

VariantSet Generator::Run() {
    VariantSet set;
    set.settings = settings_;
    const std::uint64_t purpose = drawer_.purpose(settings_);
    std::vector<VariantCase> cases;
    for (int i = 0; i < settings_.count; ++i) {
        VariantCase target = drawer_.quota(settings_, i);
        RandomStream random(settings_.seed, static_cast<std::uint64_t>(i), purpose);
        Variant variant;
        variant.number = i + 1;
        std::optional<DrawnVariant> drawn;
        for (int tries = 0; !drawn; ++tries) {
            drawer_.relax(target, tries);
            if (tries == 12000) throw Error("не удалось составить вариант " + std::to_string(i + 1));
            ++variant.draws;
            drawn = drawer_.draw(random, settings_, target, separator_);
            if (drawn && !Fresh(*drawn)) drawn.reset();
            if (drawn && !Separated(*drawn)) drawn.reset();
        }
        exercises_.insert(std::move(drawn->exerciseKey));
        answers_.insert(std::move(drawn->answerKey));
        variant.exercise = std::move(drawn->exercise);
        variant.covers = drawn->covers;
        variant.answer = std::move(drawn->answer);
        variant.statement = std::move(drawn->statement);
        cases.push_back(variant.covers);
        set.draws += variant.draws;
        set.variants.push_back(std::move(variant));
    }
    set.coverage = drawer_.coverage(settings_, cases);
    return set;
}

}  // namespace

VariantSet GenerateVariants(const VariantSettings& settings, const DecimalSeparator& separator) {
    return Generator(settings, separator).Run();
}

}  // namespace tarvel
