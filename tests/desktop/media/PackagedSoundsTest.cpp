// The game's packaged sounds and music (data/sounds, data/music) against their name table
// (tools/audio/sounds.txt): every file the table names is there and every file is named, and
// each one loads through the desktop audio back end and decodes with the format and length the
// game expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "desktop/engine/AudioPlayer.h"
#include "desktop/media/MIDISound.h"
#include "desktop/media/OGGSound.h"
#include "desktop/media/PCMSound.h"
#include "desktop/media/SampledAudio.h"
#include "desktop/media/Sequence.h"
#include "desktop/media/Sequencer.h"
#include "desktop/media/VorbisStream.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/event/Events.h"
#include "game/ClubSounds.h"
#include "tests/desktop/support/TestAudio.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"

namespace kq::desktop::engine {
namespace {

namespace fs = std::filesystem;
using test::OfflineAudio;

// The file sits four levels below the repository root, so four parent_path() calls strip the file
// name, media, desktop and tests. Moving the file to another depth breaks each path built from
// this one.
const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
// Effects peak at most here (-1 dBFS).
const double kPeakCeiling = std::pow(10.0, -1.0 / 20.0);
// Looping sounds whose length is not an effect's.
const std::set<std::string> kLongLoops = {"sounds/ambient_club.wav"};

// A missing file gives an empty string and no error here; the failure shows up in the test that
// uses the bytes. Binary mode keeps line-end translation from changing audio data.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The table's rows: parameter -> file name below data/.
std::map<std::string, std::string> readTable() {
    std::map<std::string, std::string> rows;
    std::istringstream in(readFile(kRoot / "tools" / "audio" / "sounds.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, file;
        // A line with fewer than two fields is skipped, which covers blank lines; anything after
        // the second field is ignored.
        if (!(fields >> name >> file) || name[0] == '#') continue;
        // A repeated name fails the test, but the first row is kept and reading goes on.
        EXPECT_TRUE(rows.emplace(name, file).second) << "twice in the table: " << name;
    }
    return rows;
}

// Every file below data/sounds and data/music, as "sounds/x.wav".
std::vector<std::string> packagedFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"sounds", "music"}) {
        // The iterator does not descend into subfolders, and it throws when the folder is missing.
        for (const auto& entry : fs::directory_iterator(kRoot / "data" / folder)) {
            files.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    // Directory order is unspecified, while the table test compares this list element by element
    // with a sorted set.
    std::sort(files.begin(), files.end());
    return files;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size check comes first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<int16_t> samples16(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The low byte comes first: FF 7F gives 32767 and 00 80 gives -32768. An odd last byte is
        // dropped by the halved size.
        out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return out;
}

double peakOf(const std::vector<int16_t>& s) {
    int32_t peak = 0;
    // Widening first lets -32768 have a magnitude, 32768, so full negative scale comes out as
    // exactly 1.0.
    for (const int16_t v : s) peak = std::max(peak, std::abs(static_cast<int32_t>(v)));
    return peak / 32768.0;
}

// RMS of the loudest window of `window` frames (mono), in dBFS.
double loudestWindowDb(const std::vector<int16_t>& s, std::size_t window) {
    // A sound shorter than the window is averaged over its own length, not diluted by silence.
    // There must be at least one sample, or the final division is 0/0.
    window = std::min(window, s.size());
    double acc = 0.0, best = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        acc += static_cast<double>(s[i]) * s[i];
        // A running sum of squares: the sample leaving the window is taken off as the new one is
        // added. With a window of 2, the samples 3, 4, 0 give 9, 25, 16, so 25 is the best.
        // Partial sums at the start cannot exceed the first full window, since squares are not
        // negative.
        if (i >= window) acc -= static_cast<double>(s[i - window]) * s[i - window];
        best = std::max(best, acc);
    }
    // The factor is 10, not 20, because the value is already a square. A constant 16384 has a mean
    // square of 0.25, about -6 dBFS.
    return 10.0 * std::log10(best / static_cast<double>(window) / (32768.0 * 32768.0));
}

// Gives each test a new player that reads memory copies of the packaged files. The offline mixer
// in audio_ is chosen before SetUp runs and, being the first member, is destroyed last, so it
// outlives the player.
class PackagedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        event::Events::dispatch(nullptr);
        kq::engine::AudioPlayer::ResetState();
        data_ = test::MemoryDataManager::install();
        // The files are stored under the same "sounds/x.wav" names that the tests later pass to
        // getSound() and play().
        for (const auto& name : packagedFiles()) data_->addFile(name, readFile(kRoot / "data" / name));
        player_ = AudioPlayer::create(std::make_shared<kq::engine::DataRes>());
    }
    void TearDown() override {
        AudioPlayer::Clear();
        // Decoding threads get up to 20 seconds to end before the player and the global state they
        // may rely on are taken down.
        EXPECT_TRUE(media::OGGSound::WaitForThreads(std::chrono::seconds(20)));
        event::Events::dispatch(nullptr);
        player_.reset();
        event::Events::dispatch(nullptr);
        kq::engine::AudioPlayer::ResetState();
        kq::engine::AudioPlayer::Reset();
        kq::engine::DataManager::Reset();
    }

