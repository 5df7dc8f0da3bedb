// The points the debug report gives for the services of a packaged level (the ones a run of the
// real program clicks): a guest picked in the queue and then a press at a service's reported
// point, sent through the screen as the pointer sends it, books the guest at that service. A
// service's rectangle takes in what it holds above its counter (the bar's cocktail mixer), and
// a point there reached the mixer instead, so the guest never got to the bar. Likewise the
// point of a cocktail a guest at the bar wishes: a press there picks that cocktail in the mixer,
// where the guest's bobbing wish balloon comes near the mixer's lowest row and the HUD's band lies
// over the top of its first; and the balloon takes a press on its middle. And the point of the
// item a guest at the rental wishes, also when the guest before wished that item too. And the
// places of a service said free, one fewer once a guest is booked there: a player from outside
// that guessed them sent guests to full services.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/engine/DataManager.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/ivo/VRadioList.h"
#include "engine/vo/VOAnimation.h"
#include "game/game/ClientEvent.h"
#include "game/game/TutorialHint.h"
#include "game/screen/Play.h"
#include "game/srv/Bar.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/ServiceKit.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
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
    // A level opened with its spawner stopped and its queue emptied, and a guest who stays on
    // the floor, off every service, so that the club never empties between two of the guests
    // sent (an empty club ends the night once the spawner stops).
    void openKeptFloor(int level) {
        kept = openLevel(level);
        ASSERT_FALSE(kept->isLevelBroken()) << log.text();
        kept->getScene()->stopSpawner();
        keptLine = std::dynamic_pointer_cast<srv::Line>(kept->getScene()->getByName("line"));
        ASSERT_NE(keptLine, nullptr);
        frames(300);
        keptLine->releaseAllClients();
        kept->getScene()->add(std::make_shared<vo::Client>());
        frames(200);
    }
    std::shared_ptr<screen::Play> kept;
    std::shared_ptr<srv::Line> keptLine;
    // A click at (x, y) as the pointer makes it: moved there, pressed and released.
    void click(int32_t x, int32_t y) {
        pointer(MouseEvent::MOUSE_MOVED, x, y);
        pointer(MouseEvent::MOUSE_PRESSED, x, y);
        pointer(MouseEvent::MOUSE_RELEASED, x, y);
    }
    // A guest of the queue picked and sent to `service`, once it stands there (null when the
    // queue took no guest).
    vo::ClientPtr guestSentTo(screen::Play& play, srv::Line& line, vo::Service& service) {
        const auto guest = queueGuest(play, line);
        if (!guest) return nullptr;
        play.getScene()->dispatch(std::make_shared<kq::event::KQEvent>(guest, 1));
        service.activate();
        for (int t = 0; t < 100 && guest->getService().get() != &service; ++t) frames(100);
        return guest;
    }
    // A guest of the queue's definition "M1", standing in the queue with a wish.
    vo::ClientPtr queueGuest(screen::Play& play, srv::Line& line) {
        auto guest = std::make_shared<vo::Client>();
        play.getScene()->add(guest);
        const auto def = play.getDataRes()->getRefData("M1");
        if (!def) return nullptr;
        guest->init(*def, play.getDataRes());
        if (!line.assinClientAtStartLevel(guest)) return nullptr;
        line.startServing(guest);
        frames(2500);
        // A hint or trophy over the floor is clicked away, as a player does.
        stats::StatsManager::set("stats", "hint_opened", 1.0f);
        for (int i = 0; i < 10 && env.manager->top().get() != &play; ++i) {
            const auto top = env.manager->top();
            if (const auto hint = std::dynamic_pointer_cast<game::TutorialHint>(top)) {
                hint->close();
            } else {
                top->dispatch(std::make_shared<MouseEvent>(top, MouseEvent::MOUSE_CLICKED, 0, 0, 512, 384, 1));
            }
            frames(600);
        }
        return guest;
    }
    void pointer(int32_t id, int32_t x, int32_t y) {
        const auto top = env.manager->top();
        top->dispatch(std::make_shared<MouseEvent>(top, id, 0, 0, x, y, 1));
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
    }
    // Over everything on the floor, a 60 px square around (x, y) that takes presses there.
    static std::shared_ptr<kq::ivo::IVObject> coverAround(vo::Scene& scene, int32_t x, int32_t y) {
        class Cover : public kq::ivo::IVObject {
        public:
            Cover() : IVObject(0, 0, 100000, 60, 60) {}
            void draw(kq::core::Render&, int, int) override {}
        };
        auto cover = std::make_shared<Cover>();
        scene.add(cover);
        const auto r = cover->getAbsRect(nullptr);
        cover->move(cover->getPos().x + x - 30 - r.x, cover->getPos().y + y - 30 - r.y);
        return cover;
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
    // The free places last said for service `name` ("clickable places <name> <free>"), or -1.
    int32_t placesSaid(const std::string& name) const {
        int32_t said = -1;
        const std::string head = "clickable places " + name + " ";
        for (const auto& line : log.lines('D')) {
            if (const auto at = line.find(head); at != std::string::npos) said = std::stoi(line.substr(at + head.size()));
        }
        return said;
    }
};

