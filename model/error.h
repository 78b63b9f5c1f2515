// The program's one kind of error: a message text that ends the running action.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvel {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message; what() ends at the first NUL a quoted text may hold.
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// Messages of the arithmetic faults.
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// The message as the user sees it: a final "." is added unless the message
// is empty or already ends in "." or in a character ordered before it
// (a space, "!", ",", "-" ...). Bytes of UTF-8 sequences all order after ".".
std::string DisplayedMessage(const std::string& message);

}  // namespace tarvel
