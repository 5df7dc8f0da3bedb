/*
 * Loops one sound with a gain set by how far the pointer is from the sound's place. initialize
 * comes first, since start and pause return false without a sound and stop does nothing. setPlace
 * and updatePos only store coordinates; update turns them into a gain, so a move is heard only
 * from the next update on.
 */
#include "game/envsound/EnvironmentSound.h"

#include <algorithm>

#include "engine/core/Render.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/util/Numbers.h"

namespace game::vn::envsound {

EnvironmentSound::EnvironmentSound(std::string name) : sndName(std::move(name)) {}

void EnvironmentSound::initialize(const std::shared_ptr<kq::engine::AudioPlayer>& player) {
    sound = player ? player->getSound(sndName) : nullptr;
    if (sound) {
        sound->loop(-1);
        sound->setGain(lgain);
    }
}

bool EnvironmentSound::start() {
    if (sound && !sound->isPlaying() && sound->start()) {
        sound->setGain(lgain);
        return true;
    }
    return false;
}

bool EnvironmentSound::pause() { return sound && sound->isPlaying() && sound->pause(); }

void EnvironmentSound::stop() {
    if (sound) {
        sound->stop();
    }
}

void EnvironmentSound::setPlace(int32_t px, int32_t py, int32_t radius) {
    x = px;
    y = py;
    r = radius;
}

void EnvironmentSound::updatePos(int32_t px, int32_t py) {
    mouse_x = px;
    mouse_y = py;
}

void EnvironmentSound::update() {
    float g = 0.0f;
    // Without a radius there is no audible area: silence rather than 0 / 0.
    if (r > 0) {
        // Widened before the subtraction: a distance of 50000 squares to 2.5 billion, more than a
        // signed 32-bit value holds.
        const int64_t dx = static_cast<int64_t>(x) - mouse_x;
        const int64_t dy = static_cast<int64_t>(y) - mouse_y;
        const float d2 = static_cast<float>(dx * dx + dy * dy);
        const float r2 = static_cast<float>(static_cast<int64_t>(r) * r);
        g = std::max(gain * (1.0f - d2 / r2), 0.0f);
    }
    // With gain 1, radius 100 and the pointer 50 away, g is 1 - 2500 / 10000 = 0.75, so an lgain
    // of 1 goes to 0.875, then 0.8125.
    lgain = (g + lgain) * 0.5f;
    if (sound) {
        sound->setGain(lgain);
    }
}

void EnvironmentSound::draw(kq::core::Render& render, int32_t dx, int32_t dy) {
    (void)dx;
    (void)dy;
    render.setColor(0xFF000000u);
    render.fillArc(x - r, y - r, 2 * r, 2 * r, 0, 360);
    if (sound) {
        render.drawString(std::string(sound->isPlaying() ? "true" : "false") + "-" + kq::util::Numbers::floatToText(lgain), x, y);
    }
}

}  // namespace game::vn::envsound