TEST_P(ServiceClickPoints, AGuestPickedAndAPressAtAServicesReportedPointBookTheGuestThere) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_NO_FATAL_FAILURE(openKeptFloor(level));
    const auto play = kept;
    const auto scene = play->getScene();
    const auto line = keptLine;
    const auto points = reportedServices();
    // The services a guest is sent to by a click that the level has (the rental's report is its
    // counter's).
    for (const std::string name : {"bar", "cafe", "ahockey", "rent", "mgolf", "darts"}) {
        SCOPED_TRACE(name);
        if (!std::dynamic_pointer_cast<vo::Service>(scene->getByName(name))) continue;
        const auto at = points.find(name);
        ASSERT_NE(at, points.end()) << "reported: " << ::testing::PrintToString(log.lines('D'));
        const auto [x, y] = at->second;
        const auto guest = queueGuest(*play, *line);
        ASSERT_NE(guest, nullptr);
        ASSERT_EQ(env.manager->top(), play) << "no hint over the floor: " << typeid(*env.manager->top()).name();
        ASSERT_EQ(guest->getService(), line);
        // The places said free are the service's, and one fewer once the guest is booked.
        const int32_t freeBefore = placesSaid(name);
        EXPECT_GT(freeBefore, 0);
        // The balloon's click picks the guest.
        scene->dispatch(std::make_shared<kq::event::KQEvent>(guest, 1));
        ASSERT_EQ(scene->getFocusClient(), guest);
        click(x, y);
        frames(100);
        EXPECT_EQ(placesSaid(name), freeBefore - 1) << "the press at " << x << "," << y;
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

// A service's point is said again once something that takes a press stands over the one said
// (a guest's balloon, a bill, a control): a press there reached that instead (a balloon's guest
// was picked), and a player from outside lost the click. The new point takes a guest sent there.
TEST_P(ServiceClickPoints, AServicesPointIsSaidAgainOnceSomethingThatTakesAPressStandsOverIt) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_NO_FATAL_FAILURE(openKeptFloor(level));
    const auto play = kept;
    const auto scene = play->getScene();
    const auto first = reportedServices();
    ASSERT_EQ(first.count("bar"), 1u);
    const auto [x, y] = first.at("bar");
    // Over everything on the floor, 60 px square around the point said, taking presses there.
    const auto cover = coverAround(*scene, x, y);
    ASSERT_TRUE(cover->getAbsRect(nullptr).contains(x, y));
    log.clear();
    frames(300);
    const auto again = reportedServices();
    ASSERT_EQ(again.count("bar"), 1u) << "said again: " << ::testing::PrintToString(log.lines('D'));
    const auto [nx, ny] = again.at("bar");
    EXPECT_FALSE(cover->getAbsRect(nullptr).contains(nx, ny)) << nx << "," << ny;
    // A guest picked and a press at the new point: booked at the bar.
    const auto guest = queueGuest(*play, *keptLine);
    ASSERT_NE(guest, nullptr);
    ASSERT_EQ(env.manager->top(), play);
    scene->dispatch(std::make_shared<kq::event::KQEvent>(guest, 1));
    ASSERT_EQ(scene->getFocusClient(), guest);
    click(nx, ny);
    const auto bar = std::dynamic_pointer_cast<vo::Service>(scene->getByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->getPoint(guest.get()), nullptr) << "the press at " << nx << "," << ny;
}

