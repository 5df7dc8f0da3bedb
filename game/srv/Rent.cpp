/*
 * Runs a rental in which a client asks for an item, receives it from the player, uses it at a
 * machine and leaves through an exit. The rental seats the client and shows a random wish; the
 * player picks an item in the pane and clicks the client's balloon, which sends a copy of the item
 * flying to the client. When it lands, the machine takes the client and starts the rental timer.
 * Finished rentals wait in clientQueue, and a repeating check passes them to the exit. An item
 * stays disabled in the pane from the moment it is sent until its rental ends or fails.
 */
#include "game/srv/Rent.h"

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/VRadioList.h"
#include "engine/util/Numbers.h"
#include "engine/util/Saturating.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VSlider.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Hider.h"
#include "engine/vo/effect/Killer.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/game/ClientEvent.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"

namespace game::vn::srv {

namespace {

using game::ClientEvent;
using kq::core::Log;
using kq::vo::VOAnimation;
using kq::vo::VOList;

// Looks for the carried object in the event's source first and then in its data, so a handler
// works with either way of attaching it. Null when neither has the type.
template <class T>
std::shared_ptr<T> sourceAs(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (auto s = std::dynamic_pointer_cast<T>(e->getSource())) return s;
    return std::dynamic_pointer_cast<T>(e->getData());
}

}  // namespace

// ---- the rental ----

Rent::Rent() : exit(std::make_shared<Exit>()), machine(std::make_shared<Machine>()) {}

// The owner links are made here and not in the constructor because shared_from_this needs an
// object already held by a shared_ptr.
void Rent::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    vo::Service::init(a, scope);
    const auto self = std::static_pointer_cast<Rent>(shared_from_this());
    exit->setOwner(self);
    machine->setOwner(self);
}

void Rent::addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) {
    if (!scene) return;
    const auto self = std::static_pointer_cast<Rent>(shared_from_this());
    exit->setOwner(self);
    machine->setOwner(self);
    for (const auto& [piece, ref] : {std::pair<std::shared_ptr<vo::Service>, const char*>{exit, "exit"},
                                     std::pair<std::shared_ptr<vo::Service>, const char*>{machine, "machine"}}) {
        // A missing definition skips only that piece; the other one is still set up and added.
        const auto def = res ? res->getRefData(ref) : nullptr;
        if (!def) {
            Log::warning(this, std::string("the rental has no \"") + ref + "\" definition");
            continue;
        }
        piece->init(*def, res);
        scene->add(piece);
    }
}

// A place counts as free only if the machine has room as well: with two empty rental places and a
// full machine the answer is null. The qualified call asks the machine for its plain service
// points.
std::shared_ptr<vo::ServicePoint> Rent::getFreePoint() const {
    auto p = vo::Service::getFreePoint();
    if (!p || !machine || !machine->vo::Service::getFreePoint()) return nullptr;
    return p;
}

// Nothing is shown or timed unless the client was really seated.
void Rent::startServing(const std::shared_ptr<vo::Client>& client) {
    if (!kit::seat(*this, client)) return;
    client->showBaloon("rent-baloon");
    const int32_t items = static_cast<int32_t>(machine->getItems().size());
    if (auto wish = kit::findAs<VOAnimation>(client, "rent-wills.animation")) {
        // The wish is stored only as the frame of this picture; attach reads it back from there to
        // judge the picked item.
        wish->setFrame(rnd.nextInt(items));
    }
    const auto slider = kit::findAs<kq::vo::VSlider>(client, "item-waiting");
    // srvTime is scaled by 1000 for the timer, so 30 becomes 30000. The slider in the balloon runs
    // along with the same timer, at whose end the client counts as not served.
    animate(kq::util::Numbers::toLong(srvTime * 1000.0f), 0, kit::heldEvent(client, EVENT_WAITING_EXCEED),
            kit::sliderTasks(slider));
    client->stopJoyTicker();
    kit::incStat("rent");
}

