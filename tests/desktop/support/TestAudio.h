#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/media/Mixer.h"
#include "engine/media/IMediaListener.h"
#include "engine/media/Sound.h"
#include "tests/support/ScopedEnv.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <thread>

namespace kq::test {

// Sound files made by the tests.
struct TestAudio {
    // A RIFF WAVE file: `frames` frames of a sine of `hertz` at `amplitude` (0..1), 8-bit
    // unsigned or 16/24-bit signed.
    static std::string wave(int32_t rate, int32_t channels, int32_t bits, int32_t frames, float hertz = 440.0f,
                            float amplitude = 0.5f);
    // A one-track MIDI file (480 ticks per quarter, 120 beats per minute): each note is
    // (key, ticks held), played one after another on channel 0 at velocity 100.
    static std::string midi(const std::vector<std::pair<int, int>>& notes);
    // The same on `channel`, after a program change to `program` unless it is -1.
    static std::string midi(const std::vector<std::pair<int, int>>& notes, int channel, int program);
    // The committed half-second Ogg Vorbis tone (44100 Hz, stereo).
    static std::string oggTone();
};

// Makes an offline mixer the chosen one (and SDL's audio the dummy driver) while alive.
class OfflineAudio {
public:
    explicit OfflineAudio(float rate = 44100.0f);
    ~OfflineAudio();
    OfflineAudio(const OfflineAudio&) = delete;
    OfflineAudio& operator=(const OfflineAudio&) = delete;

    desktop::media::Mixer& mixer() { return *mixer_; }
    const std::shared_ptr<desktop::media::Mixer>& shared() { return mixer_; }
    // Renders `frames` frames; answers the stereo samples.
    std::vector<float> pull(int32_t frames);
    // Renders and delivers line events in blocks of 512 frames until `done` holds or
    // `maxFrames` were rendered; answers the frames rendered. Every block that is not silent
    // is appended to `out` when given.
    int64_t pullUntil(const std::function<bool()>& done, int64_t maxFrames, std::vector<float>* out = nullptr);
    // Delivers the line events queued so far.
    void pump() { mixer_->pumpEvents(); }

    // Frames of `samples` (stereo) with a sample above `threshold` in magnitude.
    static int64_t loudFrames(const std::vector<float>& samples, float threshold = 1.0e-3f);
    static float peak(const std::vector<float>& samples);

private:
    ScopedEnv env_;
    std::shared_ptr<desktop::media::Mixer> mixer_;
};

// Records the reports a sound sends, from any thread.
class ReportLog : public kq::media::IMediaListener {
public:
    void update(const std::shared_ptr<kq::media::Sound>& sound, int32_t status) override;
    std::vector<int32_t> statuses() const;
    int32_t count(int32_t status) const;
    // Whether the sound said it reached its end, at each STOP.
    std::vector<bool> finishedAtStop() const;
    // Waits (bounded, as a guard against a hang) until `status` was reported `n` times.
    bool waitFor(int32_t status, int32_t n = 1) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<int32_t> statuses_;
    std::vector<bool> finished_;
};

namespace audio_detail {

inline void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    audio_detail::put16(s, v & 0xFFFF);
    audio_detail::put16(s, v >> 16);
}
inline void putBE32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void putVar(std::string& s, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0) bytes[n++] = static_cast<char>((v & 0x7F) | 0x80);
    while (n > 0) s += bytes[--n];
}

}  // namespace audio_detail

inline std::string TestAudio::wave(int32_t rate, int32_t channels, int32_t bits, int32_t frames, float hertz, float amplitude) {
    const int32_t bytes = bits / 8;
    std::string data;
    for (int32_t f = 0; f < frames; ++f) {
        const double v = amplitude * std::sin(2.0 * std::numbers::pi * hertz * f / rate);
        for (int32_t c = 0; c < channels; ++c) {
            if (bits == 8) {
                data += static_cast<char>(static_cast<uint8_t>(std::lround(128.0 + v * 127.0)));
            } else {
                const auto value = static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * std::ldexp(1.0, bits - 1) * 0.999)));
                for (int32_t b = 0; b < bytes; ++b) data += static_cast<char>((value >> (8 * b)) & 0xFF);
            }
        }
    }
    std::string file = "RIFF";
    audio_detail::put32(file, static_cast<uint32_t>(36 + data.size()));
    file += "WAVEfmt ";
    audio_detail::put32(file, 16);
    audio_detail::put16(file, 1);
    audio_detail::put16(file, static_cast<uint32_t>(channels));
    audio_detail::put32(file, static_cast<uint32_t>(rate));
    audio_detail::put32(file, static_cast<uint32_t>(rate * channels * bytes));
    audio_detail::put16(file, static_cast<uint32_t>(channels * bytes));
    audio_detail::put16(file, static_cast<uint32_t>(bits));
    file += "data";
    audio_detail::put32(file, static_cast<uint32_t>(data.size()));
    return file + data;
}

