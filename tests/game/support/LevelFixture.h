#pragma once

// A small club level loaded headless: the engine's services faked (in-memory files and
// storage, the recording audio back end, no window), the club's element kinds registered,
// one fixture level file (tests/data/game/) read into a plain screen, its HUD added from the
// level's "hud" definition as the play screen does, and frames stepped by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/KQEvent.h"
#include "engine/event/Events.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/Ascii.h"
#include "game/Elements.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "shell/screen/XMLScreen.h"
#include "headless/FakeAudioPlayer.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"

namespace game::vn::test {

// The text of a file below tests/data/game.
inline std::string gameData(const std::string& name) {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "data" / "game" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The click-sound clock of the scene, set by the tests.
inline int64_t& fakeMillis() {
    static int64_t now = 100000;
    return now;
}

// The level's screen; it records the engine events that climb to it.
class LevelScreen : public ::game::screen::XMLScreen {
public:
    using XMLScreen::XMLScreen;
    using XMLScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override {
        if (e) {
            events.push_back(e->getID());
        }
        return XMLScreen::process(e);
    }
    int32_t count(int32_t id) const { return static_cast<int32_t>(std::count(events.begin(), events.end(), id)); }
    std::vector<int32_t> events;
};

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kq::event::Events::getList().clear();
        manager = std::make_shared<kq::engine::ScreenManager>();
        kq::engine::ScreenManager::Init(manager);
        files = kq::test::MemoryDataManager::install();
        kq::screen::ScreenXMLParser::install();
        storage = kq::test::MemoryStorage::install();
        audio = kq::test::FakeAudioPlayer::install();
        kq::engine::AudioPlayer::ResetState();
        ::game::vn::registerElements();
        stats::StatsManager::Reset();
        vo::Client::Clear();
        vo::Scene::resetSounds();
        fakeMillis() = 100000;
        vo::Scene::setClock([] { return fakeMillis(); });
    }

    void TearDown() override {
        if (scene) {
            scene->release();
        }
        vo::Client::Clear();
        vo::Scene::setClock(nullptr);
        stats::StatsManager::Reset();
        kq::event::Events::getList().clear();
        kq::engine::ScreenManager::Reset();
        kq::engine::Application::Reset();
        kq::engine::AudioPlayer::ResetState();
        kq::engine::AudioPlayer::Reset();
        kq::engine::CursorManager::Reset();
        kq::engine::DataManager::Reset();
        kq::test::MemoryStorage::uninstall();
    }

    // Reads the level file (text of a fixture, or given), opens it on a screen, adds the HUD
    // and finishes the scene's building. With `hud` false the level has no HUD.
    void load(const std::string& levelText, bool withHud = true) {
        files->addFile("screen/game/level.1.xml", levelText);
        screen = std::make_shared<LevelScreen>("screen/game/level.1.xml");
        manager->switchTo(screen, false, false);
        scene = std::dynamic_pointer_cast<vo::Scene>(screen->getByName("scene"));
        ASSERT_NE(scene, nullptr) << "the fixture level has a scene";
        scene->random().setSeed(7);
        if (withHud) {
            const auto def = screen->getDataRes()->getRefData("hud");
            hud = std::make_shared<vo::Hud>();
            hud->setID("hud");
            scene->add(hud);
            if (def) {
                hud->init(*def, screen->getDataRes());
            }
        }
        scene->finishBuilding();
        line = std::dynamic_pointer_cast<srv::Line>(scene->getByName("line"));
        desk = std::dynamic_pointer_cast<srv::Cashdesk>(scene->getByName("cashdesk"));
        guard = std::dynamic_pointer_cast<srv::Guard>(scene->getByName("guard"));
    }
    void loadFixture(bool withHud = true) { load(gameData("level.1.xml"), withHud); }

    // The fixture level with one attribute text replaced (for variants).
    static std::string variant(const std::string& from, const std::string& to) {
        std::string text = gameData("level.1.xml");
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
        return text;
    }

    // Frames of `dt` ms until `ms` have passed; queued events are delivered after each.
    void step(int64_t ms, int64_t dt = 20) {
        for (int64_t t = 0; t < ms; t += dt) {
            manager->update(dt);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(manager);
            }
        }
    }

    std::shared_ptr<vo::Service> service(const std::string& id) {
        return std::dynamic_pointer_cast<vo::Service>(scene->getByName(id));
    }

    // How often the sound name was asked for since the last clearSounds.
    int32_t played(const std::string& name) const {
        const auto names = audio->requested();
        return static_cast<int32_t>(std::count(names.begin() + static_cast<std::ptrdiff_t>(soundMark), names.end(), name));
    }
    void clearSounds() { soundMark = audio->requested().size(); }

    float stat(const std::string& name) { return stats::StatsManager::getValue("stats", name); }

    // A client of template `templ` made as the scene makes them (added, then initialised).
    template <class C = vo::Client>
    std::shared_ptr<C> makeClient(const std::string& templ = "M1") {
        auto c = std::make_shared<C>();
        scene->add(c);
        const auto def = screen->getDataRes()->getRefData(templ);
        EXPECT_NE(def, nullptr) << templ;
        if (def) {
            c->init(*def, screen->getDataRes());
        }
        return c;
    }
    // Seats the client at the service's first free point at once (no walk).
    void seat(const std::shared_ptr<vo::Service>& s, const std::shared_ptr<vo::Client>& c) {
        ASSERT_TRUE(s->assign(c));
        c->stopMoving();
        s->startServing(c);
    }

    kq::test::LogCapture log;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    std::shared_ptr<kq::test::MemoryStorage> storage;
    std::shared_ptr<kq::test::FakeAudioPlayer> audio;
    std::shared_ptr<LevelScreen> screen;
    std::shared_ptr<vo::Scene> scene;
    std::shared_ptr<vo::Hud> hud;
    std::shared_ptr<srv::Line> line;
    std::shared_ptr<srv::Cashdesk> desk;
    std::shared_ptr<srv::Guard> guard;
    std::size_t soundMark = 0;
};

}  // namespace game::vn::test
