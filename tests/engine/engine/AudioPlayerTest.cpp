/*
 * Exercises AudioPlayer over a fake back end whose sounds report start, stop and completion when
 * the test tells them to. The static side holds volumes, mute flags, the enabled switch and the
 * registry of sounding lines; a player made by createPlayer() adds its tracks, effects, scope and
 * parent. Sound reports may come from another thread: they update the bookkeeping at once, while
 * completion events wait in the queue until drain() runs them. Because the static state is shared
 * by all tests, the fixtures clear it before and after each one.
 */
#include "engine/engine/AudioPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EventProxy.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"
#include "headless/FakeAudioPlayer.h"
#include "headless/FakeSound.h"
#include "headless/LogCapture.h"
#include "headless/MemoryStorage.h"
#include "tests/support/ProbeScreen.h"
#include "headless/SilentAudioPlayer.h"

namespace kq::engine {
namespace {

using media::Sound;
using test::FakeAudioPlayer;
using test::FakeSound;
using Names = std::vector<std::string>;

// An owner whose event entry notes the thread it runs on.
class Owner : public core::Object, public core::EventProxy {
public:
    bool dispatch(const std::shared_ptr<event::Event>& event) override {
        // Locked because the sounds report from other threads, and a dispatch arriving from one of
        // them has to be recorded rather than race with the test.
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        threads_.push_back(std::this_thread::get_id());
        return true;
    }
    std::vector<std::shared_ptr<event::Event>> events() const {
        // Answers a copy made under the lock, so the caller can go through it freely.
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<event::Event>> events_;
    std::vector<std::thread::id> threads_;
};

// Delivers the queued events on the calling thread, which in these tests is the main thread.
void drain() { event::Events::dispatch(nullptr); }

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Events left in the queue are delivered first, so their effects fall before the reset and
        // not into the new test.
        drain();
        AudioPlayer::ResetState();
    }
    void TearDown() override {
        drain();
        AudioPlayer::ResetState();
        // ResetState() covers the shared settings; the installed player is taken out separately by
        // this call.
        AudioPlayer::Reset();
        test::MemoryStorage::uninstall();
    }
};

// A screen's player over the fake back end, with an owner.
class PlayerTest : public AudioPlayerTest {
protected:
    void SetUp() override {
        // The base clears the static state, so it has to run before the fake back end is
        // installed.
        AudioPlayerTest::SetUp();
        // Must come before createPlayer(), which answers null as long as no player is installed.
        audio_ = FakeAudioPlayer::install();
        player_ = AudioPlayer::createPlayer(scope_);
        ASSERT_NE(player_, nullptr);
        player_->setParent(owner_);
    }

    // Plays and lets the sound report START, as a started line does.
    std::shared_ptr<FakeSound> started(const std::string& name, int32_t tag) {
        // play() answers null when it refuses a sound; the cast passes that on and the caller gets
        // null.
        const auto sound = std::dynamic_pointer_cast<FakeSound>(player_->play(name, 0, tag));
        if (sound) sound->reportStart();
        return sound;
    }
    // The current track as its fake type, or null when there is none.
    std::shared_ptr<FakeSound> current() const { return std::dynamic_pointer_cast<FakeSound>(player_->track()); }

