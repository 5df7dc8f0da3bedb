#pragma once

// A small club floor for the tests of services and clients: in-memory files and profile, the
// statistics tree with a "stats" set, the built-in element kinds, a screen whose parameters
// the level would give, and a scene with a bare floor grid (no level file, no spawning).
// Clients and services are made and placed by hand; frames are stepped by hand.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/grid/Grid.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "headless/FakeAudioPlayer.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"
#include "support/ProbeScreen.h"

namespace game::vn::test {

// A scene given only its floor and scope, as a level would set them.
class FloorScene : public vo::Scene {
public:
    void setFloor(int32_t w, int32_t h, std::shared_ptr<kq::engine::DataRes> scope) {
        grid = std::make_shared<grid::Grid>(w, h);
        res = std::move(scope);
    }
    void setFocusClient(const std::shared_ptr<vo::Client>& c) { focusClient = c; }
};

// A client whose wish a test sets directly.
class WishClient : public vo::Client {
public:
    void wish(const std::string& w) { will = w; }
    void wishes(int32_t n) { srvCount = n; }
};

class ClubFloor {
public:
    using Record = std::shared_ptr<kq::xml::Attributes>;

    explicit ClubFloor(int32_t w = 8, int32_t h = 4) {
        // The fixture has no fonts and few services: the warnings go here.
        log = std::make_unique<kq::test::LogCapture>();
        kq::event::Events::getList().clear();
        manager = std::make_shared<kq::engine::ScreenManager>();
        kq::engine::ScreenManager::Init(manager);
        kq::engine::ScreenManager::setScreenSize(1024, 768);
        files = kq::test::MemoryDataManager::install();
        storage = kq::test::MemoryStorage::install();
        storage->setProfile("player");
        audio = kq::test::FakeAudioPlayer::install();
        kq::xml::VOFactory::Init();
        vo::Client::Clear();
        files->addFile("screen/game/trophy.xml", R"(<init storage="stats"/><values present="0"/>)");
        files->addFile("screen/upgrades/stats.xml", R"(<init storage="stats_upgrade"/>)");
        files->addFile("screen/game/client.xml", R"(<init storage="client"/>)");
        files->addFile("screen/game/stats.xml", R"(<init storage="level"/>)");
        stats::StatsManager::Init();

        // One cell is 10 pixels; the projection takes (row, column).
        kq::xml::Attributes projection;
        projection.set("grid.scale", 10.0f);
        vo::Scene::initMatrix(projection);

        res = std::make_shared<kq::engine::DataRes>();
        // Walk and pose pictures of the template "T", the services' pictures, the balloon
        // with its wish picture, the joy sign and the joy effect.
        for (const char* state : {"W", "RU", "LD", "LU", "RD", "bar-A", "bar-B", "line-A", "dance-A"}) {
            def(std::string("T-") + state)->set("class", "animation");
        }
        auto balloon = def("baloon");
        balloon->set("class", "listbutton");
        balloon->set("wills.template", "bar dance");
        auto wills = std::make_shared<kq::xml::Attributes>();
        wills->set("class", "animation");
        wills->set("id", "wills.animation");
        balloon->addChild(wills);
        def("joy-sign")->set("class", "string");
        def("effect-2s")->set("class", "list");
        def("click-anim")->set("class", "list");

        screen = std::make_shared<kq::test::ProbeScreen>("club", &journal);
        screen->init(res);
        screen->params()->set("services", "bar dance");
        scene = std::make_shared<FloorScene>();
        scene->setFloor(w, h, res);
        screen->add(scene);
    }

    ~ClubFloor() {
        vo::Client::Clear();
        stats::StatsManager::Reset();
        kq::event::Events::getList().clear();
        kq::xml::Attributes identity;
        vo::Scene::initMatrix(identity);
        kq::engine::ScreenManager::Reset();
        kq::engine::AudioPlayer::ResetState();
        kq::engine::AudioPlayer::Reset();
        kq::engine::DataManager::Reset();
        kq::test::MemoryStorage::uninstall();
    }
    ClubFloor(const ClubFloor&) = delete;
    ClubFloor& operator=(const ClubFloor&) = delete;

    // A new reference definition of the scope.
    Record def(const std::string& name) {
        auto record = std::make_shared<kq::xml::Attributes>();
        res->setRefData(name, record);
        return record;
    }

    // A service of the given name with its footprint origin at (column, row) and one row of
    // mask, level 1, added to the scene.
    std::shared_ptr<vo::Service> service(const std::string& name, int32_t column, int32_t row,
                                         const std::string& mask, float time = 1.0f, int32_t cost = 10,
                                         float joy = 1.0f) {
        kq::xml::Attributes a;
        a.set("name", name);
        a.set("id", name);
        a.set("ax", column);
        a.set("ay", row);
        a.set("grid.w", static_cast<int32_t>(mask.size()));
        a.set("grid.h", 1);
        a.set("mask.0", mask);
        a.set("level", 1);
        a.set("service.time", time);
        a.set("service.cost", cost);
        a.set("service.joy", joy);
        auto s = std::make_shared<vo::Service>();
        s->init(a, res);
        scene->add(s);
        return s;
    }

    // A client of the template "T" standing on (column, row), its generator seeded.
    template <class T = vo::Client>
    std::shared_ptr<T> client(float column, float row, float joy = 0.0f, float tips = 0.1f, uint64_t seed = 1) {
        kq::xml::Attributes a;
        a.set("name", "T");
        a.set("joy", joy);
        a.set("tips", tips);
        a.set("patience", 1.0f);
        a.set("move.t", 100);
        a.set("time", 400);
        a.set("cols", 4);
        auto c = std::make_shared<T>();
        c->random().setSeed(seed);
        scene->add(c);
        c->init(a, res);
        c->setCell(column, row);
        return c;
    }

    // Frames of `dt` ms over `ms` ms.
    void step(int64_t ms, int64_t dt = 10) {
        for (int64_t t = 0; t < ms; t += dt) scene->update(dt);
    }

    static float stat(const std::string& name) { return stats::StatsManager::getValue("stats", name); }

    std::unique_ptr<kq::test::LogCapture> log;
    kq::test::ProbeScreen::Journal journal;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    std::shared_ptr<kq::test::MemoryStorage> storage;
    std::shared_ptr<kq::test::FakeAudioPlayer> audio;
    std::shared_ptr<kq::engine::DataRes> res;
    std::shared_ptr<kq::test::ProbeScreen> screen;
    std::shared_ptr<FloorScene> scene;
};

}  // namespace game::vn::test
