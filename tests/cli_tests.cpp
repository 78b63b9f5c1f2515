// tarvel-report: in process for its logic, as a process for its exit
// statuses, its streams and the regional separator.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/report_command.h"
#include "cli_runner.h"
#include "gui_environment.h"
#include "test_inputs.h"

namespace tarvel {
namespace {

using testing::Outcome;

Outcome RunInProcess(const std::vector<std::string>& arguments, const std::string& separator = ",") {
    return testing::RunCall(arguments, separator);
}

// The lines after "ОТВЕТ".
std::vector<std::string> Answer(const std::string& out) {
    std::vector<std::string> lines;
    const auto start = out.find("ОТВЕТ\n");
    if (start == std::string::npos) return lines;
    std::istringstream rest(out.substr(start + std::string("ОТВЕТ\n").size()));
    for (std::string line; std::getline(rest, line);) lines.push_back(line);
    return lines;
}

// Line by line, so that a failing row shows the one number that differs.
void ExpectAnswer(const std::string& out, const std::vector<std::string>& expected) {
    const std::vector<std::string> answer = Answer(out);
    ASSERT_EQ(answer.size(), expected.size()) << out;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(answer[i], expected[i]);
}

TEST(ReportCommand, StartsFromTheWindowsStartUpState) {
    const Outcome run = RunInProcess({});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ExpectAnswer(run.out, testing::AnswerLines("2 зона", "1000", "312,5", "4"));
    EXPECT_EQ(run.out.rfind("Автомобильная мастерская", 0), 0u);
}

TEST(ReportCommand, FailureKeepsTheLinesBeforeIt) {
    const Outcome run = RunInProcess({"Label_L=2,,"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "'2,,' is not a valid floating point value.\n");
    const auto answer = testing::AnswerLines("2 зона", "1000", "375", "3");
    ExpectAnswer(run.out, {answer[0], answer[1]});
}

TEST(ReportCommand, AFailedRuleIsReportedAndLeavesLabelD) {
    // «1,2,» after «1,2»: the rule fails and D stays 150 (1,2 x 125).
    const Outcome run = RunInProcess({"LabeledEdit1=1,2", "LabeledEdit1=1,2,"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "'1,2,' is not a valid floating point value.\n");
    ExpectAnswer(run.out, testing::AnswerLines("2 зона", "1000", "300", "5"));
}

TEST(ReportCommand, BadCalls) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"Label_x=1"}, {"Label_q"}, {"--explain-nothing"}, {"label_q=1"}}) {
        const Outcome run = RunInProcess(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Использование: tarvel-report"), std::string::npos);
    }
    const Outcome help = RunInProcess({"Label_q=1", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Использование: tarvel-report", 0), 0u);
    EXPECT_EQ(help.err, "");
}

TEST(ReportCommand, HugeTextsAreQuotedAndRejectedQuickly) {
    const std::string text(128 * 1024, '7');
    const auto start = std::chrono::steady_clock::now();
    const Outcome run = RunInProcess({"Label_q=" + text + ",5,"});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "'" + text + ",5,' is not a valid floating point value.\n");
    EXPECT_LT(elapsed, std::chrono::seconds(1));
}

// The lines after the report: "", the heading, the steps.
std::string Working(const std::string& out) {
    const auto start = out.find("\nХОД РЕШЕНИЯ\n");
    return start == std::string::npos ? "" : out.substr(start + 1);
}

TEST(ReportCommand, ExplainsTheWorkedExample) {
    const Outcome run = RunInProcess({"--explain", "Label_D=187,5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Working(run.out),
              "ХОД РЕШЕНИЯ\n"
              "D = 187,5 л в сутки\n"
              "ym = √(2·K·D/h) = √(2·20·187,5/0,02) = 612,372435695794 л\n"
              "TCU1 = c1·D + K·D/ym + h·ym/2 = 574,747448713916 $ в сутки (цена c1 = 3 при заказе ym)\n"
              "c2·D + K·D/Q + h·Q/2 = TCU1, то есть Q² + b·Q + c = 0: b = -10599,7448713916, c = 375000, "
              "b² − 4c = 110854591,338592\n"
              "корни: r⁺ = 10564,2477865468, r⁻ = 35,4970848447485; Q = r⁺, так как ym < r⁺: Q = 10564,2477865468 л\n"
              "зоны: 1 зона — 0 ≤ q < 612,372435695794; 2 зона — 612,372435695794 ≤ q < 10564,2477865468; "
              "3 зона — остальные q\n"
              "q = 1000 л: 2 зона\n"
              "y = 1000 л; R = D·L = 187,5·2 = 375 л\n"
              "t = round((y − R)/D) = round(3,33333333333333) = 3 сут\n"
              "затраты при заказе y = 1000 л по цене c2 = 2,5: c·D + K·D/y + h·y/2 = 482,5 $ в сутки\n");
    // The report before it is unchanged, with the empty line between.
    const Outcome plain = RunInProcess({"Label_D=187,5"});
    EXPECT_EQ(run.out.substr(0, plain.out.size() + 1), plain.out + "\n");
}

TEST(ReportCommand, ExplainsEachZone) {
    const Outcome zone1 = RunInProcess({"Label_D=187,5", "Label_q=500", "--explain"});
    EXPECT_NE(Working(zone1.out).find("q = 500 л: 1 зона\n"), std::string::npos);
    EXPECT_NE(Working(zone1.out).find("затраты при заказе y = 612,372435695794 л по цене c2 = 2,5"), std::string::npos);

    const Outcome zone3 = RunInProcess({"--explain", "Label_D=187,5", "Label_q=10565"});
    EXPECT_NE(Working(zone3.out).find("q = 10565 л: 3 зона\n"), std::string::npos);
    EXPECT_NE(Working(zone3.out).find("по цене c1 = 3: c·D + K·D/y + h·y/2 = 574,747448713916 $ в сутки\n"),
              std::string::npos);

    // A dearer discount: Q is the lower root, and there is no zone 2.
    const Outcome dearer = RunInProcess({"--explain", "Label_D=187,5", "Label_c2=4"});
    EXPECT_NE(Working(dearer.out).find("Q = r⁻, так как ym ≥ r⁺: Q = -17503,8312474764 л\n"), std::string::npos);
    EXPECT_NE(Working(dearer.out).find("зоны: 1 зона — 0 ≤ q < 612,372435695794; 3 зона — остальные q\n"),
              std::string::npos);
}

TEST(ReportCommand, ExplainShowsAFailedStepAndLeavesOutWhatNeedsIt) {
    // No real root: the zone limit fails, and q = 1000 needs it.
    const Outcome run = RunInProcess({"--explain", "Label_D=187,5", "Label_c2=3,1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Invalid floating point operation.\n");
    const std::string working = Working(run.out);
    EXPECT_NE(working.find("TCU1 = "), std::string::npos);
    const std::string last = "ошибка: Invalid floating point operation.\n";
    ASSERT_GT(working.size(), last.size());
    EXPECT_EQ(working.substr(working.size() - last.size()), last);
    EXPECT_EQ(working.find("зоны:"), std::string::npos);
    EXPECT_EQ(working.find("y = "), std::string::npos);

    // With q below ym the same inputs answer: only the limit is missing.
    const Outcome zone1 = RunInProcess({"--explain", "Label_D=187,5", "Label_c2=3,1", "Label_q=500"});
    EXPECT_EQ(zone1.status, 0);
    EXPECT_NE(Working(zone1.out).find("ошибка: Invalid floating point operation.\nq = 500 л: 1 зона\n"),
              std::string::npos);

    // An unreadable lead time: the steps before it stand.
    const Outcome lead = RunInProcess({"--explain", "Label_D=187,5", "Label_L=2,,"});
    EXPECT_EQ(lead.status, 1);
    EXPECT_NE(Working(lead.out).find("q = 1000 л: 2 зона\nошибка: '2,,' is not a valid floating point value.\n"),
              std::string::npos);
}

TEST(ReportCommand, ChartOptions) {
    const Outcome badFormat = RunInProcess({"--chart", "chart.jpg"});
    EXPECT_EQ(badFormat.status, 2);
    EXPECT_EQ(badFormat.out, "");
    EXPECT_EQ(RunInProcess({"--chart"}).status, 2);

    const std::string missing = ::testing::TempDir() + "no-such-folder/chart.svg";
    const Outcome unwritable = RunInProcess({"--chart=" + missing, "Label_D=187,5"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err.rfind("tarvel-report: не удалось записать " + missing, 0), 0u);
    EXPECT_NE(unwritable.out.find("через 3 суток\n"), std::string::npos);  // the report is still there
}

TEST(ReportCommand, HostileTextsInEveryField) {
    const std::string million(1'000'000, '1');
    const std::string texts[] = {"",       "   ",      "\t1",          "1.5",         "1,2,3", "٣",    "１２",
                                 "1E4999", "\xff\xfe", "\xed\xa0\x80", "<img src=x>", "%s%n",  million};
    for (const char* name : {"LabeledEdit2", "LabeledEdit1", "Label_D", "Label_h", "Label_K", "Label_L", "Label_c1",
                             "Label_c2", "Label_q"}) {
        const bool source = std::string(name).rfind("LabeledEdit", 0) == 0;
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(name) + "=" + text.substr(0, 20));
            const auto start = std::chrono::steady_clock::now();
            const Outcome run = RunInProcess({std::string(name) + "=" + text});
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            // An emptied source of D is no error; everything else is one
            // message quoting the text, from the rule (the report then answers
            // with D as it was) or from the report.
            const bool error = !(source && text.empty());
            EXPECT_EQ(run.status, error ? 1 : 0);
            EXPECT_EQ(run.err, error ? "'" + text + "' is not a valid floating point value.\n" : "");
            const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
            EXPECT_EQ(lines, source ? 14 : name == std::string("Label_L") ? 12 : 10);
        }
    }
}

// --- The program itself ---------------------------------------------------

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs tarvel-report with `environment` (assignments for env) and arguments
// (already quoted for the shell).
Outcome RunProgram(const std::string& environment, const std::string& arguments) {
    // ctest runs the tests of this file in parallel processes: own files.
    static int calls = 0;
    const std::string stem =
        ::testing::TempDir() + "tarvel-report." + std::to_string(getpid()) + "." + std::to_string(++calls);
    const std::string out = stem + ".out", err = stem + ".err";
    const std::string command = "env -u LC_ALL -u LC_NUMERIC -u LANG " + environment + " " + TARVEL_REPORT_RUNNER +
                                " '" + TARVEL_REPORT + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return outcome;
}

TEST(ReportProgram, ExitStatusesAndStreams) {
    const Outcome ok = RunProgram("", "Label_D=187,5");
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("через 3 суток\n"), std::string::npos);
    EXPECT_EQ(ok.err, "");

    const Outcome failed = RunProgram("", "Label_q=");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "'' is not a valid floating point value.\n");
    EXPECT_EQ(failed.out.substr(failed.out.size() - std::string("\nОТВЕТ\n").size()), "\nОТВЕТ\n");

    EXPECT_EQ(RunProgram("", "nonsense").status, 2);
    EXPECT_EQ(RunProgram("", "--help").status, 0);

    const Outcome bytes = RunProgram("", "Label_q=500 \"Label_c1=$(printf '\\377\\376')\"");
    EXPECT_EQ(bytes.status, 0);
    EXPECT_NE(bytes.out.find("по \xff\xfe доллара"), std::string::npos);
}

// A terminal without a login session (su, ssh as another user, a container,
// cron) has no XDG_RUNTIME_DIR: stderr stays empty there, for a plain call and
// for a painted chart, and the folder that stands in for it goes.
TEST(ReportProgram, QuietWithoutARuntimeFolder) {
    std::string temporary = ::testing::TempDir() + "tarvel-report-tmp.XXXXXX";
    ASSERT_NE(mkdtemp(temporary.data()), nullptr);
    const std::string chart = temporary + "/chart.png";
    for (const std::string& arguments : {std::string("Label_D=187,5"), "--chart '" + chart + "'"}) {
        SCOPED_TRACE(arguments);
        const Outcome run = RunProgram("-u XDG_RUNTIME_DIR TMPDIR='" + temporary + "'", arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_FALSE(ReadFile(chart).empty());
    std::remove(chart.c_str());
    EXPECT_EQ(rmdir(temporary.c_str()), 0) << "something left in " << temporary;
}

TEST(ReportProgram, TakesTheSeparatorFromTheRegionalSettings) {
    const struct {
        const char* environment;
        const char* reorderPoint;  // for the start-up D of 156,25 and L = 2
    } commaCases[] = {
        {"", "312,5"},  // no regional settings at all
        {"LANG=C", "312,5"},
        {"LC_ALL=POSIX", "312,5"},
        {"LANG=C.UTF-8", "312,5"},
        {"LANG=ru_RU.UTF-8", "312,5"},
        {"LC_ALL=de_DE.UTF-8 LANG=en_US.UTF-8", "312,5"},
        {"LC_NUMERIC=ru_RU.UTF-8 LANG=en_US.UTF-8", "312,5"},
    };
    for (const auto& c : commaCases) {
        SCOPED_TRACE(c.environment);
        const Outcome run = RunProgram(c.environment, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(std::string("понижается до ") + c.reorderPoint + " л."), std::string::npos);
    }

    // With a point, the initial numbers are written with the point too
    // ("1.25", "0.02", "2.5"), so they read back and answer as with a comma.
    // Where en_GB is not installed (scripts/setup.sh does not), Qt's locale data answers.
    for (const char* environment :
         {"LANG=en_US.UTF-8", "LC_NUMERIC=en_US.UTF-8 LANG=ru_RU.UTF-8", "LC_ALL=en_GB.UTF-8"}) {
        SCOPED_TRACE(environment);
        const Outcome point = RunProgram(environment, "");
        EXPECT_EQ(point.status, 0);
        EXPECT_EQ(point.err, "");
        EXPECT_NE(point.out.find("требуется 1.25 л масла."), std::string::npos);
        EXPECT_NE(point.out.find("обходится в 0.02 доллара"), std::string::npos);
        EXPECT_NE(point.out.find("Цена может быть снижена до 2.5 долларов"), std::string::npos);
        EXPECT_NE(point.out.find("понижается до 312.5 л."), std::string::npos);
        EXPECT_NE(point.out.find("через 4 суток"), std::string::npos);
        // A comma is no number there.
        const Outcome comma = RunProgram(environment, "Label_h=0,02");
        EXPECT_EQ(comma.status, 1);
        EXPECT_EQ(comma.err, "'0,02' is not a valid floating point value.\n");
        // The usage gives the initial texts as they are there.
        EXPECT_NE(RunProgram(environment, "--help").out.find("масла на машину, л (1.25)"), std::string::npos);
    }
}

}  // namespace
}  // namespace tarvel
