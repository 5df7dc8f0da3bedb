#pragma once

// The club with every activity (tests/data/game/srv/club.xml) loaded headless, on top of the
// level harness: no clients at the start, the spawner stopped, the activity kinds registered.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ivo/VListButton.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/AHockey.h"
#include "game/srv/Bar.h"
#include "game/srv/Cafe.h"
#include "game/srv/Concert.h"
#include "game/srv/Darts.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/MGolf.h"
#include "game/srv/Rent.h"
#include "game/srv/StageLight.h"
#include "game/vo/Tipsboy.h"
#include "tests/game/support/LevelFixture.h"

namespace game::vn::test {

class ClubFixture : public LevelFixture {
protected:
    using Edits = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        LevelFixture::SetUp();
        using kq::xml::VOFactory;
        // (Also registered by the club's element table; repeated here so the fixture does not
        // depend on its order.)
        VOFactory::add<srv::Rent>("rent");
        VOFactory::add<srv::Bar>("bar");
        VOFactory::add<srv::DrinkMachine>("drinks");
        VOFactory::add<srv::MGolf>("mgolf");
        VOFactory::add<srv::AHockey>("ahockey");
        VOFactory::add<srv::Darts>("darts");
        VOFactory::add<srv::Cafe>("cafe");
        VOFactory::add<srv::Concert>("concert");
        VOFactory::add<srv::StageLight>("stagelight");
        VOFactory::add<vo::Tipsboy>("tipsboy");
    }

    // The club file with each (from, to) text replaced once.
    static std::string clubText(const Edits& edits = {}) {
        std::string text = gameData("srv/club.xml");
        for (const auto& [from, to] : edits) {
            const auto at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    }
    void loadClub(const Edits& edits = {}) {
        load(clubText(edits));
        scene->stopSpawner();
    }

    template <class T>
    std::shared_ptr<T> get(const std::string& id) {
        return std::dynamic_pointer_cast<T>(scene->getByName(id));
    }
    template <class T>
    static std::shared_ptr<T> part(const kq::vo::VObjectPtr& in, const std::string& id) {
        auto* list = dynamic_cast<kq::vo::VOList*>(in.get());
        return list ? std::dynamic_pointer_cast<T>(list->getByName(id)) : nullptr;
    }

    // A client standing on a floor cell.
    vo::ClientPtr clientAt(float x, float y, const std::string& templ = "M1") {
        auto c = makeClient(templ);
        c->setCell(x, y);
        return c;
    }
    // Clicks the client's balloon (its engine event climbs from the client).
    static void clickBalloon(const vo::ClientPtr& c) {
        auto* balloon = dynamic_cast<kq::ivo::VListButton*>(c->getBaloon().get());
        ASSERT_NE(balloon, nullptr) << "the client shows a balloon";
        balloon->activate();
    }
    // Frames until `done` holds (at most `ms`).
    template <class F>
    bool stepUntil(F done, int64_t ms, int64_t dt = 20) {
        for (int64_t t = 0; t < ms; t += dt) {
            if (done()) return true;
            step(dt, dt);
        }
        return done();
    }
    bool logged(const std::string& text) const { return log.text().find(text) != std::string::npos; }
};

}  // namespace game::vn::test
