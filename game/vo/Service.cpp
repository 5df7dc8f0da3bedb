// The upgrade screen's header names the shell's game::screen, which the club's own
// game::vn::game namespace would hide: it comes first.
#include "game/screen/Upgrade.h"
#include "game/vo/Service.h"

#include <string>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/Storage.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/grid/GridObject.h"
#include "game/grid/SubGrid.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/DataNeeds.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"

namespace game::vn::vo {

namespace {

using kq::util::Numbers;
using game::ClientEvent;

const grid::Cell& noCell() {
    // Static because cell() returns a reference, which must outlive the call when there is no
    // grid.
    static const grid::Cell origin(0.0f, 0.0f);
    return origin;
}

}  // namespace

bool Service::debugDraw_ = false;

bool Service::isDecor(std::string_view n) {
    for (const std::string_view d : decor) {
        if (d == n) return true;
    }
    return false;
}

Service::Service() = default;

void Service::addServiceToSceneCallback(const std::shared_ptr<Scene>&) {}

bool Service::canAssign(const std::shared_ptr<Client>& client) {
    // A client who already has a point here is refused, so nobody can take two places in one
    // service.
    if (!client || getPoint(client.get())) return false;
    return getFreePoint() != nullptr;
}

bool Service::assign(const std::shared_ptr<Client>& client) {
    // Assigning only books a point and starts the walk. Serving begins when the ARRIVED event sent
    // at the end of the walk reaches process, which calls startServing.
    if (!canAssign(client)) return false;
    const std::shared_ptr<ServicePoint> p = getFreePoint();
    client->hideBaloon();
    client->stopMoving();
    client->stopWaiting();
    client->releaseService();

    // A point's coordinates count from the service's own cell: a service at (10, 4) with a point
    // at (1, 2) sends the client to (11, 6).
    const grid::Cell target = cell().translated(*p);
    grid::CellListPtr path;
    if (const auto sc = scene()) path = sc->getPath(client->cell(), target);
    // The point is booked before the walk starts: a client already standing in front of it
    // arrives at once, and its arrival must find the point.
    p->setClient(client);
    const auto self = std::static_pointer_cast<Service>(shared_from_this());
    client->move(path, std::make_shared<ClientEvent>(client, self, ClientEvent::ARRIVED));
    if (!getFreePoint()) setAnimation("C");
    client->setBaloonPos(balloonPos);
    client->assignToServiceCallback(self);

    // The trophy for five clients at once is only reachable with a large present pane.
    const int32_t occupied = getNumOfSrvPoints() - getNumOfFreePoints();
    // Booked points count here, so clients still on their way are included. With 8 points and 3
    // free, 5 are occupied and the test passes. The figure must still be zero, so it is raised
    // just once; a stored level that is absent or no number gives nothing.
    if (occupied > 4 && stats::StatsManager::getValue("stats", "present") <= 0.0f) {
        const auto pane = kq::engine::Storage::get("upgrades", "present-pane");
        const auto paneLevel = pane ? kq::util::StringUtil::tryParseInt(*pane) : std::nullopt;
        if (paneLevel && *paneLevel >= 4) stats::StatsManager::inc("stats", "present", 1.0f);
    }
    return true;
}

const grid::Cell& Service::cell() const { return go ? go->cell() : noCell(); }

void Service::drawDebug(kq::core::Render& render, int x, int y) {
    if (!go) return;
    for (int32_t i = 0; i < go->getPoints().size(); ++i) {
        const auto p = go->getPoints().get(i);
        if (!p) continue;
        // Each point shows as a cross, the two diagonals of its cell, in a colour that tells free
        // from taken.
        render.setColor(p->isFree() ? COLOR_POINT_FREE : COLOR_POINT_TAKEN);
        project(p->x, p->y, ga);
        project(p->x + 1.0f, p->y + 1.0f, gb);
        drawLine(render, x, y, ga, gb);
        project(p->x + 1.0f, p->y, ga);
        project(p->x, p->y + 1.0f, gb);
        drawLine(render, x, y, ga, gb);
    }
}

void Service::drawLine(kq::core::Render& render, int x, int y, const kq::vo::ZPoint& a, const kq::vo::ZPoint& b) {
    render.drawLine(Numbers::wrapAdd(a.x, x), Numbers::wrapAdd(a.y, y), Numbers::wrapAdd(b.x, x),
                    Numbers::wrapAdd(b.y, y));
}

std::string Service::getAnimationName() const { return name_; }

srv::DataNeeds Service::dataNeeds(int32_t, const kq::xml::Attributes&) const { return {}; }

float Service::getCost() const { return static_cast<float>(srvCost); }

std::shared_ptr<ServicePoint> Service::getFreePoint() const { return go ? go->getFreePoint() : nullptr; }

float Service::getJoy() const { return srvJoy; }

int32_t Service::getLevel() const { return level; }

const std::string& Service::getName() const { return name_; }

int32_t Service::getNumOfFreePoints() const {
    if (!go) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < go->getPoints().size(); ++i) {
        const auto p = go->getPoints().get(i);
        if (p && p->isFree()) ++n;
    }
    return n;
}

