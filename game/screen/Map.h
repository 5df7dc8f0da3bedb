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
    // The most the profile's "map.levels.opened" can be: level 57 won opens "58", every level.
    static constexpr int32_t LAST_OPENED = 58;
    // A level's grade in the profile: 0 (not won) to 3 (master).
    static constexpr int32_t BEST_GRADE = 3;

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
    // Notes where the pointer is (the info buttons ask), then the menu's dispatch.
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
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
    // What an info button ("?") of the map has shown: its panel opens while the pointer is on
    // the button and with a click on it, and stays until the pointer leaves or the next click.
    struct InfoShown {
        bool open = false;
        bool clicked = false;          // opened or kept open by a click
        bool closedByClick = false;    // closed by a click, until the pointer leaves
    };
    // Whether the pointer was last seen on that interactive object.
    bool pointerOn(const std::shared_ptr<kq::vo::VObject>& vo) const;
    // The event of an info button: whether its panel is to show now.
    bool infoWanted(const std::shared_ptr<kq::event::KQEvent>& event, InfoShown& info) const;
    void shipInfo(bool show);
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
    InfoShown shipShown, mountainShown;
    // The last place the pointer was seen at, if any.
    bool pointerSeen = false;
    int32_t pointerX = 0, pointerY = 0;
};

}  // namespace game::vn::screen
