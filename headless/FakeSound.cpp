/*
 * Plays nothing, but keeps the state and call journal of a sound and sends status reports when
 * told to. Playing calls change the flags under mutex_, while reports go through reportNow, which
 * runs on the calling thread and reaches the listener after the lock is released. That order
 * matters because the mutex is not recursive and a listener may call back into the sound.
 */
#include "headless/FakeSound.h"

#include <utility>

namespace kq::test {

FakeSound::FakeSound(std::string name, bool autoReport) : name_(std::move(name)), autoReport_(autoReport) {}

void FakeSound::note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// Also true before the first start and while paused, unlike isFinished(), which needs finish() to
// have been called since the last start.
bool FakeSound::finished() { return !isPlaying(); }

bool FakeSound::isFinished() {
    std::lock_guard lock(mutex_);
    return reachedEnd_;
}

bool FakeSound::isPlaying() {
    std::lock_guard lock(mutex_);
    return playing_;
}

bool FakeSound::loop(int32_t count) {
    std::lock_guard lock(mutex_);
    loops_ = count;
    calls_.push_back("loop " + std::to_string(count));
    return true;
}

int32_t FakeSound::loops() {
    std::lock_guard lock(mutex_);
    return loops_;
}

bool FakeSound::pause() {
    media::Sound::pause();
    std::lock_guard lock(mutex_);
    calls_.push_back("pause");
    // A call on a silent sound is journalled but answers false. It leaves pausedWhilePlaying_
    // alone, so pausing twice still lets resume() play on.
    if (!playing_) return false;
    playing_ = false;
    pausedWhilePlaying_ = true;
    return true;
}

bool FakeSound::release() {
    note("release");
    return true;
}

bool FakeSound::resume() {
    media::Sound::resume();
    paused_ = false;
    std::lock_guard lock(mutex_);
    calls_.push_back("resume");
    // Only a sound that pause() interrupted plays again; after stop() the flag is cleared, so
    // resume() leaves it silent yet still answers true.
    if (pausedWhilePlaying_) {
        pausedWhilePlaying_ = false;
        playing_ = true;
    }
    return true;
}

bool FakeSound::setBalance(float value) {
    std::lock_guard lock(mutex_);
    balance_ = value;
    return true;
}

bool FakeSound::setGain(float value) {
    std::lock_guard lock(mutex_);
    gain_ = value;
    return true;
}

bool FakeSound::setMute(bool flag) {
    std::lock_guard lock(mutex_);
    mute_ = flag;
    return true;
}

bool FakeSound::setPan(float value) {
    std::lock_guard lock(mutex_);
    pan_ = value;
    return true;
}

bool FakeSound::setPitch(float value) {
    std::lock_guard lock(mutex_);
    pitch_ = value;
    return true;
}

bool FakeSound::setVolume(float value) {
    std::lock_guard lock(mutex_);
    volume_ = value;
    return true;
}

bool FakeSound::start() {
    if (failStart) return false;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("start");
        playing_ = true;
        active_ = true;
        reachedEnd_ = false;
        pausedWhilePlaying_ = false;
    }
    paused_ = false;
    // Called outside the block above, since reportNow locks mutex_ again and would deadlock.
    if (autoReport_) reportStart();
    return true;
}

bool FakeSound::stop() {
    bool report;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("stop");
        playing_ = false;
        pausedWhilePlaying_ = false;
        // Decided under the lock, sent after it. A stop before any start, or a second stop after
        // STOP was reported, sends nothing because active_ is false.
        report = autoReport_ && active_;
    }
    if (report) reportStop();
    return true;
}

void FakeSound::reportNow(int32_t status) {
    {
        std::lock_guard lock(mutex_);
        reportThread_ = std::this_thread::get_id();
        // Cleared before the report goes out, so a listener that calls stop() in response does not
        // trigger a second STOP, and one that calls start() keeps its new active_ value.
        if (status == media::IMediaListener::STOP) active_ = false;
    }
    report(status);
}

void FakeSound::reportStart() { reportNow(media::IMediaListener::START); }

// Leaves reachedEnd_ untouched, which is what sets it apart from finish().
void FakeSound::reportStop() {
    {
        std::lock_guard lock(mutex_);
        playing_ = false;
    }
    reportNow(media::IMediaListener::STOP);
}

void FakeSound::finish() {
    {
        std::lock_guard lock(mutex_);
        playing_ = false;
        reachedEnd_ = true;
    }
    reportNow(media::IMediaListener::STOP);
}

// The join means the action's effects are complete on return. An exception escaping the action
// would end the program, as it leaves the thread's function.
void FakeSound::onOtherThread(const std::function<void()>& action) { std::thread(action).join(); }

std::vector<std::string> FakeSound::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

float FakeSound::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

bool FakeSound::muted() const {
    std::lock_guard lock(mutex_);
    return mute_;
}

float FakeSound::gain() const {
    std::lock_guard lock(mutex_);
    return gain_;
}

float FakeSound::pan() const {
    std::lock_guard lock(mutex_);
    return pan_;
}

float FakeSound::balance() const {
    std::lock_guard lock(mutex_);
    return balance_;
}

float FakeSound::pitch() const {
    std::lock_guard lock(mutex_);
    return pitch_;
}

std::thread::id FakeSound::reportThread() const {
    std::lock_guard lock(mutex_);
    return reportThread_;
}

}  // namespace kq::test
