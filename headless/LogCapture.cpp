/*
 * Redirects the log into one string buffer for the object's lifetime and hands it back as text or
 * lines. The constructor remembers the general stream and each level's own before replacing them,
 * and both line readers build on text().
 */
#include "headless/LogCapture.h"

namespace kq::test {

LogCapture::LogCapture() : savedOut_(core::Log::getStream()) {
    for (int32_t level = 0; level < core::Log::LEVELS; ++level) {
        saved_[level] = core::Log::getStream(level);
    }
    core::Log::setStream(stream_);
    core::Log::setOptions("NWED");
}

LogCapture::~LogCapture() {
    // The general stream goes back first, so the per-level streams set after it have the last
    // word.
    core::Log::setStream(savedOut_);
    for (int32_t level = 0; level < core::Log::LEVELS; ++level) {
        core::Log::setStream(level, saved_[level]);
    }
}

std::string LogCapture::text() const {
    std::string out;
    core::Log::whileNoLineIsWritten([&] { out = stream_->str(); });
    return out;
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> LogCapture::lines(char level) const {
    const std::string prefix = std::string("[") + level + "]";
    std::vector<std::string> out;
    for (auto& line : lines()) {
        // Searching back from position 0 matches the line's start only.
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(std::move(line));
        }
    }
    return out;
}

void LogCapture::clear() {
    core::Log::whileNoLineIsWritten([&] { stream_->str({}); });
}

}  // namespace kq::test
