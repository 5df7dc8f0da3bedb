/*
 * Measures whether an upgrade step makes a night go noticeably better. The steps are read from the
 * level files, and each is played on the next level that has its kind, on the same seeds with the
 * owned club and with the kind one level lower. The nights are shared among child processes that
 * report back as text through pipes. The differences per seed become means with a lower bound, and
 * from these a step is judged felt, worth more nights, or not felt. Steps listed as looks are not
 * played.
 */
#include "tools/datacheck/UpgradeFelt.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "game/screen/Upgrade.h"
#include "tools/datacheck/DataCheck.h"

namespace datacheck {

namespace {

// A level file that cannot be read gives an empty text, which then counts as a level with no
// offers and no kinds on its floor.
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
    // The leading space and the closing quote make the name match whole: "woofer" is not found in
    // a floor that has only "woofer-right".
    return body.find(" name=\"" + element + "\"") != std::string::npos;
}

}  // namespace

// Gives the mean of the paired differences and the lower end of its one-sided 95 % range. For 10,
// 20 and 30 the mean is 20, the standard error sqrt(200 / 2 / 3) = 5.77 and t at 2 degrees of
// freedom 2.920, so low is about 3.1. No values give a Gain as constructed.
UpgradeFelt::Gain UpgradeFelt::gain(const std::vector<double>& d) {
    Gain g;
    const std::size_t n = d.size();
    if (n == 0) return g;
    for (const double x : d) g.mean += x;
    g.mean /= static_cast<double>(n);
    if (n < 2) {
        // One value has no spread to judge by, so a positive mean gets a lower bound of 0; a mean
        // of 0 or less stands as its own bound.
        g.low = g.mean > 0 ? 0 : g.mean;  // one night shows nothing beyond doubt
        return g;
    }
    double square = 0;
    for (const double x : d) square += (x - g.mean) * (x - g.mean);
    // The division by n - 1 gives the sample variance, the one by n turns it into the variance of
    // the mean.
    const double error = std::sqrt(square / static_cast<double>(n - 1) / static_cast<double>(n));
    // One-sided 95 % quantiles of Student's t by degrees of freedom; beyond the table ~1.68.
    static const double t95[] = {0,     6.314, 2.920, 2.353, 2.132, 2.015, 1.943, 1.895, 1.860, 1.833, 1.812,
                                 1.796, 1.782, 1.771, 1.761, 1.753, 1.746, 1.740, 1.734, 1.729, 1.725,
                                 1.721, 1.717, 1.714, 1.711, 1.708, 1.706, 1.703, 1.701, 1.699, 1.697};
    // The table is indexed by the degrees of freedom and reaches 30; its entry 0 is a filler,
    // since at least two values are needed to get here.
    const std::size_t df = n - 1;
    const double t = df < std::size(t95) ? t95[df] : (df < 60 ? 1.68 : 1.66);
    g.low = g.mean - t * error;
    return g;
}

// One of the four figures is enough. Money and mood must also pass a minimum size, since over many
// nights even a tiny difference can stand out from the noise; guests served and lost need only be
// shown. A step that was not played is not felt.
bool UpgradeFelt::Step::felt() const {
    if (playedAt <= 0 || nights <= 0) return false;
    return (money.shown() && scoreWith >= scoreWithout * (1.0 + kMinGain)) || served.shown() || lost.shown() ||
           (mood.shown() && mood.mean >= kMinMood);
}

// Some figure points the right way but the step is not felt yet. More nights narrow the error, so
// such a step is worth a second round, while one with no figure up is left as it is.
bool UpgradeFelt::Step::open() const {
    return !felt() && playedAt > 0 && nights > 0 && (money.mean > 0 || served.mean > 0 || lost.mean > 0 || mood.mean > 0);
}

