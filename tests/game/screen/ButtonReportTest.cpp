// The debug report of the top screen's buttons, over the packaged menu and its exit
// confirmation: each button the description names is reported once it rests, at a point a
// click takes; a button that goes is said to be gone; only the top screen reports; and
// nothing is added or written without the program's debug mode.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/VObject.h"
#include "game/Elements.h"
#include "game/screen/ButtonReport.h"
#include "game/screen/Confirmation.h"
#include "game/screen/Menu.h"
#include "game/stats/StatsManager.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/FakeFont.h"
#include "tests/support/FakeImage.h"
#include "tests/support/FolderDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MemoryStorage.h"
#include "tests/support/RecordingCursors.h"
#include "tests/support/RecordingHost.h"

namespace game::vn::screen {
namespace {

// The packaged files, with every picture opaque: the alpha test then takes a picture's
// whole rectangle.
class OpaqueData : public kq::test::FolderDataManager {
public:
    OpaqueData() : FolderDataManager(packagedData()) {}
    std::shared_ptr<kq::core::Image> getImage(const std::string& name) override {
        auto image = FolderDataManager::getImage(name);
        if (const auto fake = std::dynamic_pointer_cast<kq::test::FakeImage>(image)) {
            fake->clear(0xFFFFFFFF);
        }
        return image;
    }
};

class Fonts : public kq::engine::FontManager {
public:
    SystemFontPtr getSystemFont() override { return std::make_shared<kq::test::FakeFont>(); }
    SystemFontPtr getSystemFont(const kq::xml::Attributes&, const kq::engine::DataResPtr&) override {
        return std::make_shared<kq::test::FakeFont>();
    }
};

class ButtonReportTest : public ::testing::Test {
protected:
    void start(bool debug) {
        kq::event::Events::getList().clear();
        manager = std::make_shared<kq::engine::ScreenManager>();
        kq::engine::ScreenManager::Init(manager);
        kq::engine::ScreenManager::setScreenSize(1024, 768);
        audio = kq::test::FakeAudioPlayer::install();
        storage = kq::test::MemoryStorage::install();
        storage->setProfile("Anna");
        if (debug) {
            host->params.emplace_back("debug", "true");
        }
        kq::engine::Application::Init(host);
        kq::engine::CursorManager::Init(std::make_shared<kq::test::RecordingCursors>());
        kq::screen::ScreenXMLParser::install();
        registerElements();
        kq::engine::DataManager::Init(std::make_shared<OpaqueData>());
        kq::engine::FontManager::Init(std::make_shared<Fonts>());
        kq::engine::LocaleManager::Init(std::make_shared<kq::engine::DataRes>());
        ASSERT_TRUE(kq::engine::LocaleManager::load("en")) << log.text();
        stats::StatsManager::Init();
        log.clear();
    }
    void TearDown() override {
        Confirmation::Reset();
        stats::StatsManager::Reset();
        kq::event::Events::getList().clear();
        kq::engine::ScreenManager::Reset();
        kq::engine::Application::Reset();
        kq::engine::AudioPlayer::Reset();
        kq::engine::AudioPlayer::ResetState();
        kq::engine::CursorManager::Reset();
        kq::engine::LocaleManager::Reset();
        kq::engine::FontManager::Reset();
        kq::engine::DataManager::Reset();
        kq::test::MemoryStorage::uninstall();
        kq::screen::Screen::setBuilder(nullptr);
    }
    void step(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 20) {
            manager->update(20);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(manager);
            }
        }
    }
    // The report's lines, without the log's prefix, in order.
    std::vector<std::string> reported() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines()) {
            if (const auto at = line.find("clickable "); at != std::string::npos) {
                out.push_back(line.substr(at));
            }
        }
        return out;
    }
    // The lines about the buttons of `screen`, by button name.
    std::map<std::string, std::vector<std::string>> buttons(const std::string& screen) const {
        std::map<std::string, std::vector<std::string>> out;
        const std::string head = "clickable button " + screen + " ";
        for (const auto& line : reported()) {
            if (line.rfind(head, 0) == 0) {
                std::istringstream in(line.substr(head.size()));
                std::string name;
                std::string rest;
                in >> name;
                std::getline(in, rest);
                out[name].push_back(rest.empty() ? rest : rest.substr(1));
            }
        }
        return out;
    }
    // The reported point lies on the button's rectangle, in its hot spot and on its picture.
    static void expectClickable(kq::screen::Screen& screen, const std::string& name, const std::string& said) {
        SCOPED_TRACE(name + " at " + said);
        const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(screen.getByName(name));
        ASSERT_NE(button, nullptr);
        std::istringstream in(said);
        int32_t x = -1;
        int32_t y = -1;
        ASSERT_TRUE(in >> x >> y);
        EXPECT_TRUE(button->getAbsRect().contains(x, y));
        EXPECT_TRUE(button->getHandler()->hitSpot(x, y, button.get()));
        EXPECT_TRUE(button->hitAlpha(x, y, 128));
    }

    kq::test::LogCapture log;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::FakeAudioPlayer> audio;
    std::shared_ptr<kq::test::MemoryStorage> storage;
    std::shared_ptr<kq::test::RecordingHost> host = std::make_shared<kq::test::RecordingHost>();
};

