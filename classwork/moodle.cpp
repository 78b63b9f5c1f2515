#include "classwork/moodle.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form/exercise_run.h"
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

// Text inside a sub-answer's feedback. Moodle's cloze parser ends a
// feedback at the first "~" or "}" not after a backslash, then decodes HTML
// entities, then un-escapes only "\}" and "\#" (any other backslash is shown
// as written), and shows the result as HTML. So the characters it gives a
// meaning (~, {, }, \) go as numeric entities, which it decodes after the
// split, and HTML's own (&, <, >) as entities of entities, which its decoding
// leaves as entities.
constexpr Entity kFeedbackEntities[] = {{'&', "&amp;amp;"}, {'<', "&amp;lt;"}, {'>', "&amp;gt;"}, {'{', "&#123;"},
                                        {'}', "&#125;"},    {'~', "&#126;"},   {'\\', "&#92;"}};
std::string Feedback(std::string_view text) { return Escaped(text, kFeedbackEntities); }

// The tolerance of a wrong value listed for an asked number: the one an
// answer written to the card's rule falls into. The card's own where the
// value can be written so (a whole number where whole days are asked); else
// the value as written to the hundredth by a student who kept its decimals
// (t not rounded to days).
double WrongTolerance(const AskedNumber& asked, double value) {
    if (asked.decimals == 0 && value != std::floor(value)) return 0.005;
    return Tolerance(asked);
}

// One asked number's sub-answer: the right value, then each wrong branch's
// value with its name. A value no answer can have (a
// negative one) is not listed, nor one whose range would overlap the right
// answer's (that answer would be taken first).
std::string SubAnswer(const AskedNumber& asked, const AnswerNumber& right, const std::vector<WrongValue>& wrong) {
    const double tolerance = Tolerance(asked);
    std::string cloze =
        "{1:NUMERICAL:=" + JsonNumberText(right) + ":" + MoodleNumber(tolerance) + "#" + Feedback("верно");
    std::vector<std::pair<double, std::string>> others;
    for (const WrongValue& value : wrong) {
        if (value.number != asked.name) continue;
        if (value.value < 0 || std::abs(value.value - right.value) <= tolerance + WrongTolerance(asked, value.value))
            continue;
        // Values whose ranges meet are one answer to a student: one listed, the names joined.
        const auto same = std::find_if(others.begin(), others.end(), [&](const auto& o) {
            return std::abs(o.first - value.value) <=
                   WrongTolerance(asked, o.first) + WrongTolerance(asked, value.value);
        });
        if (same == others.end()) {
            others.emplace_back(value.value, value.name);
        } else if (same->second.find(value.name) == std::string::npos) {
            same->second += "; " + value.name;
        }
    }
    for (const auto& [value, name] : others) {
        cloze += "~" + MoodleNumber(value) + ":" + MoodleNumber(WrongTolerance(asked, value)) + "#" +
                 Feedback("неверно: " + name);
    }
    return cloze + "}";
}

// The general feedback, which Moodle shows once the attempt is reviewed: the
// working, a paragraph a step, with the variant's own numbers.
std::string WorkedSolution(const Variant& variant, const DecimalSeparator& separator) {
    const ExerciseRun run = RunExercise(separator, variant.exercise, OkRequest{.working = true, .chart = std::nullopt});
    std::string html;
    for (const std::string& line : run.ok.working) {
        html += html.empty() ? "<p><strong>" + Html(line) + "</strong></p>\n" : "<p>" + Html(line) + "</p>\n";
    }
    return html;
}

}  // namespace

std::string MoodleNumber(double value) { return FormatNumber(Extended(value), "."); }

std::string MoodleQuiz(const VariantSet& set, const DecimalSeparator& separator) {
    const std::string seed = SeedText(set.settings.seed);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    xml += "  <question type=\"category\">\n    <category><text>$course$/Tarvel/" + Xml("зерно " + seed) +
           "</text></category>\n  </question>\n";
    const std::vector<AskedNumber> asked = AskedNumbers(set.settings.kind, set.settings.units);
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
        xml += "    <generalfeedback format=\"html\"><text><![CDATA[" + WorkedSolution(variant, separator) +
               "]]></text></generalfeedback>\n";
        xml += "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n";
        xml += "  </question>\n";
    }
    return xml + "</quiz>\n";
}

}  // namespace tarvel
