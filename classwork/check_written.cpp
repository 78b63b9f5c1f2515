#include "classwork/check_written.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "model/utf8.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

bool IsApart(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';' || c == ','; }

// The signs a step's symbol and its number stand apart by: "=", and the
// approximately sign a student writes for a rounded value ("Q≈26,18").
constexpr std::string_view kEquals[] = {"=", "≈", "~"};

// Where a step begins at `at`: a symbol after the text's start or a
// separator, then "=" or "≈" (spaces allowed around it). The symbol's end
// and the value's start.
std::optional<std::pair<std::size_t, std::size_t>> StepStart(std::string_view text, std::size_t at) {
    if (at > 0 && !IsApart(text[at - 1])) return std::nullopt;
    if (at >= text.size() || !IsSymbolCharacter(text[at]) || (text[at] >= '0' && text[at] <= '9')) return std::nullopt;
    std::size_t end = at;
    while (end < text.size() && IsSymbolCharacter(text[end])) ++end;
    std::size_t equals = end;
    while (equals < text.size() && text[equals] == ' ') ++equals;
    for (std::string_view sign : kEquals) {
        if (text.substr(equals, sign.size()) == sign) return std::pair{end, equals + sign.size()};
    }
    return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsApart(text.back())) text.remove_suffix(1);
    while (!text.empty() && IsApart(text.front())) text.remove_prefix(1);
    return text;
}

std::string SymbolsInWords(const std::vector<StepDefinition>& definitions) {
    std::string words;
    for (const StepDefinition& definition : definitions) words += (words.empty() ? "" : ", ") + definition.symbol;
    return words;
}

}  // namespace

WrittenSteps ReadWrittenSteps(std::string_view text, const std::vector<StepDefinition>& definitions) {
    WrittenSteps read;
    // Each step's symbol and where its number begins, as the text is read
    // on: a step's number runs to the next step's symbol, the last one's to
    // the text's end.
    std::optional<std::pair<std::string_view, std::size_t>> open;
    std::size_t first = text.size();
    // The steps' symbols folded once, as each written one is.
    std::vector<std::string> folded;
    folded.reserve(definitions.size());
    for (const StepDefinition& definition : definitions) folded.push_back(Folded(definition.symbol));
    const auto close = [&](std::size_t end) {
        if (!open || !read.problem.empty()) return;
        const std::string_view name = open->first;
        const std::size_t from = open->second;
        const auto place = std::find(folded.begin(), folded.end(), Folded(name));
        const auto definition = definitions.begin() + (place - folded.begin());
        if (definition == definitions.end()) {
            read.unknown.push_back("нет шага " + Quoted(name) + ", он не проверен: шаги - " +
                                   SymbolsInWords(definitions));
        } else if (std::any_of(read.steps.begin(), read.steps.end(),
                               [&](const WrittenStep& s) { return s.symbol == definition->symbol; })) {
            read.problem = "шаг " + definition->symbol + " дан дважды";
        } else {
            read.steps.push_back({definition->symbol, std::string(Trimmed(text.substr(from, end - from)))});
        }
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto start = StepStart(text, at);
        if (!start) continue;
        close(at);
        if (!open) first = at;
        open = std::pair{text.substr(at, start->first - at), start->second};
        at = start->second - 1;
    }
    close(text.size());
    if (!open) {
        read.problem = "нет ни одного шага: шаг - ИМЯ=ЧИСЛО, например ym=559,02; шаги - " + SymbolsInWords(definitions);
    } else if (!Trimmed(text.substr(0, first)).empty()) {
        read.problem = "шаг - ИМЯ=ЧИСЛО, а не " + Quoted(Trimmed(text.substr(0, first)));
    }
    if (!read.problem.empty()) read.steps.clear();
    return read;
}

}  // namespace tarvel
