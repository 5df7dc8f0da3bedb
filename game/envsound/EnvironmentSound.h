#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/Sound.h"

namespace kq::core {
class Render;
}
namespace kq::engine {
class AudioPlayer;
}

namespace game::vn::envsound {

// A looping ambient sound whose gain falls off quadratically with the distance of the
// listener (the pointer) from its place, reaching 0 at radius r; the gain follows changes
// with a one-step average. A sound whose file is missing stays silent.
class EnvironmentSound {
public:
    explicit EnvironmentSound(std::string name);

    void initialize(const std::shared_ptr<kq::engine::AudioPlayer>& player);
    bool initialized() const { return sound != nullptr; }
    bool start();
    bool pause();
    void stop();
    void update();
    void updatePos(int32_t px, int32_t py);
    // A diagnostic view: the circle of the radius and the playing flag with the gain.
    void draw(kq::core::Render& render, int32_t dx, int32_t dy);

    void setPlace(int32_t px, int32_t py, int32_t radius);
    void setGain(float g) { gain = g; }
    float getLGain() const { return lgain; }

private:
    std::string sndName;
    kq::media::SoundPtr sound;
    float gain = 1.0f;
    int32_t x = 0;
    int32_t y = 0;
    int32_t r = 0;
    float lgain = 1.0f;
    int32_t mouse_x = 0;
    int32_t mouse_y = 0;
};

}  // namespace game::vn::envsound