std::vector<UpgradeFelt::Step> UpgradeFelt::steps(const std::filesystem::path& dataRoot) {
    static const std::regex offersParam("<param[^>]*\\supgrades=\"([^\"]*)\"");
    static const std::regex item("([a-z0-9-]+):([0-9]+)");
    std::vector<Step> out;
    // Indexed by level number, so entry 0 stays empty. All texts are read before the search
    // because each offer looks ahead at the later levels.
    std::vector<std::string> bodies(58);
    for (int32_t n = 1; n <= 57; ++n) bodies[static_cast<std::size_t>(n)] = upgradeLevelText(dataRoot, n);
    for (int32_t n = 1; n <= 57; ++n) {
        std::smatch m;
        const std::string& body = bodies[static_cast<std::size_t>(n)];
        if (!std::regex_search(body, m, offersParam)) continue;
        const std::string offers = m[1].str();
        // Only items with a number after the colon match, so a recommendation such as "kind:r"
        // makes no step.
        for (std::sregex_iterator it(offers.begin(), offers.end(), item), end; it != end; ++it) {
            Step s;
            s.kind = (*it)[1].str();
            s.level = std::stoi((*it)[2].str());
            s.offeredAt = n;
            // Steps start at level 2, where the kind already had a level before; a first level is
            // left out.
            if (s.level < 2) continue;
            // The search starts after the offering level, because a step bought after night n
            // works from n + 1 on. A kind offered after level 4 and standing on levels 3, 6 and 9
            // is played on 6; playedAt stays 0 when no later floor has it.
            for (int32_t later = n + 1; later <= 57 && s.playedAt == 0; ++later) {
                if (floorHasKind(bodies[static_cast<std::size_t>(later)], s.kind)) s.playedAt = later;
            }
            out.push_back(s);
        }
    }
    return out;
}

namespace {

// One night of a step: the seed played with the step and with the kind a level lower.
struct FeltNight {
    std::size_t step = 0;
    int32_t seed = 0;
    bool played = false;
    // Index 0 holds the night with the step, index 1 the night with the kind lowered.
    double score[2] = {0, 0}, served[2] = {0, 0}, lost[2] = {0, 0}, mood[2] = {0, 0};
    std::vector<std::string> problems;
};

FeltNight feltPlayNight(datacheck::DataCheck& check, const UpgradeFelt::Step& s,
                        const std::map<std::string, int32_t>& lower, std::size_t index, int32_t seed) {
    FeltNight out;
    out.step = index;
    out.seed = seed;
    const std::string name = "screen/game/level." + std::to_string(s.playedAt) + ".xml";
    // Both variants play under this one seed, so that their difference comes from the step and not
    // from other guests.
    check.setSeed(static_cast<uint64_t>(seed));
    out.played = true;
    for (int32_t variant = 0; variant < 2; ++variant) {
        // An empty map leaves the owned club as it stands; the lowered one replaces only the kinds
        // it names.
        check.setOwnedInstead(variant == 0 ? std::map<std::string, int32_t>{} : lower);
        // The level file stands the kind's companions (the rental's machine) at the owned
        // level: the lowered night's footprint notes are no problem of the data.
        const auto found = check.check(name);
        if (variant == 0) out.problems = found;
        const auto& night = check.night();
        // The figures count only if the check's last night was on the wanted level. If either
        // variant fails this, the pair is marked unplayed, since a difference needs both.
        if (night.level != s.playedAt) {
            out.played = false;
            continue;
        }
        out.score[variant] = night.score;
        out.served[variant] = night.served;
        out.lost[variant] = night.lost;
        out.mood[variant] = night.mood;
    }
    return out;
}

// A night as one text line (problems on lines of their own before it), and back.
std::string feltWriteNight(const FeltNight& n) {
    std::string out;
    for (auto p : n.problems) {
        // A line break inside a problem would split it into two lines, and the reader could not
        // tell the second one's meaning.
        std::replace(p.begin(), p.end(), '\n', ' ');
        out += "P " + p + "\n";
    }
    char line[240];
    std::snprintf(line, sizeof line, "N %zu %d %d %.0f %.0f %.0f %.0f %.0f %.0f %.6f %.6f\n", n.step, n.seed,
                  n.played ? 1 : 0, n.score[0], n.score[1], n.served[0], n.served[1], n.lost[0], n.lost[1], n.mood[0],
                  n.mood[1]);
    return out + line;
}

void feltReadNights(const std::string& text, std::vector<FeltNight>& out) {
    std::istringstream in(text);
    std::vector<std::string> problems;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("P ", 0) == 0) {
            // Problems wait here until the N line of their night arrives, which is why the writer
            // puts them first.
            problems.push_back(line.substr(2));
        } else if (line.rfind("N ", 0) == 0) {
            FeltNight n;
            int played = 0;
            std::istringstream fields(line.substr(2));
            fields >> n.step >> n.seed >> played >> n.score[0] >> n.score[1] >> n.served[0] >> n.served[1] >> n.lost[0] >>
                n.lost[1] >> n.mood[0] >> n.mood[1];
            // A line with fewer than the eleven expected values is dropped, so an incomplete
            // record does not enter the means as zeros.
            if (!fields) continue;
            n.played = played != 0;
            n.problems = std::move(problems);
            problems.clear();
            out.push_back(std::move(n));
        }
    }
}

