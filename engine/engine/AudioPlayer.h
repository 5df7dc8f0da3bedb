#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/engine/DataRes.h"
#include "engine/media/IMediaListener.h"
#include "engine/media/Sound.h"
#include "engine/util/Vector.h"

namespace kq::event {
class KQEvent;
}

namespace kq::engine {

// A screen's sound player: it plays the screen's sound effects and its music tracks through
// the screen's resource scope. The desktop audio back end installs one player at start-up;
// that installed player makes every screen's own player (getPlayer) and turns names into
// sounds (getSound). A player whose owner closes stops its music and lets its effects play out.
//
// Process-wide settings (volumes, mute flags, the enabled switch, the list of every
// registered sound and the sounds a focus loss paused) are statics; the static operations
// run one at a time under the class lock (recursive, see lock()).
//
// Threads: sounds report START and STOP on the sound system's threads. The report entry,
// update(sound, status), only does bookkeeping there: it registers and unregisters the sound
// (the lists are synchronised) and applies the volume and mute settings to a starting sound.
// The completion event and the next-track step are handed to the main thread through the
// event queue and run in the next frame's drain, and the reporting thread never lets go of
// the last reference to a sound. Everything else runs on the main thread (focus changes
// and the owner's pause/resume also come from the window thread).
class AudioPlayer : public core::Object, public media::IMediaListener {
public:
    // How the music advances when a track ends by itself.
    enum class Repeat : int32_t { NONE = 0, TRACK = 1, CYCLE = 2, RANDOM = 3 };

    using SoundPtr = media::SoundPtr;
    using SoundList = util::Vector<media::Sound>;

    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    ~AudioPlayer() override = default;

    // Registers the sound with this player and with allSounds(), each at most once.
    virtual bool add(const SoundPtr& sound);
    // The scope's addPath.
    virtual void addPath(const std::string& folder);
    // Appends a music-track name, used as given (callers pass resolved names).
    virtual void addTrack(const std::string& name);
    // Always true.
    virtual bool autokill() const;
    // The scope's reset.
    virtual void clearPath();
    // The same as stop().
    virtual void close();
    // Releases the player: the current track stops, the scope is reset and dropped, and
    // from then on the player plays nothing (play answers null/false, start and the track
    // steps do nothing). A second call does nothing.
    virtual void destroy();
    // True when nothing of this player is left to play (no registered sound, no track name).
    virtual bool finished() const;
    // A new player that finds its sounds through `res` (the installed player's factory).
    virtual std::shared_ptr<AudioPlayer> getPlayer(const DataResPtr& res) = 0;
    // A new sound for the (already resolved) name, found through this player's scope, or
    // null. Its listener should be this player (play sets it when the back end did not).
    virtual SoundPtr getSound(const std::string& name) = 0;
    virtual bool isAsyncMode() const;
    // Main thread. Nothing unless started and with track names; stops the current track,
    // then by the repeat mode: NONE the next index (nothing after the last), TRACK the same
    // index (the first track when none played yet), CYCLE the next index wrapping to 0,
    // RANDOM a uniform index from this player's generator; then playTrack.
    virtual void nextTrack();
    // Pauses every sound of this player.
    virtual void pause();
    virtual void pauseTrack();
    // True when not started or paused.
    virtual bool paused() const;
    // play(sound, 1).
    virtual bool play(const SoundPtr& sound);
    // Starts the sound: refused (false) while disabled or, for an effect (TAG_SOUND), while
    // sounds or everything are muted; tracks start muted instead. Sets the volume
    // (volumeSounds or volumeTracks times volume) and the mute, loop(loops) for -1 and counts
    // above 1 only, then answers the sound's start().
    virtual bool play(const SoundPtr& sound, int32_t loops);
    // play(name, 0, TAG_SOUND), then the sound's mute follows the sounds-muted state.
    virtual SoundPtr play(const std::string& name);
    // play(name, loops, TAG_SOUND).
    virtual SoundPtr play(const std::string& name, int32_t loops);
    // A muted effect gives null at once; a name the owner's parameters hold is replaced by
    // its value ("sound.btnClick" -> a file name); getSound; the tag is set; play(sound,
    // loops). Answers the started sound, or null when none was started.
    virtual SoundPtr play(const std::string& name, int32_t loops, int32_t tag);
    // play(name) with `event` as the sound's completion event (set before it starts).
    virtual SoundPtr play(const std::string& name, std::shared_ptr<event::KQEvent> event);
    virtual void playTone(int32_t frequency, int32_t milliseconds) = 0;
    // The track with that index plays (tag TRACK, once) and becomes the current track; an
    // index outside the track list is logged and plays nothing.
    virtual SoundPtr playTrack(int32_t index);
    // Unregisters the sound from this player and from allSounds().
    virtual bool remove(const SoundPtr& sound);
    // Resumes every sound of this player.
    virtual void resume();
    // play(current track sound, 1).
    virtual void resumeTrack();
    virtual void setAsyncMode(bool flag);
    // Autokill stays true.
    virtual void setAutokill(bool flag);
    // Started, then nextTrack(): with the default CYCLE the first start plays track 0.
    virtual void start();
    // playTrack(current index).
    virtual SoundPtr startTrack();
    // stop(false, true): the music stops, sound effects play out.
    virtual void stop();
    // Not started any more; with `sounds` every sound of this player stops, with `tracks`
    // the current track stops.
    virtual void stop(bool sounds, bool tracks);
    // Stops every sound of this player; they stay registered until their STOP report.
    virtual void stopSounds();
    // The current track sound (if any) is paused, stopped and released, and forgotten.
    virtual void stopTrack();
    virtual void stopTracks();
    // The current track sound, or null.
    virtual SoundPtr track() const;
    // Called once per frame by the owner; does nothing.
    virtual void update();
    // The sounds' report entry; any thread. START (0 or below): the sound is registered and
    // gets the current volume and mute. STOP: the sound is unregistered (and forgotten by
    // the focus list); on the main thread, in the next drain, its completion event goes to
    // the owner's dispatch and, when it is the current track and reached its end,
    // nextTrack() runs. PAUSE and RESUME: nothing.
    void update(const SoundPtr& sound, int32_t status) override;

