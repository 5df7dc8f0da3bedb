#include "engine/core/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <new>

#include "engine/core/Exception.h"
#include "engine/core/StackTrace.h"

namespace kq::core {

namespace {

// Frames of the log itself and of the exception constructors are left out of reports, so
// a report starts at the code that reported or threw.
constexpr std::string_view LOG_FRAMES = "kq::core::Log::";

// A constructor of a class whose name ends in "Exception" ("kq::core::X::XException(...)"):
// the making of an exception, not the place that made it.
bool isExceptionConstructor(std::string_view function) {
    constexpr std::string_view SUFFIX = "Exception";
    const auto open = function.find('(');
    if (open == std::string_view::npos) {
        return false;
    }
    const std::string_view qualified = function.substr(0, open);
    const auto last = qualified.rfind("::");
    if (last == std::string_view::npos || last == 0) {
        return false;
    }
    const std::string_view name = qualified.substr(last + 2);
    const std::string_view scope = qualified.substr(0, last);
    const auto before = scope.rfind("::");
    const std::string_view type =
        before == std::string_view::npos ? scope : scope.substr(before + 2);
    return type == name && name.size() >= SUFFIX.size() &&
           name.substr(name.size() - SUFFIX.size()) == SUFFIX;
}

// Causes are followed this far; a longer chain is cut.
constexpr int MAX_CAUSES = 16;

struct State {
    // Keeps the standard streams constructed for as long as the log exists, whatever the
    // order of static initialisation.
    std::ios_base::Init streams;
    // One lock for every level and thread: a line or a report is written as one piece.
    std::mutex lock;
    // Guards only the stream handles below, for the moment of a copy or a swap; setOptions
    // and setStream take this one and never the writers' lock. Order: `lock`, then this.
    mutable std::mutex handles;
    Log::Stream out;
    std::array<Log::Stream, Log::LEVELS> levels;
    // The raw pointers of `levels`, so that a disabled level costs one atomic read.
    std::array<std::atomic<std::ostream*>, Log::LEVELS> enabled{};

    State() {
        // Not owned: the standard output outlives every user of the log.
        const Log::Stream console(Log::Stream(), &std::cout);
        setOut(console);
        for (int32_t level = 0; level < Log::LEVELS; ++level) {
            setLevel(level, console);
        }
    }

    Log::Stream getOut() const noexcept {
        const std::lock_guard guard(handles);
        return out;
    }

    void setOut(Log::Stream stream) noexcept {
        const std::lock_guard guard(handles);
        out.swap(stream);
        // The old stream is released after the guard, outside the lock.
    }

    Log::Stream getLevel(int32_t level) const noexcept {
        const std::lock_guard guard(handles);
        return levels[level];
    }

    void setLevel(int32_t level, Log::Stream stream) noexcept {
        const std::lock_guard guard(handles);
        enabled[level].store(stream.get());
        levels[level].swap(stream);
    }

