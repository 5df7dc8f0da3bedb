#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/screen/XMLScreen.h"

namespace kq::game::stats {
class Trigger;
}
namespace kq::vo {
class VOList;
class VObject;
}

namespace game::vn::screen {

// The trophy announcement ("screen/trophy/trophy-hint.xml"), opened over any screen when a
// trophy trigger "awd." + id fires; a click closes it.
class TrophyHint : public ::game::screen::XMLScreen {
public:
    static constexpr const char* FILE = "screen/trophy/trophy-hint.xml";

    explicit TrophyHint(std::string fileName = FILE) : XMLScreen(std::move(fileName)) {}
    ~TrophyHint() override = default;

    // The trophy id in a trigger name "awd." + id; none (logged) when malformed.
    static std::optional<int32_t> trophyId(const std::string& triggerName);
    // The reference definitions of a trophy's picture, sign and text: "id--" + id, "id" + id,
    // "id---" + id.
    static std::string imageName(int32_t id) { return "id--" + std::to_string(id); }
    static std::string signName(int32_t id) { return "id" + std::to_string(id); }
    static std::string textName(int32_t id) { return "id---" + std::to_string(id); }

    using XMLScreen::init;
    void init() override;
    // Shows the trophy of `trigger`; false when its name carries no id.
    virtual bool set_trigger(const std::shared_ptr<kq::game::stats::Trigger>& trigger);
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;

    int32_t getId() const { return id; }

private:
    void clearPane();

    std::shared_ptr<kq::vo::VObject> trophyImage;
    std::shared_ptr<kq::vo::VObject> trophySign;
    std::shared_ptr<kq::vo::VObject> trophyText;
    std::shared_ptr<kq::vo::VOList> trophyPane;
    int32_t id = 0;
};

}  // namespace game::vn::screen
