#include "game/srv/Line.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/geom/Rectangle.h"

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/Screen.h"
#include "engine/util/Numbers.h"
#include "engine/util/Saturating.h"
#include "game/game/ClientEvent.h"
#include "game/grid/SubGrid.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

using kq::core::Log;
using kq::util::Numbers;
using vo::Client;
using vo::ClientPtr;
using vo::ServicePoint;
using vo::ServicePointPtr;

Line::Line() = default;

void Line::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& r) {
    vo::Service::init(a, r);
    auto& points = getPoints();
    firstPoint = points.size() > 0 ? points.get(0) : nullptr;
}

std::shared_ptr<vo::Scene> Line::findScene() { return scene(); }

void Line::playSound(const std::string& name) {
    if (auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        if (const auto& player = screen->player()) {
            player->play(name);
        }
    }
}

namespace {

// The most strips and the farthest pixel a sign's picture extent may give.
constexpr std::size_t kLineSignMaxStrips = 256;
constexpr int32_t kLineSignMaxReach = 4096;

// The strips the sign's picture draws, as rectangles from its origin cell's centre; empty, with
// an error line, when the text does not read as "x0 step top bottom top bottom ..." within the
// limits.
std::vector<kq::geom::Rectangle> lineSignStrips(const std::string& extent) {
    std::vector<kq::geom::Rectangle> out;
    if (extent.empty()) {
        return out;
    }
    std::istringstream in(extent);
    int64_t x0 = 0;
    int64_t step = 0;
    const auto reach = [](int64_t v) { return v >= -kLineSignMaxReach && v <= kLineSignMaxReach; };
    if (!(in >> x0 >> step) || !reach(x0) || step <= 0 || step > kLineSignMaxReach) {
        Log::error("line: the club sign's \"pic.extent\" does not start with its left edge and strip width");
        return out;
    }
    int64_t top = 0;
    int64_t bottom = 0;
    for (std::size_t i = 0; in >> top >> bottom; ++i) {
        if (i >= kLineSignMaxStrips || !reach(top) || !reach(bottom)) {
            Log::error("line: the club sign's \"pic.extent\" passes its limits (" + std::to_string(kLineSignMaxStrips) +
                       " strips, " + std::to_string(kLineSignMaxReach) + " px)");
            return {};
        }
        if (bottom > top) {
            out.emplace_back(static_cast<int32_t>(x0 + static_cast<int64_t>(i) * step), static_cast<int32_t>(top),
                             static_cast<int32_t>(step), static_cast<int32_t>(bottom - top));
        }
    }
    if (!in.eof()) {
        Log::error("line: the club sign's \"pic.extent\" holds a value that is not a whole number");
        return {};
    }
    return out;
}

// A stats update from the client at the queue's first place counts that client's wish as a
// first wish; answers whether it did.
bool countFirstWish(const kq::event::KQEvent& e, const ServicePointPtr& firstPoint) {
    auto client = std::dynamic_pointer_cast<Client>(e.getSource());
    if (!client || !firstPoint || firstPoint->getClient() != client) {
        return false;
    }
    stats::StatsManager::inc("stats", "first_wish_" + client->getWill(), 1.0f);
    return true;
}

}  // namespace

void Line::addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& s) {
    addJoy = 0.0f;
    signStrips.clear();
    sign.reset();
    if (!s) {
        return;
    }
    if (auto found = std::dynamic_pointer_cast<vo::Service>(s->getByName("clubsign"))) {
        signStrips = lineSignStrips(found->pictureExtent());
        sign = found;
    }
    // The club's sign and its speakers cheer every guest who joins the queue; the rest of the
    // decor only dresses the floor.
    for (const char* id : {"clubsign", "control_woofer"}) {
        const auto found = s->getByName(id);
        if (!found) {
            continue;
        }
        auto service = std::dynamic_pointer_cast<vo::Service>(found);
        if (!service) {
            Log::error(std::string("line: the level's \"") + id + "\" is not a service");
            return;
        }
        addJoy += 0.2f * service->getJoy();
    }
}

std::shared_ptr<ServicePoint> Line::getFreePoint() const {
    auto& points = const_cast<Line*>(this)->getPoints();
    const int32_t n = points.size();
    if (n == 0) {
        return nullptr;
    }
    auto tail = points.get(n - 1);
    return tail && tail->isFree() ? tail : nullptr;
}

