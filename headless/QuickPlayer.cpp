#include "headless/QuickPlayer.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/VRadioList.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VOAnimation.h"
#include "game/srv/Bar.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
#include "game/srv/ServiceKit.h"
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
    const int32_t pick = n == 2 ? 1 - wish->getFrame() : wish->getFrame();
    if (pick < 0 || pick >= n || !items[static_cast<std::size_t>(pick)]->enabled()) return {};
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

// The joy a present would add at a service: what its guests lack of full joy.
float joyWanting(vo::Service& s) {
    float wanting = 0;
    auto& points = s.getPoints();
    for (int32_t i = 0; i < points.size(); ++i) {
        if (const auto c = points.get(i)->getClient()) wanting += std::max(0.0f, 1.0f - c->joy());
    }
    return wanting;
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
// everybody there at once), the one whose guests lack the most joy, and only when they lack at
// least kPresentWanting between them (a club of few guests at a time has few full services,
// and its presents would stay in the pane).
constexpr float kPresentWanting = 0.6f;
std::shared_ptr<vo::Service> busiestService(const std::shared_ptr<vo::Scene>& scene) {
    std::shared_ptr<vo::Service> best;
    float bestWanting = kPresentWanting;
    for (int32_t i = 0; i < scene->size(); ++i) {
        const auto s = std::dynamic_pointer_cast<vo::Service>(scene->get(i));
        if (!s || !guestService(*s)) continue;
        const int32_t guests = guestsAt(*s);
        if (guests < 2) continue;
        if (const float wanting = joyWanting(*s); wanting >= bestWanting) {
            best = s;
            bestWanting = wanting;
        }
    }
    return best;
}

}  // namespace

bool QuickPlayer::act(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud, int64_t nowMs) {
    if (!scene || pace_ <= 0) return false;
    // A person's eyes are open between the clicks too.
    if (person_.reactionMs > 0) watch(scene, nowMs);
    if (last_ >= 0 && nowMs - last_ < pace_) return false;
    if (!clickOnce(scene, hud, nowMs)) return false;
    if (last_ >= 0) shortestGap = shortestGap < 0 ? nowMs - last_ : std::min(shortestGap, nowMs - last_);
    last_ = nowMs;
    ++actions;
    return true;
}

void QuickPlayer::watch(const std::shared_ptr<vo::Scene>& scene, int64_t nowMs) {
    std::map<const void*, Shown> seen;
    const auto keep = [&](const std::shared_ptr<const void>& who, std::string state) {
        const auto at = shown_.find(who.get());
        const bool same = at != shown_.end() && at->second.who.lock() == who && at->second.state == state;
        seen[who.get()] = Shown{who, std::move(state), same ? at->second.since : nowMs};
    };
    for (const auto& c : vo::Client::GetClients()) {
        const auto button = waitingBalloon(c);
        if (!button) continue;
        // A balloon that turns into another wish, or a drink that gets ready, is seen anew.
        std::string state = c->getBaloonID() + "/" + c->getWill();
        if (endsWith(c->getBaloonID(), "-drink") && drinkWish(c).ready) state += "/ready";
        keep(button, std::move(state));
    }
    for (const auto& b : billsShown(scene)) keep(b, "bill");
    shown_ = std::move(seen);
}

bool QuickPlayer::noticed(const void* what, int64_t nowMs) const {
    if (person_.reactionMs <= 0) return true;
    const auto at = shown_.find(what);
    return at != shown_.end() && nowMs - at->second.since >= person_.reactionMs;
}

void QuickPlayer::takeBill(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill) {
    const bool cash = bill->getEvent()->getID() == vo::Scene::EVENT_CASH_CHARGED;
    // A person's click lands where the bill is: in the blink's dark phase, or with a guest
    // standing over it, the click finds something else and the bill stays.
    if (person()) {
        if (!clickAt(scene, bill)) {
            ++clicks["missed bill"];
            return;
        }
    } else {
        bill->activate();
    }
    ++clicks[cash ? "cash bill" : "tips bill"];
}

bool QuickPlayer::clickAt(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill) {
    // A press and a release at the bill's middle, routed as a window's click is: from the
    // screen the floor is on, to whatever is drawn uppermost there and takes it.
    const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(scene->getScreen());
    const auto& at = bill->getAbsCenter();
    const int32_t x = at.x;
    const int32_t y = at.y;
    for (const int32_t id : {kq::event::MouseEvent::MOUSE_PRESSED, kq::event::MouseEvent::MOUSE_RELEASED}) {
        if (screen) {
            screen->dispatch(std::make_shared<kq::event::MouseEvent>(screen, id, 0, 0, x, y, 1));
        } else {
            scene->dispatch(std::make_shared<kq::event::MouseEvent>(scene, id, 0, 0, x, y, 1));
        }
    }
    // A taken bill is disabled at once and flies to the score.
    return !bill->enabled();
}

bool QuickPlayer::slips() {
    if (person_.mistakeEvery <= 0 || draw(person_.mistakeEvery) != 0) return false;
    ++clicks["slip"];
    return true;
}

