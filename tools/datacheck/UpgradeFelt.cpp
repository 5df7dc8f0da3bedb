#include "tools/datacheck/UpgradeFelt.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "game/screen/Upgrade.h"
#include "tools/datacheck/DataCheck.h"

namespace datacheck {

namespace {

std::string upgradeLevelText(const std::filesystem::path& dataRoot, int32_t n) {
    std::ifstream in(dataRoot / "screen" / "game" / ("level." + std::to_string(n) + ".xml"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether level text `body` has the kind on its floor (the presents come with the cash desk,
// which every level has).
bool floorHasKind(const std::string& body, const std::string& kind) {
    const std::string element = kind == "present-pane" ? "cashdesk" : kind;
    return body.find(" name=\"" + element + "\"") != std::string::npos;
}

}  // namespace

bool UpgradeFelt::Step::felt() const {
    return playedAt > 0 && nights > 0 &&
           (scoreWith >= scoreWithout * (1.0 + kMinGain) || servedWith > servedWithout);
}

std::vector<UpgradeFelt::Step> UpgradeFelt::steps(const std::filesystem::path& dataRoot) {
    static const std::regex offersParam("<param[^>]*\\supgrades=\"([^\"]*)\"");
    static const std::regex item("([a-z0-9-]+):([0-9]+)");
    std::vector<Step> out;
    std::vector<std::string> bodies(58);
    for (int32_t n = 1; n <= 57; ++n) bodies[static_cast<std::size_t>(n)] = upgradeLevelText(dataRoot, n);
    for (int32_t n = 1; n <= 57; ++n) {
        std::smatch m;
        const std::string& body = bodies[static_cast<std::size_t>(n)];
        if (!std::regex_search(body, m, offersParam)) continue;
        const std::string offers = m[1].str();
        for (std::sregex_iterator it(offers.begin(), offers.end(), item), end; it != end; ++it) {
            Step s;
            s.kind = (*it)[1].str();
            s.level = std::stoi((*it)[2].str());
            s.offeredAt = n;
            if (s.level < 2) continue;
            for (int32_t later = n + 1; later <= 57 && s.playedAt == 0; ++later) {
                if (floorHasKind(bodies[static_cast<std::size_t>(later)], s.kind)) s.playedAt = later;
            }
            out.push_back(s);
        }
    }
    return out;
}

std::vector<std::string> UpgradeFelt::check(DataCheck& check, const std::filesystem::path& dataRoot, int32_t paceMs,
                                            int32_t nights, std::vector<Step>& figures) {
    std::vector<std::string> problems;
    figures = steps(dataRoot);
    check.setPace(paceMs);
    for (auto& s : figures) {
        if (s.playedAt == 0) {
            problems.push_back("upgrade step " + s.kind + ":" + std::to_string(s.level) + " (offered after level " +
                               std::to_string(s.offeredAt) + "): no later level has " + s.kind + " on its floor");
            continue;
        }
        const std::string name = "screen/game/level." + std::to_string(s.playedAt) + ".xml";
        // The kind a level lower than the owned club has it (its companions with it).
        const auto owned = DataCheck::ownedBefore(dataRoot, s.playedAt);
        const int32_t have = owned.count(s.kind) ? owned.at(s.kind) : game::vn::screen::Upgrade::getCurrentUpgrade(s.kind);
        std::map<std::string, int32_t> lower{{s.kind, have - 1}};
        if (s.kind == "woofer") {
            for (const char* w : {"woofer-right", "woofer-s", "woofer-s-right"}) lower[w] = have - 1;
        }
        for (int32_t seed = 1; seed <= nights; ++seed) {
            check.setSeed(static_cast<uint64_t>(seed));
            double score[2] = {0, 0};
            for (int32_t variant = 0; variant < 2; ++variant) {
                check.setOwnedInstead(variant == 0 ? std::map<std::string, int32_t>{} : lower);
                // The level file stands the kind's companions (the rental's machine) at the owned
                // level: the lowered night's footprint notes are no problem of the data.
                const auto found = check.check(name);
                if (variant == 0) {
                    for (const auto& p : found) {
                        if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
                    }
                }
                const auto& night = check.night();
                if (night.level != s.playedAt) continue;
                score[variant] = night.score;
                (variant == 0 ? s.scoreWith : s.scoreWithout) += night.score;
                (variant == 0 ? s.servedWith : s.servedWithout) += night.served;
            }
            if (score[0] > score[1]) ++s.nightsBetter;
            ++s.nights;
        }
        if (s.nights > 0) {
            s.scoreWith /= s.nights;
            s.scoreWithout /= s.nights;
            s.servedWith /= s.nights;
            s.servedWithout /= s.nights;
        }
        if (!s.felt()) problems.push_back("upgrade step " + describe(s) + ": not felt");
    }
    check.setOwnedInstead({});
    check.setSeed(0);
    check.setPace(0);
    return problems;
}

std::string UpgradeFelt::describe(const Step& s) {
    char figures[200];
    std::snprintf(figures, sizeof figures, "%.0f against %.0f (%+.1f %%), %.1f guests served against %.1f, better on %d of %d nights",
                  s.scoreWith, s.scoreWithout, s.scoreWithout > 0 ? 100.0 * (s.scoreWith / s.scoreWithout - 1.0) : 0.0,
                  s.servedWith, s.servedWithout, s.nightsBetter, s.nights);
    return s.kind + ":" + std::to_string(s.level) + " (offered after level " + std::to_string(s.offeredAt) +
           ", played on level " + std::to_string(s.playedAt) + "): " + figures;
}

}  // namespace datacheck
