// The teacher's page's calls into the program through Emscripten's
// bindings: a set of variants made from its settings, with its cards, its
// key and its files, behind one class, `VariantsPage` (tarvel-variants.js).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_svg.h"
#include "chart/grade_chart_scene.h"
#include "classwork/grade.h"
#include "classwork/method_variants.h"
#include "classwork/moodle.h"
#include "classwork/variants.h"
#include "classwork/variants_table.h"
#include "io/arguments.h"
#include "io/options.h"
#include "model/error.h"
#include "model/extended.h"
#include "model/number.h"
#include "model/utf8.h"
#include "report/rounding.h"
#include "report/schedule_report.h"
#include "tables/text_encoding.h"
#include "tables/workbook_sheet.h"

namespace tarvel {
namespace {

using emscripten::val;

struct BlankView {
    std::string name;
    std::string unit;
};

struct CardView {
    std::string title;             // "Вариант 07"
    val statement = val::array();  // its lines
    std::string footer;            // "зерно 7 · Вариант 07"
    std::string check;             // its own check's address, from the page's folder: "index.html?check=7&..."
};

struct CoverageView {
    std::string name;
    int count = 0;
};

// The schedule's choices' texts: h given, i given, the incremental discount.
struct ChoicesView {
    std::string holding, rate, incremental;
};

struct VariantsView {
    val problem = val::null();  // why the settings cannot be read, or null
    std::string seed;           // the set's seed
    std::string query;          // the settings as the page's address holds them
    val cards = val::array();   // CardView
    val blanks = val::array();  // BlankView: the blanks of every card
    std::string rule;           // the answer rule
    std::string keyTitle;
    val keyHeadings = val::array();  // texts
    val keyRows = val::array();      // arrays of texts
    val coverage = val::array();     // CoverageView
    std::string csv;                 // the key as tarvel-report --generate prints it
    std::string moodle;              // the Moodle XML quiz
};

struct GradedView {
    val problem = val::null();      // why the answers cannot be graded, or null
    val rows = val::array();        // arrays of texts: the header, the rows, the summary
    val marks = val::array();       // the same arrays: a mark's kind ("right", "mistake", ...) or ""
    val bytes = val::null();        // the graded table as a file (Uint8Array, UTF-8)
    val gradebook = val::null();    // the gradebook for Moodle's import (Uint8Array, UTF-8), or null where none can be
    std::string chart;              // the summary as bars, SVG
    std::string status;             // what grading did, in a sentence
    int nameColumn = 0;             // the column that heads each row: the student's, else the first
    val markCounts = val::array();  // with the five-point marks: how many got 5, 4, 3 and 2; else empty
    std::string markAverage;        // and their average to the hundredth; else ""
};

struct WorkbookView {
    val problem = val::null();  // why the workbook cannot be read, or null
    std::string csv;            // its first sheet as tarvel-report reads it
};

// A part's XML as the page's parser read it (web/workbook.js): its events
// one after another, each field ended by a NUL: "<", the namespace, the
// name, the count of attributes and each one's namespace, name and value;
// ">" for an element's end; "t" and a text; "n" and a namespace's URI, which
// the fields after it name by its number (from 1: 0 is none). Given to
// `visitor` as an XML parser gives them.
void ReplayXml(std::string_view events, std::string_view part, XmlVisitor& visitor) {
    std::size_t at = 0;
    const auto field = [&] {
        const std::size_t end = events.find('\0', at);
        if (end == std::string_view::npos) throw DamagedWorkbook("часть " + Quoted(part) + " прочитана не вся");
        const std::string_view text = events.substr(at, end - at);
        at = end + 1;
        return text;
    };
    const auto number = [&] {
        const std::string_view text = field();
        std::size_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    std::vector<std::string_view> spaces{std::string_view()};
    const auto space = [&] {
        const std::size_t index = number();
        if (index >= spaces.size()) throw DamagedWorkbook("часть " + Quoted(part) + " прочитана не вся");
        return spaces[index];
    };
    std::vector<std::pair<std::string_view, std::string_view>> open;  // the elements not yet ended
    std::vector<XmlAttribute> attributes;
    while (at < events.size()) {
        const std::string_view kind = field();
        if (kind == "t") {
            visitor.Text(field());
        } else if (kind == "n") {
            spaces.push_back(field());
        } else if (kind == ">" && !open.empty()) {
            visitor.End(open.back().first, open.back().second);
            open.pop_back();
        } else if (kind == "<") {
            const std::string_view ns = space(), name = field();
            attributes.resize(number());
            for (XmlAttribute& attribute : attributes) {
                attribute.ns = space();
                attribute.name = field();
                attribute.value = field();
            }
            open.emplace_back(ns, name);
            visitor.Start({ns, name, attributes});
        }
    }
}

// A workbook's parts as the page unpacked them: a Map from each path in
// the zip to its XML's events (ReplayXml), null for a part that is no XML,
// or its text as it is ("mimetype").
class PageParts final : public WorkbookParts {
public:
    explicit PageParts(val parts) : parts_(std::move(parts)) {}
    bool Has(std::string_view name) const override { return parts_.call<bool>("has", std::string(name)); }
    std::optional<std::string> Text(std::string_view name) const override {
        const val text = parts_.call<val>("get", std::string(name));
        return text.isString() ? std::optional(text.as<std::string>()) : std::nullopt;
    }
    bool Read(std::string_view name, XmlVisitor& visitor) const override {
        if (!Has(name)) return false;
        const std::optional<std::string> events = Text(name);
        if (!events) throw DamagedWorkbook("часть " + Quoted(name) + " - не XML");
        ReplayXml(*events, name, visitor);
        return true;
    }

private:
    val parts_;
};

// A mark's kind as the page's style names it.
std::string MarkName(const std::optional<MarkKind>& mark) { return mark ? std::string(NamesOf(*mark).mark) : ""; }

// A file's bytes as the page's own copy (a Uint8Array).
val Bytes(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), data));
}

