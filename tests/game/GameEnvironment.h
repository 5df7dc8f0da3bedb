#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenXMLParser.h"
#include "game/Elements.h"
#include "game/screen/Confirmation.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "headless/FakeAudioPlayer.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"
#include "headless/RecordingHost.h"

namespace game::vn::test {

// The headless world of the club game's tests: a screen manager 1024 x 768, in-memory files
// and profile (named `profile`), the silent audio back end, the screen reader, the club's
// element kinds and (on request) the statistics tree. TearDown-style cleanup runs in the
// destructor.
class GameEnvironment {
public:
    // The statistics definition of the club's own set, and of the level set.
    static constexpr const char* kTrophyFile = R"(<init storage="stats"/><values clients_served="0"/>)";
    static constexpr const char* kLevelStatsFile = R"(<init storage="level"/><values cur_style="0" style1="0" style2="0" style3="0"/>)";
    static constexpr const char* kUpgradeFile = R"(<init storage="stats_upgrade"/><values bar="1"/>)";

    explicit GameEnvironment(const std::string& profile = "player") {
        kq::event::Events::getList().clear();
        manager = std::make_shared<kq::engine::ScreenManager>();
        kq::engine::ScreenManager::Init(manager);
        kq::engine::ScreenManager::setScreenSize(1024, 768);
        files = kq::test::MemoryDataManager::install();
        audio = kq::test::FakeAudioPlayer::install();
        storage = kq::test::MemoryStorage::install();
        storage->setProfile(profile);
        kq::engine::Application::Init(host);
        kq::screen::ScreenXMLParser::install();
        registerElements();
        vo::Client::Clear();
    }
    ~GameEnvironment() {
        vo::Client::Clear();
        screen::Confirmation::Reset();
        stats::StatsManager::Reset();
        kq::event::Events::getList().clear();
        kq::engine::ScreenManager::Reset();
        kq::engine::Application::Reset();
        kq::engine::AudioPlayer::Reset();
        kq::engine::AudioPlayer::ResetState();
        kq::engine::DataManager::Reset();
        kq::test::MemoryStorage::uninstall();
        kq::screen::Screen::setBuilder(nullptr);
    }
    GameEnvironment(const GameEnvironment&) = delete;
    GameEnvironment& operator=(const GameEnvironment&) = delete;

    // The statistics tree from the three files above (and an empty client file).
    void initStats() {
        files->addFile("screen/game/trophy.xml", kTrophyFile);
        files->addFile("screen/upgrades/stats.xml", kUpgradeFile);
        files->addFile("screen/game/client.xml", R"(<init storage="client"/>)");
        files->addFile("screen/game/stats.xml", kLevelStatsFile);
        stats::StatsManager::Init();
    }

    // How many times the sound `name` was asked for.
    long sounds(const std::string& name) const {
        const auto asked = audio->requested();
        return std::count(asked.begin(), asked.end(), name);
    }

    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    std::shared_ptr<kq::test::FakeAudioPlayer> audio;
    std::shared_ptr<kq::test::MemoryStorage> storage;
    std::shared_ptr<kq::test::RecordingHost> host = std::make_shared<kq::test::RecordingHost>();
};

}  // namespace game::vn::test
