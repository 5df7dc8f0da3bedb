/*
 * Turns arrow keys and pointer positions into a fraction and draws it as a bar. Both input
 * handlers store through setValue(), which clamps, then consume the event and return the result of
 * activate(). The margins cut a track out of the width, and the mouse handler and drawH() compute
 * it alike, so the pointer image lands where the track was pressed. init() sets up the button
 * first, because readSlider() takes a minimum height from its frames.
 */
#include "engine/vo/VSlider.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/util/Numbers.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"

namespace kq::vo {

using util::Numbers;

void VSlider::setValue(float v) { value = v >= 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f); }

int32_t VSlider::getLeftMargin() {
    return Numbers::toInt(left * static_cast<float>(getWidth()));
}

int32_t VSlider::getRightMargin() {
    return Numbers::toInt(right * static_cast<float>(getWidth()));
}

bool VSlider::process(const std::shared_ptr<event::KeyEvent>& e) {
    if (!e || e->getID() != event::KeyEvent::KEY_RELEASED) {
        return false;
    }
    switch (e->getKeyCode()) {
        case event::KeyEvent::VK_LEFT:
            setValue(value - 0.1f);
            break;
        case event::KeyEvent::VK_RIGHT:
            setValue(value + 0.1f);
            break;
        default:
            return false;
    }
    // At either end of the range the clamp leaves value unchanged, yet the event is still consumed
    // and activate() still runs.
    e->consume();
    return activate();
}

bool VSlider::process(const std::shared_ptr<event::MouseEvent>& e) {
    if (!e || (e->getID() != event::MouseEvent::MOUSE_PRESSED &&
               e->getID() != event::MouseEvent::MOUSE_DRAGGED)) {
        return false;
    }
    const int32_t l = getLeftMargin();
    const int32_t r = getRightMargin();
    // 64 bits keep large margins from overflowing the subtraction. With a width of 200 and both
    // margins at 0.25 the track is 100 pixels, and a press 75 pixels from the left edge gives (75
    // - 50) / 100 = 0.25.
    const int64_t track = int64_t{getWidth()} - l - r;
    // Margins that use up the width leave nothing to divide by; the event then stays unconsumed.
    if (track <= 0) {
        core::Log::error(this, "slider track of width " + std::to_string(track) +
                                   " : the pointer position gives no value");
        return false;
    }
    const int64_t offset = int64_t{e->getX()} - getTopLeft(nullptr).x - l;
    setValue(static_cast<float>(offset) / static_cast<float>(track));
    e->consume();
    return activate();
}

void VSlider::draw(core::Render& render, int x, int y) {
    if (!prepare(render, x, y)) {
        return;
    }
    if (vertical) {
        drawV(render);
    } else {
        drawH(render);
    }
    release(render);
}

// Limits the state's row to the sheet's last one: a mapping of 3 on a two-row sheet gives row 1. A
// negative result, as from a sheet with no rows, becomes 0.
int32_t VSlider::lookRow() {
    int32_t row = handler->getStateMapping(getState());
    if (frames) {
        row = std::min(frames->getRows() - 1, row);
    }
    if (row < 0) {
        core::Log::error(this, "Invalid frame requested : row " + std::to_string(row));
        row = 0;
    }
    return row;
}

void VSlider::drawH(core::Render& render) {
    const int32_t row = lookRow();
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    const int32_t l = getLeftMargin();
    const int32_t r = getRightMargin();
    const int64_t track = std::max<int64_t>(int64_t{w} - l - r, 0);
    const int32_t pos =
        Numbers::wrapAdd(l, Numbers::toInt(value * static_cast<float>(track)));
    if (frames) {
        const int32_t cols = frames->getCols();
        const int32_t bar = frames->getFrame(0, row);
        if (cols >= 3) {
            frames->tileRow3x1(render, 0, 0, w, h, bar);
        } else {
            frames->draw(render, 0, 0, bar);
        }
        // The second half of the columns holds the filled bar, so with six columns its three parts
        // are columns 3 to 5. A sheet of one, three, four or five columns shows no filled part.
        if (cols >= 6) {
            frames->tileRow3x1(render, 0, 0, pos, h, frames->getFrame(cols / 2, row));
        } else if (cols == 2 && pos > 0) {
            // The left part of the filled frame; never wider or taller than the frame itself
            // (a pointer taller than the bar makes the slider taller than its frames, and the
            // rest of the height would show the sheet's next row).
            frames->draw(render, 0, 0, std::min(pos, frames->getWidth()), std::min(h, frames->getHeight()),
                         frames->getFrame(1, row));
        }
    }
    if (pointer && pointer->getCount() > 0) {
        const int32_t frame = std::min(row, pointer->getCount() - 1);
        // Centring uses the frame's height because the slider may be taller: a 30-pixel pointer on
        // a 20-pixel bar starts at 10 - 15 = -5.
        const int32_t barH = frames ? frames->getHeight() : h;
        pointer->draw(render, pos - pointer->getWidth() / 2,
                      barH / 2 - pointer->getHeight() / 2, frame);
    }
}

void VSlider::drawV(core::Render& render) { drawH(render); }

void VSlider::readSlider(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    // Without this check the default of 0 would overwrite the width left by the button's init().
    // aw is read after w and so wins.
    if (a.hasValue("w")) {
        setWidth(ScreenSize::posX(a.get("w", 0.0f)));
    }
    if (a.hasValue("aw")) {
        setWidth(a.get("aw", 0));
    }
    if (frames) {
        setHeight(std::max(getBounds().height, frames->getHeight()));
    }
    setValue(a.get("value", value));
    left = a.get("left", left);
    right = a.get("right", right);
    if (const auto name = a.getValue("pointer")) {
        pointer = sheet(res, *name, a.get("pcols", 1), a.get("prows", 1));
        setHeight(std::max(getBounds().height, pointer->getHeight()));
    }
    vertical = a.get("vertical", vertical);
}

void VSlider::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VImgButton::init(a, res);
    readSlider(a, res);
}

}  // namespace kq::vo
