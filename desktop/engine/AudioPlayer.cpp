/*
 * Turns sound names into playable sounds and runs the start and shutdown of the desktop's sound
 * system. getSound picks a maker by the name's ending, and the maker fetches the data through the
 * player's resource scope; the player then becomes the sound's listener. Sampled files are kept
 * decoded per player, under a mutex, so that repeated effects skip reading and decoding. The list
 * of sounds and the chosen mixer are shared by all players, which is why Clear and SetMixer are
 * static.
 */
#include "desktop/engine/AudioPlayer.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "desktop/media/Clip.h"
#include "desktop/media/LineUnavailableException.h"
#include "desktop/media/MIDISound.h"
#include "desktop/media/OGGSound.h"
#include "desktop/media/PCMSound.h"
#include "desktop/media/SampledAudio.h"
#include "desktop/media/Sequence.h"
#include "desktop/media/Sequencer.h"
#include "desktop/media/SourceLine.h"
#include "desktop/media/Synthesizer.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"

namespace kq::desktop::engine {

namespace {

const std::string kDashes(65, '-');

// The length test comes first because the unsigned subtraction would wrap around for a text
// shorter than the tail.
bool nameEndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::create(kq::engine::DataResPtr res) {
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(res)));
}

AudioPlayer::AudioPlayer(kq::engine::DataResPtr res) : kq::engine::AudioPlayer(std::move(res)) {}

AudioPlayer::~AudioPlayer() {
    // The sounds' listener link is weak and already gone: their STOP cannot reach this
    // player any more, so they leave the lists here.
    for (const auto& sound : getSounds()) {
        sound->stop();
        allSounds().remove(sound);
        deactivated().remove(sound);
    }
    if (const auto current = track()) {
        current->pause();
        current->stop();
        current->release();
    }
}

std::shared_ptr<AudioPlayer> AudioPlayer::Initialize(const xml::Attributes& cfg) {
    auto player = create(std::make_shared<kq::engine::DataRes>());
    kq::engine::AudioPlayer::Init(player);

    // This value stands when reading the setting throws, so a bad entry costs a warning and not
    // the start-up.
    int32_t priority = 5;
    try {
        priority = cfg.get("player.ogg.priority", int32_t{5});
    } catch (const std::exception& e) {
        kq::core::Log::warning(player, std::string("player.ogg.priority: ") + e.what());
    }
    // Threads accept 1 to 10.
    media::OGGSound::PRIORITY = std::clamp(priority, 1, 10);

    bool software = false;
    try {
        software = cfg.get("player.mixer.software", false);
    } catch (const std::exception&) {
    }
    // The mixer is chosen before it is logged and tested below, so the report describes the one
    // that will be used.
    if (software && !SetMixer(media::Mixer::SOFTWARE_NAME)) {
        kq::core::Log::note(player, std::string("no ") + media::Mixer::SOFTWARE_NAME + ", the default mixer stays");
    }

    const auto mixer = GetMixer();
    const auto format = media::AudioFormat::signedPCM(44100.0f, 16, 2);
    kq::core::Log::note(kDashes);
    kq::core::Log::note("Mixer : " + (mixer ? mixer->getDescription() : std::string("none")));
    kq::core::Log::note("test line : interface SourceDataLine supporting format " + format.toString());
    try {
        // A missing mixer takes the same path as a line that cannot be opened: a warning, after
        // which start-up goes on.
        if (!mixer) throw media::LineUnavailableException("no mixer");
        const auto line = mixer->getSourceLine(format);
        line->open(format);
        Dump(*line);
        line->close();
    } catch (const std::exception& e) {
        kq::core::Log::warning(player, e.what());
    }
    kq::core::Log::note(kDashes);

    loadPrefs();
    return player;
}

// The order matters: sounds are stopped first, then the decoding threads get up to two seconds to
// end, and only then are the mixers closed. If the wait runs out, shutdown still continues.
void AudioPlayer::Uninitialize() {
    savePrefs();
    Clear();
    // No decoding thread may outlive the sound system.
    if (!media::OGGSound::WaitForThreads(std::chrono::seconds(2))) {
        kq::core::Log::warning("AudioPlayer", "a decoding thread did not end");
    }
    media::Mixer::closeAll();
    kq::engine::AudioPlayer::Reset();
}

void AudioPlayer::Clear() {
    auto& all = allSounds();
    // A sound whose stop does not take it off the list is taken off here, so this ends.
    while (!all.isEmpty()) {
        // The pass runs over a snapshot because stop may take the sound off the list meanwhile. A
        // sound registered during the pass is caught by the next round of the outer loop.
        const auto sounds = all.toVector();
        for (const auto& sound : sounds) {
            try {
                sound->stop();
            } catch (const std::exception& e) {
                kq::core::Log::error("AudioPlayer", e);
            }
            all.remove(sound);
        }
    }
}

bool AudioPlayer::SetMixer(const std::string& name) {
    for (const auto& mixer : media::Mixer::installed()) {
        if (util::Ascii::startsWithIgnoreCase(mixer->getName(), name)) {
            media::Mixer::setChosen(mixer);
            return true;
        }
    }
    return false;
}

std::shared_ptr<media::Mixer> AudioPlayer::GetMixer(const std::string&) { return media::Mixer::getChosen(); }

