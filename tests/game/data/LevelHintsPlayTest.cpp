// The hints the packaged levels introduce, shown in play: a packaged level runs headless over
// the packaged statistics with a quick player (or with the one thing a quick player never
// makes happen: a guest lost, a tip bill, the tips boy, the cash machine, the swap button),
// and every hint opened over it is recorded and clicked away. Each hint a level names opens
// on that level, once; a hint waits for the level that names it; a hint shown once never
// comes again. Every hint shown keeps its pointers off its frame, and so off its message and
// its "click to continue" in either language (the frame holds both): an arrow that points at a
// guest is placed where that guest is, which only play shows. Its frame leaves the part of the
// club it names (the cash desk, a service) in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event/Events.h"
#include "engine/event/MouseEvent.h"
#include "engine/engine/Storage.h"
#include "game/screen/Finish.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "shell/stats/Trigger.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/QuickPlayer.h"
#include "tools/datacheck/DataCheck.h"
// Last: its namespace game::vn::game would shadow ::game in the headers above.
#include "game/game/TutorialHint.h"

namespace game::vn::test {
namespace {

using stats::StatsManager;

// The drawn part of each arrow picture, from its tip (the anchor), in pixels.
kq::geom::Rectangle arrowBody(const std::string& name) {
    if (name == "arrow-diag-left-d") return {-2, -50, 52, 52};
    if (name == "arrow-diag-left-u") return {-2, -2, 52, 52};
    if (name == "arrow-diag-right-d") return {-50, -50, 52, 52};
    if (name == "arrow-diag-right-u") return {-50, -2, 52, 52};
    return {-22, -60, 44, 62};  // the vertical one, pointing down
}

// Where the arrows of the hint on top cover its frame, as lines; the arrows bob by the hint's
// step, so their whole way counts.
std::vector<std::string> arrowsOverFrame(game::TutorialHint& hint) {
    std::vector<std::string> out;
    const auto trigger = hint.getTrigger();
    const bool top = trigger && trigger->params()->get("placement", "bottom") == "top";
    const auto frame = hint.getByName(top ? "frame_top.panel" : "frame.panel");
    if (!frame) return {"no frame"};
    const kq::geom::Rectangle f = frame->getAbsRect(nullptr);
    for (const int32_t n : {1, 2}) {
        const auto arrow = hint.getArrow(n);
        if (!arrow || !arrow->visible()) continue;
        const int32_t type = trigger->params()->get("arrow" + std::to_string(n) + "_type", int32_t{0});
        const kq::geom::Rectangle body = arrowBody(game::TutorialHint::arrowName(type));
        const int32_t bob = game::TutorialHint::ARROW_BOB;
        const kq::geom::Rectangle a{arrow->x + body.x - bob, arrow->y + body.y - bob, body.width + 2 * bob,
                                    body.height + 2 * bob};
        if (a.x < f.x + f.width && f.x < a.x + a.width && a.y < f.y + f.height && f.y < a.y + a.height) {
            out.push_back(trigger->getName() + ": arrow " + std::to_string(n) + " at " + std::to_string(arrow->x) + "," +
                          std::to_string(arrow->y) + " over the frame " + std::to_string(f.x) + "," + std::to_string(f.y) +
                          " " + std::to_string(f.width) + "x" + std::to_string(f.height));
        }
    }
    return out;
}

// The club's part a hint names, on the floor: the cash desk for its payment and present hints,
// the service of the same name for a service's hint; empty when it names no part.
std::string namedPart(const std::string& hint) {
    if (hint == "tut_pay" || hint == "tut_cashdesk" || hint == "tut_present") return "cashdesk";
    return hint.rfind("tut_", 0) == 0 ? hint.substr(4) : std::string();
}

// Where the frame of the hint on top covers the club's part it names, as a line: a hint is read
// before the part is clicked, so the part must show beside it.
std::vector<std::string> namedUnderFrame(game::TutorialHint& hint, vo::Scene& scene) {
    const auto trigger = hint.getTrigger();
    if (!trigger) return {};
    const bool top = trigger->params()->get("placement", "bottom") == "top";
    const auto frame = hint.getByName(top ? "frame_top.panel" : "frame.panel");
    const auto part = scene.getByName(namedPart(trigger->getName()));
    if (!frame || !part || namedPart(trigger->getName()).empty()) return {};
    const kq::geom::Rectangle f = frame->getAbsRect(nullptr);
    const kq::geom::Rectangle p = part->getAbsRect(nullptr);
    if (p.x < f.x + f.width && f.x < p.x + p.width && p.y < f.y + f.height && f.y < p.y + p.height) {
        return {trigger->getName() + ": its frame " + std::to_string(f.x) + "," + std::to_string(f.y) + " " +
                std::to_string(f.width) + "x" + std::to_string(f.height) + " covers " + namedPart(trigger->getName()) +
                " at " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" +
                std::to_string(p.height)};
    }
    return {};
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class LevelHintsPlay : public PackagedWorld {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install("en")); }