// Counts the cores this process may run on, which under an affinity mask can be fewer than the
// machine has. If the mask cannot be read, one worker is used.
int32_t feltUsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Plays the nights `jobs` (step index, seed) in `workers` child processes, each a share of
// them on its own copy of the check; a night a child could not report is missing from the answer.
std::vector<FeltNight> feltPlayNights(datacheck::DataCheck& check, const std::vector<UpgradeFelt::Step>& steps,
                                      const std::vector<std::map<std::string, int32_t>>& lowers,
                                      const std::vector<std::pair<std::size_t, int32_t>>& jobs, int32_t workers,
                                      std::vector<std::string>& problems) {
    std::vector<FeltNight> out;
    const auto playShare = [&](std::size_t first, std::size_t stride, const std::function<void(const FeltNight&)>& take) {
        // Every stride-th job is taken: of 7 jobs for 3 children the first plays 0, 3 and 6, the
        // second 1 and 4, the third 2 and 5. Neighbouring jobs are mostly seeds of one step, so a
        // slow level is spread over the children.
        for (std::size_t j = first; j < jobs.size(); j += stride) {
            const auto [index, seed] = jobs[j];
            take(feltPlayNight(check, steps[index], lowers[index], index, seed));
        }
    };
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(1, workers)), jobs.size());
    // With one worker or one job the nights are played in this process, on the caller's own check;
    // without jobs nothing happens.
    if (count <= 1) {
        playShare(0, 1, [&](const FeltNight& n) { out.push_back(n); });
        return out;
    }
    // Text still buffered at the fork would be copied into each child and could be printed more
    // than once.
    std::cout.flush();
    std::fflush(nullptr);
    std::vector<std::pair<pid_t, int>> children;
    for (std::size_t w = 0; w < count; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            problems.push_back("upgrade steps: no pipe for a night player (" + std::string(std::strerror(errno)) + ")");
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // The child works on its own copy of memory, so changes to the check stay there and
            // its nights reach the parent only through the pipe.
            close(fds[0]);
            playShare(w, count, [&](const FeltNight& n) {
                const std::string text = feltWriteNight(n);
                for (std::size_t done = 0; done < text.size();) {
                    // A write may take only part of the text or be interrupted by a signal, so it
                    // is repeated from where it stopped. Another failure ends the child with a
                    // status the parent reports.
                    const ssize_t wrote = write(fds[1], text.data() + done, text.size() - done);
                    if (wrote < 0 && errno == EINTR) continue;
                    if (wrote <= 0) _exit(3);
                    done += static_cast<std::size_t>(wrote);
                }
            });
            close(fds[1]);
            // _exit leaves without running the destructors and exit handlers the child copied from
            // the parent.
            _exit(0);
        }
        // The parent must let go of the write end, or its read would never see the end of the
        // pipe. Closing it before the next fork also keeps later children from inheriting it.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            // No further children are started, but those already running are still read and waited
            // for below.
            problems.push_back("upgrade steps: no process for a night player (" + std::string(std::strerror(errno)) + ")");
            break;
        }
        children.emplace_back(pid, fds[0]);
    }
    // The children are read one after another; one whose pipe is full waits in its write until its
    // turn. Each pipe is emptied before waitpid, because a child stuck on a full pipe would not
    // exit and the wait would not end.
    for (const auto& [pid, fd] : children) {
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        close(fd);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            problems.push_back("upgrade steps: a night player process failed (status " + std::to_string(status) + ")");
        }
        // The nights a failed child had already written are still used. The answer is ordered by
        // child, not by seed.
        feltReadNights(text, out);
    }
    return out;
}

}  // namespace

