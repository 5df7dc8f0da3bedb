#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "shell/stats/Stats.h"
#include "shell/stats/StatsHandler.h"
#include "shell/stats/Value.h"

namespace kq::engine {
class DataRes;
}
namespace kq::game::stats {
class Trigger;
}
namespace kq::screen {
class Screen;
}

namespace game::vn::stats {

// The club's one statistics tree: the player's totals, the trophy states, the upgrade
// availability and the figures of the current level. It is built by one explicit call to
// Init() at start-up, once the profile storage, the resources and the screen manager exist;
// the tree then is one task of the screen manager's task list, so its timers run every
// frame. Each statistics file is read once per run; load(file, scope) answers the set read
// from it before.
//
// The manager is also the tree's trigger handler. Triggers are reported through process():
// "tut..." shows the one tutorial hint over the top screen, "awd..." counts and announces a
// trophy, "finish_game" shows the end-of-game picture.
//
// Before Init() (and after Reset()) there is no tree: get() answers a value that belongs to
// no set, so callers never see null, and nothing is stored.
class StatsManager : public kq::core::Object, public kq::game::stats::StatsHandler {
public:
    // The definition file read into the root set, then the child sets, in this order.
    static constexpr const char* ROOT_FILE = "game/trophy.xml";
    static constexpr const char* UPGRADES_FILE = "upgrades/stats.xml";
    static constexpr const char* CLIENT_FILE = "game/client.xml";
    static constexpr const char* LEVEL_FILE = "game/stats.xml";

    ~StatsManager() override = default;

    // Builds the tree: the root file, the three child files, the profile's saved values; the
    // tree joins the screen manager's tasks. A second call does nothing.
    static void Init();
    // The same with the given scope for the definition files (a scope whose search folder
    // is "screen" by default).
    static void Init(std::shared_ptr<kq::engine::DataRes> res);
    // Drops the tree and the file table (shutdown, tests).
    static void Reset();
    static bool initialized();

    // The root set's dump.
    static void Dump(bool deep);
    // The value `name` of the set `section` (created in that set when missing). Without the
    // set: a detached value (logged once per section).
    static kq::game::stats::ValuePtr get(const std::string& section, const std::string& name);
    // get(section, name)->value.
    static float getValue(const std::string& section, const std::string& name);
    static void set(const std::string& section, const std::string& name, float v);
    // The value grows by `delta`.
    static void inc(const std::string& section, const std::string& name, float delta);
    // The set of that storage name, or null.
    static kq::game::stats::StatsPtr getStats(const std::string& section);
    // The root set (null before Init).
    static kq::game::stats::StatsPtr getRoot();
    // The root set reads the profile's saved values.
    static void load();
    // The child set read from `file` (read on the first request only); null when the file
    // could not be read or there is no tree.
    static kq::game::stats::StatsPtr load(const std::string& file,
                                          const std::shared_ptr<kq::engine::DataRes>& scope);
    // The definition files again (after a profile change), then the saved values.
    static void reload();
    // Writes every value into the profile and saves the profile.
    static void save();

    // The one tutorial hint, a game::vn::game::TutorialHint (made on first use; null without
    // a tree).
    static std::shared_ptr<kq::screen::Screen> getTutorialHint();

    // A fired trigger; always true.
    bool process(const std::shared_ptr<kq::game::stats::StatsEvent>& event) override;

private:
    StatsManager() = default;
    // The announcement over the top screen (which pauses without its sounds).
    void showTrophy(const std::shared_ptr<kq::game::stats::Trigger>& trigger);
    // The tutorial hint over the top screen (which pauses without its sounds).
    void showHint(const std::shared_ptr<kq::game::stats::Trigger>& trigger);
};

}  // namespace game::vn::stats
