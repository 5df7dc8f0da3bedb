#include "engine/engine/AudioPlayer.h"

#include "engine/core/Log.h"
#include "engine/engine/ServiceInstance.h"

namespace kq::engine {

namespace {

ServiceInstance<AudioPlayer>& slot() {
    static ServiceInstance<AudioPlayer> instance;
    return instance;
}

}  // namespace

void AudioPlayer::Init(std::shared_ptr<AudioPlayer> player) { slot().set(std::move(player)); }

void AudioPlayer::Reset() { slot().reset(); }

std::shared_ptr<AudioPlayer> AudioPlayer::getInstance() { return slot().get(); }

std::shared_ptr<AudioPlayer> AudioPlayer::createPlayer(const DataResPtr& res) {
    const auto installed = slot().get();
    if (!installed) {
        core::Log::warning("AudioPlayer not initialized");
        return nullptr;
    }
    return installed->getPlayer(res);
}

}  // namespace kq::engine
