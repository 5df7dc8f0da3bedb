// The points the debug report gives for the services of a packaged level (the ones a run of the
// real program clicks): a guest picked in the queue and then a press at a service's reported
// point, sent through the screen as the pointer sends it, books the guest at that service. A
// service's rectangle takes in what it holds above its counter (the bar's cocktail mixer), and
// a point there reached the mixer instead, so the guest never got to the bar.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine/DataManager.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "game/screen/Play.h"
#include "game/srv/Line.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "tests/game/support/PackagedFloor.h"
#include "tests/support/OpaqueFolderData.h"

namespace game::vn::screen {
namespace {

using kq::event::MouseEvent;

class ServiceClickPoints : public test::PackagedFloor {
protected:
    void SetUp() override {
        PackagedFloor::SetUp();
        // Opaque pictures: every picture takes the pointer on its whole rectangle, the widest a
        // service's children can reach over it.
        kq::engine::DataManager::Init(std::make_shared<kq::test::OpaqueFolderData>());
        env.host->params.emplace_back("debug", "true");
    }
    void pointer(int32_t id, int32_t x, int32_t y) {
        const auto top = env.manager->top();
        top->dispatch(std::make_shared<MouseEvent>(top, id, 0, 0, x, y, 1));
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
    }
    // "clickable service <name> <x> <y>" lines: the first point said for each name.
    std::map<std::string, std::pair<int32_t, int32_t>> reportedServices() const {
        std::map<std::string, std::pair<int32_t, int32_t>> out;
        const std::string head = "clickable service ";
        for (const auto& line : log.lines()) {
            const auto at = line.find(head);
            if (at == std::string::npos) continue;
            std::istringstream in(line.substr(at + head.size()));
            std::string name;
            int32_t x = -1;
            int32_t y = -1;
            if (in >> name >> x >> y) out.emplace(name, std::make_pair(x, y));
        }
        return out;
    }
};

TEST_P(ServiceClickPoints, AGuestPickedAndAPressAtAServicesReportedPointBookTheGuestThere) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    const auto play = openLevel(level);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    scene->stopSpawner();
    const auto line = std::dynamic_pointer_cast<srv::Line>(scene->getByName("line"));
    ASSERT_NE(line, nullptr);
    frames(300);
    line->releaseAllClients();
    frames(200);
    const auto points = reportedServices();
    // The services a guest is sent to by a click that the level has; the rental's first report
    // is its counter.
    for (const std::string name : {"bar", "cafe", "ahockey", "rent", "mgolf", "darts"}) {
        SCOPED_TRACE(name);
        if (!std::dynamic_pointer_cast<vo::Service>(scene->getByName(name))) continue;
        const auto at = points.find(name);
        ASSERT_NE(at, points.end()) << "reported: " << ::testing::PrintToString(log.lines('D'));
        const auto [x, y] = at->second;
        auto guest = std::make_shared<vo::Client>();
        scene->add(guest);
        const auto def = play->getDataRes()->getRefData("M1");
        ASSERT_NE(def, nullptr);
        guest->init(*def, play->getDataRes());
        ASSERT_TRUE(line->assinClientAtStartLevel(guest));
        line->startServing(guest);
        frames(2500);
        stats::StatsManager::set("stats", "hint_opened", 1.0f);
        ASSERT_EQ(env.manager->top(), play) << "no hint over the floor";
        ASSERT_EQ(guest->getService(), line);
        // The balloon's click picks the guest.
        scene->dispatch(std::make_shared<kq::event::KQEvent>(guest, 1));
        ASSERT_EQ(scene->getFocusClient(), guest);
        pointer(MouseEvent::MOUSE_MOVED, x, y);
        pointer(MouseEvent::MOUSE_PRESSED, x, y);
        pointer(MouseEvent::MOUSE_RELEASED, x, y);
        // Booked: a point of the service holds the guest from the click on, before the walk.
        std::string booked = "nowhere";
        for (int32_t i = 0; i < scene->size(); ++i) {
            const auto s = std::dynamic_pointer_cast<vo::Service>(scene->get(i));
            if (s && s != line && s->getPoint(guest.get())) booked = s->getName();
        }
        EXPECT_EQ(booked, name) << "the press at " << x << "," << y;
        // The guest goes home again, the service free for the next name's guest.
        frames(3000);
        guest->releaseService();
        guest->deleteVO();
        frames(200);
    }
}

// Nights with the bar's cocktail mixer and the rental on the three floors, the mixer's three
// kinds.
INSTANTIATE_TEST_SUITE_P(BarAndRental, ServiceClickPoints, ::testing::Values(10, 23, 47));

}  // namespace
}  // namespace game::vn::screen
