#pragma once

#include <memory>
#include <mutex>

namespace kq::engine {

// The slot that holds a service's one installed instance. Services are installed at start-up
// on the main thread but read from the loader and sound threads too, so the slot is locked.
template <class T>
class ServiceInstance {
public:
    std::shared_ptr<T> get() const {
        std::lock_guard lock(mutex_);
        return instance_;
    }
    void set(std::shared_ptr<T> instance) {
        std::lock_guard lock(mutex_);
        instance_ = std::move(instance);
    }
    void reset() { set(nullptr); }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> instance_;
};

}  // namespace kq::engine
