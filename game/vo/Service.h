#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/geom/Point.h"
#include "engine/geom/Polygon.h"
#include "engine/ivo/VListButton.h"
#include "engine/util/SortedVector.h"
#include "engine/vo/ZPoint.h"
#include "game/grid/Cell.h"
#include "game/vo/ServicePoint.h"

namespace kq::core {
class Render;
}
namespace kq::engine {
class DataRes;
}
namespace game::vn::grid {
class SubGrid;
}
namespace game::vn::game {
class ClientEvent;
}
namespace game::vn::srv {
class DataNeeds;
}

namespace game::vn::vo {

class Client;
class Scene;

// A piece of club furniture that serves clients: a clickable list placed on the floor by its
// footprint, with lettered service points where clients stand while they are served. The
// base holds what every kind shares: the level-file attributes, the upgrade level and the
// three pictures ("A" idle, "B" serving with a point free, "C" full, each the reference
// definition name-level-letter), booking a point and sending the client there, the timed
// service and its outcome, the aiming highlight and the redrawing of clients in front of
// the furniture. Kinds override the callbacks; decor pieces never serve.
class Service : public kq::ivo::VListButton {
public:
    // Projects the footprint offset (column, row) as the scene projects cells, relative to the
    // projected origin: the scene already placed the service at its projected cell, so the
    // floor's translation must not count a second time (offset (0, 0) stays at the service).
    static void project(float column, float row, kq::vo::ZPoint& out);
    // The names of the pieces that only decorate.
    static constexpr std::array<std::string_view, 9> decor{
        "line", "xobject", "xobject1", "xobject2", "clubsign", "woofer", "woofer-s", "woofer-right", "woofer-s-right"};
    static constexpr int32_t EVENT = 0;
    // Highlight colours: full, free, and the debug crosses of free and taken points.
    static constexpr uint32_t COLOR_FULL = 0x55FF0000u;
    static constexpr uint32_t COLOR_FREE = 0x5500FF00u;
    static constexpr uint32_t COLOR_POINT_FREE = 0xFF00FF00u;
    static constexpr uint32_t COLOR_POINT_TAKEN = 0xFF0000FFu;

    static bool isDecor(std::string_view name);
    // Debug crosses over the service points (off in play).
    static void setDebugDraw(bool on) { debugDraw_ = on; }

    Service();
    ~Service() override = default;

    // Called once when the service joins the scene; nothing here.
    virtual void addServiceToSceneCallback(const std::shared_ptr<Scene>& scene);
    // Books the first free point for the client and sends it walking there; false (and
    // nothing changes) when canAssign refuses.
    virtual bool assign(const std::shared_ptr<Client>& client);
    // The client is not already this service's client and a point is free.
    virtual bool canAssign(const std::shared_ptr<Client>& client);
    // The footprint origin on the floor.
    virtual const grid::Cell& cell() const;
    // A cross over each point's cell (green free, blue taken).
    virtual void drawDebug(kq::core::Render& render, int x, int y);
    virtual void drawLine(kq::core::Render& render, int x, int y, const kq::vo::ZPoint& a, const kq::vo::ZPoint& b);
    // The first part of the picture and pose names; the name here.
    virtual std::string getAnimationName() const;
    // What the kind reads of the data at `level`, whose definition is `definition`, beyond the
    // footprint and the pictures every service has: the data check asks the data for it.
    virtual srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const;
    virtual float getCost() const;
    virtual std::shared_ptr<ServicePoint> getFreePoint() const;
    virtual float getJoy() const;
    virtual int32_t getLevel() const;
    virtual const std::string& getName() const;
    virtual int32_t getNumOfFreePoints() const;
    virtual int32_t getNumOfSrvPoints() const;
    virtual std::shared_ptr<ServicePoint> getPoint(const Client* client) const;
    std::shared_ptr<ServicePoint> getPoint(const std::shared_ptr<Client>& client) const {
        return getPoint(client.get());
    }
    virtual kq::util::SortedVector<ServicePoint>& getPoints();
    virtual float getServiceTime() const;
    // Applies the reference definition `ref` once (nothing when it is the current one); the
    // scene then re-stamps the footprint. A missing definition changes only the name kept.
    virtual void init(const std::string& ref);
    virtual bool isDecor() const;
    // No client is a child; a count outside 0..points throws kq::core::Exception.
    virtual bool isFree() const;
    virtual bool isReceivingTips() const;
    virtual const std::string& name() const;
    // ARRIVED, SERVED and NOT_SERVED; false for other ids.
    virtual bool process(const std::shared_ptr<game::ClientEvent>& e);
    // The client leaves, when this is its service.
    virtual bool release(const std::shared_ptr<Client>& client);
    // The drawing-state release of the node stays available.
    using kq::ivo::VListButton::release;
    // Called when a client leaves; nothing here.
    virtual void releaseServiceCallback(const std::shared_ptr<Client>& client);
    // The nearest ancestor that is the scene, or null.
    virtual std::shared_ptr<Scene> scene() const;
    // Applies getAnimationName()-level-state.
    virtual void setAnimation(const std::string& state);
    // The client arrived at its point: it takes its pose there, becomes a child and the
    // SERVED event is scheduled after the service time.
    virtual void startServing(const std::shared_ptr<Client>& client);
    // Books the outcome of one service on the client.
    virtual void stopServing(const std::shared_ptr<Client>& client, bool served);

