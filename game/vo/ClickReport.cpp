#include "game/vo/ClickReport.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/engine/Application.h"
#include "engine/util/Ascii.h"
#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/geom/Rectangle.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/VRadioList.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOAnimation.h"
#include "engine/util/Utf16.h"
#include "game/srv/Bar.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/ClickPoint.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace game::vn::vo {

using kq::core::Log;

namespace {

std::string point(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }

// Whether `other`, drawn over `target` (or at its depth, where the order is not known), takes a
// press at (px, py) as the scene's input does: through its own interaction handler's hit test.
bool takesPressOver(const Service& target, Service& other, int32_t px, int32_t py) {
    if (&other == &target || !other.visible() || other.getPos().z < target.getPos().z) {
        return false;
    }
    const auto* handler = other.getHandler();
    if (handler == nullptr) {
        return other.hit(px, py);
    }
    const auto press = std::make_shared<kq::event::MouseEvent>(kq::core::ObjectWeak{}, kq::event::MouseEvent::MOUSE_PRESSED,
                                                               0, 0, px, py, 1);
    return handler->hitSpot(press, &other);
}

// Whether a control held by `holder` (the bar's cocktail mixer, a rental's item pane, a guest
// served there) takes a press at (px, py) before `holder` itself does: a list offers a press to
// its children first, and a child takes it anywhere in its hot spot. Hidden and disabled ones
// count too: the point is said once, and the mixer wakes and its ready button shows later.
bool heldControlTakesPress(const kq::vo::VOList& holder, const std::shared_ptr<kq::event::MouseEvent>& press) {
    for (int32_t i = 0; i < holder.size(); ++i) {
        const auto child = holder.get(i);
        auto* control = dynamic_cast<kq::ivo::IVObject*>(child.get());
        if (control == nullptr) continue;
        if (const auto* handler = control->getHandler(); handler != nullptr && handler->hitSpot(press, control)) {
            return true;
        }
        if (const auto* list = dynamic_cast<const kq::vo::VOList*>(control); list && heldControlTakesPress(*list, press)) {
            return true;
        }
    }
    return false;
}

// A point of `target` that no other of `others` takes (services overlap on the floor), nor a
// control the target holds, and that `also` accepts when given (tried last: the costliest).
bool clickPoint(kq::vo::VObject& target, const std::vector<std::shared_ptr<Service>>& others, float fx, float fy,
                int32_t& x, int32_t& y, const ClickPoint::Usable& also = {}) {
    const auto* service = dynamic_cast<const Service*>(&target);
    const auto p = ClickPoint::find(target, fx, fy, [&](int32_t px, int32_t py) {
        if (service != nullptr) {
            const auto press = std::make_shared<kq::event::MouseEvent>(
                kq::core::ObjectWeak{}, kq::event::MouseEvent::MOUSE_PRESSED, 0, 0, px, py, 1);
            if (heldControlTakesPress(*service, press) ||
                std::any_of(others.begin(), others.end(),
                            [&](const std::shared_ptr<Service>& o) { return takesPressOver(*service, *o, px, py); })) {
                return false;
            }
        }
        return !also || also(px, py);
    });
    if (p) {
        x = p->x;
        y = p->y;
    }
    return p.has_value();
}

// Whether a guest's balloon stands over (px, py): a balloon is drawn over the floor's panes (a
// cocktail wish over the mixer's lowest row) and takes the press there.
bool underABalloon(int32_t px, int32_t py) {
    for (const auto& c : Client::GetClients()) {
        const auto& b = c ? c->getBaloon() : nullptr;
        if (b && b->visible() && b->getAbsRect(nullptr).contains(px, py)) return true;
    }
    return false;
}

// A point of a pane's entry (a rental's item, a cocktail of the mixer) clear of the balloons.
bool paneClickPoint(kq::vo::VObject& entry, int32_t& x, int32_t& y) {
    const auto p = ClickPoint::find(entry, 0.5f, 0.5f, [](int32_t px, int32_t py) { return !underABalloon(px, py); });
    if (p) {
        x = p->x;
        y = p->y;
    }
    return p.has_value();
}

// The object a press at (px, py) reaches, as the screen routes it: a list's children from the
// uppermost down (one hidden for a blink's dark half counts as shown), then the list itself.
const kq::vo::VObject* pressTaker(kq::vo::VObject& o, const std::shared_ptr<kq::event::MouseEvent>& press) {
    auto* vo = dynamic_cast<kq::ivo::IVObject*>(&o);
    if (vo == nullptr || !vo->enabled() || !(vo->visible() || vo->isHiddenByBlink())) return nullptr;
    if (auto* list = dynamic_cast<kq::vo::VOList*>(&o)) {
        for (int32_t i = list->size() - 1; i >= 0; --i) {
            if (const auto child = list->get(i)) {
                if (const auto* taker = pressTaker(*child, press)) return taker;
            }
        }
    }
    const auto* handler = vo->getHandler();
    return handler != nullptr && handler->hitSpot(press, vo) ? &o : nullptr;
}

// A guest's balloon bobs a few pixels up and down: a point this near one's edge is not clear.
constexpr int32_t kBalloonBob = 12;

// What lies over the floor's services and takes a press: the guests' balloons (as far as they
// bob) and the bills. Gathered once for the many points a search tries.
std::vector<kq::geom::Rectangle> coversOf(Scene& scene) {
    std::vector<kq::geom::Rectangle> out;
    for (const auto& c : Client::GetClients()) {
        const auto& b = c ? c->getBaloon() : nullptr;
        if (!b || !b->visible()) continue;
        auto r = b->getAbsRect(nullptr);
        r.y -= kBalloonBob;
        r.height += 2 * kBalloonBob;
        out.push_back(r);
    }
    for (int32_t i = 0; i < scene.size(); ++i) {
        const auto bill = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene.get(i));
        if (!bill || std::dynamic_pointer_cast<Service>(bill) || bill->deleted() || !bill->enabled() || !bill->getEvent()) {
            continue;
        }
        const int32_t id = bill->getEvent()->getID();
        if (id == Scene::EVENT_CASH_CHARGED || id == Scene::EVENT_TIPS_CHARGED) out.push_back(bill->getAbsRect(nullptr));
    }
    return out;
}

