// Small sound files with absurd header values: each is refused with a message naming what
// is wrong before any buffer is sized from it, quickly and without taking much memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "desktop/media/LineUnavailableException.h"
#include "desktop/media/Mixer.h"
#include "desktop/media/SampledAudio.h"
#include "desktop/media/Sequence.h"
#include "desktop/media/Sequencer.h"
#include "desktop/media/SourceLine.h"
#include "desktop/media/Synthesizer.h"
#include "desktop/media/VorbisStream.h"
#include "engine/core/Exception.h"
#include "tests/desktop/support/TestAudio.h"
#include "tests/support/Bounded.h"
#include "headless/LogCapture.h"

namespace kq::desktop::media {
namespace {

using test::TestAudio;
using ::testing::HasSubstr;

void le32(std::string& s, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void be32(std::string& s, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

// An AU file header: data at 24, 16-bit, then `extra` bytes of samples.
std::string au(uint32_t rate, uint32_t channels, std::size_t extra = 32) {
    std::string s(24 + extra, '\0');
    s.replace(0, 4, ".snd");
    be32(s, 4, 24);
    be32(s, 8, static_cast<uint32_t>(extra));
    be32(s, 12, 3);
    be32(s, 16, rate);
    be32(s, 20, channels);
    return s;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, over the page
// with its checksum field zeroed.
uint32_t oggCrc(const std::string& page) {
    uint32_t crc = 0;
    for (unsigned char c : page) {
        crc ^= static_cast<uint32_t>(c) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The committed tone with its identification header's rate and channels replaced.
std::string oggWith(uint32_t rate, uint8_t channels) {
    std::string s = TestAudio::oggTone();
    const std::size_t id = s.find("\x01vorbis");
    s[id + 11] = static_cast<char>(channels);
    le32(s, id + 12, rate);
    const auto segments = static_cast<unsigned char>(s[26]);
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(s[27 + i]);
    std::string page = s.substr(0, size);
    le32(page, 22, 0);
    le32(s, 22, oggCrc(page));
    return s;
}

SampledAudio readSampled(const std::string& bytes) {
    std::istringstream in(bytes);
    return SampledAudio::read(in);
}

TEST(FormatLimitsTest, SampledFilesWithAbsurdFormatsAreRefused) {
    std::string hugeRate = TestAudio::wave(8000, 1, 16, 16);
    le32(hugeRate, 24, 0xFFFFFFFFu);  // the format chunk's rate
    std::string manyChannels = TestAudio::wave(8000, 1, 16, 16);
    manyChannels[22] = static_cast<char>(0xFF);  // 65535 channels
    manyChannels[23] = static_cast<char>(0xFF);
    const std::pair<std::string, std::string> cases[] = {
        {hugeRate, "unsupported WAVE layout: 1 channels, 16 bits at 4294967295 Hz"},
        {manyChannels, "unsupported WAVE layout: 65535 channels"},
        {au(0xFFFFFFFFu, 2), "damaged AU header: 2 channels at 4294967295 Hz"},
        {au(44100, 1000), "damaged AU header: 1000 channels"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        const test::Cost cost = test::measure([&] {
            try {
                readSampled(bytes);
                ADD_FAILURE() << "read";
            } catch (const kq::core::Exception& e) {
                EXPECT_THAT(e.what(), HasSubstr(message));
            }
        });
        EXPECT_LT(cost.seconds, test::kHostileSeconds);
        EXPECT_LT(cost.peakGrowthMB, test::kHostileMB);
    }
    // The limits themselves are still read.
    EXPECT_EQ(readSampled(au(384000, 64, 128)).format.channels, 64);
}

TEST(FormatLimitsTest, ALineRefusesAFormatBeforeSizingItsBuffer) {
    const auto mixer = Mixer::offline(44100.0f);
    for (const float rate : {4.0e9f, 1.0e30f, -1.0f}) {
        const AudioFormat format = AudioFormat::signedPCM(rate, 16, 2);
        const auto line = SourceLine::create(mixer, format);
        const test::Cost cost = test::measure([&] { EXPECT_THROW(line->open(format), LineUnavailableException); });
        EXPECT_LT(cost.peakGrowthMB, test::kHostileMB) << rate;
        EXPECT_EQ(line->getBufferSize(), 0) << rate;
    }
}

// (A channel count that does not fit the rest of the headers is refused by the decoder
// itself; the channel limit is checked all the same.)
TEST(FormatLimitsTest, OggVorbisHeadersWithAbsurdFormatsAreRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {oggWith(0xFFFFFFFFu, 2), "unsupported Ogg Vorbis stream: 2 channels at 4294967295 Hz"},
        {oggWith(384001, 2), "unsupported Ogg Vorbis stream: 2 channels at 384001 Hz"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        const test::Cost cost = test::measure([&] {
            try {
                VorbisStream stream(std::make_unique<std::istringstream>(bytes));
                ADD_FAILURE() << "opened at " << stream.getFormat().toString();
            } catch (const kq::core::Exception& e) {
                EXPECT_THAT(e.what(), HasSubstr(message));
            }
        });
        EXPECT_LT(cost.seconds, test::kHostileSeconds);
        EXPECT_LT(cost.peakGrowthMB, test::kHostileMB);
    }
    // The same tone with its own header opens: the rewriting is sound.
    ASSERT_EQ(oggWith(44100, 2), TestAudio::oggTone());
    VorbisStream tone(std::make_unique<std::istringstream>(oggWith(44100, 2)));
    EXPECT_EQ(tone.getFormat().channels, 2);
}

// A MIDI file of one track: division `division`, then the track's raw events.
std::string midiFile(uint16_t division, const std::string& events) {
    std::string s = std::string("MThd\0\0\0\x06\0\0\0\x01", 12);
    s += static_cast<char>(division >> 8);
    s += static_cast<char>(division & 0xFF);
    s += "MTrk";
    std::string size(4, '\0');
    be32(size, 0, static_cast<uint32_t>(events.size()));
    return s + size + events;
}

class MetaLog : public Sequencer::MetaListener {
public:
    void meta(int32_t type, const std::vector<uint8_t>&) override {
        std::lock_guard guard(mutex);
        types.push_back(type);
    }
    std::mutex mutex;
    std::vector<int32_t> types;
};

TEST(FormatLimitsTest, MidiTimesBeyondTheLimitEndTheSequence) {
    // One tick is 16.7 s at the slowest tempo; the deltas of 2^28 - 1 ticks would put the
    // later notes billions of seconds on, beyond any 64-bit count of microseconds.
    std::string events = std::string("\x00\xFF\x51\x03\xFF\xFF\xFF", 7) + std::string("\x01\x90\x3C\x40", 4);
    for (int i = 0; i < 8; ++i) events += std::string("\xFF\xFF\xFF\x7F\x90\x3C\x40", 7);
    events += std::string("\x00\xFF\x2F\x00", 4);
    Sequencer::reportOverruns();  // counts held back by other cases
    test::LogCapture log;
    std::istringstream in(midiFile(1, events));
    const auto sequence = Sequence::read(in);
    const auto sequencer = Sequencer::create();
    sequencer->setSequence(sequence);
    // The tempo and the first note stay.
    EXPECT_EQ(sequencer->getMicrosecondLength(), 16777215);
    // The music starts the file over each time it ends (at once, for a sequence cut at its
    // start): one warning, without a stack, then a count; a line each came 33 times a second.
    for (int i = 0; i < 99; ++i) Sequencer::create()->setSequence(sequence);
    Sequencer::reportOverruns();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << log.text();
    EXPECT_THAT(lines[0], HasSubstr("[W] : Sequencer : sequence longer than 14400 s: it ends at tick 1, 9 events dropped"));
    EXPECT_THAT(lines[1], HasSubstr("99 more: MIDI sequences past the length limit"));
    sequencer->setMicrosecondPosition(INT64_MAX);
    EXPECT_EQ(sequencer->getMicrosecondPosition(), 16777215);
    sequencer->setMicrosecondPosition(0);

    // Played, it ends and tells its listeners.
    test::OfflineAudio audio;
    const auto synthesizer = Synthesizer::getDefault();
    sequencer->open(synthesizer);
    const auto listener = std::make_shared<MetaLog>();
    sequencer->addMetaListener(listener);
    sequencer->start();
    // One block at a tiny output rate covers far more than the sequence.
    sequencer->advance(*synthesizer, 512, 1.0e-3f);
    EXPECT_FALSE(sequencer->isRunning());
    audio.pullUntil(
        [&] {
            std::lock_guard guard(listener->mutex);
            return !listener->types.empty();
        },
        44100);
    EXPECT_EQ(listener->types, std::vector<int32_t>{Sequencer::END_OF_TRACK});
    sequencer->close();
}

TEST(FormatLimitsTest, MidiFilesWithTooManyEventsAreRefused) {
    // Three bytes per note with running status: one event too many in 600 KB.
    std::string events = std::string("\x00\x90\x3C\x40", 4);
    for (std::size_t i = 0; i < Sequence::MAX_EVENTS; ++i) events += std::string("\x00\x3C\x40", 3);
    const test::Cost cost = test::measure([&] {
        std::istringstream in(midiFile(480, events));
        try {
            Sequence::read(in);
            ADD_FAILURE() << "read";
        } catch (const kq::core::Exception& e) {
            EXPECT_THAT(e.what(), HasSubstr("more than 200000 events"));
        }
    });
    EXPECT_LT(cost.seconds, test::kHostileSeconds);
    EXPECT_LT(cost.peakGrowthMB, test::kHostileMB);
}

}  // namespace
}  // namespace kq::desktop::media
