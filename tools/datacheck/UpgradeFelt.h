#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datacheck {

class DataCheck;

// Whether a player feels an upgrade step: the first level after the shop offers it that has
// the kind on its floor is played by the paced quick player on the same repeatable nights
// (seeds 1..N) twice, with the club as owned and with that one kind a level lower. The two
// nights of a seed start alike but part once the clubs differ (the player's clicks, not the
// services, set a paced night's pace), so a night's difference is noisy: a step is felt when
// its gain is shown beyond that noise, the one-sided 95 % bound of the nights' mean difference
// above zero, in money (and at least kMinGain of it on average), in guests served, in guests
// lost or in the leaving guests' mood the results' bars show (by at least kMinMood on average). A step left open after N nights gets N more. A step the paced
// player does not feel is played again by the quick player, who keeps up with the club: a gain
// that shows only on a crowded floor (a place more, a quicker service) shows there. A step to a kind's first level (a new
// kind) is a new service, not compared. A step listed as a look (tools/levels/looks.tsv beside
// the data folder: "kind:level", a tab, what the step gives) gives nothing a night can measure,
// only a new picture: it is not played, and its line says so. The nights are played side by side in child processes
// (the engine's registries are one per process), as many as the process may use cores.
class UpgradeFelt {
public:
    static constexpr double kMinGain = 0.02;
    static constexpr double kMinMood = 0.1;
    static constexpr int32_t kDefaultNights = 16;

    // The mean of paired differences and its one-sided 95 % lower bound (Student's t).
    struct Gain {
        double mean = 0, low = 0;
        bool shown() const { return low > 0; }
    };
    static Gain gain(const std::vector<double>& differences);

    struct Step {
        std::string kind;
        int32_t level = 0;      // the level the step reaches
        int32_t offeredAt = 0;  // the level whose win offers it
        int32_t playedAt = 0;   // the level it is felt on (0: no later level has the kind)
        int32_t paceMs = 0;     // the pace of the nights the figures are from (0: the quick player)
        double scoreWith = 0, scoreWithout = 0;
        double servedWith = 0, servedWithout = 0;
        double lostWith = 0, lostWithout = 0;
        double moodWith = 0, moodWithout = 0;
        int32_t nightsBetter = 0, nights = 0;
        std::string look;  // what a look step gives (empty: a step that must be felt)
        Gain money, served, lost, mood;  // lost: guests lost without the step less those with it
        bool felt() const;
        // Whether more nights could still show it: the money's mean is up, but not beyond the noise.
        bool open() const;
    };

    // The steps the levels' "upgrades" offer from a kind's level 2 on, each with the level it is
    // played on.
    static std::vector<Step> steps(const std::filesystem::path& dataRoot);

    // Plays every step at `paceMs` over `nights` nights (twice that for a step left open) in up
    // to `workers` processes (0: the cores this process may use): the figures, and a problem for
    // every step that is not felt. A non-empty `only` ("kind" or "kind:level" items) plays just
    // the steps it names.
    static std::vector<std::string> check(DataCheck& check, const std::filesystem::path& dataRoot, int32_t paceMs,
                                          int32_t nights, std::vector<Step>& figures, int32_t workers = 0,
                                          const std::vector<std::string>& only = {});

    // The look steps of a list (kind:level -> what it gives): lines "kind:level", a tab and the
    // text, "#" comments; a missing file lists none. At most kMaxLooks lines of a file of at
    // most 64 KB; `problems` gets a line for anything else.
    static constexpr std::size_t kMaxLooks = 200;
    static std::map<std::string, std::string> looks(const std::filesystem::path& file, std::vector<std::string>& problems);
    // The look list of the data folder `dataRoot`: tools/levels/looks.tsv in the folder above
    // it, the same file from any working directory ("." and "data/" name their folder too).
    static std::filesystem::path lookList(const std::filesystem::path& dataRoot);

    // One line of a step's figures.
    static std::string describe(const Step& s);
};

}  // namespace datacheck
