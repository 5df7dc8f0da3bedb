#pragma once

// The packaged data/ folder opened headless in one language, for tests that open the real
// screens over the shipped files and want nothing missing and nothing logged: the club's
// headless world (GameEnvironment) with data/ as its files, fake fonts that keep the font
// files named, recorded cursors, the language over English and the statistics tree from the
// packaged files.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen/Screen.h"
#include "tests/game/GameEnvironment.h"
#include "headless/FolderDataManager.h"
#include "headless/LogCapture.h"
#include "tests/support/RecordingFonts.h"

namespace game::vn::test {

class PackagedWorld : public ::testing::Test {
protected:
    explicit PackagedWorld(const std::string& profile = "player");

    // Installs the folder, the fonts, the cursors and the language `language` (English loaded
    // first) and reads the statistics; run it from SetUp under ASSERT_NO_FATAL_FAILURE.
    void install(const std::string& language);
    void TearDown() override;

    // Frames of `dt` ms until `ms` have passed, each drawn (text objects find their strings
    // and fonts when measured); queued events are delivered after each update.
    void step(int64_t ms, int64_t dt = 20);
    kq::screen::ScreenPtr top() const { return env.manager->top(); }
    template <class T>
    std::shared_ptr<T> topAs() const {
        return std::dynamic_pointer_cast<T>(env.manager->top());
    }
    // The button `name` of the top screen, pressed as a click does, and 40 ms of frames.
    void press(const std::string& name);
    // Warnings and errors logged, and files or pictures asked for that are not there.
    std::vector<std::string> problems() const;

    kq::test::LogCapture log;
    GameEnvironment env;
    std::shared_ptr<kq::test::FolderDataManager> data =
        std::make_shared<kq::test::FolderDataManager>(kq::test::FolderDataManager::packagedData());
    std::shared_ptr<kq::test::RecordingFonts> fonts = std::make_shared<kq::test::RecordingFonts>();
};

}  // namespace game::vn::test
