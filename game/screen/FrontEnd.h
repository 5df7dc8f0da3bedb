#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::event {
class KQEvent;
}
namespace kq::screen {
class Screen;
}

namespace game::vn::screen {

// Small look-ups the club's front-end screens share: texts, locale keys, visibility and the
// screen an event comes from. Each does nothing when the element is missing or of another
// kind, so a description file without it only loses that part.
class FrontEnd {
public:
    // The locale string or text `name` takes the key `key`.
    static void setKey(kq::screen::Screen& screen, const std::string& name, const std::string& key);
    // The text object `name` shows `text`.
    static void setText(kq::screen::Screen& screen, const std::string& name, const std::string& text);
    // The locale string `name` is formatted with `params`.
    static void setParams(kq::screen::Screen& screen, const std::string& name, const std::vector<std::string>& params);
    static void setVisible(kq::screen::Screen& screen, const std::string& name, bool visible);
    // The screen holding the event's source (a visual object), or the source itself when it
    // is a screen; null otherwise.
    static std::shared_ptr<kq::screen::Screen> sourceScreen(const std::shared_ptr<kq::event::KQEvent>& event);
};

}  // namespace game::vn::screen
