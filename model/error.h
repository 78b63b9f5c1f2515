// The program's one kind of error: a message text that ends the running action.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace tarvel {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string where = {})
        : std::runtime_error(message), message_(message), where_(std::move(where)) {}
    // The whole message; what() ends at the first NUL a quoted text may hold.
    const std::string& Message() const { return message_; }
    // Where it arose, where that is known: the field whose text could not be
    // read ("Label_h"), or the quantity whose computation failed ("ym").
    const std::string& Where() const { return where_; }
    // The same error, placed at `where` unless it has a place already (the
    // innermost computation names it).
    Error At(const std::string& where) const { return Error(message_, where_.empty() ? where : where_); }

private:
    std::string message_;
    std::string where_;
};

// Runs a computation; an Error from it that has no place yet is placed at
// `where`.
template <typename Compute>
auto Located(std::string_view where, Compute compute) -> decltype(compute()) {
    try {
        return compute();
    } catch (const Error& error) {
        throw error.At(std::string(where));
    }
}

// Messages of the arithmetic faults.
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// The message as the user sees it: a final "." is added unless the message
// is empty or already ends in "." or in a character ordered before it
// (a space, "!", ",", "-" ...). Bytes of UTF-8 sequences all order after ".".
std::string DisplayedMessage(const std::string& message);

// The one guard around an action of the program, for every front end: the
// error that ends the action comes back as its message (the program's
// Error whole, any other exception as what() says), nothing when the action
// succeeds. No exception of the action leaves it.
template <typename Action>
std::optional<std::string> RaisedMessage(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const Error& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// The error that ends an action, as the user sees it, and where it arose.
struct Fault {
    std::string message;  // DisplayedMessage
    std::string where;    // Error::Where(); empty where unknown
    bool operator==(const Fault&) const = default;
};

// The one guard again, keeping where the error arose.
template <typename Action>
std::optional<Fault> RaisedFault(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const Error& error) {
        return Fault{DisplayedMessage(error.Message()), error.Where()};
    } catch (const std::exception& error) {
        return Fault{DisplayedMessage(error.what()), {}};
    }
    return std::nullopt;
}

// The same, with the message as the user sees it (DisplayedMessage).
template <typename Action>
std::optional<std::string> DisplayedError(Action&& action) {
    std::optional<std::string> message = RaisedMessage(std::forward<Action>(action));
    if (message) return DisplayedMessage(*message);
    return std::nullopt;
}

}  // namespace tarvel
