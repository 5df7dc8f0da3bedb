#include "desktop/media/PCMSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "desktop/media/SampledAudio.h"
#include "engine/core/Exception.h"
#include "tests/desktop/support/TestAudio.h"
#include "headless/LogCapture.h"

namespace kq::desktop::media {
namespace {

using kq::media::IMediaListener;
using test::OfflineAudio;
using test::ReportLog;
using test::TestAudio;

TEST(LineSoundTest, GainToDBClampsToTheLinesRange) {
    struct Case {
        float g;
        float db;
    };
    const Case cases[] = {
        {1.0f, -5.0f},     // full volume plays 5 dB below the line's own level
        {0.0f, -80.0f},
        {2.0f, -5.0f},
        {0.1f, -20.0f},
        {0.5f, 20.0f * std::log10(0.5f)},
        {1.0e-6f, -80.0f},
        {-0.5f, -80.0f},  // no NaN from a negative factor
        {std::numeric_limits<float>::quiet_NaN(), -80.0f},
    };
    for (const auto& c : cases) {
        const float db = LineSound::GainToDB(c.g);
        EXPECT_FALSE(std::isnan(db)) << c.g;
        EXPECT_NEAR(db, c.db, 1.0e-4f) << c.g;
    }
}

SampledAudio readPcmBytes(const std::string& bytes) {
    std::istringstream in(bytes);
    return SampledAudio::read(in);
}

TEST(SampledAudioTest, ReadsEveryFrameAndConvertsToSignedPCM) {
    // Larger than any single read buffer: the whole data must arrive.
    const auto audio = readPcmBytes(TestAudio::wave(22050, 1, 8, 70000));
    EXPECT_EQ(audio.data.size(), 70000u);
    EXPECT_EQ(audio.format.encoding, AudioFormat::Encoding::PCM_UNSIGNED);
    const auto pcm = audio.toSignedPCM();
    EXPECT_EQ(pcm.format.encoding, AudioFormat::Encoding::PCM_SIGNED);
    EXPECT_EQ(pcm.format.sampleSizeInBits, 8);
    EXPECT_EQ(pcm.format.frameSize, 1);
    // Silence (128 unsigned) becomes 0 signed.
    EXPECT_EQ(pcm.data[0], 0);

    const auto stereo = readPcmBytes(TestAudio::wave(44100, 2, 24, 100));
    EXPECT_EQ(stereo.format.frameSize, 6);
    EXPECT_EQ(stereo.data.size(), 600u);
}

TEST(SampledAudioTest, UnknownDataIsNotASoundFile) {
    try {
        readPcmBytes("MThd this is not sampled audio");
        FAIL();
    } catch (const kq::core::Exception& e) {
        EXPECT_STREQ(e.what(), "could not get audio input stream from input stream");
    }
}

class PCMSoundTest : public ::testing::Test {
protected:
    // A clip of `frames` frames of 44100 Hz mono 16-bit.
    std::shared_ptr<PCMSound> make(int32_t frames = 4410) {
        auto sound = PCMSound::create(readPcmBytes(TestAudio::wave(44100, 1, 16, frames, 441.0f, 0.5f)));
        sound->setListener(reports_);
        return sound;
    }
    bool stopped() const { return reports_->count(IMediaListener::STOP) > 0; }