std::optional<std::string> Optional(const val& text) {
    if (text.isNull() || text.isUndefined()) return std::nullopt;
    return text.as<std::string>();
}

// A set on the page, whatever its method: its items' cards, its key, its files.
void ShowClass(const Quiz& quiz, const KeyTable& key, std::string csv, VariantsView& view) {
    view.seed = SeedText(quiz.seed);
    for (const QuizItem& item : quiz.items) {
        CardView card;
        card.title = item.title;
        for (const std::string& line : item.statement) card.statement.call<void>("push", line);
        card.footer = "зерно " + view.seed + " · " + card.title;
        card.check = item.address;
        view.cards.call<void>("push", val(card));
    }
    if (!quiz.items.empty()) {
        for (const QuizNumber& asked : quiz.items.front().asked) {
            view.blanks.call<void>("push", val(BlankView{asked.name, asked.unit}));
        }
    }
    view.rule = quiz.rule;
    view.keyTitle = key.title;
    for (const std::string& heading : key.headings) view.keyHeadings.call<void>("push", heading);
    for (const auto& row : key.rows) {
        val cells = val::array();
        for (const KeyCell& cell : row) cells.call<void>("push", cell.text);
        view.keyRows.call<void>("push", cells);
    }
    for (const CoverageRow& row : key.coverage)
        view.coverage.call<void>("push", val(CoverageView{row.name, row.count}));
    view.csv = std::move(csv);
    view.moodle = MoodleQuiz(quiz);
}

// The methods of the table that draw variants, as the page offers them.
struct MethodView {
    std::string name, title;
};

class VariantsPage {
public:
    explicit VariantsPage(const std::string& separator) : separator_(DecimalSeparator::Accept(separator)) {}

    std::string Separator() const { return separator_.Text(); }

    // The settings' texts (null: not given); the seed must be given. The
    // set made is the key the answers are graded by.
    VariantsView Generate(const std::string& count, val seed, val kind, val discount, val holding, val tiers, val unit,
                          val period, val days, val holdingPeriod, val currency) {
        VariantsView view;
        const VariantSettingTexts texts{
            count,
            Optional(seed),
            Optional(kind),
            Optional(discount),
            Optional(holding),
            Optional(tiers),
            {Optional(unit), Optional(period), Optional(days), Optional(holdingPeriod), Optional(currency)}};
        // A method of the table draws its own: the count and the seed are all it takes.
        const Method* method = texts.kind ? MethodNamed(*texts.kind) : nullptr;
        ReadSettings read =
            ReadVariantSettings(method ? VariantSettingTexts{count, Optional(seed), {}, {}, {}, {}, {}} : texts);
        if (method && !read.problem) {
            if (const std::optional<UnitFault> fault = ReadUnits(texts.units, read.settings.units))
                read.problem = fault->message;
        }
        if (read.problem) {
            view.problem = val(DisplayedMessage(*read.problem));
            return view;
        }
        // No error of the program's crosses into the page: the one guard makes it the problem shown.
        const std::optional<std::string> raised = RaisedMessage([&] {
            if (method) {
                const MethodVariantSet set = GenerateMethodVariants(*method, read.settings.count, read.settings.seed,
                                                                    read.settings.units, separator_);
                view.query = "n=" + std::to_string(read.settings.count) + "&seed=" + SeedText(set.seed) +
                             "&kind=" + std::string(method->name) + UnitsQuery(set.units);
                ShowClass(MethodQuiz(set, separator_, ""), MethodKey(set, separator_),
                          MethodVariantsTable(set, separator_), view);
                key_ = MethodGradingKey(set);
                return;
            }
            const VariantSet set = GenerateVariants(read.settings, separator_);
            view.query = SettingsQuery(set.settings);
            ShowClass(QuizOf(set, separator_, ""), KeyOf(set, separator_), VariantsTable(set, separator_), view);
            key_ = KeyOfSet(set, separator_);
        });
        if (raised) view.problem = val(DisplayedMessage(*raised));
        return view;
    }

