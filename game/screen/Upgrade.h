#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/screen/XMLScreen.h"

namespace game::vn::screen {

// The upgrade shop between levels. The class-wide part keeps the upgrade bookkeeping: the
// levels owned (profile section "upgrades", key = element name), the levels made available
// (statistics set "stats_upgrade"), the recommended kind and the last level for which the
// shop was completed.
class Upgrade : public game::screen::XMLScreen {
public:
    static constexpr const char* FILE = "screen/upgrades/upgrades.xml";

    // A won level's "upgrades" items, each name ":" value: "r" (any case) makes name the
    // recommended kind; any other value is the level now available for name. Items without
    // a colon, and values that are not numbers, are skipped (logged).
    static void AddUpgrades(const std::vector<std::string>& list);
    // The shop was completed for level n (always for the ship levels).
    static bool IsUpgradesApply(int32_t n);
    // The owned level of a kind: the profile value, else 1 for the kinds every club starts
    // with and 0 for the others.
    static int32_t getCurrentUpgrade(const std::string& name);
    // Some kind has an available level above its owned level.
    static bool isUpgradesThere();

    Upgrade(std::string fileName, int32_t level);
    ~Upgrade() override = default;

    int32_t getLevel() const { return level; }

private:
    int32_t level;
};

}  // namespace game::vn::screen