    OfflineAudio audio_;
    std::shared_ptr<ReportLog> reports_ = std::make_shared<ReportLog>();
};

TEST_F(PCMSoundTest, LoopsThreeTimesThenReportsStopOnce) {
    const auto sound = make(4410);
    sound->loop(3);
    ASSERT_TRUE(sound->start());
    std::vector<float> out;
    audio_.pullUntil([&] { return stopped(); }, 44100 * 5, &out);
    audio_.pull(4096);
    audio_.pump();
    EXPECT_EQ(reports_->statuses(), (std::vector<int32_t>{IMediaListener::START, IMediaListener::STOP}));
    EXPECT_EQ(reports_->finishedAtStop(), std::vector<bool>{true});
    // Three plays of 4410 frames (the sine's zero crossings are the only quiet frames).
    const int64_t loud = OfflineAudio::loudFrames(out);
    EXPECT_GT(loud, 3 * 4410 * 9 / 10);
    EXPECT_LE(loud, 3 * 4410);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(PCMSoundTest, PauseIsNotAPlayAndResumeGoesOn) {
    const auto sound = make(8820);
    ASSERT_TRUE(sound->start());
    std::vector<float> out;
    auto first = audio_.pull(2048);
    out.insert(out.end(), first.begin(), first.end());
    audio_.pump();
    EXPECT_TRUE(sound->pause());
    audio_.pullUntil([] { return false; }, 4096);  // paused: the clip's STOP is not a play
    EXPECT_EQ(OfflineAudio::loudFrames(audio_.pull(1024)), 0);
    EXPECT_FALSE(stopped());
    EXPECT_TRUE(sound->resume());
    audio_.pullUntil([&] { return stopped(); }, 44100, &out);
    // One play in all: the paused part was not replayed or counted.
    const int64_t loud = OfflineAudio::loudFrames(out);
    EXPECT_GT(loud, 8820 * 9 / 10);
    EXPECT_LE(loud, 8820);
    EXPECT_EQ(reports_->count(IMediaListener::STOP), 1);
}

TEST_F(PCMSoundTest, PauseThenStopStillReportsStop) {
    const auto sound = make();
    ASSERT_TRUE(sound->start());
    audio_.pull(512);
    audio_.pump();
    sound->pause();
    audio_.pump();
    sound->stop();
    audio_.pump();
    EXPECT_EQ(reports_->count(IMediaListener::STOP), 1);
    EXPECT_EQ(reports_->finishedAtStop(), std::vector<bool>{false});
    // The released clip left the mixer.
    EXPECT_EQ(OfflineAudio::loudFrames(audio_.pull(1024)), 0);
}

TEST_F(PCMSoundTest, EndlessLoopPlaysUntilStop) {
    const auto sound = make(441);
    sound->loop(-1);
    ASSERT_TRUE(sound->start());
    audio_.pullUntil([] { return false; }, 44100);  // a hundred plays
    audio_.pump();
    EXPECT_FALSE(stopped());
    EXPECT_GT(OfflineAudio::loudFrames(audio_.pull(1024)), 900);
    sound->stop();
    audio_.pump();
    EXPECT_EQ(reports_->count(IMediaListener::STOP), 1);
    EXPECT_EQ(OfflineAudio::loudFrames(audio_.pull(1024)), 0);
}

TEST_F(PCMSoundTest, LevelsAskedBeforeTheLineReachItAndMuteSilences) {
    const auto sound = make(44100);
    // No line yet: the requests are remembered and answer false.
    EXPECT_FALSE(sound->setVolume(1.0f));
    EXPECT_FALSE(sound->setMute(true));
    ASSERT_TRUE(sound->start());
    EXPECT_FLOAT_EQ(sound->get(Control::Type::MASTER_GAIN, 0.0f), -5.0f);
    EXPECT_TRUE(sound->get(Control::Type::MUTE, false));
    EXPECT_EQ(OfflineAudio::peak(audio_.pull(1024)), 0.0f);
    EXPECT_TRUE(sound->setMute(false));
    // 0.5 amplitude at -5 dB.
    EXPECT_NEAR(OfflineAudio::peak(audio_.pull(2048)), 0.5f * std::pow(10.0f, -0.25f), 0.01f);
    sound->stop();
}

TEST_F(PCMSoundTest, PitchScalesTheLinesOwnRate) {
    auto sound = PCMSound::create(readPcmBytes(TestAudio::wave(22050, 2, 16, 22050)));
    EXPECT_FALSE(sound->setPitch(2.0f));  // no line to take the rate from
    ASSERT_TRUE(sound->start());
    EXPECT_TRUE(sound->setPitch(2.0f));
    EXPECT_FLOAT_EQ(sound->get(Control::Type::SAMPLE_RATE, 0.0f), 44100.0f);
    EXPECT_TRUE(sound->setBalance(-1.0f));
    const auto out = audio_.pull(1024);
    float right = 0.0f;
    for (std::size_t i = 1; i < out.size(); i += 2) right = std::max(right, std::fabs(out[i]));
    EXPECT_EQ(right, 0.0f);
    EXPECT_GT(OfflineAudio::peak(out), 0.1f);
    sound->stop();
}

TEST(PCMSoundLineTest, NoLineIsAWarningAndNoStart) {
    test::ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "dummy");
    // The dummy driver has only its default device: a named one cannot be opened.
    Mixer::setChosen(std::make_shared<Mixer>("nowhere", "no such device", Mixer::Output::DEVICE_RATE, 44100.0f));
    test::LogCapture log;
    auto sound = PCMSound::create(readPcmBytes(TestAudio::wave(44100, 1, 16, 100)));
    EXPECT_FALSE(sound->start());
    EXPECT_NE(log.text().find("can't open line"), std::string::npos);
    Mixer::setChosen(nullptr);
    // SDL keeps its error text until it quits.
    SDL_Quit();
}

}  // namespace
}  // namespace kq::desktop::media
