#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geom/Rectangle.h"
#include "game/vo/Service.h"

namespace game::vn::srv {

// The entrance queue (level element "line"): every client waits here after spawning. Its
// service points in letter order are the places of the queue: the lowest letter is the head
// (nearest the club), the highest the tail, where spawned clients join. It moves its clients
// forward as places free up, charges the entrance fee when a client leaves it for the club,
// and adjusts the joy of the clients still waiting.
class Line : public vo::Service {
public:
    static constexpr int32_t EVENT = 20000;
    // A client reached a new place in the queue.
    static constexpr int32_t EVENT_UPDATE_STATS = 20001;

    Line();
    ~Line() override = default;

    // The service's init, then the head point.
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    // The entrance joy bonus from the club sign and the woofer.
    void addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) override;
    // The tail point when it holds no client, else null: spawned clients join at the tail.
    std::shared_ptr<vo::ServicePoint> getFreePoint() const override;
    // The service's assign; an accepted client's joy rises by the entrance bonus.
    bool assign(const std::shared_ptr<vo::Client>& client) override;
    // Clicking the queue does nothing.
    bool activate() override;
    // Mouse events go to the clients' balloons only.
    bool dispatch(const std::shared_ptr<kq::event::Event>& e) override;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    bool process(const std::shared_ptr<game::ClientEvent>& e) override;
    using vo::Service::process;
    // Moves the clients forward, then the list's update, then lays out the balloons.
    void update(int64_t dt) override;
    // Every waiting client's balloon where it can be read and clicked: from the head back,
    // each in the lowest of BALLOON_ROWS rows, level on the screen from the head's balloon
    // up, beside its guest or half a balloon aside, where it covers neither a balloon laid
    // out before it, the club sign's face (what of its picture rises above the lowest row)
    // nor a pane wishes are picked from (the scene's wishPanes) and stays on the screen, else
    // just above that face; one without such a place, and
    // every one after the first BALLOONS_SHOWN, is hidden until it has one. The head's always
    // shows. A balloon shown stays where it stands while its guest stands and it has room
    // there; only the others look for a place, off those and off the floor's balloons that
    // stay (Scene::heldBalloons).
    void layoutBalloons();

    static constexpr int32_t BALLOON_ROWS = 3;
    // The head's and the next ones': more would crowd the floor around the queue.
    static constexpr int32_t BALLOONS_SHOWN = 6;
    // Pixels between two balloons one above the other.
    static constexpr int32_t BALLOON_GAP = 4;
    // The joy of the clients still waiting, then the entrance fee.
    void releaseServiceCallback(const std::shared_ptr<vo::Client>& client) override;

    // Seats a starting client directly, filling the queue from its head; false when full.
    virtual bool assinClientAtStartLevel(const std::shared_ptr<vo::Client>& client);
    // The end of the level time: every waiting client goes home without paying. Answers how
    // many were sent.
    virtual int32_t releaseAllClients();

    float getAddJoy() const { return addJoy; }
    const std::shared_ptr<vo::ServicePoint>& getFirstPoint() const { return firstPoint; }

protected:
    void playSound(const std::string& name);
    std::shared_ptr<vo::Scene> findScene();

    std::shared_ptr<vo::ServicePoint> firstPoint;
    float addJoy = 0.0f;
    // The club sign and the strips its picture draws, from its origin cell's centre.
    std::weak_ptr<vo::Service> sign;
    std::vector<kq::geom::Rectangle> signStrips;
};

using LinePtr = std::shared_ptr<Line>;

}  // namespace game::vn::srv