    OfflineAudio audio_;
    std::shared_ptr<test::MemoryDataManager> data_;
    std::shared_ptr<AudioPlayer> player_;
};

TEST_F(PackagedSoundsTest, TableNamesEverySoundTheGamePlaysAndEveryFile) {
    const auto table = readTable();
    // Every name the club's code plays (game/ClubSounds.h).
    const std::vector<std::string> played = game::vn::ClubSounds::all();
    for (const auto& name : played) EXPECT_TRUE(table.count(name)) << "not in the table: " << name;

    // Each file named is packaged; each packaged file is named, or is the MIDI source of a
    // named rendering; every kind the back end plays is among them.
    std::set<std::string> expected;
    std::set<std::string> kinds;
    for (const auto& [name, file] : table) {
        expected.insert(file);
        kinds.insert(fs::path(file).extension().string());
        // "music/x.ogg" also expects "music/x.mid". The set absorbs the duplicate when the table
        // names both.
        if (endsWith(file, ".ogg")) expected.insert(file.substr(0, file.size() - 4) + ".mid");
    }
    const auto files = packagedFiles();
    // The set iterates in the order packagedFiles() sorts by, so one comparison catches both
    // missing and surplus files.
    EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.end()), files);
    EXPECT_EQ(kinds, (std::set<std::string>{".wav", ".mid", ".ogg"}));
}