    // Opens level `n` as a player who won the levels before it.
    void open(int n) {
        env.storage->put("play", "level", std::to_string(n));
        for (const auto& [kind, owned] : datacheck::DataCheck::ownedBefore(kq::test::FolderDataManager::packagedData(), n)) {
            env.storage->put("upgrades", kind, std::to_string(owned));
        }
        play = std::make_shared<screen::Play>();
        env.manager->switchTo(play, false, false);
        ASSERT_FALSE(play->isLevelBroken()) << log.text();
        // The whole night from one seed (the floor, the clients, the arrivals): a run repeats.
        play->getScene()->seedNight(7);
    }

    // Frames of 20 ms (not drawn: a whole night is played) for `ms`; a hint on top is
    // recorded and clicked away, and with `quick` the quick player looks at the floor every
    // 100 ms. Stops early once `until` returns true or the night's results open.
    template <class Until>
    void run(int64_t ms, bool quick, Until until) {
        for (int64_t t = 0; t < ms; t += 20) {
            if (t % 100 == 0) {
                const auto top = env.manager->top();
                // The one hint screen shows one trigger after another.
                if (const auto hint = std::dynamic_pointer_cast<game::TutorialHint>(top);
                    hint && hint->getTrigger() && hint->getTrigger() != lastHint) {
                    shown.push_back(hint->getTrigger()->getName());
                    lastHint = hint->getTrigger();
                    for (const auto& line : arrowsOverFrame(*hint)) covered.push_back(line);
                    for (const auto& line : namedUnderFrame(*hint, *play->getScene())) hidden.push_back(line);
                    hint->dispatch(std::make_shared<kq::event::MouseEvent>(hint, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
                } else if (top == play) {
                    lastHint = nullptr;
                    if (quick) player.look(play->getScene(), play->getHud());
                }
                if (until() || std::dynamic_pointer_cast<screen::Finish>(top)) return;
            }
            env.manager->update(20);
            while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
        }
    }
    void run(int64_t ms, bool quick) {
        run(ms, quick, [] { return false; });
    }

    int count(const std::string& name) const { return static_cast<int>(std::count(shown.begin(), shown.end(), name)); }
    bool allShown(const std::vector<std::string>& names) const {
        return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return count(n) > 0; });
    }

