#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "game/grid/Cell.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"

namespace game::vn::vo {

// The tips boy of concert levels: a client-shaped walker, not a client of the club. When a
// client leaves tips at a tips-receiving service, the boy walks to the client's cell, books
// the tips into the score and the received tips, and walks on to the next pending target or
// back home.
class Tipsboy : public Client {
public:
    static constexpr int32_t EVENT = 3500;
    static constexpr int32_t EVENT_REACHED_TIPS = 3501;
    // His home cell on every level that has him.
    static constexpr float HOME_X = 16.0f;
    static constexpr float HOME_Y = 5.0f;

    // Where tips were left, and the tips bill with its sign.
    struct Target {
        grid::Cell cell;
        std::shared_ptr<Scene::BillPair> obj;
    };

    // Built like a client, then taken off the client list.
    Tipsboy();
    ~Tipsboy() override = default;

    // Made from the definition "tipsboy" with his home cell, and added to the scene; null
    // (logged) without the definition or when the home cell lies outside the floor.
    static std::shared_ptr<Tipsboy> spawn(const std::shared_ptr<Scene>& scene);

    // Appends a target; an idle boy sets off at once.
    virtual void addTarget(const grid::Cell& cell, const std::shared_ptr<Scene::BillPair>& obj);
    virtual void moveToTarget(const Target& target);
    // Takes the first pending target and walks to it.
    virtual void launchCollecting();
    virtual void moveToPlace();
    // His home; false (logged, nothing changes) when the cell lies outside the floor of the
    // scene he belongs to.
    virtual bool setPlace(const grid::Cell& cell);
    using Client::process;
    // EVENT_REACHED_TIPS and JOY_TICK.
    bool process(const std::shared_ptr<game::ClientEvent>& e) override;

    bool isMovingToTarget() const { return movingToTarget; }
    std::size_t pendingTargets() const { return targets.size(); }
    const grid::Cell& getPlace() const { return place; }
    static bool insideFloor(Scene& scene, const grid::Cell& cell);

protected:
    virtual void onReached();
    std::shared_ptr<Scene> ownScene() const;

    bool movingToTarget = false;
    std::deque<Target> targets;
    grid::Cell place{HOME_X, HOME_Y};
    std::optional<Target> current;
};

using TipsboyPtr = std::shared_ptr<Tipsboy>;

}  // namespace game::vn::vo
