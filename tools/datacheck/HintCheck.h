#pragma once

#include <string>
#include <vector>

#include "shell/stats/Stats.h"

namespace datacheck {

// The hints a level introduces (its parameter "level.hints", names separated by spaces) set
// against the statistics tree: each must be a trigger of the tree whose name starts with
// "tut" (the statistics manager opens only those as hints), with conditions to wait for.
// Their texts are locale keys, checked by the caller with the level's other keys.
class HintCheck {
public:
    // The names of "level.hints", in order, without empty ones.
    static std::vector<std::string> named(const std::string& hints);
    // One line per named hint the game cannot show.
    static std::vector<std::string> problems(const std::string& hints, const kq::game::stats::StatsPtr& root);
};

}  // namespace datacheck
