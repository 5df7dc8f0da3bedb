/*
 * Answers a program's host calls in headless tests by appending them as text to one ordered list,
 * so a test can check what was asked and in what order.
 */
#include "headless/RecordingHost.h"

#include <algorithm>

namespace kq::test {

bool RecordingHost::edit(const std::shared_ptr<ivo::VOEditBox>& box) {
    calls.emplace_back("edit");
    boxes.push_back(box);
    return acceptEdit;
}

// Counts whole-text matches, so an openURL call matches only together with its address.
int RecordingHost::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingHost::gc() { calls.emplace_back("gc"); }

// The first of two equal names wins, and the lookup itself leaves no entry.
std::optional<std::string> RecordingHost::getParam(const std::string& name) {
    for (const auto& [key, value] : params) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

void RecordingHost::openURL(const std::string& url) { calls.push_back("openURL " + url); }

void RecordingHost::quit() { calls.emplace_back("quit"); }

// to_string writes six decimals: 0.5 gives "setLoadProgress 0.500000".
void RecordingHost::setLoadProgress(float rate) { calls.push_back("setLoadProgress " + std::to_string(rate)); }

void RecordingHost::startLoader() { calls.emplace_back("startLoader"); }

void RecordingHost::stopLoader() { calls.emplace_back("stopLoader"); }

}  // namespace kq::test