    DataResPtr scope_ = std::make_shared<DataRes>();
    std::shared_ptr<Owner> owner_ = std::make_shared<Owner>();
    std::shared_ptr<FakeAudioPlayer> audio_;
    AudioPlayerPtr player_;
};

TEST_F(AudioPlayerTest, WithoutAnInstalledPlayerThereIsNoPlayerAndAWarning) {
    test::LogCapture log;
    EXPECT_EQ(AudioPlayer::createPlayer(std::make_shared<DataRes>()), nullptr);
    // Comparing the whole list also proves that the warning is logged once.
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
    // The very object made by the installed player is handed out, with the scope passed through to
    // it.
    EXPECT_EQ(installed->made()[0], player);
    EXPECT_EQ(installed->made()[0]->scope(), scope);
    EXPECT_TRUE(log.lines().empty());

    AudioPlayer::Reset();
    EXPECT_EQ(AudioPlayer::getInstance(), nullptr);
}

TEST_F(PlayerTest, VolumeArithmeticReachesEffectsAndTracks) {
    const auto effect = started("e", Sound::TAG_SOUND);
    const auto music = started("m", Sound::TAG_TRACK);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(music, nullptr);
    // Both lines have reported START, which is what puts them in the registry shared by all
    // players.
    EXPECT_EQ(AudioPlayer::size(), 2);

    struct Case {
        const char* what;
        std::function<void()> op;
        // The three levels as stored, then the volume each of the two sounds ends up with: master
        // times the level of its kind.
        float volume, sounds, tracks, effectVolume, trackVolume;
    };
    // Each step builds on the previous one.
    const Case cases[] = {
        {"master 0.5", [] { AudioPlayer::setVolume(0.5f); }, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f},
        {"sounds 0.5", [] { AudioPlayer::setVolume(0.5f, Sound::TAG_SOUND); }, 0.5f, 0.5f, 1.0f, 0.25f, 0.5f},
        {"tracks clamp", [] { AudioPlayer::setVolume(1.5f, Sound::TAG_TRACK); }, 0.5f, 0.5f, 1.0f, 0.25f, 0.5f},
        {"master clamp high", [] { AudioPlayer::setVolume(1.7f); }, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f},
        {"tracks 0.25", [] { AudioPlayer::setVolume(0.25f, Sound::TAG_TRACK); }, 1.0f, 0.5f, 0.25f, 0.5f, 0.25f},
        {"inc tracks", [] { AudioPlayer::incVolume(0.5f, Sound::TAG_TRACK); }, 1.0f, 0.5f, 0.75f, 0.5f, 0.75f},
        {"inc master past 1", [] { AudioPlayer::incVolume(0.25f); }, 1.0f, 0.5f, 0.75f, 0.5f, 0.75f},
        {"sounds clamp low", [] { AudioPlayer::setVolume(-3.0f, Sound::TAG_SOUND); }, 1.0f, 0.0f, 0.75f, 0.0f, 0.75f},
        {"master clamp low", [] { AudioPlayer::setVolume(-0.2f); }, 0.0f, 0.0f, 0.75f, 0.0f, 0.0f},
        {"NaN ignored", [] { AudioPlayer::setVolume(std::numeric_limits<float>::quiet_NaN()); }, 0.0f, 0.0f, 0.75f, 0.0f, 0.0f},
        {"dec master", [] { AudioPlayer::incVolume(0.5f); }, 0.5f, 0.0f, 0.75f, 0.0f, 0.375f},
    };
    test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order of the table matters, because every operation starts from the levels the
        // previous one left. For example, master 0.5 times sounds 0.5 gives the effect 0.25. The
        // numbers are mostly binary fractions and come through exactly, so the checks can compare
        // floats for equality.
        c.op();
        EXPECT_EQ(AudioPlayer::getVolume(), c.volume);
        EXPECT_EQ(AudioPlayer::getVolume(Sound::TAG_SOUND), c.sounds);
        EXPECT_EQ(AudioPlayer::getVolume(Sound::TAG_TRACK), c.tracks);
        // A tag that is neither sound nor track answers the master level.
        EXPECT_EQ(AudioPlayer::getVolume(0), c.volume);
        EXPECT_EQ(effect->volume(), c.effectVolume);
        EXPECT_EQ(music->volume(), c.trackVolume);
    }
    // A sound that starts later gets the current levels.
    const auto late = started("late", Sound::TAG_TRACK);
    // Master 0.5 times tracks 0.75.
    EXPECT_EQ(late->volume(), 0.375f);
}

