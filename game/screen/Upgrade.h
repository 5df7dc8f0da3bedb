#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/screen/XMLScreen.h"
#include "shell/stats/Value.h"

namespace game::vn::screen {

// The upgrade shop between levels. The class-wide part keeps the upgrade bookkeeping: the
// levels owned (profile section "upgrades", key = element name), the levels made available
// (statistics set "stats_upgrade"), the recommended kind and the last level for which the
// shop was completed.
class Upgrade : public ::game::screen::XMLScreen {
public:
    static constexpr const char* FILE = "screen/upgrades/upgrades.xml";
    // What a profile may hold: the level the shop last applied (1..57, "58" past the last) and
    // the steps owned of a kind (far above the steps any kind has); outside is damage, logged
    // and dropped.
    static constexpr int32_t LAST_UPGRADE_LEVEL = 58;
    static constexpr int32_t MOST_UPGRADE_STEPS = 100;
    // The kinds every club starts with, owned at level 1; every other kind starts unowned.
    // The level tool (tools/levels) reads this list for the levels it writes.
    static constexpr std::array<std::string_view, 8> STARTING_KINDS{"cashdesk", "bar",      "line", "xobject",
                                                                    "xobject1", "xobject2", "ahockey", "cafe"};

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

    // The pending offers are queued and ordered at construction.
    Upgrade(std::string fileName, int32_t level);
    ~Upgrade() override = default;

    using XMLScreen::init;
    void init() override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // Escape or Backspace released goes back to the map, as the map button does (and as
    // those keys go back on every other front-end screen).
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;
    // Index of the first queued new service kind (a present), or -1.
    int32_t findOnly() const;
    // A pending kind not yet owned and no decoration: handed over as a present.
    static bool isNewKind(const std::string& name);

    int32_t getLevel() const { return level; }
    int32_t getChecked() const { return checked; }
    bool isPresent() const { return isOnly; }
    // The queued offers' names, in offer order.
    std::vector<std::string> queueNames() const;

private:
    void loadQueue();
    void sortQueue();
    void take(const kq::game::stats::ValuePtr& entry);
    // Fewer than three offers: the `shown` first cards centred where the three stand.
    void centreOffers(int32_t shown);

    std::vector<kq::game::stats::ValuePtr> qUpgrades;
    int32_t checked = 0;
    int32_t level;
    bool isOnly = false;
};

}  // namespace game::vn::screen
