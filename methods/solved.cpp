#include "methods/solved.h"

#include <utility>

#include "methods/price_break/price_break_method.h"
#include "methods/schedule/schedule_method.h"

namespace tarvel {

std::vector<AskedNumber> AskedNumbersOf(ExerciseKind kind, const std::optional<ProblemUnits>& units) {
    return kind == ExerciseKind::Window ? PriceBreakAskedNumbers() : ScheduleAskedNumbers(units);
}

std::vector<AskedNumber> EveryAskedNumber() {
    std::vector<AskedNumber> all = PriceBreakAskedNumbers();
    for (AskedNumber& number : ScheduleAskedNumbers(std::nullopt)) all.push_back(std::move(number));
    return all;
}

ExerciseKind KindOf(const Exercise& exercise) {
    return exercise.schedule ? ExerciseKind::Schedule : ExerciseKind::Window;
}

std::vector<WrongValue> WrongValuesOf(const ExerciseRun& run, const Exercise& exercise,
                                      const DecimalSeparator& separator) {
    if (!exercise.schedule) return PriceBreakWrongValues(run, separator);
    return ScheduleWrongValues(run, ScheduleProblemOf(run, *exercise.schedule, separator));
}

SolvedSteps SolvedStepsOf(const ExerciseRun& run, const Exercise& exercise, const DecimalSeparator& separator) {
    return exercise.schedule ? ScheduleSolved(run, *exercise.schedule, separator) : PriceBreakSolved(run, separator);
}

SolvedSteps SolvedStepsOf(const Exercise& exercise, const DecimalSeparator& separator) {
    return SolvedStepsOf(RunExercise(separator, exercise), exercise, separator);
}

SolvedExercise SolveExercise(const Exercise& exercise, const DecimalSeparator& separator) {
    return SolveExercise(exercise, WindowCore(separator));
}

SolvedExercise SolveExercise(const Exercise& exercise, const WindowCore& started) {
    if (!exercise.schedule) return PriceBreakSolvedExercise(exercise.assignments, started);
    ExerciseRun run = RunExercise(started, exercise, AnswerAlone());
    SolvedSteps solved = SolvedStepsOf(run, exercise, started.Separator());
    return {std::move(run), std::move(solved)};
}

}  // namespace tarvel
