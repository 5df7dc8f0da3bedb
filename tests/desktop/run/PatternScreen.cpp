/*
 * Draws four colour bars and turns mouse presses and typed characters into log notes. Those two
 * kinds of event are consumed by returning true; other events go on to the base class.
 */
#include "tests/desktop/run/PatternScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/ScreenTypes.h"

namespace kq::test {

void PatternScreen::Register() { screen::ScreenTypes::add<PatternScreen>(TYPE); }

void PatternScreen::show(core::Render& render) {
    const int w = kq::engine::ScreenManager::getScreenWidth();
    const int h = kq::engine::ScreenManager::getScreenHeight();
    const uint32_t colours[] = {0xFFE04040, 0xFF40C040, 0xFF4060E0, 0xFFF0F0F0};
    for (int i = 0; i < 4; ++i) {
        render.setColor(colours[i]);
        // Division rounds down, so the extra pixel closes gaps: at width 10 the bars start at 0,
        // 2, 5 and 7, and column 4 would otherwise stay unpainted.
        render.fillRect(i * w / 4, 0, w / 4 + 1, h);
    }
}

bool PatternScreen::dispatch(const std::shared_ptr<event::Event>& e) {
    if (auto me = std::dynamic_pointer_cast<event::MouseEvent>(e);
        me && me->getID() == event::MouseEvent::MOUSE_PRESSED) {
        kq::core::Log::note("PROBE PRESS " + std::to_string(me->getX()) + " " + std::to_string(me->getY()));
        return true;
    }
    if (auto ke = std::dynamic_pointer_cast<event::KeyEvent>(e);
        ke && ke->getID() == event::KeyEvent::KEY_TYPED) {
        // The mask keeps the note to one ASCII byte, so a character beyond that range is logged as
        // a different one.
        kq::core::Log::note("PROBE KEY " + std::string(1, static_cast<char>(ke->getKeyChar() & 0x7F)));
        return true;
    }
    return Screen::dispatch(e);
}

}  // namespace kq::test