// A bill said is said gone ("clickable bill <n> none") once a press at its point took it, and
// once it faded; a press that something over it took leaves it on the floor, unsaid: a player
// from outside sees the bill still lying there and clicks it again, where it had been lost.
TEST_P(ServiceClickPoints, ABillIsSaidGoneOnceTakenOrFadedAndNotWhileAPressOverItLeftIt) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_NO_FATAL_FAILURE(openKeptFloor(level));
    const auto play = kept;
    const auto scene = play->getScene();
    const auto def = play->getDataRes()->getRefData("M1");
    ASSERT_NE(def, nullptr);
    // A guest served for 40 pays at the desk: a bill drops in front of it. The bill said, as
    // its serial and point.
    const auto billDropped = [&](int32_t& x, int32_t& y) {
        auto guest = std::make_shared<vo::Client>();
        scene->add(guest);
        guest->init(*def, play->getDataRes());
        guest->setServed(40, 0.0f);
        log.clear();
        scene->process(std::make_shared<game::ClientEvent>(guest, guest, game::ClientEvent::PAY));
        frames(100);
        std::string serial;
        for (const auto& line : log.lines('D')) {
            const auto at = line.find("clickable bill ");
            if (at != std::string::npos) std::istringstream(line.substr(at + 15)) >> serial >> x >> y;
        }
        return serial;
    };
    const auto saidGone = [&](const std::string& serial) {
        const std::string gone = "clickable bill " + serial + " none";
        const auto lines = log.lines('D');
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(gone) != std::string::npos; });
    };
    int32_t x = 0;
    int32_t y = 0;
    const std::string taken = billDropped(x, y);
    ASSERT_FALSE(taken.empty()) << "said: " << ::testing::PrintToString(log.lines('D'));
    EXPECT_FALSE(saidGone(taken));
    click(x, y);
    frames(100);
    EXPECT_TRUE(saidGone(taken)) << "the press at " << x << "," << y;
    // Over everything on the floor, around the next bill's point, taking presses there.
    const std::string covered = billDropped(x, y);
    ASSERT_FALSE(covered.empty());
    const auto cover = coverAround(*scene, x, y);
    click(x, y);
    frames(1000);
    EXPECT_FALSE(saidGone(covered)) << "the bill lies there still";
    cover->deleteVO();
    frames(20000);
    EXPECT_TRUE(saidGone(covered)) << "faded";
}

// The serial of the guest a balloon's click picked, as "clickable focus <n>", and "none" once
// the guest is sent: a player from outside clicks a service only for the guest it meant to pick
// (one stepping up the queue into the place clicked takes the click meant for another).
TEST_P(ServiceClickPoints, ThePickedGuestIsSaidByItsBalloonsSerialAndNoneOnceSent) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_NO_FATAL_FAILURE(openKeptFloor(level));
    const auto play = kept;
    const auto scene = play->getScene();
    const auto line = keptLine;
    const auto first = queueGuest(*play, *line);
    const auto second = queueGuest(*play, *line);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(env.manager->top(), play);
    frames(200);
    // The serial of each guest's balloon: the balloon lines in the order the guests came.
    std::vector<std::string> serials;
    const std::string head = "clickable balloon ";
    for (const auto& text : log.lines('D')) {
        const auto at = text.find(head);
        if (at == std::string::npos || text.ends_with(" none")) continue;
        const std::string serial = text.substr(at + head.size(), text.find(' ', at + head.size()) - at - head.size());
        if (std::find(serials.begin(), serials.end(), serial) == serials.end()) serials.push_back(serial);
    }
    ASSERT_EQ(serials.size(), 2u) << ::testing::PrintToString(log.lines('D'));
    const auto lastFocus = [&] {
        std::string said = "unsaid";
        for (const auto& text : log.lines('D')) {
            if (const auto at = text.find("clickable focus "); at != std::string::npos) said = text.substr(at + 16);
        }
        return said;
    };
    const struct {
        vo::ClientPtr picked;
        std::string said;
    } picks[] = {{first, serials[0]}, {second, serials[1]}, {first, serials[0]}};
    for (const auto& pick : picks) {
        scene->dispatch(std::make_shared<kq::event::KQEvent>(pick.picked, 1));
        ASSERT_EQ(scene->getFocusClient(), pick.picked);
        frames(100);
        EXPECT_EQ(lastFocus(), pick.said);
    }
    const auto points = reportedServices();
    const auto bar = points.find("bar");
    ASSERT_NE(bar, points.end());
    click(bar->second.first, bar->second.second);
    frames(100);
    EXPECT_EQ(scene->getFocusClient(), nullptr);
    EXPECT_EQ(lastFocus(), "none");
}

// The item a guest at the rental wishes is said with its point, for each guest in turn: the
// pane keeps its last pick selected after the item went out with a guest, and a report that
// took that selection for a pick of now said nothing of the next guest wishing the same item,
// so a player from outside never gave it (the night's rentals then depended on the guests'
// wishes differing).
class RentalClickPoints : public ServiceClickPoints {};