bool Line::assign(const ClientPtr& client) {
    const bool ok = vo::Service::assign(client);
    if (ok) {
        client->incJoy(addJoy);
    }
    return ok;
}

bool Line::activate() { return false; }

bool Line::assinClientAtStartLevel(const ClientPtr& client) {
    if (!client) {
        return false;
    }
    const auto& sub = getSubGrid();
    auto point = sub ? sub->getFreePoint() : nullptr;
    if (!point) {
        return false;
    }
    client->hideBaloon();
    client->stopMoving();
    client->stopWaiting();
    client->releaseService();
    point->setClient(client);
    if (!getFreePoint()) {
        setAnimation("C");
    }
    client->setBaloonPos(getBalloonPos());
    auto stats = std::make_shared<kq::event::KQEvent>(client, EVENT_UPDATE_STATS);
    stats->setData(client);
    // The product of the service time and 1000 in single precision, doubled in double.
    schedule(Numbers::toLong(static_cast<double>(srvTime * 1000.0f) * 2.0), stats);
    client->incJoy(addJoy);
    return true;
}

void Line::update(int64_t dt) {
    auto& points = getPoints();
    const int32_t n = points.size();
    for (int32_t i = 0; i + 1 < n; ++i) {
        auto free = points.get(i);
        if (!free || !free->isFree()) {
            continue;
        }
        int32_t j = i + 1;
        ServicePointPtr taken;
        for (; j < n; ++j) {
            auto p = points.get(j);
            if (p && !p->isFree()) {
                taken = p;
                break;
            }
        }
        if (!taken) {
            continue;
        }
        const ClientPtr client = taken->getClient();
        if (client->getService().get() != this || client->isMoving()) {
            continue;
        }
        // Through the places between, nearest first.
        auto path = std::make_shared<grid::CellList>();
        for (int32_t k = j - 1; k >= i; --k) {
            auto p = points.get(k);
            path->emplace_back(p->x, p->y);
        }
        // Held by the client's own walker: the event does not hold the client.
        client->move(path, std::make_shared<game::ClientEvent>(client, weak_from_this(), EVENT_UPDATE_STATS));
        free->setClient(client);
        taken->popClient();
    }
    vo::Service::update(dt);
    layoutBalloons();
}