// Fills `figures` with the steps and their measured nights and returns the problems found. It
// settles which steps have a look, plays the others at the given pace, then gives those not felt a
// second chance with the quick player.
std::vector<std::string> UpgradeFelt::check(DataCheck& check, const std::filesystem::path& dataRoot, int32_t paceMs,
                                            int32_t nights, std::vector<Step>& figures, int32_t workers,
                                            const std::vector<std::string>& only) {
    std::vector<std::string> problems;
    figures = steps(dataRoot);
    if (!only.empty()) {
        // An entry of `only` may name a kind, which keeps all its steps, or one step as
        // "kind:level".
        std::erase_if(figures, [&](const Step& s) {
            return std::find(only.begin(), only.end(), s.kind) == only.end() &&
                   std::find(only.begin(), only.end(), s.kind + ":" + std::to_string(s.level)) == only.end();
        });
    }
    const auto lookList = looks(UpgradeFelt::lookList(dataRoot), problems);
    for (auto& s : figures) {
        if (const auto at = lookList.find(s.kind + ":" + std::to_string(s.level)); at != lookList.end()) s.look = at->second;
    }
    check.setPace(paceMs);
    // The kind a level lower than the owned club has it (its companions with it), by step.
    std::vector<std::map<std::string, int32_t>> lowers(figures.size());
    std::vector<std::pair<std::size_t, int32_t>> jobs;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const auto& s = figures[i];
        if (!s.look.empty()) continue;
        if (s.playedAt == 0) {
            problems.push_back("upgrade step " + s.kind + ":" + std::to_string(s.level) + " (offered after level " +
                               std::to_string(s.offeredAt) + "): no later level has " + s.kind + " on its floor");
            continue;
        }
        const auto owned = DataCheck::ownedBefore(dataRoot, s.playedAt);
        // A kind the club never bought is not in the map and has the level the game gives it by
        // default.
        const int32_t have = owned.count(s.kind) ? owned.at(s.kind) : game::vn::screen::Upgrade::getCurrentUpgrade(s.kind);
        // The comparison starts from the level owned when the played level begins, not from
        // s.level: with 3 owned there, the second night has 2.
        lowers[i] = {{s.kind, have - 1}};
        if (s.kind == "woofer") {
            for (const char* w : {"woofer-right", "woofer-s", "woofer-s-right"}) lowers[i][w] = have - 1;
        }
        for (int32_t seed = 1; seed <= nights; ++seed) jobs.emplace_back(i, seed);
    }
    const int32_t cores = workers > 0 ? workers : feltUsableCores();
    std::vector<std::vector<FeltNight>> played(figures.size());
    // Adds a round of nights to those already played and works out the figures of the steps anew,
    // so after a second round they cover both.
    const auto settle = [&](const std::vector<FeltNight>& round) {
        for (const auto& n : round) {
            for (const auto& p : n.problems) {
                // The same problem can turn up on many seeds and is said once.
                if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
            }
            // The step index may have come back as text from a child, so it is checked before it
            // is used.
            if (n.played && n.step < played.size()) played[n.step].push_back(n);
        }
        for (std::size_t i = 0; i < figures.size(); ++i) {
            auto& s = figures[i];
            auto& list = played[i];
            if (list.empty()) continue;
            // Sorted by seed, the nights are summed in the same order however many workers played
            // them.
            std::sort(list.begin(), list.end(), [](const FeltNight& a, const FeltNight& b) { return a.seed < b.seed; });
            // The sums start from zero each time because the list still holds the nights of the
            // earlier round.
            s.scoreWith = s.scoreWithout = s.servedWith = s.servedWithout = s.lostWith = s.lostWithout = 0;
            s.moodWith = s.moodWithout = 0;
            s.nightsBetter = 0;
            s.nights = static_cast<int32_t>(list.size());
            std::vector<double> money, served, lost, mood;
            for (const auto& n : list) {
                s.scoreWith += n.score[0];
                s.scoreWithout += n.score[1];
                s.servedWith += n.served[0];
                s.servedWithout += n.served[1];
                s.lostWith += n.lost[0];
                s.lostWithout += n.lost[1];
                s.moodWith += n.mood[0];
                s.moodWithout += n.mood[1];
                if (n.score[0] > n.score[1]) ++s.nightsBetter;
                money.push_back(n.score[0] - n.score[1]);
                served.push_back(n.served[0] - n.served[1]);
                // Taken the other way round than its neighbours, so that a positive value means
                // better here too: fewer guests lost.
                lost.push_back(n.lost[1] - n.lost[0]);
                mood.push_back(n.mood[0] - n.mood[1]);
            }
            const double k = s.nights;
            s.scoreWith /= k, s.scoreWithout /= k, s.servedWith /= k, s.servedWithout /= k;
            s.lostWith /= k, s.lostWithout /= k, s.moodWith /= k, s.moodWithout /= k;
            s.money = gain(money);
            s.served = gain(served);
            s.lost = gain(lost);
            s.mood = gain(mood);
        }
    };
    // The steps of `which` played at `pace` on `nights` nights, and as many again for those
    // whose money is up but not beyond the noise.
    const auto playAt = [&](int32_t pace, const std::vector<std::size_t>& which) {
        check.setPace(pace);
        std::vector<std::pair<std::size_t, int32_t>> round;
        for (const std::size_t i : which) {
            // Nights at another pace must not mix with these, so the step's list is emptied first.
            played[i].clear();
            figures[i].paceMs = pace;
            for (int32_t seed = 1; seed <= nights; ++seed) round.emplace_back(i, seed);
        }
        settle(feltPlayNights(check, figures, lowers, round, cores, problems));
        round.clear();
        for (const std::size_t i : which) {
            if (!figures[i].open()) continue;
            // The second round goes on with new seeds, as repeating the first ones would add no
            // evidence: with 10 nights it plays 11 to 20, and the means then cover 20.
            for (int32_t seed = nights + 1; seed <= 2 * nights; ++seed) round.emplace_back(i, seed);
        }
        if (!round.empty()) settle(feltPlayNights(check, figures, lowers, round, cores, problems));
    };
    std::vector<std::size_t> all;
    for (const auto& [i, seed] : jobs) {
        // The jobs stand grouped by step, so comparing with the last entry is enough to list each
        // step once.
        if (all.empty() || all.back() != i) all.push_back(i);
    }
    playAt(paceMs, all);
    // A step whose gain a paced player's clicks hold back (one more place when the queue is
    // long, a quicker service while every guest waits for a click) shows where the club is
    // crowded: the steps not felt at the pace are played by the quick player on the same
    // nights, and are felt when that shows the gain.
    std::vector<std::size_t> again;
    for (const std::size_t i : all) {
        if (!figures[i].felt()) again.push_back(i);
    }
    if (paceMs > 0 && !again.empty()) {
        // playAt overwrites the figures, so the paced ones are kept aside.
        const std::vector<Step> paced = figures;
        playAt(0, again);
        for (const std::size_t i : again) {
            // A step the quick player does not feel either gets its paced figures back, so the
            // report describes the pace that was asked for.
            if (!figures[i].felt()) figures[i] = paced[i];
        }
    }
    for (const auto& s : figures) {
        // Steps without a level to play on were reported earlier, and looks are not measured, so
        // neither is reported here.
        if (s.playedAt > 0 && s.look.empty() && !s.felt()) problems.push_back("upgrade step " + describe(s) + ": not felt");
    }
    // The check belongs to the caller and is handed back with no lowered kinds, seed 0 and the
    // quick player's pace, whatever was set before.
    check.setOwnedInstead({});
    check.setSeed(0);
    check.setPace(0);
    return problems;
}

