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

#include "engine/engine/ScreenManager.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VObject.h"
#include "game/screen/ButtonReport.h"
#include "game/screen/Confirmation.h"
#include "game/screen/Menu.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/FakeImage.h"
#include "tests/support/OpaqueFolderData.h"

namespace game::vn::screen {
namespace {

using OpaqueData = kq::test::OpaqueFolderData;

// The packaged world with opaque pictures, the profile "Anna" and English; `start` makes the
// host's debug setting "true" first when asked.
class ButtonReportTest : public test::PackagedWorld {
protected:
    ButtonReportTest() : PackagedWorld("Anna") { data = std::make_shared<OpaqueData>(); }
    void start(bool debug) {
        if (debug) {
            env.host->params.emplace_back("debug", "true");
        }
        ASSERT_NO_FATAL_FAILURE(install("en"));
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

};

int32_t reports(const kq::engine::ScreenManager& manager) {
    int32_t n = 0;
    for (int32_t i = 0; i < manager.getTasks().size(); ++i) {
        n += std::dynamic_pointer_cast<ButtonReport>(manager.getTasks().get(i)) != nullptr;
    }
    return n;
}

TEST_F(ButtonReportTest, TheMenusButtonsAreReportedOnceAtRestAndOnlyForTheTopScreen) {
    ASSERT_NO_FATAL_FAILURE(start(true));
    const auto& manager = env.manager;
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

// With no debug setting, or "false".
class ButtonReportOffTest : public ButtonReportTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ButtonReportOffTest, WithoutDebugModeNothingIsAddedOrWritten) {
    ASSERT_NO_FATAL_FAILURE(start(false));
    if (*GetParam() != '\0') {
        env.host->params.emplace_back("debug", GetParam());
    }
    EXPECT_FALSE(ButtonReport::install());
    EXPECT_EQ(reports(*env.manager), 0);
    env.manager->switchTo(std::make_shared<Menu>(), false, false);
    step(2000);
    EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
}

INSTANTIATE_TEST_SUITE_P(Settings, ButtonReportOffTest, ::testing::Values("", "false"));

}  // namespace
}  // namespace game::vn::screen