TEST_F(PackagedSoundsTest, EffectsAreShortSoftMonoWavesAtOneLoudness) {
    test::LogCapture log;
    int count = 0;
    for (const auto& name : packagedFiles()) {
        if (!endsWith(name, ".wav")) continue;
        ++count;
        SCOPED_TRACE(name);
        // The cast checks which class the player chose for the file; a null result ends the whole
        // test, not just this round.
        const auto sound = std::dynamic_pointer_cast<media::PCMSound>(player_->getSound(name));
        ASSERT_TRUE(sound);
        const auto& format = sound->getFormat();
        EXPECT_EQ(format.sampleRate, 44100.0f);
        EXPECT_EQ(format.sampleSizeInBits, 16);
        EXPECT_EQ(format.channels, 1);
        // Bytes over frame size gives frames: at 44100 Hz, 4410 frames last 100 ms.
        const double ms = 1000.0 * static_cast<double>(sound->getDataSize() / format.frameSize) / format.sampleRate;
        if (kLongLoops.count(name)) {
            EXPECT_GE(ms, 1000.0);
            EXPECT_LE(ms, 4000.0);
        } else {
            EXPECT_GE(ms, 50.0);
            EXPECT_LE(ms, 400.0);
        }

        // The samples are decoded a second time straight from the file, because the level checks
        // need the raw data and not the player's sound object.
        std::istringstream in(readFile(kRoot / "data" / name));
        const auto samples = samples16(media::SampledAudio::read(in).data);
        ASSERT_FALSE(samples.empty());
        const double peak = peakOf(samples);
        EXPECT_LE(peak, kPeakCeiling);
        if (kLongLoops.count(name)) continue;
        // One loudness (the generator levels them K-weighted; plain RMS stays in a narrow band).
        const double loud = loudestWindowDb(samples, 4410);
        // The window of 4410 samples is 100 ms, so a 50 ms effect is measured over its full 2205
        // samples.
        EXPECT_GE(loud, -21.0);
        EXPECT_LE(loud, -14.0);
        // A soft attack: the first millisecond stays well under the peak; and no click at the end.
        const auto firstMs = std::vector<int16_t>(samples.begin(), samples.begin() + 44);
        // The limits scale with the effect's own peak: a peak of 0.8 allows 0.28 in the first 44
        // samples and 0.008 at the last one.
        EXPECT_LE(peakOf(firstMs), 0.35 * peak);
        EXPECT_LE(std::abs(samples.back()) / 32768.0, 0.01 * peak);
    }
    // Without a minimum, the test would pass with no wave file found at all.
    EXPECT_GE(count, 60);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
}

TEST_F(PackagedSoundsTest, EveryEffectPlaysOnceThroughThePlayer) {
    for (const auto& name : packagedFiles()) {
        if (!endsWith(name, ".wav") || kLongLoops.count(name)) continue;
        SCOPED_TRACE(name);
        const auto sound = player_->play(name);
        ASSERT_TRUE(sound);
        std::vector<float> out;
        bool started = false;
        audio_.pullUntil(
            [&] {
                // The player may not be registered when the first check runs, so "none registered"
                // counts as the end only after one has been seen. Otherwise the pull could stop
                // before any sound was rendered.
                const bool registered = kq::engine::AudioPlayer::size() > 0;
                started = started || registered;
                return started && !registered && !sound->isPlaying();
            },
            44100 * 5, &out);
        event::Events::dispatch(nullptr);
        const auto pcm = std::dynamic_pointer_cast<media::PCMSound>(sound);
        ASSERT_TRUE(pcm);
        const int64_t frames = static_cast<int64_t>(pcm->getDataSize() / pcm->getFormat().frameSize);
        EXPECT_GT(OfflineAudio::peak(out), 0.05f);
        // Loud frames are those above 0.001 in magnitude. An effect of 4410 frames must have more
        // than 441 of them and at most 4410; a looped one would run past the upper bound.
        EXPECT_GT(OfflineAudio::loudFrames(out), frames / 10);
        EXPECT_LE(OfflineAudio::loudFrames(out), frames);  // once, not looped
    }
}

