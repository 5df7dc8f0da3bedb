#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/HintCheck.h"
#include "tools/datacheck/PictureOverlapCheck.h"
#include "tools/datacheck/UpgradeSteps.h"
#include "tests/game/support/QuickPlayer.h"

#include "tools/datacheck/LevelRangeCheck.h"

// The upgrade screen's header names the shell's game::screen, which the club's own
// game::vn::game namespace would hide: it comes first.
#include "game/screen/Upgrade.h"

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/Events.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/VRadioList.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/locale/Locale.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VSlider.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"
#include "engine/xml/VOFactory.h"
#include "game/Elements.h"
#include "game/ClubSounds.h"
#include "game/MusicStyles.h"
#include "game/grid/Grid.h"
#include "game/grid/SubGrid.h"
#include "game/srv/AHockey.h"
#include "game/srv/Bar.h"
#include "game/srv/Cafe.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Concert.h"
#include "game/srv/Darts.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/MGolf.h"
#include "game/srv/Rent.h"
#include "game/srv/ServiceKit.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"
#include "shell/screen/XMLScreen.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/FakeFont.h"
#include "tests/support/FolderDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MemoryStorage.h"
#include "tests/support/RecordingCursors.h"
#include "tests/support/RecordingHost.h"
#include "tools/datacheck/PictureLayers.h"
#include "tools/datacheck/PacedPlay.h"

namespace datacheck {

namespace {

using kq::xml::Attributes;
using game::vn::vo::Service;

// Every system font the data names is answered by one fake font: the check asks whether the
// font files exist and give a font, not how the letters look.
class AnyFonts : public kq::engine::FontManager {
public:
    SystemFontPtr getSystemFont() override { return font; }
    SystemFontPtr getSystemFont(const Attributes&, const kq::engine::DataResPtr&) override { return font; }
    std::shared_ptr<kq::test::FakeFont> font = std::make_shared<kq::test::FakeFont>(10, 20, "check");
};

// The attributes of the level file's "scene" element (its typed values are not kept by the
// scene itself).
class SceneAttributes : public kq::xml::SAXHandler {
public:
    void startElement(const std::string& name, Attributes& attributes) override {
        if (kq::util::Ascii::equalsIgnoreCase(name, "scene") && !found) {
            values.putAll(attributes);
            found = true;
        }
    }
    Attributes values;
    bool found = false;
};

// Definitions every level needs: made by the scene, the clients, the HUD and the play screen.
constexpr std::array<const char*, 21> kLevelDefinitions{
    "hud",      "baloon",    "cash",     "cash-sign",   "tips",      "tips-sign",   "fly-sign",
    "joy-sign", "click-anim", "effect-2s", "effect-1s",  "play-sign", "hud-sign",    "trail_fx",
    "gear-alarm1", "gear-alarm2", "gear-alarm3", "sfx_blue", "prt_blue", "sfx_green", "prt_green"};
constexpr std::array<const char*, 5> kWalks{"RU", "LU", "RD", "LD", "W"};
constexpr int32_t kMaxServiceLevel = 9;
constexpr int32_t kTipsboyX = 16;
constexpr int32_t kTipsboyY = 5;
constexpr int32_t kTipsboyLevel = 56;

std::string upper(const std::string& s) { return kq::util::Ascii::toUpper(s); }

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The first child record (depth first) of `record` whose id is `id`.
// Whether a child record makes a list (the drinks of a drink machine and the items of a pane
// are the lists among its children).
bool isList(const Attributes& record) {
    const std::string cls = kq::util::Ascii::toLower(record.get("class", ""));
    return cls == "list" || cls == "listbutton";
}

// Whether the record or one below it is a check box (what a radio group picks).
bool hasCheckBox(const Attributes& record) {
    if (kq::util::Ascii::toLower(record.get("class", "")) == "checkbox") return true;
    for (const auto& c : record.getChilds()) {
        if (c && hasCheckBox(*c)) return true;
    }
    return false;
}

kq::xml::AttributesPtr part(const Attributes& record, const std::string& id) {
    for (const auto& c : record.getChilds()) {
        if (!c) continue;
        if (c->get("id", "") == id) return c;
        if (auto inner = part(*c, id)) return inner;
    }
    return nullptr;
}

void eachRecord(const Attributes& record, const std::function<void(const Attributes&)>& f) {
    f(record);
    for (const auto& c : record.getChilds()) {
        if (c) eachRecord(*c, f);
    }
}

// The rental's exit and machine: made by the rental, not by the level's elements.
bool rentalPart(const std::shared_ptr<Service>& s) {
    return std::dynamic_pointer_cast<game::vn::srv::Rent::Exit>(s) || std::dynamic_pointer_cast<game::vn::srv::Rent::Machine>(s);
}

// A service clients wish for by its name.
bool wishable(const std::shared_ptr<Service>& s) {
    const std::string& n = s->getName();
    return !s->isDecor() && !rentalPart(s) && n != "line" && n != "cashdesk" && n != "guard";
}

}  // namespace

// The data folder, with files given in place of some of its own.
class DataCheck::Files : public kq::engine::DataManager {
public:
    explicit Files(const std::filesystem::path& root) : folder(std::make_shared<kq::test::FolderDataManager>(root)) {}

    std::shared_ptr<kq::core::Image> getImage(const std::string& name) override { return folder->getImage(name); }
    kq::engine::ResourcePtr getResource(const std::string& name) override {
        {
            std::lock_guard lock(mutex);
            if (const auto it = overrides.find(name); it != overrides.end()) {
                return std::make_shared<kq::engine::DataManager::Resource>(
                    weak_from_this(), std::make_unique<std::istringstream>(it->second),
                    static_cast<int64_t>(it->second.size()), name);
            }
        }
        return folder->getResource(name);
    }

    std::shared_ptr<kq::test::FolderDataManager> folder;
    std::mutex mutex;
    std::map<std::string, std::string> overrides;
};

// One file's check: the problems found and the helpers that look things up.
class DataCheck::Run {
public:
    Run(DataCheck& owner, std::string name) : owner(owner), name(std::move(name)) {}

    void problem(const std::string& text) { problems.push_back(name + ": " + text); }

