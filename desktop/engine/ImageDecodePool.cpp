/*
 * Runs queued decode jobs on lazily started threads: submit pushes a task and wakes one worker,
 * and each worker pops under mutex_ but runs the task unlocked, so decodes can overlap.
 */
#include "desktop/engine/ImageDecodePool.h"

#include <algorithm>
#include <utility>

namespace kq::desktop::engine {

ImageDecodePool::ImageDecodePool(int workers) : workers_(std::max(1, workers)) {}

ImageDecodePool::~ImageDecodePool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that no worker can miss it between testing the condition and going
        // to sleep.
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

int ImageDecodePool::defaultWorkers() {
    // hardware_concurrency may report 0; the clamp turns the resulting -1 into 1, and 8 hardware
    // threads into 4 workers.
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hardware - 1, 1, 4);
}

std::shared_future<ImageDecodePool::ImagePtr> ImageDecodePool::submit(Job job) {
    std::packaged_task<ImagePtr()> task(std::move(job));
    std::shared_future<ImagePtr> result = task.get_future().share();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        // Tested under the lock, so just one submit starts the threads.
        if (threads_.empty()) {
            for (int i = 0; i < workers_; ++i) {
                threads_.emplace_back([this] { run(); });
            }
        }
    }
    wake_.notify_one();
    return result;
}

void ImageDecodePool::run() {
    for (;;) {
        std::packaged_task<ImagePtr()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) {
                return;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // What the job throws goes to its future.
        task();
    }
}

}  // namespace kq::desktop::engine
