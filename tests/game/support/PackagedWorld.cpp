/*
 * Stands the shipped data folder up headless and drives the screens opened over it. install()
 * replaces the environment's services with the folder, the fonts, the cursors and the language,
 * then empties the log, so a test calls it before opening a screen. step() and press() move the
 * top screen on, and problems() reads the log and the folder's misses gathered on the way.
 */
#include "tests/game/support/PackagedWorld.h"

#include <algorithm>

#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/event/Events.h"
#include "engine/ivo/VListButton.h"
#include "engine/locale/Locale.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "shell/screen/XMLScreen.h"
#include "headless/RecordingCursors.h"
#include "headless/RecordingRender.h"

namespace game::vn::test {

PackagedWorld::PackagedWorld(const std::string& profile) : env(profile) {}

void PackagedWorld::install(const std::string& language) {
    kq::engine::CursorManager::Init(std::make_shared<kq::test::RecordingCursors>());
    // After the world's fakes, which may install services of their own.
    kq::engine::DataManager::Init(data);
    kq::engine::FontManager::Init(fonts);
    kq::engine::FontManager::Init(std::make_shared<kq::engine::DataRes>("fonts"));
    kq::engine::LocaleManager::Init(std::make_shared<kq::engine::DataRes>());
    // load() gives an optional; a failed load compares as "" and the log text says why. An ASSERT
    // leaves only this function, so the statistics then stay unread.
    ASSERT_EQ(kq::engine::LocaleManager::load("en").value_or(""), "en") << log.text();
    kq::engine::LocaleManager::setLocale(language, false);
    ASSERT_TRUE(kq::engine::LocaleManager::locale());
    ASSERT_EQ(kq::engine::LocaleManager::locale()->getId(), language);
    stats::StatsManager::Init();
    vo::Client::Clear();
    // Last, so that problems() reports what the test causes and not the messages of the setting
    // up.
    log.clear();
}

void PackagedWorld::TearDown() {
    kq::engine::CursorManager::Reset();
    kq::engine::LocaleManager::Reset();
    kq::engine::FontManager::Reset();
}

void PackagedWorld::step(int64_t ms, int64_t dt) {
    // Whole frames only: 50 ms at a dt of 20 runs three frames, 60 ms. A dt of 0 would never end.
    for (int64_t t = 0; t < ms; t += dt) {
        env.manager->update(dt);
        // Events queued by a handler are delivered in the same frame, before it is drawn.
        while (kq::event::Events::hasItems()) {
            kq::event::Events::dispatch(env.manager);
        }
        kq::test::RecordingRender render;
        env.manager->show(render);
    }
}

void PackagedWorld::press(const std::string& name) {
    const auto screen = top();
    ASSERT_NE(screen, nullptr);
    const auto button = std::dynamic_pointer_cast<kq::ivo::VListButton>(screen->getByName(name));
    const auto xml = std::dynamic_pointer_cast<::game::screen::XMLScreen>(screen);
    ASSERT_NE(button, nullptr) << name << " on " << (xml ? xml->getXMLFileName().value_or("?") : "?");
    ASSERT_TRUE(button->visible() && button->enabled()) << name;
    button->activate();
    step(40);
}

std::vector<std::string> PackagedWorld::problems() const {
    std::vector<std::string> found;
    for (const char level : {'W', 'E'}) {
        for (const auto& line : log.lines(level)) {
            found.push_back(line);
        }
    }
    // A scope looks in the language's folder first ("locale/ru/" + name), and a level's scope
    // in its folder "game" before the plain name: such a miss is only one when the plain
    // name is missing too.
    const auto misses = data->misses();
    // "locale/ru/game/a.png" becomes "game/a.png" and then "a.png". The slash expected at index 9
    // means a language code of two letters.
    const auto plain = [](std::string name) {
        if (name.rfind("locale/", 0) == 0 && name.size() > 10 && name[9] == '/') {
            name = name.substr(10);
        }
        if (name.rfind("game/", 0) == 0) {
            name = name.substr(5);
        }
        return name;
    };
    for (const auto& miss : misses) {
        const std::string name = plain(miss);
        // A plain name has no fallback and counts at once. If both places failed, both names are
        // listed.
        if (name == miss || std::find(misses.begin(), misses.end(), name) != misses.end()) {
            found.push_back("missing " + miss);
        }
    }
    return found;
}

}  // namespace game::vn::test
