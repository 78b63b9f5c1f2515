// A class's answers graded: every right answer, rounded any allowed way,
// right; every mistake's value graded as that mistake; unreadable and empty
// cells; the table's marks, scores, summary and exit status; the chart's bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_svg.h"
#include "classwork/grade.h"
#include "classwork/moodle.h"
#include "classwork/variants.h"
#include "cli/workbook.h"
#include "cli_runner.h"
#include "io/arguments.h"
#include "io/batch.h"
#include "model/extended.h"
#include "model/number.h"
#include "tables/text_encoding.h"

namespace tarvel {
namespace {

using testing::RunCall;

const DecimalSeparator kComma = DecimalSeparator::Comma();

VariantSettings Settings(ExerciseKind kind) {
    VariantSettings settings;
    settings.count = 30;
    settings.seed = 7;
    settings.kind = kind;
    if (kind == ExerciseKind::Schedule) {
        settings.discount = DiscountChoice::Mixed;
        settings.holding = HoldingChoice::Mixed;
        settings.maxTiers = 5;
    }
    return settings;
}

// A value as a student writes it: `decimals` decimals (half up), the comma.
std::string Written(double value, int decimals) {
    return RoundedAnswer({value, FormatNumber(Extended(value), kComma)}, decimals, kComma);
}

TEST(Grade, RightAnswersAnyAllowedWayAreRightAndEveryMistakeIsNamed) {
    VariantSettings annual = Settings(ExerciseKind::Schedule);
    annual.units = {"шт.", Period::Year, 250};  // asks t0 in working days; t0 in years is a named mistake
    for (const VariantSettings& settings : {Settings(ExerciseKind::Window), Settings(ExerciseKind::Schedule), annual}) {
        const ExerciseKind kind = settings.kind;
        const GradingKey key = KeyOfSet(GenerateVariants(settings, kComma), kComma);
        int mistakes = 0;
        for (const KeyRow& variant : key.variants) {
            SCOPED_TRACE(variant.name);
            for (const AskedNumber& asked : AskedNumbers(kind, variant.answer.units)) {
                const AnswerNumber& right = *(variant.answer.*asked.value);
                const std::string rounded = RoundedAnswer(right, asked.decimals, kComma);
                std::string point = rounded;
                std::replace(point.begin(), point.end(), ',', '.');
                // A trailing zero after the decimals (a whole number takes one after a mark).
                const std::string longer = rounded + (asked.decimals > 0 ? "0" : ",0");
                for (const std::string& text :
                     {rounded, point, right.text, " " + rounded + " " + std::string(asked.unit), longer}) {
                    EXPECT_EQ(GradeAnswer(text, asked, variant).kind, MarkKind::Right) << asked.name << " " << text;
                }
                for (const WrongValue& wrong : variant.solved.wrongValues) {
                    if (wrong.number != asked.name) continue;
                    ++mistakes;
                    // As the card asks it, and with the decimals the mistake itself has.
                    const int decimals = std::max(asked.decimals, wrong.value == std::floor(wrong.value) ? 0 : 2);
                    const Mark mark = GradeAnswer(Written(wrong.value, decimals), asked, variant);
                    EXPECT_EQ(mark.kind, MarkKind::Mistake) << asked.name << " " << wrong.name << " " << wrong.value;
                    EXPECT_NE(std::find(mark.names.begin(), mark.names.end(), wrong.name), mark.names.end())
                        << mark.text;
                }
            }
        }
        EXPECT_GT(mistakes, 30 * 3);
    }
}

TEST(Grade, CellsThatAreNotAnswersSaySo) {
    const GradingKey key = KeyOfSet(GenerateVariants(Settings(ExerciseKind::Window), kComma), kComma);
    const AskedNumber y = AskedNumbers(ExerciseKind::Window)[0];
    struct Case {
        std::string text;
        MarkKind kind;
        std::string mark;
    };
    // Digits beyond a double's range, and beyond the reader's.
    const std::string large = "1" + std::string(400, '0'), larger(5000, '1');
    const std::vector<Case> cases = {
        {large, MarkKind::Unread, "не прочитано: «" + large.substr(0, 200) + "…» - не число"},
        {larger, MarkKind::Unread, "не прочитано: «" + larger.substr(0, 200) + "…» - не число"},
        {"", MarkKind::Unanswered, "нет ответа"},
        {"   ", MarkKind::Unanswered, "нет ответа"},
        {"л", MarkKind::Unanswered, "нет ответа"},
        {"abc", MarkKind::Unread, "не прочитано: «abc» - не число"},
        {"1,2,3", MarkKind::Unread, "не прочитано: «1,2,3» - не число"},
        {"12 34", MarkKind::Unread, "не прочитано: «12 34» - не число"},
        {"1E3", MarkKind::Unread, "не прочитано: «1E3» - не число"},
        {"-1", MarkKind::Wrong, "неверно"},
    };
    for (const Case& c : cases) {
        const Mark mark = GradeAnswer(c.text, y, key.variants[0]);
        EXPECT_EQ(mark.kind, c.kind) << c.text;
        EXPECT_EQ(mark.text, c.mark) << c.text;
    }
}

// A teacher's own variant whose q lies within the card's rounding of ym
// (559,016994... at the start-up's D = 156,25): an
// answer can be right and the branch not taken at once, and the cell says so.
TEST(Grade, ARightValueThatAMistakeAlsoGivesIsSaidToBeBoth) {
    // Its headings as a spreadsheet may write them: in Russian, with a
    // no-break space around.
    const GradingKey key = ReadGradingKey("\xC2\xA0Вариант ;Label_q\xC2\xA0\n1;559,02\n");
    ASSERT_FALSE(key.problem) << *key.problem;
    const AskedNumber y = AskedNumbers(ExerciseKind::Window)[0];
    const Mark mark = GradeAnswer("559,02", y, key.variants[0]);
    EXPECT_EQ(mark.kind, MarkKind::Unclear);
    EXPECT_EQ(mark.text, "верно, но то же даёт ошибка: взят ym, хотя q в зоне 2: заказывают q");
}

// The answers of five students to a key of three variants.
constexpr const char* kAnswers =
    "Ученик;variant;y;R;t\n"
    "Анна;1;{y1};{R1};{t1}\n"
    "Борис;2;{q2};{R2};\n"
    "Вера;3;x;{R3};{t3}\n"
    "Глеб;44;1;2;3\n"
    "Анна;1;{y1};{R1};{t1}\n";

std::string Filled(std::string text, const GradingKey& key) {
    const auto put = [&](const std::string& name, const std::string& value) {
        text.replace(text.find("{" + name + "}"), name.size() + 2, value);
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const Answer& a = key.variants[i].answer;
        const std::string n = std::to_string(i + 1);
        if (i == 0) put("y" + n, RoundedAnswer(*a.orderQuantity, 2, kComma));
        put("R" + n, RoundedAnswer(*a.reorderPoint, 2, kComma));
        if (i != 1) put("t" + n, a.interval->text);
    }
    // Variant 2's q is its answer; the student took ym, the branch not taken.
    const auto branch =
        std::find_if(key.variants[1].solved.wrongValues.begin(), key.variants[1].solved.wrongValues.end(),
                     [](const WrongValue& w) { return w.number == "y"; });
    put("q2", Written(branch->value, 2));
    // The repeated row, as the first.
    put("y1", RoundedAnswer(*key.variants[0].answer.orderQuantity, 2, kComma));
    put("R1", RoundedAnswer(*key.variants[0].answer.reorderPoint, 2, kComma));
    put("t1", key.variants[0].answer.interval->text);
    return text;
}

// A later answer right on the student's own earlier ones is marked so and
// counted as the teacher chooses: t right on a wrong y; a schedule's y and
// c right on a wrong j, t0 on that y, R on that t0.
TEST(Grade, AnErrorCarriedForwardIsMarkedAndCountedAsChosen) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string windowKey = write("tarvel-carry-key.csv", "variant;Label_q\n1;1000\n");
    const std::string windowAnswers = write("tarvel-carry-answers.csv", "variant;y;R;t\n1;1200;312,5;6\n");
    const struct {
        std::vector<std::string> choice;
        std::string row;
    } counted[] = {
        {{}, "1;1200;неверно;312,5;верно;6;верно при вашем y;2;67;"},
        {{"--carry-forward", "full"}, "1;1200;неверно;312,5;верно;6;верно при вашем y;2;67;"},
        {{"--carry-forward", "half"}, "1;1200;неверно;312,5;верно;6;верно при вашем y;1,5;50;"},
        {{"--carry-forward", "none"}, "1;1200;неверно;312,5;верно;6;верно при вашем y;1;33;"},
    };
    for (const auto& c : counted) {
        std::vector<std::string> call{"--grade", windowAnswers, "--key", windowKey};
        call.insert(call.end(), c.choice.begin(), c.choice.end());
        const testing::Outcome graded = RunCall(call);
        const std::vector<std::string> lines = testing::Lines(graded.out);
        ASSERT_GE(lines.size(), 6U) << graded.err;
        EXPECT_EQ(lines[1], c.row);
        EXPECT_EQ(lines[6], "t;0 из 1 (0 %), верно при своих прежних ответах: 1;0;0;0;0;");
    }
    const std::string scheduleKey =
        write("tarvel-carry-schedule.csv", "variant;schedule;Label_L\n1;0:3 200:2,8 1000:2,7 2000:2,68;8\n");
    const std::string scheduleAnswers =
        write("tarvel-carry-schedule-answers.csv", "variant;y;c;j;R;t0\n1;559,02;2,8;2;131,97;3,58\n");
    const testing::Outcome graded = RunCall({"--grade", scheduleAnswers, "--key", scheduleKey});
    const std::vector<std::string> lines = testing::Lines(graded.out);
    ASSERT_GE(lines.size(), 2U) << graded.err;
    EXPECT_EQ(lines[1],
              "1;559,02;верно при вашем j;2,8;верно при вашем j;2;неверно: взят кандидат ступени 2;131,97;"
              "верно при вашем t0;3,58;верно при вашем y;4;80;");
    const testing::Outcome refused =
        RunCall({"--grade", scheduleAnswers, "--key", scheduleKey, "--carry-forward", "all"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--carry-forward: full, half или none, а не «all»"), std::string::npos) << refused.err;
    for (const std::string& file : {windowKey, windowAnswers, scheduleKey, scheduleAnswers})
        std::filesystem::remove(file);
}

TEST(Grade, TheTableGetsItsMarksScoresAndSummary) {
    const std::filesystem::path keyFile = std::filesystem::temp_directory_path() / "tarvel-grade-key.csv";
    const testing::Outcome made = RunCall({"--generate", "3", "--seed", "7", "--key", keyFile.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream file(keyFile, std::ios::binary);
    const std::string keyBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const GradingKey key = ReadGradingKey(keyBytes);
    ASSERT_FALSE(key.problem);
    ASSERT_EQ(key.variants.size(), 3U);
    const std::string answers = Filled(kAnswers, key);

    for (const std::vector<std::string>& keyArguments : {std::vector<std::string>{"--key", keyFile.string()},
                                                         std::vector<std::string>{"--generate", "3", "--seed", "7"}}) {
        std::vector<std::string> call = {"--grade", "-"};
        call.insert(call.end(), keyArguments.begin(), keyArguments.end());
        const testing::Outcome graded = RunCall(call, ",", answers);
        EXPECT_EQ(graded.status, 1);
        // The repeated row is no error: the rows that fail are the unreadable answer and the unknown variant.
        EXPECT_NE(graded.err.find("ошибки в 2 из 5 строк, в строках 4, 5\n"), std::string::npos) << graded.err;
        std::vector<std::string> lines;
        std::istringstream in(graded.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_GE(lines.size(), 11U) << graded.out;
        EXPECT_EQ(lines[0], "Ученик;variant;y;y: оценка;R;R: оценка;t;t: оценка;балл;процент;ошибка строки");
        EXPECT_NE(lines[1].find(";верно;"), std::string::npos);
        EXPECT_TRUE(lines[1].ends_with(";3;100;")) << lines[1];
        EXPECT_NE(lines[2].find(";неверно: взят ym, хотя q в зоне 2: заказывают q;"), std::string::npos) << lines[2];
        EXPECT_TRUE(lines[2].ends_with(";нет ответа;1;33;")) << lines[2];
        EXPECT_NE(lines[3].find(";x;не прочитано: «x» - не число;"), std::string::npos) << lines[3];
        EXPECT_TRUE(lines[3].ends_with(";2;67;y: не прочитано: «x» - не число")) << lines[3];
        EXPECT_TRUE(lines[4].ends_with(";;;варианта «44» нет в ключе")) << lines[4];
        EXPECT_TRUE(lines[5].ends_with(";;;повтор строки 2")) << lines[5];
        EXPECT_EQ(lines[6], "");
        EXPECT_EQ(lines[8], "y;1 из 3 (33 %);1;0;0;1;взят ym, хотя q в зоне 2: заказывают q - 1");
        EXPECT_EQ(lines[9], "R;3 из 3 (100 %);0;0;0;0;");
        EXPECT_EQ(lines[10], "t;2 из 3 (67 %);0;0;1;0;");
        EXPECT_EQ(lines[11], "строк: 5, из них повторы строк: 1, проверены не полностью: 2 (строки 4, 5)");
    }

    // A Russian Excel's CSV (Windows-1251) comes back in Windows-1251, graded the same.
    TextEncoder encoder({TextEncoding::Windows1251, false});
    const GradedTable fromExcel = GradeAnswers(encoder.Encode(answers), key);
    TextDecoder decoder({TextEncoding::Windows1251, false});
    EXPECT_EQ(decoder.Decode(fromExcel.bytes, true), GradeAnswers(answers, key).bytes);
    EXPECT_EQ(fromExcel.bytes.find("Ученик"), std::string::npos);

    const GradedTable table = GradeAnswers(answers, key);
    const std::vector<BarGroup> bars = SummaryBars(table.summary);
    ASSERT_EQ(bars.size(), 3U);
    EXPECT_EQ(bars[0].title, "y: 3\xC2\xA0ответа");
    ASSERT_EQ(bars[0].bars.size(), 3U);
    EXPECT_EQ(bars[0].bars[0].label, "верно");
    EXPECT_EQ(bars[0].bars[0].count, 1);
    EXPECT_EQ(bars[0].bars[1].kind, MarkKind::Mistake);
    EXPECT_EQ(bars[0].bars[2].label, "не прочитано");
    const ChartScene scene = GradeChartScene(bars, EstimatedTextWidth);
    EXPECT_NE(ChartSvg(scene).find("<title>Ответы класса</title>"), std::string::npos);
    EXPECT_EQ(std::count_if(scene.shapes.begin(), scene.shapes.end(),
                            [](const ChartShape& shape) { return std::holds_alternative<FilledRect>(shape); }),
              1 + 3 + 1 + 2);  // the background, then a bar each of a count above 0
    std::filesystem::remove(keyFile);
}

// R = 7 where L = 7 is the mistake R = L, named alone: 0,95 litres a car
// times L (6,65) meets it only through the whole number the student wrote.
TEST(Grade, AMistakeMetExactlyIsNamedAlone) {
    const GradingKey key = ReadGradingKey("variant;Label_L;LabeledEdit1\n1;7;0,95\n");
    ASSERT_FALSE(key.problem) << *key.problem;
    const AskedNumber r = AskedNumbers(ExerciseKind::Window)[1];
    EXPECT_EQ(GradeAnswer("7", r, key.variants[0]).text, "неверно: R = L: срок не умножен на дневной спрос D");
    EXPECT_EQ(GradeAnswer("6,65", r, key.variants[0]).text, "неверно: взят расход масла на машину вместо D");
}

// A mistake is met by the card's rule for the number, not by the digits the
// student wrote: «2» for R (asked to 0,01) is 2,00, so it meets neither R = L
// (2,2) nor the litres a car times L (2,09), as the check judges it too; the
// right value rounded coarsely still says so, and t written unrounded is
// that mistake to the hundredth (6,22 for 6,221..., but not 6,2).
TEST(Grade, AMistakeIsMetByTheCardsRuleNotTheDigitsWritten) {
    const GradingKey key = ReadGradingKey("variant;Label_L;LabeledEdit1\n1;2,2;0,95\n");
    ASSERT_FALSE(key.problem) << *key.problem;
    const std::vector<AskedNumber> asked = AskedNumbers(ExerciseKind::Window);
    const KeyRow& variant = key.variants[0];
    const struct {
        std::size_t number;
        const char* answer;
        const char* mark;
    } cases[] = {
        {1, "2", "неверно"},
        {1, "2,1", "неверно"},
        {1, "2,2", "неверно: R = L: срок не умножен на дневной спрос D"},
        {1, "2,20", "неверно: R = L: срок не умножен на дневной спрос D"},
        {1, "2,09", "неверно: взят расход масла на машину вместо D"},
        {1, "261", "неверно: округлено грубее, чем до 0,01"},
        {1, "261,25", "верно"},
        {2, "6", "верно"},
        {2, "6,22", "неверно: t не округлено до целых суток"},
        {2, "6,2", "неверно"},
        {2, "7", "неверно: t округлено в другую сторону"},
        {2, "8,42", "неверно: t = y/D: не вычтен запас R"},
        {2, "8,4", "неверно"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GradeAnswer(c.answer, asked[c.number], variant).text, c.mark)
            << asked[c.number].name << " = " << c.answer;
    }
}

// A student's later row replaces the earlier one (the same name, written
// otherwise): the earlier is marked so and left out of the summary, and the
// five-point mark comes from the teacher's thresholds.
TEST(Grade, AResubmissionReplacesTheEarlierRowAndMarksFollowThresholds) {
    const GradingKey key = KeyOfSet(GenerateVariants(Settings(ExerciseKind::Window), kComma), kComma);
    const Answer& a = key.variants[0].answer;
    const std::string right = RoundedAnswer(*a.orderQuantity, 2, kComma) + ";" +
                              RoundedAnswer(*a.reorderPoint, 2, kComma) + ";" + a.interval->text;
    const std::string answers =
        "ФИО;Номер варианта;y, л;R, л;t, сут.\n"
        "Анна Петрова;1;1;2;3\n"
        "Борис;1;1;" +
        right.substr(right.find(';') + 1) +
        "\n"
        "  анна  петрова ;Вариант 01;" +
        right + "\n";
    const GradedTable graded = GradeAnswersText(answers, key, {std::nullopt, {50, 70, 85}});
    ASSERT_FALSE(graded.problem) << *graded.problem;
    ASSERT_GE(graded.shown.size(), 5U);
    EXPECT_EQ(graded.shown[0].back(), "ошибка строки");
    EXPECT_EQ(graded.shown[0][graded.shown[0].size() - 4], "балл");
    EXPECT_EQ(graded.shown[0][graded.shown[0].size() - 2], "оценка");
    const auto tail = [&](std::size_t row) {
        const CsvRow& cells = graded.shown[row];
        return std::vector<std::string>(cells.end() - 4, cells.end());
    };
    // The replaced row keeps its note and its answers' marks, but no score a gradebook could take.
    EXPECT_EQ(tail(1), (std::vector<std::string>{"", "", "", "не учтена: ответ заменён строкой 4"}));
    EXPECT_EQ(graded.shown[1][3], "неверно");
    EXPECT_EQ(tail(2), (std::vector<std::string>{"2", "67", "3", ""}));
    EXPECT_EQ(tail(3), (std::vector<std::string>{"3", "100", "5", ""}));
    EXPECT_EQ(graded.summary[0].right + graded.summary[0].unclear, 1);  // Анна's last row only; Борис is wrong
    EXPECT_EQ(graded.summary[0].wrong + graded.summary[0].named, 1);
    EXPECT_TRUE(graded.problemLines.empty());
    EXPECT_EQ(graded.replaced, 1);
    EXPECT_NE(graded.bytes.find("\nстрок: 3, из них заменены более поздним ответом: 1\n"), std::string::npos)
        << graded.bytes;
    // Named on the command line: another column.
    const GradedTable byName = GradeAnswersText("Ник;variant;y\nx;1;1\nx;1;2\n", key, {"ник", {}});
    EXPECT_EQ(byName.replaced, 1);
    EXPECT_EQ(GradeAnswersText("variant;y\n1;1\n", key, {"Ник", {}}).problem,
              std::optional<std::string>("в таблице ответов нет столбца «Ник»"));
}

// The class's five-point marks counted as the summary counts its rows: a
// replaced row and a row not scored are left out.
TEST(Grade, TheClassMarksAreCountedOverTheRowsTheSummaryCounts) {
    const GradingKey key = KeyOfSet(GenerateVariants(Settings(ExerciseKind::Window), kComma), kComma);
    const Answer& a = key.variants[0].answer;
    const std::string y = RoundedAnswer(*a.orderQuantity, 2, kComma), r = RoundedAnswer(*a.reorderPoint, 2, kComma);
    const std::string answers =
        "ФИО;variant;y;R;t\n"
        "Анна;1;1;2;3\n"  // replaced: its 2 is not counted
        "Борис;1;" +
        y +
        ";1;1\n"  // 33 %: 2
        "Вера;1;" +
        y + ";" + r +
        ";1\n"             // 67 %: 3
        "Глеб;99;1;2;3\n"  // no such variant: not scored
        "Анна;1;" +
        y + ";" + r + ";" + a.interval->text + "\n";  // 100 %: 5
    const GradedTable graded = GradeAnswersText(answers, key, {std::nullopt, {50, 70, 85}});
    ASSERT_FALSE(graded.problem) << *graded.problem;
    EXPECT_EQ(graded.markCounts, (std::array<int, 4>{1, 1, 0, 1}));
    EXPECT_EQ(GradeAnswersText(answers, key, {}).markCounts, (std::array<int, 4>{}));
}

TEST(Grade, TheStudentsColumnIsTheFirstOfItsHeadingsATableHas) {
    const std::vector<std::pair<CsvRow, std::optional<std::size_t>>> cases = {
        {{"Отметка времени", "Адрес электронной почты", "ФИО", "Вариант"}, 1},
        {{"variant", " Фамилия и имя ", "y"}, 1},
        {{"Ученик", "E-mail"}, 1},
        {{"ФИО", "Email"}, 1},
        {{"variant", "y", "Имя"}, std::nullopt},
        // As an English form or course exports them.
        {{"Timestamp", "Email address", "Full name", "variant"}, 1},
        {{"variant", "Student", "y"}, 1},
        {{"variant", " student ", "y"}, 1},
        {{"variant", "y", "NAME"}, 2},
        {{"Full name", "variant"}, 0},
        {{"Student", "Name", "Full name"}, 2},
        {{"Ученик", "Student"}, 0},
        {{"variant", "y", "Surname", "First name"}, std::nullopt},
    };
    for (const auto& [header, column] : cases) EXPECT_EQ(StudentColumnOf(header), column) << header[1];
}

// A table headed in English is graded as one headed in Russian: the student
// known by the column (a later row replacing the earlier), and Moodle's
// gradebook by the e-mail where the table has «Email address».
TEST(Grade, AnEnglishStudentColumnNamesTheStudent) {
    const GradingKey key = ReadGradingKey("variant;Label_q\n1;1000\n");
    ASSERT_FALSE(key.problem) << *key.problem;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Student", false}, {"student", false}, {"Name", false}, {"Full name", false}, {"Email address", true},
    };
    for (const auto& [heading, email] : cases) {
        SCOPED_TRACE(heading);
        const GradedTable graded =
            GradeAnswersText(heading + ";variant;y\nAnna;1;1\nBoris;1;1000\n anna ;1;1000\n", key);
        ASSERT_FALSE(graded.problem) << *graded.problem;
        EXPECT_EQ(graded.replaced, 1);
        ASSERT_GE(graded.shown.size(), 2U);
        EXPECT_EQ(graded.shown[1].back(), "не учтена: ответ заменён строкой 4");
        EXPECT_EQ(graded.gradebook.problem.has_value(), !email);
        EXPECT_EQ(graded.gradebook.heading, email ? heading : "");
    }
}

TEST(Grade, MarksThresholdsAreThreeRisingPercentages) {
    EXPECT_EQ(ReadMarks("50,70,85"), (std::vector<int>{50, 70, 85}));
    EXPECT_EQ(ReadMarks("0,1,100"), (std::vector<int>{0, 1, 100}));
    for (const char* bad :
         {"", "50,70", "50,70,85,90", "85,70,50", "50,50,85", "50,70,101", "a,b,c", "50;70;85", "50,70,", "-1,70,85"}) {
        EXPECT_EQ(ReadMarks(bad), std::nullopt) << bad;
    }
}

// A key whose answer a teacher edited (y = 412) disagrees with its own data:
// the row and the summary say so, the grading goes by the data, exit 1.
TEST(Grade, AKeyAnswerThatDisagreesWithItsDataIsSaid) {
    const std::filesystem::path keyFile = std::filesystem::temp_directory_path() / "tarvel-edited-key.csv";
    const testing::Outcome made = RunCall({"--generate", "2", "--seed", "7"});
    ASSERT_EQ(made.status, 0) << made.err;
    std::vector<std::string> lines;
    std::istringstream in(made.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3U);
    std::vector<std::string> header, first;
    for (std::istringstream cells(lines[0]); std::getline(cells, lines[0], ';');) header.push_back(lines[0]);
    for (std::istringstream cells(lines[1]); std::getline(cells, lines[1], ';');) first.push_back(lines[1]);
    const auto y = static_cast<std::size_t>(std::find(header.begin(), header.end(), "order_quantity") - header.begin());
    ASSERT_LT(y, first.size());
    const std::string computed = first[y];
    first[y] = "412";
    std::string edited;
    for (const std::string& cell : header) edited += (edited.empty() ? "" : ";") + cell;
    edited += "\n";
    for (std::size_t i = 0; i < first.size(); ++i) edited += (i ? ";" : "") + first[i];
    edited += "\n" + lines[2] + "\n";
    std::ofstream(keyFile, std::ios::binary) << edited;
    const testing::Outcome graded =
        RunCall({"--grade", "-", "--key", keyFile.string()}, ",", "variant;y\n1;412\n2;1\n");
    EXPECT_EQ(graded.status, 1) << graded.err;
    EXPECT_NE(graded.out.find(";ключ: y = «412», по данным варианта " + computed + " (оценено по данным варианта)\n"),
              std::string::npos)
        << graded.out;
    EXPECT_NE(graded.out.find("\nответы ключа расходятся с данными вариантов 1: оценено по данным"), std::string::npos)
        << graded.out;
    // The key as --generate wrote it agrees with itself.
    std::ofstream(keyFile, std::ios::binary) << made.out;
    const testing::Outcome unedited = RunCall({"--grade", "-", "--key", keyFile.string()}, ",", "variant;y\n1;1\n");
    EXPECT_EQ(unedited.out.find("ключ:"), std::string::npos) << unedited.out;
    std::filesystem::remove(keyFile);
}

// One table, one decimal mark: where only the schedule's cells show one
// (the point, in a table split by semicolons, whose custom is the comma),
// the batch answers with it, the key's numbers are written with it, and the
// answers are read in it as in the other mark.
TEST(Grade, ATableHasOneDecimalMarkForTheBatchTheKeyAndTheAnswers) {
    const std::string table = "variant;schedule;Label_K;order_quantity\n1;0:3 500:2.5;20;1\n";
    const testing::Outcome batch = RunCall({"--batch", "-"}, ",", table);
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_NE(batch.out.find(";559.016994374947;2.5;2;"), std::string::npos) << batch.out;

    const GradingKey key = ReadGradingKey(table);
    ASSERT_FALSE(key.problem) << *key.problem;
    ASSERT_EQ(key.variants.size(), 1U);
    EXPECT_EQ(key.variants[0].disagreements, std::vector<std::string>{"y = «1», по данным варианта 559.016994374947"});
    const GradedTable graded = GradeAnswersText("variant;y;c\n1;559.02;2,5\n", key, {});
    EXPECT_NE(graded.bytes.find("\n1;559.02;верно;2,5;верно;2;100;"), std::string::npos) << graded.bytes;
    // A key's own answer beyond a double's range disagrees, as any other.
    const std::string large = "1" + std::string(400, '0');
    const GradingKey far = ReadGradingKey("schedule;Label_K;order_quantity\n0:3 500:2.5;20;" + large + "\n");
    ASSERT_EQ(far.variants.size(), 1U);
    EXPECT_EQ(far.variants[0].disagreements.size(), 1U);
    // The mark is looked for in the first kDecimalMarkRows rows, by the batch and the key alike.
    for (const std::size_t whole : {kDecimalMarkRows - 1, kDecimalMarkRows}) {
        SCOPED_TRACE(whole);
        std::string rows = "variant;Label_q;Label_c2\n";
        for (std::size_t i = 1; i <= whole; ++i) rows += std::to_string(i) + ";500;2\n";
        rows += std::to_string(whole + 1) + ";500;2.5\n";
        const char* mark = whole < kDecimalMarkRows ? "." : ",";
        const testing::Outcome answered = RunCall({"--batch", "-"}, ",", rows);
        EXPECT_NE(answered.out.find(std::string("\n1;500;2;156") + mark + "25;"), std::string::npos);
        const GradingKey byRows = ReadGradingKey(rows);
        ASSERT_FALSE(byRows.problem) << *byRows.problem;
        EXPECT_EQ(byRows.variants.front().separator.Text(), mark);
    }
}

// A teacher's own workbook, saved by LibreOffice 7.4 as .xlsx and as .ods
// from one sheet (and written by openpyxl, its strings inline): a title
// above the table, headings as teachers write them, a formula (its saved
// result is the answer), a resubmission. Each grades as the same table
// typed as CSV does; the key's .xlsx reads back as its CSV.
TEST(Grade, AWorkbookIsGradedAsItsSheetTypedAsCsv) {
    const std::string folder = std::string(TARVEL_SOURCE_DIR) + "/tests/workbooks/";
    const std::vector<std::string> key = {"--generate", "3", "--seed", "7"};
    const auto grade = [&](std::vector<std::string> call, const std::string& in = "") {
        call.insert(call.end(), key.begin(), key.end());
        return RunCall(call, ",", in);
    };
    const testing::Outcome typed = grade({"--grade", "-"},
                                         "\xEF\xBB\xBFФИО;Вариант;y, л;R, л;t, сут.\n"
                                         "Анна Петрова;1;893,87;141;16\n"
                                         "Борис;2;1001,38;116,6;\n"
                                         "Вера;Вариант 03;сто;1;2\n"
                                         "анна петрова;1;1;2;3\n");
    EXPECT_NE(typed.out.find("не учтена: ответ заменён строкой 5"), std::string::npos) << typed.out;
    for (const char* book : {"answers.xlsx", "answers.ods", "answers_openpyxl.xlsx"}) {
        const testing::Outcome graded = grade({"--grade", folder + book});
        EXPECT_EQ(graded.status, typed.status) << book << graded.err;
        EXPECT_EQ(graded.out, typed.out) << book;
    }
    const std::filesystem::path xlsx = std::filesystem::temp_directory_path() / "tarvel-key.xlsx";
    ASSERT_EQ(RunCall({"--generate", "3", "--seed", "7", "--key", xlsx.string()}).status, 0);
    const testing::Outcome byXlsx = RunCall({"--grade", folder + "answers.ods", "--key", xlsx.string()});
    EXPECT_EQ(byXlsx.out, typed.out);
    std::filesystem::remove(xlsx);
    const testing::Outcome notABook = RunCall({"--grade", "-", "--generate", "3", "--seed", "7"}, ",", "PK\x03\x04xx");
    EXPECT_EQ(notABook.status, 2);
    EXPECT_NE(notABook.err.find("не таблица .xlsx или .ods"), std::string::npos) << notABook.err;
}

// A variant's cell as students write it: with its leading zero, as on the card.
TEST(Grade, AVariantCellAsOnTheCard) {
    const GradingKey key = KeyOfSet(GenerateVariants(Settings(ExerciseKind::Window), kComma), kComma);
    const std::string y = RoundedAnswer(*key.variants[1].answer.orderQuantity, 2, kComma);
    for (const char* cell : {"2", "02", "Вариант 02", " вариант 2 ",
                             "\xC2\xA0"
                             "2"}) {
        const GradedTable graded = GradeAnswersText(std::string("variant;y\n") + cell + ";" + y + "\n", key);
        ASSERT_GE(graded.shown.size(), 2U) << cell;
        EXPECT_EQ(graded.shown[1][2], "верно") << cell;
    }
    const GradedTable empty = GradeAnswersText("variant;y\n;1\n", key);
    EXPECT_EQ(empty.shown[1].back(), "не указан номер варианта");
}

// A damaged workbook is refused with a reason or read as far as it goes,
// never a crash: the fixture cut short and with bytes changed, a table each.
TEST(Workbook, ADamagedFileIsRefusedOrRead) {
    for (const char* book : {"answers.xlsx", "answers.ods"}) {
        std::ifstream file(std::string(TARVEL_SOURCE_DIR) + "/tests/workbooks/" + book, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1000U);
        std::vector<std::string> damaged;
        for (std::size_t cut = 4; cut < bytes.size(); cut += bytes.size() / 40) damaged.push_back(bytes.substr(0, cut));
        for (std::size_t at = 4; at < bytes.size(); at += bytes.size() / 80) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ 0x5A);
            damaged.push_back(std::move(changed));
        }
        for (const std::string& input : damaged) {
            std::string problem;
            const std::optional<std::string> csv = WorkbookAsCsv(input, problem);
            EXPECT_TRUE(csv || !problem.empty()) << book << " " << input.size();
        }
    }
}

// On a phone the class chart's names are whole: on their own lines above
// their bars, each line within the chart.
TEST(Grade, TheClassChartKeepsEveryNameWhole) {
    const std::string name = "взят ym, хотя q в зоне 2: заказывают q";
    const std::vector<BarGroup> groups = {
        {"y: 30 ответов", {{"верно", 20, MarkKind::Right}, {name, 7, MarkKind::Mistake}}}};
    for (const double width : {320.0, 390.0, 720.0}) {
        SCOPED_TRACE(width);
        const ChartScene scene = GradeChartScene(groups, EstimatedTextWidth, width);
        std::string shown;
        for (const ChartShape& shape : scene.shapes) {
            const auto* text = std::get_if<Text>(&shape);
            if (!text) continue;
            EXPECT_LE(EstimatedTextWidth(text->text), scene.width) << text->text;
            EXPECT_GE(text->box.x, 0);
            shown += text->text + " ";
        }
        EXPECT_NE(shown.find(name), std::string::npos) << shown;
        EXPECT_EQ(shown.find("…"), std::string::npos) << shown;
    }
}

// A student's cell that a spreadsheet would run as a formula comes back as text.
TEST(Grade, AFormulaInAnAnswersFileComesBackAsText) {
    const GradingKey key = KeyOfSet(GenerateVariants(Settings(ExerciseKind::Window), kComma), kComma);
    const GradedTable graded =
        GradeAnswersText("Ученик;variant;y\n\"=HYPERLINK(\"\"http://x\"\";\"\"жми\"\")\";1;@SUM(1)\n", key);
    EXPECT_NE(graded.bytes.find("\n\"'=HYPERLINK(\"\"http://x\"\";\"\"жми\"\")\";1;'@SUM(1);"), std::string::npos)
        << graded.bytes;
}

// An answers table's header: after Excel's "sep=" line (kept in the graded
// table) or on the first line; an empty one is no header.
TEST(Grade, TheHeaderComesAfterASepLineOrFirst) {
    const GradingKey key = KeyOfSet(GenerateVariants(Settings(ExerciseKind::Window), kComma), kComma);
    const GradedTable sep = GradeAnswersText("sep=,\nvariant,y\n1,2\n", key);
    EXPECT_EQ(sep.problem, std::nullopt);
    EXPECT_TRUE(sep.bytes.starts_with("sep=,\nvariant,y,y: оценка,")) << sep.bytes;
    for (const char* table : {"\nvariant;y\n1;2\n", "sep=;\n\nvariant;y\n1;2\n", ""}) {
        EXPECT_EQ(GradeAnswersText(table, key).problem, std::optional<std::string>("нет строки заголовка")) << table;
    }
}

TEST(Grade, BadCallsAndTablesSayWhy) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvel-grade-bad";
    std::filesystem::create_directories(dir);
    const std::string answers = (dir / "answers.csv").string();
    std::ofstream(answers) << "variant;y\n1;2\n";
    const std::string noVariant = (dir / "no-variant.csv").string();
    std::ofstream(noVariant) << "Ученик;y\nАнна;2\n";
    const std::string noAnswer = (dir / "no-answer.csv").string();
    std::ofstream(noAnswer) << "variant;ответ\n1;2\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--grade", answers}, "нет ключа: --key КЛЮЧ.csv или --generate N --seed S"},
        {{"--grade", answers, "--generate", "3"}, "ключ составляется заново только по его зерну: --seed S"},
        {{"--grade", answers, "--generate", "3", "--seed", "7", "--key", answers},
         "ключ - либо --key, либо --generate"},
        {{"--grade", answers, "--key", (dir / "missing.csv").string()}, "ключ: не удалось прочитать"},
        {{"--grade", answers, "--key", noVariant}, "ключ: в таблице нет ни одного поля задачи"},
        {{"--grade", noVariant, "--generate", "3", "--seed", "7"}, "в таблице ответов нет столбца variant"},
        {{"--grade", noAnswer, "--generate", "3", "--seed", "7"}, "в таблице ответов нет столбца ответа"},
        {{"--grade", answers, "--generate", "3", "--seed", "7", "--json"},
         "--grade читает ответы из таблицы и не сочетается с другими аргументами"},
        {{"--grade", answers, "--generate", "3", "--seed", "7", "--moodle", "q.xml"},
         "--grade читает ответы из таблицы и не сочетается с другими аргументами"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const testing::Outcome outcome = RunCall(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    std::filesystem::remove_all(dir);
}

// Every kind of mark counted where it falls, each count exactly: a key of
// two variants (q = 1000, and q = 559,02 within the rounding of ym, where a
// right y is also the branch not taken), six students.
TEST(Grade, TheSummaryCountsEachKindOfMarkExactly) {
    const GradingKey key = ReadGradingKey("variant;Label_q\n1;1000\n2;559,02\n");
    ASSERT_FALSE(key.problem) << *key.problem;
    const GradedTable graded = GradeAnswersText(
        "Ученик;variant;y;R;t\n"
        "А;1;1000;312,5;3\n"  // right, right, wrong
        "Б;1;1200;312,5;6\n"  // wrong, right, right on their y
        "В;1;612,37;x;\n"     // wrong, unreadable, unanswered
        "Г;1;;2;4\n"          // unanswered, R = L, right
        "Д;1;559,02;7;2\n"    // ym for q, wrong, t of ym
        "Е;2;559,02;;\n",     // right but also ym, unanswered twice
        key);
    ASSERT_FALSE(graded.problem) << *graded.problem;
    ASSERT_EQ(graded.summary.size(), 3U);
    const auto counts = [](const NumberSummary& s) {
        return std::vector<int>{s.right, s.unclear, s.carried, s.named, s.wrong, s.unanswered, s.unread};
    };
    EXPECT_EQ(counts(graded.summary[0]), (std::vector<int>{1, 1, 0, 1, 2, 1, 0}));
    EXPECT_EQ(counts(graded.summary[1]), (std::vector<int>{2, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(counts(graded.summary[2]), (std::vector<int>{1, 0, 1, 1, 1, 2, 0}));
    const std::vector<CsvRow> lines(graded.shown.end() - 5, graded.shown.end());
    EXPECT_EQ(lines[1], (CsvRow{"y", "2 из 6 (33 %), из них не различить с ошибкой: 1", "1", "2", "1", "0",
                                "взят ym, хотя q в зоне 2: заказывают q - 1"}));
    EXPECT_EQ(lines[2],
              (CsvRow{"R", "2 из 6 (33 %)", "1", "1", "1", "1", "R = L: срок не умножен на дневной спрос D - 1"}));
    EXPECT_EQ(lines[3], (CsvRow{"t", "1 из 6 (17 %), верно при своих прежних ответах: 1", "1", "1", "2", "0",
                                "взят ym, хотя q в зоне 2: заказывают q - 1"}));
    EXPECT_EQ(lines[4], CsvRow{"строк: 6, из них проверены не полностью: 1 (строка 4)"});
    const std::vector<BarGroup> bars = SummaryBars(graded.summary);
    ASSERT_EQ(bars.size(), 3U);
    for (const BarGroup& group : bars) EXPECT_EQ(group.title.substr(group.title.find(':')), ": 6\xC2\xA0ответов");
    const auto bar = [](const BarGroup& group) {
        std::vector<std::pair<std::string, int>> pairs;
        for (const auto& b : group.bars) pairs.emplace_back(b.label, b.count);
        return pairs;
    };
    EXPECT_EQ(bar(bars[2]), (std::vector<std::pair<std::string, int>>{{"верно", 1},
                                                                      {"верно при своих прежних ответах", 1},
                                                                      {"взят ym, хотя q в зоне 2: заказывают q", 1},
                                                                      {"неверно, ошибка не названа", 1},
                                                                      {"нет ответа", 2}}));
}

// A half point is written with the decimal mark of the file's own numbers
// (most of the answers'; where they show none, the delimiter's custom), and
// on the page with the page's.
TEST(Grade, AHalfPointHasTheFilesDecimalMarkAndThePageThePages) {
    GradingOptions half;
    half.carryForward = CarryForward::Half;
    const std::string key = "variant;Label_q\n1;1000\n";  // y = 1000, R = 312,5, t = 4
    const struct {
        const char* name;
        std::string key, answers;
        std::string row;  // as the file writes it
    } cases[] = {
        {"commas in a comma-delimited file (LibreOffice under ru_RU)", key, "variant,y,R,t\n1,1200,\"312,5\",6\n",
         "1,1200,неверно,\"312,5\",верно,6,верно при вашем y,\"1,5\",50,\n"},
        {"points in a semicolon file", key, "variant;y;R;t\n1;1200;312.5;6\n",
         "1;1200;неверно;312.5;верно;6;верно при вашем y;1.5;50;\n"},
        {"most of the numbers decide", key, "variant;y;R;t\n1;1200,0;312.5;6,0\n",
         "1;1200,0;неверно;312.5;верно;6,0;верно при вашем y;1,5;50;\n"},
        {"no mark shown: the delimiter's custom", "variant;Label_q;Label_L\n1;1000;4\n",  // R = 625, t = 2
         "variant,y,R,t\n1,1200,625,4\n", "1,1200,неверно,625,верно,4,верно при вашем y,1.5,50,\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GradedTable graded = GradeAnswersText(c.answers, ReadGradingKey(c.key), half);
        ASSERT_FALSE(graded.problem) << *graded.problem;
        const std::size_t line = graded.bytes.find('\n') + 1;
        EXPECT_EQ(graded.bytes.substr(line, graded.bytes.find('\n', line) + 1 - line), c.row);
    }
    // The page shows its own mark, and offers the file's bytes.
    for (const char* mark : {",", "."}) {
        GradingOptions page = half;
        page.shownMark = DecimalSeparator::Accept(mark);
        const GradedTable graded = GradeAnswersText("variant;y;R;t\n1;1200;312.5;6\n", ReadGradingKey(key), page);
        ASSERT_GE(graded.shown.size(), 2U);
        EXPECT_EQ(graded.shown[1][graded.shown[1].size() - 3], std::string("1") + mark + "5");
        EXPECT_NE(graded.bytes.find(";1.5;50;"), std::string::npos) << graded.bytes;
    }
}

// A row repeated byte for byte is a note and no error in the data: the exit
// status stays 0; a row whose quote never closed says so; an unreadable
// answer is named in its row's error.
TEST(Grade, ARepeatedRowIsANoteAndAProblemRowSaysWhatIsWrong) {
    const std::filesystem::path keyFile = std::filesystem::temp_directory_path() / "tarvel-repeat-key.csv";
    std::ofstream(keyFile, std::ios::binary) << "variant;Label_q\n1;1000\n";
    const testing::Outcome repeated =
        RunCall({"--grade", "-", "--key", keyFile.string()}, ",", "variant;y;R;t\n1;1000;312,5;4\n1;1000;312,5;4\n");
    EXPECT_EQ(repeated.status, 0) << repeated.err;
    EXPECT_EQ(repeated.err, "");
    const std::vector<std::string> lines = testing::Lines(repeated.out);
    ASSERT_GE(lines.size(), 9U);
    EXPECT_EQ(lines[2], "1;1000;;312,5;;4;;;;повтор строки 2");  // left out, as a replaced row
    EXPECT_EQ(lines[8], "строк: 2, из них повторы строк: 1");
    const testing::Outcome problems =
        RunCall({"--grade", "-", "--key", keyFile.string()}, ",", "variant;y;R;t\n1;сто;312,5;\n1;\"1000;312,5;4\n");
    EXPECT_EQ(problems.status, 1);
    const std::vector<std::string> rows = testing::Lines(problems.out);
    ASSERT_GE(rows.size(), 3U);
    EXPECT_EQ(rows[1],
              "1;сто;не прочитано: «сто» - не число;312,5;верно;;нет ответа;1;33;y: не прочитано: «сто» - не число");
    EXPECT_TRUE(
        rows[2].ends_with(";\"кавычка, открытая в строке 3, не закрыта (прочитана как есть); y: не прочитано: "
                          "«\"\"1000» - не число\""))
        << rows[2];
    std::filesystem::remove(keyFile);
}

// The gradebook for Moodle's import: a student a row in the table's order,
// by the e-mail (else the --student column), replaced and repeated rows and
// rows without a name left out, the percent with a point ("-" for a row not
// graded), each answer's mark as feedback. tests/gradebook_check.py reads
// the file as Moodle does.
TEST(Grade, TheGradebookHasAStudentARow) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvel-gradebook";
    std::filesystem::create_directories(dir);
    const std::string key = (dir / "key.csv").string(), book = (dir / "book.csv").string();
    std::ofstream(key, std::ios::binary) << "variant;Label_q\n1;1000\n";
    const std::string answers =
        "Email;ФИО;Логин;variant;y;R;t\n"
        "anna@school.ru;Анна;anna;1;1;2;3\n"
        "boris@school.ru;Борис;boris;1;1200;312,5;6\n"
        " anna@school.ru ;Анна П.;anna;1;1000;312,5;4\n"
        "boris@school.ru;Борис;boris;1;1200;312,5;6\n"
        ";Вера;vera;1;1000;312,5;4\n"
        "gleb@school.ru;Глеб;gleb;7;1;2;3\n"
        "dina@school.ru;Дина;dina;1;сто;312,5;4\n";
    const testing::Outcome graded =
        RunCall({"--grade", "-", "--key", key, "--gradebook", book, "--carry-forward", "half"}, ",", answers);
    EXPECT_EQ(graded.status, 1);
    EXPECT_NE(graded.err.find("в журнал оценок не вошли строки без «Email»: 6\n"), std::string::npos) << graded.err;
    const auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(book),
              "Email,процент,отзыв\n"
              "boris@school.ru,50,y: неверно; R: верно; t: верно при вашем y\n"
              "anna@school.ru,100,y: верно; R: верно; t: верно\n"
              "gleb@school.ru,-,варианта «7» нет в ключе\n"
              "dina@school.ru,66.67,y: не прочитано: «сто» - не число; R: верно; t: верно\n");
    // Without an e-mail: the --student column; without either, refused before anything is written.
    const std::string noEmail = "Логин;variant;y;R;t\nanna;1;1000;312,5;\nboris;1;1200;312,5;5\n";
    const testing::Outcome byLogin =
        RunCall({"--grade", "-", "--key", key, "--gradebook", book, "--student", "Логин"}, ",", noEmail);
    EXPECT_EQ(byLogin.status, 0) << byLogin.err;
    EXPECT_EQ(read(book),
              "Логин,процент,отзыв\nanna,66.67,y: верно; R: верно; t: нет ответа\n"
              "boris,33.33,y: неверно; R: верно; t: неверно: t округлено в другую сторону\n");
    std::filesystem::remove(book);
    const testing::Outcome refused = RunCall({"--grade", "-", "--key", key, "--gradebook", book}, ",", noEmail);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("для журнала оценок Moodle нужен столбец"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(book));
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--gradebook", book, "Label_q=500"},
          std::vector<std::string>{"--grade", "-", "--key", key, "--gradebook", (dir / "book.xlsx").string()}}) {
        EXPECT_EQ(RunCall(bad, ",", noEmail).status, 2) << bad[0];
    }
    std::filesystem::remove_all(dir);
}

// --student's help names the columns that name a student in the order the
// grading looks for them.
TEST(Grade, TheHelpNamesTheStudentColumnsInTheirOrder) {
    const std::string help = RunCall({"--help"}).out;
    const std::size_t at = help.find("  --student ");
    ASSERT_NE(at, std::string::npos);
    std::string text = help.substr(at, help.find("\n  --", at + 1) - at);
    for (std::size_t space; (space = text.find("\n ")) != std::string::npos;) text.replace(space, 2, "\n");
    for (std::size_t line; (line = text.find("\n")) != std::string::npos;) text.replace(line, 1, " ");
    while (text.find("  ") != std::string::npos) text.replace(text.find("  "), 2, " ");
    const std::string folded = Folded(text);
    std::size_t last = 0;
    for (std::string_view heading : kStudentHeadings) {
        const std::size_t found = folded.find(std::string(heading), last);
        EXPECT_NE(found, std::string::npos) << heading << " in " << text;
        if (found != std::string::npos) last = found;
    }
}

}  // namespace
}  // namespace tarvel
