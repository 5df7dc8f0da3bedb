#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/vo/FocusHandler.h"
#include "game/MusicStyles.h"
#include "game/screen/Confirmation.h"
#include "shell/screen/PlayScreen.h"

namespace game::vn::vo {
class Hud;
class Scene;
class Spring2;
}  // namespace game::vn::vo

namespace game::vn::screen {

// The screen on which one level is played: it reads the stored level number, loads the
// level file (which builds the scene), adds the HUD, prepares the club's optional pieces
// (stage light, tree, woofers), picks the music, shows the opening sign, handles pause,
// restart, menu and the end of the level, books the level's statistics and opens the
// results screen.
//
// A level file that lacks a part the game needs (the scene, the queue "line", the cash desk,
// the "hud" definition or a client template) is reported in one error line naming the file
// and what is missing, and the screen goes back to the level map; so is a figure outside the
// ranges the game plays with (LevelLimits), naming the element and the value.
class Play : public ::game::screen::PlayScreen, public kq::vo::FocusHandler {
public:
    static constexpr int32_t EVENT = 3000;
    static constexpr int32_t EVENT_PAUSE = 3001;
    static constexpr int32_t EVENT_RESTART = 3002;
    static constexpr int32_t EVENT_MENU = 3003;
    static constexpr int32_t EVENT_END_LEVEL = 3004;
    static constexpr int32_t EVENT_LEVEL_SIGN = 3005;
    static constexpr int32_t EVENT_LEVEL_LOADED = 3006;
    static constexpr int32_t RESULTS = 8;
    // The music styles 1, 2 and 3 by name: a night plays the tracks "music.game." + name +
    // "01" to "03" of its style.
    static constexpr std::array<std::string_view, 3> styles = MusicStyles::NAMES;

    using Results = std::array<int32_t, RESULTS>;

    // Restart: yes leaves the level (its statistics saved) and plays it again.
    class RestartConfirm : public Confirmation::ConfirmObject {
    public:
        RestartConfirm(const std::shared_ptr<Confirmation>& confirmation, const std::shared_ptr<Play>& play);
        void onYesPressed() override;

    private:
        std::weak_ptr<Play> play;
    };

    // Menu: yes leaves the level (its statistics saved) for the main menu and the map.
    class MenuConfirm : public Confirmation::ConfirmObject {
    public:
        MenuConfirm(const std::shared_ptr<Confirmation>& confirmation, const std::shared_ptr<Play>& play);
        void onYesPressed() override;

    private:
        std::weak_ptr<Play> play;
    };

    // The level number starts at 1; init reads the stored one. The living clients are
    // dropped.
    Play();
    ~Play() override;

    using PlayScreen::init;
    void init() override;
    // When started: the tasks, the objects and the player; the time played grows.
    void update(int64_t dt) override;
    using PlayScreen::pause;
    // Pauses and opens the pause dialog over this screen.
    void pause() override;
    // Leaves the level: the clients and services are dropped, the scene released, and the
    // screen switches to `screen`.
    void open(const kq::screen::ScreenPtr& screen, bool modal) override;
    using PlayScreen::open;
    // Leaves the level and closes all screens.
    void closeAll() override;

    using PlayScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    // Focus type 1 (this screen is on top again) resumes it.
    bool process(const std::shared_ptr<kq::event::FocusEvent>& event) override;

    const std::shared_ptr<vo::Hud>& getHud() const { return hud; }
    const std::shared_ptr<vo::Scene>& getScene() const { return scene; }
    int32_t getLevel() const { return level; }
    float getTimePlayed() const { return timePlayed; }
    bool isConcertEnabled() const { return concertEnabled; }
    // The level file could not be played (see the class comment).
    bool isLevelBroken() const { return levelBroken; }
    // The level's file name: "screen/game/level." + n + ".xml".
    static std::string levelFile(int32_t n);
    // A night begins: its "night." counters go back to 0 and the hints it introduces (the
    // level's "level.hints", names separated by spaces) are armed ("armed." + name set to 1).
    static void startNight(const std::string& hints);

    // The eight results of the level as they stand.
    Results collectResults() const;
    // The statistics of a finished level with that grade.
    void toughChargeStats(int32_t grade, const Results& results);
    // Leaving a level early: the results screen is marked closed and the statistics saved.
    static void lightChargeStats();

private:
    void endLevel();
    void levelSign();
    // What the level lacks, joined by ", "; empty when it can be played.
    std::string missingParts() const;
    // Logs why the level cannot be played ("level F cannot be played" + why) and takes down
    // what was built of it; the play screen then goes back to the map.
    void abandon(const std::string& why);
    // The level's figures outside the ranges the game plays with (LevelLimits), and a second
    // scene, joined by ", "; empty when all fit.
    std::string badValues() const;
    void prepareTree();
    void prepareMusic();
    void leave();
    std::shared_ptr<Play> selfPlay();

    int32_t level = 1;
    std::shared_ptr<vo::Spring2> playSignSpring;
    std::shared_ptr<vo::Scene> scene;
    std::shared_ptr<vo::Hud> hud;
    float timePlayed = 0.0f;
    bool concertEnabled = false;
    bool levelBroken = false;
    bool levelEnded = false;
};

}  // namespace game::vn::screen
