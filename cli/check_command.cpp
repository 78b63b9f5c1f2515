#include "cli/check_command.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "classwork/check.h"
#include "io/exit_status.h"
#include "methods/exercise_run.h"
#include "methods/solved.h"

namespace tarvel {

namespace {

std::string Json(const std::vector<StepVerdict>& verdicts, const std::vector<std::string>& unknown, bool allRight) {
    nlohmann::ordered_json json;
    json["steps"] = nlohmann::ordered_json::array();
    for (const StepVerdict& v : verdicts) {
        nlohmann::ordered_json step;
        step["symbol"] = v.definition.symbol;
        step["name"] = v.definition.name;
        step["written"] = v.written;
        step["value"] = v.value ? nlohmann::ordered_json(*v.value) : nlohmann::ordered_json(nullptr);
        step["verdict"] = std::string(VerdictName(v.kind));
        step["text"] = v.text;
        step["yours"] = v.yours;
        step["mistakes"] = v.mistakes;
        step["hint"] = v.hint;
        step["shown"] = v.shown ? nlohmann::ordered_json(*v.shown) : nlohmann::ordered_json(nullptr);
        json["steps"].push_back(std::move(step));
    }
    json["unknown"] = unknown;
    json["allRight"] = allRight;
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

int CheckSolvedSteps(const SolvedSteps& solved, const CheckRequest& request, const DecimalSeparator& separator,
                     std::ostream& out, std::ostream& err) {
    std::vector<StepDefinition> definitions;
    for (const Step& step : solved.steps) definitions.push_back(step.definition);
    if (definitions.empty()) {
        err << "tarvel-report: --check: у задачи нет шагов\n";
        return kExitUsage;
    }
    const WrittenSteps read = ReadWrittenSteps(request.steps, definitions);
    if (!read.problem.empty()) {
        err << "tarvel-report: --check: " << read.problem << "\n";
        return kExitUsage;
    }
    // A step the problem does not have is said, and the others judged.
    for (const std::string& unknown : read.unknown) err << "tarvel-report: --check: " << unknown << "\n";
    const std::vector<StepVerdict> verdicts = CheckSteps(
        solved, read.steps, CheckOptions{request.reveal, {}, false, request.hints || request.json}, separator);
    bool allRight = read.unknown.empty();
    for (const StepVerdict& verdict : verdicts) allRight = allRight && verdict.kind == VerdictKind::Right;
    if (request.json) {
        out << Json(verdicts, read.unknown, allRight) << '\n';
    } else {
        for (const StepVerdict& verdict : verdicts) {
            out << VerdictLine(verdict) << '\n';
            if (request.hints && verdict.kind != VerdictKind::Right) out << "  подсказка: " << verdict.hint << '\n';
        }
    }
    return allRight ? kExitOk : kExitError;
}

int RunCheckCall(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out,
                 std::ostream& err) {
    const ExerciseRun run = RunExercise(separator, options.exercise);
    if (const std::optional<std::string> error = run.FirstError()) {
        err << "tarvel-report: " << DisplayedMessage(*error) << "\n";
        return kExitError;
    }
    // The exercise solved once, from its run: its steps and all the check needs.
    return CheckSolvedSteps(SolvedStepsOf(run, options.exercise, separator),
                            CheckRequest{*options.check, options.hints, options.reveal, options.json}, separator, out,
                            err);
}

}  // namespace tarvel