bool QuickPlayer::clickOnce(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud,
                            int64_t nowMs) {
    // The second half of an assignment: the service the focused guest wishes for, while it has
    // room (whatever it holds, for a guest picked by a slip); otherwise the guest is let go and
    // another click is chosen. A slip here sends the guest to another service with room.
    if (const auto c = focused_.lock()) {
        focused_.reset();
        const bool wrongGuest = std::exchange(wrongGuest_, false);
        const auto target = std::dynamic_pointer_cast<vo::Service>(scene->getByName(c->getWill()));
        if (waitingBalloon(c) && target && (wrongGuest || target->getFreePoint()) && c->getService() != target) {
            if (!wrongGuest && slips()) {
                std::vector<std::shared_ptr<vo::Service>> others;
                for (int32_t i = 0; i < scene->size(); ++i) {
                    auto s = std::dynamic_pointer_cast<vo::Service>(scene->get(i));
                    if (s && s != target && guestService(*s) && s->getFreePoint()) others.push_back(std::move(s));
                }
                if (!others.empty()) {
                    others[static_cast<std::size_t>(draw(static_cast<int32_t>(others.size())))]->activate();
                    return true;
                }
            }
            target->activate();
            ++clicks[c->getWill()];
            ++services;
            return true;
        }
    }
    // The second half of a present: the busy service it was picked for, while the cashier can
    // still go and someone is there.
    if (const auto target = presentFor_.lock()) {
        presentFor_.reset();
        const auto desk = std::dynamic_pointer_cast<srv::Cashdesk>(scene->getByName("cashdesk"));
        if (desk && desk->isAvailable() && guestsAt(*target) > 0) {
            target->activate();
            ++clicks["present"];
            return true;
        }
    }
    // The rest, most pressing first: the money (a bill fades within seconds, then paying guests
    // and served drinks), then guests' wishes in the order they came, then the swap.
    std::function<void()> pay, serve, bill, item, mix, assign;
    // Guests waiting to be sent to a service, whom a slip may pick in place of the one meant.
    std::vector<std::pair<std::shared_ptr<kq::ivo::VListButton>, std::shared_ptr<vo::Client>>> sendable;
    for (const auto& c : vo::Client::GetClients()) {
        const auto button = waitingBalloon(c);
        if (!button || !noticed(button.get(), nowMs)) continue;
        const std::string& balloon = c->getBaloonID();
        if (balloon == "rent-baloon") {
            if (item) continue;
            const auto wished = rentWish(c);
            if (!wished.pane) continue;
            const auto pane = wished.pane;
            const int32_t pick = wished.pick;
            if (pane->getValueIndex() != pick) {
                item = [this, pane, pick] {
                    pane->setValueIndex(pick);
                    ++clicks["item"];
                };
            } else {
                item = [this, button] {
                    button->activate();
                    ++clicks["balloon"];
                };
            }
        } else if (endsWith(balloon, "-drink")) {
            const auto drink = drinkWish(c);
            if (!drink.found) continue;
            if (drink.ready) {
                if (!serve) {
                    serve = [this, button] {
                        button->activate();
                        ++clicks["balloon"];
                    };
                }
            } else if (!mix && drink.mixer) {
                const auto mixer = drink.mixer;
                const int32_t frame = drink.cocktail;
                mix = [this, mixer, frame] {
                    mixer->setValueIndex(frame);
                    ++clicks["drink"];
                };
            }
        } else if (c->getWill() == "pay") {
            if (!pay) {
                pay = [this, button] {
                    button->activate();
                    ++clicks["pay"];
                };
            }
        } else {
            const auto target = std::dynamic_pointer_cast<vo::Service>(scene->getByName(c->getWill()));
            if (!target || c->getService() == target) continue;
            sendable.emplace_back(button, c);
            if (assign || !target->getFreePoint()) continue;
            assign = [this, button, c] {
                button->activate();
                focused_ = c;
                ++clicks["balloon"];
            };
        }
    }
    std::shared_ptr<kq::ivo::VListButton> billShown;
    for (const auto& b : billsShown(scene)) {
        if (!noticed(b.get(), nowMs)) continue;
        billShown = b;
        bill = [this, scene, b] { takeBill(scene, b); };
        break;
    }
    // A slip on a bill leaves it for later: it is seen again a pace from now.
    if (bill && slips()) {
        shown_[billShown.get()].since = nowMs + pace_;
        bill = nullptr;
    }
    // A slip on a guest picks another waiting guest's balloon, whose service is then clicked
    // whether or not it has room.
    if (assign && sendable.size() > 1 && slips()) {
        const auto& [button, c] = sendable[static_cast<std::size_t>(draw(static_cast<int32_t>(sendable.size())))];
        assign = [this, button = button, c = c] {
            button->activate();
            focused_ = c;
            wrongGuest_ = true;
            ++clicks["balloon"];
        };
    }
    // A present, when the cashier waits at the desk and a service is busy.
    std::function<void()> present;
    if (const auto gift = presentToGive(std::dynamic_pointer_cast<srv::Cashdesk>(scene->getByName("cashdesk")))) {
        if (const auto target = busiestService(scene)) {
            present = [this, gift, target] {
                gift->activate();
                presentFor_ = target;
                ++clicks["gift"];
            };
        }
    }
    for (const auto* next : {&bill, &pay, &serve, &present, &item, &mix, &assign}) {
        if (*next) {
            (*next)();
            return true;
        }
    }
    if (hud && hud->getSwapLevel() > 0 && !hud->isSwapHidden()) {
        hud->dispatch(std::make_shared<KQEvent>(hud, vo::Hud::EVENT_SWAP_CLICKED));
        ++clicks["swap"];
        return true;
    }
    return false;
}

}  // namespace game::vn::test
