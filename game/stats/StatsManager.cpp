#include "game/stats/StatsManager.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "game/screen/FinishGame.h"
#include "game/screen/TrophyHint.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/Trigger.h"
// Last: its namespace game::vn::game would shadow ::game in the headers above.
#include "game/game/TutorialHint.h"

namespace game::vn::stats {

using kq::core::Log;
using kq::game::stats::Stats;
using kq::game::stats::StatsPtr;
using kq::game::stats::Value;
using kq::game::stats::ValuePtr;

namespace {

// The statistics manager's process-wide state (one of the registries the system keeps).
struct Registry {
    std::shared_ptr<StatsManager> instance;
    std::shared_ptr<kq::engine::DataRes> res;
    StatsPtr stats;
    // Definition file -> the set read from it.
    std::map<std::string, StatsPtr> table;
    // Sections asked for that do not exist (each reported once), and their stand-in values.
    std::set<std::string> missing;
    std::map<std::string, ValuePtr> detached;
    // The one trophy announcement, made on the first trophy.
    std::shared_ptr<screen::TrophyHint> trophyHint;
    // The one tutorial hint.
    std::shared_ptr<game::TutorialHint> tutorialHint;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void StatsManager::Init() { Init(std::make_shared<kq::engine::DataRes>("screen")); }

void StatsManager::Init(std::shared_ptr<kq::engine::DataRes> res) {
    Registry& r = registry();
    if (r.stats) {
        return;
    }
    r.table.clear();
    r.missing.clear();
    r.detached.clear();
    r.instance = std::shared_ptr<StatsManager>(new StatsManager());
    r.res = std::move(res);
    r.stats = std::make_shared<Stats>(r.instance);
    r.stats->load(ROOT_FILE, r.res);
    r.table[ROOT_FILE] = r.stats;
    for (const char* file : {UPGRADES_FILE, CLIENT_FILE, LEVEL_FILE}) {
        load(file, r.res);
    }
    r.stats->load();
    // The tree's timers and triggers advance with the frames.
    if (const auto manager = kq::engine::ScreenManager::getInstance()) {
        manager->addTask(r.stats);
    } else {
        Log::warning("StatsManager: no screen manager, the statistics timers do not run");
    }
}

void StatsManager::Reset() {
    // The screen manager's task list keeps the old tree until the manager is cleared; the
    // tree then only counts for itself, nothing reads it any more.
    registry() = Registry{};
}

bool StatsManager::initialized() { return registry().stats != nullptr; }

kq::game::stats::StatsPtr StatsManager::getRoot() { return registry().stats; }

void StatsManager::Dump(bool deep) {
    if (const auto& root = registry().stats) {
        root->dump(deep);
    }
}

ValuePtr StatsManager::get(const std::string& section, const std::string& name) {
    Registry& r = registry();
    if (r.stats) {
        if (const auto set = r.stats->getStats(section)) {
            return set->get(name);
        }
    }
    if (r.missing.insert(section).second) {
        Log::warning("StatsManager: no statistics set " + section + (r.stats ? "" : " (statistics not initialised)"));
    }
    auto& v = r.detached[section + ":" + name];
    if (!v) {
        v = std::make_shared<Value>(name);
    }
    return v;
}

float StatsManager::getValue(const std::string& section, const std::string& name) { return get(section, name)->value; }

void StatsManager::set(const std::string& section, const std::string& name, float v) { get(section, name)->value = v; }

void StatsManager::inc(const std::string& section, const std::string& name, float delta) {
    const auto v = get(section, name);
    v->value = v->value + delta;
}

StatsPtr StatsManager::getStats(const std::string& section) {
    const auto& root = registry().stats;
    return root ? root->getStats(section) : nullptr;
}

void StatsManager::load() {
    if (const auto& root = registry().stats) {
        root->load();
    }
}

StatsPtr StatsManager::load(const std::string& file, const std::shared_ptr<kq::engine::DataRes>& scope) {
    Registry& r = registry();
    if (!r.stats) {
        Log::warning("StatsManager: statistics not initialised, " + file + " not read");
        return nullptr;
    }
    if (const auto it = r.table.find(file); it != r.table.end()) {
        return it->second;
    }
    auto set = r.stats->load(file, scope ? scope : r.res);
    r.table[file] = set;
    return set;
}

void StatsManager::reload() {
    if (const auto& root = registry().stats) {
        root->reload();
        root->load();
    }
}

void StatsManager::save() {
    if (const auto& root = registry().stats) {
        root->save();
        if (const auto storage = kq::engine::Storage::getInstance()) {
            storage->save();
        }
    }
}

void StatsManager::showTrophy(const std::shared_ptr<kq::game::stats::Trigger>& trigger) {
    Registry& r = registry();
    const auto manager = kq::engine::ScreenManager::getInstance();
    const auto top = manager ? manager->top() : nullptr;
    if (!top) {
        return;
    }
    if (!r.trophyHint) {
        r.trophyHint = std::make_shared<screen::TrophyHint>();
        r.trophyHint->init(std::make_shared<kq::engine::DataRes>());
        r.trophyHint->init();
    }
    // A malformed trophy name shows nothing.
    if (!r.trophyHint->set_trigger(trigger)) {
        return;
    }
    top->pause(false);
    top->open(r.trophyHint, true, false);
    set("stats", "trophy_opened", 1.0f);
}

std::shared_ptr<kq::screen::Screen> StatsManager::getTutorialHint() {
    Registry& r = registry();
    if (!r.stats) {
        return nullptr;
    }
    if (!r.tutorialHint) {
        r.tutorialHint = std::make_shared<game::TutorialHint>();
        r.tutorialHint->init(std::make_shared<kq::engine::DataRes>());
        r.tutorialHint->init();
    }
    return r.tutorialHint;
}

void StatsManager::showHint(const std::shared_ptr<kq::game::stats::Trigger>& trigger) {
    const auto manager = kq::engine::ScreenManager::getInstance();
    const auto top = manager ? manager->top() : nullptr;
    getTutorialHint();
    const auto& hint = registry().tutorialHint;
    // The end-of-game picture is shown alone: a hint due with it waits until it is clicked away.
    if (!top || !hint || !hint->closed() || top == hint || std::dynamic_pointer_cast<screen::FinishGame>(top)) {
        // No screen to show it over, the end-of-game picture, or a hint still shown (or closed
        // but still the top, in the frame it closes: opening it over itself would recurse): the trigger is armed
        // again and fires at a later cycle, so no tutorial is lost.
        trigger->value = 0.0f;
        return;
    }
    hint->set_trigger(trigger);
    top->pause(false);
    top->open(hint, false, false);
    set("stats", "hint_opened", 1.0f);
}

bool StatsManager::process(const std::shared_ptr<kq::game::stats::StatsEvent>& event) {
    const auto trigger = event ? event->getTrigger() : nullptr;
    if (!trigger) {
        return true;
    }
    const std::string& n = trigger->getName();
    if (n.rfind("tut", 0) == 0) {
        showHint(trigger);
    } else if (n.rfind("awd", 0) == 0) {
        inc("stats", "obtained_trophies", 1.0f);
        // Trophy 11 measures the share of the 20 trophies won.
        set("stats", "awd.11.p", getValue("stats", "obtained_trophies") / 20.0f * 100.0f);
        save();
        showTrophy(trigger);
    } else if (n == "finish_game") {
        const auto manager = kq::engine::ScreenManager::getInstance();
        const auto top = manager ? manager->top() : nullptr;
        if (top) {
            const auto picture = std::make_shared<screen::FinishGame>();
            top->open(picture, true, false);
        }
        save();
    }
    return true;
}

}  // namespace game::vn::stats
