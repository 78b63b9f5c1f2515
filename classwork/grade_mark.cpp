#include "classwork/grade_mark.h"

#include <algorithm>
#include <cstddef>

#include "classwork/check.h"
#include "classwork/written.h"
#include "model/utf8.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

// The names of the mistakes an answer's value meets, by the card's rule
// (MeetsMistake): the digits written do not widen it.
std::vector<std::string> MistakesMet(const KeyRow& variant, const AskedNumber& asked, double value) {
    std::vector<std::string> names;
    for (const WrongValue& wrong : variant.solved.wrongValues) {
        if (wrong.number != asked.name || !MeetsMistake(value, wrong.value, asked.decimals)) continue;
        if (std::find(names.begin(), names.end(), wrong.name) == names.end()) names.push_back(wrong.name);
    }
    return names;
}

}  // namespace

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "; ") + part;
    return joined;
}

std::string HeadingName(std::string_view name) {
    std::string folded = Folded(name);
    if (const std::size_t comma = folded.find(','); comma != std::string::npos)
        folded = Folded(folded.substr(0, comma));
    if (folded == "вариант" || folded == "номер варианта" || folded == "№ варианта") return "variant";
    return folded;
}

std::string VariantName(std::string_view text) {
    const std::size_t last = text.find_last_of("0123456789");
    if (last == std::string_view::npos) return HeadingName(text);
    std::size_t first = last;
    while (first > 0 && text[first - 1] >= '0' && text[first - 1] <= '9') --first;
    std::string digits(text.substr(first, last + 1 - first));
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

Mark GradeAnswer(std::string_view text, const AskedNumber& asked, const KeyRow& variant) {
    Mark mark;
    // A number read is an answer (a text of a unit alone reads as none).
    const std::optional<WrittenNumber> read = ReadWrittenNumber(text, asked.unit);
    if (!read && WithoutUnit(text, asked.unit).empty()) {
        mark.text = "нет ответа";
        return mark;
    }
    const std::optional<AnswerNumber>& right = variant.RightOf(asked);
    if (!read) {
        mark.kind = MarkKind::Unread;
        mark.text = "не прочитано: " + Quoted(text) + " - не число";
        return mark;
    }
    mark.value = read->value;
    if (!right) {
        mark.kind = MarkKind::Unread;
        mark.text = "не прочитано: в ключе нет ответа";
        return mark;
    }
    const double value = read->value;
    std::vector<std::string> names = MistakesMet(variant, asked, value);
    if (IsRightAnswer(value, right->value, asked.decimals)) {
        mark.kind = names.empty() ? MarkKind::Right : MarkKind::Unclear;
        mark.text = names.empty() ? "верно" : "верно, но то же даёт ошибка: " + Joined(names);
        return mark;
    }
    // The right value rounded to fewer decimals than asked ("312" for 312,5).
    if (names.empty() && read->decimals < asked.decimals &&
        Within(value, right->value, HalfLastDecimal(read->decimals))) {
        names.push_back(asked.decimals == 2 ? "округлено грубее, чем до 0,01" : "округлено грубее, чем нужно");
    }
    mark.kind = names.empty() ? MarkKind::Wrong : MarkKind::Mistake;
    mark.text = names.empty() ? "неверно" : "неверно: " + Joined(names);
    mark.names = names;
    return mark;
}

// A wrong answer right on the student's own other answers becomes a
// carried one: «верно при ваших y и R».
// `given`: the row's answers read, by their steps' symbols.
void CarryForwardMark(Mark& mark, const AskedNumber* number, const StepValues& given, const KeyRow& variant) {
    if (!number || (mark.kind != MarkKind::Wrong && mark.kind != MarkKind::Mistake)) return;
    const std::optional<double> value = ValueOf(given, number->name);
    if (!value) return;
    const std::optional<std::vector<std::string>> yours = RightOnTheirOwn(variant.solved, given, number->name, *value);
    if (!yours) return;
    std::string names;
    for (std::size_t i = 0; i < yours->size(); ++i) {
        names += (i == 0 ? "" : i + 1 == yours->size() ? " и " : ", ") + (*yours)[i];
    }
    mark.kind = MarkKind::Carried;
    mark.text = (yours->size() == 1 ? "верно при вашем " : "верно при ваших ") + names;
    mark.names.clear();
}

}  // namespace tarvel
