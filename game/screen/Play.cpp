/*
 * Runs one level from its file to its results. The init step builds the scene, checks it, adds the
 * HUD, stage, tree and music, and schedules the opening sign, whose departure raises the event
 * that counts the start of the game. The end-of-level event collects the night's figures, charges
 * the statistics and hands over to the results screen. A level that fails its checks is only
 * marked as broken, and the next update leaves for the map. Clients and scene are released on each
 * way out, so leaving goes through this class's own open or closeAll, or through abandon.
 */
#include "game/screen/Play.h"

#include "game/screen/LevelLimits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/vo/effect/Fade.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/MusicStyles.h"
#include "game/screen/Finish.h"
#include "game/screen/Menu.h"
#include "game/screen/Pause.h"
#include "game/screen/ScreenSounds.h"
#include "game/screen/Upgrade.h"
#include "game/srv/StageLight.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/Spring2.h"

namespace game::vn::screen {

using kq::core::Log;
using kq::engine::Storage;
using kq::util::Ascii;
using kq::util::Numbers;
using ::game::vn::stats::StatsManager;

namespace {

constexpr const char* STATS = "stats";

float stat(const char* name) { return StatsManager::getValue(STATS, name); }
// Adds to the stored value, where StatsManager::set replaces it; the totals charged at the end of
// a level rely on this.
void bump(const std::string& name, float delta) { StatsManager::inc(STATS, name, delta); }

// The level statistics set (style choices, joy counts), else the club's "stats" set.
kq::game::stats::ValuePtr levelValue(const std::string& name) {
    if (const auto set = StatsManager::load(StatsManager::LEVEL_FILE, nullptr)) {
        return set->get(name);
    }
    return StatsManager::get(STATS, name);
}

// The integer part of "cur_style" as a style number 1..3, or 0 for any other value.
int32_t currentStyle() {
    const int32_t s = Numbers::toInt(levelValue("cur_style")->value);
    return s >= 1 && s <= 3 ? s : 0;
}

}  // namespace

// ---- confirm objects ----

Play::RestartConfirm::RestartConfirm(const std::shared_ptr<Confirmation>& confirmation, const std::shared_ptr<Play>& play)
    : ConfirmObject(confirmation, "confirm.restart"), play(play) {}

// The new Play needs no level number, as it reads the one that init stored under "play"/"level".
// The locked pointer keeps the old screen alive through closeAll, so it can still do the
// switching. If that screen is already gone, only the dialog closes.
void Play::RestartConfirm::onYesPressed() {
    lightChargeStats();
    if (const auto p = play.lock()) {
        p->closeAll();
        p->switchTo(std::make_shared<Play>());
    }
    closeDialog();
}

// The play screen is held weakly: the confirmation dialog is a shared one, and a confirm object
// left in it would otherwise keep a finished level alive.
Play::MenuConfirm::MenuConfirm(const std::shared_ptr<Confirmation>& confirmation, const std::shared_ptr<Play>& play)
    : ConfirmObject(confirmation, "confirm.menu"), play(play) {}

void Play::MenuConfirm::onYesPressed() {
    lightChargeStats();
    if (const auto p = play.lock()) {
        p->closeAll();
        // The new menu opens the level map as soon as it is on top.
        p->switchTo(std::make_shared<Menu>(true));
    }
    closeDialog();
}

// ---- the screen ----

Play::Play() { vo::Client::Clear(); }

Play::~Play() = default;

std::string Play::levelFile(int32_t n) { return "screen/game/level." + std::to_string(n) + ".xml"; }

// Gives null when no shared pointer owns the screen, where shared_from_this would throw.
std::shared_ptr<Play> Play::selfPlay() { return std::dynamic_pointer_cast<Play>(weak_from_this().lock()); }

// Returns an empty string when the level has all it needs. Without a scene the search stops at
// once, as there is nothing to look the children up in; otherwise the gaps are gathered, so that
// one log line names them together, such as "line, definition hud".
std::string Play::missingParts() const {
    if (!scene) {
        return "scene";
    }
    std::vector<std::string> missing;
    for (const char* child : {"line", "cashdesk"}) {
        if (!scene->getByName(child)) {
            missing.emplace_back(child);
        }
    }
    if (!res_ || !res_->getRefData("hud")) {
        missing.emplace_back("definition hud");
    }
    // A client type without a template is reported now, before the night starts, even if this
    // level would not send that client.
    for (const auto name : vo::Scene::client_name) {
        if (!res_ || !res_->getRefData(std::string(name))) {
            missing.push_back("client template " + std::string(name));
        }
    }
    return kq::util::StringUtil::combine(missing, ", ");
}

// `why` brings its own punctuation, giving for example "level screen/game/level.5.xml cannot be
// played, missing: line". The screen is not closed here because init, the caller, is still
// running; the flag makes update do it.
void Play::abandon(const std::string& why) {
    Log::error(this, "level " + xmlFileName.value_or("?") + " cannot be played" + why);
    levelBroken = true;
    // Nothing of the level may run (its first clients come 100 ms after it was built).
    if (scene) {
        scene->release();
        scene->deleteVO();
    }
    vo::Client::Clear();
}

// Uses the parameters, resources and scene without testing them, so it may run only after
// missingParts has come back empty. Extra scenes are reported here because init takes just one of
// them.
std::string Play::badValues() const {
    std::vector<std::string> bad;
    std::vector<std::shared_ptr<vo::Scene>> scenes;
    kq::vo::VOList::lookUp<vo::Scene>(getVOList(), scenes);
    if (scenes.size() > 1) {
        bad.push_back(std::to_string(scenes.size()) + " scenes (one is played)");
    }
    const auto figures = LevelLimits::checkLevel(*params(), *res_, *scene);
    bad.insert(bad.end(), figures.begin(), figures.end());
    return kq::util::StringUtil::combine(bad, ", ");
}

// The order of the steps matters, since later ones read what earlier ones stored. A failed check
// returns early and can leave the scene or the HUD null, which is why other methods test both
// before using them.
void Play::init() {
    // 1, 2. The level file builds the scene.
    level = Storage::get("play", "level", level);
    // Kept as played: the results screen and the map read it back (a new profile has none).
    Storage::set("play", "level", level);
    // Set before the base init, which builds the screen from this file.
    xmlFileName = levelFile(level);
    PlayScreen::init();
    scene = std::dynamic_pointer_cast<vo::Scene>(getByName("scene"));
    // A scene under another ID is accepted too: the first one found in the screen's list is
    // played.
    if (!scene) {
        std::vector<std::shared_ptr<vo::Scene>> found;
        kq::vo::VOList::lookUp<vo::Scene>(getVOList(), found);
        if (!found.empty()) {
            scene = found.front();
        }
    }
    // Missing parts are looked for first, because the check of the values relies on those parts
    // being there.
    std::string broken = missingParts();
    if (!broken.empty()) {
        broken = "missing: " + broken;
    } else {
        broken = badValues();
    }
    if (!broken.empty()) {
        abandon(", " + broken);
        return;
    }

    // The tree's pictures (step 8) decode while the HUD is built: a tree stands where no game
    // table is wished.
    const std::string wished = params()->get("services", "");
    // This only decides whether to decode pictures early. Whether the tree is really placed is
    // settled further down, from the services the scene ended up with.
    if (wished.find("mgolf") == std::string::npos && wished.find("darts") == std::string::npos) {
        if (const auto tree = res_->getRefData("tree")) {
            // The look is chosen by the tree's level, so a tree record without a level uses
            // "tree-1".
            if (const auto look = res_->getRefData("tree-" + tree->get("level", "1"))) {
                res_->prefetchImages(*look);
            }
        }
    }

    // 3. The HUD, from the level's definition.
    hud = std::make_shared<vo::Hud>();
    hud->setID("hud");
    scene->add(hud);
    // The definition can be used without a test because missingParts has already found it.
    hud->init(*res_->getRefData("hud"), res_);
    // The level's elements are all there: the scene joins its services and checks them.
    try {
        // Comes after the HUD is in the scene. An exception here ends the level in the same way as
        // a missing part, with its text added to the log line.
        scene->finishBuilding();
    } catch (const std::exception& e) {
        abandon(std::string(": ") + e.what());
        return;
    }

    // 4. The thresholds, for the map.
    const std::string key = "level" + std::to_string(level);
    // Level 12, for example, writes "level12.goal", "level12.expert" and "level12.master", each
    // time the level is started.
    Storage::set("map", key + ".goal", std::to_string(hud->getGoalScore()));
    Storage::set("map", key + ".expert", std::to_string(hud->getExpertScore()));
    Storage::set("map", key + ".master", std::to_string(hud->getMasterScore()));

    startNight(params()->get("level.hints", ""));

    // 5, 6.
    params()->set("services", scene->getServicesString());
    bool gameTable = false;
    std::shared_ptr<vo::Service> concert;
    for (const auto& service : scene->getServices()) {
        if (!service) {
            continue;
        }
        const std::string& name = service->getName();
        if (Ascii::equalsIgnoreCase(name, "concert")) {
            // Also read at the end of the level, where only a won concert level counts towards a
            // music style.
            concertEnabled = true;
            concert = service;
        }
        gameTable = gameTable || Ascii::equalsIgnoreCase(name, "mgolf") || Ascii::equalsIgnoreCase(name, "darts");
    }

    // 7. The stage: the concert's light, or no woofers and the most chosen style.
    if (concertEnabled) {
        Storage::set("upgrades", "stagelight", std::to_string(concert->getLevel()));
        if (const auto record = res_->getRefData("stagelight")) {
            auto light = std::make_shared<srv::StageLight>();
            light->init(*record, res_);
            scene->add(light);
        } else {
            Log::warning(this, "level " + *xmlFileName + " has a concert but no definition stagelight");
        }
    } else {
        // The children are walked through one by one instead of being looked up by name, so that
        // several parts with the same woofer ID are all hidden.
        for (int32_t i = 1; i <= 4; ++i) {
            const std::string id = "scene-woofer" + std::to_string(i);
            for (int32_t k = 0; k < scene->size(); ++k) {
                const auto child = scene->get(k);
                if (child && child->isID(id)) {
                    child->setVisible(false);
                }
            }
        }
        const int32_t s1 = Numbers::toInt(levelValue("style1")->value);
        const int32_t s2 = Numbers::toInt(levelValue("style2")->value);
        const int32_t s3 = Numbers::toInt(levelValue("style3")->value);
        // A tie goes to the lower number, as style 3 must beat both others outright: counts of 2,
        // 5 and 5 give style 2, and three zeros give style 1.
        int32_t style = s1 >= s2 ? 1 : 2;
        if (s3 > s1 && s3 > s2) {
            style = 3;
        }
        // Stored before the music is prepared, because prepareMusic reads the style from here.
        // With a concert the stored style is left as it was.
        levelValue("cur_style")->value = static_cast<float>(style);
    }

    // 8. The tree, where no game table takes its place.
    if (!gameTable) {
        prepareTree();
    }

    // 9. The evening's music.
    prepareMusic();

    // 10. The opening sign.
    if (const auto sign = getByName("play-sign")) {
        // The spring pulls the sign to x = 512. Its handle is kept so that levelSign can stop it.
        playSignSpring = std::make_shared<vo::Spring2>(sign, 512, vo::Spring2::CFM, vo::Spring2::R, vo::Spring2::MASS, vo::Spring2::AxesX);
        addTask(playSignSpring);
    }
    // Scheduled even without a sign, because the event that marks the level as loaded is raised
    // from its handler.
    schedule(1500, std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_LEVEL_SIGN, -1));
}

