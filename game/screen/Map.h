#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/MenuScreen.h"

namespace kq::vo {
class VObject;
}

namespace game::vn::screen {

// The level map: every level as a button with the grade won on it; a click starts a level.
class Map : public ::game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/map/map.xml";
    static constexpr int32_t WAVE_EVENT = 90;

    explicit Map(std::string fileName = FILE);
    ~Map() override = default;

    // Leaves `from` for the level map: back to a map already on the stack, else every screen
    // closes and a new main menu opens a new map over itself.
    static void backToMap(kq::screen::Screen& from);
    // The back keys (Escape, Backspace) of a shown screen on the way from the map to a night
    // (the shop, the style choice): taken, and their release leaves `from` for the map with a
    // click, as its map button does. False for any other event.
    static bool backKeyToMap(kq::screen::Screen& from, const std::shared_ptr<kq::event::Event>& event);

    using MenuScreen::init;
    void init() override;
    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // The level about to be played: "play"/"level", and (below the ship levels) the highest
    // open level.
    virtual void updateStorageData(int32_t n);
    // Puts the three waves back and runs their cycle once; its end restarts it.
    virtual void animate_waves();

    bool isMountainOpened() const { return levelsOnMountainOpened; }
    bool isInfoShown() const { return showInfo; }
    const std::shared_ptr<kq::vo::VObject>& getArrow() const { return arrow; }

private:
    void startLevel(int32_t n);
    void showGrade(int32_t level, int32_t grade);
    // Disables the level's button and gives it the "locked" look.
    void lockLevel(int32_t level);
    // Disables the level's button, leaving its look as it is.
    void disableLevel(int32_t level);
    void fadeIn(const std::string& name, int64_t time);
    void shipInfo(bool highlighted);
    void levelHover(int32_t id, bool highlighted);

    std::shared_ptr<kq::vo::VObject> arrow;
    int32_t prevLevelID = 0;
    std::shared_ptr<kq::vo::VObject> w1, w2, w3;
    bool showInfo = false;
    bool shipCondition1 = false;
    bool shipCondition2 = false;
    bool shipCondition3 = false;
    bool shipLevelComplete = true;
    bool levelsOnMountainOpened = false;
};

}  // namespace game::vn::screen
