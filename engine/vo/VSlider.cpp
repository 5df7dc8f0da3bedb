#include "engine/vo/VSlider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/util/Numbers.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

using event::KeyEvent;
using event::MouseEvent;

void VSlider::setValue(float v) { value = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

int32_t VSlider::getLeftMargin() { return util::Numbers::toInt(left * static_cast<float>(getWidth())); }

int32_t VSlider::getRightMargin() { return util::Numbers::toInt(right * static_cast<float>(getWidth())); }

bool VSlider::process(const std::shared_ptr<KeyEvent>& e) {
    if (!e || e->getID() != KeyEvent::KEY_RELEASED) {
        return false;
    }
    if (e->getKeyCode() == KeyEvent::VK_LEFT) {
        setValue(value - 0.1f);
    } else if (e->getKeyCode() == KeyEvent::VK_RIGHT) {
        setValue(value + 0.1f);
    } else {
        return false;
    }
    e->consume();
    return activate();
}

bool VSlider::process(const std::shared_ptr<MouseEvent>& e) {
    if (!e || (e->getID() != MouseEvent::MOUSE_PRESSED && e->getID() != MouseEvent::MOUSE_DRAGGED)) {
        return false;
    }
    const int32_t l = getLeftMargin();
    const int32_t track = getWidth() - l - getRightMargin();
    const int32_t absLeft = getTopLeft(nullptr).x;
    // A track of no width has no position to take: the value goes to its lower end.
    setValue(track > 0 ? static_cast<float>(e->getX() - absLeft - l) / static_cast<float>(track) : 0.0f);
    e->consume();
    return activate();
}

void VSlider::draw(core::Render& render, int x, int y) {
    if (prepare(render, x, y)) {
        if (vertical) {
            drawV(render);
        } else {
            drawH(render);
        }
        release(render);
    }
}

void VSlider::drawH(core::Render& render) {
    const auto f = frames;
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    const int32_t l = getLeftMargin();
    const int32_t pos = l + util::Numbers::toInt(value * static_cast<float>(w - l - getRightMargin()));
    int32_t row = 0;
    int32_t barHeight = h;
    if (f) {
        const int32_t cols = f->getCols();
        row = std::min(f->getRows() - 1, handler->getStateMapping(getState()));
        row = std::max(row, 0);
        barHeight = f->getHeight();
        if (cols >= 3) {
            f->tileRow3x1(render, 0, 0, w, h, f->getFrame(0, row));
        } else {
            f->draw(render, 0, 0, 0, row);
        }
        if (cols >= 6) {
            f->tileRow3x1(render, 0, 0, pos, h, f->getFrame(cols / 2, row));
        } else if (cols == 2) {
            f->draw(render, 0, 0, pos, h, f->getFrame(1, row));
        }
    }
    if (const auto p = pointer) {
        const int32_t frame = std::min(row, p->getCount() - 1);
        p->draw(render, pos - p->getWidth() / 2, barHeight / 2 - p->getHeight() / 2, frame);
    }
}

void VSlider::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImgButton::init(a, res);
    if (a.hasValue("w")) {
        setWidth(ScreenSize::posX(a.get("w", 0.0f)));
    }
    if (a.hasValue("aw")) {
        setWidth(a.get("aw", getWidth()));
    }
    if (const auto f = frames) {
        setHeight(std::max(getHeight(), f->getHeight()));
    }
    setValue(a.get("value", value));
    left = a.get("left", left);
    right = a.get("right", right);
    if (const auto name = a.getValue("pointer"); name && res) {
        if (const auto image = res->getImage(*name, true)) {
            try {
                pointer = std::make_shared<image::FramedImage>(image, a.get("pcols", int32_t{1}),
                                                               a.get("prows", int32_t{1}));
                setHeight(std::max(getHeight(), pointer->getHeight()));
            } catch (const std::exception& e) {
                core::Log::error(this, e);
            }
        }
    }
    vertical = a.get("vertical", vertical);
}

}  // namespace kq::vo