// `hints` is a list of names divided by spaces: "a b" sets "armed.a" and "armed.b" to 1. Empty
// pieces from doubled spaces are skipped, and hints armed earlier are not cleared here.
void Play::startNight(const std::string& hints) {
    // The night's own counters ("night." values of the clients' set) start from nothing, so a
    // hint that waits for one explains what happens in this night, not in an earlier one.
    if (const auto set = StatsManager::getStats("client")) {
        for (const auto& v : set->getValues()) {
            // rfind with position 0 can match only at the very start, so this is a test for the
            // prefix.
            if (v->getName().rfind("night.", 0) == 0) v->value = 0.0f;
        }
    }
    for (const auto& name : kq::util::StringUtil::split(hints, " ")) {
        if (!name.empty()) StatsManager::set(STATS, "armed." + name, 1.0f);
    }
}

// The tree is built as a service but joins the scene after finishBuilding and after the "services"
// parameter was written, so that parameter does not list it. A level without a tree definition is
// still played.
void Play::prepareTree() {
    const auto record = res_->getRefData("tree");
    if (!record) {
        Log::warning(this, "level " + *xmlFileName + " has no definition tree");
        return;
    }
    auto tree = std::make_shared<vo::Service>();
    Storage::set("upgrades", "tree", "1");
    tree->init(*record, res_);
    scene->add(tree);
    tree->clear();
    tree->setFocus(nullptr);
    // Levels 55 to 57 are the ones toughChargeStats counts as ship levels. They are tested first,
    // so there the bushes make no difference.
    if (level >= 55 && level <= 57) {
        tree->setAnimation("C");
    } else if (scene->getByName("bushes_grass1")) {
        tree->setAnimation("A");
    } else {
        tree->setAnimation("B");
    }
}

