#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"
#include "engine/util/Random.h"
#include "engine/vo/VOList.h"
#include "engine/vo/effect/Effect.h"
#include "game/grid/Cell.h"

namespace kq::core {
class TimerAnimator;
}
namespace kq::engine {
class DataRes;
}
namespace kq::vo {
class VOAnimation;
}
namespace game::vn::game {
class ClientEvent;
class PathMover;
}  // namespace game::vn::game

namespace game::vn::vo {

class Service;

// One visitor of the club: a list showing the client's walk or pose animation and, above it,
// its wish balloon. It waits with a wish, walks where the player sends it, is served, and at
// last wishes to pay. Its joy (-1..1) falls while it waits and rises or falls with the
// service it gets; joy and the template's tips rate decide its tips and its price.
//
// Every living client is listed in the process-wide client list (Clients) from construction
// until deleteVO (or its destruction); the list does not own the clients.
class Client : public kq::vo::VOList {
public:
    static constexpr float JOY_STEP = 0.2f;
    // The level's list of wishable services is read up to this many names.
    static constexpr int32_t MAX_SERVICES = 256;
    // Error texts of contradictory level parameters.
    static constexpr const char* ERROR_MIN_SERVICES = "min.client.service.count > number of services on the scene";
    static constexpr const char* ERROR_MIN_MAX = "min.client.service.count > max.client.service.count";

    // One candidate of the random wish: its weight and service.
    class Chunk {
    public:
        float w = 1.0f;
        std::shared_ptr<Service> s;
        std::weak_ptr<Client> owner;

        Chunk(float weight, std::shared_ptr<Service> service, std::weak_ptr<Client> client)
            : w(weight), s(std::move(service)), owner(std::move(client)) {}
        // w = clamp(w + d, 0, 1).
        void incW(float d);
    };

    // Stops the joy particles at its end: they emit no more, and the effect is finished.
    class ParticleStopper : public kq::vo::effect::Effect {
    public:
        explicit ParticleStopper(const Target& particles) : Effect(particles) {}
        void animate(float rate) override;
        void finish() override;
    };

    // The living clients, in order of construction (a snapshot).
    static std::vector<std::shared_ptr<Client>> GetClients();
    static int32_t CountClients();
    // Empties the list (the clients themselves live on).
    static void Clear();
    // Takes one client off the list (a cashier is built like a client but is none).
    static bool Unlist(const Client* client);
    // Direction of a step to walk animation: dx > 0 "RU", dx < 0 "LD"; dx = 0: dy > 0 "LU",
    // dy < 0 "RD", else "W".
    static std::string getMoveState(float dx, float dy);

    Client();
    ~Client() override;

    // The template attributes, the patience timer, the walker and the wish count (see the
    // level parameters "services", "min.client.service.count", "max.client.service.count").
    // Contradictory counts throw kq::core::Exception with one of the error texts above.
    using kq::vo::VOList::init;
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;

    virtual void animateBalloon();
    virtual void animateJoyIncrement(int64_t ms);
    virtual void assignToServiceCallback(const std::shared_ptr<Service>& service);
    virtual const grid::Cell& cell() const;
    // The current animation when it is a frame animation, else the first one inside it.
    virtual std::shared_ptr<kq::vo::VOAnimation> getAnimation();
    virtual const kq::vo::VObjectPtr& getBaloon() const;
    virtual bool getLoathPay() const;
    virtual const kq::vo::VObjectPtr& getOverZVO() const;
    virtual const std::string& getPrevWill() const;
    // The parent when it is a service, else null.
    virtual std::shared_ptr<Service> getService() const;
    // The current wish: a service name, "pay", or empty (none).
    virtual const std::string& getWill() const;
    virtual void hideBaloon();
    // A crowded balloon (one that has no free room beside the others, as in a long queue)
    // is hidden until it has room again; a balloon the client itself hides stays hidden.
    void setBalloonCrowded(bool crowded);
    bool isBalloonCrowded() const { return balloonCrowded; }
    // How far the floor moved the balloon off its place to keep it clear of the others; the
    // place itself (setBaloonPos) stays the service's.
    void setBalloonNudge(const kq::geom::Point& d);
    const kq::geom::Point& getBalloonNudge() const { return balloonNudge; }
    // Which layout placed the balloon: the queue's rows or the floor's.
    enum class BalloonLayout { none, queue, floor };
    // The layout `by` placed the balloon `offset` off its own place, which stands at `own` on
    // the screen.
    void holdBalloon(BalloonLayout by, const kq::geom::Point& own, const kq::geom::Point& offset);
    // The offset the layout `by` gave the balloon, while it holds there: the same balloon shows,
    // the guest stands and the balloon's own place is still `own`. A player who saw the balloon
    // there clicks there a moment later; one that moved would send the click to another guest.
    std::optional<kq::geom::Point> balloonHeld(BalloonLayout by, const kq::geom::Point& own) const;
    // The next draw leaves the balloon out: the floor draws it above everything, later.
    void leaveBalloonOut() { balloonOut = true; }
    // The balloon's rectangle on the screen, leaving out the flash of a click (which widens
    // it for a moment): what the floor keeps clear of the other balloons.
    kq::geom::Rectangle balloonRect();
    void draw(kq::core::Render& render, int x, int y) override;
    virtual void incJoy(float d);
    // n joy steps.
    virtual void incJoy(int32_t n);
    virtual bool isMoving() const;
    virtual float joy() const;
    // The object of definition `ref`, its text `text` in font `font` ("system": the system
    // font), rises and fades over 1000 ms after `delay` ms, then goes.
    virtual void launchSign(const std::string& ref, const std::string& font, const std::string& text, int64_t delay);
    // The same with the text put into the sign's part named `textPart`.
    virtual void launchSignText(const std::string& ref, const std::string& textPart, const std::string& text,
                                int64_t delay);
    // Placing the client on the screen (the position forms of the node) stays available.
    using kq::vo::VOList::move;
    virtual void move(grid::CellListPtr path);
    virtual void move(grid::CellListPtr path, std::shared_ptr<game::ClientEvent> ev);
    virtual const std::string& name() const;
    // The next wish: a random service while wishes remain, else "pay".
    virtual std::string nextService();
    using kq::vo::VOList::process;
    // JOY_TICK; false for other ids.
    virtual bool process(const std::shared_ptr<game::ClientEvent>& e);
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    virtual void releaseService();
    virtual void resumeJoyTicker();
    virtual void setAnimation(const std::string& state);
    virtual void setBaloonPos(const std::optional<kq::geom::Point>& pos);
    virtual void setCell(float x, float y);
    // Projects a cell where this client stands: a cell of the floor, or a cell offset of the
    // service it is a part of (placed relative to that service).
    void project(float x, float y, kq::vo::ZPoint& out) const;
    virtual void setCell(const grid::Cell& c);
    virtual void setCell(const kq::geom::Point& p);
    // Moves the cell only; the client stays where it is drawn (a service places it itself).
    virtual void putCell(float x, float y);
    virtual void setJoy(float v);
    virtual void setLoathPay(bool b);
    // The walk animation for a step to `next` (standing when null).
    virtual void setMoveState(const std::optional<grid::Cell>& next);
    virtual void setName(const std::string& n);
    virtual void setNotServed(float dJoy);
    virtual void setServed(int32_t cost, float dJoy);
    // showBaloon("baloon").
    virtual void showBaloon();
    // A new balloon of the definition `ref` (empty: the balloon goes) with the next wish.
    virtual void showBaloon(const std::string& ref);
    virtual void startServed(const std::string& state);
    virtual void startWaiting();
    virtual void stopJoyTicker();
    virtual void stopMoving();
    virtual void stopWaiting();
    virtual void updateBaloonPos();