// Client events and engine events can share ids, so each branch also checks which kind it got. A
// client event the base service does not handle ends here with false and is not passed on to the
// button code.
bool Rent::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) return false;
    const int32_t id = e->getID();
    const auto ce = std::dynamic_pointer_cast<ClientEvent>(e);
    if (id == EVENT_ITEM_CLICKED && !ce) {
        const auto& pane = machine->getItemPane();
        const int32_t i = pane ? pane->getValueIndex() : -1;
        // A negative index means that nothing is chosen in the pane. An item that is out is
        // disabled, so it cannot be picked until it comes back.
        if (i < 0) return false;
        const auto item = machine->getItem(i);
        if (!item || !item->enabled()) return false;
        machine->setCurItem(i);
        kit::playSound(*this, "sound.ButtonClick");
        return true;
    }
    if (ce) {
        if (vo::Service::process(ce)) return true;
    }
    const auto client = std::dynamic_pointer_cast<vo::Client>(e->getSource());
    if (id == EVENT_WAITING_EXCEED && !ce) {
        const auto waiting = client ? client : std::dynamic_pointer_cast<vo::Client>(e->getData());
        // A client who has moved on to the machine no longer has the rental as parent, so a
        // waiting timer that ends late does not count against them.
        if (!waiting || !waiting->hasParent(this)) return false;
        auto notServed = std::make_shared<ClientEvent>(waiting, ClientEvent::NOT_SERVED);
        notServed->setData(waiting);
        // The client event is scheduled with a delay of 1 instead of being handled inside this
        // call.
        schedule(1, notServed);
        return true;
    }
    // The click on the balloon of a client waiting here (an engine event, not the client
    // event of the same id).
    if (id == 2 && !ce && client) {
        machine->attach(client);
        return true;
    }
    if (ce) return false;
    return kq::ivo::VListButton::process(e);
}

// ---- the machine ----

Rent::Machine::Machine() = default;

void Rent::Machine::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    // Has to be read before the base init, while res still tells the first call from a repeated
    // one. A second chain of checks would double their rate.
    const bool first = !res;
    vo::Service::init(a, scope);
    // Without the attribute the current value stays, so a repeated init does not reset it.
    rentTime = a.get("rent-time", rentTime);
    // Applying a picture definition runs init again; the exit check chain starts once.
    if (first) schedule(1000, checkEvent());
}

// The machine's own check: its source is a plain back-link, the scene keeps the machine.
std::shared_ptr<kq::event::KQEvent> Rent::Machine::checkEvent() {
    return std::make_shared<kq::event::KQEvent>(weak_from_this(), EVENT_CHECK_EXIT);
}

std::string Rent::paneRef(int32_t level) { return "pane-" + std::to_string(level); }

// The part names listed here are the ones the code looks up by text when serving, attaching and
// marking items, so a rename has to be made in both places.
DataNeeds Rent::dataNeeds(int32_t level, const kq::xml::Attributes&) const {
    DataNeeds needs;
    needs.definitions.emplace_back("exit", "the rental's exit");
    needs.definitions.emplace_back("machine", "the rental's machine");
    needs.definitions.push_back(DataNeeds::Need(paneRef(level), "the rental's item pane")
                                    .makesObject()
                                    .asRadio()
                                    .withLists("an item", "items", {"itm-img", "item-clicked", "shaker"}));
    needs.definitions.push_back(DataNeeds::Need("rent-baloon", "the rental client's balloon")
                                    .makesObject()
                                    .withPart({"rent-wills.animation", "the wished item"})
                                    .withPart({"item-waiting", "the rental client's waiting time"}));
    return needs;
}

// The pane is chosen by the rental's level, not the machine's own, so the owner has to be linked
// before this runs.
void Rent::Machine::addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) {
    const auto owner = getOwner();
    if (!scene || !owner) return;
    const std::string ref = Rent::paneRef(owner->getLevel());
    itemPane = res ? std::dynamic_pointer_cast<kq::ivo::VRadioList>(kq::xml::VOFactory::Create(ref, res)) : nullptr;
    if (!itemPane) {
        Log::warning(this, "the rental machine has no item pane \"" + ref + "\"");
        return;
    }
    scene->add(itemPane);
    // Surplus places are cut from the end so that the machine never has more places than the pane
    // has items: five points and three items leave the first three points. Fewer points than items
    // are left as they are.
    const auto items = static_cast<int32_t>(getItems().size());
    auto& points = getPoints();
    while (points.size() > items) points.removeAt(points.size() - 1);
}

// Collects the list children afresh on each call; other children are skipped and take no number.
// The indices in curItem and getItem refer to this filtered order, and without a pane the result
// is empty.
std::vector<std::shared_ptr<VOList>> Rent::Machine::getItems() const {
    std::vector<std::shared_ptr<VOList>> out;
    if (!itemPane) return out;
    for (int32_t i = 0; i < itemPane->size(); ++i) {
        if (auto item = std::dynamic_pointer_cast<VOList>(itemPane->get(i))) out.push_back(item);
    }
    return out;
}

std::shared_ptr<VOList> Rent::Machine::getItem(int32_t i) const {
    const auto items = getItems();
    if (i < 0 || i >= static_cast<int32_t>(items.size())) {
        Log::error(this, "no pane item " + std::to_string(i) + " among " + std::to_string(items.size()));
        return nullptr;
    }
    return items[static_cast<std::size_t>(i)];
}