void Play::prepareMusic() {
    const auto& player = this->player();
    if (!player) {
        return;
    }
    // A stored style outside 1..3 plays the first style's tracks.
    const std::string s(styles[static_cast<std::size_t>(std::max(0, currentStyle() - 1))]);
    // The keys end in 01 to 03 after the style's name.
    for (int32_t i = 1; i <= 3; ++i) {
        const std::string track = params()->get("music.game." + s + "0" + std::to_string(i), "");
        // A style without that many tracks plays the ones it has.
        if (!track.empty()) {
            player->addTrack(track);
        }
    }
}

// A broken level never reaches the base update. Setting levelEnded before leaving makes sure that
// leave runs once, even if update is called again.
void Play::update(int64_t dt) {
    if (levelBroken) {
        if (!levelEnded) {
            levelEnded = true;
            leave();
        }
        return;
    }
    PlayScreen::update(dt);
    if (started()) {
        // Milliseconds become seconds, so a step of 20 adds 0.02. Time before the screen counts as
        // started is left out.
        timePlayed += static_cast<float>(dt) * 0.001f;
    }
}

void Play::leave() {
    // Back to the level map, through the main menu.
    const auto self = selfPlay();
    // The shared pointer is taken before closing, so the screen outlives its own close and can
    // still be handed to backToMenu as the screen to switch from.
    close();
    Menu::backToMenu(self, true);
}

