// The floor drawn in depth order, services' parts and clients among the rest.

#include "game/vo/Scene.h"

#include <algorithm>

#include "engine/core/Render.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "game/vo/Client.h"
#include "game/vo/Service.h"

namespace game::vn::vo {

using kq::util::Numbers;
using kq::vo::VObject;
using kq::vo::VObjectPtr;
using kq::vo::ZPoint;

// ---- drawing ----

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
    // Found among the scene's services, not by a search of the whole tree every frame.
    for (const char* name : {"darts", "mgolf"}) {
        const int32_t id = kq::util::Utf16::hash(name);
        const auto found = std::find_if(services.begin(), services.end(),
                                        [id](const ServicePtr& service) { return service && service->getID() == id; });
        if (found == services.end()) {
            continue;
        }
        const ServicePtr& s = *found;
        for (int32_t j = 0; j < s->size(); ++j) {
            const VObjectPtr part = s->get(j);
            if (auto client = std::dynamic_pointer_cast<Client>(part)) {
                renderClientBaloon(client, s, render);
            }
        }
    }
}

void Scene::renderClientBaloon(const ClientPtr& client, const ServicePtr& service, kq::core::Render& render) {
    const auto& balloon = client->getBaloon();
    if (!balloon || !balloon->visible() || !service) {
        return;
    }
    const ZPoint& at = balloon->getAbsPos(nullptr);
    balloon->draw(render, at.x, at.y);
}

}  // namespace game::vn::vo
