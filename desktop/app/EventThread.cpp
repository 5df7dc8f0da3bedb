/*
 * Keeps SDL video on one thread and lets other threads hand it work. start() waits until loop()
 * reports whether SDL came up; loop() then takes turns between platform events, queued requests
 * and a pending paint until stop() raises its flag. Requests share one queue under mutex_ and run
 * in the order they were queued.
 */
#include "desktop/app/EventThread.h"

#include <chrono>
#include <exception>

#include "desktop/app/XProtocolErrors.h"
#include "engine/core/Log.h"

namespace kq::desktop::app {

using kq::core::Log;

EventThread::EventThread() = default;

EventThread::~EventThread() { stop(); }

bool EventThread::start(Handler handler, Painter painter) {
    if (running_.load()) {
        return true;
    }
    handler_ = std::move(handler);
    painter_ = std::move(painter);
    stop_.store(false);
    std::promise<bool> ready;
    auto started = ready.get_future();
    // `ready` lives in this stack frame. The thread uses it last in set_value(), which the get()
    // below waits for.
    thread_ = std::thread([this, &ready] { loop(ready); });
    if (!started.get()) {
        // loop() has already returned here. Joining leaves thread_ free for another start(), since
        // assigning over a joinable thread terminates the process.
        thread_.join();
        return false;
    }
    return true;
}

void EventThread::stop() {
    if (!thread_.joinable()) {
        return;
    }
    stop_.store(true);
    thread_.join();
}

bool EventThread::onThread() const { return running_.load() && std::this_thread::get_id() == id_; }

void EventThread::call(const std::function<void()>& task) {
    // Queuing from the event thread itself would wait forever for a request only that thread can
    // run.
    if (!running_.load() || onThread()) {
        task();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({task, done});
    }
    finished.get();
}

void EventThread::post(std::function<void()> task) {
    if (!running_.load()) {
        task();
        return;
    }
    std::lock_guard lock(mutex_);
    requests_.push_back({std::move(task), nullptr});
}

std::unique_lock<std::recursive_mutex> EventThread::lockServicing(std::recursive_mutex& lock) {
    std::unique_lock<std::recursive_mutex> held(lock, std::try_to_lock);
    while (!held.owns_lock()) {
        if (onThread()) {
            runRequests();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        held.try_lock();
    }
    return held;
}

void EventThread::runRequests() {
    for (;;) {
        Request r;
        {
            // The mutex is held only to take one request out, so a running task may post() more
            // without locking it twice.
            std::lock_guard lock(mutex_);
            if (requests_.empty()) {
                return;
            }
            r = std::move(requests_.front());
            requests_.pop_front();
        }
        try {
            r.task();
            if (r.done) {
                r.done->set_value();
            }
        } catch (...) {
            if (r.done) {
                r.done->set_exception(std::current_exception());
            } else {
                // A posted task has no waiter to receive the exception, so it is rethrown here
                // just to find its type for the log.
                try {
                    throw;
                } catch (const std::exception& e) {
                    Log::error("EventThread", e);
                } catch (...) {
                    Log::error("EventThread", "unknown error in a window request");
                }
            }
        }
    }
}

void EventThread::loop(std::promise<bool>& ready) {
    // Set before running_ becomes true, because onThread() reads id_ only after seeing running_.
    id_ = std::this_thread::get_id();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error("EventThread", std::string("SDL video: ") + SDL_GetError());
        ready.set_value(false);
        return;
    }
    XProtocolErrors::install();
    running_.store(true);
    ready.set_value(true);
    while (!stop_.load()) {
        SDL_Event e;
        // A queued request or paint does not wake this wait, so on an idle window it can be
        // delayed by about 5 ms.
        if (SDL_WaitEventTimeout(&e, 5) != 0) {
            do {
                try {
                    if (handler_) {
                        handler_(e);
                    }
                } catch (const std::exception& ex) {
                    Log::error("EventThread", ex);
                }
            } while (SDL_PollEvent(&e) != 0);
        }
        runRequests();
        // The flag is cleared before painting: requests made earlier merge into one paint, and one
        // made during the paint causes another.
        if (paint_.exchange(false) && painter_) {
            try {
                painter_();
            } catch (const std::exception& ex) {
                Log::error("EventThread", ex);
            }
        }
    }
    runRequests();
    running_.store(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace kq::desktop::app
