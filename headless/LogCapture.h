#pragma once

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace kq::test {

// While alive, every log level writes into a string (all levels enabled); the streams that
// were installed before come back at destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const;
    // The captured lines; error reports include their "\tat " stack lines.
    std::vector<std::string> lines() const;
    // Only the lines that start with "[" + letter + "]" (N, W, E or D).
    std::vector<std::string> lines(char level) const;
    void clear();

private:
    std::shared_ptr<std::ostringstream> stream_ = std::make_shared<std::ostringstream>();
    core::Log::Stream savedOut_;
    std::array<core::Log::Stream, core::Log::LEVELS> saved_;
};

}  // namespace kq::test