    kq::xml::AttributesPtr def(const std::string& ref) { return res ? res->getRefData(ref) : nullptr; }
    kq::xml::AttributesPtr need(const std::string& ref, const std::string& why) {
        auto d = def(ref);
        if (!d) problem("no definition " + upper(ref) + " (" + why + ")");
        return d;
    }
    void needPart(const std::string& ref, const std::string& id, const std::string& why) {
        if (const auto d = def(ref); d && !part(*d, id)) {
            problem("definition " + upper(ref) + " has no part \"" + id + "\" (" + why + ")");
        }
    }
    bool fileExists(const std::string& path) { return !path.empty() && owner.files_->getResource(path) != nullptr; }

    void checkFont(const std::string& fonts, const std::string& where) {
        for (const auto& f : words(fonts)) {
            if (checkedFonts.insert(f).second && !kq::engine::FontManager::get(f)) {
                problem("font " + f + " missing (" + where + ")");
            }
        }
    }
    void checkPicture(const std::string& src, const std::string& where) {
        if (checkedPictures.insert(src).second && !res->tryGetImage(src) && !owner.files_->getImage(src)) {
            problem("picture " + src + " missing (" + where + ")");
        }
    }
    void checkKey(const std::string& key, const std::string& where) {
        if (!checkedKeys.insert(key).second) return;
        for (const char* lang : {"en", "ru"}) {
            const auto l = kq::engine::LocaleManager::get(lang);
            if (!l || !l->contains(key)) problem("locale key " + key + " missing in " + lang + " (" + where + ")");
        }
    }
    void checkSound(const std::string& param, const std::string& where) {
        if (!checkedSounds.insert(param).second) return;
        const auto file = params ? params->getValue(param) : std::nullopt;
        if (!file) {
            problem("sound parameter " + param + " missing (" + where + ")");
        } else if (!fileExists(*file)) {
            problem("sound file " + *file + " of " + param + " missing");
        }
    }

    // Pictures, fonts and locale keys of every reference definition of the file.
    void checkDefinitions() {
        for (const auto& [key, record] : res->refs()) {
            if (!record) continue;
            eachRecord(*record, [&](const Attributes& r) {
                if (const auto src = r.getValue("src")) checkPicture(*src, "definition " + key);
                if (const auto font = r.getValue("font")) checkFont(*font, "definition " + key);
                const std::string cls = kq::util::Ascii::toLower(r.get("class", ""));
                // A locale text's key is its "name" (a definition without one gets it from the
                // code that makes it).
                if ((cls == "localestring" || cls == "localetext") && r.hasValue("name")) {
                    checkKey(r.get("name", ""), "definition " + key);
                }
            });
        }
    }

    // Makes an object from the definition as the game does while the level runs: whatever
    // that logs is a problem.
    void make(const std::string& ref) {
        if (!def(ref) || !made.insert(upper(ref)).second) return;
        kq::test::LogCapture log;
        const auto object = kq::xml::VOFactory::Create(ref, res);
        for (const auto& l : log.lines()) {
            if (l.rfind("[W]", 0) == 0 || l.rfind("[E]", 0) == 0) problem("making " + upper(ref) + ": " + l);
        }
        if (!object) problem("definition " + upper(ref) + " makes no object");
    }

    void checkLevel();
    // Plays the level to its end as a quick player would, through the game's own clicks.
    void play();
    void playOnce();
    void playPaced(int64_t limit);
    void checkTemplates();
    void checkService(const std::shared_ptr<Service>& s, std::vector<int32_t>& levels);
    void checkKinds(const std::shared_ptr<Service>& s, int32_t level, const Attributes& d);
    void checkFloor(const std::vector<std::pair<std::shared_ptr<Service>, std::vector<int32_t>>>& all);
    void checkHud();
    void checkSounds();

