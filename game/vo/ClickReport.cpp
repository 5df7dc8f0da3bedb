#include "game/vo/ClickReport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/event/KQEvent.h"
#include "engine/geom/Rectangle.h"
#include "engine/ivo/VListButton.h"
#include "engine/util/Utf16.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace game::vn::vo {

using kq::core::Log;

namespace {

std::string point(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }

// The point of a service's rectangle nearest its upper middle (clients stand and their
// balloons float in front of the lower part) where the service's own pictures take the
// pointer and no other service does (services overlap on the floor).
bool servicePoint(const std::shared_ptr<Service>& s, const std::vector<std::shared_ptr<Service>>& all, int32_t& x,
                  int32_t& y) {
    const kq::geom::Rectangle r = s->getAbsRect();
    if (r.width <= 0 || r.height <= 0) {
        return false;
    }
    const int32_t cx = r.x + r.width / 2;
    const int32_t cy = r.y + r.height / 4;
    bool found = false;
    int64_t best = 0;
    for (int32_t py = r.y + 2; py < r.y + r.height - 1; py += 4) {
        for (int32_t px = r.x + 2; px < r.x + r.width - 1; px += 4) {
            if (px < 0 || py < 0 || px >= 1024 || py >= 768) {
                continue;
            }
            const int64_t d = int64_t{px - cx} * (px - cx) + int64_t{py - cy} * (py - cy);
            if (found && d >= best) {
                continue;
            }
            if (!s->hitAlpha(px, py, 128)) {
                continue;
            }
            const bool covered = std::any_of(all.begin(), all.end(), [&](const std::shared_ptr<Service>& o) {
                return o != s && o->visible() && o->hit(px, py);
            });
            if (!covered) {
                found = true;
                best = d;
                x = px;
                y = py;
            }
        }
    }
    return found;
}

}  // namespace

void ClickReport::reportServices(Scene& scene) {
    std::vector<std::shared_ptr<Service>> all;
    for (int32_t i = 0; i < scene.size(); ++i) {
        if (auto s = std::dynamic_pointer_cast<Service>(scene.get(i)); s && !s->deleted()) {
            all.push_back(std::move(s));
        }
    }
    for (const auto& s : all) {
        int32_t x = 0;
        int32_t y = 0;
        if (servicePoint(s, all, x, y)) {
            Log::debug(&scene, "clickable service " + s->getName() + " " + point(x, y));
        }
    }
}

void ClickReport::update(Scene& scene) {
    if (!Log::getStream(Log::DEBUG)) {
        return;
    }
    if (!servicesDone) {
        servicesDone = true;
        reportServices(scene);
    }
    // A client that walks off, is served or leaves is no longer clickable: said once.
    for (auto& [client, state] : balloons) {
        const auto c = client.lock();
        const bool standing = c && c->getBaloon() && c->getBaloon()->visible() && !c->isMoving() && !c->deleted() &&
                              !c->getWill().empty();
        if (!standing && !state.second.empty()) {
            state.second.clear();
            Log::debug(&scene, "clickable balloon " + std::to_string(state.first) + " none");
        }
    }
    std::erase_if(balloons, [](const auto& b) { return b.first.expired(); });
    for (const auto& c : Client::GetClients()) {
        const auto& balloon = c->getBaloon();
        if (!balloon || !balloon->visible() || c->isMoving() || c->deleted() || c->getWill().empty()) {
            continue;
        }
        kq::vo::VObjectPtr bubble;
        if (auto* list = dynamic_cast<kq::vo::VOList*>(balloon.get())) {
            bubble = list->getByID(kq::util::Utf16::hash("bubble"));
        }
        const kq::geom::Rectangle r = (bubble ? bubble : balloon)->getAbsRect();
        const std::string key = c->getWill() + " " + point(r.x + r.width / 2, r.y + r.height / 2);
        auto it = std::find_if(balloons.begin(), balloons.end(),
                               [&](const auto& b) { return b.first.lock() == c; });
        if (it == balloons.end()) {
            balloons.push_back({c, {++serials, ""}});
            it = std::prev(balloons.end());
        }
        if (it->second.second != key) {
            it->second.second = key;
            Log::debug(&scene, "clickable balloon " + std::to_string(it->second.first) + " " + key);
        }
    }
    std::erase_if(bills, [](const auto& b) { return b.expired(); });
    for (int32_t i = 0; i < scene.size(); ++i) {
        const auto bill = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene.get(i));
        if (!bill || std::dynamic_pointer_cast<Service>(bill) || bill->deleted() || !bill->enabled() ||
            !bill->visible() || !bill->getEvent()) {
            continue;
        }
        const int32_t id = bill->getEvent()->getID();
        if (id != Scene::EVENT_CASH_CHARGED && id != Scene::EVENT_TIPS_CHARGED) {
            continue;
        }
        const std::weak_ptr<kq::vo::VObject> w = bill;
        if (std::any_of(bills.begin(), bills.end(), [&](const auto& b) { return b.lock() == bill; })) {
            continue;
        }
        bills.push_back(w);
        const kq::geom::Rectangle r = bill->getAbsRect();
        Log::debug(&scene, "clickable bill " + std::to_string(++serials) + " " +
                               point(r.x + r.width / 2, r.y + r.height / 2));
    }
}

}  // namespace game::vn::vo
