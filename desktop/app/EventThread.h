#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace kq::desktop::app {

// The window-event thread: the one thread that makes SDL video calls. It initialises SDL's
// video, waits for platform events and hands each to the event handler, runs the requests
// other threads make through call/post, and paints the window when a repaint was asked for.
//
// No deadlock with the screen manager's lock: a main thread that holds that lock may wait in
// call() for a request (a full-screen switch); the event thread takes the lock only through
// lockServicing, which keeps running requests until the lock is free.
class EventThread {
public:
    using Handler = std::function<void(const SDL_Event&)>;
    using Painter = std::function<void()>;

    EventThread();
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Starts the thread and initialises SDL's video there; false (logged) when SDL cannot.
    bool start(Handler handler, Painter painter);
    // Runs the remaining requests, quits SDL and joins the thread.
    void stop();
    bool running() const { return running_.load(); }
    bool onThread() const;

    // Runs `task` on the event thread and waits for it; at once when called there. An
    // exception thrown by the task is thrown to the caller. Without a running thread the
    // task runs on the caller's thread.
    void call(const std::function<void()>& task);
    // Queues `task` for the event thread without waiting (runs at once without a thread).
    void post(std::function<void()> task);
    // Asks for a paint of the window (any thread).
    void requestPaint() { paint_.store(true); }

    // The screen manager's lock for the event thread, serving requests while it waits.
    std::unique_lock<std::recursive_mutex> lockServicing(std::recursive_mutex& lock);

private:
    struct Request {
        std::function<void()> task;
        std::shared_ptr<std::promise<void>> done;
    };
    void loop(std::promise<bool>& ready);
    void runRequests();

    std::thread thread_;
    std::thread::id id_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> paint_{false};
    std::mutex mutex_;
    std::deque<Request> requests_;
    Handler handler_;
    Painter painter_;
};

}  // namespace kq::desktop::app
