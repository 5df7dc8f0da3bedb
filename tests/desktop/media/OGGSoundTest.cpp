#include "desktop/media/OGGSound.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/engine/DataManager.h"
#include "engine/event/Events.h"
#include "tests/desktop/support/TestAudio.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"

namespace kq::desktop::media {
namespace {

using kq::media::IMediaListener;
using test::OfflineAudio;
using test::ReportLog;
using test::TestAudio;

class OGGSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = test::MemoryDataManager::install();
        data_->addFile("music/tone.ogg", TestAudio::oggTone());
        data_->addFile("music/broken.ogg", "OggS but not really");
    }
    void TearDown() override {
        EXPECT_TRUE(OGGSound::WaitForThreads(std::chrono::seconds(20)));
        // Sounds whose last reference went to the main thread are let go here.
        event::Events::dispatch(nullptr);
        kq::engine::DataManager::Reset();
        // SDL keeps its error texts until it quits.
        SDL_Quit();
    }
    std::shared_ptr<OGGSound> make(const std::string& name = "music/tone.ogg") {
        auto sound = OGGSound::create(data_->getResource(name));
        sound->setListener(reports_);
        return sound;
    }
    bool stopped() const { return reports_->count(IMediaListener::STOP) > 0; }

    OfflineAudio audio_;
    std::shared_ptr<test::MemoryDataManager> data_;
    std::shared_ptr<ReportLog> reports_ = std::make_shared<ReportLog>();
};

TEST_F(OGGSoundTest, StreamsToTheEndAndReportsFinished) {
    const auto sound = make();
    ASSERT_TRUE(sound->start());
    EXPECT_FALSE(sound->start());  // already playing
    ASSERT_TRUE(reports_->waitFor(IMediaListener::START));
    std::vector<float> out;
    audio_.pullUntil([&] { return stopped(); }, 44100 * 600, &out);
    ASSERT_TRUE(reports_->waitFor(IMediaListener::STOP));
    EXPECT_EQ(reports_->statuses(), (std::vector<int32_t>{IMediaListener::START, IMediaListener::STOP}));
    EXPECT_EQ(reports_->finishedAtStop(), std::vector<bool>{true});
    EXPECT_TRUE(sound->isFinished());
    EXPECT_EQ(sound->getFormat().sampleRate, 44100.0f);
    EXPECT_EQ(sound->getFormat().channels, 2);
    // Half a second of tone came through the mixer.
    EXPECT_GT(OfflineAudio::loudFrames(out), 44100 / 2 * 9 / 10);
}

TEST_F(OGGSoundTest, StopByTheGameIsInterrupted) {
    test::LogCapture log;
    const auto sound = make();
    ASSERT_TRUE(sound->start());
    ASSERT_TRUE(reports_->waitFor(IMediaListener::START));
    audio_.pullUntil([&] { return sound->isPlaying(); }, 44100 * 600);
    audio_.pull(1024);
    EXPECT_TRUE(sound->stop());
    ASSERT_TRUE(reports_->waitFor(IMediaListener::STOP));
    EXPECT_EQ(reports_->finishedAtStop(), std::vector<bool>{false});
    EXPECT_FALSE(sound->isFinished());
    EXPECT_NE(log.text().find("interrupted"), std::string::npos);
}

TEST_F(OGGSoundTest, MutedStreamIsSilent) {
    const auto sound = make();
    sound->setMute(true);
    ASSERT_TRUE(sound->start());
    std::vector<float> out;
    audio_.pullUntil([&] { return stopped(); }, 44100 * 600, &out);
    ASSERT_TRUE(reports_->waitFor(IMediaListener::STOP));
    EXPECT_EQ(OfflineAudio::peak(out), 0.0f);
}

TEST_F(OGGSoundTest, RewindPlaysAFreshStream) {
    const auto sound = make();
    ASSERT_TRUE(sound->start());
    audio_.pullUntil([&] { return stopped(); }, 44100 * 600);
    ASSERT_TRUE(reports_->waitFor(IMediaListener::STOP));
    // The stream is used up; rewind reopens the resource by its path.
    EXPECT_TRUE(sound->rewind());
    EXPECT_FALSE(sound->setPos(10));
    ASSERT_TRUE(sound->start());
    audio_.pullUntil([&] { return reports_->count(IMediaListener::STOP) == 2; }, 44100 * 600);
    ASSERT_TRUE(reports_->waitFor(IMediaListener::STOP, 2));
    EXPECT_EQ(reports_->finishedAtStop(), (std::vector<bool>{true, true}));
}

TEST_F(OGGSoundTest, DamagedStreamIsAnErrorWithoutReports) {
    test::LogCapture log;
    const auto sound = make("music/broken.ogg");
    EXPECT_FALSE(sound->prepare());
    EXPECT_FALSE(log.lines('E').empty());
}

TEST_F(OGGSoundTest, NoLineStillReportsStop) {
    test::LogCapture log;
    Mixer::setChosen(std::make_shared<Mixer>("nowhere", "no such device", Mixer::Output::DEVICE_RATE, 44100.0f));
    const auto sound = make();
    ASSERT_TRUE(sound->start());
    ASSERT_TRUE(reports_->waitFor(IMediaListener::STOP));
    EXPECT_EQ(reports_->statuses(), (std::vector<int32_t>{IMediaListener::START, IMediaListener::STOP}));
    EXPECT_FALSE(log.lines('E').empty());
    Mixer::setChosen(audio_.shared());
}

}  // namespace
}  // namespace kq::desktop::media
