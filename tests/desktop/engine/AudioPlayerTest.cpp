/*
 * Plays small generated sounds through the desktop AudioPlayer and checks what is heard, which
 * sounds are registered and when their completions arrive. The first fixture serves files from
 * memory and moves playback along by pulling or pumping an offline line. A sound that ends leaves
 * the static registry at once, but its completion waits in the event queue, so tests drain the
 * queue before they look at owners or track indexes. Volume, mute switches and the registry are
 * static and shared by all players, which is why both fixtures reset them. The second fixture goes
 * through the real start-up with the dummy SDL driver.
 */
#include "desktop/engine/AudioPlayer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "desktop/media/Clip.h"
#include "desktop/media/MIDISound.h"
#include "desktop/media/OGGSound.h"
#include "desktop/media/PCMSound.h"
#include "desktop/media/Synthesizer.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "tests/desktop/support/TestAudio.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"
#include "tests/support/RecordingEventProxy.h"

namespace kq::desktop::engine {
namespace {

using kq::media::Sound;
using test::OfflineAudio;
using test::TestAudio;
using Repeat = kq::engine::AudioPlayer::Repeat;

// Runs whatever is queued at a point the test chooses, so a state can be checked both before and
// after a completion is delivered.
void drain() { event::Events::dispatch(nullptr); }

class DesktopAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Events left by an earlier test are run before the static state is reset, so they cannot
        // disturb the new player.
        drain();
        kq::engine::AudioPlayer::ResetState();
        data_ = test::MemoryDataManager::install();
        // 2205 frames at 44100 per second last 2205 / 44100 = 0.05 s, which keeps tests that play
        // a sound to its end short.
        data_->addFile("a.wav", TestAudio::wave(44100, 1, 16, 2205));
        data_->addFile("b.wav", TestAudio::wave(44100, 2, 16, 2205, 660.0f));
        data_->addFile("m.ogg", TestAudio::oggTone());
        // The upper-case names hold the same kind of content as their lower-case twins, so a
        // different result can come only from the name.
        data_->addFile("M.OGG", TestAudio::oggTone());
        data_->addFile("t.mid", TestAudio::midi({{60, 120}}));
        data_->addFile("t.midi", TestAudio::midi({{60, 120}}));
        data_->addFile("T.MID", TestAudio::midi({{60, 120}}));
        // Created after the files are installed and the static state is reset, so it starts with
        // nothing registered.
        player_ = AudioPlayer::create(std::make_shared<kq::engine::DataRes>());
    }
    void TearDown() override {
        // The order matters: sounds are stopped first, then the OGG threads are given up to 20
        // seconds to end, and only then are their last events run, while the player still exists.
        AudioPlayer::Clear();
        EXPECT_TRUE(media::OGGSound::WaitForThreads(std::chrono::seconds(20)));
        drain();
        player_.reset();
        // A second drain, for anything queued while the player was being released, before the
        // static state goes.
        drain();
        kq::engine::AudioPlayer::ResetState();
        kq::engine::AudioPlayer::Reset();
        kq::engine::DataManager::Reset();
        test::MemoryStorage::uninstall();
    }
    // Renders until the sound has reported START and STOP (the hand-over then waits in the
    // event queue).
    void playOut(const kq::media::SoundPtr& sound, std::vector<float>* out = nullptr) {
        // Before START is reported the registry is empty too, so emptiness alone would end the
        // wait at once. The flag remembers that a sound was seen registered. The registry is
        // shared, so another running sound prolongs the wait.
        bool started = false;
        audio_.pullUntil(
            [&] {
                const bool registered = kq::engine::AudioPlayer::size() > 0;
                started = started || registered;
                return started && !registered && !sound->isPlaying();
            },
            44100 * 600, out);
    }

    // Declared first, so it is built before the player and destroyed after it.
    OfflineAudio audio_;
    std::shared_ptr<test::MemoryDataManager> data_;
    std::shared_ptr<AudioPlayer> player_;
};

