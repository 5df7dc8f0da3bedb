/*
 * Keeps the state that the kinds of sound share: tag, pause flags, completion event and listener.
 * init() reads the attributes and passes the settings to the kind's own setters; later report()
 * hands the sound and a status to the listener. The event and the listener are guarded by mutex_,
 * while the tag and the flags are atomic and need no lock.
 */
#include "engine/media/Sound.h"

#include <typeinfo>
#include <utility>

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"

namespace kq::media {

std::shared_ptr<event::KQEvent> Sound::getEvent() const {
    std::lock_guard lock(mutex_);
    return event_;
}

int32_t Sound::getTag() const { return tag_.load(); }

void Sound::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>&) {
    if (a.hasValue("event.id")) {
        // The event gets its source from weak_from_this(), so the sound must already be held by a
        // shared pointer when init() runs.
        setEvent(std::make_shared<event::KQEvent>(weak_from_this(), a.get("event.id", int32_t{0}), -1));
    }
    loop(a.get("loop", int32_t{1}));
    setGain(a.get("gain", 1.0f));
    setMute(a.get("mute", false));
    setPan(a.get("pan", 1.0f));
    setBalance(a.get("balance", 1.0f));
    setPitch(a.get("pitch", 1.0f));
}

// Asks for all bits, not for one of them: a tag of 1 fails mask 3, and mask 0 passes with any tag.
bool Sound::is(int32_t mask) const { return (tag_.load() & mask) == mask; }

bool Sound::isSound() const { return is(TAG_SOUND); }

bool Sound::isTrack() const { return is(TAG_TRACK); }

bool Sound::pause() {
    paused_ = true;
    return true;
}

bool Sound::paused() const { return paused_.load(); }

void Sound::report(int32_t status) {
    // getListener() has released mutex_ by the time it returns, so the listener may call this
    // sound's accessors from update() without a deadlock. The strong pointer keeps it alive during
    // the call.
    auto listener = getListener();
    if (!listener) return;
    auto self = std::static_pointer_cast<Sound>(weak_from_this().lock());
    if (!self) {
        core::Log::error(this, "report from a sound that is not shared");
        return;
    }
    listener->update(self, status);
    // This runs on a sound thread: whatever was last held here (the player, or the sound
    // itself) is let go on the main thread, so no destructor runs engine code here.
    if (listener.use_count() == 1 || self.use_count() == 1) {
        // The task does nothing when run; it only carries the two pointers, which are let go when
        // the task is destroyed.
        engine::AudioPlayer::handToMainThread([keepListener = std::move(listener), keepSound = std::move(self)] {});
    }
}

bool Sound::resume() {
    resumed_ = true;
    return true;
}

bool Sound::resumed() const { return resumed_.load(); }

void Sound::setEvent(std::shared_ptr<event::KQEvent> event) {
    std::lock_guard lock(mutex_);
    event_ = std::move(event);
}

void Sound::setListener(const std::shared_ptr<IMediaListener>& listener) {
    std::lock_guard lock(mutex_);
    listener_ = listener;
}

void Sound::setTag(int32_t tag) { tag_ = tag; }

std::shared_ptr<IMediaListener> Sound::getListener() const {
    std::lock_guard lock(mutex_);
    return listener_.lock();
}

std::string Sound::toString() const {
    // The completion event's text names its source, normally this sound: inside that, the
    // sound is written by its identity alone.
    static thread_local const Sound* writing = nullptr;
    // The mark is kept per thread, so two threads writing the same sound at once do not shorten
    // each other's text.
    if (writing == this) return core::Object::toString();
    const Sound* const outer = writing;
    writing = this;
    // Puts the outer sound's mark back on leaving, also when a nested toString() throws. With a
    // stale mark a later call would write only the identity.
    struct Restore {
        const Sound* outer;
        ~Restore() { writing = outer; }
    } restore{outer};

    std::string text = core::Object::toString() + " [";
    if (isSound()) text += " SOUND";
    if (isTrack()) text += " TRACK";
    if (paused()) text += " paused";
    if (resumed()) text += " resumed";
    const auto event = getEvent();
    text += event ? " event:" + event->toString() : std::string(" (no event)");
    const auto listener = getListener();
    if (!listener) {
        text += " (no listener)";
    } else if (const auto* object = dynamic_cast<const core::Object*>(listener.get())) {
        text += " listener:" + object->toString();
    } else {
        const IMediaListener& ref = *listener;
        // Applied to a reference of a polymorphic type, typeid gives the listener's real class and
        // not the interface.
        text += " listener:" + core::shortTypeName(typeid(ref));
    }
    return text + "]";
}

}  // namespace kq::media
