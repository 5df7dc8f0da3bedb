#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game::vn {

// The music styles a night is played in, in the order the style selection numbers them (1, 2,
// 3). The game tracks ("music.game.<name>01"), the concert's stage parts ("stage-<name>") and
// the statistics per style ("levels_completed_<name>") are named after them; the data check
// asks for each.
struct MusicStyles {
    static constexpr std::array<std::string_view, 3> NAMES{"pop", "rock", "country"};

    // The name of style number `number` (1-based); empty outside 1..3.
    static std::string name(int32_t number) {
        return number >= 1 && number <= static_cast<int32_t>(NAMES.size())
                   ? std::string(NAMES[static_cast<std::size_t>(number - 1)])
                   : std::string();
    }
};

}  // namespace game::vn