TEST_F(RentalClickPoints, EachGuestAtTheRentalIsToldTheItemItWishesThoughTheGuestBeforeWishedItToo) {
    ASSERT_NO_FATAL_FAILURE(openKeptFloor(10));
    const auto play = kept;
    const auto scene = play->getScene();
    const auto rent = std::dynamic_pointer_cast<srv::Rent>(scene->getByName("rent"));
    ASSERT_NE(rent, nullptr);
    const auto& machine = rent->getMachine();
    ASSERT_NE(machine, nullptr);
    const auto items = machine->getItems();
    ASSERT_GE(items.size(), 2u);
    // The wish shows frame 0: the first item, or of a two-item pane the other one.
    const int32_t wished = items.size() == 2 ? 1 : 0;
    // The point last said of the wished item of the guest of `serial`, as "x y", or "none".
    const auto lastSaid = [this](const std::string& serial) {
        std::string last = "unsaid";
        const std::string head = "clickable item " + serial + " ";
        for (const auto& said : log.lines()) {
            if (const auto at = said.find(head); at != std::string::npos) last = said.substr(at + head.size());
        }
        return last;
    };
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE("guest " + std::to_string(turn + 1));
        const auto guest = guestSentTo(*play, *keptLine, *rent);
        ASSERT_NE(guest, nullptr);
        ASSERT_EQ(guest->getService(), rent);
        const auto wish = srv::kit::findAs<kq::vo::VOAnimation>(guest, "rent-wills.animation");
        ASSERT_NE(wish, nullptr);
        wish->setFrame(0);
        frames(200);
        ASSERT_EQ(env.manager->top(), play) << "no hint over the floor";
        // The guest's serial: its balloon at the rental is the last one said wishing the rental.
        std::string serial;
        for (const auto& said : log.lines('D')) {
            const auto at = said.find("clickable balloon ");
            if (at == std::string::npos) continue;
            std::istringstream in(said.substr(at + 18));
            std::string number;
            std::string will;
            if (in >> number >> will && will == "rent") serial = number;
        }
        ASSERT_FALSE(serial.empty());
        int32_t x = -1;
        int32_t y = -1;
        std::istringstream point(lastSaid(serial));
        ASSERT_TRUE(point >> x >> y) << "the wished item's point is said, not \"" << lastSaid(serial) << "\"";
        click(x, y);
        EXPECT_EQ(machine->getCurItem(), wished) << "the press at " << x << "," << y;
        frames(100);
        EXPECT_EQ(lastSaid(serial), "none") << "picked: the guest's balloon is next";
        // The item flies to the guest, who takes it to the machine and then to the exit: the
        // item is back in the pane for the next guest.
        const auto& balloon = guest->getBaloon();
        ASSERT_TRUE(balloon && balloon->visible());
        const auto r = balloon->getAbsRect(nullptr);
        click(r.x + r.width / 2, r.y + r.height / 2);
        for (int t = 0; t < 400 && !items[wished]->enabled(); ++t) frames(100);
        ASSERT_TRUE(items[wished]->enabled()) << "the item came back";
        ASSERT_EQ(machine->getCurItem(), -1);
    }
}

// Nights with the bar's cocktail mixer and the rental on the three floors, the mixer's three
// kinds.
INSTANTIATE_TEST_SUITE_P(BarAndRental, ServiceClickPoints, ::testing::Values(10, 23, 47));

// A present picked in the pane and then a press at the point said for a service where guests
// stand sends the cashier there: the two clicks a player from outside gives a present with.
class PresentClickPoints : public ServiceClickPoints {};