// There is no matching call to resume here: it happens when the focus comes back to this screen
// after the dialog is closed.
void Play::pause() {
    PlayScreen::pause();
    // Over this screen (the 3-argument open is the screen base's: this screen's open(s, m)
    // leaves the level).
    PlayScreen::open(std::make_shared<Pause>(), true, false);
}

// Leaves the level for good: the clients are cleared and the scene released before the switch, so
// nothing may read the scene's figures afterwards. A dialog that should leave the level running
// must use the base class's open.
void Play::open(const kq::screen::ScreenPtr& screen, bool modal) {
    vo::Client::Clear();
    if (scene) {
        scene->release();
    }
    switchTo(screen, modal);
}

// Does the same cleaning up as open, but leaves the next screen to the caller, as the two confirm
// objects do.
void Play::closeAll() {
    vo::Client::Clear();
    if (scene) {
        scene->release();
    }
    PlayScreen::closeAll();
}

// Resuming needs a level that is paused and not yet closed, so the first focus gain of a running
// level, or one arriving while the screen goes away, has no effect.
bool Play::process(const std::shared_ptr<kq::event::FocusEvent>& event) {
    // Only this screen's own focus: the dialogs over it pass theirs on to it as well.
    if (event->getID() == kq::event::FocusEvent::TYPE::GET && event->getSource().get() == this && paused() &&
        !closed()) {
        resume();
    }
    return false;
}

