#include "engine/core/Exception.h"

namespace kq::core {

// Defined here, out of line, so the constructor is a frame of its own that the report can
// recognise and leave out; the stack is taken in the constructor itself for the same reason.
Exception::Exception(const std::string& message)
    : std::runtime_error(message),
      stack_(std::make_shared<const StackTrace>(StackTrace::capture())) {}

Exception::Exception(const std::string& message, std::exception_ptr cause)
    : std::runtime_error(message),
      stack_(std::make_shared<const StackTrace>(StackTrace::capture())),
      cause_(std::move(cause)) {}

const StackTrace& Exception::stackTrace() const noexcept {
    static const StackTrace none;
    return stack_ ? *stack_ : none;
}

}  // namespace kq::core
