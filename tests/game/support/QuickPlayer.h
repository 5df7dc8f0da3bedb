#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/vo/Scene.h"

namespace game::vn::test {

// The scripted player of the level runs: at each look at the floor every waiting client is
// sent where it wishes to go (when that service has a free place), every paying one is
// clicked and every bill picked up, as a quick player would. Its clicks are counted by what
// they were for: "pay", the service's name, "cash bill" or "tips bill".
class QuickPlayer {
public:
    void look(const std::shared_ptr<vo::Scene>& scene);

    std::map<std::string, int32_t> clicks;
};

}  // namespace game::vn::test