std::filesystem::path UpgradeFelt::lookList(const std::filesystem::path& dataRoot) {
    // The folder above "." is no parent of the path's text, nor is "data" that of "data/":
    // the folder is made whole first.
    std::error_code ec;
    auto folder = std::filesystem::absolute(dataRoot, ec).lexically_normal();
    if (ec) folder = dataRoot.lexically_normal();
    // A path ending in a slash has no file name, and its parent is the same folder without the
    // slash. So "/w/data/" first becomes "/w/data", and the list is sought at
    // "/w/tools/levels/looks.tsv".
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder.parent_path() / "tools" / "levels" / "looks.tsv";
}

std::map<std::string, std::string> UpgradeFelt::looks(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // The list is optional: a missing file means no looks and is no problem.
    if (!std::filesystem::exists(file, ec)) return out;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > 64 * 1024) {
        problems.push_back(file.string() + ": not a look list of at most 64 KB");
        return out;
    }
    std::ifstream in(file);
    std::string line;
    for (std::size_t n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        // Without a tab this takes the whole line, which the test below then refuses.
        const std::string step = line.substr(0, tab);
        const auto colon = step.find(':');
        if (tab == std::string::npos || colon == std::string::npos || colon == 0 || tab + 1 >= line.size()) {
            problems.push_back(file.string() + ":" + std::to_string(n) + ": not \"kind:level\", a tab and what the step gives");
            continue;
        }
        // The limit is reported once and reading stops; the looks read so far are kept.
        if (out.size() >= kMaxLooks) {
            problems.push_back(file.string() + ": more than " + std::to_string(kMaxLooks) + " looks");
            break;
        }
        // If a step is listed twice, the later line counts.
        out[step] = line.substr(tab + 1);
    }
    return out;
}

