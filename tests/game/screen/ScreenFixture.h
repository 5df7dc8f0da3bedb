#pragma once

// The shared frame of the club screens' logic tests: the headless game world with the
// statistics tree, the fixture screen files of tests/data/game/screen, frame stepping and
// small readers of what a screen shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/ivo/Stateable.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOLocaleText.h"
#include "engine/vo/VOString.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/Upgrade.h"
#include "tests/game/GameEnvironment.h"
#include "tests/game/support/LevelFixture.h"
#include "headless/LogCapture.h"

namespace game::vn::test {

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { env.initStats(); }

    // The fixture file tests/data/game/screen/`fixture` served as `path`.
    void serve(const std::string& path, const std::string& fixture) { env.files->addFile(path, gameData("screen/" + fixture)); }

    // Frames of 20 ms, the event queue drained after each.
    void step(int64_t ms) {
        drain();
        for (int64_t t = 0; t < ms; t += 20) {
            env.manager->update(20);
            drain();
        }
    }
    static void drain() {
        while (kq::event::Events::hasItems()) {
            kq::event::Events::dispatch(kq::engine::ScreenManager::getInstance());
        }
    }

    std::string stored(const std::string& section, const std::string& key) const {
        return env.storage->read(section, key).value_or("<absent>");
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(env.manager->top());
    }

    // Where the screen stack ends up: the kind of screen on top (and the level for a play
    // screen or the shop).
    std::string where() const {
        if (top<::game::vn::screen::Play>()) return "play " + stored("play", "level");
        if (const auto shop = top<::game::vn::screen::Upgrade>()) return "shop " + std::to_string(shop->getLevel());
        if (top<::game::vn::screen::StyleSelect>()) return "styles";
        if (const auto map = top<::game::vn::screen::Map>()) {
            return std::dynamic_pointer_cast<::game::vn::screen::Menu>(map->getParent()) ? "map over a menu" : "map";
        }
        if (top<::game::vn::screen::Menu>()) return "menu";
        return "other";
    }

    static std::string text(kq::screen::Screen& s, const std::string& name) {
        const auto str = std::dynamic_pointer_cast<kq::vo::VOString>(s.getByName(name));
        return str ? str->getString().value_or("<none>") : "<missing>";
    }
    static std::string key(kq::screen::Screen& s, const std::string& name) {
        if (const auto str = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(s.getByName(name))) {
            return str->getName().value_or("<none>");
        }
        if (const auto txt = std::dynamic_pointer_cast<kq::vo::VOLocaleText>(s.getByName(name))) {
            return txt->getName().value_or("<none>");
        }
        return "<missing>";
    }
    static std::shared_ptr<kq::vo::VOList> list(kq::screen::Screen& s, const std::string& name) {
        return std::dynamic_pointer_cast<kq::vo::VOList>(s.getByName(name));
    }
    static std::shared_ptr<kq::ivo::IVObject> button(kq::screen::Screen& s, const std::string& name) {
        return std::dynamic_pointer_cast<kq::ivo::IVObject>(s.getByName(name));
    }
    // An engine event from `source` as a button raises it, the pointer on it or not.
    static void raise(kq::screen::Screen& s, const std::shared_ptr<kq::ivo::IVObject>& source, int32_t id,
                      bool highlighted) {
        ASSERT_NE(source, nullptr);
        source->getHandler()->set(highlighted ? kq::ivo::Stateable::State::HIGHLIGHTED : kq::ivo::Stateable::State::ACTIVE);
        s.dispatch(std::make_shared<kq::event::KQEvent>(source, id));
    }
    void raise(kq::screen::Screen& s, int32_t id) { s.dispatch(std::make_shared<kq::event::KQEvent>(s.weak_from_this(), id)); }

    kq::test::LogCapture log;
    GameEnvironment env;
};

}  // namespace game::vn::test
