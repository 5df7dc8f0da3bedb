#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/MenuScreen.h"

namespace kq::vo {
class VOAnimation;
class VObject;
}

namespace game::vn::screen {

// The illustrated rules ("screen/howtoplay/howtoplay.xml"): six pages, one frame of the
// animation "screens" and one text ("text" + page) each; left and right wrap around.
class Howtoplay : public ::game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/howtoplay/howtoplay.xml";
    static constexpr int32_t EVENT = 1500;
    static constexpr int32_t EVENT_LEFT = 1501;
    static constexpr int32_t EVENT_RIGHT = 1502;
    static constexpr int32_t PAGES = 6;

    explicit Howtoplay(std::string fileName = FILE) : MenuScreen(std::move(fileName)) {}
    ~Howtoplay() override = default;

    using MenuScreen::init;
    void init() override;
    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // Shows page i; above the last page comes the first, below the first the last.
    virtual void setIndex(int32_t i);
    int32_t getIndex() const { return index; }
    const std::shared_ptr<kq::vo::VObject>& getText() const { return text; }

private:
    int32_t index = 0;
    std::shared_ptr<kq::vo::VOAnimation> screens;
    std::shared_ptr<kq::vo::VObject> buttonLeft;
    std::shared_ptr<kq::vo::VObject> buttonRight;
    std::shared_ptr<kq::vo::VObject> text;
};

}  // namespace game::vn::screen
