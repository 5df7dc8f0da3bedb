#include "game/screen/Upgrade.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/engine/Storage.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "game/stats/StatsManager.h"

namespace game::vn::screen {

using kq::core::Log;
using kq::engine::Storage;
using kq::util::Ascii;
using ::game::vn::stats::StatsManager;

namespace {

constexpr const char* UPGRADE_SET = "stats_upgrade";

// The kinds every club starts with, owned at level 1.
constexpr std::array<std::string_view, 8> STARTING_KINDS{"cashdesk", "bar",      "line", "xobject",
                                                         "xobject1", "xobject2", "ahockey", "cafe"};

void dumpUpgrades() {
    if (const auto set = StatsManager::getStats(UPGRADE_SET)) {
        set->dump(false);
    }
}

}  // namespace

void Upgrade::AddUpgrades(const std::vector<std::string>& list) {
    dumpUpgrades();
    for (const auto& item : list) {
        if (item.empty()) {
            continue;
        }
        const auto colon = item.find(':');
        if (colon == std::string::npos) {
            Log::warning("upgrade item without a colon: " + item);
            continue;
        }
        const std::string name = item.substr(0, colon);
        const std::string value = item.substr(colon + 1);
        if (Ascii::equalsIgnoreCase(value, "r")) {
            Storage::set("service", "recommended", name);
            continue;
        }
        const auto level = kq::util::Numbers::tryParseFloat(value);
        if (!level) {
            Log::warning("upgrade item with a value that is not a number: " + item);
            continue;
        }
        StatsManager::set(UPGRADE_SET, name, *level);
    }
    dumpUpgrades();
}

bool Upgrade::IsUpgradesApply(int32_t n) {
    if (n >= 55) {
        return true;
    }
    return Storage::get("upgradesapply", "level", int32_t{1}) >= n;
}

int32_t Upgrade::getCurrentUpgrade(const std::string& name) {
    int32_t def = 0;
    for (const auto kind : STARTING_KINDS) {
        if (Ascii::equalsIgnoreCase(kind, name)) {
            def = 1;
        }
    }
    return Storage::get("upgrades", name, def);
}

bool Upgrade::isUpgradesThere() {
    const auto set = StatsManager::getStats(UPGRADE_SET);
    if (!set) {
        return false;
    }
    for (const auto& v : set->getValues()) {
        if (v->value > static_cast<float>(getCurrentUpgrade(v->getName()))) {
            return true;
        }
    }
    return false;
}

Upgrade::Upgrade(std::string fileName, int32_t level) : XMLScreen(std::move(fileName)), level(level) {}

}  // namespace game::vn::screen