int32_t Service::getNumOfSrvPoints() const { return go ? go->getPoints().size() : 0; }

std::shared_ptr<ServicePoint> Service::getPoint(const Client* client) const {
    // A null client must be turned away here: a free point holds no client either, and would match
    // it.
    if (!go || client == nullptr) return nullptr;
    for (int32_t i = 0; i < go->getPoints().size(); ++i) {
        const auto p = go->getPoints().get(i);
        if (p && p->getClient().get() == client) return p;
    }
    return nullptr;
}

kq::util::SortedVector<ServicePoint>& Service::getPoints() {
    // The result is a reference, so an empty grid is made when there is none yet; a later init
    // fills that same grid.
    if (!go) go = std::make_shared<grid::SubGrid>();
    return go->getPoints();
}

float Service::getServiceTime() const { return srvTime; }

void Service::init(const std::string& ref) {
    // Asking again for the look already shown costs nothing and does not reload the definition.
    if (anmid && *anmid == ref) return;
    // Noted before the definition is applied, because the init called below starts the first look
    // only while this is unset; noting it later would make the two call each other without end. It
    // stays noted even if the definition is missing, and drawOutline reads it.
    anmid = ref;
    const auto record = res ? res->getRefData(ref) : nullptr;
    if (!record) return;
    init(*record, res);
    // The new definition may have changed the grid, so the scene is told, provided the service
    // hangs directly in it.
    if (const auto sc = scene(); sc && hasParent(sc.get()) && go) sc->updateGrid(*go);
}

bool Service::isDecor() const { return isDecor_; }

bool Service::isFree() const {
    // The count covers clients added as children, not booked points, so a service whose only
    // client is still walking up counts as free. A value out of range means add and remove no
    // longer balance.
    if (client_count < 0 || client_count > getNumOfSrvPoints()) {
        throw kq::core::Exception("Invalid number of clients in service");
    }
    return client_count == 0;
}

bool Service::isReceivingTips() const { return receivingTips; }

const std::string& Service::name() const { return name_; }

bool Service::process(const std::shared_ptr<ClientEvent>& e) {
    if (!e) return false;
    const int32_t id = e->getID();
    if (id != ClientEvent::ARRIVED && id != ClientEvent::SERVED && id != ClientEvent::NOT_SERVED) return false;
    const kq::core::ObjectPtr source = e->getSource();
    // A delayed event for a client that is gone has nothing left to do.
    if (!source) return true;
    const auto client = std::dynamic_pointer_cast<Client>(source);
    if (!client) {
        kq::core::Log::error(this, "client event " + std::to_string(id) + " from " + source->toString() +
                                       ", which is no client");
        return false;
    }
    if (id == ClientEvent::ARRIVED) {
        startServing(client);
        return true;
    }
    // A timer may end after the client has moved on; only a client still standing in this service
    // gets the outcome. A swap is looked for afterwards, because the outcome may have changed what
    // the client wants.
    if (client->hasParent(this)) {
        stopServing(client, id == ClientEvent::SERVED);
        if (const auto sc = scene()) sc->checkClientForSwaps(client);
    }
    return true;
}

bool Service::release(const std::shared_ptr<Client>& client) {
    // Refuses a client whose current service is another one, so a late call cannot pull the client
    // out of there.
    if (!client || client->getService().get() != this) return false;
    client->releaseService();
    return true;
}

void Service::releaseServiceCallback(const std::shared_ptr<Client>&) {}

std::shared_ptr<Scene> Service::scene() const {
    // Climbs from parent to parent, starting above this service. The result is null when the chain
    // ends before a scene, as for a service not yet added, so callers test it.
    for (kq::core::ObjectPtr o = getParent(); o;) {
        if (auto sc = std::dynamic_pointer_cast<Scene>(o)) return sc;
        const auto* vo = dynamic_cast<const kq::vo::VObject*>(o.get());
        o = vo != nullptr ? vo->getParent() : nullptr;
    }
    return nullptr;
}

void Service::setAnimation(const std::string& state) {
    // Name, level and state form the key: "bar" at level 2 with state "B" asks for "bar-2-B".
    init(getAnimationName() + "-" + std::to_string(level) + "-" + state);
}