void AudioPlayer::Dump(const media::Line& line) {
    // A lambda cannot name itself, so it receives itself as a parameter in order to recurse. A
    // control is logged before its members, depth first.
    const auto dumpOne = [](const media::ControlPtr& control, auto& self) -> void {
        const bool isFloat = control->isFloat();
        kq::core::Log::note("Control : " + control->toString() +
                        " shift:" + std::to_string(isFloat ? control->getUpdatePeriod() : -1) +
                        " prec:" + (isFloat ? util::Numbers::floatToText(control->getPrecision()) : std::string("-1")));
        for (const auto& member : control->getMembers()) self(member, self);
    };
    for (const auto& control : line.getControls()) dumpOne(control, dumpOne);
}

// The new player works on a clone of the given scope, or on an empty scope when res is null.
std::shared_ptr<kq::engine::AudioPlayer> AudioPlayer::getPlayer(const kq::engine::DataResPtr& res) {
    return create(res ? res->clone() : std::make_shared<kq::engine::DataRes>());
}

// The case rules differ by kind: "A.OGG" goes to makeVorbis, but "A.MID" fails the exact test and
// goes to makeSampled. Null means that the maker found no data or could not decode it.
kq::media::SoundPtr AudioPlayer::getSound(const std::string& name) {
    kq::media::SoundPtr sound;
    if (nameEndsWith(name, ".mid") || nameEndsWith(name, ".midi")) {
        sound = makeMidi(name);
    } else if (nameEndsWith(util::Ascii::toLower(name), ".ogg")) {
        sound = makeVorbis(name);
    } else {
        sound = makeSampled(name);
    }
    // shared_from_this needs a player already owned by a shared_ptr, which create ensures.
    if (sound) sound->setListener(std::dynamic_pointer_cast<kq::media::IMediaListener>(shared_from_this()));
    return sound;
}

kq::media::SoundPtr AudioPlayer::makeVorbis(const std::string& name) {
    const auto res = getDataRes();
    auto resource = res ? res->getResource(name) : nullptr;
    if (!resource) return nullptr;
    return media::OGGSound::create(std::move(resource));
}

// The lock is needed because makeSampled may be changing the map on another thread.
std::size_t AudioPlayer::decodedCount() const {
    std::lock_guard guard(decodedMutex_);
    return decoded_.size();
}

// Looks in the kept files first, then reads and decodes with the mutex free, so a slow file does
// not block other lookups. The mutex is taken again to store the result.
kq::media::SoundPtr AudioPlayer::makeSampled(const std::string& name) {
    const auto res = getDataRes();
    {
        std::lock_guard guard(decodedMutex_);
        // Kept files belong to one data scope. When the scope differs, the same name may mean
        // other data, so everything is dropped and the byte count restarts. The pointer is only
        // compared, not followed.
        if (decodedFrom_ != res.get()) {
            decoded_.clear();
            decodedBytes_ = 0;
            decodedFrom_ = res.get();
        }
        const auto it = decoded_.find(name);
        // A hit makes a new sound over the kept samples, so each play has its own sound object.
        if (it != decoded_.end()) return media::PCMSound::create(it->second.format, it->second.samples);
    }
    const auto resource = res ? res->getResource(name) : nullptr;
    if (!resource || !resource->getStream()) return nullptr;
    try {
        auto sound = media::PCMSound::create(media::SampledAudio::read(*resource->getStream()));
        if (const auto& samples = sound->samples()) {
            std::lock_guard guard(decodedMutex_);
            // The scope is checked again because another thread may have switched it during
            // decoding. Limits only stop storing: with 60 MiB kept, a 4 MiB file just fits, while
            // a 5 MiB file still plays but is decoded again next time.
            if (decodedFrom_ == res.get() && decoded_.size() < MAX_DECODED_FILES &&
                decodedBytes_ + samples->bytes() <= MAX_DECODED_BYTES) {
                // If two threads decoded the same name, the first entry stays, and the bytes are
                // counted only for a real insertion.
                if (decoded_.emplace(name, Decoded{sound->getFormat(), samples}).second) decodedBytes_ += samples->bytes();
            }
        }
        return sound;
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
        return nullptr;
    }
}

// The sequencer is opened on the default synthesizer before it gets the sequence. A failure at any
// step is logged and answered with null.
kq::media::SoundPtr AudioPlayer::makeMidi(const std::string& name) {
    const auto res = getDataRes();
    const auto resource = res ? res->getResource(name) : nullptr;
    if (!resource || !resource->getStream()) return nullptr;
    try {
        const auto sequence = media::Sequence::read(*resource->getStream());
        auto sequencer = media::Sequencer::create();
        sequencer->open(media::Synthesizer::getDefault());
        sequencer->setSequence(sequence);
        return media::MIDISound::create(std::move(sequencer));
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
        return nullptr;
    }
}

void AudioPlayer::playTone(int32_t, int32_t) {
    try {
        const auto synth = media::Synthesizer::getDefault();
        synth->open();
        // The status byte is 0x94, note-on for channel index 4, so the synthesizer must have at
        // least five channels.
        if (synth->getChannelCount() > 4) synth->send(0x90 + 4, 60, 93);
    } catch (const std::exception& e) {
        kq::core::Log::error(this, e);
    }
}

void AudioPlayer::controlChange(const std::vector<uint8_t>& message) {
    std::string text = "control change:";
    // Bytes are written in decimal: 0xB0 0x07 0x40 gives "control change: 176 7 64".
    for (const auto b : message) text += " " + std::to_string(b);
    kq::core::Log::note(this, text);
}

void AudioPlayer::dump(int32_t) { throw std::logic_error("Not supported yet."); }

void AudioPlayer::meta(int32_t type, const std::vector<uint8_t>& data) {
    kq::core::Log::note(this, "meta: type " + std::to_string(type) + ", " + std::to_string(data.size()) + " bytes");
}

}  // namespace kq::desktop::engine
