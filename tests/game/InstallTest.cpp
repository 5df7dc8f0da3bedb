#include "game/Install.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/screen/ScreenTypes.h"

namespace game::vn {
namespace {

using kq::screen::ScreenTypes;

TEST(InstallTest, RegistersTheStartScreensAndMayRunTwice) {
    ScreenTypes::remove("game.vn.screen.Menu");
    install();
    // The program starts at the club's main menu; the shell's placeholder menu is gone.
    EXPECT_TRUE(ScreenTypes::contains("game.vn.screen.Menu"));
    EXPECT_FALSE(ScreenTypes::contains("game.screen.MenuScreen"));
    // A second install replaces its own entries.
    const auto before = ScreenTypes::names();
    install();
    EXPECT_EQ(ScreenTypes::names(), before);
}

}  // namespace
}  // namespace game::vn