void Line::layoutBalloons() {
    auto& points = getPoints();
    const int32_t n = points.size();
    const kq::geom::Point base = getBalloonPos();
    const auto s = findScene();
    // A waiting client's balloon at the queue's own place, where it stands at the head's row.
    struct Wish {
        ClientPtr client;
        kq::geom::Rectangle at;
        bool head = false;
        std::optional<kq::geom::Rectangle> placed;
    };
    std::vector<Wish> wishes;
    bool head = true;
    for (int32_t i = 0; i < n; ++i) {
        const auto point = points.get(i);
        const ClientPtr client = point ? point->getClient() : nullptr;
        // A client still walking here from the spawn is not the queue's yet.
        if (!client || client->getService().get() != this) {
            continue;
        }
        const auto& balloon = client->getBaloon();
        if (!balloon || (!balloon->visible() && !client->isBalloonCrowded())) {
            continue;
        }
        client->setBaloonPos(base);
        client->updateBaloonPos();
        wishes.push_back({client, client->balloonRect(), head, std::nullopt});
        head = false;
    }
    if (wishes.empty()) {
        return;
    }
    // The rows are level on the screen (the queue climbs or falls a little from place to place,
    // and rows that followed it would meet), the lowest where the balloon of a guest at the
    // head's place stands, whoever stands there now: rows that followed the first guest shown
    // moved every balloon as the head's place emptied and filled.
    int32_t lowest = wishes.front().at.y;
    if (firstPoint) {
        kq::vo::ZPoint headAt;
        vo::Service::project(static_cast<float>(firstPoint->x), static_cast<float>(firstPoint->y), headAt);
        lowest = Numbers::wrapAdd(lowest, Numbers::wrapSub(headAt.y, wishes.front().client->y));
    }
    // The panes wishes are picked from (a bar's mixer beside the queue) stay in sight.
    const std::vector<kq::geom::Rectangle> panes = s ? s->wishPanes() : std::vector<kq::geom::Rectangle>{};
    // The sign's face stays in sight; the lowest row stands at the guests' heads, where only the
    // sign's post may be.
    std::vector<kq::geom::Rectangle> signFace;
    if (const auto face = sign.lock()) {
        const auto& at = face->getAbsPos();
        for (const auto& strip : signStrips) {
            kq::geom::Rectangle o(Numbers::wrapAdd(at.x, strip.x), Numbers::wrapAdd(at.y, strip.y), strip.width,
                                  strip.height);
            o.height = std::min(o.height, Numbers::wrapSub(lowest, o.y));
            if (o.height > 0) {
                signFace.push_back(o);
            }
        }
    }
    std::vector<kq::geom::Rectangle> placed;
    const auto meets = [](const std::vector<kq::geom::Rectangle>& all, const kq::geom::Rectangle& r) {
        return std::any_of(all.begin(), all.end(), [&](const kq::geom::Rectangle& o) { return o.intersects(r); });
    };
    const auto free = [&](const kq::geom::Rectangle& r) {
        return r.y >= 0 && r.x >= 0 && !meets(placed, r) && !meets(signFace, r) && !meets(panes, r);
    };
    const auto own = [](const kq::geom::Rectangle& r) { return kq::geom::Point(r.x, r.y); };
    // A balloon on show stays where it stands while its guest stands and it still has room
    // there: laid out anew each frame, from the head back, a balloon jumped as the queue
    // stepped up between the player's look and click, and the click picked another guest or
    // nobody. Only a balloon that needs a place (new, its guest walking up, its place taken)
    // looks for one, around those that stay and the floor's that stay.
    for (auto& w : wishes) {
        const auto held = w.client->balloonHeld(vo::Client::BalloonLayout::queue, own(w.at));
        if (!held) {
            continue;
        }
        const kq::geom::Rectangle r(Numbers::wrapAdd(w.at.x, held->x), Numbers::wrapAdd(w.at.y, held->y), w.at.width,
                                    w.at.height);
        if (free(r)) {
            w.placed = r;
            placed.push_back(r);
        }
    }
    std::size_t shownCount = placed.size();
    std::vector<kq::geom::Rectangle> floorHeld = s ? s->heldBalloons() : std::vector<kq::geom::Rectangle>{};
    for (auto& w : wishes) {
        if (w.placed) {
            continue;
        }
        kq::geom::Rectangle r = w.at;
        const int32_t atX = w.at.x;
        const int32_t step = Numbers::wrapAdd(r.height, BALLOON_GAP);
        // Beside its guest first, then half a balloon to either side: a balloon moved off
        // another still points at whom it belongs to.
        const int32_t half = Numbers::wrapAdd(r.width / 2, BALLOON_GAP);
        const int32_t shifts[] = {0, -half, half};
        const bool shown = static_cast<int32_t>(shownCount) < BALLOONS_SHOWN;
        // The rows, then just above the sign's face: a sign standing behind the queue leaves
        // the room above it.
        std::vector<int32_t> rows;
        for (int32_t row = 0; row < BALLOON_ROWS; ++row) {
            rows.push_back(Numbers::wrapSub(lowest, Numbers::wrapMul(row, step)));
        }
        if (!signFace.empty()) {
            const auto top = std::min_element(signFace.begin(), signFace.end(),
                                              [](const kq::geom::Rectangle& a, const kq::geom::Rectangle& b) {
                                                  return a.y < b.y;
                                              })->y;
            rows.push_back(Numbers::wrapSub(top, Numbers::wrapAdd(r.height, BALLOON_GAP)));
        }
        bool room = false;
        for (std::size_t row = 0; row < rows.size() && !room && shown; ++row) {
            for (const int32_t dx : shifts) {
                r.y = rows[row];
                r.x = Numbers::wrapAdd(atX, dx);
                room = free(r) && !meets(floorHeld, r);
                if (room) {
                    break;
                }
            }
        }
        // The head's wish is the one the player serves next: it shows even with no room, and
        // the queue's balloons it meets find places of their own.
        if (!room && w.head) {
            room = true;
            r.y = lowest;
            r.x = atX;
            for (auto& other : wishes) {
                if (other.placed && other.placed->intersects(r)) {
                    other.placed.reset();
                }
            }
            placed.clear();
            for (const auto& other : wishes) {
                if (other.placed) {
                    placed.push_back(*other.placed);
                }
            }
            shownCount = placed.size();
        }
        if (room) {
            w.placed = r;
            placed.push_back(r);
            ++shownCount;
        }
    }
    for (auto& w : wishes) {
        if (w.placed) {
            const kq::geom::Point offset(Numbers::wrapSub(w.placed->x, w.at.x), Numbers::wrapSub(w.placed->y, w.at.y));
            w.client->setBaloonPos(kq::geom::Point(Numbers::wrapAdd(base.x, offset.x), Numbers::wrapAdd(base.y, offset.y)));
            w.client->updateBaloonPos();
            w.client->holdBalloon(vo::Client::BalloonLayout::queue, own(w.at), offset);
        }
        w.client->setBalloonCrowded(!w.placed);
    }
}