bool Play::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    switch (event->getID()) {
        case 100:
            if (ScreenSounds::highlighted(event)) {
                ScreenSounds::play(this, "sound.BalloonHover");
            }
            return true;
        case EVENT_PAUSE:
            pause();
            return true;
        case EVENT_RESTART:
        case EVENT_MENU: {
            // Both events use the one shared dialog; the object registered on it decides whether
            // "yes" starts the level again or goes to the map.
            const auto dialog = Confirmation::getInstance();
            if (event->getID() == EVENT_RESTART) {
                dialog->registerConfirmObject(std::make_shared<RestartConfirm>(dialog, selfPlay()));
            } else {
                dialog->registerConfirmObject(std::make_shared<MenuConfirm>(dialog, selfPlay()));
            }
            // The pause dialog usually lies over this screen when these events come, so the
            // question is opened over the top screen and not beneath it.
            const auto manager = kq::engine::ScreenManager::getInstance();
            const auto top = manager ? manager->top() : nullptr;
            if (top) {
                top->open(dialog, true, false);
            } else {
                PlayScreen::open(dialog, true, false);
            }
            return true;
        }
        case EVENT_END_LEVEL:
            // A second end event must not get through, or the night's figures would be added to
            // the statistics twice.
            if (levelEnded) {
                Log::note(this, "end of level already handled");
            } else {
                levelEnded = true;
                endLevel();
            }
            return true;
        case EVENT_LEVEL_SIGN:
            levelSign();
            return true;
        case EVENT_LEVEL_LOADED:
            // Counted when the sign has gone, not when the screen is built, so a level left before
            // that does not count as started.
            bump("game_starts", 1.0f);
            return true;
        default:
            return PlayScreen::process(event);
    }
}

// Swaps the sign for two half-transparent copies that are pulled apart to the left and right and
// fade out within 250 ms; the end of the fade raises the loaded event. The spring is stopped first
// because the sign it pulls is about to be deleted.
void Play::levelSign() {
    if (playSignSpring) {
        removeTask(playSignSpring);
        playSignSpring.reset();
    }
    const auto sign = getByName("play-sign");
    if (!sign) {
        // No sign to fly away: the level counts as started at once.
        dispatch(std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_LEVEL_LOADED, -1));
        return;
    }
    std::vector<std::shared_ptr<kq::core::Animated>> fades;
    std::vector<std::shared_ptr<kq::vo::VObject>> copies;
    for (int32_t i = 0; i < 2; ++i) {
        auto copy = kq::xml::VOFactory::Create("play-sign", res_);
        if (!copy) {
            continue;
        }
        copy->move(sign->x, sign->y, sign->z);
        add(copy);
        fades.push_back(std::make_shared<kq::vo::effect::Fade>(copy, 0.5f, 0.0f));
        copies.push_back(copy);
    }
    animate(250, std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_LEVEL_LOADED, -1), fades);
    // Targets are given out in the order of the copies that were made, so if only one could be
    // created it flies to the left.
    const int32_t targets[2] = {-1000, 2000};
    for (size_t i = 0; i < copies.size(); ++i) {
        addTask(std::make_shared<vo::Spring2>(copies[i], targets[i], 0.02f, 0.999f, vo::Spring2::MASS, vo::Spring2::AxesX));
    }
    // Deleted last, as the copies take their position from it.
    sign->deleteVO();
}

