#include "variants/moodle.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/extended.h"

namespace tarvel {

namespace {

struct Entity {
    char character;
    std::string_view entity;
};

std::string Escaped(std::string_view text, std::span<const Entity> entities) {
    std::string escaped;
    for (char c : text) {
        const auto entity =
            std::find_if(entities.begin(), entities.end(), [&](const Entity& e) { return e.character == c; });
        if (entity == entities.end()) {
            escaped += c;
        } else {
            escaped += entity->entity;
        }
    }
    return escaped;
}

// Text inside HTML: &, < and > as entities; braces as entities too, so that
// the importer finds no sub-answer in the statement.
constexpr Entity kHtmlEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'{', "&#123;"}, {'}', "&#125;"}};
std::string Html(std::string_view text) { return Escaped(text, kHtmlEntities); }

// Text inside XML outside CDATA (a name).
constexpr Entity kXmlEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
std::string Xml(std::string_view text) { return Escaped(text, kXmlEntities); }

// Text inside a sub-answer's feedback: the characters the cloze syntax
// gives a meaning escaped with a backslash, then HTML's own.
std::string Feedback(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (std::string_view("}#~/\"\\").find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return Html(escaped);
}

// One asked number's sub-answer: the right value, then each wrong branch's
// value (those equal joined) with its name.
std::string SubAnswer(const AskedNumber& asked, const AnswerNumber& right, const std::vector<WrongValue>& wrong) {
    const std::string tolerance = MoodleNumber(Tolerance(asked));
    std::string cloze = "{1:NUMERICAL:=" + JsonNumberText(right) + ":" + tolerance + "#" + Feedback("верно");
    std::vector<std::pair<double, std::string>> others;
    for (const WrongValue& value : wrong) {
        if (value.number != asked.name) continue;
        const auto same =
            std::find_if(others.begin(), others.end(), [&](const auto& o) { return o.first == value.value; });
        if (same == others.end()) {
            others.emplace_back(value.value, value.name);
        } else if (same->second.find(value.name) == std::string::npos) {
            same->second += "; " + value.name;
        }
    }
    for (const auto& [value, name] : others) {
        cloze += "~" + MoodleNumber(value) + ":" + tolerance + "#" + Feedback("неверно: " + name);
    }
    return cloze + "}";
}

}  // namespace

std::string MoodleNumber(double value) { return FormatNumber(Extended(value), "."); }

std::string MoodleQuiz(const VariantSet& set, const DecimalSeparator& separator) {
    const std::string seed = SeedText(set.settings.seed);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    xml += "  <question type=\"category\">\n    <category><text>$course$/Tarvel/" + Xml("зерно " + seed) +
           "</text></category>\n  </question>\n";
    const std::vector<AskedNumber> asked = AskedNumbers(set.settings.kind);
    for (const Variant& variant : set.variants) {
        const std::vector<WrongValue> wrong = MistakesOf(variant.exercise, separator);
        std::string html;
        for (const std::string& line : variant.statement) html += "<p>" + Html(line) + "</p>\n";
        html += "<p>" + Html("Ответ (" + AnswerRule(set.settings.kind, separator) + "):") + "</p>\n";
        for (const AskedNumber& number : asked) {
            const std::optional<AnswerNumber>& right = variant.answer.*number.value;
            if (!right) continue;
            html += "<p>" + Html(std::string(number.name)) + " = " + SubAnswer(number, *right, wrong);
            if (!number.unit.empty()) html += " " + Html(std::string(number.unit));
            html += "</p>\n";
        }
        xml += "  <question type=\"cloze\">\n";
        xml += "    <name><text>" + Xml(VariantTitle(variant, set) + ", зерно " + seed) + "</text></name>\n";
        xml += "    <questiontext format=\"html\"><text><![CDATA[" + html + "]]></text></questiontext>\n";
        xml += "    <generalfeedback format=\"html\"><text></text></generalfeedback>\n";
        xml += "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n";
        xml += "  </question>\n";
    }
    return xml + "</quiz>\n";
}

}  // namespace tarvel
