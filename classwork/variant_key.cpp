// What a card asks and how its key answers: the asked numbers and their
// rule, the rounding a card asks for, the teacher's key as a table, and the
// three-digit key that tells two variants' answers apart.
#include <algorithm>
#include <string>
#include <vector>

#include "classwork/variants.h"
#include "report/russian.h"

namespace tarvel {

namespace {

// A printed number's significant digits: value = 0.DIGITS x 10^exponent.
struct PrintedDigits {
    std::string digits;  // without leading zeros
    int exponent = 0;
    bool negative = false;
};

// Reads FormatNumber's text: positional ("612,37", "0,05") or scientific
// ("1,5E-5", one digit before the separator).
PrintedDigits ReadPrinted(std::string_view printed) {
    PrintedDigits read;
    const std::size_t e = printed.find('E');
    const std::string_view mantissa = printed.substr(0, e);
    int point = -1;  // digits before the separator
    for (const char c : mantissa) {
        if (c == '-') {
            read.negative = true;
        } else if (c >= '0' && c <= '9') {
            read.digits += c;
        } else if (point < 0) {
            point = static_cast<int>(read.digits.size());
        }
    }
    read.exponent = point < 0 ? static_cast<int>(read.digits.size()) : point;
    if (e != std::string_view::npos) {
        int power = 0;
        for (const char c : printed.substr(e + 1)) {
            if (c >= '0' && c <= '9') power = power * 10 + (c - '0');
        }
        read.exponent = 1 + (printed.find('-', e) != std::string_view::npos ? -power : power);
    }
    const std::size_t lead = std::min(read.digits.find_first_not_of('0'), read.digits.size());
    read.digits.erase(0, lead);
    read.exponent -= static_cast<int>(lead);
    return read;
}

}  // namespace

std::vector<AskedNumber> AskedNumbers(ExerciseKind kind) {
    if (kind == ExerciseKind::Window) {
        return {{"y", "л", "order_quantity", 2, &Answer::orderQuantity},
                {"R", "л", "reorder_point", 2, &Answer::reorderPoint},
                {"t", "сут.", "interval", 0, &Answer::interval}};
    }
    return {{"y", "л", "order_quantity", 2, &Answer::orderQuantity},
            {"c", "$", "price", 2, &Answer::price},
            {"j", "", "tier", 0, &Answer::tier},
            {"R", "л", "reorder_point", 2, &Answer::reorderPoint},
            {"t0", "сут.", "cycle", 2, &Answer::cycle}};
}

double Tolerance(const AskedNumber& number) { return number.decimals == 0 ? 0.0 : number.decimals == 1 ? 0.05 : 0.005; }

std::string AnswerRule(ExerciseKind kind, const DecimalSeparator& separator) {
    const std::string hundredth = "0" + separator.Text() + "01";
    // Moodle reads a comma by the student's interface language: as the decimal
    // mark in Russian, as a thousands separator in English (893,87 is 89387);
    // a point is the decimal mark in both.
    const std::string mark =
        separator.Text() == "," ? "десятичная запятая (в Moodle на английском языке — точка)" : "десятичная точка";
    if (kind == ExerciseKind::Window) {
        return "y и R — с точностью до " + hundredth + "; t — целое число суток; " + mark + ", без пробелов и единиц";
    }
    return "y, c, R и t0 — с точностью до " + hundredth + "; j — номер ступени; " + mark + ", без пробелов и единиц";
}

std::string VariantTitle(const Variant& variant, const VariantSet& set) {
    const std::size_t width = std::max<std::size_t>(2, std::to_string(set.variants.size()).size());
    std::string number = std::to_string(variant.number);
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    return "Вариант " + number;
}

std::string RoundedAnswer(const AnswerNumber& number, int decimals, const DecimalSeparator& separator) {
    PrintedDigits read = ReadPrinted(number.text);
    // The digits kept: those before the point and `decimals` after it.
    const int keep = read.exponent + decimals;
    std::string kept;
    if (keep > 0) {
        kept = read.digits.substr(0, static_cast<std::size_t>(keep));
        kept.resize(static_cast<std::size_t>(keep), '0');
    }
    // Below half the last kept decimal (keep < 0) rounds to zero.
    if (keep >= 0 && read.digits.size() > kept.size() && read.digits[kept.size()] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(0, 1, '1');
        } else {
            ++kept[i - 1];
        }
    }
    const auto decimalsKept = static_cast<std::size_t>(decimals);
    if (kept.size() <= decimalsKept) kept.insert(0, decimalsKept + 1 - kept.size(), '0');
    std::string text = kept.substr(0, kept.size() - decimalsKept);
    if (decimals > 0) text += separator.Text() + kept.substr(kept.size() - decimalsKept);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (read.negative && !zero ? "-" : "") + text;
}

namespace {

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

KeyCell RoundedCell(const AnswerNumber& value, int decimals, const DecimalSeparator& separator) {
    std::string text = RoundedAnswer(value, decimals, separator);
    const double number = ext::ToDouble(ParseNumber(text, separator));
    return {std::move(text), number, decimals};
}

}  // namespace

KeyTable KeyOf(const VariantSet& set, const DecimalSeparator& separator) {
    KeyTable key;
    const bool window = set.settings.kind == ExerciseKind::Window;
    key.title =
        "Ключ: " + Counted(std::to_string(set.variants.size()), {"вариант", "варианта", "вариантов", "варианта"}) +
        ", зерно " + SeedText(set.settings.seed) + (window ? ", задача окна" : ", шкала цен");
    const std::vector<AskedNumber> asked = AskedNumbers(set.settings.kind);
    key.headings = {"Вариант", window ? "Зона" : "Случай"};
    for (const AskedNumber& number : asked) {
        key.headings.emplace_back(number.name);
        if (number.decimals > 0) key.headings.push_back(std::string(number.name) + ", все цифры");
    }
    for (const Variant& variant : set.variants) {
        std::vector<KeyCell> row;
        row.push_back({std::to_string(variant.number), static_cast<double>(variant.number)});
        if (window) {
            row.push_back({std::to_string(variant.covers.zone), static_cast<double>(variant.covers.zone)});
        } else {
            row.push_back({CaseText(variant.covers), std::nullopt});
        }
        for (const AskedNumber& number : asked) {
            const AnswerNumber& value = *(variant.answer.*number.value);
            row.push_back(RoundedCell(value, number.decimals, separator));
            if (number.decimals > 0) row.push_back({value.text, value.value});
        }
        key.rows.push_back(std::move(row));
    }
    key.coverage = set.coverage;
    return key;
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