TEST_F(DesktopAudioTest, KindFollowsTheName) {
    // Created before the first lookup, so that errors from the lookups below are caught.
    test::LogCapture log;
    EXPECT_TRUE(std::dynamic_pointer_cast<media::PCMSound>(player_->getSound("a.wav")));
    EXPECT_TRUE(std::dynamic_pointer_cast<media::OGGSound>(player_->getSound("m.ogg")));
    EXPECT_TRUE(std::dynamic_pointer_cast<media::OGGSound>(player_->getSound("M.OGG")));  // any case
    EXPECT_TRUE(std::dynamic_pointer_cast<media::MIDISound>(player_->getSound("t.mid")));
    EXPECT_TRUE(std::dynamic_pointer_cast<media::MIDISound>(player_->getSound("t.midi")));
    // Has to stand before the T.MID lookup, which does log an error.
    EXPECT_TRUE(log.lines('E').empty());
    // Only lower case names MIDI: this one is read as a sampled sound file and fails.
    EXPECT_EQ(player_->getSound("T.MID"), nullptr);
    EXPECT_NE(log.text().find("could not get audio input stream from input stream"), std::string::npos);
    EXPECT_EQ(player_->getSound("missing.wav"), nullptr);
    EXPECT_EQ(player_->getSound("missing.ogg"), nullptr);

    // A sound from getSound already reports to its player, even though nothing has started it.
    const auto sound = player_->getSound("a.wav");
    EXPECT_EQ(sound->getListener().get(), player_.get());
}

// Three kinds, each played once audible and once muted, make six rounds.
TEST_F(DesktopAudioTest, EveryKindIsHeardAndSilentWhenMuted) {
    for (const std::string name : {"a.wav", "m.ogg", "t.mid"}) {
        for (const bool muted : {false, true}) {
            kq::engine::AudioPlayer::mute(muted);
            // The track tag matters for the muted rounds: play returns null for an effect while
            // effects are muted, whereas a track starts silently and can be measured.
            const auto sound = player_->play(name, 1, Sound::TAG_TRACK);
            ASSERT_TRUE(sound) << name;
            std::vector<float> out;
            playOut(sound, &out);
            if (muted) {
                // Not compared with exactly zero: a muted round may leave a trace below 0.0001,
                // which is still a hundred times less than the 0.01 an audible round must exceed.
                EXPECT_LT(OfflineAudio::peak(out), 1.0e-4f) << name;
            } else {
                EXPECT_GT(OfflineAudio::peak(out), 0.01f) << name;
            }
            drain();
            // Notes die away before the next round.
            audio_.pullUntil([] { return media::Synthesizer::getDefault()->getActiveVoices() == 0; }, 44100 * 30);
        }
    }
    kq::engine::AudioPlayer::mute(false);
}

// Follows one completion: the end of the sound empties the registry, the event stays queued, and
// the drain hands it to the parent set on the player.
TEST_F(DesktopAudioTest, StartRegistersAndStopHandsTheEventToTheOwner) {
    const auto owner = std::make_shared<test::RecordingEventProxy>();
    player_->setParent(owner);
    const auto sound = player_->play("a.wav", std::make_shared<event::KQEvent>(kq::core::ObjectWeak(), 77, -1));
    ASSERT_TRUE(sound);
    // A sampled sound is registered once its START has been handled, so the line is pumped before
    // counting.
    audio_.pump();
    // Two separate records are checked, the static registry shared by all players and this
    // player's own list.
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 1);
    EXPECT_EQ(player_->getSounds().size(), 1u);
    playOut(sound);
    // Already unregistered although no event has been dispatched since the sound ended.
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 0);
    // The completion reaches the owner on the main thread, in the drain.
    EXPECT_EQ(owner->count(), 0u);
    drain();
    ASSERT_EQ(owner->count(), 1u);
}

