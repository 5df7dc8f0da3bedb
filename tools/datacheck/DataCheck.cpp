#include "tools/datacheck/DataCheck.h"

// The upgrade screen's header names the shell's game::screen, which the club's own
// game::vn::game namespace would hide: it comes first.
#include "game/screen/Upgrade.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_set>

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
#include "engine/locale/Locale.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/Ascii.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"
#include "game/Elements.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "shell/screen/XMLScreen.h"
#include "shell/stats/Stats.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/FakeFont.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MemoryStorage.h"
#include "tests/support/RecordingCursors.h"
#include "tests/support/RecordingHost.h"
#include "tools/datacheck/DataCheckFiles.h"
#include "tools/datacheck/DataCheckRun.h"
#include "tools/datacheck/LevelRangeCheck.h"
#include "tools/datacheck/PictureLayers.h"
#include "tools/datacheck/RecordLookup.h"
#include "tools/datacheck/ShopClub.h"
#include "tools/datacheck/UpgradeFelt.h"
#include "tools/datacheck/UpgradeSteps.h"
#include "tools/datacheck/ValueScan.h"

// The data check's set-up: the headless services, the club a level's player owns, and one
// file's check from reading it to its problems. The checks themselves are DataCheck::Run's.
namespace datacheck {

namespace {

using kq::xml::Attributes;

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

// The night the style selection first offers the tips boy.
constexpr int32_t kTipsboyLevel = 56;

}  // namespace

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
    return ShopClub::before(dataRoot, n).owned;
}

std::vector<std::string> DataCheck::check(const std::string& name) {
    notes_.clear();
    night_ = WholeGame::Night{};
    Run run(*this, name);
    if (!files_->getResource(name)) {
        run.problem("file not found in the data folder");
        return run.problems;
    }
    // The statistics definitions are read by the statistics tree, never as a screen: read as
    // one, an element such as "client" would be taken for the floor's element of that name.
    for (const char* file : {game::vn::stats::StatsManager::ROOT_FILE, game::vn::stats::StatsManager::UPGRADES_FILE,
                             game::vn::stats::StatsManager::CLIENT_FILE, game::vn::stats::StatsManager::LEVEL_FILE}) {
        if (name != std::string("screen/") + file) continue;
        kq::test::LogCapture log;
        const auto set = std::make_shared<kq::game::stats::Stats>(nullptr);
        set->load(file, std::make_shared<kq::engine::DataRes>("screen"));
        for (const auto& l : log.lines()) {
            if (l.rfind("[W]", 0) == 0 || l.rfind("[E]", 0) == 0) run.problem(l);
        }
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
    // The fakes keep what they were asked: fresh ones per file keep a long run flat in memory.
    audio_ = kq::test::FakeAudioPlayer::install();
    host_->calls.clear();
    // Where each value of the file stands, to name it when it cannot be read; a number beyond
    // every range is reported before anything reads it.
    run.values = std::make_shared<ValueScan>(name, [this](const std::string& file) -> std::optional<kq::xml::InputSource> {
        const auto r = files_->getResource(file);
        if (!r) return std::nullopt;
        return kq::xml::InputSource{r->takeStream(), r->getSize(), file};
    });
    for (const auto& p : run.values->beyondRange()) run.problem(ValueScan::describe(p, "a number beyond every range"));
    {
        kq::test::LogCapture log;
        run.screen = std::make_shared<game::screen::XMLScreen>(name);
        manager_->switchTo(run.screen, false, false);
        run.res = run.screen->getDataRes();
        run.params = run.screen->params();
        run.scene = std::dynamic_pointer_cast<game::vn::vo::Scene>(run.screen->getByName("scene"));
        if (level && run.scene && run.res) {
            try {
                if (const auto d = run.res->getRefData("hud")) {
                    run.hud = std::make_shared<game::vn::vo::Hud>();
                    run.hud->setID("hud");
                    run.scene->add(run.hud);
                    run.hud->init(*d, run.res);
                }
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
                run.stopped("the level stops running", e);
            }
        }
        for (const auto& l : log.lines()) {
            if (l.rfind("[W]", 0) == 0 || l.rfind("[E]", 0) == 0) run.logged(l);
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
            run.guarded("the level's check", [&run] { run.checkLevel(); });
            // The shared definitions' upgrade steps, once a run (every level includes them).
            if (!stepsChecked_) run.guarded("the upgrade steps' check", [&] {
                stepsChecked_ = true;
                const auto defs = [&run](const std::string& ref) { return run.res->getRefData(ref); };
                const auto texts = [](const std::string& lang, const std::string& key) -> std::optional<std::string> {
                    const auto l = kq::engine::LocaleManager::get(lang);
                    if (!l || !l->contains(key)) return std::nullopt;
                    const auto text = l->get(key);
                    return text ? std::optional<std::string>(text->getValue()) : std::nullopt;
                };
                std::vector<std::string> listProblems;
                std::set<std::string> looks;
                for (const auto& [step, what] :
                     UpgradeFelt::looks(UpgradeFelt::lookList(root_), listProblems)) {
                    looks.insert(step);
                }
                for (const auto& p : listProblems) run.problem(p);
                for (const auto& p : UpgradeSteps::check(defs, texts, looks)) run.problem("upgrade step " + p);
            });
        }
        run.guarded("the definitions' check", [&run] { run.checkDefinitions(); });
        if (auto r = files_->getResource(name)) run.guarded("the pictures' layers check", [&] {
            std::ostringstream text;
            text << r->takeStream()->rdbuf();
            const PictureLayers layers([this](const std::string& src) -> std::optional<std::pair<int32_t, int32_t>> {
                const auto image = files_->getImage(src);
                if (!image) return std::nullopt;
                return std::make_pair(image->getWidth(), image->getHeight());
            });
            for (auto& p : layers.check(name, text.str())) run.problems.push_back(std::move(p));
        });
    }
    if (run.scene) run.scene->release();
    manager_->remove(run.screen);
    game::vn::vo::Client::Clear();
    kq::event::Events::getList().clear();
    // Each problem once, in the order found (a set: a level of many services may give many).
    std::vector<std::string> unique;
    std::unordered_set<std::string> seen;
    for (auto& p : run.problems) {
        if (seen.insert(p).second) unique.push_back(std::move(p));
    }
    return unique;
}

}  // namespace datacheck
