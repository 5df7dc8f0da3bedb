#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace kq::core {

// The engine's one reporting channel: four levels, each with its letter and its own stream.
// A line reads "[" + letter + "] : " + source's short type name + " : " + text, or without the
// source part when there is no source. Errors add the call stack of the place that reported
// them (or, for a caught exception, of the place that made it).
//
// Usable from the first moment of the process (also from static initialisers) and from any
// thread: one lock covers a whole line or a whole error report, so lines never interleave.
// Every level writes to the standard output until the start-up chooses otherwise.
//
// Streams: the log holds a std::shared_ptr to each stream it writes to, so a stream the log
// owns (a log file handed over as a shared_ptr) lives as long as some level still uses it
// and until a write in flight on another thread has finished. A stream passed by reference
// (std::cout, a stream of the caller) is not owned: the caller keeps it alive for as long as
// it is installed, and a little longer if other threads may be writing at the time.
//
// The log never reports its own failures: nothing it does throws.
class Log {
public:
    static constexpr int32_t NOTE = 0;
    static constexpr int32_t WARN = 1;
    static constexpr int32_t ERROR = 2;
    static constexpr int32_t DEBUG = 3;
    static constexpr int32_t LEVELS = 4;
    // The level letters, in level order.
    static constexpr std::array<std::string_view, LEVELS> TAGS{"N", "W", "E", "D"};

    using Stream = std::shared_ptr<std::ostream>;

    // Whoever reports a line: any polymorphic object (its dynamic type names it), a
    // shared or weak pointer to one, a plain name, or nothing. Null pointers, expired weak
    // pointers and null or empty names count as no source. Only ever a temporary of the call.
    class Source {
    public:
        Source() noexcept = default;
        Source(std::nullptr_t) noexcept {}
        template <class T>
            requires std::is_polymorphic_v<T>
        Source(const T* object) noexcept : type_(object ? &typeid(*object) : nullptr) {}
        template <class T>
            requires std::is_polymorphic_v<T>
        Source(const std::shared_ptr<T>& object) noexcept : Source(object.get()) {}
        template <class T>
            requires std::is_polymorphic_v<T>
        Source(const std::weak_ptr<T>& object) noexcept : Source(object.lock()) {}
        Source(const char* name) noexcept : name_(name ? name : "") {}
        Source(std::string_view name) noexcept : name_(name) {}
        Source(const std::string& name) noexcept : name_(name) {}

        bool empty() const noexcept { return type_ == nullptr && name_.empty(); }
        // The short type name (or the name as given); empty when there is no source.
        std::string shortName() const;

    private:
        const std::type_info* type_ = nullptr;
        std::string_view name_;
    };

    // One cause of lines that can repeat without end, each written once and then counted
    // (engine/core/LogCause.h).
    class Cause;

    static void note(std::string_view text) noexcept;
    static void note(const Source& source, std::string_view text) noexcept;
    static void warning(std::string_view text) noexcept;
    static void warning(const Source& source, std::string_view text) noexcept;
    static void debug(std::string_view text) noexcept;
    static void debug(const Source& source, std::string_view text) noexcept;
    // One plain line at a level given as a number; a level outside 0..3 writes nothing.
    static void out(const Source& source, int32_t level, std::string_view text) noexcept;

    // An error reported by text: the line names the generic error type ("Exception") and
    // is followed by one "\tat " line per frame of the caller's stack.
    static void error(std::string_view text) noexcept;
    static void error(const Source& source, std::string_view text) noexcept;
    // A caught error: its short type name and message, then its own report: full type and
    // message, and for our Exception the frames where it was made and its causes.
    static void error(const std::exception& e) noexcept;
    static void error(const Source& source, const std::exception& e) noexcept;
    static void err(const Source& source, const std::exception& e) noexcept;

    // Each level whose letter occurs in `letters` (case-sensitive) writes to the current
    // stream; every other level is disabled. Neither this nor setStream waits for writers:
    // they swap the stream handles under a lock of their own, never the writers' lock.
    static void setOptions(std::string_view letters) noexcept;
    // Makes `stream` the current stream and moves every enabled level to it; disabled
    // levels stay disabled. A null stream disables every level.
    static void setStream(Stream stream) noexcept;
    static void setStream(std::ostream& stream) noexcept;
    // One level's stream; null disables the level. Out-of-range levels are ignored.
    static void setStream(int32_t level, Stream stream) noexcept;
    static void setStream(int32_t level, std::ostream& stream) noexcept;
    // The current stream, and one level's stream (null when disabled or out of range).
    static Stream getStream() noexcept;
    static Stream getStream(int32_t level) noexcept;
    // Runs `f` under the lock every line is written under, so that reading or emptying a
    // stream the log writes to (a test's capture) never meets a line half written by another
    // thread. `f` must not log.
    static void whileNoLineIsWritten(const std::function<void()>& f);

    // A type name without its namespaces ("kq::screen::Menu" gives "Menu"); template
    // arguments are kept as they are.
    static std::string getShortName(const std::type_info& type);
    static std::string getShortName(const Object& object);
    // Empty for null.
    static std::string getShortName(const Object* object);

private:
    static void line(const Source& source, int32_t level, std::string_view text) noexcept;
    static void textError(const Source& source, std::string_view text) noexcept;
    static void caughtError(const Source& source, const std::exception& e) noexcept;
};

}  // namespace kq::core