TEST_F(PlayerTest, MuteFlagsCombineByKind) {
    const auto effect = started("e", Sound::TAG_SOUND);
    const auto music = started("m", Sound::TAG_TRACK);
    struct Case {
        const char* what;
        std::function<void()> op;
        bool effectMuted, trackMuted;
    };
    // A sound is muted when the general flag or the flag of its kind is set, and the flags do not
    // change each other. That is why clearing the sounds flag in the third step has no audible
    // effect, and why the track stays muted after the general flag is cleared in the fifth.
    const Case cases[] = {
        {"sounds", [] { AudioPlayer::muteSounds(true); }, true, false},
        {"all", [] { AudioPlayer::mute(true); }, true, true},
        {"sounds off, all on", [] { AudioPlayer::muteSounds(false); }, true, true},
        {"tracks on", [] { AudioPlayer::muteTracks(true); }, true, true},
        {"all off", [] { AudioPlayer::mute(false); }, false, true},
        {"tracks off", [] { AudioPlayer::muteTracks(false); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.op();
        EXPECT_EQ(effect->muted(), c.effectMuted);
        EXPECT_EQ(music->muted(), c.trackMuted);
    }
}

TEST_F(PlayerTest, MutedEffectsAreNotLoadedWhileTracksStartMuted) {
    AudioPlayer::muteSounds(true);
    EXPECT_EQ(player_->play("click"), nullptr);
    EXPECT_EQ(player_->play("click", std::make_shared<event::KQEvent>(owner_, 7)), nullptr);
    // The back end was not even asked for the file, whichever form of play() was used.
    EXPECT_TRUE(audio_->requested().empty());

    AudioPlayer::muteSounds(false);
    AudioPlayer::muteTracks(true);
    player_->addTrack("song");
    // A track is started in spite of the mute, so it is already running when the music is switched
    // on again.
    player_->start();
    const auto music = current();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->calls(), Names{"start"});
    EXPECT_TRUE(music->muted());

    // The general mute makes the same distinction: effects are refused, tracks start.
    AudioPlayer::mute(true);
    EXPECT_EQ(player_->play("click", 0, Sound::TAG_SOUND), nullptr);
    EXPECT_NE(player_->play("other song", 1, Sound::TAG_TRACK), nullptr);
}

TEST_F(PlayerTest, DisabledAudioAndFailedStartsGiveNoSound) {
    AudioPlayer::setEnabled(false);
    EXPECT_EQ(player_->play("click"), nullptr);
    // Unlike a muted effect, this sound was made by the back end, but it was never started.
    EXPECT_EQ(audio_->lastSound()->calls(), Names{});
    // Switched on again, or the refusals below would be caused by the disabled audio and prove
    // nothing.
    AudioPlayer::setEnabled(true);

    audio_->setMissing("gone");
    EXPECT_EQ(player_->play("gone"), nullptr);

    auto sound = std::make_shared<FakeSound>("x");
    // Makes start() fail, which play() has to turn into a false answer.
    sound->failStart = true;
    EXPECT_FALSE(player_->play(sound));
    EXPECT_FALSE(player_->play(media::SoundPtr(), 1));
}

TEST_F(PlayerTest, LoopsAreSetOnlyForEndlessAndRepeatedPlays) {
    struct Case {
        int32_t loops;
        Names calls;
    };
    // Counts of 0 and 1 both mean a single pass and need no loop call. For -1 and 3 the count has
    // to be set before the sound starts, as the order of the calls shows.
    const Case cases[] = {
        {-1, {"loop -1", "start"}}, {0, {"start"}}, {1, {"start"}}, {3, {"loop 3", "start"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        const auto sound = std::dynamic_pointer_cast<FakeSound>(player_->play("fx", c.loops, Sound::TAG_SOUND));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->calls(), c.calls);
        EXPECT_TRUE(sound->isSound());
        // The player made itself the listener, and through that the later reports of the sound
        // reach it.
        EXPECT_EQ(sound->getListener(), player_);
    }
}

TEST_F(PlayerTest, SoundNamesResolveThroughTheScreensParameters) {
    test::ProbeScreen::Journal journal;
    const auto screen = std::make_shared<test::ProbeScreen>("S", &journal);
    screen->init(std::make_shared<DataRes>());
    // The screen has a player of its own, which looks names up in the screen's parameters; player_
    // belongs to a plain owner.
    const auto player = screen->player();
    ASSERT_NE(player, nullptr);
    screen->params()->set("sound.btnClick", "sounds/click.wav");
    screen->params()->set("music.menuBG", "music/menu.ogg");
    player->play("sound.btnClick", 0, Sound::TAG_SOUND);
    // This name has no parameter set, so it goes to the back end unchanged.
    player->play("sound.btnHover", 0, Sound::TAG_SOUND);
    player->play("music.menuBG", 1, Sound::TAG_TRACK);
    EXPECT_EQ(audio_->requested(), (Names{"sounds/click.wav", "sound.btnHover", "music/menu.ogg"}));

    // An owner that is no screen: names as given.
    player_->play("sound.btnClick");
    EXPECT_EQ(audio_->requested().back(), "sound.btnClick");
}

TEST_F(PlayerTest, AScreenGetsItsSoundsCompletionEventInItsProcess) {
    test::ProbeScreen::Journal journal;
    const auto screen = std::make_shared<test::ProbeScreen>("S", &journal);
    screen->init(std::make_shared<DataRes>());
    screen->setParent(owner_);  // open, so that it takes events
    const auto sound = std::dynamic_pointer_cast<FakeSound>(
        screen->player()->play("bell", std::make_shared<event::KQEvent>(core::ObjectPtr(), 31)));
    ASSERT_NE(sound, nullptr);
    // Start and completion are both reported from a second thread, to show that the screen is
    // still called from the draining one.
    FakeSound::onOtherThread([&] {
        sound->reportStart();
        sound->finish();
    });
    // Nothing may run in the screen until the queue is drained.
    EXPECT_TRUE(screen->processed.empty());
    drain();
    ASSERT_EQ(screen->processed.size(), 1u);
    EXPECT_EQ(screen->processed[0]->getID(), 31);
}

// Plays `rounds` tracks, each ending by itself, and answers the names in play order.
Names playOut(AudioPlayer& player, int rounds) {
    Names played;
    player.start();
    for (int i = 0; i < rounds; ++i) {
        const auto music = std::dynamic_pointer_cast<FakeSound>(player.track());
        // No current track means that the list has played out, so fewer names than rounds come
        // back.
        if (!music) break;
        played.push_back(music->name());
        music->reportStart();
        music->finish();
        // Runs what the end of the track left in the queue before track() is read again in the
        // next round.
        drain();
    }
    return played;
}

TEST_F(PlayerTest, TrackOrderFollowsTheRepeatMode) {
    struct Case {
        AudioPlayer::Repeat repeat;
        Names order;
    };
    const Case cases[] = {
        {AudioPlayer::Repeat::CYCLE, {"t0", "t1", "t2", "t3", "t0", "t1"}},
        {AudioPlayer::Repeat::NONE, {"t0", "t1", "t2", "t3"}},
        {AudioPlayer::Repeat::TRACK, {"t0", "t0", "t0", "t0", "t0", "t0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.repeat));
        // A new player for each mode, so that neither the track list nor the position carries over
        // from the previous case.
        const auto player = AudioPlayer::createPlayer(scope_);
        player->setRepeat(c.repeat);
        for (const char* name : {"t0", "t1", "t2", "t3"}) player->addTrack(name);
        // Six rounds over four tracks: CYCLE wraps around at the fifth, NONE runs out after the
        // fourth, TRACK repeats the first.
        EXPECT_EQ(playOut(*player, 6), c.order);
        if (c.repeat == AudioPlayer::Repeat::NONE) {
            EXPECT_EQ(player->track(), nullptr);
            // The index stays on the last track after the list has ended.
            EXPECT_EQ(player->getTrackIndex(), 3);
        }
    }
}

TEST_F(PlayerTest, RandomRepeatIsFixedByTheSeed) {
    auto order = [&](uint32_t seed) {
        const auto player = AudioPlayer::createPlayer(scope_);
        player->setRepeat(AudioPlayer::Repeat::RANDOM);
        player->setRandomSeed(seed);
        for (const char* name : {"t0", "t1", "t2", "t3"}) player->addTrack(name);
        return playOut(*player, 40);
    };
    const Names first = order(1234);
    // playOut() stops early without a current track, so 40 names show that the random mode never
    // ran out.
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(order(1234), first);
    // Together with the line above this shows that the seed alone decides the order, since nothing
    // else differs between the runs.
    EXPECT_NE(order(99), first);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"t0", "t1", "t2", "t3"}));
}

TEST_F(PlayerTest, OnlyATrackThatReachedItsEndAdvances) {
    for (const char* name : {"t0", "t1"}) player_->addTrack(name);
    player_->start();
    const auto first = current();
    first->reportStart();
    // Stopped by the game: the music does not go on.
    first->reportStop();
    // A stop report is not a completion, so even after the drain the first track is still the
    // current one.
    drain();
    EXPECT_EQ(current(), first);

    // A track that ends after the game chose another one does not skip ahead.
    player_->playTrack(1);
    const auto chosen = current();
    // The late completion belongs to a track that is no longer current; taken at face value it
    // would move the player on from the chosen one.
    first->finish();
    drain();
    EXPECT_EQ(current(), chosen);

    test::LogCapture log;
    // Index 5 lies outside the two tracks: null comes back with one warning, and the chosen track
    // plays on.
    EXPECT_EQ(player_->playTrack(5), nullptr);
    EXPECT_EQ(log.lines('W').size(), 1u);
    EXPECT_EQ(current(), chosen);
}

TEST_F(PlayerTest, StoppingTheMusicStopsAndReleasesTheTrackButEffectsPlayOut) {
    player_->addTrack("song");
    player_->start();
    const auto music = current();
    music->reportStart();
    const auto effect = started("fx", Sound::TAG_SOUND);

    player_->stop();
    EXPECT_TRUE(player_->paused());
    // The track is paused, then stopped, then released, and is no longer the current one
    // afterwards.
    EXPECT_EQ(music->calls(), (Names{"start", "pause", "stop", "release"}));
    EXPECT_EQ(player_->track(), nullptr);
    EXPECT_TRUE(effect->isPlaying());

    // With these arguments the effects are stopped as well, which the plain stop() above left
    // alone.
    player_->stop(true, false);
    EXPECT_EQ(effect->calls(), (Names{"start", "stop"}));
    // Still registered until its STOP report.
    EXPECT_EQ(player_->getSounds().size(), 2u);
    // The STOP reports, not the stop() call, take the sounds out of the player's list and the
    // shared registry.
    effect->reportStop();
    music->reportStop();
    EXPECT_TRUE(player_->getSounds().empty());
    EXPECT_EQ(AudioPlayer::size(), 0);
}

TEST_F(PlayerTest, CompletionReachesTheOwnerOnlyInTheNextDrain) {
    const auto event = std::make_shared<event::KQEvent>(owner_, 42);
    const auto sound = std::dynamic_pointer_cast<FakeSound>(player_->play("done", event));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getEvent(), event);

    FakeSound::onOtherThread([&] { sound->reportStart(); });
    // A start reported from another thread registers the sound without waiting for a drain.
    EXPECT_EQ(player_->getSounds().size(), 1u);
    EXPECT_FALSE(player_->finished());
    FakeSound::onOtherThread([&] { sound->finish(); });
    // Makes sure that the report really came from a second thread, since the checks below would
    // mean little otherwise.
    EXPECT_NE(sound->reportThread(), std::this_thread::get_id());

    // The bookkeeping is done at once, the owner hears nothing yet.
    EXPECT_TRUE(player_->getSounds().empty());
    EXPECT_EQ(AudioPlayer::size(), 0);
    EXPECT_TRUE(player_->finished());
    EXPECT_TRUE(owner_->events().empty());

    drain();
    ASSERT_EQ(owner_->events().size(), 1u);
    EXPECT_EQ(owner_->events()[0], event);
    // The owner is called on the draining thread, although the completion was reported on another.
    EXPECT_EQ(owner_->threads()[0], std::this_thread::get_id());
    // A second drain finds nothing left, so the event is delivered exactly once.
    drain();
    EXPECT_EQ(owner_->events().size(), 1u);
}

