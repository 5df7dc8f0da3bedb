#include "game/Install.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/screen/ScreenTypes.h"
#include "shell/screen/MenuScreen.h"

namespace game::vn {
namespace {

using kq::screen::ScreenTypes;

TEST(InstallTest, RegistersTheStartScreensAndMayRunTwice) {
    ScreenTypes::remove("game.screen.MenuScreen");
    install();
    ASSERT_TRUE(ScreenTypes::contains("game.screen.MenuScreen"));
    auto screen = ScreenTypes::create("game.screen.MenuScreen");
    EXPECT_NE(std::dynamic_pointer_cast<game::screen::MenuScreen>(screen), nullptr);
    // A second install replaces its own entries.
    const auto before = ScreenTypes::names();
    install();
    EXPECT_EQ(ScreenTypes::names(), before);
}

}  // namespace
}  // namespace game::vn