void Service::startServing(const std::shared_ptr<Client>& client) {
    const std::shared_ptr<ServicePoint> sp = getPoint(client.get());
    if (!sp) {
        kq::core::Log::error(this, "client " + client->name() + " arrived without a point booked here");
        return;
    }
    client->startServed(getAnimationName() + "-" + sp->getState());
    // The position is given in floor cells, because add turns it into pixels; moving the client
    // after add would put it a few pixels from the corner. putCell keeps the exact point, which
    // the whole numbers here may lose.
    client->move(Numbers::toInt(sp->x), Numbers::toInt(sp->y));
    client->putCell(sp->x, sp->y);
    add(client);
    // add works out the depth from the place on the floor, and the point's own offset goes on top.
    // Sorting has to follow, as draw goes through the children in list order.
    client->incZ(sp->getDZ());
    sort();
    const auto self = std::static_pointer_cast<Service>(shared_from_this());
    // The service time is in seconds and the schedule in milliseconds: 2.5 becomes 2500. The event
    // returns through process to stopServing.
    schedule(Numbers::toLong(srvTime * 1000.0f), std::make_shared<ClientEvent>(client, self, ClientEvent::SERVED));
    // "B" is the look with clients and room left, "C" the full one.
    setAnimation(getFreePoint() ? "B" : "C");
}

void Service::stopServing(const std::shared_ptr<Client>& client, bool served) {
    if (!client) return;
    if (!served) {
        client->setNotServed(0.0f);
        return;
    }
    const std::string& will = client->getWill();
    // A client who wants to pay gets no result from any service, neither cost nor joy.
    if (will == "pay") return;
    if (will == name()) {
        // The wished service charges its cost and gives a fifth of its joy: service.joy 1.5 adds
        // 0.3. The queue is neutral, and any other service costs nothing but takes 0.2 of joy.
        client->setServed(srvCost, srvJoy * 0.2f);
    } else if (name() == "line") {
        client->setServed(0, 0.0f);
    } else {
        client->setServed(0, -0.2f);
    }
}

void Service::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    if (scope) res = scope;
    kq::ivo::VListButton::init(a, scope);
    // An existing grid is updated in place, so a pointer to it held elsewhere stays good when the
    // look changes.
    if (go) {
        go->init(a);
    } else {
        go = std::make_shared<grid::SubGrid>(x, y, a);
    }
    name_ = a.get("name", name_);
    isDecor_ = isDecor(name_);
    srvTime = a.get("service.time", srvTime);
    srvJoy = a.get("service.joy", srvJoy);
    srvCost = a.get("service.cost", srvCost);
    receivingTips = a.get("receiving.tips", receivingTips);
    // -1 means no level yet. The bought upgrade is taken first and a "level" attribute overrides
    // it: upgrade 2 with level 3 gives 3. Once set, the level is not touched by the definitions of
    // later looks.
    if (level == -1) {
        level = screen::Upgrade::getCurrentUpgrade(name_);
        level = a.get("level", level);
    }
    // Kept when absent, as the figures above: the state definitions applied at every change of
    // look name no balloon place, and resetting it put every balloon at the client's feet.
    balloonPos.move(a.get("balloon.x", balloonPos.x), a.get("balloon.y", balloonPos.y));
    pictureExtent_ = a.get("pic.extent", pictureExtent_);
    // Runs on the first definition only. A service "bar" at level 1 goes on to load "bar-1" and
    // then "bar-1-A"; each of these comes back into this method, but the look is noted by then and
    // the block is skipped.
    if (!anmid) {
        init(name_ + "-" + std::to_string(level));
        setAnimation("A");
    }
}

void Service::project(float column, float row, kq::vo::ZPoint& out) {
    // The floor's own offset on the screen is taken out, leaving a distance from the service:
    // origin (400, 100) and point (430, 120) give (30, 20). Depth needs no such step, because its
    // matrix has no translation and the origin's depth is 0.
    kq::vo::ZPoint origin;
    Scene::toScreen(0.0f, 0.0f, origin);
    Scene::toScreen(column, row, out);
    out.move(Numbers::wrapSub(out.x, origin.x), Numbers::wrapSub(out.y, origin.y), out.z);
}

bool Service::add(const kq::vo::VObjectPtr& vo) {
    if (!vo) return false;
    kq::vo::ZPoint at;
    // The object's x and y are read as floor cells and replaced by pixels below. An object whose
    // position is already in pixels would be projected twice.
    project(static_cast<float>(vo->x), static_cast<float>(vo->y), at);
    // A grid object's own depth is kept as an offset to that of its place; anything else takes the
    // depth of the place alone.
    const int32_t own = dynamic_cast<grid::GridObject*>(vo.get()) != nullptr ? vo->z : 0;
    // Leaving the old holder first lets that service lower its client count. If the holder is this
    // service, the count goes down and up again and stays right.
    if (const auto holder = std::dynamic_pointer_cast<kq::vo::VOList>(vo->getParent())) holder->remove(vo);
    vo->move(at.x, at.y, Numbers::wrapAdd(at.z, own));
    if (dynamic_cast<Client*>(vo.get()) != nullptr) ++client_count;
    return kq::ivo::VListButton::add(vo);
}

