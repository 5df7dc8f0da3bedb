#include "headless/QuickPlayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/VRadioList.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VCheckBox.h"
#include "engine/vo/VOAnimation.h"
#include "game/srv/Bar.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/ClickReport.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace game::vn::test {

using kq::event::KQEvent;


QuickPlayer::DrinkWish QuickPlayer::drinkWish(const std::shared_ptr<vo::Client>& client) {
    const auto bar = std::dynamic_pointer_cast<srv::Bar>(client->getService());
    const auto drinks = bar ? bar->drinks() : nullptr;
    if (!drinks) return {};
    DrinkWish out;
    out.found = true;
    const auto ready = srv::kit::child(*drinks, "cocktail-ready");
    out.ready = ready && ready->visible();
    const auto mixer = std::dynamic_pointer_cast<kq::ivo::VRadioList>(srv::kit::child(*drinks, "prep-drinks"));
    const auto wish = srv::kit::findAs<kq::vo::VOAnimation>(client, "drink-wills.animation");
    if (out.ready) out.readyMix = drinks->getCurMix();
    if (wish) out.wished = wish->getFrame();
    if (!out.ready && mixer && mixer->enabled() && wish && mixer->getValueIndex() < 0) {
        out.mixer = mixer;
        out.cocktail = wish->getFrame();
    }
    return out;
}

QuickPlayer::RentWish QuickPlayer::rentWish(const std::shared_ptr<vo::Client>& client) {
    const auto rent = std::dynamic_pointer_cast<srv::Rent>(client->getService());
    const auto pane = rent && rent->getMachine() ? rent->getMachine()->getItemPane() : nullptr;
    const auto wish = srv::kit::findAs<kq::vo::VOAnimation>(client, "rent-wills.animation");
    if (!pane || !wish) return {};
    const auto items = rent->getMachine()->getItems();
    const auto n = static_cast<int32_t>(items.size());
    // The item the balloon's picture shows, as a person gives it. The data check holds every
    // rack to show in the balloon the item the rental calls right for the wished frame, so that
    // item is the one a person sees: on a rack of two it is not the item at the frame's index
    // (the rack lists its items in the other order), and picking by the index gave the wrong one.
    const int32_t frame = wish->getFrame();
    int32_t pick = -1;
    for (int32_t i = 0; i < n && pick < 0; ++i) {
        if (srv::Rent::isRightItem(i, frame, items.size())) pick = i;
    }
    if (frame < 0 || pick < 0 || !items[static_cast<std::size_t>(pick)]->enabled()) return {};
    return {pane, pick};
}

void QuickPlayer::look(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud) {
    if (!scene) {
        return;
    }
    // Clients stuck at each other's services change places.
    if (hud && hud->getSwapLevel() > 0) {
        hud->dispatch(std::make_shared<KQEvent>(hud, vo::Hud::EVENT_SWAP_CLICKED));
        ++clicks["swap"];
    }
    for (const auto& c : vo::Client::GetClients()) {
        const auto& baloon = c->getBaloon();
        if (!baloon || !baloon->visible() || c->isMoving() || c->deleted()) {
            continue;
        }
        const std::string will = c->getWill();
        if (will == "pay") {
            scene->dispatch(std::make_shared<KQEvent>(c, 1));
            ++clicks["pay"];
            continue;
        }
        const auto target = std::dynamic_pointer_cast<vo::Service>(scene->getByName(will));
        if (!target || !target->getFreePoint() || c->getService() == target) {
            continue;
        }
        scene->dispatch(std::make_shared<KQEvent>(c, 1));
        scene->dispatch(std::make_shared<KQEvent>(target, 77));
        ++clicks[will];
        ++services;
    }
    for (int32_t i = 0; i < scene->size(); ++i) {
        const auto bill = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene->get(i));
        if (!bill || std::dynamic_pointer_cast<vo::Service>(bill) || bill->deleted() || !bill->enabled() ||
            !bill->getEvent()) {
            continue;
        }
        const int32_t id = bill->getEvent()->getID();
        if (id == vo::Scene::EVENT_CASH_CHARGED || id == vo::Scene::EVENT_TIPS_CHARGED) {
            bill->activate();
            ++clicks[id == vo::Scene::EVENT_CASH_CHARGED ? "cash bill" : "tips bill"];
        }
    }
}