// Twelve rounds of two plays give 24 sounds with 24 clips, all fed from one decoded copy of the
// file.
TEST_F(DesktopAudioTest, ASoundPlayedManyTimesIsDecodedOnceAndItsClipsLetGo) {
    // Weak pointers, because strong ones would keep the clips alive and defeat the final check
    // that they were let go.
    std::vector<std::weak_ptr<media::Clip>> clips;
    media::ClipSamplesPtr first;
    for (int i = 0; i < 12; ++i) {
        // Two at once as well as one after the other.
        const auto a = std::dynamic_pointer_cast<media::PCMSound>(player_->play("a.wav"));
        const auto b = std::dynamic_pointer_cast<media::PCMSound>(player_->play("a.wav"));
        ASSERT_TRUE(a && b) << i;
        ASSERT_TRUE(a->samples());
        if (!first) first = a->samples();
        EXPECT_EQ(a->samples(), first) << i;
        EXPECT_EQ(b->samples(), first) << i;
        ASSERT_TRUE(a->clip() && b->clip());
        // Sounds that overlap share the samples but need a clip each, as every clip has its own
        // playing position.
        EXPECT_NE(a->clip(), b->clip());
        EXPECT_EQ(a->clip()->samples(), first);
        clips.push_back(a->clip());
        clips.push_back(b->clip());
        // Until no sound is registered: both have played out (a second playOut would wait for
        // a start that already happened).
        playOut(a);
        EXPECT_FALSE(b->isPlaying()) << i;
        // The clips are expected to be gone after this drain, while a and b themselves are still
        // held.
        drain();
        EXPECT_FALSE(a->clip()) << i;
        EXPECT_FALSE(b->clip()) << i;
    }
    // One file, so one decoded copy, however often it was played.
    EXPECT_EQ(player_->decodedCount(), 1u);
    // The player's copy, the one taken here: nothing held by finished sounds or their clips.
    EXPECT_EQ(first.use_count(), 2);
    for (const auto& clip : clips) EXPECT_TRUE(clip.expired());

    // Another file is decoded once more; a stereo one keeps its own samples.
    const auto other = std::dynamic_pointer_cast<media::PCMSound>(player_->getSound("b.wav"));
    ASSERT_TRUE(other && other->samples());
    EXPECT_EQ(other->samples()->channels(), 2);
    EXPECT_NE(other->samples(), first);
    EXPECT_EQ(player_->decodedCount(), 2u);
    // The size is in bytes: 2205 frames of 2 channels at 2 bytes each, 2205 * 4 = 8820.
    EXPECT_EQ(other->getDataSize(), 2205u * 4u);
}

// With two tracks, CYCLE goes from 0 to 1, back to 0 and to 1 again. NONE goes from 0 to 1 and
// then keeps the index at 1 with no current track. TRACK stays at 0.
TEST_F(DesktopAudioTest, TracksAdvanceByRepeatModeWhenATrackEnds) {
    struct Case {
        Repeat repeat;
        std::vector<int32_t> indexes;  // the current track after each end
    };
    const Case cases[] = {
        {Repeat::CYCLE, {1, 0, 1}},
        {Repeat::NONE, {1, 1}},
        {Repeat::TRACK, {0, 0}},
    };
    for (const auto& c : cases) {
        // A new player for each mode, so neither the track list nor the index carries over from
        // the case before.
        auto player = player_->getPlayer(std::make_shared<kq::engine::DataRes>());
        player->addTrack("a.wav");
        player->addTrack("t.mid");
        player->setRepeat(c.repeat);
        player->start();
        ASSERT_EQ(player->getTrackIndex(), 0);
        for (const int32_t expected : c.indexes) {
            // Fetched anew each time round, because the drain below may have put another sound in
            // its place.
            const auto current = player->track();
            if (!current) break;
            playOut(current);
            // The index moves here and not in playOut, since the end of the track is handled only
            // when its event is dispatched.
            drain();
            EXPECT_EQ(player->getTrackIndex(), expected) << static_cast<int>(c.repeat);
        }
        if (c.repeat == Repeat::NONE) {
            EXPECT_EQ(player->track(), nullptr);  // the list played out
        }
        // CYCLE and TRACK have already begun another track by now. Left running, it would keep the
        // shared registry filled and upset the wait in the next case.
        player->stop();
        drain();
    }
}

