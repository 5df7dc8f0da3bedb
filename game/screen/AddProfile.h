#pragma once

#include "shell/screen/XMLScreen.h"

namespace game::vn::screen {

// The new-profile dialog ("screen/enter_name.xml"): the name is typed into the text-entry
// field of an edit box that keeps it in "User"/"profile"; its buttons raise 13 (accept)
// and 11 (cancel), which the opener handles. Cancel is possible only when some profile
// exists.
class AddProfile : public ::game::screen::XMLScreen {
public:
    static constexpr const char* FILE = "screen/enter_name.xml";

    AddProfile();
    ~AddProfile() override = default;

    using XMLScreen::init;
    void init() override;
};

}  // namespace game::vn::screen
