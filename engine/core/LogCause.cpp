/*
 * Lets the first line of each kind through to the log and counts the repeats, so a recurring
 * problem cannot flood it. The reporting methods ask admit(), which either takes a slot for a new
 * kind or adds to a count. report(), also run by the destructor, writes the counts and empties the
 * slots. One lock guards the slots and the overflow count, and is free again before anything is
 * written.
 */
#include "engine/core/LogCause.h"

#include <algorithm>
#include <utility>

namespace kq::core {

// At least one slot: with none, admit() would turn away even the first line.
Log::Cause::Cause(std::string name, std::size_t kinds) : name_(std::move(name)), kinds_(std::max<std::size_t>(kinds, 1)) {}

Log::Cause::~Cause() { report(); }

std::string Log::Cause::grouped(int64_t count) {
    const bool negative = count < 0;
    std::string digits = std::to_string(count);
    // The sign is cut from the text, not by negating the number, so the lowest int64_t works too.
    if (negative) digits.erase(0, 1);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets them at i = 1
        // and i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return negative ? "-" + text : text;
}

bool Log::Cause::admit(int32_t level, const Source& source, std::string_view kind) noexcept {
    try {
        const std::lock_guard guard(lock_);
        // A cause of one kind has one slot, whatever kind its lines name.
        const std::string_view key = kinds_ == 1 ? std::string_view() : kind;
        for (Kind& k : seen_) {
            if (k.key == key) {
                ++k.held;
                return false;
            }
        }
        // Slots full: a new kind is only counted, even its first line. With two slots, A B C C A
        // writes A and B, then holds one A and two others.
        if (seen_.size() >= kinds_) {
            if (others_.held++ == 0) {
                others_.level = level;
                others_.source = source.shortName();
            }
            return false;
        }
        // Starts at 0 because the admitted line is written, not held.
        seen_.push_back(Kind{std::string(key), level, source.shortName(), 0});
        return true;
    } catch (...) {
        // Out of memory: the line is dropped rather than the log flooded.
        return false;
    }
}

void Log::Cause::note(const Source& source, std::string_view text, std::string_view kind) noexcept {
    if (admit(NOTE, source, kind)) Log::note(source, text);
}

void Log::Cause::warning(const Source& source, std::string_view text, std::string_view kind) noexcept {
    if (admit(WARN, source, kind)) Log::warning(source, text);
}

void Log::Cause::debug(const Source& source, std::string_view text, std::string_view kind) noexcept {
    if (admit(DEBUG, source, kind)) Log::debug(source, text);
}

void Log::Cause::error(const Source& source, std::string_view text, std::string_view kind) noexcept {
    if (admit(ERROR, source, kind)) Log::error(source, text);
}

void Log::Cause::error(const Source& source, const std::exception& e, std::string_view kind) noexcept {
    if (admit(ERROR, source, kind)) Log::error(source, e);
}

void Log::Cause::countLine(const Kind& kind, bool others) const noexcept {
    try {
        std::string text = "… " + grouped(kind.held) + (others ? " more of other kinds: " : " more: ") + name_;
        if (kinds_ > 1 && !others) {
            text += " (";
            text += kind.key;
            text += ')';
        }
        Log::out(Source(kind.source), kind.level, text);
    } catch (...) {
        // A log that cannot write stays silent.
    }
}

void Log::Cause::report() noexcept {
    std::vector<Kind> seen;
    Kind others;
    {
        const std::lock_guard guard(lock_);
        // Swapping also resets the cause, so each kind's next line is written again.
        seen.swap(seen_);
        std::swap(others, others_);
    }
    // Written outside the lock: a count line may not wait for another thread's line.
    for (const Kind& kind : seen) {
        if (kind.held > 0) countLine(kind, false);
    }
    if (others.held > 0) countLine(others, true);
}

int64_t Log::Cause::held() const noexcept {
    const std::lock_guard guard(lock_);
    int64_t total = others_.held;
    for (const Kind& kind : seen_) total += kind.held;
    return total;
}

}  // namespace kq::core
