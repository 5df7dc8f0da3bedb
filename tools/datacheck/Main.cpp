// datacheck: the data check of the club's files, for a data author.
//
//   datacheck [--data DIR] [-v] [--pace MS] FILE...
//
// FILE is a level or screen file, given as a path (data/screen/game/level.7.xml) or relative
// to the data folder (screen/game/level.7.xml). DIR is the data folder (default: "data" below
// the current folder). Prints every problem, one a line, and the count; exits 1 when there is
// any problem, 2 on a usage error. With -v it also prints what the quick play of each level
// scored. With --pace MS each level is played by a paced quick player instead, one click per
// MS ms of game time (100 to 60000) in the order a person clicks, and -v prints its score,
// grade and clicks; a paced score below the goal is no problem.
//
//   datacheck [--data DIR] --game
//
// plays the whole game: levels 1 to 57 in order, each with the club a player owns having won the
// nights before and bought what they offered, prints a line per night (takings and tips) and
// the trophies the game reaches (in one pass or with replays; a night the quick play does not
// master is replayed at the master pace, 1.3 s a click, on up to three nights); exits 1 when a
// level has problems or a trophy cannot be won with this data.
//
//   datacheck [--data DIR] [-v] --aims [--nights N] FILE...
//
// holds each level's goal, expert and master against the paces they are set for (3 s, 2 s and
// 1.3 s a click): each is a problem when it is missed at its pace on most of N nights (seeds 1
// to N, default 6) or reached on most by the next slower pace (6, 3 and 2 s); -v prints the
// nights' grades.
// With --seed S (1 to 4294967295) every level plays the one night of seed S, every run alike.
//
//   datacheck [--data DIR] --felt [--pace MS] [--nights N] [KIND[:LEVEL]...]
//
// plays every upgrade step from a kind's level 2 on: the first level after the step is offered
// that has the kind, with the step and with the kind a level lower, on the same N nights (seeds
// 1 to N, default 16; N more for a step whose money is up but not beyond the noise) at one click
// per MS (default 1300) ms, the nights side by side on the cores the process may use; prints
// each step's figures with the 95 % bounds of its gains and exits 1 when a step shows no gain in
// money, guests served, guests lost or the guests' mood beyond the nights' noise, at that pace
// or, played again by the quick player, on a crowded floor. Named kinds or steps (bar, bar:3)
// play only those.
#include <filesystem>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/GoalAims.h"
#include "tools/datacheck/UpgradeFelt.h"
#include "tools/datacheck/WholeGame.h"