// A track that ends by itself moves the list on; one ended by stopTrack must leave the index where
// it was.
TEST_F(DesktopAudioTest, TrackStoppedByTheGameAdvancesNothing) {
    player_->addTrack("a.wav");
    player_->addTrack("b.wav");
    player_->start();
    const auto first = player_->track();
    ASSERT_TRUE(first);
    // Lets the track really begin, so that the stop meets a playing sound and not one still
    // waiting to start.
    audio_.pull(512);
    audio_.pump();
    player_->stopTrack();
    drain();
    // More audio and another drain give a late STOP the chance to arrive, which would show up as
    // index 1 or as a new current track.
    audio_.pull(4096);
    audio_.pump();
    drain();
    EXPECT_EQ(player_->getTrackIndex(), 0);
    EXPECT_EQ(player_->track(), nullptr);
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 0);
}

// A refused effect yields null and no sound at all, while a track is created with its mute control
// already on.
TEST_F(DesktopAudioTest, MutedEffectsAreRefusedWhileTracksStartMuted) {
    kq::engine::AudioPlayer::muteSounds(true);
    kq::engine::AudioPlayer::muteTracks(true);
    EXPECT_EQ(player_->play("a.wav"), nullptr);
    const auto track = player_->play("b.wav", 1, Sound::TAG_TRACK);
    ASSERT_TRUE(track);
    // The static cast holds because a .wav name yields a PCMSound, as the first test establishes.
    auto line = std::static_pointer_cast<media::PCMSound>(track);
    EXPECT_TRUE(line->get(media::Control::Type::MUTE, false));
    // Exactly zero is expected here, unlike the small tolerance in the test that also plays OGG
    // and MIDI.
    EXPECT_EQ(OfflineAudio::peak(audio_.pull(1024)), 0.0f);
}

// MIDI notes sound through the synthesizer, so the volume has to arrive there as a controller
// value on every channel.
TEST_F(DesktopAudioTest, MidiMusicFollowsTheVolume) {
    const auto synth = media::Synthesizer::getDefault();
    // No pump is needed before the count below: a MIDI sound is registered by the time play
    // returns.
    const auto track = player_->play("t.mid", 1, Sound::TAG_TRACK);
    ASSERT_TRUE(track);
    // Registered at START like the other kinds, so the settings reach it.
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 1);
    kq::engine::AudioPlayer::setVolume(0.5f);
    // Controller 7 is the MIDI channel volume, from 0 to 127. Half of 127 is 63.5, and the
    // fraction is cut off to give 63.
    for (int channel = 0; channel < 16; ++channel) EXPECT_EQ(synth->getController(channel, 7), 63);
    // Deactivate halts the track without losing it: the same object plays again after Activate.
    kq::engine::AudioPlayer::Deactivate();
    EXPECT_FALSE(track->isPlaying());
    kq::engine::AudioPlayer::Activate();
    EXPECT_TRUE(track->isPlaying());
    kq::engine::AudioPlayer::setVolume(1.0f);
}

TEST_F(DesktopAudioTest, ClearStopsEverySound) {
    const auto a = player_->play("a.wav", -1);
    const auto m = player_->play("t.mid", 1, Sound::TAG_TRACK);
    ASSERT_TRUE(a && m);
    audio_.pump();
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 2);
    // Takes effect immediately: the checks below run without a pump or drain in between.
    AudioPlayer::Clear();
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 0);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(m->isPlaying());
}

// A player made by getPlayer registers its sounds in the same static registry, so its destruction
// has to remove them there as well.
TEST_F(DesktopAudioTest, ADestroyedPlayerStopsItsSoundsAndForgetsThem) {
    auto screenPlayer = player_->getPlayer(std::make_shared<kq::engine::DataRes>());
    const auto effect = screenPlayer->play("a.wav", -1);
    screenPlayer->addTrack("t.mid");
    screenPlayer->start();
    ASSERT_TRUE(effect && screenPlayer->track());
    // This handle and effect keep both sounds alive past their player, so what stops them is the
    // player's end and not their own destruction.
    const auto music = screenPlayer->track();
    audio_.pump();
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 2);
    screenPlayer.reset();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(kq::engine::AudioPlayer::size(), 0);
}

TEST_F(DesktopAudioTest, DumpIsNotSupported) {
    try {
        player_->dump(1);
        // FAIL records the failure and returns; it throws nothing by default, so the handler below
        // does not swallow it.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Not supported yet.");
    }
}

