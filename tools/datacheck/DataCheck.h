#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/datacheck/WholeGame.h"

namespace kq::test {
class FakeAudioPlayer;
class MemoryStorage;
class RecordingHost;
}  // namespace kq::test
namespace kq::engine {
class ScreenManager;
}

namespace datacheck {

// The data check of the club's files: a level (or any screen) file is read headless through
// the real screen reader and element kinds, over the packaged data folder, with fonts, the
// cursor service, both languages and the statistics tree set up as the program has them.
// Its problems are every warning or error the loading and a short run log, and everything
// the game's code reads that the file does not supply: reference definitions (also those the
// code silently goes without, e.g. a rental's item pane), parts of definitions, parameters,
// locale keys, fonts, pictures and sound files; for a level also the level rules (service ids
// equal to their names, spawn.dt > 0, move.t >= 10, progression.clicks.b1 > 0, wish counts
// that fit the services, footprints and the tips boy's cell inside the grid, the spawn, kill,
// cash-desk and service cells reachable, one scene). A value that cannot be read (text where a
// number belongs, a number beyond every range) is a problem naming the file it stands in, its
// element, attribute and value, and the check goes on with its other steps: no error of the
// data ends the check. Each problem line begins with the file's name.
//
// One check at a time per process: the engine's services are process-wide.
class DataCheck {
public:
    // Installs the headless services over `dataRoot` (the folder holding screen/, images/ ...).
    explicit DataCheck(const std::filesystem::path& dataRoot);
    ~DataCheck();
    DataCheck(const DataCheck&) = delete;
    DataCheck& operator=(const DataCheck&) = delete;

    // Serves `text` as the file `name` in place of the folder's (what a change to a file would
    // give, without writing it). Levels read by ownedBefore are read from the folder itself.
    void override(const std::string& name, std::string text);

    // Levels are played by a paced quick player, one click per `ms` of game time (0: the
    // unpaced quick play). A paced run scoring below the goal is no problem of the data: its
    // score, grade and clicks are in the notes.
    void setPace(int32_t ms) { pace_ = ms > 0 ? ms : 0; }
    // Levels play the night of `seed` (the same night every run: arrivals, wishes, cocktails,
    // items); 0 draws a new night from the clock each time, as the game does.
    void setSeed(uint64_t seed) { seed_ = seed; }
    // Levels play with these kinds at these levels in place of what the player owns by then
    // (an upgrade step taken back, to see what it gives); empty: the owned club.
    void setOwnedInstead(std::map<std::string, int32_t> levels) { ownedInstead_ = std::move(levels); }

    // Problems of setting up (statistics files, languages), reported once.
    const std::vector<std::string>& setupProblems() const { return setupProblems_; }
    // Every problem of the file `name` (relative to the data folder, "/"-separated, e.g.
    // "screen/game/level.7.xml"). A level file is one below "screen/game/" named level.<n>.xml.
    std::vector<std::string> check(const std::string& name);

    // What the last check saw besides problems (a level's quick play: score, clients, time).
    const std::vector<std::string>& notes() const { return notes_; }
    // The last level's quick play as a night of a whole game (level 0 when none was played; a
    // paced night fills level, score, grade, served and tips).
    const WholeGame::Night& night() const { return night_; }

    // The club a player owns when level `n` starts, having won every level before it and bought
    // one step a night in the shop's own order (ShopClub): kind -> level, for the kinds bought
    // (the profile values "upgrades"/kind; other kinds keep their defaults).
    static std::map<std::string, int32_t> ownedBefore(const std::filesystem::path& dataRoot, int32_t n);

    // The data-folder-relative name for a path given on a command line ("data/screen/x.xml",
    // an absolute path below the data folder, or already relative); empty when it lies outside.
    std::string relativeName(const std::filesystem::path& path) const;

private:
    class Run;

    std::filesystem::path root_;
    class Files;
    std::shared_ptr<Files> files_;
    std::shared_ptr<kq::test::MemoryStorage> storage_;
    std::shared_ptr<kq::test::FakeAudioPlayer> audio_;
    std::shared_ptr<kq::engine::ScreenManager> manager_;
    std::shared_ptr<kq::test::RecordingHost> host_;
    std::vector<std::string> setupProblems_;
    std::vector<std::string> notes_;
    int32_t pace_ = 0;
    uint64_t seed_ = 0;
    std::map<std::string, int32_t> ownedInstead_;
    bool stepsChecked_ = false;
    WholeGame::Night night_;
};

}  // namespace datacheck
