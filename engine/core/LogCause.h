#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace kq::core {

// A cause of log lines that can repeat without end: a fault met every frame, every duplicate
// of a file, every event of a sound. The first line of each kind of the cause is written as
// usual; its repeats are only counted, and `report` (also at destruction) writes what was held
// back, one line per kind at the level and with the source of its first line:
//   "… 6,584 more: " + the cause's name            (a cause of one kind)
//   "… 12 more: " + name + " (" + kind + ")"       (a cause of several kinds)
// and starts over, so the next line of a kind is written again. A cause of several kinds
// keeps at most `kinds` of them; lines of further kinds are counted together ("… N more of
// other kinds: " + name). The count line is a plain line, without a stack, at every level.
//
// Thread-safe; like the log, nothing it does throws. Debug lines are held back alike.
class Log::Cause {
public:
    explicit Cause(std::string name, std::size_t kinds = 1);
    ~Cause();
    Cause(const Cause&) = delete;
    Cause& operator=(const Cause&) = delete;

    void note(const Source& source, std::string_view text, std::string_view kind = {}) noexcept;
    void warning(const Source& source, std::string_view text, std::string_view kind = {}) noexcept;
    void debug(const Source& source, std::string_view text, std::string_view kind = {}) noexcept;
    // As Log::error: the first line of a kind carries the caller's stack, or the error's report.
    void error(const Source& source, std::string_view text, std::string_view kind = {}) noexcept;
    void error(const Source& source, const std::exception& e, std::string_view kind = {}) noexcept;

    // Writes the count lines of what was held back since the last report, and starts over.
    void report() noexcept;
    // Lines held back since the last report, all kinds together.
    int64_t held() const noexcept;

    // "6,584": the count as the count lines write it.
    static std::string grouped(int64_t count);

private:
    struct Kind {
        std::string key;
        int32_t level = 0;
        std::string source;  // the short name of the first line's source
        int64_t held = 0;
    };
    // Whether a line of this kind is to be written; otherwise it is counted.
    bool admit(int32_t level, const Source& source, std::string_view kind) noexcept;
    void countLine(const Kind& kind, bool others) const noexcept;

    const std::string name_;
    const std::size_t kinds_;
    mutable std::mutex lock_;
    std::vector<Kind> seen_;
    Kind others_;
};

}  // namespace kq::core
