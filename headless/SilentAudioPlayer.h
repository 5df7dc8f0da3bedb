#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/AudioPlayer.h"

namespace kq::test {

// An audio player that plays nothing and records what the screen asks of it, one word per call:
// "start", "stop", "stop sounds=0 tracks=1", "pause", "resume", "update", "close", "destroy",
// "setParent". Installed with AudioPlayer::Init, its getPlayer makes further silent players,
// each with its own journal, and remembers them in made().
//
// finished() and paused() answer the flags below; paused() also follows pause/resume/start/
// stop as the engine's player does (true when not started or paused). For a back end whose
// sounds play and report, see FakeAudioPlayer.
class SilentAudioPlayer : public engine::AudioPlayer {
public:
    SilentAudioPlayer();
    ~SilentAudioPlayer() override = default;

    using engine::AudioPlayer::update;

    // No sound is ever made (every play answers null); tones are not recorded.
    media::SoundPtr getSound(const std::string& name) override;
    void playTone(int32_t frequency, int32_t milliseconds) override;

    std::shared_ptr<engine::AudioPlayer> getPlayer(const engine::DataResPtr& res) override;
    void start() override;
    void stop() override;
    void stop(bool sounds, bool tracks) override;
    void pause() override;
    void resume() override;
    bool paused() const override;
    bool finished() const override { return finishedFlag; }
    void update() override;
    void close() override;
    void destroy() override;
    void setParent(const core::ObjectPtr& parent) override;

    // The calls made on this player, in order.
    const std::vector<std::string>& calls() const { return *journal_; }
    void clearCalls() { journal_->clear(); }
    // The players getPlayer made.
    const std::vector<std::shared_ptr<SilentAudioPlayer>>& made() const { return made_; }
    const engine::DataResPtr& scope() const { return scope_; }
    core::ObjectPtr parent() const { return parent_.lock(); }

    // What finished() answers (nothing left to play).
    bool finishedFlag = false;
    bool startedFlag = true;
    bool pausedFlag = true;

private:
    std::shared_ptr<std::vector<std::string>> journal_;
    std::vector<std::shared_ptr<SilentAudioPlayer>> made_;
    engine::DataResPtr scope_;
    core::ObjectWeak parent_;
};

}  // namespace kq::test
