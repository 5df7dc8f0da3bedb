/*
 * Maps debug key presses to actions on the statistics switch, the drawing surface and the top
 * screen. The answer depends on the key code alone, so a debug action never by itself marks its
 * key as consumed.
 */
#include "desktop/app/DebugKeys.h"

#include "desktop/app/Screens.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/KeyEvent.h"
#include "engine/screen/Screen.h"

namespace kq::desktop::app {

bool DebugKeys::process(const event::KeyEvent& e, bool debug, std::atomic<bool>& statistics,
                        Screens* surface, const std::shared_ptr<kq::engine::ScreenManager>& screens) {
    using event::KeyEvent;
    // Decided before the debug check, so the release of F10 is consumed as well as its press.
    const bool consumed = e.getKeyCode() == KeyEvent::VK_F10;
    if (!debug || e.getID() != KeyEvent::KEY_PRESSED) {
        return consumed;
    }
    switch (e.getKeyCode()) {
        case KeyEvent::VK_0: statistics.store(!statistics.load()); break;
        case KeyEvent::VK_Q:
            if (surface != nullptr) {
                surface->addFDT(1000);
            }
            break;
        case KeyEvent::VK_T:
            // A missing manager, an empty screen stack and a screen without a player all end here
            // quietly.
            if (auto top = screens ? screens->top() : nullptr; top && top->player()) {
                top->player()->nextTrack();
            }
            break;
        case KeyEvent::VK_F5:
            if (auto top = screens ? screens->top() : nullptr) {
                top->clear();
                top->init();
            }
            break;
        default: break;
    }
    return consumed;
}

}  // namespace kq::desktop::app