    DataCheck& owner;
    std::string name;
    std::shared_ptr<game::screen::XMLScreen> screen;
    kq::engine::DataResPtr res;
    std::shared_ptr<Attributes> params;
    std::shared_ptr<game::vn::vo::Scene> scene;
    std::shared_ptr<game::vn::vo::Hud> hud;
    Attributes sceneAttributes;
    std::vector<std::string> problems;
    std::set<std::string> checkedFonts, checkedPictures, checkedKeys, checkedSounds, made;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    int64_t playedMs = 0;
};

void DataCheck::Run::playOnce() {
    // A hint or an announcement opened over the level is clicked away, as a player does.
    if (const auto top = manager->top(); top && top != screen) {
        top->dispatch(std::make_shared<kq::event::MouseEvent>(top, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
        return;
    }
    for (const auto& c : game::vn::vo::Client::GetClients()) {
        if (!c || c->deleted() || c->isMoving()) continue;
        const auto button = std::dynamic_pointer_cast<kq::ivo::VListButton>(c->getBaloon());
        if (!button || !button->visible() || !button->enabled()) continue;
        const std::string& balloon = c->getBaloonID();
        if (balloon == "rent-baloon") {
            // The wished item, picked from the pane, then the balloon clicked.
            const auto wished = game::vn::test::QuickPlayer::rentWish(c);
            if (!wished.pane) continue;
            const auto pane = wished.pane;
            const int32_t pick = wished.pick;
            pane->setValueIndex(pick);
            button->activate();
        } else if (balloon.size() > 6 && balloon.compare(balloon.size() - 6, 6, "-drink") == 0) {
            // The wished cocktail mixed, then served by a click on the balloon once it is ready.
            const auto drink = game::vn::test::QuickPlayer::drinkWish(c);
            if (!drink.found) continue;
            if (drink.ready) {
                button->activate();
            } else if (drink.mixer) {
                drink.mixer->setValueIndex(drink.cocktail);
            }
        } else if (c->getWill() == "pay") {
            button->activate();
        } else {
            const auto target = std::dynamic_pointer_cast<Service>(scene->getByName(c->getWill()));
            if (!target || !target->getFreePoint() || c->getService() == target) continue;
            button->activate();
            target->activate();
        }
    }
    for (int32_t i = 0; i < scene->size(); ++i) {
        const auto bill = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene->get(i));
        if (!bill || std::dynamic_pointer_cast<Service>(bill) || bill->deleted() || !bill->enabled() ||
            !bill->getEvent()) {
            continue;
        }
        const int32_t id = bill->getEvent()->getID();
        if (id == game::vn::vo::Scene::EVENT_CASH_CHARGED || id == game::vn::vo::Scene::EVENT_TIPS_CHARGED) {
            bill->activate();
        }
    }
}

void DataCheck::Run::play() {
    const int32_t seconds = params ? params->get("level.time", int32_t{0}) : 0;
    const int64_t limit = static_cast<int64_t>(std::clamp(seconds, 0, 3600)) * 1000 + 120000;
    // Frames of 40 ms, a look at the floor every 200 ms. The tutorial hints and trophy
    // announcements are kept shut (they wait while "hint_opened" is 1): they are the hints' own
    // concern, and one opening in the frame another one closes opens it over itself.
    if (owner.pace_ > 0) {
        playPaced(limit);
        return;
    }
    const auto stat = [](const char* name) { return game::vn::stats::StatsManager::getValue("stats", name); };
    const float clicks = stat("mouse_clicks"), items = stat("items_rented"), cocktails = stat("cocktails_served");
    // The end also waits for the score counter, which counts about a point a millisecond: the
    // run goes on while it counts (and a few seconds after), up to three times the limit.
    int64_t countingAt = 0;
    for (playedMs = 0; playedMs < std::min(std::max(limit, countingAt + 5000), 3 * limit) && !scene->isLevelEnded();
         playedMs += 200) {
        if (hud && !hud->isScoreIncremented()) countingAt = playedMs;
        if (game::vn::stats::StatsManager::get("stats", "hint_opened")) {
            game::vn::stats::StatsManager::set("stats", "hint_opened", 1.0f);
        }
        playOnce();
        for (int32_t f = 0; f < 5; ++f) {
            manager->update(40);
            while (kq::event::Events::hasItems()) kq::event::Events::dispatch(manager);
        }
    }
    if (!scene->isLevelEnded()) {
        problem("the level does not end within " + std::to_string(limit / 1000) + " s of quick play (" +
                std::to_string(scene->getClientCount()) + " guests, " + std::to_string(scene->getCostCount()) +
                " bills and " + std::to_string(scene->getTipsCount()) + " tips bills left)");
    }
    // The quick player acts at once on everything: a level it cannot win is broken, or asks
    // for more than any person could do.
    if (hud && scene->isLevelEnded() && hud->getEndScore() < hud->getGoalScore()) {
        problem("a quick player scores " + std::to_string(hud->getEndScore()) + ", below the goal " +
                std::to_string(hud->getGoalScore()));
    }
    if (hud && params && scene->isLevelEnded()) {
        auto& night = owner.night_;
        static const std::regex number("screen/game/level\\.([0-9]+)\\.xml");
        std::smatch m;
        night.level = std::regex_match(name, m, number) ? std::stoi(m[1].str()) : 0;
        night.grade = hud->isLevelDone();
        night.served = scene->statsClientsSpawned - scene->statsClientsLost;
        night.tips = scene->statsTipsReceived;
        night.score = hud->getEndScore();
        night.clicks = static_cast<int32_t>(stat("mouse_clicks") - clicks);
        night.items = static_cast<int32_t>(stat("items_rented") - items);
        night.cocktails = static_cast<int32_t>(stat("cocktails_served") - cocktails);
        night.seconds = static_cast<int32_t>(playedMs / 1000);
        night.concert = scene->getByName("concert") != nullptr;
        night.offers = static_cast<int32_t>(words(params->get("upgrades", "")).size());
    }
    if (hud && params) {
        owner.notes_.push_back(name + ": quick play scored " + std::to_string(hud->getEndScore()) + " (cash " +
                               std::to_string(scene->statsCashReceived) + ", tips " +
                               std::to_string(scene->statsTipsReceived) +
                               (scene->getByName("tipsboy") ? " by the tips boy" : "") + ", chains " +
                               std::to_string(scene->statsChainBonus) + "; goal " +
                               params->get("level.goal", "?") + ", expert " + params->get("level.expert", "?") +
                               ", master " + params->get("level.master", "?") + "), " +
                               std::to_string(scene->statsClientsSpawned) + " clients, " +
                               std::to_string(scene->statsClientsLost) + " lost, " +
                               std::to_string(playedMs / 1000) + " s");
    }
}

// The paced run: its score and grade are notes (a slow pace may well miss the goal).
void DataCheck::Run::playPaced(int64_t limit) {
    PacedPlay paced(owner.pace_);
    // Up to three times the limit, as for the quick play: the end waits for the score counter.
    playedMs = paced.play(manager, screen, scene, hud, 3 * limit);
    if (!scene->isLevelEnded()) {
        problem("the level does not end within " + std::to_string(limit / 1000) + " s of paced play");
    }
    if (hud && params && scene->isLevelEnded()) {
        static const std::regex number("screen/game/level\\.([0-9]+)\\.xml");
        std::smatch m;
        owner.night_.level = std::regex_match(name, m, number) ? std::stoi(m[1].str()) : 0;
        owner.night_.score = hud->getEndScore();
        owner.night_.grade = hud->isLevelDone();
        owner.night_.served = scene->statsClientsSpawned - scene->statsClientsLost;
        owner.night_.tips = scene->statsTipsReceived;
    }
    if (hud && params) {
        const auto& p = paced.player();
        owner.notes_.push_back(name + ": paced play at " + std::to_string(owner.pace_) + " ms scored " +
                               std::to_string(hud->getEndScore()) + " (cash " + std::to_string(scene->statsCashReceived) +
                               ", tips " + std::to_string(scene->statsTipsReceived) + ", chains " +
                               std::to_string(scene->statsChainBonus) + "; goal " + params->get("level.goal", "?") +
                               ", expert " + params->get("level.expert", "?") + ", master " +
                               params->get("level.master", "?") + "), grade " + std::to_string(hud->isLevelDone()) +
                               ", " + std::to_string(scene->statsClientsSpawned) + " clients, " +
                               std::to_string(scene->statsClientsLost) + " lost, " + std::to_string(p.actions) +
                               " clicks, shortest gap " + std::to_string(p.shortestGap) + " ms, " +
                               std::to_string(playedMs / 1000) + " s");
    }
}

void DataCheck::Run::checkTemplates() {
    std::vector<std::string> walkers(game::vn::vo::Scene::client_name.begin(), game::vn::vo::Scene::client_name.end());
    walkers.emplace_back("cashier");
    walkers.emplace_back("tipsboy");
    for (const auto& t : walkers) {
        const auto d = need(t, t == "cashier" ? "the cash desk's cashier" : t == "tipsboy" ? "the tips boy" : "client template");
        if (!d) continue;
        if (d->get("name", "") != t) problem("template " + t + " names itself \"" + d->get("name", "") + "\"");
        if (d->get("move.t", int32_t{0}) < 10) problem("template " + t + ": move.t below 10");
        if (d->get("cols", int32_t{0}) <= 0) problem("template " + t + ": cols must be above 0");
        for (const char* w : kWalks) need(t + "-" + w, "walk of " + t);
    }
    need("cashier-C", "the cashier charging");
}

void DataCheck::Run::checkKinds(const std::shared_ptr<Service>& s, int32_t level, const Attributes& d) {
    using namespace game::vn::srv;
    const std::string ref = s->getAnimationName() + "-" + std::to_string(level);
    const auto needChild = [&](const std::string& id, const std::string& why) {
        if (!part(d, id)) problem("definition " + upper(ref) + " has no part \"" + id + "\" (" + why + ")");
    };
    game::vn::grid::SubGrid fp(0, 0, d);
    std::vector<std::shared_ptr<game::vn::vo::ServicePoint>> points;
    for (int32_t i = 0; i < fp.getPoints().size(); ++i) points.push_back(fp.getPoints().get(i));
    if (std::dynamic_pointer_cast<Bar>(s)) {
        std::set<int32_t> rows;
        for (const auto& p : points) rows.insert(static_cast<int32_t>(p->y) + 1);
        for (int32_t r : rows) needChild("glass" + std::to_string(r), "the glass of a bar place");
        if (const auto drinks = part(d, "drinks")) {
            const auto prep = part(*drinks, "prep-drinks");
            if (!prep || prep->getChilds().empty()) {
                problem("the drink machine of " + upper(ref) + " has no drinks \"prep-drinks\"");
            } else {
                int32_t drinks = 0;
                for (const auto& entry : prep->getChilds()) {
                    if (!entry || !isList(*entry)) continue;
                    ++drinks;
                    if (!part(*entry, "shaker")) problem("a drink of " + upper(ref) + " has no slider \"shaker\"");
                    if (!hasCheckBox(*entry)) problem("a drink of " + upper(ref) + " has no check box to pick it");
                }
                if (drinks == 0) problem("the drink machine of " + upper(ref) + " holds no drinks");
            }
            if (!part(*drinks, "cocktail-ready")) problem("the drink machine of " + upper(ref) + " has no \"cocktail-ready\"");
            if (need(s->getName() + "-drink", "the cocktail balloon")) {
                make(s->getName() + "-drink");
                needPart(s->getName() + "-drink", "drink-wills.animation", "the wished cocktail");
                needPart(s->getName() + "-drink", "cocktail-waiting", "the cocktail's waiting time");
            }
        }
    } else if (std::dynamic_pointer_cast<Cafe>(s)) {
        for (std::size_t i = 0; i < points.size() / 2; ++i) needChild("food" + std::to_string(i + 1), "a café table's plate");
    } else if (std::dynamic_pointer_cast<Darts>(s)) {
        int32_t k = 1;
        for (std::size_t i = 0; i < points.size(); ++k) {
            needChild("dart" + std::to_string(k), "a dart board");
            i += (i + 1 < points.size() && points[i]->getState() == points[i + 1]->getState()) ? 2 : 1;
        }
    } else if (std::dynamic_pointer_cast<Concert>(s)) {
        for (const auto st : game::vn::MusicStyles::NAMES) {
            const std::string sn(st);
            for (const std::string& id : {"stage-" + sn, "anim-" + sn + "1", "anim-" + sn + "2", "anim-" + sn + "3"}) {
                needChild(id, "the " + sn + " stage");
            }
        }
    } else if (std::dynamic_pointer_cast<MGolf>(s)) {
        const int32_t balls = level == 1 ? 1 : level <= 4 ? 2 : level <= 7 ? 3 : 0;
        if (balls > 0 && need("ball", "the mini golf's balls")) make("ball");
        for (int32_t k = 1; k <= balls; ++k) need("ball-anchor-" + std::to_string(k), "where ball " + std::to_string(k) + " rolls");
    } else if (std::dynamic_pointer_cast<AHockey>(s)) {
        if (need("washer", "the air hockey's puck")) make("washer");
        need("washer-anchor-r" + std::to_string(level), "where the first puck slides");
        if (level > 2) need("washer-anchor-u" + std::to_string(level), "where the second puck slides");
    } else if (std::dynamic_pointer_cast<Rent>(s)) {
        need("exit", "the rental's exit");
        need("machine", "the rental's machine");
        const std::string pane = "pane-" + std::to_string(level);
        if (const auto p = need(pane, "the rental's item pane")) {
            make(pane);
            if (kq::util::Ascii::toLower(p->get("class", "")) != "radio") problem("definition " + upper(pane) + " must be a radio list");
            int32_t items = 0;
            for (const auto& item : p->getChilds()) {
                if (!item || !isList(*item)) continue;
                ++items;
                if (!hasCheckBox(*item)) problem("an item of " + upper(pane) + " has no check box to pick it");
                for (const char* id : {"itm-img", "item-clicked", "shaker"}) {
                    if (!part(*item, id)) problem("an item of " + upper(pane) + " has no part \"" + id + "\"");
                }
            }
            if (items < 1) problem("definition " + upper(pane) + " holds no items");
        }
        if (need("rent-baloon", "the rental client's balloon")) {
            make("rent-baloon");
            needPart("rent-baloon", "rent-wills.animation", "the wished item");
            needPart("rent-baloon", "item-waiting", "the rental client's waiting time");
        }
    } else if (std::dynamic_pointer_cast<Cashdesk>(s)) {
        const std::string pane = "present-pane-" + std::to_string(level);
        if (const auto p = need(pane, "the cash desk's presents")) {
            if (p->getChilds().empty()) problem("definition " + upper(pane) + " holds no presents");
            make(pane);
        }
        const std::string machine = "cash-machine-up" + std::to_string(level);
        if (const auto m = need(machine, "the automatic cash desk")) {
            make(machine);
            if (m->get("id", "") != "cash-machine") problem("definition " + upper(machine) + " must have the id \"cash-machine\"");
        }
    }
}

void DataCheck::Run::checkService(const std::shared_ptr<Service>& s, std::vector<int32_t>& levels) {
    const std::string anim = s->getAnimationName();
    const std::string label = s->getName() + (anim != s->getName() ? " (" + anim + ")" : "");
    // Every service of the level's elements that clients are sent to is found by its id and
    // wished for by its name: the two must be equal.
    if (!s->isDecor() && !rentalPart(s) && kq::util::Utf16::hash(s->getName()) != s->getID()) {
        problem("service " + s->getName() + " has an id other than its name");
    }
    if (s->getLevel() <= 0 && !rentalPart(s)) {
        problem("service " + label + " is not owned when the level starts: no earlier level offers it");
    }
    // The footprint the service stands on is the one of its own definition at its level.
    if (const auto own = def(anim + "-" + std::to_string(s->getLevel())); own && s->getSubGrid()) {
        game::vn::grid::SubGrid expected(0, 0, *own);
        const auto& g = s->getSubGrid()->grid();
        if (expected.grid() && g &&
            (g->width() != expected.grid()->width() || g->height() != expected.grid()->height() ||
             s->getSubGrid()->getPoints().size() != expected.getPoints().size())) {
            problem("service " + label + " stands on another footprint than " + upper(anim + "-" + std::to_string(s->getLevel())));
        }
    }
    int32_t top = 0;
    for (int32_t n = 1; n <= kMaxServiceLevel; ++n) {
        if (def(anim + "-" + std::to_string(n))) top = n;
    }
    top = std::max(top, s->getLevel());
    const auto* grid = scene->getGrid().get();
    for (int32_t n = 1; n <= top; ++n) {
        const std::string ref = anim + "-" + std::to_string(n);
        const auto d = need(ref, "service " + label + " at level " + std::to_string(n));
        if (!d) continue;
        levels.push_back(n);
        for (const char* st : {"A", "B", "C"}) need(ref + "-" + st, "a state of " + label);
        game::vn::grid::SubGrid fp(0, 0, *d);
        const auto& g = fp.grid();
        if (!g) {
            problem("definition " + upper(ref) + " gives no footprint (grid.w, grid.h, mask)");
            continue;
        }
        const int32_t x = static_cast<int32_t>(s->cell().x), y = static_cast<int32_t>(s->cell().y);
        if (grid && (x < 0 || y < 0 || x + g->width() > grid->width() || y + g->height() > grid->height())) {
            problem(label + " at level " + std::to_string(n) + " (" + std::to_string(g->width()) + "x" +
                    std::to_string(g->height()) + " at " + std::to_string(x) + "," + std::to_string(y) +
                    ") lies outside the " + std::to_string(grid->width()) + "x" + std::to_string(grid->height()) + " grid");
        }
        if (!s->isDecor()) {
            for (int32_t i = 0; i < fp.getPoints().size(); ++i) {
                const std::string letter(1, fp.getPoints().get(i)->getState());
                for (const auto t : game::vn::vo::Scene::client_name) {
                    need(std::string(t) + "-" + anim + "-" + letter, "the pose at " + label + " place " + letter);
                }
            }
        }
        if (std::dynamic_pointer_cast<game::vn::srv::Bar>(s)) {
            for (const auto snd : game::vn::ClubSounds::BAR) checkSound(std::string(snd), "the bar");
        }
        checkKinds(s, n, *d);
    }
    // Decorations and the queue take clicks too: the scene plays each one's click sound.
    checkSound("sound." + s->getName() + ".click", "click on " + label);
}

void DataCheck::Run::checkFloor(const std::vector<std::pair<std::shared_ptr<Service>, std::vector<int32_t>>>& all) {
    const auto floor = scene->getGrid();
    if (!floor) return;
    const int32_t w = floor->width(), h = floor->height();
    // The floor as it is when every service has grown to its largest level.
    game::vn::grid::Grid full(w, h);
    std::vector<std::pair<std::string, game::vn::grid::Cell>> targets;
    for (const auto& [s, levels] : all) {
        if (levels.empty()) continue;
        const auto d = def(s->getAnimationName() + "-" + std::to_string(levels.back()));
        if (!d) continue;
        game::vn::grid::SubGrid fp(static_cast<int32_t>(s->cell().x), static_cast<int32_t>(s->cell().y), *d);
        if (!fp.grid() || fp.cell().x < 0 || fp.cell().y < 0 || fp.cell().x + fp.grid()->width() > w ||
            fp.cell().y + fp.grid()->height() > h) {
            continue;
        }
        full.addObject(fp);
        if (s->isDecor() && s->getName() != "line") continue;
        for (int32_t i = 0; i < fp.getPoints().size(); ++i) {
            const auto p = fp.getPoints().get(i);
            targets.emplace_back(s->getName() + " place " + std::string(1, p->getState()) + " (level " +
                                     std::to_string(levels.back()) + ")",
                                 game::vn::grid::Cell(fp.cell().x + p->x, fp.cell().y + p->y));
        }
    }
    const auto inside = [&](const game::vn::grid::Cell& c) { return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h; };
    const game::vn::grid::Cell spawn = scene->getSpawnCell(), kill = scene->getKillCell(), desk = scene->getCashdeskCell();
    if (!inside(spawn)) problem("the spawn cell lies outside the grid");
    if (!inside(kill)) problem("the kill cell lies outside the grid");
    if (!inside({static_cast<float>(kTipsboyX), static_cast<float>(kTipsboyY)})) {
        problem("the tips boy's cell (16, 5) lies outside the grid");
    } else if (full.get(kTipsboyX, kTipsboyY)) {
        problem("the tips boy's cell (16, 5) is taken by a service");
    }
    if (!inside(spawn)) return;
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    std::deque<std::pair<int32_t, int32_t>> todo{{static_cast<int32_t>(spawn.x), static_cast<int32_t>(spawn.y)}};
    seen[static_cast<std::size_t>(todo.front().second * w + todo.front().first)] = 1;
    while (!todo.empty()) {
        const auto [cx, cy] = todo.front();
        todo.pop_front();
        for (const auto& [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            const int32_t nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<std::size_t>(ny * w + nx)] || full.get(nx, ny)) continue;
            seen[static_cast<std::size_t>(ny * w + nx)] = 1;
            todo.emplace_back(nx, ny);
        }
    }
    // A taken target is reached from a free neighbour, as the walkers stop in front of it.
    const auto reached = [&](const game::vn::grid::Cell& c) {
        const int32_t x = static_cast<int32_t>(c.x), y = static_cast<int32_t>(c.y);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && seen[static_cast<std::size_t>(ny * w + nx)]) {
                if (dx == 0 && dy == 0 && full.get(nx, ny)) continue;
                return true;
            }
        }
        return false;
    };
    if (inside(kill) && !reached(kill)) problem("the kill cell cannot be reached from the spawn cell");
    if (inside(desk) && !reached(desk)) problem("the cash desk's cell cannot be reached from the spawn cell");
    for (const auto& [what, cell] : targets) {
        if (!reached(cell)) problem(what + " cannot be reached from the spawn cell");
    }
}

