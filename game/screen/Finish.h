#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/screen/Screen.h"

namespace game::vn::screen {

// The results screen of a level ("screen/finish/finish.xml"): shows the level's eight
// figures and the grade, records the grade and the scores in the profile, opens the next
// level, and offers next, map and menu.
class Finish : public kq::screen::Screen {
public:
    static constexpr int32_t EVENT = 4000;
    static constexpr int32_t EVENT_OK = 4001;
    static constexpr int32_t EVENT_MAP = 4002;
    static constexpr int32_t EVENT_MENU = 4003;
    static constexpr const char* FILE = "screen/finish/finish.xml";

    // Clients served, clients lost, cash earned, cash lost, tips earned, tips lost, chain
    // bonus, score.
    using LevelStats = std::array<int32_t, 8>;

    Finish(const LevelStats& levelStats, int32_t award);
    ~Finish() override = default;

    using Screen::init;
    void init() override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // The list `name` shows its segments "1" .. ceil(rate x 4).
    virtual void openLine(const std::string& name, float rate);

    const LevelStats& getLevelStats() const { return levelStats; }
    int32_t getAward() const { return award; }

private:
    // Leaves for the main menu (and from it the map).
    void leaveToMenu(bool openMap);
    void nextLevel(int32_t m);

    LevelStats levelStats;
    int32_t award;
};

}  // namespace game::vn::screen
