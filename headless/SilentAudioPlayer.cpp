/*
 * Answers the audio player interface without making sound: control calls append a line to the
 * player's journal, and some also set the flags that paused() combines. Players made by getPlayer
 * begin with a journal and flags of their own, so a test can follow each one separately.
 */
#include "headless/SilentAudioPlayer.h"

namespace kq::test {

SilentAudioPlayer::SilentAudioPlayer() : journal_(std::make_shared<std::vector<std::string>>()) {}

std::shared_ptr<engine::AudioPlayer> SilentAudioPlayer::getPlayer(const engine::DataResPtr& res) {
    auto player = std::make_shared<SilentAudioPlayer>();
    player->scope_ = res;
    // Ownership is shared with the caller, so the journal stays readable after the caller drops
    // its player.
    made_.push_back(player);
    return player;
}

media::SoundPtr SilentAudioPlayer::getSound(const std::string&) { return nullptr; }

void SilentAudioPlayer::playTone(int32_t, int32_t) {}

void SilentAudioPlayer::start() {
    startedFlag = true;
    journal_->push_back("start");
}

void SilentAudioPlayer::stop() {
    startedFlag = false;
    journal_->push_back("stop");
}

void SilentAudioPlayer::stop(bool sounds, bool tracks) {
    startedFlag = false;
    journal_->push_back("stop sounds=" + std::to_string(sounds) + " tracks=" + std::to_string(tracks));
}

void SilentAudioPlayer::pause() {
    pausedFlag = true;
    journal_->push_back("pause");
}

void SilentAudioPlayer::resume() {
    pausedFlag = false;
    journal_->push_back("resume");
}

// Both flags begin as true, so a new player counts as paused until resume(); start() alone leaves
// pausedFlag set.
bool SilentAudioPlayer::paused() const { return !startedFlag || pausedFlag; }

void SilentAudioPlayer::update() { journal_->push_back("update"); }

void SilentAudioPlayer::close() {
    startedFlag = false;
    journal_->push_back("close");
}

void SilentAudioPlayer::destroy() {
    scope_.reset();
    journal_->push_back("destroy");
}

void SilentAudioPlayer::setParent(const core::ObjectPtr& parent) {
    parent_ = parent;
    journal_->push_back("setParent");
}

}  // namespace kq::test
