/*
 * Stands in for the engine's audio output and records what was asked of it. One Records object,
 * guarded by its own mutex, is shared by the installed player and the players getPlayer derives
 * from it, so a sound requested through a screen's player appears in the lists read from the
 * installed one. Accessors copy those lists under the lock, so a caller can walk them while other
 * threads go on requesting sounds.
 */
#include "headless/FakeAudioPlayer.h"

#include <utility>

namespace kq::test {

FakeAudioPlayer::FakeAudioPlayer() : records_(std::make_shared<Records>()) {}

FakeAudioPlayer::FakeAudioPlayer(engine::DataResPtr res, std::shared_ptr<Records> records)
    : engine::AudioPlayer(std::move(res)), records_(std::move(records)) {}

std::shared_ptr<FakeAudioPlayer> FakeAudioPlayer::install() {
    auto player = std::make_shared<FakeAudioPlayer>();
    engine::AudioPlayer::Init(player);
    return player;
}

std::shared_ptr<engine::AudioPlayer> FakeAudioPlayer::getPlayer(const engine::DataResPtr& res) {
    // The constructor that takes the shared records is private, so std::make_shared cannot reach
    // it.
    std::shared_ptr<FakeAudioPlayer> player(new FakeAudioPlayer(res, records_));
    std::lock_guard lock(records_->mutex);
    records_->players.push_back(player);
    return player;
}

media::SoundPtr FakeAudioPlayer::getSound(const std::string& name) {
    std::lock_guard lock(records_->mutex);
    // Noted before the missing check, so requested() also lists names that were answered with
    // null, while made() does not.
    records_->requested.push_back(name);
    if (records_->missing.count(name) != 0) return nullptr;
    auto sound = std::make_shared<FakeSound>(name, records_->autoReport);
    // The listener is the player that was asked, not the installed one. shared_from_this needs
    // this player to be owned by a shared_ptr already.
    sound->setListener(std::static_pointer_cast<FakeAudioPlayer>(shared_from_this()));
    records_->sounds.push_back(sound);
    return sound;
}

void FakeAudioPlayer::playTone(int32_t, int32_t) {
    std::lock_guard lock(records_->mutex);
    ++records_->tones;
}

void FakeAudioPlayer::setMissing(const std::string& name) {
    std::lock_guard lock(records_->mutex);
    records_->missing.insert(name);
}

void FakeAudioPlayer::setAutoReport(bool flag) {
    std::lock_guard lock(records_->mutex);
    records_->autoReport = flag;
}

std::vector<std::string> FakeAudioPlayer::requested() const {
    std::lock_guard lock(records_->mutex);
    return records_->requested;
}

std::vector<std::shared_ptr<FakeSound>> FakeAudioPlayer::made() const {
    std::lock_guard lock(records_->mutex);
    return records_->sounds;
}

std::shared_ptr<FakeSound> FakeAudioPlayer::lastSound() const {
    std::lock_guard lock(records_->mutex);
    return records_->sounds.empty() ? nullptr : records_->sounds.back();
}

std::vector<std::shared_ptr<FakeAudioPlayer>> FakeAudioPlayer::players() const {
    std::lock_guard lock(records_->mutex);
    std::vector<std::shared_ptr<FakeAudioPlayer>> alive;
    for (const auto& weak : records_->players) {
        // Players that have died are skipped here, but their expired entries stay in the records.
        if (auto player = weak.lock()) alive.push_back(std::move(player));
    }
    return alive;
}

int32_t FakeAudioPlayer::tones() const {
    std::lock_guard lock(records_->mutex);
    return records_->tones;
}

}  // namespace kq::test