// Whether a press at (px, py) reaches `service` itself as the floor's screen routes it, from
// its top (not a balloon, bill, control or other service over it), and no balloon of `covers`
// bobs there.
bool reachesService(Scene& scene, const Service& service, const std::vector<kq::geom::Rectangle>& covers, int32_t px,
                    int32_t py) {
    if (std::any_of(covers.begin(), covers.end(), [&](const kq::geom::Rectangle& r) { return r.contains(px, py); })) {
        return false;
    }
    kq::vo::VObject* top = &scene;
    for (auto p = std::dynamic_pointer_cast<kq::vo::VObject>(top->getParent()); p;
         p = std::dynamic_pointer_cast<kq::vo::VObject>(p->getParent())) {
        top = p.get();
    }
    const auto press = std::make_shared<kq::event::MouseEvent>(kq::core::ObjectWeak{},
                                                               kq::event::MouseEvent::MOUSE_PRESSED, 0, 0, px, py, 1);
    return pressTaker(*top, press) == &service;
}

// A service a guest is sent to by a click: the only ones whose point is said again (the queue,
// the desk, the guard, the rental's machine and exit and the decorations are not clicked so).
bool sentToByClick(const Service& s) {
    return !s.isDecor() && !dynamic_cast<const srv::Cashdesk*>(&s) && !dynamic_cast<const srv::Line*>(&s) &&
           !dynamic_cast<const srv::Guard*>(&s) && !dynamic_cast<const srv::Rent::Exit*>(&s) &&
           !dynamic_cast<const srv::Rent::Machine*>(&s);
}

}  // namespace

namespace {

std::vector<std::shared_ptr<Service>> servicesOf(Scene& scene) {
    std::vector<std::shared_ptr<Service>> all;
    for (int32_t i = 0; i < scene.size(); ++i) {
        if (auto s = std::dynamic_pointer_cast<Service>(scene.get(i)); s && !s->deleted()) {
            all.push_back(std::move(s));
        }
    }
    return all;
}

}  // namespace

bool ClickReport::servicePoint(Scene& scene, const std::shared_ptr<Service>& service, int32_t& x, int32_t& y) {
    // Clients stand and their balloons float in front of a service's lower part.
    if (!service) return false;
    const auto covers = coversOf(scene);
    return clickPoint(*service, servicesOf(scene), 0.5f, 0.25f, x, y,
                      [&](int32_t px, int32_t py) { return reachesService(scene, *service, covers, px, py); });
}

void ClickReport::reportServices(Scene& scene) {
    ++frames;
    const auto covers = coversOf(scene);
    for (const auto& s : servicesOf(scene)) {
        // The rental's machine and exit take no click (the exit also bears the rental's name).
        if (dynamic_cast<const srv::Rent::Exit*>(s.get()) || dynamic_cast<const srv::Rent::Machine*>(s.get())) continue;
        auto& said = servicesSaid[s.get()];
        // A point said is kept while a press there still reaches the service; once something
        // stands over it (a guest's balloon, a bill, a control), another is looked for, every
        // few frames while none is found. The searches cost: only services guests are sent to.
        if (said.said && (!sentToByClick(*s) || reachesService(scene, *s, covers, said.x, said.y))) continue;
        if (said.said && frames - said.looked < kLookAgainFrames) continue;
        said.looked = frames;
        int32_t x = 0;
        int32_t y = 0;
        if (servicePoint(scene, s, x, y) && (!said.said || x != said.x || y != said.y)) {
            said = {true, x, y, frames};
            Log::debug(&scene, "clickable service " + s->getName() + " " + point(x, y));
        }
    }
}

