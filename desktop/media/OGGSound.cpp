/*
 * Plays a Vorbis stream on a decoding thread: start() launches run(), which opens or takes over
 * the decoder, reports START, lets stream() copy blocks into a mixer line and reports STOP. The
 * other methods steer that thread through atomic flags and through the line itself; closing the
 * line is what ends the loop. The thread owns a reference to its sound, so the sound outlives the
 * decoding. A resource gives up its stream once, so playing again goes through rewind(), which
 * fetches the resource anew.
 */
#include "desktop/media/OGGSound.h"

#include <SDL.h>

#include <chrono>
#include <exception>

#include "desktop/media/LineUnavailableException.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"

namespace kq::desktop::media {

std::atomic<int32_t> OGGSound::PRIORITY{6};

namespace {
// Bytes per read, and also the free space the line must have before a block is decoded.
constexpr int32_t kBuffer = 4096;
}

// The sound has to live in a shared_ptr, since start() calls shared_from_this().
std::shared_ptr<OGGSound> OGGSound::create(kq::engine::ResourcePtr resource) {
    return std::shared_ptr<OGGSound>(new OGGSound(std::move(resource)));
}

OGGSound::OGGSound(kq::engine::ResourcePtr resource) : rs_(std::move(resource)) {}

OGGSound::~OGGSound() {
    if (thread_.joinable()) {
        // The thread may hold the last reference and end here.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
}

void OGGSound::joinThread() {
    std::thread old;
    {
        std::lock_guard guard(soundMutex_);
        if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
        // Moved out so that the join happens without soundMutex_: the thread takes that lock in
        // run() and could never finish while the joiner held it.
        old = std::move(thread_);
    }
    old.join();
}

std::unique_ptr<VorbisStream> OGGSound::openDecoder() {
    kq::engine::ResourcePtr rs;
    {
        std::lock_guard guard(soundMutex_);
        rs = rs_;
    }
    if (!rs) throw kq::core::Exception("no resource");
    auto in = rs->takeStream();
    // An earlier openDecoder() on the same resource, by prepare() or by a previous run, has
    // already taken the stream.
    if (!in) throw kq::core::Exception("the stream of " + rs->getPath().value_or("the sound") + " was used up");
    return std::make_unique<VorbisStream>(std::move(in));
}

bool OGGSound::start() {
    if (isPlaying() || running_) return false;
    joinThread();
    std::lock_guard guard(soundMutex_);
    // Asked again under the lock, because another caller may have started the sound while
    // joinThread() was waiting.
    if (running_) return false;
    running_ = true;
    stopRequested_ = false;
    stopped_ = false;
    {
        std::lock_guard count(threads().mutex);
        // Counted before the thread exists, so WaitForThreads() cannot see zero between the launch
        // and the thread's first step.
        ++threads().running;
    }
    thread_ = std::thread([self = std::static_pointer_cast<OGGSound>(shared_from_this())]() mutable {
        self->run();
        // SDL keeps per-thread data (its error text) for threads it did not make.
        SDL_TLSCleanup();
        // The last reference goes on the main thread, never here.
        auto keep = std::move(self);
        if (keep.use_count() == 1) {
            kq::engine::AudioPlayer::handToMainThread([keep = std::move(keep)] {});
        } else {
            keep.reset();
        }
        {
            std::lock_guard count(threads().mutex);
            // Counted down after the thread has given up its reference, so a true answer from
            // WaitForThreads() means that no decoding thread still holds a sound.
            --threads().running;
        }
        threads().done.notify_all();
    });
    return true;
}

OGGSound::Threads& OGGSound::threads() {
    static Threads t;
    return t;
}

bool OGGSound::WaitForThreads(std::chrono::milliseconds timeout) {
    std::unique_lock guard(threads().mutex);
    return threads().done.wait_for(guard, timeout, [] { return threads().running == 0; });
}

void OGGSound::run() {
    std::unique_ptr<VorbisStream> decoder;
    {
        std::lock_guard guard(soundMutex_);
        // A decoder opened by prepare() is used here and moved out, so it serves one run only.
        decoder = std::move(dis_);
    }
    try {
        if (!decoder) decoder = openDecoder();
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
        // Nothing was reported yet, so a sound that cannot be opened sends neither START nor STOP.
        running_ = false;
        return;
    }
    {
        std::lock_guard guard(soundMutex_);
        format_ = decoder->getFormat();
    }
    finished_ = false;
    report(kq::media::IMediaListener::START);
    try {
        stream(*decoder);
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
        if (const auto l = std::static_pointer_cast<SourceLine>(line())) l->close();
    }
    // The sound may start again from here on: start() waits for this thread's last steps.
    running_ = false;
    // Reported whatever happened after START, so the player lets go of the sound.
    report(kq::media::IMediaListener::STOP);
}

void OGGSound::stream(VorbisStream& decoder) {
    SourceLinePtr out;
    try {
        const auto mixer = Mixer::getChosen();
        if (!mixer) throw LineUnavailableException("no mixer");
        out = mixer->getSourceLine(format_);
        out->open(format_);
    } catch (const LineUnavailableException& e) {
        kq::core::Log::error(this, e);
        return;
    }
    setLine(out);
    // The line is published before the flag is read, while stop() sets the flag before it looks
    // for the line. Whichever comes first, one of the two closes the line.
    if (stopRequested_) out->close();
    if (!paused()) out->start();
    const SyncData levels = syncTo();
    set(Control::Type::MASTER_GAIN, levels.gainDb);
    set(Control::Type::MUTE, levels.mute);

    uint8_t buffer[kBuffer];
    int32_t read = 0;
    // Ends on -1, the decoder's end of stream, on a closed line or on a short write. If the line
    // takes 1000 of 4096 bytes, `read` stays 4096 and finished_ becomes false.
    while (read != -1) {
        if (!out->isOpen()) break;
        // Checked after isOpen(), so stop() also ends a paused sound, at the latest after one
        // sleep of about 100 ms.
        if (paused()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        // Waiting for room before decoding lets the loop notice a pause or a closed line between
        // blocks.
        if (out->available() < kBuffer) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            continue;
        }
        read = decoder.read(buffer, kBuffer);
        if (read > 0 && out->write(buffer, read) < read) break;
    }
    finished_ = read == -1;
    if (out->isOpen()) {
        // Lets the line play what it still holds; closing at once would cut off the end.
        out->drain();
        out->stop();
        out->close();
    } else {
        kq::core::Log::note(this, "interrupted");
    }
}

// False means there was no open line, but the request still stands: a thread that is just opening
// its line will close it. The call does not wait for the thread to end.
bool OGGSound::stop() {
    stopRequested_ = true;
    stopped_ = true;
    const auto out = std::static_pointer_cast<SourceLine>(line());
    if (!out || !out->isOpen()) return false;
    if (out->isActive()) out->stop();
    out->close();
    return true;
}

bool OGGSound::pause() {
    kq::media::Sound::pause();
    // The line holds half a second: it stops too, so the pause is heard at once.
    if (const auto out = line()) out->stop();
    return true;
}

bool OGGSound::resume() {
    kq::media::Sound::resume();
    paused_ = false;
    if (const auto out = line(); out && out->isOpen()) out->start();
    return true;
}

// Goes by the line, so it is false from start() until the line opens; start() therefore checks
// running_ as well.
bool OGGSound::isPlaying() {
    const auto out = line();
    return out && out->isOpen();
}

bool OGGSound::finished() { return !isPlaying(); }

bool OGGSound::isFinished() { return finished_; }

bool OGGSound::prepare() {
    // OpenDecoder() locks soundMutex_ again on this thread, which works because the mutex is
    // recursive.
    std::lock_guard guard(soundMutex_);
    if (dis_) return true;
    try {
        dis_ = openDecoder();
        format_ = dis_->getFormat();
        return true;
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
        return false;
    }
}

// Drops only a decoder that prepare() opened; one in use belongs to run() and plays on. The
// dropped decoder took the resource's stream with it, so rewind() is needed before the next
// start().
bool OGGSound::release() {
    std::lock_guard guard(soundMutex_);
    dis_.reset();
    return true;
}

bool OGGSound::rewind() {
    // Read before stop(), which closes the line and would make the answer false.
    const bool wasPlaying = isPlaying();
    stop();
    joinThread();
    kq::engine::ResourcePtr old;
    {
        std::lock_guard guard(soundMutex_);
        old = rs_;
        dis_.reset();
    }
    const auto manager = kq::engine::DataManager::getInstance();
    // Without a path, a manager or a found resource, the old resource stays in place.
    if (old && old->getPath() && manager) {
        if (auto fresh = manager->getResource(*old->getPath())) {
            std::lock_guard guard(soundMutex_);
            rs_ = std::move(fresh);
        }
    }
    if (wasPlaying) start();
    return true;
}

bool OGGSound::setPos(int64_t position) { return position == 0 ? rewind() : false; }

}  // namespace kq::desktop::media