inline std::string TestAudio::midi(const std::vector<std::pair<int, int>>& notes) {
    return midi(notes, 0, 0);  // program 0, piano
}

inline std::string TestAudio::midi(const std::vector<std::pair<int, int>>& notes, int channel, int program) {
    std::string track;
    if (program >= 0) {
        audio_detail::putVar(track, 0);
        track += static_cast<char>(0xC0 | channel);
        track += static_cast<char>(program);
    }
    for (const auto& [key, ticks] : notes) {
        audio_detail::putVar(track, 0);
        track += static_cast<char>(0x90 | channel);
        track += static_cast<char>(key);
        track += static_cast<char>(100);
        audio_detail::putVar(track, static_cast<uint32_t>(ticks));
        track += static_cast<char>(0x80 | channel);
        track += static_cast<char>(key);
        track += '\0';
    }
    audio_detail::putVar(track, 0);
    track += "\xFF\x2F";
    track += '\0';
    std::string file = "MThd";
    audio_detail::putBE32(file, 6);
    file += std::string("\0\0\0\x01\x01\xE0", 6);  // format 0, one track, 480 ticks
    file += "MTrk";
    audio_detail::putBE32(file, static_cast<uint32_t>(track.size()));
    return file + track;
}

inline std::string TestAudio::oggTone() {
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "audio" / "tone.ogg";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline OfflineAudio::OfflineAudio(float rate) : mixer_(desktop::media::Mixer::offline(rate)) {
    env_.set("SDL_AUDIODRIVER", "dummy");
    desktop::media::Mixer::setChosen(mixer_);
}

inline OfflineAudio::~OfflineAudio() {
    mixer_->pumpEvents();
    desktop::media::Mixer::setChosen(nullptr);
}

inline std::vector<float> OfflineAudio::pull(int32_t frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer_->render(out.data(), frames);
    return out;
}

inline int64_t OfflineAudio::pullUntil(const std::function<bool()>& done, int64_t maxFrames, std::vector<float>* out) {
    int64_t rendered = 0;
    while (!done() && rendered < maxFrames) {
        auto block = pull(512);
        rendered += 512;
        if (out != nullptr && peak(block) > 0.0f) out->insert(out->end(), block.begin(), block.end());
        mixer_->pumpEvents();
        // Decoding threads fill their lines meanwhile.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return rendered;
}

inline int64_t OfflineAudio::loudFrames(const std::vector<float>& samples, float threshold) {
    int64_t n = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (std::fabs(samples[i]) > threshold || std::fabs(samples[i + 1]) > threshold) ++n;
    }
    return n;
}

inline float OfflineAudio::peak(const std::vector<float>& samples) {
    float p = 0.0f;
    for (const float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

inline void ReportLog::update(const std::shared_ptr<kq::media::Sound>& sound, int32_t status) {
    const bool finished = status == STOP && sound && sound->isFinished();
    {
        std::lock_guard guard(mutex_);
        statuses_.push_back(status);
        if (status == STOP) finished_.push_back(finished);
    }
    changed_.notify_all();
}

inline std::vector<int32_t> ReportLog::statuses() const {
    std::lock_guard guard(mutex_);
    return statuses_;
}

inline int32_t ReportLog::count(int32_t status) const {
    std::lock_guard guard(mutex_);
    return static_cast<int32_t>(std::count(statuses_.begin(), statuses_.end(), status));
}

inline std::vector<bool> ReportLog::finishedAtStop() const {
    std::lock_guard guard(mutex_);
    return finished_;
}

inline bool ReportLog::waitFor(int32_t status, int32_t n) const {
    std::unique_lock guard(mutex_);
    return changed_.wait_for(guard, std::chrono::seconds(20), [&] {
        return std::count(statuses_.begin(), statuses_.end(), status) >= n;
    });
}

}  // namespace kq::test
