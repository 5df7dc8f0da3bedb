/*
 * Records return addresses cheaply and turns them into readable frames only on request. capture
 * fills addresses_, and both lines overloads pass through render, which resolves the symbols,
 * parses each raw entry into a function name and a display text, then drops leading frames. The
 * function name serves the filtering alone; the text is what callers receive.
 */
#include "engine/core/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kq::core {

namespace {

// Deep enough for the scene graph's recursion; the outermost frames matter least.
constexpr int MAX_FRAMES = 128;
// The capture frame sits within the first few entries (sanitizer builds add an
// interceptor frame in front of it).
constexpr std::size_t CAPTURE_SEARCH = 4;
constexpr std::string_view CAPTURE_PREFIX = "kq::core::StackTrace::";

struct Frame {
    std::string function;  // demangled, empty when the address has no symbol
    std::string text;
};

std::string demangle(const std::string& symbol) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
    // Plain C names such as main are not mangled, so the demangler rejects them and they are kept
    // as they are.
    return status == 0 && out ? std::string(out.get()) : symbol;
}

std::string baseName(std::string_view path) {
    const auto cut = path.rfind('/');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// glibc writes "module(symbol+0xoff) [0xaddr]", "module(+0xoff) [0xaddr]" or "[0xaddr]".
Frame parseFrame(std::string_view raw) {
    const auto open = raw.find('(');
    const auto close = open == std::string_view::npos ? open : raw.find(')', open);
    if (close == std::string_view::npos) {
        return {{}, std::string(raw)};
    }
    const std::string module = baseName(raw.substr(0, open));
    const std::string_view inside = raw.substr(open + 1, close - open - 1);
    const auto plus = inside.rfind('+');
    // Without a plus sign, plus is npos and everything inside the parentheses counts as the
    // symbol.
    const std::string_view symbol = inside.substr(0, plus);
    const std::string_view offset = plus == std::string_view::npos ? "" : inside.substr(plus);
    if (symbol.empty()) {
        const auto bracket = raw.find('[', close);
        return {{}, module + (offset.empty() && bracket != std::string_view::npos
                                  ? " " + std::string(raw.substr(bracket))
                                  : std::string(offset))};
    }
    // For example, /opt/app(_Z3foov+0x1a) [0x55] gives the function foo() and the text foo()+0x1a
    // (app).
    std::string function = demangle(std::string(symbol));
    std::string text = function + std::string(offset) + " (" + module + ")";
    return {std::move(function), std::move(text)};
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // An empty prefix must match nothing: it is the default of lines, and would otherwise drop
    // every frame.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

StackTrace StackTrace::capture() {
    StackTrace trace;
    trace.addresses_.resize(MAX_FRAMES);
    const int n = ::backtrace(trace.addresses_.data(), MAX_FRAMES);
    // Cut to the number of frames filled in; a stack deeper than MAX_FRAMES loses its outermost
    // ones.
    trace.addresses_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return trace;
}

std::vector<std::string> StackTrace::lines(std::string_view skipPrefix) const {
    return render(skipPrefix, nullptr);
}

std::vector<std::string> StackTrace::lines(FrameFilter skip) const {
    return render({}, skip);
}

std::vector<std::string> StackTrace::render(std::string_view skipPrefix, FrameFilter skip) const {
    std::vector<std::string> result;
    if (addresses_.empty()) {
        return result;
    }
    const int n = static_cast<int>(addresses_.size());
    // One malloc block holds the pointers and the strings, so freeing the array frees all. It is
    // null when memory runs out, and the frames then show bare addresses.
    std::unique_ptr<char*, void (*)(void*)> symbols(
        ::backtrace_symbols(const_cast<void* const*>(addresses_.data()), n), std::free);
    std::vector<Frame> frames;
    frames.reserve(addresses_.size());
    for (int i = 0; i < n; ++i) {
        if (symbols) {
            frames.push_back(parseFrame(symbols.get()[i]));
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "[%p]", addresses_[static_cast<std::size_t>(i)]);
            frames.push_back({{}, buf});
        }
    }

    // Drop everything up to and including the capture frames; without symbols the first
    // frame is capture() itself.
    std::size_t start = 1;
    for (std::size_t i = 0; i < frames.size() && i < CAPTURE_SEARCH; ++i) {
        if (startsWith(frames[i].function, CAPTURE_PREFIX)) {
            // With capture at index 1 behind another frame, the report starts at index 2.
            start = i + 1;
            while (start < frames.size() && startsWith(frames[start].function, CAPTURE_PREFIX)) {
                ++start;
            }
            break;
        }
    }
    // Only the unbroken leading run goes: the first frame that fails both tests ends the loop, so
    // a later frame with the same prefix stays in the report.
    while (start < frames.size() && (startsWith(frames[start].function, skipPrefix) ||
                                     (skip != nullptr && skip(frames[start].function)))) {
        ++start;
    }
    for (std::size_t i = start; i < frames.size(); ++i) {
        result.push_back(std::move(frames[i].text));
    }
    return result;
}

}  // namespace kq::core