    // The footprint (null until the attributes gave one).
    const std::shared_ptr<grid::SubGrid>& getSubGrid() const { return go; }
    // The reference name applied last (the current picture), or nothing.
    const std::optional<std::string>& getAnimationID() const { return anmid; }
    const kq::geom::Point& getBalloonPos() const { return balloonPos; }
    // What the picture really draws, as its definition's "pic.extent" gives it: the first
    // strip's left edge and the strips' width, then each strip's top and bottom, px from the
    // origin cell's centre. Empty when the definition has none.
    const std::string& pictureExtent() const { return pictureExtent_; }
    int32_t getClientCount() const { return client_count; }

    using kq::ivo::VListButton::init;
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    // Placed by grid offset: the object's (x, y) are a cell offset, projected as the scene
    // projects cells; a grid object keeps its own depth on top.
    bool add(const kq::vo::VObjectPtr& vo) override;
    bool remove(const kq::vo::VObjectPtr& vo) override;
    void draw(kq::core::Render& render, int x, int y) override;
    // The aiming highlight (2) only while the scene has a focused client or the desk a
    // picked present.
    bool setState(int32_t s) override;
    using kq::ivo::VListButton::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    // NAME[x=..,y=..,z=..,w=..,h=..]
    std::string toString() const override;

    // The aiming outline of the footprint (state 2 only; red while full, else green), with
    // the service's origin at (x, y) of the render. draw() uses it; a holder that draws the
    // service's parts itself (the scene) can call it too.
    virtual void drawOutline(kq::core::Render& render, int x, int y);
    // Every client standing at a point with an overlap polygon, drawn again inside the
    // polygon, with the service's origin at (x, y).
    virtual void drawOverZ(kq::core::Render& render, int x, int y);

protected:

    std::string name_ = "service";
    std::shared_ptr<grid::SubGrid> go;
    float srvTime = 1.0f;
    int32_t srvCost = 1;
    float srvJoy = 0.1f;
    int32_t client_count = 0;
    kq::geom::Polygon spol;
    kq::vo::ZPoint ga;
    kq::vo::ZPoint gb;
    kq::geom::Point balloonPos;
    std::string pictureExtent_;
    int32_t level = -1;
    std::shared_ptr<kq::engine::DataRes> res;
    std::optional<std::string> anmid;
    std::unordered_map<std::string, kq::core::ObjectPtr> animations;
    bool receivingTips = false;
    bool isDecor_ = false;
    // The pointer state after the highlight cap (what the outline follows).
    int32_t shownState_ = 0;

private:
    static bool debugDraw_;
};

using ServicePtr = std::shared_ptr<Service>;

}  // namespace game::vn::vo
