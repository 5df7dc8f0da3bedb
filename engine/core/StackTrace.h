#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kq::core {

// The return addresses of one thread's call stack, taken cheaply and turned into text only
// when a report is written. Function names come from the program's dynamic symbol table
// (the program links with -rdynamic); frames without a symbol show module and offset.
class StackTrace {
public:
    StackTrace() = default;

    // The calling thread's stack, the caller of capture() first. Kept out of line so that
    // its own frame is always there to be recognised and dropped.
    [[gnu::noinline]] static StackTrace capture();

    bool empty() const noexcept { return addresses_.empty(); }
    std::size_t size() const noexcept { return addresses_.size(); }

    // One text per frame, innermost first: "function+0xoff (module)" where the function is
    // known, else "module+0xoff" or the raw address. The capture machinery's own frames are
    // left out, and so are the leading frames whose function name starts with `skipPrefix`
    // (a reporter drops its own frames this way, so the list starts at whoever called it).
    std::vector<std::string> lines(std::string_view skipPrefix = {}) const;
    // The same with a test of the function name (demangled, empty when unknown) in place
    // of the prefix.
    using FrameFilter = bool (*)(std::string_view function);
    std::vector<std::string> lines(FrameFilter skip) const;

private:
    std::vector<std::string> render(std::string_view skipPrefix, FrameFilter skip) const;

    std::vector<void*> addresses_;
};

}  // namespace kq::core
