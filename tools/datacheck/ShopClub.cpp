/*
 * Replays the nights and shops before a level to find what the club owns by then. Each night's
 * offers are read from its level file and recorded by won(); shop() then orders what is still
 * pending and picks one card, and buy() raises that kind by one level. The three share the maps of
 * available and owned levels and the recommended kind, so the calls must follow the order of the
 * nights, as before() makes them.
 */
#include "tools/datacheck/ShopClub.h"

// The upgrade screen's header names the shell's game::screen, which the club's own
// game::vn::game namespace would hide: it comes first.
#include "game/screen/Upgrade.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "game/vo/Service.h"
#include "tools/datacheck/RecordLookup.h"

namespace datacheck {

int32_t ShopClub::ownedOf(const std::string& kind) const {
    // A bought level comes before the default, which is 1 for a starting kind and 0 for the
    // others. The map is searched by exact spelling, the starting kinds without regard to case.
    if (const auto at = owned.find(kind); at != owned.end()) return at->second;
    for (const auto k : game::vn::screen::Upgrade::STARTING_KINDS) {
        if (kq::util::Ascii::equalsIgnoreCase(k, kind)) return 1;
    }
    return 0;
}

void ShopClub::won(const std::vector<std::string>& items) {
    for (const auto& item : items) {
        const auto colon = item.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        const std::string kind = item.substr(0, colon);
        const std::string value = item.substr(colon + 1);
        if (kq::util::Ascii::equalsIgnoreCase(value, "r")) {
            recommended = kind;
        } else if (const auto level = kq::util::Numbers::tryParseFloat(value)) {
            // A later night's level replaces the earlier one, it is not added to it. A value that
            // is neither "r" nor a number is passed over.
            available[kind] = *level;
        }
    }
}

ShopClub::Shop ShopClub::shop() const {
    struct Offer {
        std::string kind;
        float pending;
    };
    std::vector<Offer> queue;
    for (const auto& [kind, level] : available) {
        if (level > static_cast<float>(ownedOf(kind))) queue.push_back({kind, level - static_cast<float>(ownedOf(kind))});
    }
    const auto isRecommended = [this](const Offer& o) {
        return !recommended.empty() && kq::util::Ascii::equalsIgnoreCase(o.kind, recommended);
    };
    // The screen's own exchange sort, so that ties fall as they fall there.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (std::size_t j = i + 1; j < queue.size(); ++j) {
            // This exchange is not stable: a, b and c with 1, 1 and 2 pending end as c, b, a,
            // where a stable sort would give c, a, b. A recommended offer, once in place i, is not
            // moved again.
            if (!isRecommended(queue[i]) && (isRecommended(queue[j]) || queue[j].pending > queue[i].pending)) {
                std::swap(queue[i], queue[j]);
            }
        }
    }
    Shop out;
    for (const auto& o : queue) out.offers.push_back(o.kind);
    for (std::size_t i = 0; i < queue.size() && out.taken < 0; ++i) {
        // The first kind not owned that is no decor is taken ahead of the cards before it; failing
        // that, the first card.
        if (ownedOf(queue[i].kind) == 0 && !game::vn::vo::Service::isDecor(queue[i].kind)) {
            out.taken = static_cast<int32_t>(i);
        }
    }
    if (out.taken < 0 && !queue.empty()) out.taken = 0;
    return out;
}

std::string ShopClub::buy() {
    const Shop s = shop();
    if (s.taken < 0) return {};
    const std::string kind = s.offers[static_cast<std::size_t>(s.taken)];
    // One purchase is one step: with level 3 available and 1 owned, the kind goes to 2 and stays
    // on offer with 1 pending.
    const int32_t level = ownedOf(kind) + 1;
    owned[kind] = level;
    // The woofer's other pieces grow with it.
    if (kind == "woofer") {
        for (const char* piece : {"woofer-right", "woofer-s", "woofer-s-right"}) owned[piece] = ownedOf(piece) + 1;
    }
    // A recommendation lasts until the next purchase, whichever kind was bought.
    recommended.clear();
    return kind;
}

std::vector<std::string> ShopClub::offersOf(const std::filesystem::path& dataRoot, int32_t n) {
    // The parameter is read from the text: the shared definitions the file includes are not
    // needed for it.
    static const std::regex offersParam("<param[^>]*\\supgrades=\"([^\"]*)\"");
    std::ifstream in(dataRoot / "screen" / "game" / ("level." + std::to_string(n) + ".xml"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    std::smatch m;
    // A file that cannot be read leaves an empty text, which ends here as a night without offers.
    if (!std::regex_search(body, m, offersParam)) return {};
    return RecordLookup::words(m[1].str());
}

ShopClub ShopClub::before(const std::filesystem::path& dataRoot, int32_t n) {
    ShopClub club;
    for (int32_t i = 1; i < n; ++i) {
        club.won(offersOf(dataRoot, i));
        // The shop after night i is the one before level i + 1. For n = 3 the club wins night 1,
        // buys, wins night 2 and buys again; after night 54 nothing more is bought.
        if (i + 1 <= kLastShop) club.buy();
    }
    return club;
}

}  // namespace datacheck
