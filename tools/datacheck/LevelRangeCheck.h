#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "game/screen/LevelLimits.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace datacheck {

// The level's figures against the ranges the game plays with (the game refuses such a level
// at its start), and two services standing on one cell. Kept in a header of its own so
// that checks added beside it touch DataCheck.cpp in one line each.
class LevelRangeCheck {
public:
    static std::vector<std::string> problems(const kq::xml::Attributes& params, kq::engine::DataRes& res,
                                             game::vn::vo::Scene& scene) {
        auto out = game::vn::screen::LevelLimits::checkLevel(params, res, scene);
        std::map<std::pair<int32_t, int32_t>, std::string> taken;
        for (const auto& s : scene.getServices()) {
            if (!s) continue;
            const std::pair<int32_t, int32_t> at{static_cast<int32_t>(s->cell().x), static_cast<int32_t>(s->cell().y)};
            const auto [it, fresh] = taken.emplace(at, s->getName());
            if (!fresh) {
                out.push_back("services " + it->second + " and " + s->getName() + " stand on one cell (" +
                              std::to_string(at.first) + ", " + std::to_string(at.second) + ")");
            }
        }
        return out;
    }
};

}  // namespace datacheck