    // A random service name of the level, weighted against the wishes of other clients.
    std::string getRandomService();
    // Removes every occurrence; answers whether there was one.
    static bool removeElementFromArray(std::vector<std::string>& array, const std::string& name);
    static void swap(std::vector<Chunk>& list, int32_t i, int32_t j);

    // Takes the client off the client list, disables it and clears its parent.
    bool deleteVO() override;
    void update(int64_t dt) override;

    // Read access for the scene, the services and tests.
    int32_t getLocalTips() const { return localTips; }
    void setLocalTips(int32_t t) { localTips = t; }
    int32_t getTotalCost() const { return totalCost; }
    int32_t getTotalTips() const { return totalTips; }
    float getTips() const { return tips; }
    float getPatience() const { return patience; }
    int32_t getSrvCount() const { return srvCount; }
    const std::vector<std::string>& getServices() const { return services; }
    const std::string& getAnimationID() const { return anmid; }
    const std::string& getBaloonID() const { return baloonID; }
    const kq::vo::VObjectPtr& getAnimationObject() const { return avo; }
    const std::shared_ptr<kq::core::TimerAnimator>& getJoyTicker() const { return joyTicker; }
    const std::shared_ptr<game::PathMover>& getMover() const { return mover; }
    const std::shared_ptr<kq::engine::DataRes>& getRes() const { return res; }
    bool isAnimatingJoy() const { return animate_joy; }
    kq::util::Random& random() { return rnd; }

protected:
    // The object of reference definition `ref` (looked up upper-cased in the scope), made by
    // its "class"; null (logged) when missing.
    kq::vo::VObjectPtr createRef(const std::string& ref);

    grid::Cell p;
    std::string name_ = "client";
    std::shared_ptr<kq::engine::DataRes> res;
    float tips = 0.1f;
    float joy_ = 0.0f;
    float patience = 1.0f;
    int32_t localTips = 0;
    int32_t totalCost = 0;
    int32_t totalTips = 0;
    int32_t srvTips = 0;
    std::vector<std::string> services;
    std::shared_ptr<kq::core::TimerAnimator> joyTicker;
    std::string baloonID;
    kq::vo::VObjectPtr balloon;
    int64_t tick_acc = 0;
    int64_t tick_dt = 0;
    kq::vo::VObjectPtr prt;
    std::string will;
    std::string prev_will;
    kq::vo::VObjectPtr avo;
    std::string anmid;
    kq::vo::VObjectPtr overz;
    std::optional<kq::geom::Point> balloonPos;
    std::shared_ptr<game::PathMover> mover;
    kq::util::Random rnd;
    int32_t srvCount = 0;
    bool animate_joy = false;
    bool loath_pay = false;
    // Hidden for want of room, to be shown again when there is room.
    bool balloonCrowded = false;
    kq::geom::Point balloonNudge;
    bool balloonOut = false;
    // The flash of the last click on the balloon, and the balloon's rectangle from its place
    // while no flash widened it.
    std::weak_ptr<kq::vo::VObject> balloonFlash;
    kq::geom::Rectangle balloonBox;
    // Where a layout last placed the balloon: see holdBalloon.
    BalloonLayout heldBy = BalloonLayout::none;
    std::weak_ptr<kq::vo::VObject> heldBalloon;
    kq::geom::Point heldOwn;
    kq::geom::Point heldOffset;
    // Template values kept for a second init.
    int32_t time_ = 4000;
    int32_t cols_ = 10;
    int32_t moveTime_ = 1000;
};

using ClientPtr = std::shared_ptr<Client>;

}  // namespace game::vn::vo
