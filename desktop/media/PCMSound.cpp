/*
 * Plays decoded samples on a mixer clip that is opened when the sound starts and let go when it
 * ends. create() converts the samples or shares ready ones, start() puts an open clip in place
 * through setSrc() and hands it the loops, and the clip's events come back to update(), which
 * plays on or finishes. start, stop, pause, resume, release and update hold soundMutex_; stop()
 * and update() call release() while holding it, so the mutex must let the same thread in twice.
 */
#include "desktop/media/PCMSound.h"

#include <exception>

#include "desktop/media/LineUnavailableException.h"
#include "engine/core/Log.h"

namespace kq::desktop::media {

std::shared_ptr<PCMSound> PCMSound::create(const SampledAudio& audio) {
    auto sound = std::shared_ptr<PCMSound>(new PCMSound());
    sound->setStream(audio);
    return sound;
}

std::shared_ptr<PCMSound> PCMSound::create(const AudioFormat& format, ClipSamplesPtr samples) {
    auto sound = std::shared_ptr<PCMSound>(new PCMSound());
    sound->format_ = format;
    // Measured before samples is moved from below: 1000 frames of 4 bytes give 4000.
    if (samples) sound->dataSize_ = static_cast<std::size_t>(samples->frames()) * static_cast<std::size_t>(format.frameSize);
    sound->samples_ = std::move(samples);
    if (!sound->samples_) sound->unplayable_ = "clip does not support format " + format.toString();
    return sound;
}

void PCMSound::setStream(const SampledAudio& audio) {
    const SampledAudio pcm = audio.toSignedPCM();
    format_ = pcm.format;
    // Every byte of the sound, not what a single read happens to give.
    dataSize_ = pcm.data.size();
    try {
        samples_ = ClipSamples::fromPCM(format_, pcm.data);
    } catch (const LineUnavailableException& e) {
        // Told when the sound is played, as for any line that does not open.
        unplayable_ = e.what();
    }
}

// The unchecked cast holds as long as the line set is a Clip, as setSrc() sees to.
ClipPtr PCMSound::clip() const { return std::static_pointer_cast<Clip>(line()); }

void PCMSound::setSrc(const ClipPtr& clip) {
    const auto old = this->clip();
    if (old == clip) return;
    if (old) {
        // The listener goes before the close, so that closing the old clip cannot send this sound
        // an event.
        old->removeListener(this);
        if (old->isOpen()) old->close();
    }
    setLine(clip);
    if (clip) clip->addListener(std::dynamic_pointer_cast<Line::Listener>(shared_from_this()));
}

// plays counts whole plays, while loop() takes the repeats after the first: plays 3 becomes
// loop(2). -1 means endless, and 0 still plays once. hwLoops_ remembers what the clip was given,
// for update() to add up at its STOP.
void PCMSound::playOn(const ClipPtr& clip, int32_t plays) {
    if (plays <= 1 && plays != -1) {
        hwLoops_ = 1;
        clip->start();
    } else {
        hwLoops_ = plays;
        clip->loop(plays == -1 ? Clip::LOOP_CONTINUOUSLY : plays - 1);
    }
}

bool PCMSound::start() {
    std::lock_guard guard(soundMutex_);
    auto current = clip();
    if (!current || !current->isOpen()) {
        try {
            const auto mixer = Mixer::getChosen();
            if (!mixer) throw LineUnavailableException("no mixer");
            if (!samples_) throw LineUnavailableException(unplayable_);
            auto fresh = mixer->getClip(format_, lineBufferSize_);
            // Opened before setSrc(), so a clip that fails to open never becomes the line of this
            // sound.
            fresh->open(format_, samples_);
            setSrc(fresh);
            const SyncData levels = syncTo();
            set(Control::Type::MASTER_GAIN, levels.gainDb);
            set(Control::Type::MUTE, levels.mute);
            current = fresh;
        } catch (const std::exception& e) {
            kq::core::Log::warning(this, e.what());
            current = nullptr;
        }
    }
    if (!current) {
        kq::core::Log::warning(this, "can't open line");
        return false;
    }
    // Left set from an earlier stop(), this would make update() finish at the first STOP even with
    // loops left.
    stopped_ = false;
    playOn(current, loops_);
    return true;
}

bool PCMSound::stop() {
    std::lock_guard guard(soundMutex_);
    stopped_ = true;
    const auto current = clip();
    if (current) {
        current->stop();
        current->close();
    }
    // Reported here rather than by the clip's event: a paused clip sends none, and the
    // listener must learn of the end in any case.
    if (reported_) {
        reported_ = false;
        report(kq::media::IMediaListener::STOP);
        release();
    }
    return true;
}

bool PCMSound::pause() {
    std::lock_guard guard(soundMutex_);
    // The base class goes first, so that the STOP caused below finds the sound paused and update()
    // does not count it as finished plays.
    kq::media::Sound::pause();
    const auto current = clip();
    if (current && current->isRunning()) {
        current->stop();
        return true;
    }
    return false;
}

bool PCMSound::resume() {
    std::lock_guard guard(soundMutex_);
    const auto current = clip();
    if (!current) return false;
    kq::media::Sound::resume();
    paused_ = false;
    if (!current->isRunning()) current->start();
    return true;
}

bool PCMSound::isPlaying() {
    const auto current = clip();
    return current && current->isRunning();
}

// True without a clip, so also before the first start; isFinished() answers false there and wants
// the position at the very end.
bool PCMSound::finished() {
    const auto current = clip();
    return !current || !current->isActive();
}

bool PCMSound::isFinished() {
    const auto current = clip();
    return current && current->getMicrosecondPosition() == current->getMicrosecondLength();
}

bool PCMSound::prepare() {
    const auto current = clip();
    return current && current->isOpen();
}

bool PCMSound::release() {
    std::lock_guard guard(soundMutex_);
    setSrc(nullptr);
    doneLoops_ = 0;
    return true;
}

bool PCMSound::rewind() { return setPos(0); }

bool PCMSound::setPos(int64_t) {
    if (const auto current = clip()) current->setFramePosition(0);
    return true;
}

void PCMSound::update(const LinePtr& line, Line::EventType type) {
    std::lock_guard guard(soundMutex_);
    const auto current = clip();
    // An event of a clip this sound has let go of, or one a pause caused.
    if (!current || line != current || paused()) return;
    if (type == Line::EventType::START) {
        reported_ = true;
        report(kq::media::IMediaListener::START);
        return;
    }
    // A STOP that arrives when the clip is already running again is out of date and must not
    // count.
    if (type != Line::EventType::STOP || current->isRunning()) return;
    doneLoops_ += hwLoops_;
    // With loops_ 3 the clip got 3 plays, so 0 remain and the sound ends. Had loops_ been raised
    // to 5 meanwhile, 2 would remain and be played below.
    int32_t remaining = loops_ - doneLoops_;
    if (stopped_ || (loops_ != -1 && remaining <= 0)) {
        if (reported_) {
            // Cleared before the report, so a listener that calls stop() from it does not get a
            // second STOP.
            reported_ = false;
            report(kq::media::IMediaListener::STOP);
        }
        release();
        doneLoops_ = 0;
        return;
    }
    current->setFramePosition(0);
    // The count means nothing for an endless sound: -1 minus a doneLoops_ of -1 gives 0, which
    // playOn() would take as a single play.
    if (loops_ == -1) remaining = -1;
    playOn(current, remaining);
}

}  // namespace kq::desktop::media