bool Service::remove(const kq::vo::VObjectPtr& vo) {
    const bool removed = kq::ivo::VListButton::remove(vo);
    // Lowered only after a real removal, so a second call for the same client cannot push the
    // count below zero.
    if (removed && dynamic_cast<Client*>(vo.get()) != nullptr) --client_count;
    return removed;
}

void Service::draw(kq::core::Render& render, int px, int py) {
    if (!prepare(render, px, py)) return;
    drawOutline(render, 0, 0);
    if (debugDraw_) drawDebug(render, 0, 0);
    // Asks for one child at a time until none is left, so the loop holds no iterator that a change
    // of the list could break.
    for (int32_t i = 0;; ++i) {
        const kq::vo::VObjectPtr child = childAt(i);
        if (!child) break;
        if (child->hasParent(this) && child->visible()) {
            child->draw(render, Numbers::wrapAdd(child->x, child->getAlignDX()),
                        Numbers::wrapAdd(child->y, child->getAlignDY()));
        }
    }
    // Comes after the children, as these parts must lie over everything drawn so far.
    drawOverZ(render, 0, 0);
    release(render);
}

void Service::drawOutline(kq::core::Render& render, int px, int py) {
    if (shownState_ != 2 || !go || !go->grid()) return;
    const auto w = static_cast<float>(go->grid()->width());
    const auto h = static_cast<float>(go->grid()->height());
    spol.reset();
    // The corners go round the rectangle in order; swapping two would fold the filled shape across
    // itself.
    const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    for (const auto& c : corners) {
        project(c[0], c[1], ga);
        spol.addPoint(Numbers::wrapAdd(ga.x, px), Numbers::wrapAdd(ga.y, py));
    }
    // The full state is read from the end of the look's key, as in "bar-2-C". The length test
    // comes first, because on a shorter key the start position would wrap round and compare would
    // throw.
    const bool full = anmid && anmid->size() >= 2 && anmid->compare(anmid->size() - 2, 2, "-C") == 0;
    render.setColor(full ? COLOR_FULL : COLOR_FREE);
    render.fillPolygon(spol);
}

void Service::drawOverZ(kq::core::Render& render, int px, int py) {
    if (!go) return;
    for (int32_t i = 0; i < go->getPoints().size(); ++i) {
        const auto p = go->getPoints().get(i);
        if (!p || !p->getOverZ() || !p->getClient()) continue;
        const std::shared_ptr<Client> c = p->getClient();
        if (!c->hasParent(this) || !c->visible()) continue;
        // A copy, because translate changes the polygon and the point's own would drift further
        // with every frame.
        kq::geom::Polygon polygon = *p->getOverZ();
        polygon.translate(px, py);
        // The clip is saved and restored for each client, so one polygon does not narrow the area
        // of the next.
        render.save(kq::core::Render::State::CLIP);
        render.clip(polygon);
        c->draw(render, Numbers::wrapAdd(Numbers::wrapAdd(px, c->x), c->getAlignDX()),
                Numbers::wrapAdd(Numbers::wrapAdd(py, c->y), c->getAlignDY()));
        render.restore(kq::core::Render::State::CLIP);
    }
}

bool Service::setState(int32_t s) {
    int32_t state = s;
    if (const auto sc = scene()) {
        const auto desk = std::dynamic_pointer_cast<srv::Cashdesk>(sc->getByID(kq::util::Utf16::hash("cashdesk")));
        // With a desk in the scene, a state above 1 needs a client in focus or a present in hand;
        // without either it is lowered to 1, and drawOutline then paints no outline.
        if (desk && !sc->getFocusClient() && !desk->getCurPresent() && state > 1) state = 1;
    }
    // Keeps the lowered state, not the one asked for, since drawOutline goes by this field.
    shownState_ = state;
    return kq::ivo::VListButton::setState(state);
}

bool Service::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (const auto ce = std::dynamic_pointer_cast<ClientEvent>(e)) {
        // A client event not handled here, such as one with another id, still goes on to the
        // button's own handling.
        if (process(ce)) return true;
    }
    return kq::ivo::VListButton::process(e);
}

std::string Service::toString() const {
    auto* self = const_cast<Service*>(this);
    return kq::util::Ascii::toUpper(name_) + "[x=" + std::to_string(x) + ",y=" + std::to_string(y) +
           ",z=" + std::to_string(z) + ",w=" + std::to_string(self->getWidth()) +
           ",h=" + std::to_string(self->getHeight()) + "]";
}

}  // namespace game::vn::vo