    // The schedule's choices of the holding and the discount in the words of
    // the settings' unit, money and periods (null: the start-up's), as far
    // as they can be read.
    static ChoicesView Choices(val unit, val period, val holdingPeriod, val currency) {
        ProblemUnits units;
        ReadUnits({Optional(unit), Optional(period), std::nullopt, Optional(holdingPeriod), Optional(currency)}, units);
        const ScheduleCaptions captions = CaptionsOf(units);
        return {captions.holdingChoice, captions.rateChoice, captions.threshold};
    }

    // The encoding of a file's first bytes as the browser's TextDecoder
    // names it ("utf-8", "utf-16le", "utf-16be", "windows-1251"), with
    // "+mark" where they start with a byte-order mark, or "" for a file that
    // is not text. The page decodes it with the browser's own decoders and
    // writes the graded table back in it, as tarvel-report does (the C
    // library's iconv would bring every charset's tables: some 140 KB more
    // to load, compressed).
    static std::string EncodingOf(const std::string& start) {
        const std::optional<TextKind> kind = DetectTextKind(start);
        if (!kind) return "";
        const std::string mark = kind->byteOrderMark ? "+mark" : "";
        switch (kind->encoding) {
            case TextEncoding::Utf8:
                return "utf-8" + mark;
            case TextEncoding::Utf16LE:
                return "utf-16le" + mark;
            case TextEncoding::Utf16BE:
                return "utf-16be" + mark;
            case TextEncoding::Windows1251:
                return "windows-1251" + mark;
        }
        return "";
    }

    // The methods of the table that draw variants: each a choice of the settings.
    static val Methods() {
        val methods = val::array();
        for (const Method& method : tarvel::Methods()) {
            if (VariantsOf(method)) {
                methods.call<void>("push", val(MethodView{std::string(method.name), std::string(method.title)}));
            }
        }
        return methods;
    }

    // What a file that is not a text table is told, as shown.
    static std::string NotTextMessage() { return DisplayedMessage(kNotCsv); }

    // A class's answers (UTF-8 text: pasted, or a file decoded) graded
    // against the set on the page; the chart `chartWidth` pixels wide.
    // `carry`: how an answer right on the student's own earlier answers
    // counts, as --carry-forward's choices name it.
    // `marks`: the percentages from which 3, 4 and 5 are given, as --marks
    // takes them ("50,70,85"); blank: no five-point mark.
    GradedView Grade(const std::string& answers, double chartWidth, const std::string& carry,
                     const std::string& marks) const {
        GradingOptions options;
        options.carryForward = ChoiceOf<CarryForward>(Option::CarryForwardOption, carry).value_or(CarryForward::Full);
        if (!Folded(marks).empty()) {
            std::optional<std::vector<int>> read = ReadMarks(Folded(marks));
            if (!read) {
                GradedView view;
                view.problem = val(DisplayedMessage(
                    "оценка - три порога в процентах по возрастанию, от 0 до 100, например 50,70,85, а не " +
                    Quoted(marks)));
                return view;
            }
            options.marks = std::move(*read);
        }
        options.shownMark = separator_;  // the table shown speaks the page's decimal mark; its file, the file's
        return Graded([&] { return GradeAnswersText(answers, *key_, options); }, chartWidth, !options.marks.empty());
    }

