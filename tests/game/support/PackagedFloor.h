#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine/CursorManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/event/Events.h"
#include "engine/event/MouseEvent.h"
#include "game/screen/Play.h"
#include "tests/game/GameEnvironment.h"
#include "headless/FakeFont.h"
#include "headless/FolderDataManager.h"
#include "headless/LogCapture.h"
#include "headless/RecordingCursors.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::test {

// A packaged level played headless, one level a parameter: the play screen loads
// data/screen/game/level.<n>.xml from the data folder (pictures as blank images of their size,
// every font answered by one fake font), on the tests' small statistics tree, with the club a
// player owns after winning the levels before.
class PackagedFloor : public ::testing::TestWithParam<int> {
protected:
    class OneFont : public kq::engine::FontManager {
    public:
        SystemFontPtr getSystemFont() override { return font; }
        SystemFontPtr getSystemFont(const kq::xml::Attributes&, const kq::engine::DataResPtr&) override { return font; }
        std::shared_ptr<kq::test::FakeFont> font = std::make_shared<kq::test::FakeFont>(10, 20, "any");
    };

    void SetUp() override {
        env.initStats();
        kq::test::FolderDataManager::install(kq::test::FolderDataManager::packagedData());
        kq::engine::FontManager::Init(std::make_shared<OneFont>());
        kq::engine::FontManager::Init(std::make_shared<kq::engine::DataRes>("fonts"));
        kq::engine::CursorManager::Init(std::make_shared<kq::test::RecordingCursors>());
        kq::engine::CursorManager::Init(std::make_shared<kq::engine::DataRes>("cursors"));
    }
    void TearDown() override {
        kq::engine::CursorManager::Reset();
        kq::engine::FontManager::Reset();
    }

    // The play screen of `level`, opened as the map opens it.
    std::shared_ptr<screen::Play> openLevel(int level) {
        env.storage->put("play", "level", std::to_string(level));
        for (const auto& [kind, owned] :
             datacheck::DataCheck::ownedBefore(kq::test::FolderDataManager::packagedData(), level)) {
            env.storage->put("upgrades", kind, std::to_string(owned));
        }
        auto play = std::make_shared<screen::Play>();
        env.manager->switchTo(play, false, false);
        return play;
    }

    // ms of frames of 20 ms, each followed by the queued events.
    void frames(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 20) {
            env.manager->update(20);
            while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
        }
    }

    // A pointer event of `id` at (x, y), sent through the top screen as the pointer sends it,
    // then the queued events.
    void pointer(int32_t id, int32_t x, int32_t y) {
        const auto top = env.manager->top();
        top->dispatch(std::make_shared<kq::event::MouseEvent>(top, id, 0, 0, x, y, 1));
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
    }

    kq::test::LogCapture log;
    GameEnvironment env;
};

}  // namespace game::vn::test
