// tarvel-report --model NAME: a method of the methods' table
// (methods/methods.h) on the command line, SYMBOL=VALUE its inputs; the
// window's and the schedule's calls go on as before.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "methods/methods.h"

namespace tarvel {

// Where the arguments name a method of the table with --model, runs it and
// gives the exit status; a call that names no model, or "window" or
// "schedule", is left to the window's command: nothing, with `arguments`
// left without --model. A model's name that is none of them is a bad call.
// `in`: what --batch - reads (standard input where null).
// A call that grades a class's answers (--grade) by a method's key is left
// to the window's command too, with `graded` set to the method.
std::optional<int> RunMethodCall(std::vector<std::string>& arguments, const Method*& graded,
                                 const std::string& regionalSeparator, std::ostream& out, std::ostream& err,
                                 std::istream* in = nullptr);

// The help's lines of the methods' calls.
std::string MethodsUsage();

// --model NAME --help: the calls, then the method's inputs, each with its
// name and what is valid, and what --check takes.
std::string MethodHelp(const Method& method);

}  // namespace tarvel
