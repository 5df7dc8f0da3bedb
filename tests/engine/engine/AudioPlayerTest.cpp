#include "engine/engine/AudioPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/LogCapture.h"
#include "tests/support/SilentAudioPlayer.h"

namespace kq::engine {
namespace {

class AudioPlayerTest : public ::testing::Test {
protected:
    void TearDown() override { AudioPlayer::Reset(); }
};

TEST_F(AudioPlayerTest, WithoutAnInstalledPlayerThereIsNoPlayerAndAWarning) {
    test::LogCapture log;
    EXPECT_EQ(AudioPlayer::createPlayer(std::make_shared<DataRes>()), nullptr);
    EXPECT_EQ(log.lines('W'), (std::vector<std::string>{"[W] : AudioPlayer not initialized"}));
}

TEST_F(AudioPlayerTest, TheInstalledPlayerMakesThePlayerForTheScope) {
    auto installed = std::make_shared<test::SilentAudioPlayer>();
    AudioPlayer::Init(installed);
    EXPECT_EQ(AudioPlayer::getInstance(), installed);
    const auto scope = std::make_shared<DataRes>();
    test::LogCapture log;
    const auto player = AudioPlayer::createPlayer(scope);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(installed->made().size(), 1u);
    EXPECT_EQ(installed->made()[0], player);
    EXPECT_EQ(installed->made()[0]->scope(), scope);
    EXPECT_TRUE(log.lines().empty());

    AudioPlayer::Reset();
    EXPECT_EQ(AudioPlayer::getInstance(), nullptr);
}

}  // namespace
}  // namespace kq::engine
