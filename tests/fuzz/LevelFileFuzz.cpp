// Any bytes read as a club level file, the way the map and the play screen read one: the
// score thresholds ("level." parameters), the check for a concert, then the whole file as a
// screen with the club's element kinds registered and, when the level has what the play
// screen asks for, the HUD added, the scene's building finished and a few frames of play. Nothing may fault, hang or leak; a level the club cannot run is refused
// with an error line. The bytes are also reachable as "part.xml", so includes are met.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/event/Events.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "game/Elements.h"
#include "game/screen/XMLLevelParser.h"
#include "game/screen/XMLLevelPreParse.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "headless/FakeAudioPlayer.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"

namespace {

constexpr const char* kFile = "screen/game/level.1.xml";
// Frames of play after the building: enough for the first clients to spawn and walk.
constexpr int kFrames = 10;
constexpr int64_t kFrameMs = 40;

struct Setup {
    Setup() {
        kq::core::Log::setStream(nullptr);
        kq::vo::ScreenSize::set(800, 600);
        kq::test::MemoryStorage::install();
        kq::test::FakeAudioPlayer::install();
        game::vn::registerElements();
        // The click-sound clock stands still: the same input must behave the same each run.
        game::vn::vo::Scene::setClock([] { return int64_t{100000}; });
    }
};

// What the play screen asks of a level before it runs one.
bool playable(kq::vo::VOList& root, kq::engine::DataRes& res) {
    if (!root.getByName("line") || !root.getByName("cashdesk") || !res.getRefData("hud")) return false;
    for (const auto name : game::vn::vo::Scene::client_name) {
        if (!res.getRefData(std::string(name))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    const std::string content(reinterpret_cast<const char*>(data), size);
    auto files = kq::test::MemoryDataManager::install();
    files->addFile(kFile, content);
    files->addFile("part.xml", content);
    game::vn::stats::StatsManager::Reset();
    game::vn::vo::Client::Clear();
    game::vn::vo::Scene::resetSounds();
    {
        auto res = std::make_shared<kq::engine::DataRes>();
        game::vn::screen::XMLLevelParser::load(kFile, res);
        game::vn::screen::XMLLevelPreParse().hasSerive("concert", kFile, res);

        auto params = std::make_shared<kq::xml::Attributes>();
        auto root = std::make_shared<kq::vo::VOList>();
        kq::screen::ScreenXMLParser().parse(res, params, root, kFile);
        auto scene = std::dynamic_pointer_cast<game::vn::vo::Scene>(root->getByName("scene"));
        if (scene && playable(*root, *res)) {
            try {
                auto hud = std::make_shared<game::vn::vo::Hud>();
                hud->setID("hud");
                scene->add(hud);
                hud->init(*res->getRefData("hud"), res);
                scene->finishBuilding();
                for (int i = 0; i < kFrames; ++i) {
                    root->update(kFrameMs);
                    while (kq::event::Events::hasItems()) kq::event::Events::dispatch(root);
                }
            } catch (const std::exception& e) {
                // A level the club cannot run is refused with an error line, as the play
                // screen does.
                kq::core::Log::error(nullptr, e);
            }
            scene->release();
        }
        root->clear();
    }
    game::vn::vo::Client::Clear();
    game::vn::stats::StatsManager::Reset();
    kq::event::Events::getList().clear();
    kq::engine::DataManager::Reset();
    return 0;
}