// Notes the thread that destroys it.
class WatchedSound : public FakeSound {
public:
    // The slot is shared with the test, because it has to outlive the sound that writes to it.
    WatchedSound(std::shared_ptr<std::thread::id> diedOn) : FakeSound("watched"), diedOn_(std::move(diedOn)) {}
    ~WatchedSound() override { *diedOn_ = std::this_thread::get_id(); }

private:
    std::shared_ptr<std::thread::id> diedOn_;
};

TEST_F(PlayerTest, TheLastReferenceToASoundIsDroppedOnTheMainThread) {
    // A default-constructed id stands for no thread, and here for a sound that is still alive.
    auto diedOn = std::make_shared<std::thread::id>();
    {
        auto sound = std::make_shared<WatchedSound>(diedOn);
        // Set by hand because the sound is passed in ready-made; without a listener the player
        // would not hear its reports.
        sound->setListener(player_);
        ASSERT_TRUE(player_->play(sound));
        sound->reportStart();
        std::shared_ptr<FakeSound> handed = sound;
        // From here on the test holds the sound through handed alone, which then moves into the
        // thread.
        sound.reset();
        // The reporting thread holds the only reference outside the player's lists.
        std::thread([moved = std::move(handed)]() mutable {
            moved->finish();
            // If the player had dropped its reference during finish(), this would destroy the
            // sound on the reporting thread.
            moved.reset();
        }).join();
    }
    // The thread has ended and let go of its reference, yet the sound lives until the main thread
    // drains the queue.
    EXPECT_EQ(*diedOn, std::thread::id());
    drain();
    EXPECT_EQ(*diedOn, std::this_thread::get_id());
}

