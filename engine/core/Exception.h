#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/StackTrace.h"

namespace kq::core {

// The one exception type of the project: thrown only where an operation "fails" to its
// caller (a malformed number, an out-of-range list access, a screen file that cannot be read).
// Services report through the log and answer null/false instead; nothing reaches the frame loop.
// Each exception remembers the call stack of the place that made it and, optionally, the
// error that caused it, so the log can show where a caught error came from.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    Exception(const std::string& message, std::exception_ptr cause);

    // The stack at construction, innermost first (shared, so copies stay cheap and nothrow).
    const StackTrace& stackTrace() const noexcept;
    // The error this one wraps; null when there is none.
    const std::exception_ptr& cause() const noexcept { return cause_; }

private:
    std::shared_ptr<const StackTrace> stack_;
    std::exception_ptr cause_;
};

// A text that is not a number of the expected form.
class NumberFormatException : public Exception {
public:
    explicit NumberFormatException(const std::string& message) : Exception(message) {}
};

// A record's attribute whose text is not a number of the form its read expects: the name and
// the text are kept for a caller that reports where the record came from.
class AttributeFormatException : public NumberFormatException {
public:
    AttributeFormatException(const std::string& message, std::string attribute, std::string value)
        : NumberFormatException(message), attribute_(std::move(attribute)), value_(std::move(value)) {}
    const std::string& attribute() const noexcept { return attribute_; }
    const std::string& value() const noexcept { return value_; }

private:
    std::string attribute_;
    std::string value_;
};

// An index outside a list or table.
class IndexOutOfBoundsException : public Exception {
public:
    explicit IndexOutOfBoundsException(const std::string& message) : Exception(message) {}
};

}  // namespace kq::core
