#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Image.h"

namespace kq::desktop::engine {

// A few worker threads that decode pictures ahead of their use, so that the pictures of a
// screen being built decode side by side instead of one after another. The threads start
// with the first job; jobs run in the order given. Ending the pool joins the threads; jobs
// not begun by then are dropped, and their futures report a broken promise.
class ImageDecodePool {
public:
    using ImagePtr = std::shared_ptr<kq::core::Image>;
    using Job = std::function<ImagePtr()>;

    // At least one worker.
    explicit ImageDecodePool(int workers);
    ~ImageDecodePool();
    ImageDecodePool(const ImageDecodePool&) = delete;
    ImageDecodePool& operator=(const ImageDecodePool&) = delete;

    // Queues the job; its result (or what it threw) arrives through the future.
    std::shared_future<ImagePtr> submit(Job job);

    // One worker fewer than the hardware threads (the main thread builds meanwhile),
    // between 1 and 4.
    static int defaultWorkers();

private:
    void run();

    const int workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<ImagePtr()>> queue_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kq::desktop::engine