void Line::releaseServiceCallback(const ClientPtr& client) {
    auto& points = getPoints();
    const int32_t n = points.size();
    int32_t at = -1;
    for (int32_t i = 0; i < n; ++i) {
        if (points.get(i)->getClient() == client) {
            at = i;
            break;
        }
    }
    if (at >= 0) {
        for (int32_t i = 0; i < n; ++i) {
            if (i == at) {
                continue;
            }
            const float delta = i < at ? -Client::JOY_STEP : Client::JOY_STEP;
            const ClientPtr other = points.get(i)->getClient();
            // The queue moves joy only up to the entrance bonus.
            if (other && other->joy() + delta <= addJoy) {
                other->incJoy(delta);
            }
        }
    }
    auto s = scene();
    if (!s || client->getLoathPay()) {
        return;
    }
    const auto signObject = s->getByName("clubsign");
    if (!signObject) {
        return;
    }
    auto sign = std::dynamic_pointer_cast<vo::Service>(signObject);
    if (!sign) {
        Log::error("line: the level's \"clubsign\" is not a service");
        return;
    }
    const int32_t fee = Numbers::toInt(sign->getCost());
    if (fee <= 0) {
        return;
    }
    std::shared_ptr<vo::Hud> hud = std::dynamic_pointer_cast<vo::Hud>(s->getByName("hud"));
    if (!hud) {
        if (auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
            hud = std::dynamic_pointer_cast<vo::Hud>(screen->getByName("hud"));
        }
    }
    if (hud) {
        hud->incScore(fee);
    }
    s->statsCashReceived = kq::util::Saturating::add(s->statsCashReceived, fee);
    client->launchSignText("fly-sign", "text", "$" + std::to_string(fee), 0);
    playSound("sound.Payment");
}

int32_t Line::releaseAllClients() {
    auto s = scene();
    int32_t sent = 0;
    auto& points = getPoints();
    for (int32_t i = 0; i < points.size(); ++i) {
        auto point = points.get(i);
        const ClientPtr client = point ? point->getClient() : nullptr;
        if (!client) {
            continue;
        }
        client->setLoathPay(true);
        client->hideBaloon();
        client->releaseService();
        // A client still walking to its place is not yet the queue's child: its booked
        // place is given up here.
        if (point->getClient() == client) {
            point->popClient();
        }
        client->stopJoyTicker();
        if (s) {
            auto out = std::make_shared<kq::event::KQEvent>(client, vo::Scene::EVENT_CLIENT_OUT);
            out->setData(client);
            s->schedule(0, out);
            if (s->statsClientsSpawned > 0) {
                --s->statsClientsSpawned;
            }
        }
        ++sent;
    }
    playSound(sent < 2 ? "sound.LineOut1" : "sound.LineOut2");
    return sent;
}

bool Line::dispatch(const std::shared_ptr<kq::event::Event>& e) {
    if (!std::dynamic_pointer_cast<kq::event::MouseEvent>(e)) {
        return vo::Service::dispatch(e);
    }
    if (!enabled()) {
        return false;
    }
    for (int32_t i = 0; i < size(); ++i) {
        auto client = std::dynamic_pointer_cast<Client>(get(i));
        if (!client) {
            continue;
        }
        const auto& balloon = client->getBaloon();
        auto* target = dynamic_cast<kq::ivo::IVObject*>(balloon.get());
        if (target != nullptr && target->enabled() && balloon->visible() && target->dispatch(e)) {
            return true;
        }
    }
    return false;
}

bool Line::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) {
        return false;
    }
    if (e->getID() == EVENT_UPDATE_STATS && countFirstWish(*e, firstPoint)) {
        return true;
    }
    if (auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) {
        return process(ce);
    }
    return false;
}

bool Line::process(const std::shared_ptr<game::ClientEvent>& e) {
    if (!e) {
        return false;
    }
    if (e->getID() == EVENT_UPDATE_STATS) {
        countFirstWish(*e, firstPoint);
        // A client that moved up stands at its new place again.
        return true;
    }
    return vo::Service::process(e);
}

}  // namespace game::vn::srv