TEST_F(PlayerTest, FocusLossPausesOnlyPlayingSoundsAndGainResumesOnlyThose) {
    const auto playing = started("a", Sound::TAG_SOUND);
    const auto pausedByGame = started("b", Sound::TAG_SOUND);
    // Paused by the game, so regaining the focus must not set it playing again.
    pausedByGame->pause();
    const auto music = started("c", Sound::TAG_TRACK);
    const auto silent = started("d", Sound::TAG_SOUND);
    silent->stop();  // stopped, its STOP report not yet in

    AudioPlayer::Deactivate();
    // The second call must neither pause the sounds again nor list them twice.
    AudioPlayer::Deactivate();
    // The effect a and the track c; b was already paused and d already stopped.
    EXPECT_EQ(AudioPlayer::deactivated().size(), 2);
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_FALSE(music->isPlaying());

    AudioPlayer::Activate();
    EXPECT_EQ(playing->calls(), (Names{"start", "pause", "resume"}));
    EXPECT_EQ(music->calls(), (Names{"start", "pause", "resume"}));
    EXPECT_EQ(pausedByGame->calls(), (Names{"start", "pause"}));
    EXPECT_EQ(silent->calls(), (Names{"start", "stop"}));
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_TRUE(AudioPlayer::deactivated().isEmpty());

    // A sound that ends while the window is inactive is forgotten.
    AudioPlayer::Deactivate();
    // The STOP report takes the sound off the list of those to resume and leaves the track.
    playing->reportStop();
    EXPECT_EQ(AudioPlayer::deactivated().size(), 1);
    AudioPlayer::Activate();
    // Its last call is still the pause from losing the focus, so it was not resumed.
    EXPECT_EQ(playing->calls().back(), "pause");
}

