#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/media/ClipSamples.h"
#include "desktop/media/Line.h"
#include "desktop/media/Mixer.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/xml/Attributes.h"

namespace kq::desktop::engine {

// The desktop's sound player: makes the screens' players and turns sound names into sounds of
// the right kind on the chosen mixer:
//   ".mid", ".midi" (exactly, lower case)  MIDI, played by a sequencer on the GM synthesizer
//   ".ogg" (any case)                      Ogg Vorbis, decoded while it plays
//   anything else                          a sampled sound file decoded whole
// Start-up calls Initialize(cfg) once with the merged settings; shutdown calls savePrefs and
// then Clear (or Uninitialize, which does both and removes the player).
//
// The sounds' START and STOP reports come on the sound system's threads (the mixer's event
// thread, the decoding threads); the engine player's report entry does only bookkeeping there
// and hands the completion event and the next track to the main thread.
class AudioPlayer : public kq::engine::AudioPlayer {
public:
    // A player whose sounds are found through `res`.
    static std::shared_ptr<AudioPlayer> create(kq::engine::DataResPtr res);
    // Stops its sounds and its music.
    ~AudioPlayer() override;

    // Installs a player over an empty scope as the engine's player, takes
    // "player.ogg.priority" (default 5) and "player.mixer.software" (default false), logs the
    // chosen mixer and tries a test line (a failure is a warning), then loads the audio
    // preferences. Answers the installed player.
    static std::shared_ptr<AudioPlayer> Initialize(const xml::Attributes& cfg);
    // savePrefs, Clear, the mixers' devices closed, no player installed.
    static void Uninitialize();
    // Stops every registered sound and removes it, until none is left.
    static void Clear();
    // The chosen mixer becomes the first installed one whose name begins with `name`
    // (ASCII case ignored); false and no change when none does.
    static bool SetMixer(const std::string& name);
    // The chosen mixer, whatever `name` is.
    static std::shared_ptr<media::Mixer> GetMixer(const std::string& name = {});
    // One note per control of the line: "Control : " + description + " shift:" + update
    // period + " prec:" + precision (-1 for both unless a float control).
    static void Dump(const media::Line& line);

    std::shared_ptr<kq::engine::AudioPlayer> getPlayer(const kq::engine::DataResPtr& res) override;
    kq::media::SoundPtr getSound(const std::string& name) override;
    // Note-on, key 60, velocity 93, on the fifth channel of the synthesizer; the arguments
    // are not used.
    void playTone(int32_t frequency, int32_t milliseconds) override;

    // Diagnostic notes for a MIDI controller or meta message.
    virtual void controlChange(const std::vector<uint8_t>& message);
    virtual void dump(int32_t n);
    virtual void meta(int32_t type, const std::vector<uint8_t>& data);

    // Sampled sound files decoded and kept for the next play of the same file.
    std::size_t decodedCount() const;

    // Limits of what is kept decoded; beyond them a file is decoded at each play.
    static constexpr std::size_t MAX_DECODED_FILES = 256;
    static constexpr std::size_t MAX_DECODED_BYTES = 64u * 1024u * 1024u;

protected:
    explicit AudioPlayer(kq::engine::DataResPtr res);

private:
    struct Decoded {
        media::AudioFormat format;
        media::ClipSamplesPtr samples;
    };

    kq::media::SoundPtr makeSampled(const std::string& name);
    kq::media::SoundPtr makeVorbis(const std::string& name);
    kq::media::SoundPtr makeMidi(const std::string& name);

    // Effects are played again and again: each file is read and decoded once per player.
    mutable std::mutex decodedMutex_;
    std::map<std::string, Decoded> decoded_;
    std::size_t decodedBytes_ = 0;
    const void* decodedFrom_ = nullptr;  // the data the files were read from
};

}  // namespace kq::desktop::engine