namespace {

int run(int argc, char** argv) {
    std::filesystem::path data = "data";
    std::vector<std::string> files;
    bool verbose = false;
    int32_t pace = 0;
    bool game = false;
    bool aims = false;
    bool felt = false;
    int32_t nights = 0;
    uint64_t seed = 0;
    // Whole numbers of at most `digits` digits from `low` to `high`: anything else is a typing error.
    const auto whole = [](const std::string& text, std::size_t digits, uint64_t low, uint64_t high, uint64_t& out) {
        if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoull(text);
        return out >= low && out <= high;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--pace" && i + 1 < argc) {
            const std::string ms = argv[++i];
            // Whole milliseconds in a range a person can keep: anything else is a typing error.
            if (ms.empty() || ms.size() > 5 || ms.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(ms) < 100 || std::stoi(ms) > 60000) {
                std::cerr << "datacheck: --pace wants whole milliseconds from 100 to 60000, got \"" << ms << "\"\n";
                return 2;
            }
            pace = std::stoi(ms);
        } else if (arg == "--seed" && i + 1 < argc) {
            if (!whole(argv[++i], 10, 1, 4294967295ull, seed)) {
                std::cerr << "datacheck: --seed wants a whole number from 1 to 4294967295, got \"" << argv[i] << "\"\n";
                return 2;
            }
        } else if (arg == "--nights" && i + 1 < argc) {
            uint64_t n = 0;
            if (!whole(argv[++i], 2, 1, 50, n)) {
                std::cerr << "datacheck: --nights wants a whole number from 1 to 50, got \"" << argv[i] << "\"\n";
                return 2;
            }
            nights = static_cast<int32_t>(n);
        } else if (arg == "--felt") {
            felt = true;
        } else if (arg == "--aims") {
            aims = true;
        } else if (arg == "--game") {
            game = true;
        } else if (arg == "-v") {
            verbose = true;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << "usage: datacheck [--data DIR] [-v] [--pace MS] [--seed S] FILE... | datacheck [--data DIR] --game"
                         " | datacheck [--data DIR] [-v] --aims [--nights N] FILE..."
                         " | datacheck [--data DIR] --felt [--pace MS] [--nights N] [KIND[:LEVEL]...]\n";
            return 0;
        } else {
            files.push_back(arg);
        }
    }
    if (game && std::filesystem::is_directory(data)) {
        datacheck::DataCheck check(data);
        std::vector<std::string> problems = check.setupProblems();
        std::vector<datacheck::WholeGame::Night> nights;
        for (int n = 1; n <= 57; ++n) {
            const auto found = check.check("screen/game/level." + std::to_string(n) + ".xml");
            problems.insert(problems.end(), found.begin(), found.end());
            const auto& night = check.night();
            if (night.level != n) continue;
            for (const auto& note : check.notes()) std::cout << note << "\n";
            std::cout << "night " << n << ": takings " << night.score << ", tips " << night.tips << ", grade "
                      << night.grade << "\n";
            nights.push_back(night);
        }
        // A night the quick play does not master is replayed by a person at the master pace, after
        // the whole pass: a check of its own starts the club's registries anew.
        for (auto& night : nights) {
            for (uint64_t seed = 1; night.grade < 3 && !night.masteredOnReplay && seed <= 3; ++seed) {
                datacheck::DataCheck replay(data);
                replay.setPace(1300);
                replay.setSeed(seed);
                const std::string file = "screen/game/level." + std::to_string(night.level) + ".xml";
                // The first pass has checked the level's files: the replay only plays it.
                replay.check(file);
                if (replay.night().level == night.level && replay.night().grade == 3) {
                    night.masteredOnReplay = true;
                    std::cout << "night " << night.level << ": mastered on a replay at 1300 ms (night " << seed << ")\n";
                }
            }
        }
        bool unreachable = false;
        for (const auto& t : datacheck::WholeGame::play(nights)) {
            std::cout << "trophy " << t.id << " (" << t.what << "): "
                      << (!t.reached       ? "NOT REACHABLE, " + t.how
                          : t.replays == 0 ? std::string("reached")
                                           : "reached with " + std::to_string(t.replays) + " replays" +
                                                 (t.how.empty() ? "" : ", " + t.how))
                      << "\n";
            if (!t.reached) {
                problems.push_back("trophy " + std::to_string(t.id) + " cannot be won: " + t.how);
                unreachable = true;
            }
        }
        for (const auto& p : problems) std::cout << p << "\n";
        std::cout << nights.size() << " nights played, " << problems.size()
                  << (problems.size() == 1 ? " problem" : " problems") << "\n";
        return problems.empty() && !unreachable ? 0 : 1;
    }
    if (felt && std::filesystem::is_directory(data)) {
        datacheck::DataCheck check(data);
        std::vector<std::string> problems = check.setupProblems();
        std::vector<datacheck::UpgradeFelt::Step> steps;
        const auto found = datacheck::UpgradeFelt::check(check, data, pace > 0 ? pace : 1300,
                                                          nights > 0 ? nights : datacheck::UpgradeFelt::kDefaultNights, steps,
                                                          0, files);
        problems.insert(problems.end(), found.begin(), found.end());
        for (const auto& s : steps) std::cout << "step " << datacheck::UpgradeFelt::describe(s) << "\n";
        for (const auto& p : problems) std::cout << p << "\n";
        std::cout << steps.size() << " upgrade steps, " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
                  << "\n";
        return problems.empty() ? 0 : 1;
    }
    if (files.empty() || !std::filesystem::is_directory(data)) {
        std::cerr << "usage: datacheck [--data DIR] [-v] [--pace MS] FILE...  (data folder: " << data.string() << ")\n";
        return 2;
    }
    datacheck::DataCheck check(data);
    check.setPace(pace);
    check.setSeed(seed);
    std::vector<std::string> problems = check.setupProblems();
    for (const auto& f : files) {
        const std::string name = check.relativeName(f);
        if (name.empty()) {
            problems.push_back(f + ": not a file of the data folder " + data.string());
            continue;
        }
        if (aims) {
            std::string summary;
            const auto found =
                datacheck::GoalAims::check(check, name, nights > 0 ? nights : datacheck::GoalAims::kDefaultNights, summary);
            problems.insert(problems.end(), found.begin(), found.end());
            if (verbose) std::cout << summary << "\n";
            continue;
        }
        const auto found = check.check(name);
        problems.insert(problems.end(), found.begin(), found.end());
        if (verbose) {
            for (const auto& n : check.notes()) std::cout << n << "\n";
        }
    }
    for (const auto& p : problems) std::cout << p << "\n";
    std::cout << files.size() << (files.size() == 1 ? " file, " : " files, ") << problems.size()
              << (problems.size() == 1 ? " problem" : " problems") << "\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Each file's check reports what stops it; anything else (the folder itself unreadable,
    // memory) ends the run as a problem, never as an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cout << "datacheck: the check stops: " << e.what() << "\n";
        return 1;
    }
}