std::string ClickReport::wishClick(Client& client) {
    int32_t x = 0;
    int32_t y = 0;
    const std::string& kind = client.getBaloonID();
    const auto self = std::static_pointer_cast<Client>(client.shared_from_this());
    if (kind == "rent-baloon") {
        const auto rent = std::dynamic_pointer_cast<srv::Rent>(client.getService());
        const auto& machine = rent ? rent->getMachine() : nullptr;
        const auto pane = machine ? machine->getItemPane() : nullptr;
        const auto wish = srv::kit::findAs<kq::vo::VOAnimation>(self, "rent-wills.animation");
        if (!pane || !wish || !pane->visible()) return "";
        const auto items = machine->getItems();
        const auto n = static_cast<int32_t>(items.size());
        // A two-item rental shows the other item in the wish.
        const int32_t pick = n == 2 ? 1 - wish->getFrame() : wish->getFrame();
        // Picked means the machine holds the pick now: the pane's selection stays on the last
        // item picked after it went out with its guest, and says nothing of the next guest.
        if (pick < 0 || pick >= n || machine->getCurItem() == pick) return "";
        const auto& item = items[static_cast<std::size_t>(pick)];
        if (!item->enabled() || !paneClickPoint(*item, x, y)) return "";
        return "item " + point(x, y);
    }
    if (kind.size() > 6 && kind.compare(kind.size() - 6, 6, "-drink") == 0) {
        const auto bar = std::dynamic_pointer_cast<srv::Bar>(client.getService());
        const auto drinks = bar ? bar->drinks() : nullptr;
        if (!drinks) return "";
        if (const auto ready = srv::kit::child(*drinks, "cocktail-ready"); ready && ready->visible()) return "drink ready";
        const auto mixer = std::dynamic_pointer_cast<kq::ivo::VRadioList>(srv::kit::child(*drinks, "prep-drinks"));
        const auto wish = srv::kit::findAs<kq::vo::VOAnimation>(self, "drink-wills.animation");
        if (!mixer || !wish) return "";
        // A pick took: the mixer shakes, its rows shut until the drink is ready.
        if (!mixer->enabled() || mixer->getValueIndex() >= 0) return "drink mixing";
        const auto entry = srv::kit::findAs<kq::vo::VObject>(mixer, "drink" + std::to_string(wish->getFrame() + 1));
        if (!entry || !paneClickPoint(*entry, x, y)) return "";
        return "drink " + point(x, y);
    }
    return "";
}

void ClickReport::reportFocus(Scene& scene) {
    const auto focus = scene.getFocusClient();
    int32_t now = 0;
    if (focus) {
        for (const auto& [client, state] : balloons) {
            if (client.lock() == focus && !state.second.empty()) now = state.first;
        }
    }
    if (now != focusSaid) {
        focusSaid = now;
        Log::debug(&scene, "clickable focus " + (now != 0 ? std::to_string(now) : std::string("none")));
    }
}

void ClickReport::reportPlaces(Scene& scene) {
    for (const auto& s : servicesOf(scene)) {
        // The rental's machine and exit take no click (the exit also bears the rental's name).
        if (s->getNumOfSrvPoints() <= 0 || dynamic_cast<const srv::Rent::Exit*>(s.get()) ||
            dynamic_cast<const srv::Rent::Machine*>(s.get())) {
            continue;
        }
        // None while the service takes no guest (the rental's machine may be full).
        const int32_t free = s->getFreePoint() ? s->getNumOfFreePoints() : 0;
        const auto said = placesSaid.find(s->getName());
        if (said != placesSaid.end() && said->second == free) continue;
        placesSaid[s->getName()] = free;
        Log::debug(&scene, "clickable places " + s->getName() + " " + std::to_string(free));
    }
}

