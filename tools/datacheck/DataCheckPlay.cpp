#include "tools/datacheck/DataCheckRun.h"

#include <algorithm>
#include <regex>

#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/VRadioList.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "shell/screen/XMLScreen.h"
#include "headless/QuickPlayer.h"
#include "tools/datacheck/GoalAims.h"
#include "tools/datacheck/PacedPlay.h"
#include "tools/datacheck/RecordLookup.h"
#include "tools/datacheck/TipsPaid.h"

namespace datacheck {

using game::vn::vo::Service;

namespace {

// The mean mood of the night's leaving guests, as the results' mood bars count them (0: none left).
double meanMood(const game::vn::vo::Scene& scene) {
    double guests = 0, sum = 0;
    for (std::size_t i = 0; i < scene.statsMoods.size(); ++i) {
        guests += scene.statsMoods[i];
        sum += static_cast<double>(i + 1) * scene.statsMoods[i];
    }
    return guests > 0 ? sum / guests : 0.0;
}

// The level's number from its file's name (0 for a file that is no level).
int32_t levelNumber(const std::string& name) {
    static const std::regex number("screen/game/level\\.([0-9]+)\\.xml");
    std::smatch m;
    return std::regex_match(name, m, number) ? std::stoi(m[1].str()) : 0;
}

}  // namespace

void DataCheck::Run::playOnce() {
    // A hint or an announcement opened over the level is clicked away, as a player does.
    if (const auto top = manager->top(); top && top != screen) {
        top->dispatch(std::make_shared<kq::event::MouseEvent>(top, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
        return;
    }
    for (const auto& c : game::vn::vo::Client::GetClients()) {
        if (!c || c->deleted() || c->isMoving()) continue;
        const auto button = std::dynamic_pointer_cast<kq::ivo::VListButton>(c->getBaloon());
        if (!button || !button->visible() || !button->enabled()) continue;
        const std::string& balloon = c->getBaloonID();
        if (balloon == "rent-baloon") {
            // The wished item, picked from the pane, then the balloon clicked.
            const auto wished = game::vn::test::QuickPlayer::rentWish(c);
            if (!wished.pane) continue;
            const auto pane = wished.pane;
            const int32_t pick = wished.pick;
            pane->setValueIndex(pick);
            button->activate();
        } else if (balloon.size() > 6 && balloon.compare(balloon.size() - 6, 6, "-drink") == 0) {
            // The wished cocktail mixed, then served by a click on the balloon once it is ready.
            const auto drink = game::vn::test::QuickPlayer::drinkWish(c);
            if (!drink.found) continue;
            if (drink.ready) {
                button->activate();
            } else if (drink.mixer) {
                drink.mixer->setValueIndex(drink.cocktail);
            }
        } else if (c->getWill() == "pay") {
            button->activate();
        } else {
            const auto target = std::dynamic_pointer_cast<Service>(scene->getByName(c->getWill()));
            if (!target || !target->getFreePoint() || c->getService() == target) continue;
            button->activate();
            target->activate();
        }
    }
    for (int32_t i = 0; i < scene->size(); ++i) {
        const auto bill = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene->get(i));
        if (!bill || std::dynamic_pointer_cast<Service>(bill) || bill->deleted() || !bill->enabled() ||
            !bill->getEvent()) {
            continue;
        }
        const int32_t id = bill->getEvent()->getID();
        if (id == game::vn::vo::Scene::EVENT_CASH_CHARGED || id == game::vn::vo::Scene::EVENT_TIPS_CHARGED) {
            bill->activate();
        }
    }
}

void DataCheck::Run::play() {
    const int32_t seconds = params ? params->get("level.time", int32_t{0}) : 0;
    const int64_t limit = static_cast<int64_t>(std::clamp(seconds, 0, 3600)) * 1000 + 120000;
    // Frames of 40 ms, a look at the floor every 200 ms. The tutorial hints and trophy
    // announcements are kept shut (they wait while "hint_opened" is 1): they are the hints' own
    // concern, and one opening in the frame another one closes opens it over itself.
    if (owner.pace_ > 0) {
        playPaced(limit);
        return;
    }
    const auto stat = [](const char* name) { return game::vn::stats::StatsManager::getValue("stats", name); };
    const float clicks = stat("mouse_clicks"), items = stat("items_rented"), cocktails = stat("cocktails_served");
    // The end also waits for the score counter, which counts about a point a millisecond: the
    // run goes on while it counts (and a few seconds after), up to three times the limit.
    int64_t countingAt = 0;
    int32_t mostAtOnce = 0;
    for (playedMs = 0; playedMs < std::min(std::max(limit, countingAt + 5000), 3 * limit) && !scene->isLevelEnded();
         playedMs += 200) {
        if (hud && !hud->isScoreIncremented()) countingAt = playedMs;
        if (game::vn::stats::StatsManager::get("stats", "hint_opened")) {
            game::vn::stats::StatsManager::set("stats", "hint_opened", 1.0f);
        }
        mostAtOnce = std::max(mostAtOnce, scene->getClientCount());
        playOnce();
        for (int32_t f = 0; f < 5; ++f) {
            manager->update(40);
            while (kq::event::Events::hasItems()) kq::event::Events::dispatch(manager);
        }
    }
    if (!scene->isLevelEnded()) {
        problem("the level does not end within " + std::to_string(limit / 1000) + " s of quick play (" +
                std::to_string(scene->getClientCount()) + " guests, " + std::to_string(scene->getCostCount()) +
                " bills and " + std::to_string(scene->getTipsCount()) + " tips bills left)");
    }
    // The quick player acts at once on everything: a level it cannot win is broken, or asks
    // for more than any person could do.
    if (hud && scene->isLevelEnded() && hud->getEndScore() < hud->getGoalScore()) {
        problem("a quick player scores " + std::to_string(hud->getEndScore()) + ", below the goal " +
                std::to_string(hud->getGoalScore()));
    }
    if (hud && params && scene->isLevelEnded()) {
        auto& night = owner.night_;
        night.level = levelNumber(name);
        night.grade = hud->isLevelDone();
        night.served = scene->statsClientsSpawned - scene->statsClientsLost;
        night.lost = scene->statsClientsLost;
        night.guests = scene->statsClientsSpawned;
        night.mostAtOnce = mostAtOnce;
        night.mood = meanMood(*scene);
        night.tips = scene->statsTipsReceived;
        night.score = hud->getEndScore();
        night.clicks = static_cast<int32_t>(stat("mouse_clicks") - clicks);
        night.items = static_cast<int32_t>(stat("items_rented") - items);
        night.cocktails = static_cast<int32_t>(stat("cocktails_served") - cocktails);
        night.seconds = static_cast<int32_t>(playedMs / 1000);
        night.concert = scene->getByName("concert") != nullptr;
        night.offers = static_cast<int32_t>(RecordLookup::words(params->get("upgrades", "")).size());
    }
    if (scene->isLevelEnded()) {
        if (auto p = TipsPaid::judge(TipsPaid::tipping(*scene), 0, scene->statsTipsReceived); !p.empty()) problem(p);
    }
    if (hud && params) {
        owner.notes_.push_back(name + ": quick play scored " + std::to_string(hud->getEndScore()) + " (cash " +
                               std::to_string(scene->statsCashReceived) + ", tips " +
                               std::to_string(scene->statsTipsReceived) +
                               (scene->getByName("tipsboy") ? " by the tips boy" : "") + ", chains " +
                               std::to_string(scene->statsChainBonus) + "; goal " +
                               params->get("level.goal", "?") + ", expert " + params->get("level.expert", "?") +
                               ", master " + params->get("level.master", "?") + "), " +
                               std::to_string(scene->statsClientsSpawned) + " clients, " +
                               std::to_string(scene->statsClientsLost) + " lost, " +
                               std::to_string(static_cast<int32_t>(stat("items_rented") - items)) + " rentals, " +
                               std::to_string(static_cast<int32_t>(stat("cocktails_served") - cocktails)) +
                               " cocktails, " + std::to_string(playedMs / 1000) + " s");
    }
}

// The paced run: its score and grade are notes (a slow pace may well miss the goal).
void DataCheck::Run::playPaced(int64_t limit) {
    const auto stat = [](const char* name) { return game::vn::stats::StatsManager::getValue("stats", name); };
    const float cocktails = stat("cocktails_served");
    PacedPlay paced(owner.pace_, owner.seed_);
    // Up to three times the limit, as for the quick play: the end waits for the score counter.
    playedMs = paced.play(manager, screen, scene, hud, 3 * limit);
    if (!scene->isLevelEnded()) {
        problem("the level does not end within " + std::to_string(limit / 1000) + " s of paced play");
    }
    if (hud && params && scene->isLevelEnded()) {
        owner.night_.level = levelNumber(name);
        owner.night_.score = hud->getEndScore();
        owner.night_.grade = hud->isLevelDone();
        owner.night_.served = scene->statsClientsSpawned - scene->statsClientsLost;
        owner.night_.lost = scene->statsClientsLost;
        owner.night_.mood = meanMood(*scene);
        owner.night_.cocktails = static_cast<int32_t>(stat("cocktails_served") - cocktails);
        owner.night_.tips = scene->statsTipsReceived;
        owner.night_.goalPaceMs = params->get("level.goal.pace", GoalAims::kAims[0].paceMs);
    }
    if (scene->isLevelEnded()) {
        if (auto p = TipsPaid::judge(TipsPaid::tipping(*scene), owner.pace_, scene->statsTipsReceived); !p.empty()) {
            problem(p);
        }
    }
    if (hud && params) {
        const auto& p = paced.player();
        const auto clicked = [&p](const char* kind) {
            const auto at = p.clicks.find(kind);
            return std::to_string(at == p.clicks.end() ? 0 : at->second);
        };
        owner.notes_.push_back(name + ": paced play at " + std::to_string(owner.pace_) + " ms scored " +
                               std::to_string(hud->getEndScore()) + " (cash " + std::to_string(scene->statsCashReceived) +
                               ", tips " + std::to_string(scene->statsTipsReceived) + ", chains " +
                               std::to_string(scene->statsChainBonus) + "; goal " + params->get("level.goal", "?") +
                               ", expert " + params->get("level.expert", "?") + ", master " +
                               params->get("level.master", "?") + "), grade " + std::to_string(hud->isLevelDone()) +
                               ", " + std::to_string(scene->statsClientsSpawned) + " clients, " +
                               std::to_string(scene->statsClientsLost) + " lost, " + std::to_string(p.actions) +
                               " clicks, shortest gap " + std::to_string(p.shortestGap) + " ms, " +
                               std::to_string(playedMs / 1000) + " s, " +
                               std::to_string(static_cast<int32_t>(stat("cocktails_served") - cocktails)) + " cocktails, " +
                               clicked("present") + " presents, " +
                               std::to_string(scene->statsTipsLost) + " tips lost, " +
                               clicked("miss") + " misses, " + clicked("missed bill") + " bills missed, " +
                               clicked("missed service") + " services missed, " +
                               std::to_string(scene->statsCashLost) + " cash lost");
    }
}

}  // namespace datacheck
