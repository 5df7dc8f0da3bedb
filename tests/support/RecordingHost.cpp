/*
 * Keeps what the engine asks of its host in counters and lists under one mutex, so one thread may
 * call it while another reads.
 */
#include "tests/support/RecordingHost.h"

#include "engine/engine/Application.h"

namespace kq::test {

// The engine gets the same object the caller does, so the test can read what the engine's calls
// recorded.
std::shared_ptr<RecordingHost> RecordingHost::install() {
    auto host = std::make_shared<RecordingHost>();
    engine::Application::Init(host);
    return host;
}

void RecordingHost::gc() {
    std::lock_guard lock(mutex_);
    ++gc_;
}

void RecordingHost::openURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    urls_.push_back(url);
}

void RecordingHost::quit() {
    std::lock_guard lock(mutex_);
    ++quit_;
}

void RecordingHost::setLoadProgress(float rate) {
    std::lock_guard lock(mutex_);
    progress_.push_back(rate);
}

// The copy is made before the lock is released, so later calls don't change it.
std::vector<float> RecordingHost::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

int RecordingHost::gcCalls() const {
    std::lock_guard lock(mutex_);
    return gc_;
}

int RecordingHost::quitCalls() const {
    std::lock_guard lock(mutex_);
    return quit_;
}

std::vector<std::string> RecordingHost::openedURLs() const {
    std::lock_guard lock(mutex_);
    return urls_;
}

}  // namespace kq::test
