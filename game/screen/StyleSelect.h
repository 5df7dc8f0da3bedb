#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/screen/MenuScreen.h"
#include "shell/stats/Stats.h"

namespace kq::ivo {
class IVObject;
}

namespace game::vn::screen {

// The music-style choice before a concert level ("screen/styleselect/styleselect.xml"),
// with the switches of the automatic cash machine and the tips boy when the club has them.
class StyleSelect : public ::game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/styleselect/styleselect.xml";

    explicit StyleSelect(std::string fileName = FILE);
    ~StyleSelect() override = default;

    // The style chosen: 1 relax, 2 rock, 3 country.
    static int32_t getStyle();

    using MenuScreen::init;
    void init() override;
    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
    // Selects style n (1..3) without the sound of a choice.
    virtual void set_style_selection(int32_t n);

    bool playsSound() const { return play_snd; }

private:
    void addSwitch(const std::string& ref, const std::string& box, const std::string& section);

    kq::game::stats::StatsPtr stats;
    std::vector<std::shared_ptr<kq::ivo::IVObject>> style_button;
    bool play_snd = true;
};

}  // namespace game::vn::screen
