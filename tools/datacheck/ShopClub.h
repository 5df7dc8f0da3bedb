#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datacheck {

// The club a player really owns, night after night: each won night's "upgrades" make steps
// available (a "kind:r" item makes the kind the recommended one), and the shop before levels 2
// to 54 sells one step a night, as the upgrade screen orders its offers (the kinds by name, then
// the recommended kind first and the most pending levels first, by the screen's exchange sort)
// and as a player takes them: the present when a kind not yet owned waits, else the first card.
class ShopClub {
public:
    // The last level whose shop opens before it (the ship's levels have none).
    static constexpr int32_t kLastShop = 54;

    // The shop's pending offers in the order it shows them, and the one it hands over.
    struct Shop {
        std::vector<std::string> offers;
        int32_t taken = -1;  // index into offers; -1 when nothing waits
    };

    // Made available (kind -> level) and owned so far; `owned` lists only what was bought
    // (other kinds keep the game's defaults).
    std::map<std::string, float> available;
    std::map<std::string, int32_t> owned;
    std::string recommended;

    // A won night's "upgrades" items.
    void won(const std::vector<std::string>& items);
    // The shop as it opens now.
    Shop shop() const;
    // The shop's step taken (nothing when nothing waits); answers the kind bought, or "".
    std::string buy();

    // The club owned when level `n` starts, having won every level before it and bought one
    // step before each level the shop opens for; read from the level files below `dataRoot`.
    static ShopClub before(const std::filesystem::path& dataRoot, int32_t n);
    // The "upgrades" items of level `n`'s file (none when it has no such parameter).
    static std::vector<std::string> offersOf(const std::filesystem::path& dataRoot, int32_t n);

private:
    int32_t ownedOf(const std::string& kind) const;
};

}  // namespace datacheck
