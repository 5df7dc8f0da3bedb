/*
 * Judges a list of played nights against 20 trophies, giving for each whether it can be won, the
 * replays needed and a short explanation. Sums that replays can raise go through counted, while
 * tallies of new nights go through firstPass. The nights must come in playing order, because the
 * run of masters and the upgrade queue depend on what came before. The trophy for winning all the
 * others is built from the finished results, so it has to come after them.
 */
#include "tools/datacheck/WholeGame.h"

#include <algorithm>
#include <functional>

namespace datacheck {
namespace {

using Night = WholeGame::Night;
using Trophy = WholeGame::Trophy;

// The three level ranges do not overlap and cover 1 to 57; their sizes, 46, 8 and 3, are the
// targets of trophies 22, 23 and 24.
bool basic(int32_t n) { return n >= 1 && n <= 46; }
bool mountain(int32_t n) { return n >= 47 && n <= 54; }
bool ship(int32_t n) { return n >= 55 && n <= 57; }

// A count that replays add to: the first pass, then the night that gives most, again and again.
Trophy counted(int32_t id, const std::string& what, int64_t target, const std::vector<Night>& nights,
               const std::function<int64_t(const Night&)>& gives) {
    Trophy t{id, what, false, 0, ""};
    int64_t first = 0;
    const Night* best = nullptr;
    for (const auto& n : nights) {
        first += gives(n);
        // Only a night that gives something can become the best, which keeps the division below
        // away from zero. On a tie the earlier night stays.
        if (gives(n) > 0 && (!best || gives(n) > gives(*best))) best = &n;
    }
    if (first >= target) {
        t.reached = true;
        return t;
    }
    if (!best) {
        t.how = "no night gives any";
        return t;
    }
    t.reached = true;
    // Rounds up, since a part of a night cannot be replayed: with 650 of 700 after the first pass
    // and a best night of 20, (50 + 19) / 20 gives 3 replays.
    t.replays = static_cast<int32_t>((target - first + gives(*best) - 1) / gives(*best));
    t.how = "replaying level " + std::to_string(best->level);
    return t;
}

// A count of nights won for the first time: replays add nothing.
Trophy firstPass(int32_t id, const std::string& what, int32_t target, int32_t got, const std::string& missing) {
    Trophy t{id, what, got >= target, 0, ""};
    // The explanation is filled only on a miss, and the caller's text follows the numbers
    // directly, as in "44 of 46 beach nights won".
    if (!t.reached) t.how = std::to_string(got) + " of " + std::to_string(target) + missing;
    return t;
}

}  // namespace

std::vector<Trophy> WholeGame::play(const std::vector<Night>& nights) {
    std::vector<Trophy> out;
    auto won = [](const Night& n) { return n.grade > 0; };
    auto countIf = [&nights](const std::function<bool(const Night&)>& f) {
        return static_cast<int32_t>(std::count_if(nights.begin(), nights.end(), f));
    };

    const bool firstWon = std::any_of(nights.begin(), nights.end(), [&](const Night& n) { return n.level == 1 && won(n); });
    out.push_back(firstPass(12, "win the first night", 1, firstWon ? 1 : 0, ": the first night is not won"));
    out.push_back(counted(13, "rent out 700 items", 700, nights, [](const Night& n) { return n.items; }));
    out.push_back(counted(14, "serve 1000 cocktails", 1000, nights, [](const Night& n) { return n.cocktails; }));
    int32_t row = 0, longest = 0;
    for (const auto& n : nights) {
        // Any grade below master restarts the run: grades 3, 3, 2, 3 give a longest run of 2.
        row = n.grade == 3 ? row + 1 : 0;
        longest = std::max(longest, row);
    }
    out.push_back(firstPass(15, "master 10 new nights in a row", 10, longest, " masters in a row at most"));
    {
        // Any night left to itself is lost.
        Trophy t{21, "lose a night", !nights.empty(), nights.empty() ? 0 : 1, "a night played without a click"};
        out.push_back(t);
    }
    out.push_back(firstPass(22, "win the 46 beach nights", 46, countIf([&](const Night& n) { return basic(n.level) && won(n); }),
                            " beach nights won"));
    out.push_back(firstPass(23, "win the 8 mountain nights", 8,
                            countIf([&](const Night& n) { return mountain(n.level) && won(n); }), " mountain nights won"));
    out.push_back(firstPass(24, "win the 3 ship nights", 3, countIf([&](const Night& n) { return ship(n.level) && won(n); }),
                            " ship nights won"));
    // Guests of a lost night count for nothing, so such a night is never picked for replaying
    // either. The other sums take lost nights as well.
    out.push_back(counted(25, "serve 6000 guests", 6000, nights, [](const Night& n) { return n.grade > 0 ? n.served : 0; }));
    // The target is in seconds: 10 hours of 3600.
    out.push_back(counted(31, "play for 10 hours", 36000, nights, [](const Night& n) { return n.seconds; }));
    out.push_back(counted(32, "click 30000 times", 30000, nights, [](const Night& n) { return n.clicks; }));
    out.push_back(firstPass(33, "expert or better on 23 new nights", 23, countIf([](const Night& n) { return n.grade >= 2; }),
                            " nights at expert or better"));
    {
        // The map keeps each night's best grade: a night mastered on a replay counts.
        Trophy t = firstPass(34, "master all 57 nights", 57,
                             countIf([](const Night& n) { return n.grade == 3 || n.masteredOnReplay; }),
                             " nights at master");
        for (const auto& n : nights) {
            // Names just the first night that stands in the way, then stops.
            if (!t.reached && n.grade < 3 && !n.masteredOnReplay) {
                t.how += "; level " + std::to_string(n.level) + " is not mastered";
                break;
            }
        }
        if (t.reached) {
            // Each night below master costs one replay; those mastered in the first pass cost
            // none.
            t.replays = countIf([](const Night& n) { return n.grade < 3 && n.masteredOnReplay; });
            if (t.replays > 0) t.how = "replaying the nights below master at the master pace";
        }
        out.push_back(t);
    }
    {
        // The shop opens before levels 2 to 54 and sells one step of what the won nights offered.
        int32_t pending = 0, bought = 0;
        for (const auto& n : nights) {
            // The purchase comes before this night's offers are added, because the shop opens
            // ahead of the level. Three steps offered by level 1 are thus bought before levels 2,
            // 3 and 4. Levels 2 to 54 give 53 openings for 51 upgrades, so a full pass can afford
            // two with an empty queue.
            if (n.level >= 2 && n.level <= 54 && pending > 0) {
                --pending;
                ++bought;
            }
            if (won(n)) pending += n.offers;
        }
        out.push_back(firstPass(35, "buy all 51 upgrades", 51, bought, " upgrades bought"));
    }
    out.push_back(counted(41, "collect 30000 in tips", 30000, nights, [](const Night& n) { return n.tips; }));
    out.push_back(counted(42, "a total score of 1000000", 1000000, nights, [](const Night& n) { return n.score; }));
    {
        // Each won concert night counts for the style it was played in: the first pass shares
        // them out, a replay adds one.
        const int32_t concerts = countIf([&](const Night& n) { return n.concert && won(n); });
        int32_t id = 43;
        for (const char* style : {"pop", "rock", "country"}) {
            // One won concert night is enough to make all three styles reachable, since it can be
            // replayed in each. The ids run 43, 44, 45 in the order of the list.
            Trophy t{id++, std::string("win 40 nights with ") + style, concerts > 0, 0, ""};
            // The division drops the remainder: 50 won concerts count as 16 for each style,
            // leaving 24 replays apiece.
            const int32_t first = concerts / 3;
            if (concerts == 0) {
                t.how = "no concert night is won";
            } else if (first < 40) {
                t.replays = 40 - first;
                t.how = "replaying a concert night in " + std::string(style);
            }
            out.push_back(t);
        }
    }
    {
        Trophy all{11, "win all the other trophies", true, 0, ""};
        for (const auto& t : out) {
            all.reached = all.reached && t.reached;
            // Replays are added trophy by trophy, so a replay that would help two trophies is
            // counted for both.
            all.replays += t.replays;
            if (!t.reached) all.how += (all.how.empty() ? "not reachable: " : ", ") + std::to_string(t.id);
        }
        out.push_back(all);
    }
    // Trophy 11 was added last because it needs the others; sorting by id moves it to the front.
    std::sort(out.begin(), out.end(), [](const Trophy& a, const Trophy& b) { return a.id < b.id; });
    return out;
}

}  // namespace datacheck
