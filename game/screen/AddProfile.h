#pragma once

#include <memory>

#include "shell/screen/XMLScreen.h"

namespace kq::ivo {
class VOEditBox;
}

namespace game::vn::screen {

// The new-profile dialog ("screen/enter_name.xml"): the name is typed into the text-entry
// field of an edit box that keeps it in "User"/"profile"; its buttons raise 13 (accept)
// and 11 (cancel), which the opener handles. Cancel is possible only when some profile
// exists.
//
// The dialog is never a dead end: while it is on top the name's field is kept open (a press
// elsewhere closes it; the next frame opens it again), so typing always reaches it. Cancel,
// or Escape, closes the dialog when some profile exists and reopens the field when none
// does; accepting an empty name reopens the field. Closing the dialog ends its typing.
class AddProfile : public ::game::screen::XMLScreen {
public:
    static constexpr const char* FILE = "screen/enter_name.xml";
    // Raised by a click on the name's strip.
    static constexpr int32_t EVENT_FIELD = 9999;
    static constexpr int32_t EVENT_ACCEPT = 13;
    static constexpr int32_t EVENT_CANCEL = 11;

    AddProfile();
    ~AddProfile() override = default;

    using XMLScreen::init;
    void init() override;
    using XMLScreen::update;
    void update(int64_t dt) override;
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    void deleteScreen() override;

    // The name's edit box (null when the file has none).
    std::shared_ptr<kq::ivo::VOEditBox> nameBox();

private:
    static bool anyProfile();
    // Opens the name's field when it is closed and this dialog is the top screen.
    void openField();
    void cancel();
};

}  // namespace game::vn::screen