// Accepts -1 for no choice and 0 to n - 1 for an item; anything else is logged and leaves the old
// choice standing.
void Rent::Machine::setCurItem(int32_t i) {
    const auto items = getItems();
    const auto n = static_cast<int32_t>(items.size());
    if (i < -1 || i >= n) {
        Log::error(this, "no pane item " + std::to_string(i) + " among " + std::to_string(n) + " to pick");
        return;
    }
    auto mark = [&](int32_t k, bool shown) {
        if (k < 0 || k >= n) return;
        if (auto m = kit::find(items[static_cast<std::size_t>(k)], "item-clicked")) m->setVisible(shown);
    };
    // The old mark goes before the new one is shown, otherwise picking the same item twice would
    // leave it unmarked.
    if (curItem > -1) mark(curItem, false);
    if (i > -1) {
        mark(i, true);
    } else {
        // Clearing the choice hides every mark, not just that of curItem.
        for (int32_t k = 0; k < n; ++k) mark(k, false);
    }
    curItem = i;
}

// Frame 1 shows the item as out and frame 0 as present. Disabling it is what makes the rental's
// click handler refuse it.
void Rent::Machine::setItemOut(const std::shared_ptr<VOList>& item, bool out) {
    if (!item) return;
    if (auto pic = kit::findAs<VOAnimation>(item, "itm-img")) pic->setFrame(out ? 1 : 0);
    if (out) {
        item->disable();
    } else {
        item->enable();
    }
}

// Sends the picked item to the client. Clicking a balloon with nothing picked has no effect.
void Rent::Machine::attach(const std::shared_ptr<vo::Client>& client) {
    if (curItem < 0 || !client) return;
    const auto items = getItems();
    const auto item = getItem(curItem);
    if (!item) return;
    const auto pic = kit::findAs<VOAnimation>(item, "itm-img");
    // Read before setItemOut, which switches the picture to its "out" frame; the flying copy has
    // to show the item as it looked before.
    const int32_t shown = pic ? pic->getFrame() : 0;
    // Marked as out at the start of the flight, so the same item cannot be picked for a second
    // client meanwhile.
    setItemOut(item, true);

    auto copy = std::make_shared<VOAnimation>();
    kq::vo::ZPoint from = kit::screenCenter(pic ? std::static_pointer_cast<kq::vo::VObject>(pic) : item);
    int32_t w = 0;
    int32_t h = 0;
    if (pic) {
        copy->setFrames(pic->getFrames());
        copy->setFrame(shown);
        w = pic->getWidth();
        h = pic->getHeight();
        copy->setSize(w, h);
    }
    // The copy's centre travels from the picture's centre to below the wish picture.
    from.move(from.x - w / 2, from.y - h / 2, 200);
    const auto wish = kit::findAs<VOAnimation>(client, "rent-wills.animation");
    kq::vo::ZPoint to = kit::screenCenter(wish ? std::static_pointer_cast<kq::vo::VObject>(wish)
                                               : std::static_pointer_cast<kq::vo::VObject>(client));
    // The target lies 20 below the wish's centre: with a wish centred at (100, 50) and the same
    // picture, the corner ends at (80, 40).
    to.move(to.x - w / 2, to.y + 20 - h / 2, 200);
    copy->move(from);
    if (!kit::addToScreen(*this, copy)) {
        if (const auto sc = scene()) sc->VOList::add(copy);
    }

    // Without a wish picture the wish is -1. The verdict is settled here and carried in the
    // delivery, because the balloon and curItem are both reset before the item lands.
    const int32_t wished = wish ? wish->getFrame() : -1;
    const bool right = isRightItem(curItem, wished, items.size());
    kit::playSound(*this, right ? "sound.RightItem" : "sound.WrongItem");
    const auto delivery = std::make_shared<Delivery>(client, item, right);
    animate(1000, 0, kit::heldEvent(delivery, EVENT_ITEM_RECEIVED),
            {std::make_shared<kq::vo::effect::Fly>(copy, from, to), std::make_shared<kq::vo::effect::Killer>(copy)});
    client->showBaloon("");
    setCurItem(-1);
}

// Only seats the client; the rental timer was already started in onItemReceived, so the walk to
// the machine counts towards the rental time.
void Rent::Machine::startServing(const std::shared_ptr<vo::Client>& client) { kit::seat(*this, client); }