TEST_F(PlayerTest, PauseAndResumeReachEverySoundOfThePlayer) {
    const auto a = started("a", Sound::TAG_SOUND);
    const auto b = started("b", Sound::TAG_TRACK);
    EXPECT_TRUE(player_->paused());  // paused until resumed, as a new player is
    player_->resume();
    EXPECT_FALSE(player_->paused());
    // One call reaches effect and track alike, whatever their kind.
    player_->pause();
    EXPECT_TRUE(player_->paused());
    EXPECT_EQ(a->calls(), (Names{"start", "resume", "pause"}));
    EXPECT_EQ(b->calls(), (Names{"start", "resume", "pause"}));
}

TEST_F(PlayerTest, ReleaseIsIdempotentAndAReleasedPlayerPlaysNothing) {
    // Gives the scope some content, so that the check after destroy() can see it being cleared.
    scope_->addPath("sounds");
    player_->addTrack("t0");
    player_->addTrack("t1");
    player_->start();
    const auto music = current();
    music->reportStart();

    player_->destroy();
    EXPECT_TRUE(player_->released());
    EXPECT_EQ(player_->getDataRes(), nullptr);
    EXPECT_TRUE(scope_->getPaths().empty());
    EXPECT_EQ(music->calls(), (Names{"start", "pause", "stop", "release"}));
    // A second destroy() must not stop or release the track again; the call count below stays at
    // 4.
    player_->destroy();
    EXPECT_EQ(music->calls().size(), 4u);

    // Noted before the attempts, so that the check at the end can show that none of them reached
    // the back end.
    const auto asked = audio_->requested().size();
    EXPECT_EQ(player_->play("fx"), nullptr);
    EXPECT_FALSE(player_->play(std::make_shared<FakeSound>("x")));
    player_->start();
    EXPECT_EQ(player_->playTrack(1), nullptr);
    // A completion that arrives after the release must not start t1.
    music->finish();
    drain();
    EXPECT_EQ(audio_->requested().size(), asked);
    EXPECT_EQ(player_->track(), nullptr);
}

TEST_F(PlayerTest, PathsGoToTheScope) {
    player_->addPath("a");
    player_->addPath("b");
    // The player keeps no paths of its own: adding and clearing act on the scope given at
    // creation.
    EXPECT_EQ(scope_->getPaths().size(), 2u);
    player_->clearPath();
    EXPECT_TRUE(scope_->getPaths().empty());
    EXPECT_EQ(player_->getDataRes(), scope_);
}