// The order is fixed: toughChargeStats reads the entries by index, and endLevel logs the last one
// as the score. Without a scene all entries are zero.
Play::Results Play::collectResults() const {
    Results r{};
    if (!scene) {
        return r;
    }
    // Clients served are those who came minus those lost: 40 spawned and 3 lost give 37.
    r[0] = Numbers::wrapSub(scene->statsClientsSpawned, scene->statsClientsLost);
    r[1] = scene->statsClientsLost;
    r[2] = scene->statsCashReceived;
    r[3] = scene->statsCashLost;
    r[4] = scene->statsTipsReceived;
    r[5] = scene->statsTipsLost;
    r[6] = scene->statsChainBonus;
    r[7] = hud ? hud->getEndScore() : 0;
    return r;
}

// The figures are taken from scene and HUD first, because the open at the end releases the scene.
// Without a HUD the night counts as not won.
void Play::endLevel() {
    if (const auto& p = player()) {
        p->stop();
    }
    const int32_t grade = hud ? hud->isLevelDone() : vo::Hud::Award::NOAWARD;
    const Results results = collectResults();
    Log::debug(this, "level " + std::to_string(level) + " ended: grade " + std::to_string(grade) + ", score " +
                         std::to_string(results[RESULTS - 1]));
    toughChargeStats(grade, results);
    // The results' mood bars show how the night's clients left.
    if (scene) {
        for (size_t i = 0; i < scene->statsMoods.size(); ++i) {
            // The names count from 1, so "joy1" holds the first mood.
            levelValue("joy" + std::to_string(i + 1))->value = static_cast<float>(scene->statsMoods[i]);
        }
    }
    if (hud) {
        hud->setVisible(false);
    }
    // Only a won level hands out its upgrades, listed in the parameter with spaces between them.
    if (grade > 0) {
        const std::string upgrades = params()->get("upgrades", "");
        std::vector<std::string> items;
        for (auto& item : kq::util::StringUtil::split(upgrades, " ")) {
            if (!item.empty()) {
                items.push_back(std::move(item));
            }
        }
        Upgrade::AddUpgrades(items);
    }
    // This is the class's own open, which replaces the level instead of laying the results over
    // it.
    open(std::make_shared<Finish>(results, grade), true);
}