std::string UpgradeFelt::describe(const Step& s) {
    if (!s.look.empty()) {
        return s.kind + ":" + std::to_string(s.level) + " (offered after level " + std::to_string(s.offeredAt) +
               "): a look, " + s.look;
    }
    char figures[400];
    // Percentages are taken of the score without the step: a mean gain of 100 on 2000 prints as
    // +5.0 %. A score of 0 or less is replaced by 1 to avoid dividing by zero.
    const double base = s.scoreWithout > 0 ? s.scoreWithout : 1.0;
    // snprintf cuts the text at the buffer's size, so very large figures shorten the line instead
    // of overrunning it.
    std::snprintf(figures, sizeof figures,
                  "%.0f against %.0f (%+.1f %%, at least %+.1f %%), %.1f guests served against %.1f (at least %+.1f), "
                  "%.1f lost against %.1f (at least %+.1f fewer), mood %.2f against %.2f (at least %+.2f), "
                  "better on %d of %d nights",
                  s.scoreWith, s.scoreWithout, 100.0 * s.money.mean / base, 100.0 * s.money.low / base, s.servedWith,
                  s.servedWithout, s.served.low, s.lostWith, s.lostWithout, s.lost.low, s.moodWith, s.moodWithout,
                  s.mood.low, s.nightsBetter, s.nights);
    const std::string pace = s.paceMs > 0 ? std::to_string(s.paceMs) + " ms a click" : "the quick player";
    return s.kind + ":" + std::to_string(s.level) + " (offered after level " + std::to_string(s.offeredAt) +
           ", played on level " + std::to_string(s.playedAt) + " by " + pace + "): " + figures;
}

}  // namespace datacheck
