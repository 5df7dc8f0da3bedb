/*
 * Mixes the attached sources into one stereo stream, for an SDL device or, offline, for whoever
 * calls render(). Attaching a source opens the device, whose callback then pulls blocks through
 * render() until close(). Separate locks guard the source list with the rate, the device id, and
 * the event queue; openDevice() takes deviceMutex_ before sourcesMutex_, and new code must keep
 * that order. Posted events run with the queue's lock let go, so they may post more. A
 * process-wide registry holds the list of outputs and the chosen one.
 */
#include "desktop/media/Mixer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "desktop/media/Clip.h"
#include "desktop/media/LineUnavailableException.h"
#include "desktop/media/SourceLine.h"
#include "engine/core/Log.h"

namespace kq::desktop::media {

namespace {

// `made` records that the list was built, so it is built once; `chosen` stays null until
// setChosen() is called.
struct Registry {
    std::mutex mutex;
    bool made = false;
    std::vector<std::shared_ptr<Mixer>> installed;
    std::shared_ptr<Mixer> chosen;
};

Registry& registry() {
    static Registry r;
    return r;
}

constexpr float kFixedRate = 44100.0f;
// Frames asked for per callback: 1024 at 44100 Hz is about 23 ms of sound.
constexpr int kDeviceFrames = 1024;

}  // namespace

Mixer::Mixer(std::string name, std::string device, Output output, float rate)
    : name_(std::move(name)), device_(std::move(device)), output_(output), rate_(rate) {}

Mixer::~Mixer() {
    // The device goes first, because its callback holds a raw pointer to this mixer; SDL does not
    // call it again once the device is closed.
    close();
    {
        std::lock_guard guard(eventsMutex_);
        stopEvents_ = true;
    }
    eventsReady_.notify_all();
    if (eventThread_.joinable()) {
        if (eventThread_.get_id() == std::this_thread::get_id()) {
            eventThread_.detach();
        } else {
            eventThread_.join();
        }
    }
}

bool Mixer::ensureAudio() {
    static std::mutex m;
    // Serializes the check and the start, so two threads cannot both try to bring audio up or
    // change the driver hint at the same time.
    std::lock_guard guard(m);
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    kq::core::Log::warning("Mixer", std::string("no audio device (") + SDL_GetError() + "), using the dummy driver");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    kq::core::Log::error("Mixer", std::string("audio could not start: ") + SDL_GetError());
    return false;
}

std::vector<std::shared_ptr<Mixer>> Mixer::installed() {
    auto& r = registry();
    std::lock_guard guard(r.mutex);
    if (!r.made) {
        r.made = true;
        // These two entries are added before SDL is asked for anything, so the list is never
        // empty, even without audio. Their empty device name makes openDevice() ask SDL for its
        // default output.
        r.installed.push_back(std::make_shared<Mixer>(DEFAULT_NAME, "", Output::DEVICE_RATE, kFixedRate));
        r.installed.push_back(std::make_shared<Mixer>(SOFTWARE_NAME, "", Output::FIXED_RATE, kFixedRate));
        if (ensureAudio()) {
            const int count = SDL_GetNumAudioDevices(0);
            for (int i = 0; i < count; ++i) {
                const char* name = SDL_GetAudioDeviceName(i, 0);
                if (name == nullptr || *name == '\0') continue;
                r.installed.push_back(std::make_shared<Mixer>(name, name, Output::DEVICE_RATE, kFixedRate));
            }
        }
    }
    return r.installed;
}

std::shared_ptr<Mixer> Mixer::getDefault() { return installed().front(); }

std::shared_ptr<Mixer> Mixer::getChosen() {
    {
        auto& r = registry();
        std::lock_guard guard(r.mutex);
        // The lock ends with this block because getDefault() takes the same mutex through
        // installed(); holding it across that call would deadlock.
        if (r.chosen) return r.chosen;
    }
    return getDefault();
}

// Null goes back to the default mixer. Lines already taken from the former mixer are not moved.
void Mixer::setChosen(std::shared_ptr<Mixer> mixer) {
    auto& r = registry();
    std::lock_guard guard(r.mutex);
    r.chosen = std::move(mixer);
}

std::shared_ptr<Mixer> Mixer::offline(float rate) {
    return std::make_shared<Mixer>("Offline Mixer", "", Output::OFFLINE, rate);
}

void Mixer::closeAll() {
    std::vector<std::shared_ptr<Mixer>> mixers;
    std::shared_ptr<Mixer> chosen;
    {
        auto& r = registry();
        std::lock_guard guard(r.mutex);
        // Copied straight from the registry, so a shutdown does not build the list just to close
        // it.
        mixers = r.installed;
        chosen = r.chosen;
    }
    // The chosen mixer need not be an installed one. When it is, it gets closed twice, and the
    // second close() finds the id at 0 and does nothing.
    if (chosen) mixers.push_back(chosen);
    for (const auto& mixer : mixers) mixer->close();
}

std::string Mixer::getDescription() const {
    std::string text = name_;
    if (output_ == Output::OFFLINE) return text + ", no device";
    text += device_.empty() ? ", default device" : ", device " + device_;
    const char* driver = SDL_GetCurrentAudioDriver();
    text += ", driver ";
    text += driver != nullptr ? driver : "none";
    text += output_ == Output::FIXED_RATE ? ", 44100 Hz converted by SDL" : ", device rate";
    return text;
}

std::shared_ptr<Clip> Mixer::getClip(const AudioFormat& format, int32_t bufferSize) {
    // The line gets a weak reference, which is valid only when a shared_ptr owns this mixer; for
    // any other mixer it would be empty.
    return Clip::create(weak_from_this(), format, bufferSize);
}

std::shared_ptr<SourceLine> Mixer::getSourceLine(const AudioFormat& format) {
    return SourceLine::create(weak_from_this(), format);
}

void Mixer::openDevice() {
    if (output_ == Output::OFFLINE) return;
    std::lock_guard guard(deviceMutex_);
    if (id_ != 0) return;
    if (!ensureAudio()) throw LineUnavailableException("no audio system");
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kFixedRate);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &Mixer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request, so render() can count on float stereo. With
    // a 48000 Hz device, DEVICE_RATE renders at 48000, while FIXED_RATE stays at 44100 and SDL
    // converts.
    const int changes = output_ == Output::DEVICE_RATE ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(device_.empty() ? nullptr : device_.c_str(), 0, &want, &have, changes);
    if (id == 0) throw LineUnavailableException(std::string("audio device unavailable: ") + SDL_GetError());
    {
        std::lock_guard sources(sourcesMutex_);
        // Set while the device is still paused, so the first callback already mixes at the rate
        // that was granted.
        rate_ = static_cast<float>(have.freq);
    }
    id_ = id;
    SDL_PauseAudioDevice(id_, 0);
}

