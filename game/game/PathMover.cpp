#include "game/game/PathMover.h"

#include "engine/core/TimerAnimator.h"
#include "engine/vo/ZPoint.h"
#include "game/game/ClientEvent.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"

namespace game::vn::game {

namespace {

// The timer's task: forwards to the mover while it lives (the mover owns the timer, so a
// strong link back would be a cycle).
class MoverTask : public kq::core::Animated {
public:
    explicit MoverTask(std::weak_ptr<PathMover> m) : mover(std::move(m)) {}
    void animate(float rate) override {
        if (const auto m = mover.lock()) m->animate(rate);
    }
    void finish() override {
        if (const auto m = mover.lock()) m->finish();
    }

private:
    std::weak_ptr<PathMover> mover;
};

}  // namespace

PathMover::PathMover(const std::shared_ptr<vo::Client>& c, int32_t stepTime, int32_t animTime)
    : timer(std::make_shared<kq::core::TimerAnimator>(static_cast<float>(stepTime))), client(c), AnimTime(animTime) {
    // Not dropped from the client's task list between two walks.
    timer->setAutokill(false);
}

void PathMover::start(grid::CellListPtr p, std::shared_ptr<ClientEvent> ev) {
    if (timer->getTasks().size() == 0) {
        timer->addTask(std::make_shared<MoverTask>(std::static_pointer_cast<PathMover>(shared_from_this())));
    }
    path = std::move(p);
    event = std::move(ev);
    next();
    if (const auto c = client.lock()) c->addTask(timer);
}

void PathMover::next() {
    const auto c = client.lock();
    if (path && !path->empty() && c) {
        next_ = path->front();
        path->erase(path->begin());
        timer->reset();
        timer->start();
        c->setMoveState(next_);
        return;
    }
    stop();
    if (event) {
        // Taken first: the handler may start a new walk with a new closing event.
        const std::shared_ptr<ClientEvent> ev = std::move(event);
        event.reset();
        ev->fire();
    }
}

void PathMover::animate(float rate) {
    const auto c = client.lock();
    if (!c || !next_) return;
    const grid::Cell& p = c->cell();
    const float x = p.x + (next_->x - p.x) * rate;
    const float y = p.y + (next_->y - p.y) * rate;
    kq::vo::ZPoint at;
    c->project(x, y, at);
    c->move(at.x, at.y, at.z);
}

void PathMover::finish() {
    const auto c = client.lock();
    if (!c || !next_) return;
    c->setCell(*next_);
    next();
}

void PathMover::stop() {
    timer->stop();
    path.reset();
    next_.reset();
    if (const auto c = client.lock()) c->setMoveState(std::nullopt);
}

}  // namespace game::vn::game