void DataCheck::Run::checkHud() {
    const auto d = need("hud", "the HUD");
    if (!d || !hud) return;
    const auto typed = [&](const std::string& id, bool ok) {
        if (!ok) problem("the HUD has no " + id + " of the kind the game reads");
    };
    typed("score.value", std::dynamic_pointer_cast<kq::vo::VOInt>(hud->getByName("score.value")) != nullptr);
    typed("progress.tips", std::dynamic_pointer_cast<kq::vo::VOInt>(hud->getByName("progress.tips")) != nullptr);
    typed("progress.bar", std::dynamic_pointer_cast<kq::vo::VSlider>(hud->getByName("progress.bar")) != nullptr);
    typed("goal.value", std::dynamic_pointer_cast<kq::vo::VOInt>(hud->getByName("goal.value")) != nullptr);
    typed("goal.label", std::dynamic_pointer_cast<kq::vo::VOLocaleString>(hud->getByName("goal.label")) != nullptr);
    const auto chain = std::dynamic_pointer_cast<kq::vo::VOList>(hud->getByName("chain"));
    typed("chain", chain != nullptr);
    if (chain) {
        typed("chain.gained", chain->getByName("gained") != nullptr);
        typed("chain.failed", chain->getByName("failed") != nullptr);
    }
    typed("swap", hud->getByName("swap") != nullptr);
    typed("swap.anim", part(*d, "swap.anim") != nullptr);
    for (const char* id : {"clock", "arrow", "goal-blinker-complete", "goal-blinker-silver", "goal-blinker-gold"}) {
        typed(id, hud->getByName(id) != nullptr);
    }
    // The buttons the HUD needs: the swap (1008 to the HUD) and the pause (3001 to the play screen).
    for (const auto& [id, event] : {std::pair<const char*, int32_t>{"swap", 1008}, {"pause", 3001}}) {
        const auto b = std::dynamic_pointer_cast<kq::ivo::VListButton>(hud->getByName(id));
        if (!b || !b->getEvent() || b->getEvent()->getID() != event) {
            problem(std::string("the HUD has no button \"") + id + "\" raising " + std::to_string(event));
        }
    }
    for (const char* key : {"hud.goal", "hud.expert", "hud.master"}) checkKey(key, "the HUD's target label");
    // Bounded as the game bounds it: a longer chain is reported by the range check.
    const int32_t n = std::min(params ? params->get("progression.length", int32_t{1}) : 1, int32_t{100});
    for (int32_t i = 1; i < n; ++i) checkKey("hud.sign" + std::to_string(i), "the chain bonus sign");
    needPart("hud-sign", "text", "the chain bonus sign's text");
    // The HUD finds its sign on the screen by that name, to replace it and to send it away.
    if (const auto sign = kq::xml::VOFactory::Create("hud-sign", res);
        sign && sign->getID() != kq::util::Utf16::hash("hud-sign")) {
        problem("the chain bonus sign HUD-SIGN is not made with the id \"hud-sign\" the HUD finds it by");
    }
    needPart("fly-sign", "text", "the flying money sign");
    needPart("cash-sign", "value", "the cash amount");
    needPart("tips-sign", "value", "the tips amount");
}

