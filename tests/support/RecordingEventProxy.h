#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/EventProxy.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace kq::test {

// An event proxy that records what reaches it and answers a fixed value. Thread-safe, so a
// drainer thread may deliver to it while the test thread reads.
class RecordingEventProxy : public core::Object, public core::EventProxy {
public:
    explicit RecordingEventProxy(bool answer = true) : answer_(answer) {}

    bool dispatch(const std::shared_ptr<event::Event>& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        return answer_;
    }

    std::vector<std::shared_ptr<event::Event>> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return events_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<event::Event>> events_;
    bool answer_;
};

}  // namespace kq::test
