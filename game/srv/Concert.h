#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/MusicStyles.h"
#include "game/vo/Service.h"

namespace game::vn::srv {

// The concert stage: shows the stage and the animations of the music style picked for the
// level (the statistic "cur_style"), and lets clicks on the darts balloon through on levels
// where the darts stand behind the stage. The parts of the other styles are not built (nor
// their pictures loaded) until their style is shown.
class Concert : public vo::Service {
public:
    // Style number = index + 1.
    static constexpr const auto& style = MusicStyles::NAMES;

    Concert() = default;
    ~Concert() override = default;

    // The parts of the style `name`: its stage and its three animations.
    static std::array<std::string, 4> partsOf(std::string_view name);

    // Shows the parts of the current style (building those missing from the definition
    // name-level), hides those of the others.
    virtual void set_style();
    // The shown style index (0..2).
    static int32_t styleIndex();

    using vo::Service::init;
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    void init(const std::string& ref) override;
    bool dispatch(const std::shared_ptr<kq::event::Event>& e) override;
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;
};

}  // namespace game::vn::srv