    std::shared_ptr<screen::Play> play;
    QuickPlayer player;
    std::vector<std::string> shown;
    kq::game::stats::TriggerPtr lastHint;
    std::vector<std::string> covered;  // arrows over their hint's frame
    std::vector<std::string> hidden;   // club parts under the frame of the hint naming them
};

// The levels whose hints a quick player brings about (first wishes, payments, bills, a chain,
// a night with a new sign, present pane or woofers, the cash machine's first payment).
class QuickLevelHints : public LevelHintsPlay, public ::testing::WithParamInterface<int> {};

TEST_P(QuickLevelHints, EveryHintTheLevelNamesOpensOnceInPlay) {
    const int n = GetParam();
    // The style screen's switches on, as a player ticks them: the tips boy and the cash
    // machine come on the concert nights.
    env.storage->put("tipsboy", "", "true");
    env.storage->put("cashdesk", "", "true");
    ASSERT_NO_FATAL_FAILURE(open(n));
    const auto named = split(play->params()->get("level.hints", ""));
    ASSERT_FALSE(named.empty()) << "level " << n << " names no hint";
    run(150000, true, [&] { return allShown(named); });
    // A little longer: a hint that would come twice has had its chance.
    run(5000, true);
    for (const auto& h : named) {
        EXPECT_EQ(count(h), 1) << "level " << n << ": hint " << h << " shown " << count(h) << " times; shown: "
                               << ::testing::PrintToString(shown);
    }
    for (const auto& h : shown) {
        EXPECT_EQ(count(h), 1) << "level " << n << ": " << h << " came again";
    }
    EXPECT_EQ(covered, std::vector<std::string>{}) << "level " << n;
    EXPECT_EQ(hidden, std::vector<std::string>{}) << "level " << n;
    EXPECT_EQ(problems(), std::vector<std::string>{}) << log.text();
}

INSTANTIATE_TEST_SUITE_P(NamingLevels, QuickLevelHints, ::testing::Values(1, 5, 6, 7, 8, 10, 12, 13, 16, 20, 21));

TEST_F(LevelHintsPlay, AHintWaitsForTheLevelThatNamesItAndComesOnce) {
    // Level 3 names no hint: its guests wish for the bar, pay and leave bills, and nothing is
    // explained, the bar's hint belongs to level 1.
    ASSERT_NO_FATAL_FAILURE(open(3));
    run(60000, true);
    EXPECT_GT(player.clicks["bar"], 0);
    EXPECT_EQ(shown, std::vector<std::string>{});
    // Level 1 shows its three hints; played again it shows none.
    ASSERT_NO_FATAL_FAILURE(open(1));
    run(150000, true);
    EXPECT_EQ(count("tut_bar"), 1);
    EXPECT_EQ(count("tut_pay"), 1);
    EXPECT_EQ(count("tut_cash"), 1);
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(open(1));
    run(60000, true);
    EXPECT_EQ(shown, std::vector<std::string>{});
}

TEST_F(LevelHintsPlay, AGuestLostOnTheSecondNightExplainsPatience) {
    ASSERT_NO_FATAL_FAILURE(open(2));
    // Nobody serves: the first guests run out of patience.
    run(120000, false, [&] { return count("tut_patience") > 0; });
    EXPECT_EQ(shown, std::vector<std::string>{"tut_patience"});
}

TEST_F(LevelHintsPlay, ATipBillOverAGuestExplainsTipsOnAnyLevel) {
    ASSERT_NO_FATAL_FAILURE(open(3));
    run(20000, false, [] { return !vo::Client::GetClients().empty(); });
    ASSERT_FALSE(vo::Client::GetClients().empty());
    EXPECT_EQ(shown, std::vector<std::string>{});
    // The bill a happy guest leaves, as a service spawns it.
    play->getScene()->spawnTips(nullptr, vo::Client::GetClients().front());
    run(1000, false);
    EXPECT_EQ(shown, std::vector<std::string>{"tut_tips"});
}

TEST_F(LevelHintsPlay, TheConcertNightExplainsTheTipsBoyAndTheCashMachine) {
    // The style screen's two switches, both on (the cash machine needs a desk above level 2).
    env.storage->put("tipsboy", "", "true");
    env.storage->put("cashdesk", "", "true");
    ASSERT_NO_FATAL_FAILURE(open(20));
    run(150000, true, [&] { return allShown({"tut_tipsboy", "tut_cashdesk", "tut_concert"}); });
    EXPECT_EQ(count("tut_tipsboy"), 1) << ::testing::PrintToString(shown);
    EXPECT_EQ(count("tut_cashdesk"), 1) << ::testing::PrintToString(shown);
    EXPECT_EQ(count("tut_concert"), 1) << ::testing::PrintToString(shown);
}

// The tips boy's hint comes with his first tip, not at the start of the night, where it would
// stand over the level's name and goal.
TEST_F(LevelHintsPlay, TheTipsBoysHintWaitsForHisFirstTip) {
    env.storage->put("tipsboy", "", "true");
    ASSERT_NO_FATAL_FAILURE(open(56));
    run(20000, false, [] { return !vo::Client::GetClients().empty(); });
    ASSERT_FALSE(vo::Client::GetClients().empty());
    EXPECT_EQ(count("tut_tipsboy"), 0) << ::testing::PrintToString(shown);
    play->getScene()->spawnTips(nullptr, vo::Client::GetClients().front());
    run(1000, false);
    EXPECT_EQ(count("tut_tipsboy"), 1) << ::testing::PrintToString(shown);
    EXPECT_EQ(count("tut_tips"), 0) << "the boy collects the tips: there is nothing to click";
}

TEST_F(LevelHintsPlay, TheSwapButtonOnAShipNightExplainsItself) {
    StatsManager::set("stats", "bonus.ship-levels", 1.0f);
    ASSERT_NO_FATAL_FAILURE(open(55));
    run(3000, false);
    EXPECT_EQ(count("tut_swap"), 0);
    // Two guests each at the service the other wants: the HUD's swap button comes in.
    play->getHud()->setSwapLevel(1);
    run(1000, false);
    EXPECT_EQ(count("tut_swap"), 1) << ::testing::PrintToString(shown);
}

}  // namespace
}  // namespace game::vn::test