int32_t reports(const kq::engine::ScreenManager& manager) {
    int32_t n = 0;
    for (int32_t i = 0; i < manager.getTasks().size(); ++i) {
        n += std::dynamic_pointer_cast<ButtonReport>(manager.getTasks().get(i)) != nullptr;
    }
    return n;
}

TEST_F(ButtonReportTest, TheMenusButtonsAreReportedOnceAtRestAndOnlyForTheTopScreen) {
    start(true);
    ASSERT_TRUE(ButtonReport::install());
    ASSERT_TRUE(ButtonReport::install());
    EXPECT_EQ(reports(*manager), 1) << "a second start path adds no second report";

    const auto menu = std::make_shared<Menu>();
    manager->switchTo(menu, false, false);
    step(2000);
    const auto lines = reported();
    ASSERT_FALSE(lines.empty()) << log.text();
    EXPECT_EQ(lines.front().rfind("clickable screen Menu ", 0), 0u) << lines.front();
    auto seen = buttons("Menu");
    // The buttons slide in on springs: each is told once, where it came to rest.
    for (const char* name : {"play", "profile", "options", "awards", "howtoplay", "credits", "quit"}) {
        ASSERT_EQ(seen[name].size(), 1u) << name << ": " << ::testing::PrintToString(lines);
        expectClickable(*menu, name, seen[name][0]);
    }
    EXPECT_EQ(seen.size(), 7u) << "only buttons: " << ::testing::PrintToString(lines);

    // Hidden, the button is gone; shown again, it is back.
    menu->getByName("credits")->setVisible(false);
    step(400);
    EXPECT_EQ(buttons("Menu")["credits"], (std::vector<std::string>{seen["credits"][0], "none"}));
    menu->getByName("credits")->setVisible(true);
    step(400);
    EXPECT_EQ(buttons("Menu")["credits"], (std::vector<std::string>{seen["credits"][0], "none", seen["credits"][0]}));

    // The exit confirmation over the menu: its buttons, and not the menu's any more.
    log.clear();
    menu->dispatch(std::make_shared<kq::event::KQEvent>(menu, -1));
    step(1000);
    const auto dialog = std::dynamic_pointer_cast<Confirmation>(manager->top());
    ASSERT_NE(dialog, nullptr);
    seen = buttons("Confirmation");
    ASSERT_EQ(seen["yes"].size(), 1u) << ::testing::PrintToString(reported());
    ASSERT_EQ(seen["no"].size(), 1u) << ::testing::PrintToString(reported());
    expectClickable(*dialog, "yes", seen["yes"][0]);
    expectClickable(*dialog, "no", seen["no"][0]);
    EXPECT_TRUE(buttons("Menu").empty()) << ::testing::PrintToString(reported());
    EXPECT_EQ(reported().front().rfind("clickable screen Confirmation ", 0), 0u);
}

TEST_F(ButtonReportTest, WithoutDebugModeNothingIsAddedOrWritten) {
    for (const char* setting : {"", "false"}) {
        SCOPED_TRACE(setting);
        start(false);
        if (*setting != '\0') {
            host->params.emplace_back("debug", setting);
        }
        EXPECT_FALSE(ButtonReport::install());
        EXPECT_EQ(reports(*manager), 0);
        manager->switchTo(std::make_shared<Menu>(), false, false);
        step(2000);
        EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
        TearDown();
        host = std::make_shared<kq::test::RecordingHost>();
    }
}

}  // namespace
}  // namespace game::vn::screen