    // A workbook's first sheet (its parts as the page unpacked and parsed
    // them, PageParts) as the CSV text tarvel-report reads the workbook as.
    static WorkbookView WorkbookCsv(const val& parts) {
        WorkbookView view;
        std::string problem;
        std::optional<std::string> csv;
        const std::optional<std::string> raised =
            RaisedMessage([&] { csv = WorkbookPartsCsv(PageParts(parts), problem); });
        if (csv)
            view.csv = std::move(*csv);
        else
            view.problem = val(DisplayedMessage(raised.value_or(problem)));
        return view;
    }

private:
    template <class Grading>
    GradedView Graded(const Grading& grading, double chartWidth, bool marked) const {
        GradedView view;
        if (!key_) {
            view.problem = val(std::string("Сначала создайте варианты: ответы проверяются по ним."));
            return view;
        }
        GradedTable graded;
        const std::optional<std::string> raised = RaisedMessage([&] { graded = grading(); });
        if (raised || graded.problem) {
            view.problem = val(DisplayedMessage(raised ? *raised : *graded.problem));
            return view;
        }
        for (std::size_t r = 0; r < graded.shown.size(); ++r) {
            val cells = val::array(), kinds = val::array();
            for (const std::string& cell : graded.shown[r]) cells.call<void>("push", cell);
            for (const std::optional<MarkKind>& mark : graded.shownMarks[r]) kinds.call<void>("push", MarkName(mark));
            view.rows.call<void>("push", cells);
            view.marks.call<void>("push", kinds);
        }
        view.bytes = Bytes(graded.bytes);
        view.chart = ChartSvg(GradeChartScene(SummaryBars(graded.summary), EstimatedTextWidth, chartWidth));
        if (!graded.gradebook.problem) view.gradebook = Bytes(GradebookCsv(graded.gradebook));
        if (!graded.shown.empty()) view.nameColumn = static_cast<int>(StudentColumnOf(graded.shown[0]).value_or(0));
        if (marked) ShowMarks(graded.markCounts, view);
        view.status = graded.problemLines.empty()
                          ? "Проверено."
                          : "Проверено; не полностью проверены строки: " + std::to_string(graded.problemLines.size()) +
                                " (почему — сказано в последнем столбце, «ошибка строки»).";
        return view;
    }

    // The class's marks, 5 first, and their average.
    void ShowMarks(const std::array<int, 4>& counts, GradedView& view) const {
        int students = 0, sum = 0;
        for (std::size_t passed = counts.size(); passed-- > 0;) {
            view.markCounts.call<void>("push", counts[passed]);
            students += counts[passed];
            sum += counts[passed] * static_cast<int>(2 + passed);
        }
        if (students == 0) return;
        const std::string average = FormatNumber(Extended(sum) / Extended(students), separator_);
        view.markAverage = RoundedText(average, 2, separator_, Zeros::Kept);
    }

    DecimalSeparator separator_;
    std::optional<GradingKey> key_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(variants_page) {
    using namespace emscripten;
    using namespace tarvel;
    value_object<BlankView>("BlankView").field("name", &BlankView::name).field("unit", &BlankView::unit);
    value_object<MethodView>("MethodView").field("name", &MethodView::name).field("title", &MethodView::title);
    value_object<CardView>("CardView")
        .field("title", &CardView::title)
        .field("statement", &CardView::statement)
        .field("footer", &CardView::footer)
        .field("check", &CardView::check);
    value_object<CoverageView>("CoverageView").field("name", &CoverageView::name).field("count", &CoverageView::count);
    value_object<ChoicesView>("ChoicesView")
        .field("holding", &ChoicesView::holding)
        .field("rate", &ChoicesView::rate)
        .field("incremental", &ChoicesView::incremental);
    value_object<VariantsView>("VariantsView")
        .field("problem", &VariantsView::problem)
        .field("seed", &VariantsView::seed)
        .field("query", &VariantsView::query)
        .field("cards", &VariantsView::cards)
        .field("blanks", &VariantsView::blanks)
        .field("rule", &VariantsView::rule)
        .field("keyTitle", &VariantsView::keyTitle)
        .field("keyHeadings", &VariantsView::keyHeadings)
        .field("keyRows", &VariantsView::keyRows)
        .field("coverage", &VariantsView::coverage)
        .field("csv", &VariantsView::csv)
        .field("moodle", &VariantsView::moodle);
    value_object<GradedView>("GradedView")
        .field("problem", &GradedView::problem)
        .field("rows", &GradedView::rows)
        .field("bytes", &GradedView::bytes)
        .field("gradebook", &GradedView::gradebook)
        .field("chart", &GradedView::chart)
        .field("status", &GradedView::status)
        .field("marks", &GradedView::marks)
        .field("nameColumn", &GradedView::nameColumn)
        .field("markCounts", &GradedView::markCounts)
        .field("markAverage", &GradedView::markAverage);
    value_object<WorkbookView>("WorkbookView")
        .field("problem", &WorkbookView::problem)
        .field("csv", &WorkbookView::csv);
    class_<VariantsPage>("VariantsPage")
        .constructor<const std::string&>()
        .function("separator", &VariantsPage::Separator)
        .function("generate", &VariantsPage::Generate)
        .function("grade", &VariantsPage::Grade)
        .class_function("choices", &VariantsPage::Choices)
        .class_function("methods", &VariantsPage::Methods)
        .class_function("encodingOf", &VariantsPage::EncodingOf)
        .class_function("notTextMessage", &VariantsPage::NotTextMessage)
        .class_function("workbookCsv", &VariantsPage::WorkbookCsv);
}
