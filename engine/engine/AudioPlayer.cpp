/*
 * Plays named sounds and an ordered track list for one owner, and keeps the levels, switches and
 * sound lists that all players share. A name goes through resolve and getSound to play, which
 * applies the levels and starts the sound. The sound's reports then come back through
 * update(sound, status), which keeps the lists current and posts the follow-up of a STOP to the
 * event queue, where stopped sends the completion event and may move to the next track. A player's
 * fields are guarded by mutex_, which its methods let go before they call into a sound.
 */
#include "engine/engine/AudioPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/EventProxy.h"
#include "engine/core/Log.h"
#include "engine/engine/ServiceInstance.h"
#include "engine/engine/Storage.h"
#include "engine/event/Event.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/Interactive.h"
#include "engine/screen/Screen.h"
#include "engine/xml/Attributes.h"

namespace kq::engine {

namespace {

using media::Sound;

ServiceInstance<AudioPlayer>& audioPlayerSlot() {
    static ServiceInstance<AudioPlayer> instance;
    return instance;
}

// Read without the class lock by the reporting threads (a starting sound takes the current
// levels), written under it.
struct Settings {
    std::atomic<float> volume{1.0f};
    std::atomic<float> volumeSounds{1.0f};
    std::atomic<float> volumeTracks{1.0f};
    std::atomic<bool> mute{false};
    std::atomic<bool> muteSounds{false};
    std::atomic<bool> muteTracks{false};
    std::atomic<bool> enabled{true};
};

Settings& settings() {
    static Settings s;
    return s;
}

// Recursive because the static operations nest: incVolume locks, then setVolume, then
// updateVolume. A plain mutex would block its own thread at the second lock.
std::recursive_mutex& classLock() {
    static std::recursive_mutex m;
    return m;
}

constexpr const char* kAudioSection = "Media";

std::optional<float> clampVolume(float v) {
    // Tested before the clamp, since every comparison with NaN is false and std::clamp would hand
    // it back unchanged. Other values are brought into range: -0.5 gives 0 and 1.7 gives 1.
    if (std::isnan(v)) {
        core::Log::warning("AudioPlayer", "volume is not a number, ignored");
        return std::nullopt;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

// A queue item's handler that runs one step when the drain delivers it. Interactive, so the
// drain hands it to this object rather than to the screen manager.
class MainThreadStep : public core::Object, public core::EventProxy, public ivo::Interactive {
public:
    explicit MainThreadStep(std::function<void()> step) : step_(std::move(step)) {}

    bool dispatch(const std::shared_ptr<event::Event>&) override {
        // Emptied before the call, so a second delivery runs nothing, and whatever the step
        // captured is let go when this call returns, not when the queue drops its item.
        auto step = std::exchange(step_, nullptr);
        if (step) step();
        return true;
    }
    bool activate() override { return false; }

private:
    std::function<void()> step_;
};

uint32_t freshSeed() {
    static std::atomic<uint32_t> counter{0};
    std::random_device device;
    // The counter keeps seeds apart even where random_device repeats itself: the first player
    // mixes in 0, the second the multiplier. As the multiplier is odd, the products repeat only
    // after the 32-bit counter wraps.
    return device() ^ (counter.fetch_add(1) * 0x9E3779B9u);
}

}  // namespace

AudioPlayer::AudioPlayer() : random_(freshSeed()) {}

AudioPlayer::AudioPlayer(DataResPtr res) : res_(std::move(res)), random_(freshSeed()) {}

// ---------------------------------------------------------------- per player

bool AudioPlayer::add(const SoundPtr& sound) {
    if (!sound) return false;
    bool added = false;
    {
        // Held across the check and the insertion, so two threads reporting the same sound cannot
        // both add it. The block ends before the shared list is locked, so this method never holds
        // both list locks at once.
        const auto guard = sounds_.lock();
        if (!sounds_.contains(sound)) added = sounds_.add(sound);
    }
    auto& all = allSounds();
    const auto guard = all.lock();
    if (!all.contains(sound)) all.add(sound);
    return added;
}

void AudioPlayer::addPath(const std::string& folder) {
    const auto res = getDataRes();
    // destroy moves the scope out and leaves a null pointer, so a call after it does nothing.
    if (res) res->addPath(folder);
}

void AudioPlayer::addTrack(const std::string& name) {
    std::lock_guard guard(mutex_);
    tracks_.push_back(name);
}

bool AudioPlayer::autokill() const { return true; }

void AudioPlayer::clearPath() {
    const auto res = getDataRes();
    if (res) res->reset();
}

void AudioPlayer::close() { stop(false, true); }

void AudioPlayer::destroy() {
    DataResPtr res;
    {
        std::lock_guard guard(mutex_);
        if (released_) return;
        // Set before anything is stopped, so play, playTrack and nextTrack already refuse while
        // the rest is taken down. The scope is moved out here and reset after the mutex is let go.
        // Sound effects that are still playing are not stopped.
        released_ = true;
        started_ = false;
        res = std::move(res_);
    }
    stopTrack();
    if (res) res->reset();
}

bool AudioPlayer::finished() const {
    std::lock_guard guard(mutex_);
    // Track names are only ever appended, so a player that was given one does not become finished
    // when its music ends.
    return autokill() && sounds_.isEmpty() && tracks_.empty();
}

bool AudioPlayer::isAsyncMode() const {
    std::lock_guard guard(mutex_);
    return asyncMode_;
}

void AudioPlayer::nextTrack() {
    int32_t current;
    int32_t count;
    Repeat repeat;
    {
        std::lock_guard guard(mutex_);
        // The fields are copied under the mutex and the choice is made from the copies, because
        // stopTrack and playTrack call into sounds and must run without it.
        if (released_ || !started_ || tracks_.empty()) return;
        current = track_;
        count = static_cast<int32_t>(tracks_.size());
        repeat = repeat_;
    }
    stopTrack();
    int32_t next;
    switch (repeat) {
        case Repeat::NONE:
            // With three tracks and index 2 current, this returns after stopTrack has run, so the
            // last track is released and the index stays 2.
            if (current + 1 >= count) return;  // the list has played out
            next = current + 1;
            break;
        case Repeat::TRACK:
            next = current < 0 || current >= count ? 0 : current;
            break;
        case Repeat::RANDOM: {
            std::lock_guard guard(mutex_);
            // Both bounds are inclusive, hence count - 1, and the current track can be drawn
            // again. The mutex is needed because setRandomSeed changes the same generator.
            next = std::uniform_int_distribution<int32_t>(0, count - 1)(random_);
            break;
        }
        case Repeat::CYCLE:
        default:
            // With three tracks, index 2 wraps to 0, and the initial -1 reaches 0 by the ordinary
            // step of one.
            next = current + 1 >= count || current < -1 ? 0 : current + 1;
            break;
    }
    playTrack(next);
}

void AudioPlayer::pause() {
    {
        std::lock_guard guard(mutex_);
        paused_ = true;
    }
    // Walks a copy of the list, so a sound that reports back and is unregistered during the loop
    // does not disturb it.
    for (const auto& sound : sounds_.toVector()) sound->pause();
}

void AudioPlayer::pauseTrack() {
    if (const auto sound = track()) sound->pause();
}

bool AudioPlayer::paused() const {
    std::lock_guard guard(mutex_);
    return !started_ || paused_;
}

bool AudioPlayer::play(const SoundPtr& sound) { return play(sound, 1); }

bool AudioPlayer::play(const SoundPtr& sound, int32_t loops) {
    if (!sound || released()) return false;
    const Settings& s = settings();
    if (!s.enabled) return false;
    if (sound->isSound() && (s.mute || s.muteSounds)) return false;
    // Applied before the start, so a muted track is silent from its first moment and not only from
    // its START report.
    applyLevels(*sound);
    if (loops == -1 || loops > 1) sound->loop(loops);
    return sound->start();
}

AudioPlayer::SoundPtr AudioPlayer::play(const std::string& name) {
    auto sound = play(name, 0, Sound::TAG_SOUND);
    // The flags are read again after the start, so a mute switched on since the check in playNamed
    // still reaches this sound.
    if (sound) sound->setMute(muted() || soundsMuted());
    return sound;
}

AudioPlayer::SoundPtr AudioPlayer::play(const std::string& name, int32_t loops) {
    return play(name, loops, Sound::TAG_SOUND);
}

AudioPlayer::SoundPtr AudioPlayer::play(const std::string& name, int32_t loops, int32_t tag) {
    return playNamed(name, loops, tag, nullptr);
}

AudioPlayer::SoundPtr AudioPlayer::play(const std::string& name, std::shared_ptr<event::KQEvent> event) {
    auto sound = playNamed(name, 0, Sound::TAG_SOUND, &event);
    if (sound) sound->setMute(muted() || soundsMuted());
    return sound;
}

// A null event pointer leaves the sound's own completion event as it is, while a pointer to an
// empty event replaces it with none.
AudioPlayer::SoundPtr AudioPlayer::playNamed(const std::string& name, int32_t loops, int32_t tag,
                                             const std::shared_ptr<event::KQEvent>* event) {
    if (released()) return nullptr;
    // A muted effect is not even loaded.
    if ((tag & Sound::TAG_SOUND) != 0 && (muted() || soundsMuted())) return nullptr;
    auto sound = getSound(resolve(name));
    if (!sound) return nullptr;
    // Listener, tag and event must be in place before play: the START report goes to the listener,
    // and play reads the tag to choose between effect and track rules.
    if (!sound->getListener()) sound->setListener(self());
    sound->setTag(tag);
    if (event != nullptr) sound->setEvent(*event);
    return play(sound, loops) ? sound : nullptr;
}

// Falls back to the name itself when the owner is gone or is not a screen, when it has no
// parameters, or when they lack the name. The local parent keeps the screen alive while its
// parameters are read.
std::string AudioPlayer::resolve(const std::string& name) const {
    const auto parent = getParent();
    const auto* owner = dynamic_cast<const screen::Screen*>(parent.get());
    if (owner == nullptr) return name;
    const auto& params = owner->params();
    if (!params) return name;
    return params->getValue(name).value_or(name);
}

AudioPlayer::SoundPtr AudioPlayer::playTrack(int32_t index) {
    std::string name;
    {
        std::lock_guard guard(mutex_);
        if (released_) return nullptr;
        if (index < 0 || index >= static_cast<int32_t>(tracks_.size())) {
            core::Log::warning(this, "no track " + std::to_string(index) + " of " + std::to_string(tracks_.size()));
            return nullptr;
        }
        // The index is stored before the sound is loaded, so a track that yields no sound still
        // counts as current: after a failed track 1 of 3, CYCLE goes on to 2 and does not try 1
        // again.
        track_ = index;
        trackSnd_.reset();
        name = tracks_[static_cast<std::size_t>(index)];
    }
    auto sound = play(name, 1, Sound::TAG_TRACK);
    std::lock_guard guard(mutex_);
    // Only when no other track was chosen meanwhile.
    if (track_ == index && !trackSnd_) trackSnd_ = sound;
    return sound;
}

bool AudioPlayer::remove(const SoundPtr& sound) {
    if (!sound) return false;
    // The answer covers this player's list only; the shared list drops the sound either way.
    const bool removed = sounds_.remove(sound);
    allSounds().remove(sound);
    return removed;
}

void AudioPlayer::resume() {
    {
        std::lock_guard guard(mutex_);
        paused_ = false;
    }
    for (const auto& sound : sounds_.toVector()) sound->resume();
}

void AudioPlayer::resumeTrack() {
    // Goes through play and not through the sound's resume, so the present volume and mute are
    // applied again, and a released player or a disabled engine refuses.
    if (const auto sound = track()) play(sound, 1);
}

void AudioPlayer::setAsyncMode(bool flag) {
    std::lock_guard guard(mutex_);
    asyncMode_ = flag;
}

void AudioPlayer::setAutokill(bool) {}

void AudioPlayer::start() {
    {
        std::lock_guard guard(mutex_);
        if (released_) return;
        started_ = true;
    }
    // Each call advances: with track 0 current and CYCLE, a second start() moves on to track 1.
    nextTrack();
}

AudioPlayer::SoundPtr AudioPlayer::startTrack() { return playTrack(getTrackIndex()); }

void AudioPlayer::stop() { stop(false, true); }

void AudioPlayer::stop(bool sounds, bool tracks) {
    {
        std::lock_guard guard(mutex_);
        // Cleared before the sounds stop, so a track-end step already waiting in the queue finds
        // nextTrack refusing.
        started_ = false;
    }
    if (sounds) stopSounds();
    if (tracks) stopTrack();
}

void AudioPlayer::stopSounds() {
    for (const auto& sound : sounds_.toVector()) sound->stop();
}

void AudioPlayer::stopTrack() {
    SoundPtr sound;
    {
        std::lock_guard guard(mutex_);
        // Taken out under the mutex, so of two callers only one gets the sound and releases it.
        // With the field empty, the STOP report this causes no longer matches the current track
        // and does not advance the music.
        sound = std::move(trackSnd_);
        trackSnd_.reset();
    }
    if (!sound) return;
    sound->pause();
    sound->stop();
    sound->release();
}

void AudioPlayer::stopTracks() { stopTrack(); }

AudioPlayer::SoundPtr AudioPlayer::track() const {
    std::lock_guard guard(mutex_);
    return trackSnd_;
}

void AudioPlayer::update() {}

void AudioPlayer::update(const SoundPtr& sound, int32_t status) {
    if (!sound) return;
    if (status <= START) {
        // Registered before the levels are read: a volume or mute setter whose walk came too early
        // to find this sound has already stored its value, and applyLevels then picks that value
        // up.
        add(sound);
        applyLevels(*sound);
    } else if (status == STOP) {
        // End state and event are read at report time, because the sound may have been started
        // again or given another event by the time the step runs.
        const bool reachedEnd = sound->isTrack() && sound->isFinished();
        auto event = sound->getEvent();
        // The hand-over holds the sound before the lists let go of it.
        handToMainThread([player = std::weak_ptr<AudioPlayer>(self()), sound, event = std::move(event), reachedEnd] {
            // The step holds the player weakly, so a queued report does not prolong its life; once
            // the player is gone, neither the event nor the next track follows.
            if (const auto p = player.lock()) p->stopped(sound, event, reachedEnd);
        });
        remove(sound);
        // Without this, a later focus gain would resume a sound that has already stopped.
        deactivated().remove(sound);
    }
}

void AudioPlayer::stopped(const SoundPtr& sound, const std::shared_ptr<event::KQEvent>& event, bool reachedEnd) {
    // The event goes out before the track check, so if its handler chooses another track, the
    // check sees that and does not skip past the new choice.
    if (event) {
        const auto parent = getParent();
        if (auto* proxy = dynamic_cast<core::EventProxy*>(parent.get())) proxy->dispatch(event);
    }
    // A track the game replaced or stopped meanwhile does not advance the music.
    if (reachedEnd && track() == sound) nextTrack();
}

void AudioPlayer::setParent(const core::ObjectPtr& parent) {
    std::lock_guard guard(mutex_);
    parent_ = parent;
}

core::ObjectPtr AudioPlayer::getParent() const {
    std::lock_guard guard(mutex_);
    return parent_.lock();
}

AudioPlayer::Repeat AudioPlayer::getRepeat() const {
    std::lock_guard guard(mutex_);
    return repeat_;
}

void AudioPlayer::setRepeat(Repeat repeat) {
    std::lock_guard guard(mutex_);
    repeat_ = repeat;
}

int32_t AudioPlayer::getTrackIndex() const {
    std::lock_guard guard(mutex_);
    return track_;
}

std::vector<std::string> AudioPlayer::getTracks() const {
    std::lock_guard guard(mutex_);
    return tracks_;
}

std::vector<AudioPlayer::SoundPtr> AudioPlayer::getSounds() const { return sounds_.toVector(); }

DataResPtr AudioPlayer::getDataRes() const {
    std::lock_guard guard(mutex_);
    return res_;
}

bool AudioPlayer::released() const {
    std::lock_guard guard(mutex_);
    return released_;
}

void AudioPlayer::setRandomSeed(uint32_t seed) {
    std::lock_guard guard(mutex_);
    random_.seed(seed);
}

std::shared_ptr<AudioPlayer> AudioPlayer::self() {
    // Null while no shared_ptr owns the player, as during construction; lock() reports that
    // without throwing.
    return std::static_pointer_cast<AudioPlayer>(weak_from_this().lock());
}

// ---------------------------------------------------------------- process-wide

void AudioPlayer::Init(std::shared_ptr<AudioPlayer> player) { audioPlayerSlot().set(std::move(player)); }

void AudioPlayer::Reset() { audioPlayerSlot().reset(); }

std::shared_ptr<AudioPlayer> AudioPlayer::getInstance() { return audioPlayerSlot().get(); }

std::shared_ptr<AudioPlayer> AudioPlayer::createPlayer(const DataResPtr& res) {
    const auto installed = audioPlayerSlot().get();
    if (!installed) {
        core::Log::warning("AudioPlayer not initialized");
        return nullptr;
    }
    return installed->getPlayer(res);
}

void AudioPlayer::applyLevels(media::Sound& sound) {
    const Settings& s = settings();
    const bool effect = sound.isSound();
    // Effects at 0.5 under a master volume of 0.8 play at 0.4. Mute combines differently: either
    // flag is enough to silence the sound.
    sound.setVolume((effect ? s.volumeSounds.load() : s.volumeTracks.load()) * s.volume.load());
    sound.setMute(s.mute || (effect ? s.muteSounds.load() : s.muteTracks.load()));
}

void AudioPlayer::setVolume(float v) {
    const auto guard = lock();
    const auto value = clampVolume(v);
    if (!value) return;
    settings().volume = *value;
    updateVolume();
}

void AudioPlayer::setVolume(float v, int32_t tag) {
    const auto guard = lock();
    const auto value = clampVolume(v);
    if (!value) return;
    if (tag == Sound::TAG_SOUND) settings().volumeSounds = *value;
    if (tag == Sound::TAG_TRACK) settings().volumeTracks = *value;
    // The setting keeps the unscaled value and only the sounds get the product: 0.5 under a master
    // of 0.8 stores 0.5 and sends 0.4, so a later master change can start from 0.5 again.
    updateVolume(*value * settings().volume, tag);
}

void AudioPlayer::updateVolume() {
    const auto guard = lock();
    const Settings& s = settings();
    updateVolume(s.volumeSounds * s.volume, Sound::TAG_SOUND);
    updateVolume(s.volumeTracks * s.volume, Sound::TAG_TRACK);
}

void AudioPlayer::updateVolume(float value, int32_t tag) {
    const auto guard = lock();
    // A snapshot: reports may register and drop sounds meanwhile.
    for (const auto& sound : allSounds().toVector()) {
        if (sound->is(tag)) sound->setVolume(value);
    }
}

void AudioPlayer::incVolume(float d) {
    const auto guard = lock();
    // The lock spans the read and the write, so two concurrent steps both count. Clamping forgets
    // any overshoot: 0.9 plus 0.2 gives 1.0, and a step of -0.2 then gives 0.8.
    setVolume(getVolume() + d);
}

void AudioPlayer::incVolume(float d, int32_t tag) {
    const auto guard = lock();
    setVolume(getVolume(tag) + d, tag);
}

float AudioPlayer::getVolume() { return settings().volume; }

float AudioPlayer::getVolume(int32_t tag) {
    if (tag == Sound::TAG_SOUND) return settings().volumeSounds;
    if (tag == Sound::TAG_TRACK) return settings().volumeTracks;
    return settings().volume;
}

void AudioPlayer::mute(bool flag) {
    const auto guard = lock();
    settings().mute = flag;
    // The flags for effects and tracks are left as they are, so lifting the master mute keeps
    // effects silent if muteSounds is still set.
    updateMute();
}

void AudioPlayer::muteSounds(bool flag) {
    const auto guard = lock();
    settings().muteSounds = flag;
    // The master flag is joined in, so clearing the effects' own mute does not make them heard
    // while everything is muted.
    updateMute(flag || settings().mute, Sound::TAG_SOUND);
}

void AudioPlayer::muteTracks(bool flag) {
    const auto guard = lock();
    settings().muteTracks = flag;
    updateMute(flag || settings().mute, Sound::TAG_TRACK);
}

void AudioPlayer::updateMute() {
    const auto guard = lock();
    const Settings& s = settings();
    updateMute(s.mute || s.muteSounds, Sound::TAG_SOUND);
    updateMute(s.mute || s.muteTracks, Sound::TAG_TRACK);
}

void AudioPlayer::updateMute(bool flag, int32_t tag) {
    const auto guard = lock();
    for (const auto& sound : allSounds().toVector()) {
        if (sound->is(tag)) sound->setMute(flag);
    }
}

bool AudioPlayer::muted() { return settings().mute; }

bool AudioPlayer::soundsMuted() { return settings().muteSounds; }

bool AudioPlayer::tracksMuted() { return settings().muteTracks; }

bool AudioPlayer::isEnabled() { return settings().enabled; }

void AudioPlayer::setEnabled(bool flag) {
    const auto guard = lock();
    // Read only when a sound is about to start; sounds already playing go on.
    settings().enabled = flag;
}

int32_t AudioPlayer::size() { return allSounds().size(); }

void AudioPlayer::loadPrefs() {
    if (!Storage::initialized()) return;
    const auto guard = lock();
    // Going through the setters clamps the stored numbers and passes them to registered sounds at
    // once. The master mute is not in the profile and keeps its present state.
    setVolume(Storage::get(kAudioSection, "volume", 1.0f));
    setVolume(Storage::get(kAudioSection, "volume.sounds", 1.0f), Sound::TAG_SOUND);
    setVolume(Storage::get(kAudioSection, "volume.tracks", 1.0f), Sound::TAG_TRACK);
    muteSounds(Storage::get(kAudioSection, "sounds.mute", false));
    muteTracks(Storage::get(kAudioSection, "tracks.mute", false));
}

void AudioPlayer::savePrefs() {
    if (!Storage::initialized()) return;
    const auto guard = lock();
    const Settings& s = settings();
    // The separate factors are written, not their products; otherwise loading would apply the
    // master volume twice.
    Storage::set(kAudioSection, "volume", s.volume.load());
    Storage::set(kAudioSection, "volume.sounds", s.volumeSounds.load());
    Storage::set(kAudioSection, "volume.tracks", s.volumeTracks.load());
    Storage::set(kAudioSection, "sounds.mute", s.muteSounds.load());
    Storage::set(kAudioSection, "tracks.mute", s.muteTracks.load());
}

void AudioPlayer::Deactivate() {
    const auto guard = lock();
    auto& paused = deactivated();
    for (const auto& sound : allSounds().toVector()) {
        // A second focus loss, or a sound the game paused, is left alone: a focus gain
        // resumes only what a focus loss paused, once.
        if (!sound->isPlaying() || sound->paused() || paused.contains(sound)) continue;
        sound->pause();
        paused.add(sound);
    }
}

void AudioPlayer::Activate() {
    const auto guard = lock();
    auto& paused = deactivated();
    std::vector<SoundPtr> sounds;
    {
        // Copy and clear form one step under the list's lock, because STOP reports change this
        // list without the class lock. The sounds are resumed after that lock is let go.
        const auto listGuard = paused.lock();
        sounds = paused.toVector();
        paused.clear();
    }
    for (const auto& sound : sounds) sound->resume();
}

AudioPlayer::SoundList& AudioPlayer::allSounds() {
    static SoundList list;
    return list;
}

AudioPlayer::SoundList& AudioPlayer::deactivated() {
    static SoundList list;
    return list;
}

void AudioPlayer::ResetState() {
    const auto guard = lock();
    Settings& s = settings();
    s.volume = 1.0f;
    s.volumeSounds = 1.0f;
    s.volumeTracks = 1.0f;
    s.mute = false;
    s.muteSounds = false;
    s.muteTracks = false;
    s.enabled = true;
    // Only the shared lists are emptied: no sound is stopped, and each player keeps its own list.
    allSounds().clear();
    deactivated().clear();
}

// The caller must keep the returned lock in a named variable, since a discarded one unlocks at
// once.
std::unique_lock<std::recursive_mutex> AudioPlayer::lock() { return std::unique_lock(classLock()); }

void AudioPlayer::handToMainThread(std::function<void()> step) {
    // The step is always queued, even when called on the main thread. The event is only a carrier,
    // as MainThreadStep ignores its content.
    event::Events::post(std::make_shared<MainThreadStep>(std::move(step)),
                        std::make_shared<event::Event>(core::ObjectWeak(), 0));
}

}  // namespace kq::engine
