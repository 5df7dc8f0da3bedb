#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kq::engine {
class DataRes;
}

namespace game::vn::screen {

// Client templates that hold a client: a record of class "client" among the template's own
// records or those of the definitions its clients build by name ("M1-W", "M1-bar-A", ...).
// Such a client builds its poses, and so another client, without end; the play screen
// refuses the level before any client is made, and the data check reports the same lines.
class ClientTemplateCheck {
public:
    // Records looked at per template, far above the packaged ones.
    static constexpr std::size_t MAX_RECORDS = 100'000;
    // One line per template that holds a client, naming the definition it is found in.
    static std::vector<std::string> problems(const kq::engine::DataRes& res);
};

}  // namespace game::vn::screen
