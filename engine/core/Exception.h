#pragma once

#include <stdexcept>
#include <string>

namespace kq::core {

// The one exception type of the project: thrown only where an operation "fails" to its
// caller (a malformed number, an out-of-range list access, a screen file that cannot be read).
// Services report through the log and answer null/false instead; nothing reaches the frame loop.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not a number of the expected form.
class NumberFormatException : public Exception {
public:
    explicit NumberFormatException(const std::string& message) : Exception(message) {}
};

// An index outside a list or table.
class IndexOutOfBoundsException : public Exception {
public:
    explicit IndexOutOfBoundsException(const std::string& message) : Exception(message) {}
};

}  // namespace kq::core
