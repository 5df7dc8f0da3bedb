#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/engine/AudioPlayer.h"
#include "headless/FakeSound.h"

namespace kq::test {

// The silent audio back end: a player that runs the engine's own player logic and makes
// FakeSounds. install() makes one and installs it; its getPlayer makes the screens' players,
// which share its records (names asked for, sounds made, players made) and its settings
// (missing names, autoReport), so a test reads everything from the installed player.
//
// Typical use: auto audio = FakeAudioPlayer::install(); ... play ...;
// audio->lastSound()->reportStart(); ... ->finish(); then drain the event queue
// (kq::event::Events::dispatch) to deliver completion events and the next track.
class FakeAudioPlayer : public engine::AudioPlayer {
public:
    FakeAudioPlayer();
    ~FakeAudioPlayer() override = default;

    // A new fake installed as the engine's player (AudioPlayer::Init).
    static std::shared_ptr<FakeAudioPlayer> install();

    using engine::AudioPlayer::update;

    std::shared_ptr<engine::AudioPlayer> getPlayer(const engine::DataResPtr& res) override;
    // A new FakeSound (listener: this player), or null for a missing name.
    media::SoundPtr getSound(const std::string& name) override;
    void playTone(int32_t frequency, int32_t milliseconds) override;

    // A name getSound answers null for.
    void setMissing(const std::string& name);
    // Sounds made from now on report START on start() and STOP on stop() at once.
    void setAutoReport(bool flag);

    // Names asked of getSound, in order, by every player of this back end.
    std::vector<std::string> requested() const;
    // Sounds made, in order.
    std::vector<std::shared_ptr<FakeSound>> made() const;
    std::shared_ptr<FakeSound> lastSound() const;
    // Players made by getPlayer that are still alive.
    std::vector<std::shared_ptr<FakeAudioPlayer>> players() const;
    int32_t tones() const;

private:
    struct Records {
        mutable std::mutex mutex;
        std::vector<std::string> requested;
        std::vector<std::shared_ptr<FakeSound>> sounds;
        std::vector<std::weak_ptr<FakeAudioPlayer>> players;  // weak: each player holds the records
        std::set<std::string> missing;
        bool autoReport = false;
        int32_t tones = 0;
    };

    FakeAudioPlayer(engine::DataResPtr res, std::shared_ptr<Records> records);

    std::shared_ptr<Records> records_;
};

}  // namespace kq::test
