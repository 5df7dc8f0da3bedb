#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/engine/DataRes.h"

namespace kq::engine {

// A screen's sound player: it plays the screen's sound effects and its music tracks through
// the screen's resource scope. The desktop audio back end installs one player at start-up;
// that installed player makes every screen's own player (getPlayer). A player whose owner
// closes stops its music and lets its effects play out.
//
// Only the operations the screen base drives are declared here; the sound list, the track
// list and the volume and mute settings belong to the same type and come with the audio
// back end.
class AudioPlayer : public core::Object {
public:
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    ~AudioPlayer() override = default;

    // A new player that finds its sounds through `res` (the installed player's factory).
    virtual std::shared_ptr<AudioPlayer> getPlayer(const DataResPtr& res) = 0;

    // Starts the music: the first (or next) track plays.
    virtual void start() = 0;
    // stop(false, true): the music stops, sound effects play out.
    virtual void stop() = 0;
    // Not started any more; with `sounds` every sound of this player stops, with `tracks` the
    // current track stops.
    virtual void stop(bool sounds, bool tracks) = 0;
    // Pauses, and resumes, every sound of this player.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // True when not started or paused.
    virtual bool paused() const = 0;
    // True when nothing of this player is left to play (no sound, no track name).
    virtual bool finished() const = 0;
    // Called once per frame by the owner.
    virtual void update() = 0;
    // The same as stop().
    virtual void close() = 0;
    // Releases the player's scope; the player plays nothing afterwards.
    virtual void destroy() = 0;
    // The owner (normally the screen) that receives the sounds' completion events; held
    // weakly, the owner holds the player.
    virtual void setParent(const core::ObjectPtr& parent) = 0;

    // The installed player (null until Init).
    static void Init(std::shared_ptr<AudioPlayer> player);
    static void Reset();
    static std::shared_ptr<AudioPlayer> getInstance();
    // The installed player's getPlayer(res); without one, the warning
    // "AudioPlayer not initialized" and null (the screen then runs silent).
    static std::shared_ptr<AudioPlayer> createPlayer(const DataResPtr& res);

protected:
    AudioPlayer() = default;
};

using AudioPlayerPtr = std::shared_ptr<AudioPlayer>;

}  // namespace kq::engine
