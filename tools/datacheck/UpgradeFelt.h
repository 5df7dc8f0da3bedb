#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datacheck {

class DataCheck;

// Whether a player feels an upgrade step: the first level after the shop offers it that has
// the kind on its floor is played by the paced quick player on the same repeatable nights
// (seeds 1..N) twice, with the club as owned and with that one kind a level lower. A step is
// felt when the nights with it earn more on average, by at least kMinGain, or serve more
// guests; a step to a kind's first level (a new kind) is a new service, not compared.
class UpgradeFelt {
public:
    static constexpr double kMinGain = 0.02;

    struct Step {
        std::string kind;
        int32_t level = 0;      // the level the step reaches
        int32_t offeredAt = 0;  // the level whose win offers it
        int32_t playedAt = 0;   // the level it is felt on (0: no later level has the kind)
        double scoreWith = 0, scoreWithout = 0;
        double servedWith = 0, servedWithout = 0;
        int32_t nightsBetter = 0, nights = 0;
        bool felt() const;
    };

    // The steps the levels' "upgrades" offer from a kind's level 2 on, each with the level it is
    // played on.
    static std::vector<Step> steps(const std::filesystem::path& dataRoot);

    // Plays every step at `paceMs` over `nights` nights: the figures, and a problem for every
    // step that is not felt.
    static std::vector<std::string> check(DataCheck& check, const std::filesystem::path& dataRoot, int32_t paceMs,
                                          int32_t nights, std::vector<Step>& figures);

    // One line of a step's figures.
    static std::string describe(const Step& s);
};

}  // namespace datacheck
