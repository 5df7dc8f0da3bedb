#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ivo/Stateable.h"
#include "engine/vo/VImage.h"

namespace kq::ivo {

// A picture tinted by state: the default mapping picks one of up to four ARGB colours for
// the state; 0 shows the picture untinted. The tinted picture is drawn into a private cache
// of the object's size, redrawn only when the colour changes or the object grows.
class VColorStateImage : public vo::VImage, public Stateable {
public:
    VColorStateImage() = default;
    ~VColorStateImage() override = default;

    int32_t getState() const override { return state; }
    // False for the current state and without colours (the state is still recorded); a
    // state outside 0..3 is logged and refused; otherwise true when the colour changed.
    bool setState(int32_t s) override;

    void draw(core::Render& render, int x, int y) override;
    // The picture's attributes, then `colors` (split at single blanks, "0x" hexadecimal or
    // decimal, 64-bit read kept to 32 bits).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;

    void setColors(std::vector<uint32_t> c) { colors = std::move(c); }
    uint32_t getColor() const { return color; }
    const std::shared_ptr<core::Image>& getCache() const { return cache; }

protected:
    std::shared_ptr<core::Image> cache;
    std::vector<uint32_t> colors;
    uint32_t color = 0;
    uint32_t cacheColor = 0;
    int32_t state = State::ACTIVE;
    bool cacheRedraw = true;
};

}  // namespace kq::ivo