    // The owner (normally the screen) that receives the sounds' completion events and whose
    // parameters name the sounds; held weakly, the owner holds the player.
    virtual void setParent(const core::ObjectPtr& parent);
    core::ObjectPtr getParent() const;

    Repeat getRepeat() const;
    void setRepeat(Repeat repeat);
    // The index of the current track, -1 before the first.
    int32_t getTrackIndex() const;
    std::vector<std::string> getTracks() const;
    // A snapshot of the sounds registered with this player.
    std::vector<SoundPtr> getSounds() const;
    DataResPtr getDataRes() const;
    // True once destroy() ran.
    bool released() const;
    // Re-seeds the generator of the RANDOM repeat (seeded unpredictably at construction),
    // so that a test gets a fixed order.
    void setRandomSeed(uint32_t seed);

    // The installed player (null until Init).
    static void Init(std::shared_ptr<AudioPlayer> player);
    static void Reset();
    static std::shared_ptr<AudioPlayer> getInstance();
    // The installed player's getPlayer(res); without one, the warning
    // "AudioPlayer not initialized" and null (the screen then runs silent).
    static std::shared_ptr<AudioPlayer> createPlayer(const DataResPtr& res);

    // Master volume: v clamped to 0..1, then every registered sound gets volumeSounds x
    // volume and every track volumeTracks x volume. A NaN is logged and changes nothing.
    static void setVolume(float v);
    // v clamped to 0..1 becomes volumeSounds (tag 1) or volumeTracks (tag 2), then
    // updateVolume(clamped v x volume, tag).
    static void setVolume(float v, int32_t tag);
    // Re-applies both products to the registered sounds and tracks.
    static void updateVolume();
    // Sets `value` on every registered sound whose tag holds all bits of `tag`.
    static void updateVolume(float value, int32_t tag);
    static void incVolume(float d);
    static void incVolume(float d, int32_t tag);
    static float getVolume();
    // volumeSounds for 1, volumeTracks for 2, volume otherwise.
    static float getVolume(int32_t tag);
    // Stores the master mute, then sounds get (mute or muteSounds), tracks (mute or
    // muteTracks).
    static void mute(bool flag);
    static void muteSounds(bool flag);
    static void muteTracks(bool flag);
    static void updateMute();
    // Sets `flag` on every registered sound whose tag holds all bits of `tag`.
    static void updateMute(bool flag, int32_t tag);
    static bool muted();
    static bool soundsMuted();
    static bool tracksMuted();
    static bool isEnabled();
    // While disabled no sound plays.
    static void setEnabled(bool flag);
    // The number of registered sounds.
    static int32_t size();
    // Profile section "Media": "volume", "volume.sounds", "volume.tracks" (floats, default
    // 1.0) and "sounds.mute", "tracks.mute" (booleans, default false), applied in this order
    // through the setters above. Nothing when no storage is installed.
    static void loadPrefs();
    static void savePrefs();
    // Focus loss: every registered sound that is playing (and not already paused) is paused
    // and remembered, once. Focus gain: the remembered sounds are resumed and forgotten,
    // first to last.
    static void Deactivate();
    static void Activate();
    // Every sound registered with any player, and the sounds a focus loss paused.
    static SoundList& allSounds();
    static SoundList& deactivated();
    // Back to the start settings (volumes 1.0, no mute, enabled) with both lists emptied;
    // the installed player stays. For tests and for a host that restarts the engine.
    static void ResetState();
    // The class lock the static operations hold; a caller that needs several of them as
    // one step holds it.
    static std::unique_lock<std::recursive_mutex> lock();
    // Runs `step` on the main thread in the next drain of the event queue; whatever it
    // captures is let go there. For code on the sound system's threads.
    static void handToMainThread(std::function<void()> step);

protected:
    AudioPlayer();
    explicit AudioPlayer(DataResPtr res);

    // The volume and mute settings for the sound's tag, applied to it.
    static void applyLevels(media::Sound& sound);

private:
    // Main thread, from the STOP hand-over.
    void stopped(const SoundPtr& sound, const std::shared_ptr<event::KQEvent>& event, bool reachedEnd);
    SoundPtr playNamed(const std::string& name, int32_t loops, int32_t tag,
                       const std::shared_ptr<event::KQEvent>* event);
    std::string resolve(const std::string& name) const;
    std::shared_ptr<AudioPlayer> self();

    mutable std::recursive_mutex mutex_;  // the fields below except the synchronised list
    DataResPtr res_;
    SoundList sounds_;
    std::vector<std::string> tracks_;
    Repeat repeat_ = Repeat::CYCLE;
    int32_t track_ = -1;
    core::ObjectWeak parent_;
    SoundPtr trackSnd_;
    bool started_ = true;
    bool paused_ = true;
    bool asyncMode_ = false;
    bool released_ = false;
    std::mt19937 random_;
};

using AudioPlayerPtr = std::shared_ptr<AudioPlayer>;

}  // namespace kq::engine