void ClickReport::reportPresents(Scene& scene) {
    const auto desk = std::dynamic_pointer_cast<srv::Cashdesk>(scene.getByName("cashdesk"));
    if (!desk) return;
    const std::string state = desk->isWaiting() ? "waiting" : desk->isAvailable() ? "ready" : "busy";
    if (state != cashierSaid) {
        cashierSaid = state;
        Log::debug(&scene, "clickable cashier " + state);
    }
    const int32_t joy = kq::util::Utf16::hash("joy");
    for (const auto& s : servicesOf(scene)) {
        if (s->getNumOfSrvPoints() <= 0 || s->isDecor() || dynamic_cast<const srv::Cashdesk*>(s.get()) ||
            dynamic_cast<const srv::Line*>(s.get()) || dynamic_cast<const srv::Guard*>(s.get()) ||
            dynamic_cast<const srv::Rent::Exit*>(s.get()) || dynamic_cast<const srv::Rent::Machine*>(s.get())) {
            continue;
        }
        // The faces as drawn: the frame each guest's meter shows.
        std::string faces;
        auto& points = s->getPoints();
        for (int32_t i = 0; i < points.size(); ++i) {
            const auto c = points.get(i) ? points.get(i)->getClient() : nullptr;
            const auto meter = c ? std::dynamic_pointer_cast<kq::vo::VOAnimation>(c->getByID(joy)) : nullptr;
            if (meter) faces += " " + std::to_string(meter->getFrame());
        }
        std::string& said = facesSaid[s->getName()];
        if (faces != said) {
            said = faces;
            Log::debug(&scene, "clickable faces " + s->getName() + faces);
        }
    }
}

bool ClickReport::debugMode() {
    const auto host = kq::engine::Application::getInstance();
    const auto debug = host ? host->getParam("debug") : std::nullopt;
    if (!debug) {
        return false;
    }
    return kq::util::Ascii::equalsIgnoreCase(*debug, "true") || *debug == "1" ||
           kq::util::Ascii::equalsIgnoreCase(*debug, "yes");
}

void ClickReport::update(Scene& scene) {
    // The searches cost a few milliseconds a frame: only the program's debug mode pays them,
    // not every run that merely records debug lines (the headless tests do).
    if (!enabled) {
        enabled = debugMode();
    }
    if (!*enabled || !Log::getStream(Log::DEBUG)) {
        return;
    }
    reportServices(scene);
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
        // Looked for again only when the wish or the balloon's place changes.
        // By the balloon's place, not its rectangle: a click's flash widens that for a moment.
        const kq::vo::ZPoint at = balloon->getAbsPos(nullptr);
        const std::string key = c->getWill() + " " + point(at.x, at.y);
        auto it = std::find_if(balloons.begin(), balloons.end(),
                               [&](const auto& b) { return b.first.lock() == c; });
        if (it == balloons.end()) {
            balloons.push_back({c, {++serials, ""}});
            it = std::prev(balloons.end());
        }
        if (it->second.second == key) {
            continue;
        }
        int32_t x = 0;
        int32_t y = 0;
        if (clickPoint(*balloon, {}, 0.5f, 0.5f, x, y)) {
            it->second.second = key;
            Log::debug(&scene, "clickable balloon " + std::to_string(it->second.first) + " " + c->getWill() + " " +
                                   point(x, y));
        }
    }
    for (const auto& [client, state] : balloons) {
        const auto c = client.lock();
        std::string& said = wishes[state.first];
        const std::string now = c && !state.second.empty() ? wishClick(*c) : std::string();
        if (now != said && !now.empty()) {
            const auto space = now.find(' ');
            Log::debug(&scene, "clickable " + now.substr(0, space) + " " + std::to_string(state.first) + now.substr(space));
        } else if (now != said) {
            // The wish was met or given up: what was said of it no longer holds.
            Log::debug(&scene, "clickable " + said.substr(0, said.find(' ')) + " " + std::to_string(state.first) + " none");
        }
        said = now;
    }
    reportFocus(scene);
    reportPlaces(scene);
    reportPresents(scene);
    std::erase_if(wishes, [&](const auto& w) {
        return std::none_of(balloons.begin(), balloons.end(), [&](const auto& b) { return b.second.first == w.first; });
    });
    std::erase_if(bills, [&](const auto& b) {
        const auto bill = b.first.lock();
        if (bill && !bill->deleted() && bill->enabled()) return false;
        Log::debug(&scene, "clickable bill " + std::to_string(b.second) + " none");
        return true;
    });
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
        const std::weak_ptr<kq::ivo::VListButton> w = bill;
        if (std::any_of(bills.begin(), bills.end(), [&](const auto& b) { return b.first.lock() == bill; })) {
            continue;
        }
        int32_t x = 0;
        int32_t y = 0;
        if (!clickPoint(*bill, {}, 0.5f, 0.5f, x, y)) {
            continue;
        }
        bills.emplace_back(w, ++serials);
        Log::debug(&scene, "clickable bill " + std::to_string(serials) + " " + point(x, y));
    }
}

}  // namespace game::vn::vo