// A finished rental is only queued here; the next exit check deals with it. Rental and delivery
// events without their expected object are answered with false.
bool Rent::Machine::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) return false;
    if (const auto ce = std::dynamic_pointer_cast<ClientEvent>(e)) {
        return vo::Service::process(ce);
    }
    switch (e->getID()) {
        case EVENT_RENT_FINISHED:
            if (const auto rental = sourceAs<Rental>(e)) {
                clientQueue.add(rental);
                return true;
            }
            return false;
        case EVENT_ITEM_RECEIVED:
            if (const auto d = sourceAs<Delivery>(e)) {
                onItemReceived(d);
                return true;
            }
            return false;
        case EVENT_CHECK_EXIT:
            onCheckExit();
            return true;
        default:
            return kq::ivo::VListButton::process(e);
    }
}

// The client may have been deleted or changed their will during the flight. The item then returns
// to the pane and neither joy nor chain changes.
void Rent::Machine::onItemReceived(const std::shared_ptr<Delivery>& d) {
    const auto owner = getOwner();
    const auto& client = d->client;
    const std::string wish = owner ? owner->name() : std::string("rent");
    if (!client || client->deleted() || client->getWill() != wish) {
        setItemOut(d->item, false);
        return;
    }
    if (!assign(client)) {
        Log::error(this, "unable to assign client to machine");
        // The item did not reach the machine: it goes back to the pane.
        setItemOut(d->item, false);
        return;
    }
    const auto slider = kit::findAs<kq::vo::VSlider>(d->item, "shaker");
    animate(rentTime, 0, kit::heldEvent(std::make_shared<Rental>(d->item, client), EVENT_RENT_FINISHED),
            kit::sliderTasks(slider));
    // "A" is set while the machine still has a free place and "C" once it is full.
    if (owner) owner->setAnimation(vo::Service::getFreePoint() ? "A" : "C");
    // A wrong item is rented out all the same: it costs 0.2 joy instead of adding 0.2 and does not
    // advance the chain.
    if (d->right) {
        client->incJoy(0.2f);
        const auto sc = scene();
        const auto hud = sc ? std::dynamic_pointer_cast<vo::Hud>(sc->getByName("hud")) : nullptr;
        if (sc && hud) sc->advanceChain(*hud);
    } else {
        client->incJoy(-0.2f);
    }
}

// Handles at most one finished rental per check. One that cannot leave yet goes to the back of the
// queue, so with A blocked and B behind it, B gets its turn at the next check.
void Rent::Machine::onCheckExit() {
    if (clientQueue.size() > 0) {
        const auto entry = clientQueue.removeAt(0);
        const auto owner = getOwner();
        const auto exit = owner ? owner->getExit() : nullptr;
        if (!entry->client || entry->client->deleted()) {
            // The client is gone: its item comes back and its place is free.
            if (entry->client) {
                if (const auto point = getPoint(entry->client.get())) point->popClient();
            }
            setItemOut(entry->item, false);
        } else if (!entry->client->hasParent(this)) {
            if (getPoint(entry->client.get())) {
                // A rental shorter than the walk here: the client sits down first. Sent on from
                // the way, it would keep its place here for good while its item came back.
                clientQueue.add(entry);
            } else {
                // The client left the machine some other way: only its item comes back.
                setItemOut(entry->item, false);
            }
        } else if (exit && exit->canAssign(entry->client)) {
            if (exit->assign(entry->client)) {
                setItemOut(entry->item, false);
                // Asks the rental's own getFreePoint, so "A" here needs a free rental place as
                // well as room at the machine.
                owner->setAnimation(owner->getFreePoint() ? "A" : "C");
            } else {
                Log::error(this, "unable to assign client to exit");
                // Kept for the next check rather than left at the machine for good.
                clientQueue.add(entry);
            }
        } else {
            clientQueue.add(entry);
        }
    }
    // Each check schedules the next one, so every path above has to reach this line; an early
    // return would end the checks and leave finished clients at the machine.
    schedule(1000, checkEvent());
}

// ---- the exit ----

const std::string& Rent::Exit::getName() const {
    // The exit answers with the rental's name while the rental exists and with its own name
    // afterwards. The name is copied into a member so that the returned reference stays valid
    // after the locked owner is released.
    if (const auto owner = owner_.lock()) {
        ownerName_ = owner->getName();
        return ownerName_;
    }
    return name_;
}

const std::string& Rent::Exit::name() const { return getName(); }

// Whether the client holds a point here is read before the base call, and only such a client
// counts as a rented item; a null client is not counted.
void Rent::Exit::startServing(const std::shared_ptr<vo::Client>& client) {
    const bool booked = client && getPoint(client.get());
    vo::Service::startServing(client);
    if (booked) kit::incStat("items_rented");
}

}  // namespace game::vn::srv