void DataCheck::Run::checkSounds() {
    for (const auto snd : game::vn::ClubSounds::LEVEL) checkSound(std::string(snd), "played by the club");
    for (const auto& snd : game::vn::ClubSounds::voices()) checkSound(snd, "a client's voice");
    for (const auto& track : game::vn::ClubSounds::gameMusic()) checkSound(track, "music of a style");
    if (!params) return;
    // Every sound or music the file names exists.
    for (const auto& [key, value] : params->values()) {
        if ((key.rfind("sound.", 0) == 0 || key.rfind("music.", 0) == 0) && !fileExists(value)) {
            problem("sound file " + value + " of " + key + " missing");
        }
    }
}

void DataCheck::Run::checkLevel() {
    // Read from the file itself: a scene with such values is not built at all.
    if (sceneAttributes.get("spawn.dt", int32_t{0}) <= 0) problem("spawn.dt must be above 0");
    if (sceneAttributes.get("spawn.min", int32_t{1000}) <= 0) problem("spawn.min must be above 0");
    if (!scene) {
        problem("no element \"scene\"");
        return;
    }
    checkTemplates();
    for (const char* ref : kLevelDefinitions) {
        if (need(ref, "made while the level runs") && std::string(ref) != "hud") make(ref);
    }
    // The balloons' clicks: 1 to the scene (select or pay); 2 to the rental or the bar.
    for (const auto& [ref, event] : {std::pair<std::string, int32_t>{"baloon", 1}, {"rent-baloon", 2}, {"bar-drink", 2}}) {
        if (const auto d = def(ref); d && d->get("eventid", int32_t{-1}) != event) {
            problem("definition " + upper(ref) + " must raise " + std::to_string(event) + " (eventid)");
        }
    }
    if (need("baloon", "the wish balloon")) {
        needPart("baloon", "wills.animation", "the wish picture");
        const auto wills = words(def("baloon")->get("wills.template", ""));
        for (const auto& s : scene->getServices()) {
            if (wishable(s) && std::find(wills.begin(), wills.end(), s->getName()) == wills.end()) {
                problem("the balloon's wills.template lacks " + s->getName());
            }
        }
        if (std::find(wills.begin(), wills.end(), "pay") == wills.end()) problem("the balloon's wills.template lacks pay");
    }
    // Parameters the HUD, the clients and the screen read.
    for (const char* key : {"services", "min.client.service.count", "max.client.service.count", "clientsAtStart",
                            "level.time", "level.goal", "level.expert", "level.master", "level.name",
                            "progression.clicks.b1", "progression.clicks.q", "progression.tips.a1",
                            "progression.tips.d", "progression.length"}) {
        if (!params || !params->hasValue(key)) problem("parameter " + std::string(key) + " missing");
    }
    if (params) {
        if (params->get("progression.clicks.b1", 0.0f) <= 0.0f) problem("progression.clicks.b1 must be above 0");
        if (params->get("level.time", int32_t{0}) <= 2) problem("level.time must be above 2 seconds");
        const int32_t goal = params->get("level.goal", int32_t{0}), expert = params->get("level.expert", int32_t{0}),
                      master = params->get("level.master", int32_t{0});
        if (!(0 < goal && goal < expert && expert < master)) problem("level.goal < level.expert < level.master must hold");
        if (params->hasValue("level.name")) checkKey(params->get("level.name", ""), "the level's name");
        const auto listed = words(params->get("services", ""));
        const auto count = static_cast<int32_t>(listed.size());
        const int32_t mn = params->get("min.client.service.count", int32_t{0});
        const int32_t mx = params->get("max.client.service.count", int32_t{0});
        if (mn < 0 || mn > count) problem("min.client.service.count " + std::to_string(mn) + " does not fit the " + std::to_string(count) + " services listed");
        if (mx < mn) problem("max.client.service.count is below min.client.service.count");
        if (mx > count) problem("max.client.service.count " + std::to_string(mx) + " exceeds the " + std::to_string(count) + " services listed");
        std::set<std::string> wishedFor;
        for (const auto& s : scene->getServices()) {
            if (wishable(s)) {
                wishedFor.insert(s->getName());
            }
        }
        for (const auto& l : listed) {
            if (!wishedFor.count(l)) problem("services lists " + l + ", which the scene does not hold");
        }
        for (const auto& w : wishedFor) {
            if (std::find(listed.begin(), listed.end(), w) == listed.end()) problem("service " + w + " is in the scene but not in services");
        }
        const std::string hints = params->get("level.hints", "");
        for (const auto& p : HintCheck::problems(hints, game::vn::stats::StatsManager::getRoot())) problem(p);
        for (const auto& h : HintCheck::named(hints)) checkKey(h, "the hint " + h);
    }
    if (params) for (const auto& p : LevelRangeCheck::problems(*params, *res, *scene)) problem(p);
    if (!scene->getByName("line")) problem("no queue \"line\"");
    if (!screen->getByName("play-sign")) problem("no element \"play-sign\" (the opening sign the play screen slides in)");
    if (!scene->getByName("cashdesk")) problem("no cash desk \"cashdesk\"");
    std::vector<std::pair<std::shared_ptr<Service>, std::vector<int32_t>>> all;
    bool concert = false, table = false;
    for (const auto& s : scene->getServices()) {
        std::vector<int32_t> levels;
        checkService(s, levels);
        all.emplace_back(s, levels);
        concert = concert || kq::util::Ascii::equalsIgnoreCase(s->getName(), "concert");
        table = table || s->getName() == "mgolf" || s->getName() == "darts";
    }
    if (concert && need("stagelight", "the concert's stage light")) {
        for (int32_t i = 1; i <= 6; ++i) needPart("stagelight", "stage-light" + std::to_string(i), "a light beam");
    }
    if (!table && need("tree", "the tree of a level without a game table")) {
        for (const char* st : {"A", "B", "C"}) need("tree-1-" + std::string(st), "a state of the tree");
    }
    checkFloor(all);
    // Pieces that hide one another (the queue's low posts aside; woofers stand by their stage).
    // Noted, not refused: the crowded late floors (every kind at its largest) still have some.
    std::vector<PictureOverlapCheck::Piece> pieces;
    for (const auto& s : scene->getServices()) {
        const auto d = s->getName() == "line" ? nullptr : def(s->getAnimationName() + "-" + std::to_string(s->getLevel()));
        const auto pic = d ? part(*d, "pic") : nullptr;
        if (!pic) continue;
        const int32_t w = d->get("grid.w", int32_t{1}), h = d->get("grid.h", int32_t{1});
        pieces.push_back({s->getName(), static_cast<int32_t>(s->cell().x), static_cast<int32_t>(s->cell().y), w, h,
                          PictureOverlapCheck::heightOf(-pic->get("align.ay", int32_t{0}), w, h)});
    }
    for (const auto& p : PictureOverlapCheck::problems(pieces, {{"concert", "woofer"}, {"concert", "woofer-right"}})) {
        owner.notes_.push_back(name + ": floor: " + p);
    }
    checkHud();
    checkSounds();
}