    bool isEnabled(int32_t level) const noexcept {
        return enabled[level].load(std::memory_order_relaxed) != nullptr;
    }
};

// Built on first use and never destroyed: code that runs in static initialisers or at exit
// may still log.
State& state() noexcept {
    alignas(State) static unsigned char storage[sizeof(State)];
    static State* const instance = new (storage) State;
    return *instance;
}

bool validLevel(int32_t level) noexcept {
    return level >= 0 && level < Log::LEVELS;
}

// Non-owning: the caller keeps the stream alive while the log uses it.
Log::Stream borrowed(std::ostream& stream) noexcept {
    return Log::Stream(Log::Stream(), &stream);
}

std::string head(const Log::Source& source, int32_t level) {
    std::string text = "[";
    text += Log::TAGS[static_cast<std::size_t>(level)];
    text += "] : ";
    if (!source.empty()) {
        text += source.shortName();
        text += " : ";
    }
    return text;
}

void appendFrames(std::string& block, const std::vector<std::string>& frames) {
    for (const std::string& frame : frames) {
        block += "\tat ";
        block += frame;
        block += '\n';
    }
}

// The error's own report: its full type and message, and for our exceptions the frames
// where it was made and the errors that caused it.
void appendReport(std::string& block, const std::exception& e, int depth) {
    block += typeName(typeid(e));
    block += ": ";
    block += e.what();
    block += '\n';
    const auto* own = dynamic_cast<const Exception*>(&e);
    if (own == nullptr) {
        return;
    }
    appendFrames(block, own->stackTrace().lines(isExceptionConstructor));
    if (!own->cause()) {
        return;
    }
    if (depth >= MAX_CAUSES) {
        block += "Caused by: ...\n";
        return;
    }
    try {
        std::rethrow_exception(own->cause());
    } catch (const std::exception& cause) {
        block += "Caused by: ";
        appendReport(block, cause, depth + 1);
    } catch (...) {
        block += "Caused by: unknown error\n";
    }
}

// Writes a finished line or report under the lock and flushes it. The stream is re-read
// under the lock, and held while writing, so a concurrent setStream cannot pull it away.
void write(int32_t level, const std::string& block) {
    State& s = state();
    const std::lock_guard guard(s.lock);
    const Log::Stream stream = s.getLevel(level);
    if (!stream) {
        return;
    }
    stream->write(block.data(), static_cast<std::streamsize>(block.size()));
    stream->flush();
}

}  // namespace

void Log::whileNoLineIsWritten(const std::function<void()>& f) {
    const std::lock_guard guard(state().lock);
    f();
}

std::string Log::Source::shortName() const {
    return type_ != nullptr ? Log::getShortName(*type_) : std::string(name_);
}

void Log::note(std::string_view text) noexcept { line({}, NOTE, text); }
void Log::note(const Source& source, std::string_view text) noexcept { line(source, NOTE, text); }
void Log::warning(std::string_view text) noexcept { line({}, WARN, text); }
void Log::warning(const Source& source, std::string_view text) noexcept {
    line(source, WARN, text);
}
void Log::debug(std::string_view text) noexcept { line({}, DEBUG, text); }
void Log::debug(const Source& source, std::string_view text) noexcept {
    line(source, DEBUG, text);
}

void Log::out(const Source& source, int32_t level, std::string_view text) noexcept {
    if (validLevel(level)) {
        line(source, level, text);
    }
}

void Log::line(const Source& source, int32_t level, std::string_view text) noexcept {
    if (!state().isEnabled(level)) {
        return;
    }
    try {
        std::string block = head(source, level);
        block += text;
        block += '\n';
        write(level, block);
    } catch (...) {
        // A log that cannot write stays silent.
    }
}

void Log::error(std::string_view text) noexcept { textError({}, text); }
void Log::error(const Source& source, std::string_view text) noexcept { textError(source, text); }
void Log::error(const std::exception& e) noexcept { caughtError({}, e); }
void Log::error(const Source& source, const std::exception& e) noexcept { caughtError(source, e); }
void Log::err(const Source& source, const std::exception& e) noexcept { caughtError(source, e); }

void Log::textError(const Source& source, std::string_view text) noexcept {
    if (!state().isEnabled(ERROR)) {
        return;
    }
    try {
        // Taken here, in a frame of the log, so that the report can drop every frame of the
        // log and begin at the caller.
        const StackTrace trace = StackTrace::capture();
        std::string block = head(source, ERROR);
        block += getShortName(typeid(Exception));
        block += " : ";
        block += text;
        block += '\n';
        appendFrames(block, trace.lines(LOG_FRAMES));
        write(ERROR, block);
    } catch (...) {
        // A log that cannot write stays silent.
    }
}

void Log::caughtError(const Source& source, const std::exception& e) noexcept {
    if (!state().isEnabled(ERROR)) {
        return;
    }
    try {
        std::string block = head(source, ERROR);
        block += getShortName(typeid(e));
        block += " : ";
        block += e.what();
        block += '\n';
        appendReport(block, e, 0);
        write(ERROR, block);
    } catch (...) {
        // A log that cannot write stays silent.
    }
}

void Log::setOptions(std::string_view letters) noexcept {
    State& s = state();
    const Stream current = s.getOut();
    for (int32_t level = 0; level < LEVELS; ++level) {
        const std::string_view tag = TAGS[static_cast<std::size_t>(level)];
        s.setLevel(level, letters.find(tag) != std::string_view::npos ? current : nullptr);
    }
}

void Log::setStream(Stream stream) noexcept {
    State& s = state();
    s.setOut(stream);
    for (int32_t level = 0; level < LEVELS; ++level) {
        if (s.isEnabled(level)) {
            s.setLevel(level, stream);
        }
    }
}

void Log::setStream(std::ostream& stream) noexcept { setStream(borrowed(stream)); }

void Log::setStream(int32_t level, Stream stream) noexcept {
    if (validLevel(level)) {
        state().setLevel(level, stream);
    }
}

void Log::setStream(int32_t level, std::ostream& stream) noexcept {
    setStream(level, borrowed(stream));
}

Log::Stream Log::getStream() noexcept { return state().getOut(); }

Log::Stream Log::getStream(int32_t level) noexcept {
    return validLevel(level) ? state().getLevel(level) : nullptr;
}

std::string Log::getShortName(const std::type_info& type) { return shortTypeName(type); }

std::string Log::getShortName(const Object& object) { return getShortName(typeid(object)); }

std::string Log::getShortName(const Object* object) {
    return object != nullptr ? getShortName(typeid(*object)) : std::string();
}

}  // namespace kq::core