TEST_F(AudioPlayerTest, PreferencesRoundTripThroughTheMediaSection) {
    const auto storage = test::MemoryStorage::install();
    AudioPlayer::setVolume(0.5f);
    AudioPlayer::setVolume(0.25f, Sound::TAG_SOUND);
    AudioPlayer::setVolume(0.75f, Sound::TAG_TRACK);
    AudioPlayer::muteSounds(true);
    AudioPlayer::savePrefs();
    // Keys are listed as section, dot, name. The general mute flag and the enabled switch are not
    // among the five entries.
    EXPECT_EQ(storage->entries(), (test::MemoryStorage::Table{{"Media.volume", "0.5"},
                                                               {"Media.volume.sounds", "0.25"},
                                                               {"Media.volume.tracks", "0.75"},
                                                               {"Media.sounds.mute", "true"},
                                                               {"Media.tracks.mute", "false"}}));

    // Puts the defaults back, so that the values checked below can only have come from the
    // storage.
    AudioPlayer::ResetState();
    AudioPlayer::loadPrefs();
    EXPECT_EQ(AudioPlayer::getVolume(), 0.5f);
    EXPECT_EQ(AudioPlayer::getVolume(Sound::TAG_SOUND), 0.25f);
    EXPECT_EQ(AudioPlayer::getVolume(Sound::TAG_TRACK), 0.75f);
    EXPECT_TRUE(AudioPlayer::soundsMuted());
    EXPECT_FALSE(AudioPlayer::tracksMuted());
    EXPECT_FALSE(AudioPlayer::muted());
}

TEST_F(AudioPlayerTest, StoredPreferencesAreReadWithTheirDefaults) {
    const auto storage = test::MemoryStorage::install();
    storage->put("Media", "volume", "7");
    storage->put("Media", "volume.tracks", "0.5");
    // Upper case is accepted as true, while the yes on the next line reads as false.
    storage->put("Media", "sounds.mute", "TRUE");
    storage->put("Media", "tracks.mute", "yes");
    // Set away from the expected results, so that loading visibly overwrites both: the absent
    // level becomes 1.0 and the tracks are unmuted.
    AudioPlayer::setVolume(0.1f, Sound::TAG_SOUND);
    AudioPlayer::muteTracks(true);
    AudioPlayer::loadPrefs();
    EXPECT_EQ(AudioPlayer::getVolume(), 1.0f);                    // clamped
    EXPECT_EQ(AudioPlayer::getVolume(Sound::TAG_SOUND), 1.0f);    // absent: default
    EXPECT_EQ(AudioPlayer::getVolume(Sound::TAG_TRACK), 0.5f);
    EXPECT_TRUE(AudioPlayer::soundsMuted());
    EXPECT_FALSE(AudioPlayer::tracksMuted());

    // Without a storage nothing is read or written.
    test::MemoryStorage::uninstall();
    AudioPlayer::setVolume(0.3f);
    AudioPlayer::loadPrefs();
    AudioPlayer::savePrefs();
    // Loading without a storage leaves the levels as they are and does not fall back to the
    // defaults.
    EXPECT_EQ(AudioPlayer::getVolume(), 0.3f);
    EXPECT_EQ(storage->entries().count("Media.volume"), 1u);
    // The old text is still there, so savePrefs() wrote nothing.
    EXPECT_EQ(storage->entries().at("Media.volume"), "7");
}

TEST_F(PlayerTest, APlayerIsFinishedOnlyWithNothingLeft) {
    EXPECT_TRUE(player_->autokill());
    // The setting is ignored: a player always reports autokill.
    player_->setAutokill(false);
    EXPECT_TRUE(player_->autokill());
    EXPECT_TRUE(player_->finished());
    const auto fx = started("fx", Sound::TAG_SOUND);
    EXPECT_FALSE(player_->finished());
    // The completion removes the effect at once, so the player is finished again without a drain.
    fx->finish();
    EXPECT_TRUE(player_->finished());
    player_->addTrack("song");
    // A waiting track is enough to keep the player unfinished, even though it was never started.
    EXPECT_FALSE(player_->finished());
}

}  // namespace
}  // namespace kq::engine
