#include "methods/variant_drawer.h"

#include <array>
#include <cmath>
#include <string>

#include "methods/price_break/variants_drawer.h"
#include "methods/schedule/variants_drawer.h"
#include "model/error.h"
#include "report/rounding.h"

namespace tarvel {

const VariantDrawer& DrawerOf(ExerciseKind kind) {
    // The drawers' table: a model's row here, its drawer in its folder.
    static const std::array<const VariantDrawer*, 2> kDrawers = {&PriceBreakDrawer(), &ScheduleDrawer()};
    for (const VariantDrawer* drawer : kDrawers) {
        if (drawer->kind == kind) return *drawer;
    }
    throw Error("нет составителя вариантов для этой задачи");
}

std::string Hundredths(std::int64_t n, const DecimalSeparator& separator) {
    std::string text = std::to_string(n / 100);
    const std::int64_t cents = n % 100;
    if (cents == 0) return text;
    text += separator.Text();
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    return text;
}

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

std::string AssignmentsKey(const Assignments& assignments) {
    std::string key;
    for (const auto& [field, text] : assignments) key += text + '\x1f';
    return key;
}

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

// A number's printed text cut to three significant digits, rounded half up
// on the fourth: "612,372435695794" -> "612e3"; the same key for the same
// value to three digits.
std::string ThreeDigits(std::string_view printed) {
    PrintedDigits read = ReadPrinted(printed);
    if (read.digits.empty()) return "0";
    std::string kept = read.digits.substr(0, 3);
    kept.resize(3, '0');
    if (read.digits.size() > 3 && read.digits[3] >= '5') {
        std::size_t i = 3;
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept = "100";
            ++read.exponent;
        } else {
            ++kept[i - 1];
        }
    }
    return (read.negative ? "-" : "") + kept + "e" + std::to_string(read.exponent);
}

}  // namespace tarvel