// Covers start-up through the static Initialize, which the other fixture bypasses by creating its
// player directly.
class AudioStartUpTest : public ::testing::Test {
protected:
    // Set before SDL opens any audio, so the tests run on machines without a sound device.
    void SetUp() override { env_.set("SDL_AUDIODRIVER", "dummy"); }
    void TearDown() override {
        AudioPlayer::Uninitialize();
        // The chosen mixer is static and would otherwise carry over into the next test. SDL is
        // shut down last, after everything that may still use it.
        media::Mixer::setChosen(nullptr);
        kq::engine::AudioPlayer::ResetState();
        test::MemoryStorage::uninstall();
        drain();
        SDL_Quit();
    }
    test::ScopedEnv env_;
};

TEST_F(AudioStartUpTest, InitializeInstallsThePlayerLogsTheMixerAndLoadsPreferences) {
    const auto storage = test::MemoryStorage::install();
    // Stored before Initialize, which reads the preferences once the player is installed. The
    // upper-case TRUE must count as true.
    storage->put("Media", "volume", "0.5");
    storage->put("Media", "sounds.mute", "TRUE");
    xml::Attributes cfg;
    cfg.set("player.ogg.priority", "8");
    test::LogCapture log;
    const auto player = AudioPlayer::Initialize(cfg);
    EXPECT_EQ(kq::engine::AudioPlayer::getInstance(), player);
    EXPECT_EQ(media::OGGSound::PRIORITY.load(), 8);
    // With no mixer chosen, a name that fits none gives the default mixer.
    EXPECT_EQ(AudioPlayer::GetMixer("anything")->getName(), media::Mixer::DEFAULT_NAME);
    const auto notes = log.lines('N');
    const std::string dashes = "[N] : " + std::string(65, '-');
    // Opening dashes, mixer, line and closing dashes make four; the assertion also guards the
    // indexing below.
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes.front(), dashes);
    EXPECT_EQ(notes.back(), dashes);
    // rfind at position 0 tests for a prefix, so the rest of the mixer's description may vary.
    EXPECT_EQ(notes[1].rfind("[N] : Mixer : " + std::string(media::Mixer::DEFAULT_NAME), 0), 0u) << notes[1];
    EXPECT_EQ(notes[2], "[N] : test line : interface SourceDataLine supporting format PCM_SIGNED 44100.0 Hz, 16 bit, "
                        "stereo, 4 bytes/frame, little-endian");
    EXPECT_NE(log.text().find("[N] : Control : Master Gain with current value: 0.0 dB"), std::string::npos);
    EXPECT_FLOAT_EQ(kq::engine::AudioPlayer::getVolume(), 0.5f);
    EXPECT_TRUE(kq::engine::AudioPlayer::soundsMuted());
    // Screens' players come from the installed one.
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioPlayer>(
        kq::engine::AudioPlayer::createPlayer(std::make_shared<kq::engine::DataRes>())));
}

// The software mixer comes from the configuration, survives a failed choice, and is replaced by a
// successful one.
TEST_F(AudioStartUpTest, MixerIsChosenByNamePrefixInAnyCase) {
    xml::Attributes cfg;
    cfg.set("player.mixer.software", "true");
    AudioPlayer::Initialize(cfg);
    EXPECT_EQ(AudioPlayer::GetMixer()->getName(), media::Mixer::SOFTWARE_NAME);
    // The priority when the configuration sets none.
    EXPECT_EQ(media::OGGSound::PRIORITY.load(), 5);
    // An unknown name is reported by false and leaves the earlier choice in force.
    EXPECT_FALSE(AudioPlayer::SetMixer("no mixer of that name"));
    EXPECT_EQ(AudioPlayer::GetMixer()->getName(), media::Mixer::SOFTWARE_NAME);
    EXPECT_TRUE(AudioPlayer::SetMixer("DEFAULT audio"));
    EXPECT_EQ(AudioPlayer::GetMixer()->getName(), media::Mixer::DEFAULT_NAME);
}

}  // namespace
}  // namespace kq::desktop::engine