namespace {

// The balloon of a guest who waits for a click, or null.
std::shared_ptr<kq::ivo::VListButton> waitingBalloon(const std::shared_ptr<vo::Client>& c) {
    if (!c || c->deleted() || c->isMoving()) return nullptr;
    auto button = std::dynamic_pointer_cast<kq::ivo::VListButton>(c->getBaloon());
    return button && button->visible() && button->enabled() ? button : nullptr;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The guests a service holds now.
int32_t guestsAt(const vo::Service& s) { return s.getNumOfSrvPoints() - s.getNumOfFreePoints(); }

// A present still to give from the cash desk's pane while the cashier waits at the desk, or null.
std::shared_ptr<kq::ivo::VListButton> presentToGive(const std::shared_ptr<srv::Cashdesk>& desk) {
    if (!desk || !desk->isWaiting() || !desk->getPresentPane() || desk->getPresentPane()->deleted()) return nullptr;
    const auto& pane = desk->getPresentPane();
    for (int32_t i = 0; i < pane->size(); ++i) {
        auto b = std::dynamic_pointer_cast<kq::ivo::VListButton>(pane->get(i));
        if (b && b->visible() && b->enabled() && b->getEvent() && b->getEvent()->getID() == 1) return b;
    }
    return nullptr;
}

// The faces of a service's guests: their sum and their count.
struct Faces {
    int32_t sum = 0, guests = 0;
    float wanting = 0;  // the joy they lack, as their faces read
};
Faces facesAt(vo::Service& s) {
    Faces out;
    auto& points = s.getPoints();
    for (int32_t i = 0; i < points.size(); ++i) {
        const auto c = points.get(i)->getClient();
        if (!c) continue;
        const int32_t face = PersonModel::faceOf(c->joy());
        out.sum += face;
        ++out.guests;
        out.wanting += std::max(0.0f, 1.0f - PersonModel::joyOfFace(face));
    }
    return out;
}

// A service a guest can be sent to by a click (no desk, guard, queue, rental exit or machine,
// no decoration).
bool guestService(const vo::Service& s) {
    return !s.deleted() && !dynamic_cast<const srv::Cashdesk*>(&s) && !dynamic_cast<const srv::Guard*>(&s) &&
           !dynamic_cast<const srv::Line*>(&s) && !dynamic_cast<const srv::Rent::Exit*>(&s) &&
           !dynamic_cast<const srv::Rent::Machine*>(&s) && !s.isDecor();
}

// The bills on the floor that wait for a click.
std::vector<std::shared_ptr<kq::ivo::VListButton>> billsShown(const std::shared_ptr<vo::Scene>& scene) {
    std::vector<std::shared_ptr<kq::ivo::VListButton>> out;
    for (int32_t i = 0; i < scene->size(); ++i) {
        auto b = std::dynamic_pointer_cast<kq::ivo::VListButton>(scene->get(i));
        if (!b || std::dynamic_pointer_cast<vo::Service>(b) || b->deleted() || !b->enabled() || !b->getEvent()) {
            continue;
        }
        const int32_t id = b->getEvent()->getID();
        if (id == vo::Scene::EVENT_CASH_CHARGED || id == vo::Scene::EVENT_TIPS_CHARGED) out.push_back(std::move(b));
    }
    return out;
}

// The service a person gives a present to: one with two or more guests (a present cheers
// everybody there at once) whose faces lack at least kPresentWanting of joy between them (a club
// of few guests at a time has few full services, and its presents would stay in the pane), the
// one whose faces are the saddest, and of those the one with the most guests.
constexpr float kPresentWanting = 0.6f;
std::shared_ptr<vo::Service> saddestService(const std::shared_ptr<vo::Scene>& scene) {
    std::shared_ptr<vo::Service> best;
    Faces bestFaces;
    for (int32_t i = 0; i < scene->size(); ++i) {
        const auto s = std::dynamic_pointer_cast<vo::Service>(scene->get(i));
        if (!s || !guestService(*s)) continue;
        const Faces faces = facesAt(*s);
        if (faces.guests < 2 || faces.wanting < kPresentWanting) continue;
        // The lower mean face, then the more guests (means compared without division).
        const int64_t mine = int64_t{faces.sum} * bestFaces.guests;
        const int64_t theirs = int64_t{bestFaces.sum} * faces.guests;
        if (!best || mine < theirs || (mine == theirs && faces.guests > bestFaces.guests)) {
            best = s;
            bestFaces = faces;
        }
    }
    return best;
}

// The check box `i` of a pane (depth first, as the pane counts them), or null.
std::shared_ptr<kq::vo::VCheckBox> boxOf(const std::shared_ptr<kq::ivo::VRadioList>& pane, int32_t i) {
    std::vector<std::shared_ptr<kq::vo::VCheckBox>> boxes;
    kq::vo::VOList::lookUp<kq::vo::VCheckBox>(pane, boxes);
    return i >= 0 && static_cast<std::size_t>(i) < boxes.size() ? boxes[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

bool QuickPlayer::act(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud, int64_t nowMs) {
    if (!scene || pace_ <= 0) return false;
    // A person's eyes are open between the clicks too.
    if (person_) watch(scene, nowMs);
    if (last_ >= 0 && nowMs < next_) return false;
    if (!clickOnce(scene, hud, nowMs)) return false;
    if (last_ >= 0) shortestGap = shortestGap < 0 ? nowMs - last_ : std::min(shortestGap, nowMs - last_);
    last_ = nowMs;
    next_ = nowMs + (person_ ? model_.reactionMs(pace_) : pace_);
    ++actions;
    return true;
}

void QuickPlayer::watch(const std::shared_ptr<vo::Scene>& scene, int64_t nowMs) {
    std::map<const void*, Shown> seen;
    const auto keep = [&](const std::shared_ptr<kq::ivo::VListButton>& who, std::string state) {
        const auto& at = who->getAbsCenter();
        Shown now{who, std::move(state), nowMs, static_cast<double>(at.x), static_cast<double>(at.y), -1};
        const auto was = shown_.find(who.get());
        if (was != shown_.end() && was->second.who.lock() == who) {
            if (was->second.state == now.state) now.since = was->second.since;
            now.spent = was->second.spent;
            now.againAt = was->second.againAt;
            now.movedAt = now.x != was->second.x || now.y != was->second.y ? nowMs : was->second.movedAt;
        }
        seen[who.get()] = std::move(now);
    };
    for (const auto& c : vo::Client::GetClients()) {
        const auto button = waitingBalloon(c);
        if (!button) continue;
        // A balloon that turns into another wish, or a drink that gets ready, is seen anew.
        std::string state = c->getBaloonID() + "/" + c->getWill();
        if (endsWith(c->getBaloonID(), "-drink")) {
            const auto drink = drinkWish(c);
            if (drink.ready && drink.readyMix == drink.wished) state += "/ready";
        }
        keep(button, std::move(state));
    }
    for (const auto& b : billsShown(scene)) keep(b, "bill");
    shown_ = std::move(seen);
}

double QuickPlayer::away(double x, double y) const { return std::hypot(x - lastX_, y - lastY_); }

bool QuickPlayer::noticed(const void* what, double x, double y, int64_t nowMs, int64_t& shownMs) const {
    shownMs = 0;
    if (!person_) return true;
    const auto at = shown_.find(what);
    if (at == shown_.end()) return false;
    shownMs = nowMs - at->second.since;
    return shownMs >= PersonModel::noticeMs(away(x, y));
}

bool QuickPlayer::leftFor(const void* what, int64_t nowMs) const {
    const auto at = shown_.find(what);
    return at != shown_.end() && (at->second.spent >= PersonModel::kBillTries || nowMs < at->second.againAt);
}

bool QuickPlayer::moved(const void* what, int64_t nowMs) const {
    const auto at = shown_.find(what);
    return person_ && at != shown_.end() && at->second.movedAt >= 0 &&
           nowMs - at->second.movedAt < PersonModel::kMovedWithinMs;
}

std::size_t QuickPlayer::choose(const std::vector<Candidate>& among) {
    if (!person_ || among.size() < 2) return 0;
    std::vector<double> weights;
    weights.reserve(among.size());
    for (const auto& c : among) weights.push_back(PersonModel::weight(c.shownMs, c.distance));
    const int32_t i = model_.choose(weights);
    return i < 0 ? 0 : static_cast<std::size_t>(i);
}

void QuickPlayer::press(const Target& target) {
    lastX_ = target.x;
    lastY_ = target.y;
    if (person_ && (target.width < PersonModel::kSmallWidth || target.moving) && model_.misses()) {
        ++clicks["miss"];
        return;
    }
    target.take();
}

void QuickPlayer::takeBill(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill,
                           int64_t nowMs) {
    const bool cash = bill->getEvent()->getID() == vo::Scene::EVENT_CASH_CHARGED;
    // A person's click lands where the bill is drawn: what is drawn uppermost there takes it.
    if (person_) {
        if (!clickAt(scene, bill)) {
            ++clicks["missed bill"];
            // A person sees the click did nothing there: something drawn over it was in the way.
            // The bill still lies there, and is clicked again a moment later, once (the
            // real-click player does the same); what stays over it keeps it.
            const auto at = shown_.find(bill.get());
            if (at != shown_.end()) {
                ++at->second.spent;
                at->second.againAt = nowMs + PersonModel::kBillAgainMs;
            }
            return;
        }
    } else {
        bill->activate();
    }
    ++clicks[cash ? "cash bill" : "tips bill"];
}

bool QuickPlayer::clickAt(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill) {
    const auto& at = bill->getAbsCenter();
    routeClick(scene, at.x, at.y);
    // A taken bill is disabled at once and flies to the score.
    return !bill->enabled();
}

void QuickPlayer::routeClick(const std::shared_ptr<vo::Scene>& scene, int32_t x, int32_t y) {
    // A press and a release routed as a window's click is: from the screen the floor is on, to
    // whatever is drawn uppermost there and takes it.
    const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(scene->getScreen());
    for (const int32_t id : {kq::event::MouseEvent::MOUSE_PRESSED, kq::event::MouseEvent::MOUSE_RELEASED}) {
        if (screen) {
            screen->dispatch(std::make_shared<kq::event::MouseEvent>(screen, id, 0, 0, x, y, 1));
        } else {
            scene->dispatch(std::make_shared<kq::event::MouseEvent>(scene, id, 0, 0, x, y, 1));
        }
    }
}

namespace {

// Where an object is drawn, as a click target.
template <typename T>
void placeAt(const std::shared_ptr<T>& what, double& x, double& y, int32_t& width) {
    const auto& at = what->getAbsCenter();
    x = at.x;
    y = at.y;
    width = what->getWidth();
}

}  // namespace

bool QuickPlayer::clickOnce(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud,
                            int64_t nowMs) {
    const auto targetAt = [](const auto& what, std::function<void()> take) {
        Target t;
        placeAt(what, t.x, t.y, t.width);
        t.take = std::move(take);
        return t;
    };
    const auto balloonAt = [&](const std::shared_ptr<kq::ivo::VListButton>& button, std::function<void()> take) {
        Target t = targetAt(button, std::move(take));
        t.moving = moved(button.get(), nowMs);
        return t;
    };
    // The second half of an assignment: the service the focused guest wishes for, while it has
    // room; otherwise the guest is let go and another click is chosen.
    if (const auto c = focused_.lock()) {
        focused_.reset();
        const auto target = std::dynamic_pointer_cast<vo::Service>(scene->getByName(c->getWill()));
        if (waitingBalloon(c) && target && target->getFreePoint() && c->getService() != target) {
            Target t = targetAt(target, [this, target, will = c->getWill()] {
                target->activate();
                ++clicks[will];
                ++services;
            });
            // A person's click lands where the service is clicked (where the real-click player
            // clicks it): a balloon standing there takes it instead.
            int32_t x = 0;
            int32_t y = 0;
            if (person_ && vo::ClickReport::servicePoint(*scene, target, x, y)) {
                t.x = x;
                t.y = y;
                t.take = [this, scene, target, c, x, y, will = c->getWill()] {
                    routeClick(scene, x, y);
                    if (c->getService() == target) {
                        ++clicks[will];
                        ++services;
                    } else {
                        ++clicks["missed service"];
                    }
                };
            }
            press(t);
            return true;
        }
    }
    // The second half of a rental: the balloon of the guest whose item was picked, while the
    // pane still holds that item.
    if (const auto c = rentFor_.lock()) {
        rentFor_.reset();
        const auto button = waitingBalloon(c);
        const auto wished = button ? rentWish(c) : RentWish{};
        if (wished.pane && wished.pane->getValueIndex() == wished.pick) {
            press(balloonAt(button, [this, button] {
                button->activate();
                ++clicks["balloon"];
            }));
            return true;
        }
    }
    // The second half of a present: the busy service it was picked for, while the cashier can
    // still go and someone is there.
    if (const auto target = presentFor_.lock()) {
        presentFor_.reset();
        const auto desk = std::dynamic_pointer_cast<srv::Cashdesk>(scene->getByName("cashdesk"));
        if (desk && desk->isAvailable() && guestsAt(*target) > 0) {
            press(targetAt(target, [this, target] {
                target->activate();
                ++clicks["present"];
            }));
            return true;
        }
    }
    // The rest by class, most pressing first: the money (a bill fades within seconds, then
    // paying guests and served drinks), then a present, then guests' wishes.
    std::vector<Candidate> bills, pays, serves, wishes;
    // The bars whose ready cocktail a waiting guest's balloon shows: a person serves it to that
    // guest, and mixes another only where the ready one is nobody's (its guest left).
    std::vector<const void*> readyWished;
    for (const auto& c : vo::Client::GetClients()) {
        if (!waitingBalloon(c) || !endsWith(c->getBaloonID(), "-drink")) continue;
        const auto drink = drinkWish(c);
        if (drink.ready && drink.readyMix == drink.wished) readyWished.push_back(c->getService().get());
    }
    for (const auto& b : billsShown(scene)) {
        Candidate one;
        one.target = targetAt(b, [this, scene, b, nowMs] { takeBill(scene, b, nowMs); });
        // A bill is a small target whatever its picture's width.
        one.target.width = std::min(one.target.width, PersonModel::kSmallWidth - 1);
        one.distance = away(one.target.x, one.target.y);
        if (leftFor(b.get(), nowMs)) continue;
        if (noticed(b.get(), one.target.x, one.target.y, nowMs, one.shownMs)) bills.push_back(std::move(one));
    }
    for (const auto& c : vo::Client::GetClients()) {
        const auto button = waitingBalloon(c);
        if (!button) continue;
        Candidate one;
        one.target = balloonAt(button, nullptr);
        one.distance = away(one.target.x, one.target.y);
        if (!noticed(button.get(), one.target.x, one.target.y, nowMs, one.shownMs)) continue;
        const std::string& balloon = c->getBaloonID();
        if (balloon == "rent-baloon") {
            const auto wished = rentWish(c);
            if (!wished.pane) continue;
            const auto pane = wished.pane;
            const int32_t pick = wished.pick;
            if (pane->getValueIndex() == pick) {
                // The item is picked already: the balloon takes it.
                one.target.take = [this, button] {
                    button->activate();
                    ++clicks["balloon"];
                };
            } else {
                const auto box = boxOf(pane, pick);
                if (!box) continue;
                const std::weak_ptr<vo::Client> guest = c;
                one.target = targetAt(box, [this, pane, pick, guest] {
                    pane->setValueIndex(pick);
                    rentFor_ = guest;
                    ++clicks["item"];
                });
            }
            wishes.push_back(std::move(one));
        } else if (endsWith(balloon, "-drink")) {
            const auto drink = drinkWish(c);
            if (!drink.found) continue;
            auto mixer = drink.mixer;
            if (drink.ready && person_ && drink.readyMix != drink.wished) {
                // A person serves a ready drink only to a guest whose balloon shows it: another
                // guest would get the wrong cocktail. A ready drink nobody waiting wishes is
                // mixed over with this guest's.
                const void* bar = c->getService().get();
                if (std::find(readyWished.begin(), readyWished.end(), bar) != readyWished.end()) continue;
                const auto drinks = std::dynamic_pointer_cast<srv::Bar>(c->getService())->drinks();
                mixer = std::dynamic_pointer_cast<kq::ivo::VRadioList>(srv::kit::child(*drinks, "prep-drinks"));
                if (!mixer || !mixer->enabled() || mixer->getValueIndex() >= 0 || drink.wished < 0) continue;
            } else if (drink.ready) {
                one.target.take = [this, button] {
                    button->activate();
                    ++clicks["balloon"];
                };
                serves.push_back(std::move(one));
                continue;
            }
            if (mixer) {
                const int32_t frame = drink.wished;
                const auto box = boxOf(mixer, frame);
                if (!box) continue;
                one.target = targetAt(box, [this, mixer, frame] {
                    mixer->setValueIndex(frame);
                    ++clicks["drink"];
                });
                wishes.push_back(std::move(one));
            }
        } else if (c->getWill() == "pay") {
            one.target.take = [this, button] {
                button->activate();
                ++clicks["pay"];
            };
            pays.push_back(std::move(one));
        } else {
            // A service is seen full by the guests standing at it.
            const auto target = std::dynamic_pointer_cast<vo::Service>(scene->getByName(c->getWill()));
            if (!target || c->getService() == target || !target->getFreePoint()) continue;
            const std::weak_ptr<vo::Client> guest = c;
            one.target.take = [this, button, guest] {
                button->activate();
                focused_ = guest;
                ++clicks["balloon"];
            };
            wishes.push_back(std::move(one));
        }
    }
    // A present, when the cashier waits at the desk and a service's faces are sad.
    std::vector<Candidate> presents;
    if (const auto gift = presentToGive(std::dynamic_pointer_cast<srv::Cashdesk>(scene->getByName("cashdesk")))) {
        if (const auto target = saddestService(scene)) {
            Candidate one;
            one.target = targetAt(gift, [this, gift, target] {
                gift->activate();
                presentFor_ = target;
                ++clicks["gift"];
            });
            presents.push_back(std::move(one));
        }
    }
    for (const auto* among : {&bills, &pays, &serves, &presents, &wishes}) {
        if (among->empty()) continue;
        press((*among)[choose(*among)].target);
        return true;
    }
    if (hud && hud->getSwapLevel() > 0 && !hud->isSwapHidden()) {
        Target swap;
        swap.x = lastX_;
        swap.y = lastY_;
        swap.width = PersonModel::kSmallWidth;
        if (const auto button = std::dynamic_pointer_cast<kq::vo::VObject>(hud->getByName("swap"))) {
            placeAt(button, swap.x, swap.y, swap.width);
        }
        swap.take = [this, hud] {
            hud->dispatch(std::make_shared<KQEvent>(hud, vo::Hud::EVENT_SWAP_CLICKED));
            ++clicks["swap"];
        };
        press(swap);
        return true;
    }
    return false;
}

}  // namespace game::vn::test
