#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Animated.h"
#include "engine/core/Object.h"
#include "game/grid/Cell.h"

namespace kq::core {
class TimerAnimator;
}

namespace game::vn::vo {
class Client;
}

namespace game::vn::game {

class ClientEvent;

// Walks a client along a path, one cell per step: each step is a timer of the step time
// whose rate places the client between its cell and the next one; at the end of the path
// the closing event fires. The mover chooses the client's walk animation for each step.
//
// The client owns its mover and the mover's timer; the mover keeps only a back-link to the
// client, and the timer reaches the mover through a weak link, so nothing forms a cycle.
class PathMover : public kq::core::Object, public kq::core::Animated {
public:
    // The timer gets the step time (ms) as its length and the mover as its only task;
    // animTime is the frame time (ms) handed to the walk animation.
    PathMover(const std::shared_ptr<vo::Client>& c, int32_t stepTime, int32_t animTime);
    ~PathMover() override = default;

    // Takes the path (null: nothing to walk) and the closing event (may be null), starts the
    // first step and adds the timer to the client's task list.
    virtual void start(grid::CellListPtr path, std::shared_ptr<ClientEvent> ev);
    // The next step, or the end of the walk: stop() and the closing event fires.
    virtual void next();
    void animate(float rate) override;
    // The step is done: the client stands on the step's cell; then next().
    void finish() override;
    // Stops the timer and the walk; the client's walk state goes back to standing. The
    // closing event does not fire.
    virtual void stop();
    virtual bool isMoving() const { return path != nullptr; }
    // The frame time of the walk animation.
    virtual int32_t getStepTime() const { return AnimTime; }

    const std::shared_ptr<kq::core::TimerAnimator>& getTimer() const { return timer; }
    // The cell the current step walks to; nothing when not moving.
    const std::optional<grid::Cell>& getNext() const { return next_; }
    const grid::CellListPtr& getPath() const { return path; }

protected:
    grid::CellListPtr path;
    std::optional<grid::Cell> next_;
    std::shared_ptr<kq::core::TimerAnimator> timer;
    std::weak_ptr<vo::Client> client;
    std::shared_ptr<ClientEvent> event;
    int32_t AnimTime = 0;
};

using PathMoverPtr = std::shared_ptr<PathMover>;

}  // namespace game::vn::game