DataCheck::DataCheck(const std::filesystem::path& dataRoot) : root_(dataRoot) {
    kq::test::LogCapture log;
    kq::event::Events::getList().clear();
    manager_ = std::make_shared<kq::engine::ScreenManager>();
    kq::engine::ScreenManager::Init(manager_);
    kq::engine::ScreenManager::setScreenSize(1024, 768);
    files_ = std::make_shared<Files>(root_);
    kq::engine::DataManager::Init(files_);
    storage_ = kq::test::MemoryStorage::install();
    storage_->setProfile("check");
    audio_ = kq::test::FakeAudioPlayer::install();
    kq::screen::ScreenXMLParser::install();
    // The host the edit boxes, the window title and the like talk to.
    host_ = std::make_shared<kq::test::RecordingHost>();
    kq::engine::Application::Init(host_);
    game::vn::registerElements();
    kq::engine::FontManager::Init(std::make_shared<AnyFonts>());
    kq::engine::FontManager::Init(std::make_shared<kq::engine::DataRes>("fonts"));
    kq::engine::CursorManager::Init(std::make_shared<kq::test::RecordingCursors>());
    kq::engine::CursorManager::Init(std::make_shared<kq::engine::DataRes>("cursors"));
    kq::engine::LocaleManager::Init(std::make_shared<kq::engine::DataRes>());
    // The English entry file loads both languages, as the program's start-up does.
    if (!kq::engine::LocaleManager::load("en")) setupProblems_.push_back("set-up: the languages do not load");
    for (const char* lang : {"en", "ru"}) {
        if (!kq::engine::LocaleManager::get(lang)) setupProblems_.push_back(std::string("set-up: no language ") + lang);
    }
    kq::engine::LocaleManager::setLocale(std::string("en"), false);
    game::vn::stats::StatsManager::Init();
    for (char level : {'W', 'E'}) {
        for (const auto& l : log.lines(level)) {
            setupProblems_.push_back("set-up: " + l);
        }
    }
}

