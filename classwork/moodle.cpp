#include "classwork/moodle.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/extended.h"
#include "report/rounding.h"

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

// A value as a student writes it to the card's rule, with a point: to the
// card's decimals, or, where a whole number is asked and the value is not
// whole, to the hundredth (t not rounded to days); and the half of its last
// decimal within which the grading takes an answer for it.
struct Written {
    std::string text;  // "836.38", "2.00", "4"
    double value = 0;
    int decimals = 0;
    double tolerance = 0;
};
Written WrittenAs(const QuizNumber& asked, double value) {
    const DecimalSeparator point = DecimalSeparator::Accept(".");
    const int decimals = WrittenDecimals(asked.decimals, value);
    std::string text = RoundedText(MoodleNumber(value), decimals, point, Zeros::Kept);
    const double rounded = ext::ToDouble(ParseNumber(text, point));
    return {std::move(text), rounded, decimals, AskedTolerance(decimals)};
}

// One alternative of a sub-answer: the value listed, the range around it
// that Moodle takes for it (the first listed whose range holds an answer
// wins), and its feedback.
struct Alternative {
    Written written;
    double range = 0;
    std::vector<std::string> names;  // a wrong value's mistakes
};

// A range that stays clear of `room` (the distance at which it would meet
// another's): as it is where it does by more than a hundredth of the listed
// value's last decimal (a range that only touches the other, or misses it by
// a rounding of the doubles, meets it), else a little short of the room, in
// whole hundredths of that decimal ("0.0049").
double Narrowed(double range, double room, const Written& written) {
    const double scale = std::pow(10.0, written.decimals + 2);
    if (range < room - 1 / scale) return range;
    return std::max(0.0, std::floor(room * scale - 1e-3) / scale);
}

// The wrong values of an asked number as a student writes them, one
// alternative a written value, each with the mistakes the grading names for
// that answer (MeetsMistake). A value no answer can have (a
// negative one) is left out, and so is one the right answer's range holds.
std::vector<Alternative> WrongAlternatives(const QuizNumber& asked, const Alternative& right,
                                           const std::vector<WrongValue>& wrong) {
    std::vector<Alternative> listed;
    for (const WrongValue& mistake : wrong) {
        if (mistake.number != asked.name || mistake.value < 0) continue;
        const Written written = WrittenAs(asked, mistake.value);
        if (std::abs(written.value - right.written.value) <= right.range) continue;
        auto same = std::find_if(listed.begin(), listed.end(),
                                 [&](const Alternative& a) { return a.written.text == written.text; });
        if (same == listed.end()) same = listed.insert(listed.end(), Alternative{written, written.tolerance, {}});
        // Its range holds every answer the grading takes for the mistake.
        same->range = std::max(same->range, written.tolerance + std::abs(written.value - mistake.value));
    }
    for (Alternative& alternative : listed) {
        const double at = alternative.written.value;
        for (const WrongValue& mistake : wrong) {
            if (mistake.number != asked.name) continue;
            if (MeetsMistake(at, mistake.value, asked.decimals) &&
                std::find(alternative.names.begin(), alternative.names.end(), mistake.name) == alternative.names.end())
                alternative.names.push_back(mistake.name);
        }
    }
    // No two ranges meet: each listed value is reached by its own answer
    // whatever the order. The right answer's range is kept whole; two wrong
    // values share the room between them.
    std::vector<double> ranges;
    for (const Alternative& alternative : listed) {
        const double at = alternative.written.value;
        double range =
            Narrowed(alternative.range, std::abs(at - right.written.value) - right.range, alternative.written);
        for (const Alternative& other : listed) {
            if (&other != &alternative)
                range = Narrowed(range, std::abs(at - other.written.value) / 2, alternative.written);
        }
        ranges.push_back(range);
    }
    for (std::size_t i = 0; i < listed.size(); ++i) listed[i].range = ranges[i];
    return listed;
}

std::string Listed(const Alternative& alternative) {
    return alternative.written.text + ":" + MoodleNumber(alternative.range) + "#";
}

// One asked number's sub-answer: the right value written to the card's
// digits, over a range that takes every answer the grading takes as right
// (within the card's rounding of the value's every digit); then each
// wrong value a student can write, with the mistakes it names.
std::string SubAnswer(const QuizNumber& asked, const AnswerNumber& right, const std::vector<WrongValue>& wrong) {
    Alternative correct{WrittenAs(asked, right.value), 0, {}};
    correct.range = AskedTolerance(asked.decimals) + std::abs(correct.written.value - right.value);
    std::string cloze = "{1:NUMERICAL:=" + Listed(correct) + Feedback("верно");
    for (const Alternative& alternative : WrongAlternatives(asked, correct, wrong)) {
        std::string names;
        for (const std::string& name : alternative.names) names += (names.empty() ? "" : "; ") + name;
        cloze += "~" + Listed(alternative) + Feedback("неверно: " + names);
    }
    return cloze + "}";
}

// The general feedback, which Moodle shows once the attempt is reviewed: the
// working, a paragraph a step, with the variant's own numbers.
std::string WorkedSolution(const std::vector<std::string>& working) {
    std::string html;
    for (const std::string& line : working) {
        html += html.empty() ? "<p><strong>" + Html(line) + "</strong></p>\n" : "<p>" + Html(line) + "</p>\n";
    }
    return html;
}

}  // namespace

std::string MoodleNumber(double value) { return FormatNumber(Extended(value), "."); }

std::string MoodleQuiz(const Quiz& quiz) {
    const std::string seed = SeedText(quiz.seed);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    xml += "  <question type=\"category\">\n    <category><text>$course$/Tarvel/" + Xml("зерно " + seed) +
           "</text></category>\n  </question>\n";
    for (const QuizItem& item : quiz.items) {
        std::string html;
        for (const std::string& line : item.statement) html += "<p>" + Html(line) + "</p>\n";
        html += "<p>" + Html("Ответ (" + quiz.rule + "):") + "</p>\n";
        for (const QuizNumber& number : item.asked) {
            if (!number.right) continue;
            html += "<p>" + Html(number.name) + " = " + SubAnswer(number, *number.right, item.wrong);
            if (!number.unit.empty()) html += " " + Html(number.unit);
            html += "</p>\n";
        }
        xml += "  <question type=\"cloze\">\n";
        xml += "    <name><text>" + Xml(item.title + ", зерно " + seed) + "</text></name>\n";
        xml += "    <questiontext format=\"html\"><text><![CDATA[" + html + "]]></text></questiontext>\n";
        xml += "    <generalfeedback format=\"html\"><text><![CDATA[" + WorkedSolution(item.working) +
               "]]></text></generalfeedback>\n";
        xml += "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n";
        xml += "  </question>\n";
    }
    return xml + "</quiz>\n";
}

std::string MoodleQuiz(const VariantSet& set, const DecimalSeparator& separator) {
    return MoodleQuiz(QuizOf(set, separator, ""));
}

}  // namespace tarvel