// Compares this night's grade with the best one stored so far, so it must run before the new grade
// is written to the profile; otherwise no win would count as a first one.
void Play::toughChargeStats(int32_t grade, const Results& r) {
    const int32_t prev = Storage::get("map", "levels.level" + std::to_string(level), int32_t{0}, 0, 3);
    const bool mountain = level >= 47 && level <= 54;
    const bool ship = level >= 55 && level <= 57;
    if (grade > 0 && level == 1) {
        bump("first_level_done", 1.0f);
    }
    // A lost night counts each time, a won level only on its first win. Level 48 won for the first
    // time adds one to "mountain_levels" and nothing to "levels_done"; winning it again adds to
    // neither.
    if (grade == 0) {
        bump("loosed_levels", 1.0f);
    } else if (prev == 0) {
        if (!mountain && !ship) {
            bump("levels_done", 1.0f);
        }
        if (mountain) {
            bump("mountain_levels", 1.0f);
        }
        if (ship) {
            bump("ship_levels", 1.0f);
        }
    }
    // The earlier grade must be below 3, so each ship level is counted once, however often it is
    // won with the top grade.
    if (grade == 3 && prev != 3 && ship) {
        bump("ship_levels_on_gold", 1.0f);
    }
    if (grade > 0) {
        bump("clients_served", static_cast<float>(r[0]));
    }
    bump("time-played", timePlayed);
    if (grade >= 2 && prev == 0) {
        bump("silver_medals_of_higher", 1.0f);
    }
    // A row of top grades: anything less than 3, a lost night included, starts it again from zero.
    // Only first wins lengthen it, so repeating a level already won with a 3 leaves the row as it
    // is.
    if (grade != 3) {
        StatsManager::set(STATS, "row_10_levels", 0.0f);
    } else {
        if (prev == 0) {
            bump("row_10_levels", 1.0f);
        }
        // Unlike the row, this also counts a level raised from 1 or 2 to 3, but only once per
        // level.
        if (prev < 3) {
            bump("gold_medals", 1.0f);
        }
    }
    bump("collected_tips", static_cast<float>(r[4]));
    bump("total-score", static_cast<float>(r[7]));
    // Needs a style from 1 to 3, as the statistic's name is built from it.
    if (grade > 0 && concertEnabled) {
        if (const int32_t style = currentStyle(); style > 0) {
            bump("levels_completed_" + MusicStyles::name(style), 1.0f);
        }
    }
    bump("clients-lost", static_cast<float>(r[1]));
    bump("cash-earned", static_cast<float>(r[2]));
    bump("cash-lost", static_cast<float>(r[3]));
    bump("tips-earned", static_cast<float>(r[4]));
    bump("tips-lost", static_cast<float>(r[5]));
    bump("chain-bonus", static_cast<float>(r[6]));

    // The result is not limited to 100: 5 of 10 gives 50, and 12 of 10 gives 120. The shares are
    // worked out after the counters above have been raised, so they include this night.
    auto percent = [](const char* name, float of) { return stat(name) / of * 100.0f; };
    StatsManager::set(STATS, "awd.12.p", stat("first_level_done") > 0.0f ? 100.0f : 0.0f);
    StatsManager::set(STATS, "awd.13.p", percent("items_rented", 700.0f));
    StatsManager::set(STATS, "awd.14.p", percent("cocktails_served", 1000.0f));
    StatsManager::set(STATS, "awd.15.p", percent("row_10_levels", 10.0f));
    StatsManager::set(STATS, "awd.21.p", stat("loosed_levels") > 0.0f ? 100.0f : 0.0f);
    // The three level totals match the ranges used above: 46 ordinary levels, 8 from 47 to 54 and
    // 3 from 55 to 57, together the 57 that "gold_medals" is measured against.
    StatsManager::set(STATS, "awd.22.p", percent("levels_done", 46.0f));
    StatsManager::set(STATS, "awd.23.p", percent("mountain_levels", 8.0f));
    StatsManager::set(STATS, "awd.24.p", percent("ship_levels", 3.0f));
    StatsManager::set(STATS, "awd.25.p", percent("clients_served", 6000.0f));
    // The time is kept in seconds, so the full share stands for 10 hours of play.
    StatsManager::set(STATS, "awd.31.p", percent("time-played", 36000.0f));
    StatsManager::set(STATS, "awd.32.p", percent("mouse_clicks", 30000.0f));
    StatsManager::set(STATS, "awd.33.p", percent("silver_medals_of_higher", 23.0f));
    StatsManager::set(STATS, "awd.34.p", percent("gold_medals", 57.0f));
    StatsManager::set(STATS, "awd.35.p", percent("upgrades_purchased", 51.0f));
    StatsManager::set(STATS, "awd.41.p", percent("collected_tips", 30000.0f));
    StatsManager::set(STATS, "awd.42.p", percent("total-score", 1000000.0f));
    StatsManager::set(STATS, "awd.43.p", percent("levels_completed_pop", 40.0f));
    StatsManager::set(STATS, "awd.44.p", percent("levels_completed_rock", 40.0f));
    StatsManager::set(STATS, "awd.45.p", percent("levels_completed_country", 40.0f));

    StatsManager::Dump(true);
    StatsManager::save();
}

// Used when a night is given up for a restart or the map: none of its figures are added, only this
// one mark is reset and the statistics are saved.
void Play::lightChargeStats() {
    StatsManager::set(STATS, "finish_screen_opened", 0.0f);
    StatsManager::save();
}

}  // namespace game::vn::screen