void Mixer::attach(const std::shared_ptr<Source>& source) {
    if (!source) return;
    // Before the lock below, since openDevice() takes sourcesMutex_ itself. When it throws, the
    // source has not been added.
    openDevice();
    std::lock_guard guard(sourcesMutex_);
    // A source listed twice would be mixed twice and sound louder, so a repeated attach changes
    // nothing.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Mixer::detach(const Source* source) {
    std::shared_ptr<Source> removed;
    {
        // Render() holds this lock for a whole block, so once detach() returns, the source is not
        // being mixed and will not be again unless it is reattached.
        std::lock_guard guard(sourcesMutex_);
        const auto it = std::find_if(sources_.begin(), sources_.end(),
                                     [source](const std::shared_ptr<Source>& s) { return s.get() == source; });
        if (it == sources_.end()) return;
        removed = std::move(*it);
        sources_.erase(it);
    }
    // `removed` goes here, outside the mixer's lock.
}

bool Mixer::isAttached(const Source* source) const {
    std::lock_guard guard(sourcesMutex_);
    return std::any_of(sources_.begin(), sources_.end(),
                       [source](const std::shared_ptr<Source>& s) { return s.get() == source; });
}

float Mixer::getSampleRate() const {
    std::lock_guard guard(sourcesMutex_);
    return rate_;
}

void Mixer::render(float* stereo, int32_t frames) {
    if (frames <= 0) return;
    std::fill(stereo, stereo + 2 * static_cast<std::size_t>(frames), 0.0f);
    std::lock_guard guard(sourcesMutex_);
    // Sources add to the buffer, which is why it was zeroed first. The lock is held here, so mix()
    // must not call attach(), detach(), isAttached() or getSampleRate() on this mixer: the mutex
    // is not recursive.
    for (const auto& source : sources_) source->mix(stereo, frames, rate_);
    // Clamped after the sum, not per source: 0.8 and 0.7 add up to 1.5 and leave as 1.0.
    for (int32_t i = 0; i < 2 * frames; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void Mixer::callback(void* self, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(self);
    // SDL counts bytes, and a stereo float frame takes 8: 8192 bytes are 1024 frames.
    const int32_t frames = len / static_cast<int>(2 * sizeof(float));
    try {
        mixer->render(reinterpret_cast<float*>(stream), frames);
    } catch (...) {
        // Nothing may escape into SDL's thread; a failed block is silence.
        std::fill(stream, stream + len, Uint8{0});
    }
}

void Mixer::post(std::function<void()> event) {
    {
        std::lock_guard guard(eventsMutex_);
        events_.push_back(std::move(event));
        // The event thread is made by the first event, so a mixer that never posts has none.
        // Offline, events wait in the queue for pumpEvents().
        if (output_ != Output::OFFLINE && !eventThread_.joinable() && !stopEvents_) {
            eventThread_ = std::thread([this] { eventLoop(); });
        }
    }
    eventsReady_.notify_one();
}

void Mixer::eventLoop() {
    for (;;) {
        std::function<void()> event;
        {
            std::unique_lock guard(eventsMutex_);
            eventsReady_.wait(guard, [this] { return stopEvents_ || !events_.empty(); });
            // Reached with an empty queue only after the destructor asked for the end, so events
            // still queued at that moment are delivered first.
            if (events_.empty()) return;
            event = std::move(events_.front());
            events_.pop_front();
        }
        try {
            event();
        } catch (const std::exception& e) {
            kq::core::Log::error("Mixer", e);
        } catch (...) {
            kq::core::Log::error("Mixer", "a line event failed");
        }
    }
}

// Each event runs unlocked and may post others, which run in the same call: two queued events, one
// of which posts a third, give 3. An event that failed with a logged exception counts too.
int32_t Mixer::pumpEvents() {
    int32_t ran = 0;
    for (;;) {
        std::function<void()> event;
        {
            std::lock_guard guard(eventsMutex_);
            if (events_.empty()) return ran;
            event = std::move(events_.front());
            events_.pop_front();
        }
        try {
            event();
        } catch (const std::exception& e) {
            kq::core::Log::error("Mixer", e);
        }
        ++ran;
    }
}

void Mixer::close() {
    SDL_AudioDeviceID id;
    {
        std::lock_guard guard(deviceMutex_);
        // Taking the id and zeroing it in one step lets just one caller close the device. The
        // sources stay attached, and a later openDevice() opens a new device.
        id = std::exchange(id_, 0);
    }
    if (id != 0) SDL_CloseAudioDevice(id);
}

}  // namespace kq::desktop::media
