// The floor drawn in depth order, services' parts and clients among the rest, the guests'
// balloons above it all, each laid out clear of the others.

#include "game/vo/Scene.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Render.h"
#include "engine/geom/Rectangle.h"
#include "engine/ivo/VRadioList.h"
#include "engine/util/Numbers.h"
#include "engine/vo/ScreenSize.h"
#include "game/srv/Bar.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Service.h"

namespace game::vn::vo {

using kq::util::Numbers;
using kq::vo::VObject;
using kq::vo::VObjectPtr;
using kq::vo::ZPoint;

// ---- drawing ----

namespace {

// a / b rounded down and up, for b > 0.
int32_t floorDiv(int64_t a, int32_t b) { return static_cast<int32_t>(a >= 0 ? a / b : -((-a + b - 1) / b)); }
int32_t ceilDiv(int64_t a, int32_t b) { return static_cast<int32_t>(a >= 0 ? (a + b - 1) / b : -(-a / b)); }

// The first places a balloon `at` its guest's place is tried at, as offsets: beside its guest
// or half a balloon aside, up the rows. A balloon stacked over its guest still points at whom
// it belongs to.
std::vector<kq::geom::Point> nearOffsets(const kq::geom::Rectangle& at) {
    const int32_t half = Numbers::wrapAdd(at.width / 2, srv::Line::BALLOON_GAP);
    const int32_t step = Numbers::wrapAdd(at.height, srv::Line::BALLOON_GAP);
    std::vector<kq::geom::Point> out;
    for (int32_t row = 0; row < srv::Line::BALLOON_ROWS; ++row) {
        for (const int32_t dx : {0, -half, half}) {
            out.emplace_back(dx, Numbers::wrapMul(-row, step));
        }
    }
    return out;
}

// Then, the nearest first, a whole balloon aside up those rows and every place of the game
// area on the grid of half balloons and rows through the balloon's own place, above and below
// it, leaving out the near offsets: on a crowded floor a balloon further off is still one the
// player reads and clicks, where one over another is neither. A place below counts a quarter
// further than one as far above (there the balloon covers its own guest); at one distance
// above comes before below, then left before right.
std::vector<kq::geom::Point> farOffsets(const kq::geom::Rectangle& at, const kq::geom::Rectangle& area,
                                        const std::vector<kq::geom::Point>& near) {
    const int32_t half = Numbers::wrapAdd(at.width / 2, srv::Line::BALLOON_GAP);
    const int32_t full = Numbers::wrapAdd(at.width, srv::Line::BALLOON_GAP);
    const int32_t step = Numbers::wrapAdd(at.height, srv::Line::BALLOON_GAP);
    std::vector<kq::geom::Point> out;
    if (half <= 0 || step <= 0 || at.width <= 0 || at.height <= 0) {
        return out;
    }
    for (int32_t row = 0; row < srv::Line::BALLOON_ROWS; ++row) {
        for (const int32_t dx : {-full, full}) {
            out.emplace_back(dx, Numbers::wrapMul(-row, step));
        }
    }
    const int64_t right = int64_t{area.x} + area.width - at.width;
    const int64_t bottom = int64_t{area.y} + area.height - at.height;
    const int32_t left = ceilDiv(int64_t{area.x} - at.x, half);
    const int32_t rightmost = floorDiv(right - at.x, half);
    const int32_t top = ceilDiv(int64_t{area.y} - at.y, step);
    const int32_t lowest = floorDiv(bottom - at.y, step);
    for (int32_t j = top; j <= lowest; ++j) {
        for (int32_t k = left; k <= rightmost; ++k) {
            const kq::geom::Point d(Numbers::wrapMul(k, half), Numbers::wrapMul(j, step));
            const bool tried = std::any_of(near.begin(), near.end(),
                                           [&](const kq::geom::Point& n) { return n.x == d.x && n.y == d.y; });
            if (!tried) {
                out.push_back(d);
            }
        }
    }
    // In quarters of pixels, squared.
    const auto cost = [](const kq::geom::Point& d) {
        const int64_t x = int64_t{d.x} * 4;
        const int64_t y = int64_t{d.y} * (d.y > 0 ? 5 : 4);
        return x * x + y * y;
    };
    std::sort(out.begin(), out.end(), [&](const kq::geom::Point& a, const kq::geom::Point& b) {
        const int64_t ca = cost(a);
        const int64_t cb = cost(b);
        if (ca != cb) return ca < cb;
        if (a.y != b.y) return a.y < b.y;
        return a.x < b.x;
    });
    return out;
}

}  // namespace

void Scene::addGridObject(const VObjectPtr& obj, int32_t x, int32_t y, float z) {
    GridElementPtr e;
    if (!gridcache.empty()) {
        e = gridcache.back();
        gridcache.pop_back();
    } else {
        e = std::make_shared<GridElement>();
    }
    e->set(obj, x, y, z);
    gridlist.push_back(e);
}

void Scene::clearGridList() {
    for (auto& e : gridlist) {
        e->src = nullptr;
        gridcache.push_back(e);
    }
    gridlist.clear();
}

void Scene::draw(kq::core::Render& render, int px, int py) {
    if (!prepare(render, px, py)) {
        return;
    }
    for (int32_t i = 0;; ++i) {
        const VObjectPtr c = childAt(i);
        if (!c) {
            break;
        }
        if (!c->hasParent(this) || !c->visible()) {
            continue;
        }
        const int32_t cx = Numbers::wrapAdd(c->x, c->getAlignDX());
        const int32_t cy = Numbers::wrapAdd(c->y, c->getAlignDY());
        auto service = std::dynamic_pointer_cast<Service>(c);
        if (!service) {
            if (auto client = std::dynamic_pointer_cast<Client>(c)) {
                client->leaveBalloonOut();
            }
            addGridObject(c, cx, cy, static_cast<float>(c->z));
            continue;
        }
        for (int32_t j = 0; j < service->size(); ++j) {
            const VObjectPtr part = service->get(j);
            if (!part->hasParent(service.get()) || !part->visible()) {
                continue;
            }
            const int32_t x = Numbers::wrapAdd(cx, Numbers::wrapAdd(part->x, part->getAlignDX()));
            const int32_t y = Numbers::wrapAdd(cy, Numbers::wrapAdd(part->y, part->getAlignDY()));
            const float z = static_cast<float>(part->z) + static_cast<float>(service->z);
            addGridObject(part, x, y, z);
            if (auto client = std::dynamic_pointer_cast<Client>(part)) {
                client->leaveBalloonOut();
                if (const auto& over = client->getOverZVO(); over && over->visible()) {
                    addGridObject(over, Numbers::wrapAdd(x, Numbers::wrapAdd(over->x, over->getAlignDX())),
                                  Numbers::wrapAdd(y, Numbers::wrapAdd(over->y, over->getAlignDY())),
                                  z + static_cast<float>(over->z));
                }
            }
        }
    }
    // Ascending depth; entries of equal depth keep their order.
    std::stable_sort(gridlist.begin(), gridlist.end(),
                     [](const GridElementPtr& a, const GridElementPtr& b) { return a->compareTo(*b) < 0; });
    for (const auto& e : gridlist) {
        e->src->draw(render, e->x, e->y);
    }
    VObject::release(render);
    onPostDraw(render);
    clearGridList();
}

void Scene::onPostDraw(kq::core::Render& render) {
    // Every guest's balloon, not only those of the guests at the darts and the mini golf (whose
    // pieces stand in front of them): drawn at its guest's depth, a balloon sat behind any guest
    // stepping in front or any taller piece, and the player could neither read nor click it.
    for (const auto& [client, z] : floorClients()) {
        renderClientBaloon(client, client->getService(), render);
    }
}

std::vector<std::pair<ClientPtr, float>> Scene::floorClients() {
    std::vector<std::pair<ClientPtr, float>> out;
    for (int32_t i = 0;; ++i) {
        const VObjectPtr c = childAt(i);
        if (!c) {
            break;
        }
        if (!c->hasParent(this) || !c->visible()) {
            continue;
        }
        if (auto client = std::dynamic_pointer_cast<Client>(c)) {
            out.emplace_back(std::move(client), static_cast<float>(c->z));
            continue;
        }
        auto service = std::dynamic_pointer_cast<Service>(c);
        if (!service) {
            continue;
        }
        for (int32_t j = 0; j < service->size(); ++j) {
            auto client = std::dynamic_pointer_cast<Client>(service->get(j));
            if (client && client->hasParent(service.get()) && client->visible()) {
                const float z = static_cast<float>(client->z) + static_cast<float>(service->z);
                out.emplace_back(std::move(client), z);
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return static_cast<int32_t>(a.second - b.second) < 0;
    });
    return out;
}

std::vector<kq::geom::Rectangle> Scene::wishPanes() {
    std::vector<kq::geom::Rectangle> out;
    for (const auto& service : services) {
        kq::vo::VObjectPtr pane;
        if (const auto bar = std::dynamic_pointer_cast<srv::Bar>(service)) {
            const auto drinks = bar->drinks();
            pane = drinks ? srv::kit::child(*drinks, "prep-drinks") : nullptr;
        } else if (const auto rent = std::dynamic_pointer_cast<srv::Rent>(service); rent && rent->getMachine()) {
            pane = rent->getMachine()->getItemPane();
        }
        if (pane && pane->visible()) {
            out.push_back(pane->getAbsRect(nullptr));
        }
    }
    return out;
}

void Scene::layoutBalloons() {
    std::vector<kq::geom::Rectangle> placed;
    std::vector<ClientPtr> standing;
    std::vector<ClientPtr> walking;
    // The construction order of the client list: a guest keeps its balloon's place while newer
    // ones come and go.
    std::vector<ClientPtr> drawn;
    for (auto& [client, z] : floorClients()) {
        drawn.push_back(client);
    }
    for (const auto& client : Client::GetClients()) {
        if (std::find(drawn.begin(), drawn.end(), client) == drawn.end()) {
            continue;
        }
        const auto& balloon = client->getBaloon();
        if (std::dynamic_pointer_cast<srv::Line>(client->getService())) {
            client->setBalloonNudge({});
            if (balloon && balloon->visible()) {
                placed.push_back(client->balloonRect());
            }
            continue;
        }
        if (!balloon || (!balloon->visible() && !client->isBalloonCrowded())) {
            client->setBalloonNudge({});
            continue;
        }
        (client->isMoving() ? walking : standing).push_back(client);
    }
    // What no balloon may cover, at its own place or moved: the panes wishes are picked from
    // and the HUD's panels.
    std::vector<kq::geom::Rectangle> kept = wishPanes();
    if (const auto h = hud()) {
        const auto panels = h->panels();
        kept.insert(kept.end(), panels.begin(), panels.end());
    }
    const int32_t screenW = kq::vo::ScreenSize::width();
    const int32_t screenH = kq::vo::ScreenSize::height();
    const kq::geom::Rectangle area(0, 0, screenW > 0 ? screenW : GAME_WIDTH, screenH > 0 ? screenH : GAME_HEIGHT);
    const auto meets = [](const std::vector<kq::geom::Rectangle>& all, const kq::geom::Rectangle& r) {
        return std::any_of(all.begin(), all.end(), [&](const kq::geom::Rectangle& other) { return other.intersects(r); });
    };
    const auto own = [](const kq::geom::Rectangle& r) { return kq::geom::Point(r.x, r.y); };
    // A balloon on show stays where it stands while its guest stands and it still has room
    // there: laid out anew each frame, a balloon whose neighbour came or went jumped between the
    // player's look and click, and the click picked another guest or nobody. Only a balloon
    // that needs a place (new, its guest walking, its place taken by a pane, a panel or a
    // balloon of the queue) looks for one, around those that stay.
    std::vector<ClientPtr> moving;
    for (const auto& client : standing) {
        client->setBalloonNudge({});
        const kq::geom::Rectangle at = client->balloonRect();
        const auto held = client->balloonHeld(Client::BalloonLayout::floor, own(at));
        if (held) {
            const kq::geom::Rectangle r(Numbers::wrapAdd(at.x, held->x), Numbers::wrapAdd(at.y, held->y), at.width,
                                        at.height);
            if (area.contains(r) && !meets(placed, r) && !meets(kept, r)) {
                placed.push_back(r);
                client->setBalloonNudge(*held);
                client->setBalloonCrowded(false);
                continue;
            }
        }
        moving.push_back(client);
    }
    moving.insert(moving.end(), walking.begin(), walking.end());
    for (const auto& client : moving) {
        client->setBalloonNudge({});
        const kq::geom::Rectangle at = client->balloonRect();
        std::optional<kq::geom::Point> nudge;
        const auto room = [&](const std::vector<kq::geom::Point>& offsets) {
            for (const auto& d : offsets) {
                const kq::geom::Rectangle r(Numbers::wrapAdd(at.x, d.x), Numbers::wrapAdd(at.y, d.y), at.width,
                                            at.height);
                if (area.contains(r) && !meets(placed, r) && !meets(kept, r)) {
                    nudge = d;
                    placed.push_back(r);
                    return;
                }
            }
        };
        const auto near = nearOffsets(at);
        room(near);
        // The whole area only when nothing near has room: it is a few hundred places.
        if (!nudge) {
            room(farOffsets(at, area, near));
        }
        // Only a floor with more balloons than its game area holds comes here: the wish still
        // shows at its guest's place, over another, for a guest at a service, unlike one far
        // back in the queue, waits for the player's click and would lose its patience unseen.
        client->setBalloonNudge(nudge.value_or(kq::geom::Point()));
        client->setBalloonCrowded(false);
        if (nudge) {
            client->holdBalloon(Client::BalloonLayout::floor, own(at), *nudge);
        }
    }
}

std::vector<kq::geom::Rectangle> Scene::heldBalloons() {
    std::vector<kq::geom::Rectangle> out;
    for (const auto& [client, z] : floorClients()) {
        if (std::dynamic_pointer_cast<srv::Line>(client->getService())) {
            continue;
        }
        const kq::geom::Point& nudge = client->getBalloonNudge();
        const kq::geom::Rectangle r = client->balloonRect();
        const kq::geom::Point at(Numbers::wrapSub(r.x, nudge.x), Numbers::wrapSub(r.y, nudge.y));
        if (client->balloonHeld(Client::BalloonLayout::floor, at)) {
            out.push_back(r);
        }
    }
    return out;
}

void Scene::renderClientBaloon(const ClientPtr& client, const ServicePtr& service, kq::core::Render& render) {
    const auto& balloon = client->getBaloon();
    // A walking guest's balloon has no service behind it and is drawn all the same.
    (void)service;
    if (!balloon || !balloon->visible()) {
        return;
    }
    const ZPoint& at = balloon->getAbsPos(nullptr);
    balloon->draw(render, at.x, at.y);
}

}  // namespace game::vn::vo