DataCheck::~DataCheck() {
    game::vn::vo::Client::Clear();
    game::vn::stats::StatsManager::Reset();
    kq::event::Events::getList().clear();
    kq::engine::ScreenManager::Reset();
    kq::engine::Application::Reset();
    kq::engine::AudioPlayer::ResetState();
    kq::engine::AudioPlayer::Reset();
    kq::engine::LocaleManager::Reset();
    kq::engine::CursorManager::Reset();
    kq::engine::FontManager::Reset();
    kq::engine::DataManager::Reset();
    kq::test::MemoryStorage::uninstall();
}

void DataCheck::override(const std::string& name, std::string text) {
    std::lock_guard lock(files_->mutex);
    files_->overrides[name] = std::move(text);
}

std::string DataCheck::relativeName(const std::filesystem::path& path) const {
    std::error_code ec;
    const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec);
    const auto base = std::filesystem::weakly_canonical(root_, ec);
    const auto rel = full.lexically_relative(base);
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    const auto asGiven = path.lexically_normal();
    if (asGiven.is_relative() && std::filesystem::exists(root_ / asGiven)) return asGiven.generic_string();
    return {};
}

std::map<std::string, int32_t> DataCheck::ownedBefore(const std::filesystem::path& dataRoot, int32_t n) {
    // The parameter is read from the text: the shared definitions the file includes are not
    // needed for it.
    static const std::regex offersParam("<param[^>]*\\supgrades=\"([^\"]*)\"");
    std::map<std::string, int32_t> owned;
    for (int32_t i = 1; i < n; ++i) {
        std::ifstream in(dataRoot / "screen" / "game" / ("level." + std::to_string(i) + ".xml"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        std::smatch m;
        if (!std::regex_search(body, m, offersParam)) continue;
        for (const auto& item : words(m[1].str())) {
            const auto colon = item.find(':');
            if (colon == std::string::npos) continue;
            const auto level = kq::util::StringUtil::tryParseInt(item.substr(colon + 1));
            if (!level) continue;
            const std::string kind = item.substr(0, colon);
            owned[kind] = std::max(owned.count(kind) ? owned[kind] : game::vn::screen::Upgrade::getCurrentUpgrade(kind), *level);
            // The woofer's upgrade raises its three companions with it.
            if (kind == "woofer") {
                for (const char* w : {"woofer-right", "woofer-s", "woofer-s-right"}) owned[w] = owned[kind];
            }
        }
    }
    return owned;
}

std::vector<std::string> DataCheck::check(const std::string& name) {
    notes_.clear();
    night_ = WholeGame::Night{};
    Run run(*this, name);
    if (!files_->getResource(name)) {
        run.problem("file not found in the data folder");
        return run.problems;
    }
    static const std::regex levelName("screen/game/level\\.([0-9]+)\\.xml");
    std::smatch number;
    const bool level = std::regex_match(name, number, levelName);
    // The club as the player owns it at this level (a fresh profile for any other file).
    storage_ = kq::test::MemoryStorage::install();
    storage_->setProfile("check");
    if (level) {
        for (const auto& [kind, owned] : ownedBefore(root_, std::stoi(number[1].str()))) {
            kq::engine::Storage::set("upgrades", kind, owned);
        }
        for (const auto& [kind, owned] : ownedInstead_) kq::engine::Storage::set("upgrades", kind, owned);
        // The night the style selection first offers the tips boy, he is hired: the run then
        // shows that he has tips to collect.
        if (std::stoi(number[1].str()) == kTipsboyLevel) kq::engine::Storage::set("tipsboy", "", "true");
    }
    game::vn::vo::Client::Clear();
    kq::event::Events::getList().clear();
    {
        kq::test::LogCapture log;
        run.screen = std::make_shared<game::screen::XMLScreen>(name);
        manager_->switchTo(run.screen, false, false);
        run.res = run.screen->getDataRes();
        run.params = run.screen->params();
        run.scene = std::dynamic_pointer_cast<game::vn::vo::Scene>(run.screen->getByName("scene"));
        if (level && run.scene && run.res) {
            if (const auto d = run.res->getRefData("hud")) {
                run.hud = std::make_shared<game::vn::vo::Hud>();
                run.hud->setID("hud");
                run.scene->add(run.hud);
                run.hud->init(*d, run.res);
            }
            try {
                if (seed_ != 0) run.scene->seedNight(seed_);
                run.scene->finishBuilding();
                // The play screen's own step: clients wish from the services the built floor has,
                // not from the file's list.
                if (run.params) run.params->set("services", run.scene->getServicesString());
                run.manager = manager_;
                // The game refuses a level with figures outside its ranges (reported below):
                // played, such a level could count for hours.
                if (!run.params || LevelRangeCheck::problems(*run.params, *run.res, *run.scene).empty()) run.play();
            } catch (const std::exception& e) {
                run.problem(std::string("the level stops running: ") + e.what());
            }
        }
        for (const auto& l : log.lines()) {
            if (l.rfind("[W]", 0) == 0 || l.rfind("[E]", 0) == 0) run.problem(l);
        }
    }
    if (run.res) {
        // The explicit checks below log their own misses; they are reported as problems once.
        kq::test::LogCapture quiet;
        if (level) {
            SceneAttributes sa;
            if (auto r = run.res->getResource(name)) {
                kq::xml::SAXParser parser;
                parser.parse(kq::xml::InputSource{r->takeStream(), r->getSize(), name}, sa);
            }
            run.sceneAttributes.putAll(sa.values);
            run.checkLevel();
            // The shared definitions' upgrade steps, once a run (every level includes them).
            if (!stepsChecked_) {
                stepsChecked_ = true;
                const auto defs = [&run](const std::string& ref) { return run.res->getRefData(ref); };
                const auto texts = [](const std::string& lang, const std::string& key) -> std::optional<std::string> {
                    const auto l = kq::engine::LocaleManager::get(lang);
                    if (!l || !l->contains(key)) return std::nullopt;
                    const auto text = l->get(key);
                    return text ? std::optional<std::string>(text->getValue()) : std::nullopt;
                };
                for (const auto& p : UpgradeSteps::check(defs, texts)) run.problem("upgrade step " + p);
            }
        }
        run.checkDefinitions();
        if (auto r = files_->getResource(name)) {
            std::ostringstream text;
            text << r->takeStream()->rdbuf();
            const PictureLayers layers([this](const std::string& src) -> std::optional<std::pair<int32_t, int32_t>> {
                const auto image = files_->getImage(src);
                if (!image) return std::nullopt;
                return std::make_pair(image->getWidth(), image->getHeight());
            });
            for (auto& p : layers.check(name, text.str())) run.problems.push_back(std::move(p));
        }
    }
    if (run.scene) run.scene->release();
    manager_->remove(run.screen);
    game::vn::vo::Client::Clear();
    kq::event::Events::getList().clear();
    std::vector<std::string> unique;
    for (const auto& p : run.problems) {
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
    }
    return unique;
}

}  // namespace datacheck
