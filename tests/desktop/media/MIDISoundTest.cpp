#include "desktop/media/MIDISound.h"

#include <gtest/gtest.h>

#include <sstream>

#include "desktop/media/Sequence.h"
#include "desktop/media/Sequencer.h"
#include "desktop/media/Synthesizer.h"
#include "engine/core/Exception.h"
#include "tests/desktop/support/TestAudio.h"
#include "headless/LogCapture.h"

namespace kq::desktop::media {
namespace {

using kq::media::IMediaListener;
using test::OfflineAudio;
using test::ReportLog;
using test::TestAudio;

SequencePtr readSequence(const std::string& bytes) {
    std::istringstream in(bytes);
    return Sequence::read(in);
}

TEST(SequenceTest, ReadsTimingAndEvents) {
    // Two quarter notes at 120 beats per minute: one second.
    const auto sequence = readSequence(TestAudio::midi({{60, 480}, {64, 480}}));
    ASSERT_EQ(sequence->getTracks().size(), 1u);
    EXPECT_EQ(sequence->getResolution(), 480);
    EXPECT_EQ(sequence->getTickLength(), 960);
    auto sequencer = Sequencer::create();
    sequencer->setSequence(sequence);
    EXPECT_EQ(sequencer->getMicrosecondLength(), 1000000);
}

TEST(SequenceTest, RejectsWhatIsNotMidi) {
    const std::pair<std::string, std::string> cases[] = {
        {"RIFF....WAVE", "could not get sequence from input stream"},
        {std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0\x04\0\x90\x3C", 25), "invalid MIDI data"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            readSequence(bytes);
            ADD_FAILURE() << message;
        } catch (const kq::core::Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

class MIDISoundTest : public ::testing::Test {
protected:
    std::shared_ptr<MIDISound> make(const std::vector<std::pair<int, int>>& notes) {
        return makeFrom(TestAudio::midi(notes));
    }
    std::shared_ptr<MIDISound> makeFrom(const std::string& file) {
        auto sequencer = Sequencer::create();
        sequencer->open(Synthesizer::getDefault());
        sequencer->setSequence(readSequence(file));
        auto sound = MIDISound::create(sequencer);
        sound->setListener(reports_);
        return sound;
    }
    bool stopped() const { return reports_->count(IMediaListener::STOP) > 0; }

    OfflineAudio audio_;
    std::shared_ptr<ReportLog> reports_ = std::make_shared<ReportLog>();
};

TEST_F(MIDISoundTest, PlaysToItsEndAndReportsStartAndStop) {
    test::LogCapture log;
    const auto sound = make({{60, 240}});  // a quarter of a second
    ASSERT_TRUE(sound->start());
    EXPECT_TRUE(sound->isPlaying());
    std::vector<float> out;
    audio_.pullUntil([&] { return stopped(); }, 44100 * 2, &out);
    EXPECT_EQ(reports_->statuses(), (std::vector<int32_t>{IMediaListener::START, IMediaListener::STOP}));
    EXPECT_EQ(reports_->finishedAtStop(), std::vector<bool>{true});
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_NE(log.text().find("finished"), std::string::npos);
    EXPECT_GT(OfflineAudio::peak(out), 0.01f);
}

TEST_F(MIDISoundTest, AChannelTakesAnInstrumentOnlyWhenItIsUsed) {
    // (channel, program change or -1): without a program change the first note selects
    // program 0 of the channel's bank, the drum kit on channel 9.
    const std::pair<int, int> cases[] = {{0, -1}, {9, -1}, {2, 40}};
    const auto synth = Synthesizer::getDefault();
    for (const auto& [channel, program] : cases) {
        SCOPED_TRACE(channel);
        // Closing empties every channel again.
        synth->close();
        const auto sound = makeFrom(TestAudio::midi({{38, 240}}, channel, program));
        for (int c = 0; c < 16; ++c) EXPECT_FALSE(synth->hasInstrument(c)) << c;
        ASSERT_TRUE(sound->start());
        std::vector<float> out;
        audio_.pullUntil([&] { return stopped(); }, 44100 * 2, &out);
        EXPECT_TRUE(stopped());
        EXPECT_GT(OfflineAudio::peak(out), 0.01f);
        // The other channels load none of the font's samples.
        for (int c = 0; c < 16; ++c) EXPECT_EQ(synth->hasInstrument(c), c == channel) << c;
        sound->release();
        reports_ = std::make_shared<ReportLog>();
    }
}

TEST_F(MIDISoundTest, VolumeIsChannelVolumeOnAllChannels) {
    const auto sound = make({{60, 240}});
    const auto synth = Synthesizer::getDefault();
    const std::pair<float, int> cases[] = {{1.0f, 127}, {0.5f, 63}, {0.0f, 0}};
    for (const auto& [volume, value] : cases) {
        EXPECT_TRUE(sound->setVolume(volume));
        for (int channel = 0; channel < 16; ++channel) EXPECT_EQ(synth->getController(channel, 7), value) << volume;
    }
    EXPECT_FALSE(sound->setGain(0.5f));
    EXPECT_FALSE(sound->setPan(0.5f));
    sound->setVolume(1.0f);
}

TEST_F(MIDISoundTest, MutedTracksSendNoNotes) {
    const auto sound = make({{60, 240}});
    // Notes of an earlier test die away first, and then their echo in the synthesizer's
    // effects (a drum's reverb outlasts its voice).
    audio_.pullUntil([] { return Synthesizer::getDefault()->getActiveVoices() == 0; }, 44100 * 30);
    for (int block = 0; block < 44100 * 10 / 512 && OfflineAudio::peak(audio_.pull(512)) > 1.0e-5f; ++block) {
    }
    EXPECT_TRUE(sound->setMute(true));
    ASSERT_TRUE(sound->start());
    std::vector<float> out;
    audio_.pullUntil([&] { return stopped(); }, 44100 * 2, &out);
    EXPECT_TRUE(stopped());
    // The synthesizer's effects leave a little noise, far below any note.
    EXPECT_LT(OfflineAudio::peak(out), 1.0e-4f);
}

TEST_F(MIDISoundTest, StopAndPauseHoldTheSequencer) {
    const auto sound = make({{60, 4800}});  // five seconds
    ASSERT_TRUE(sound->start());
    audio_.pull(4410);
    EXPECT_TRUE(sound->pause());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(sound->resume());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->stop());
    EXPECT_EQ(reports_->statuses(), (std::vector<int32_t>{IMediaListener::START, IMediaListener::STOP}));
    EXPECT_EQ(reports_->finishedAtStop(), std::vector<bool>{false});
    EXPECT_TRUE(sound->release());
    EXPECT_FALSE(sound->release());  // no sequencer any more
}

// A file of `tracks` tracks, each `notes` short notes on channel track % 16, all at once: a
// flood the synthesizer meets with a warning for nearly every note.
std::string floodOfNotes(int tracks, int notes) {
    std::string file = "MThd";
    test::audio_detail::putBE32(file, 6);
    file += std::string("\0\x01", 2);  // format 1
    file += static_cast<char>((tracks >> 8) & 0xFF);
    file += static_cast<char>(tracks & 0xFF);
    file += std::string("\x01\xE0", 2);  // 480 ticks
    for (int t = 0; t < tracks; ++t) {
        std::string track;
        const int channel = t % 16;
        for (int n = 0; n < notes; ++n) {
            test::audio_detail::putVar(track, 0);
            track += static_cast<char>(0x90 | channel);
            track += static_cast<char>(36 + (t + n) % 60);
            track += static_cast<char>(100);
        }
        test::audio_detail::putVar(track, 480);
        track += "\xFF\x2F";
        track += '\0';
        file += "MTrk";
        test::audio_detail::putBE32(file, static_cast<uint32_t>(track.size()));
        file += track;
    }
    return file;
}

// In debug mode too, a flood of notes writes each kind of the synthesizer's lines once and
// then counts them: a file of 65,535 tracks wrote over a million lines, one of 100,000 notes
// some 280,000. Muting every track of such a file costs a pass over its tracks.
TEST_F(MIDISoundTest, AFloodOfNotesWritesABoundedLog) {
    const std::pair<int, int> cases[] = {{65535, 1}, {1, 100000}};
    for (const auto& [tracks, notes] : cases) {
        SCOPED_TRACE(tracks);
        test::LogCapture log;
        reports_ = std::make_shared<ReportLog>();
        const auto sound = makeFrom(floodOfNotes(tracks, notes));
        EXPECT_TRUE(sound->setMute(true));
        EXPECT_TRUE(sound->setMute(false));
        ASSERT_TRUE(sound->start());
        audio_.pullUntil([&] { return stopped(); }, 44100 * 3);
        EXPECT_TRUE(stopped());
        sound->release();
        Synthesizer::reportLibraryLines();
        const auto lines = log.lines();
        EXPECT_LT(lines.size(), 4 * Synthesizer::MAX_LIBRARY_ERRORS + 20) << log.text().substr(0, 4000);
    }
}

}  // namespace
}  // namespace kq::desktop::media
