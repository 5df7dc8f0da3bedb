#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/Sound.h"

namespace kq::test {

// A silent sound of the fake audio back end (FakeAudioPlayer). It keeps what it was told
// (volume, mute, loops, gain, ...) and a journal of its playing calls: "start", "stop",
// "pause", "resume", "release", "loop n". It reports nothing by itself unless autoReport is
// set (then start() reports START and stop() of a started sound reports STOP at once); the
// test triggers the reports, on any thread (onOtherThread).
//
// pause/resume behave like a sampled sound: pausing a playing sound stops it (isPlaying
// false, no STOP), resuming a paused sound plays it on.
class FakeSound : public media::Sound {
public:
    explicit FakeSound(std::string name, bool autoReport = false);
    ~FakeSound() override = default;

    // The name the player asked for.
    const std::string& name() const { return name_; }

    bool finished() override;
    std::shared_ptr<void> getSrc() override { return nullptr; }
    bool isFinished() override;
    bool isPlaying() override;
    bool loop(int32_t count) override;
    int32_t loops() override;
    bool pause() override;
    bool prepare() override { return true; }
    bool release() override;
    bool resume() override;
    bool rewind() override { return true; }
    bool setBalance(float value) override;
    bool setGain(float value) override;
    bool setMute(bool flag) override;
    bool setPan(float value) override;
    bool setPitch(float value) override;
    bool setPos(int64_t) override { return true; }
    bool setVolume(float value) override;
    // False (and nothing journalled) when failStart is set.
    bool start() override;
    bool stop() override;

    // Triggers: START; STOP as after a stop by the game (isFinished false); the end of the
    // sound by itself (not playing, isFinished true, then STOP).
    void reportStart();
    void reportStop();
    void finish();
    // Runs `action` on a new thread and waits for it (a report from the sound system).
    static void onOtherThread(const std::function<void()>& action);

    std::vector<std::string> calls() const;
    float volume() const;
    bool muted() const;
    float gain() const;
    float pan() const;
    float balance() const;
    float pitch() const;
    // The thread of the last report, and whether any report came yet.
    std::thread::id reportThread() const;

    // start() answers false (a line that cannot be opened).
    bool failStart = false;

private:
    void note(std::string call);
    void reportNow(int32_t status);

    const std::string name_;
    const bool autoReport_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    bool playing_ = false;
    bool active_ = false;  // started and not yet reported STOP
    bool reachedEnd_ = false;
    bool pausedWhilePlaying_ = false;
    int32_t loops_ = 1;
    float volume_ = -1.0f;
    bool mute_ = false;
    float gain_ = 1.0f;
    float pan_ = 0.0f;
    float balance_ = 0.0f;
    float pitch_ = 1.0f;
    std::thread::id reportThread_;
};

}  // namespace kq::test
