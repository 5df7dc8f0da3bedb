#include "shell/screen/SplashScreen.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/Ascii.h"
#include "engine/vo/VImage.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Killer.h"
#include "engine/xml/Attributes.h"

namespace game::screen {

using kq::util::Ascii;

// ---- Frame ----

void SplashScreen::Frame::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) {
    VOList::init(a, res);
    const auto src = a.getValue("src");
    if (!src || !res) {
        return;
    }
    try {
        const std::string lower = Ascii::toLower(*src);
        if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".xml") == 0) {
            const auto me = std::dynamic_pointer_cast<kq::vo::VOContainer>(shared_from_this());
            // A scope that does not find the file reports the miss itself.
            kq::screen::ScreenXMLParser().parse(res, std::make_shared<kq::xml::Attributes>(), me, *src);
        } else {
            const auto image = res->getImage(*src, true);
            if (!image) {
                kq::core::Log::error(this, "no picture " + *src);
                return;
            }
            add(std::make_shared<kq::vo::VImage>(image, 0, 0, 0));
        }
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
    }
}

// ---- SplashScreen ----

SplashScreen::SplashScreen(std::string fileName, kq::screen::ScreenPtr targetScreen)
    : XMLScreen(std::move(fileName)), target(std::move(targetScreen)) {}

void SplashScreen::init() {
    XMLScreen::init();
    auto event = std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_ID_CLOSE, -1);
    schedule(finishTime, event);
}

void SplashScreen::close() {
    stop();
    deleteScreen();
    if (const auto next = target) {
        switchTo(next);
    }
}

std::shared_ptr<kq::vo::VObject> SplashScreen::create(std::string_view tag, const kq::xml::Attributes& a,
                                                      const std::shared_ptr<kq::engine::DataRes>& res) {
    if (!Ascii::equalsIgnoreCase(tag, "frame")) {
        return nullptr;
    }
    auto frame = std::make_shared<Frame>();
    frame->init(a, res);
    frame->setAlpha(0.0f);

    const int32_t time = a.get("time", DEFAULT_FRAME_TIME);
    const int32_t delay = a.get("delay", finishTime);
    // Unsigned sums: absurd times in a file wrap instead of overflowing.
    const auto end = static_cast<int32_t>(static_cast<uint32_t>(delay) + static_cast<uint32_t>(time));
    finishTime = std::max(finishTime, end);
    const int32_t fade = time / 5;

    // The fade-out is listed before the fade-in: the task list runs from its end, so when a
    // skip carries both past their ends in one step, the fade-out has the last word.
    animate(fade, static_cast<int64_t>(end) - fade, nullptr,
            Tasks{std::make_shared<kq::vo::effect::Fade>(frame, 1.0f, 0.0f),
                  std::make_shared<kq::vo::effect::Killer>(frame)});
    animate(fade, delay, nullptr, std::make_shared<kq::vo::effect::Fade>(frame, 0.0f, 1.0f));
    if (auto step = animate(0, end, nullptr, Tasks{})) {
        steps.push_back(std::move(step));
    }
    return frame;
}

bool SplashScreen::process(const std::shared_ptr<kq::event::KeyEvent>& event) {
    if (event && event->getID() == kq::event::KeyEvent::KEY_PRESSED &&
        (event->getKeyCode() == kq::event::KeyEvent::VK_ESCAPE || event->getKeyCode() == kq::event::KeyEvent::VK_SPACE)) {
        skipFrame();
    }
    return false;
}

bool SplashScreen::process(const std::shared_ptr<kq::event::MouseEvent>& event) {
    if (event && event->getID() == kq::event::MouseEvent::MOUSE_CLICKED) {
        skipFrame();
    }
    return false;
}

void SplashScreen::skipFrame() {
    // A step standing exactly at its end counts as done: timers finish only once past their
    // run, so a second skip within the same frame would otherwise advance by nothing.
    while (!steps.empty() && (steps.front()->finished() || steps.front()->getTime() >= steps.front()->getLoopTime())) {
        steps.erase(steps.begin());
    }
    if (steps.empty()) {
        return;
    }
    const auto& step = steps.front();
    const int64_t r = step->getLoopTime() - step->getTime();
    update(r);
}

}  // namespace game::screen