TEST_F(PackagedSoundsTest, MidiTracksLastAMinuteToTwoAndSetTheirInstruments) {
    test::LogCapture log;
    int count = 0;
    for (const auto& name : packagedFiles()) {
        if (!endsWith(name, ".mid")) continue;
        ++count;
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<media::MIDISound>(player_->getSound(name)));

        std::istringstream in(readFile(kRoot / "data" / name));
        const auto sequence = media::Sequence::read(in);
        auto sequencer = media::Sequencer::create();
        sequencer->setSequence(sequence);
        const double seconds = sequencer->getMicrosecondLength() / 1.0e6;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 120.0);

        // Every melodic channel that plays picks its General MIDI instrument at the start, and
        // every note ends by the last bar line (nothing hangs over the loop).
        std::set<int> programmed, playing;
        const int64_t end = sequence->getTickLength();
        for (const auto& track : sequence->getTracks()) {
            // Counts open notes per track, so a note has to be released in the track that started
            // it.
            std::map<int, int> held;
            for (const auto& e : track) {
                if (!e.isChannel()) continue;
                // The status byte holds the kind in its high half and the channel in its low half:
                // 0x93 is a note-on for channel 3.
                const int kind = e.status & 0xF0, channel = e.status & 0x0F;
                if (kind == 0xC0 && e.tick == 0) programmed.insert(channel);
                // A note-on with velocity 0 is a release in MIDI, so only a positive velocity
                // opens a note.
                if (kind == 0x90 && e.data2 > 0) {
                    playing.insert(channel);
                    // Channel and key share one number: channel 2, key 60 is 316, and 316 % 128
                    // gives the key back for the message below.
                    ++held[channel * 128 + e.data1];
                } else if (kind == 0x80 || (kind == 0x90 && e.data2 == 0)) {
                    --held[channel * 128 + e.data1];
                }
                EXPECT_LE(e.tick, end);
            }
            // A positive count is a note left hanging, a negative one a release without a start.
            for (const auto& [note, open] : held) EXPECT_EQ(open, 0) << "note " << note % 128;
        }
        playing.erase(9);  // the drum channel has no instrument
        EXPECT_FALSE(playing.empty());
        // Both sets span all tracks, so the program change may stand in a different track from the
        // notes.
        for (const int channel : playing) EXPECT_TRUE(programmed.count(channel)) << "channel " << channel;
    }
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
}

TEST_F(PackagedSoundsTest, OggRenderingsDecodeAsLongAsTheirMidiAndLoopWithoutASeam) {
    int count = 0;
    for (const auto& name : packagedFiles()) {
        if (!endsWith(name, ".ogg")) continue;
        ++count;
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<media::OGGSound>(player_->getSound(name)));

        media::VorbisStream stream(std::make_unique<std::istringstream>(readFile(kRoot / "data" / name)));
        EXPECT_EQ(stream.getFormat().sampleRate, 44100.0f);
        EXPECT_EQ(stream.getFormat().channels, 2);
        EXPECT_EQ(stream.getFormat().sampleSizeInBits, 16);
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> buffer(1 << 16);
        // A negative result ends the stream; a read of 0 bytes adds nothing and the loop goes on.
        for (int32_t n; (n = stream.read(buffer.data(), static_cast<int32_t>(buffer.size()))) >= 0;) {
            bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
        }
        const auto samples = samples16(bytes);
        // Two samples make one stereo frame, hence the halving before the rate.
        const double seconds = samples.size() / 2 / 44100.0;

        std::istringstream in(readFile(kRoot / "data" / (name.substr(0, name.size() - 4) + ".mid")));
        auto sequencer = media::Sequencer::create();
        sequencer->setSequence(media::Sequence::read(in));
        // The tolerance of 5 ms is about 220 frames.
        EXPECT_NEAR(seconds, sequencer->getMicrosecondLength() / 1.0e6, 0.005);
        EXPECT_LE(peakOf(samples), kPeakCeiling);

        // The step from the last frame to the first is no larger than the steps within the
        // track (the 99.9th percentile of them), on both channels.
        for (int c = 0; c < 2; ++c) {
            std::vector<int32_t> steps;
            // Samples alternate between channels, so the frame before is two entries back: channel
            // 1 starts with samples[3] - samples[1].
            for (std::size_t i = c + 2; i < samples.size(); i += 2) steps.push_back(std::abs(samples[i] - samples[i - 2]));
            // Puts just the percentile's element in its sorted place, which is cheaper than a full
            // sort. Of 1,000,000 steps, index 999,000 leaves 1,000 at or above it.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            const int32_t usual = steps[steps.size() * 999 / 1000];
            // This is the step a loop makes when it wraps. With 8 samples, channel 1 compares
            // samples[1] with samples[7].
            EXPECT_LE(std::abs(samples[c] - samples[samples.size() - 2 + c]), usual) << "channel " << c;
        }
    }
    EXPECT_GE(count, 4);
}

}  // namespace
}  // namespace kq::desktop::engine