TEST_P(PresentClickPoints, APresentPickedAndAPressAtAServicesSaidPointSendTheCashierThere) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_NO_FATAL_FAILURE(openKeptFloor(level));
    const auto play = kept;
    const auto scene = play->getScene();
    const auto bar = std::dynamic_pointer_cast<vo::Service>(scene->getByName("bar"));
    const auto desk = std::dynamic_pointer_cast<srv::Cashdesk>(scene->getByName("cashdesk"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(desk, nullptr);
    for (int i = 0; i < 2; ++i) ASSERT_NE(guestSentTo(*play, *keptLine, *bar), nullptr);
    ASSERT_LT(bar->getNumOfFreePoints(), bar->getNumOfSrvPoints());
    ASSERT_TRUE(desk->isWaiting());
    // A present's button shown in the pane, pressed at its middle; the bar at its last point said.
    int32_t px = -1, py = -1, bx = -1, by = -1;
    for (const std::string name : {"present-flowers", "present-balloons", "present-icecream", "present-gift"}) {
        const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(play->getByName(name));
        if (px < 0 && button && button->visible() && button->enabled()) {
            const auto at = button->getAbsCenter();
            px = at.x;
            py = at.y;
        }
    }
    for (const auto& line : log.lines('D')) {
        if (const auto at = line.find("clickable service bar "); at != std::string::npos) {
            std::istringstream(line.substr(at + 22)) >> bx >> by;
        }
    }
    ASSERT_GE(px, 0) << "no present shown";
    ASSERT_GE(bx, 0);
    click(px, py);
    frames(100);
    ASSERT_TRUE(desk->isAvailable()) << "the present's press at " << px << "," << py;
    click(bx, by);
    frames(100);
    EXPECT_FALSE(desk->isAvailable()) << "the bar's press at " << bx << "," << by;
    EXPECT_FALSE(desk->isWaiting());
}

INSTANTIATE_TEST_SUITE_P(Presents, PresentClickPoints, ::testing::Values(23, 47));

class MixerClickPoints : public ServiceClickPoints {};

TEST_P(MixerClickPoints, APressAtTheReportedPointOfAWishedCocktailPicksItInTheMixer) {
    const int row = GetParam();
    SCOPED_TRACE("cocktail " + std::to_string(row + 1));
    const auto play = openLevel(10);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    scene->stopSpawner();
    const auto line = std::dynamic_pointer_cast<srv::Line>(scene->getByName("line"));
    const auto bar = std::dynamic_pointer_cast<srv::Bar>(scene->getByName("bar"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(bar, nullptr);
    const auto drinks = bar->drinks();
    ASSERT_NE(drinks, nullptr) << "the bar has its cocktail mixer";
    const auto mixer = std::dynamic_pointer_cast<kq::ivo::VRadioList>(srv::kit::child(*drinks, "prep-drinks"));
    ASSERT_NE(mixer, nullptr);
    frames(300);
    line->releaseAllClients();
    frames(200);
    // Sent to the bar, where it wishes the cocktail of the row.
    const auto guest = guestSentTo(*play, *line, *bar);
    ASSERT_NE(guest, nullptr);
    ASSERT_EQ(guest->getService(), bar);
    drinks->startServing(bar, guest);
    const auto wish = srv::kit::findAs<kq::vo::VOAnimation>(guest, "drink-wills.animation");
    ASSERT_NE(wish, nullptr);
    wish->setFrame(row);
    frames(200);
    ASSERT_EQ(env.manager->top(), play) << "no hint over the floor";
    ASSERT_LT(mixer->getValueIndex(), 0) << "nothing mixed yet";
    // What was last said of the guest's cocktail, as "x y", "mixing", "ready" or "none".
    const auto lastSaid = [this] {
        std::string last;
        for (const auto& said : log.lines()) {
            const auto at = said.find("clickable drink ");
            if (at == std::string::npos) continue;
            std::istringstream in(said.substr(at + 16));
            int32_t serial = 0;
            in >> serial >> std::ws;
            std::getline(in, last);
        }
        return last;
    };
    // The last said is the wish of now (the bar may have made one of its own on the way).
    int32_t x = -1;
    int32_t y = -1;
    std::istringstream(lastSaid()) >> x >> y;
    ASSERT_GE(x, 0) << "the wished cocktail's point is reported: " << log.text();
    click(x, y);
    EXPECT_EQ(mixer->getValueIndex(), row) << "the press at " << x << "," << y;
    frames(100);
    EXPECT_EQ(lastSaid(), "mixing");
    frames(drinks->getPrepTime() + 200);
    ASSERT_EQ(lastSaid(), "ready");
    // The guest's balloon is drawn over the mixer's rows: a press on its middle is the
    // balloon's, and serves the drink.
    const auto& balloon = guest->getBaloon();
    ASSERT_TRUE(balloon && balloon->visible());
    const auto r = balloon->getAbsRect(nullptr);
    click(r.x + r.width / 2, r.y + r.height / 2);
    frames(100);
    EXPECT_EQ(drinks->getCurMix(), -1) << "the drink went to the guest (balloon at " << r.x << "," << r.y << " "
                                       << r.width << "x" << r.height << ")";
    EXPECT_EQ(lastSaid(), "none");
}

// The mixer's four cocktails: the first reaches under the HUD's band, the last down to the wish.
INSTANTIATE_TEST_SUITE_P(FourRows, MixerClickPoints, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace game::vn::screen
