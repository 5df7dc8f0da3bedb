/*
 * Takes a cocktail from wish to glass. startServing gives a client a random wish, held as a
 * picture frame, and starts its wait. Separately, a pick starts the shaking in onPicked, and
 * onPrepared stores the finished drink in cur_mix. assign joins the two: it remembers the client
 * and, if a drink is ready, calls serve, which settles joy and money and sends a copy of the
 * picture flying until onArrived fills the glass. Timed steps come back as events through process.
 * The wish frame, cur_mix and the index into entries() share one numbering from 0, with -1 for
 * none.
 */
#include "game/srv/DrinkMachine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/VRadioList.h"
#include "engine/media/Sound.h"
#include "engine/screen/Screen.h"
#include "engine/util/Numbers.h"
#include "engine/util/Saturating.h"
#include "engine/vo/VOAnimation.h"
#include "engine/vo/VOString.h"
#include "engine/vo/VSlider.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Hider.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/srv/Bar.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

namespace {

using kq::core::Log;
using kq::vo::VOAnimation;

// The object an event is about: its source if it has one, otherwise its data, so the handlers in
// process accept either form.
kq::core::ObjectPtr sourceOf(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (auto s = e->getSource()) return s;
    return e->getData();
}

std::shared_ptr<vo::Scene> sceneOf(const std::shared_ptr<vo::Client>& client) {
    const auto service = client ? client->getService() : nullptr;
    return service ? service->scene() : nullptr;
}

}  // namespace

const std::shared_ptr<kq::vo::VOString>& DrinkMachine::joyText() {
    static const std::shared_ptr<kq::vo::VOString> text = std::make_shared<kq::vo::VOString>();
    return text;
}

void DrinkMachine::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    kq::vo::VOList::init(a, scope);
    // A null scope leaves the one already held in place.
    if (scope) res = scope;
    // Each field's present value is the fallback, so an attribute left out keeps the default from
    // the class.
    prep_time = a.get("prepare-time", prep_time);
    wish_percent = a.get("wish-percent", wish_percent);
    coctail_cost = a.get("coctail-cost", coctail_cost);
    waiting_time = a.get("waiting-time", waiting_time);
    mixes = static_cast<int32_t>(entries().size());
    cur_mix = -1;
    (void)joyText();
}

std::shared_ptr<kq::ivo::VRadioList> DrinkMachine::prepDrinks() {
    return std::dynamic_pointer_cast<kq::ivo::VRadioList>(kit::child(*this, "prep-drinks"));
}

kq::vo::VObjectPtr DrinkMachine::readySign() { return kit::child(*this, "cocktail-ready"); }

std::vector<std::shared_ptr<kq::vo::VOList>> DrinkMachine::entries() {
    std::vector<std::shared_ptr<kq::vo::VOList>> out;
    const auto pd = prepDrinks();
    if (!pd) return out;
    for (int32_t i = 0; i < pd->size(); ++i) {
        if (auto entry = std::dynamic_pointer_cast<kq::vo::VOList>(pd->get(i))) out.push_back(entry);
    }
    return out;
}

// "bar" gives "bar-drink". process recognises a cocktail balloon by this ending, so the two must
// change together.
std::string DrinkMachine::balloonRef(std::string_view serviceName) { return std::string(serviceName) + "-drink"; }

DataNeeds DrinkMachine::dataNeeds(std::string_view serviceName) {
    DataNeeds needs;
    needs.parts.push_back(DataNeeds::Need("drinks", "the drink machine")
                              .withPart(DataNeeds::Need("prep-drinks", "the drinks to mix").withLists("a drink", "drinks", {"shaker"}))
                              .withPart({"cocktail-ready", "the ready cocktail"}));
    needs.definitions.push_back(DataNeeds::Need(balloonRef(serviceName), "the cocktail balloon")
                                    .makesObject()
                                    .withPart({"drink-wills.animation", "the wished cocktail"})
                                    .withPart({"cocktail-waiting", "the cocktail's waiting time"}));
    return needs;
}

void DrinkMachine::startServing(const std::shared_ptr<vo::Service>& service,
                                const std::shared_ptr<vo::Client>& client) {
    // The screen reader may add the children after init: count the drinks again.
    mixes = static_cast<int32_t>(entries().size());
    // Besides the null checks, this keeps nextInt below from being called with a bound of 0 when
    // there are no drinks.
    if (mixes <= 0 || !service || !client) return;
    // The balloon goes up first because the wish picture and the waiting slider looked up below
    // are parts of its definition.
    client->showBaloon(balloonRef(service->name()));
    client->stopJoyTicker();
    if (const auto wish = kit::findAs<VOAnimation>(client, "drink-wills.animation")) {
        // With 4 drinks the frame is 0 to 3, the same numbers cur_mix takes, which lets serve
        // compare them directly.
        wish->setFrame(rnd.nextInt(mixes));
    }
    animate(waiting_time, 0, kit::heldEvent(client, EVENT_WAIT_OVER),
            kit::sliderTasks(kit::findAs<kq::vo::VSlider>(client, "cocktail-waiting")));
    kit::incStat("drink");
}

void DrinkMachine::assign(const std::shared_ptr<vo::Client>& client) {
    kit::playSound(*this, "sound.BalloonClick");
    srvClient = client;
    // The HUD is found before a ready drink is served, so the first serving books its money.
    if (const auto sc = sceneOf(client)) hud = std::dynamic_pointer_cast<vo::Hud>(sc->getByName("hud"));
    // With nothing ready the client is only remembered. onPrepared does not serve by itself, so
    // the drink is handed over by a later call to assign.
    if (cur_mix != -1) serve();
}

int32_t DrinkMachine::getClientMix() {
    const auto client = srvClient.lock();
    if (!client) return -1;
    const auto wish = kit::findAs<VOAnimation>(client, "drink-wills.animation");
    return wish ? wish->getFrame() : -1;
}

void DrinkMachine::release(const std::shared_ptr<vo::Client>& client) {
    // Only the remembered client is forgotten; the release of another one must not drop the client
    // about to be served.
    if (client && srvClient.lock() == client) srvClient.reset();
}

bool DrinkMachine::serve() {
    const auto client = srvClient.lock();
    if (!client) return false;
    const auto sc = sceneOf(client);
    // cur_mix is not checked for -1 here; assign does that before calling. A wrong drink is used
    // up as well: both branches go on to the flight and the clearing below.
    if (cur_mix != getClientMix()) {
        kit::playSound(*this, "sound.WrongCocktail");
        client->incJoy(-0.2f);
    } else {
        kit::playSound(*this, "sound.RightCocktail");
        client->incJoy(0.2f);
        client->launchSignText("fly-sign", "text", "$ " + std::to_string(coctail_cost), 600);
        const auto h = hud.lock();
        if (sc && h) sc->advanceChain(*h);
        if (h) h->incScore(coctail_cost);
        if (sc) sc->statsCashReceived = kq::util::Saturating::add(sc->statsCashReceived, coctail_cost);
        kit::incStat("cocktails_served");
    }
    // The drink flies from the ready sign to the client's wish picture.
    const auto wish = kit::findAs<VOAnimation>(client, "drink-wills.animation");
    const auto ready = readySign();
    auto copy = std::make_shared<VOAnimation>();
    int32_t w = 0;
    int32_t h = 0;
    if (wish) {
        // The picture and size are copied while the wish balloon is still up, since the balloon is
        // replaced further down. Without a wish picture the size stays 0 and the flight runs
        // between the bare centres.
        copy->setFrames(wish->getFrames());
        w = wish->getWidth();
        h = wish->getHeight();
        copy->setSize(w, h);
    }
    copy->setFrame(cur_mix);
    kq::vo::ZPoint from = kit::screenCenter(ready);
    // Turns centres into top left corners: a 40 x 60 picture centred on (300, 200) starts at (280,
    // 170). The target is worked out the same way, but 20 lower.
    from.move(from.x - w / 2, from.y - h / 2, 200);
    kq::vo::ZPoint to = kit::screenCenter(wish ? std::static_pointer_cast<kq::vo::VObject>(wish)
                                               : std::static_pointer_cast<kq::vo::VObject>(client));
    to.move(to.x - w / 2, to.y + 20 - h / 2, 200);
    copy->move(from);
    // If the screen does not take the copy, the machine holds it as its own child.
    if (!kit::addToScreen(*this, copy)) add(copy);
    animate(1000, 0, kit::heldEvent(copy, EVENT_ARRIVED), {std::make_shared<kq::vo::effect::Fly>(copy, from, to)});
    client->showBaloon("");
    client->stopJoyTicker();
    if (ready) ready->hide();
    // Cleared only after the copy has taken its frame from it; from here assign finds no drink to
    // serve.
    cur_mix = -1;
    return true;
}

void DrinkMachine::stopShaker() {
    if (shaker_sound) shaker_sound->stop();
    shaker_sound = nullptr;
}

void DrinkMachine::onPicked() {
    const auto pd = prepDrinks();
    const int32_t i = pd ? pd->getValueIndex() : -1;
    const auto list = entries();
    // A negative index means no list or no choice and is passed over quietly; one past the end is
    // logged. Beyond this check pd is known to be set.
    if (i < 0 || i >= static_cast<int32_t>(list.size())) {
        if (i >= 0) Log::error(this, "no drink entry " + std::to_string(i) + " among " + std::to_string(list.size()));
        return;
    }
    const auto& entry = list[static_cast<std::size_t>(i)];
    // Picking again while a finished drink stands unserved throws that drink away.
    if (const auto ready = readySign(); ready && ready->visible()) {
        ready->hide();
        cur_mix = -1;
    }
    // The list stays disabled until onPrepared, so a second pick cannot start during the shaking.
    pd->disable();
    preparing = entry;
    animate(prep_time, 0, kit::heldEvent(entry, EVENT_PREPARED), kit::sliderTasks(kit::findAs<kq::vo::VSlider>(entry, "shaker")));
    kit::playSound(*this, "sound.ButtonClick");
    // Ends a sound still held before the pointer is overwritten, as stopShaker could no longer
    // reach it afterwards.
    stopShaker();
    if (const auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        if (const auto& player = screen->player()) shaker_sound = player->play("sound.Shaker", -1, kq::media::Sound::TAG_SOUND);
    }
}

void DrinkMachine::onPrepared() {
    stopShaker();
    kit::playSound(*this, "sound.CocktailReady");
    const auto pd = prepDrinks();
    int32_t i = pd ? pd->getValueIndex() : -1;
    // When the list no longer reports a choice, the index is recovered by finding the entry
    // remembered in onPicked.
    if (i < 0) {
        const auto list = entries();
        const auto entry = preparing.lock();
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (list[k] == entry) i = static_cast<int32_t>(k);
        }
    }
    if (const auto ready = readySign()) {
        ready->show();
        // The third drink, index 2, puts the sign 98 below the pane's top.
        if (pd) ready->setY(pd->y + READY_ROW_STEP * std::max(i, 0));
    }
    cur_mix = i;
    if (pd) {
        pd->enable();
        // Resetting comes after the index has been read; it clears the choice so that the next
        // drink can be picked.
        pd->resetValue();
    }
    kit::incStat("drink_prepared");
}

void DrinkMachine::onArrived(const kq::vo::VObjectPtr& copy) {
    const auto client = srvClient.lock();
    if (client) {
        const auto service = client->getService();
        // The place is looked up on arrival, not at serving, so a client that has left its service
        // by then gets no glass filled.
        const auto point = service ? service->getPoint(client.get()) : nullptr;
        const auto anim = std::dynamic_pointer_cast<VOAnimation>(copy);
        if (point && anim) {
            const auto glass = std::dynamic_pointer_cast<VOAnimation>(
                kit::child(*service, Bar::glassId(static_cast<int32_t>(point->y) + 1)));
            if (glass) {
                // Glasses are numbered from 1 and their frames sit one above the drink's: drink 2
                // landing at a point with y 3 sets glass 4 to frame 3.
                glass->setFrame(anim->getFrame() + 1);
                glass->show();
            }
        }
    } else {
        joyText()->hide();
    }
    if (copy) copy->deleteVO();
}

bool DrinkMachine::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    // Client events go to the base class before the switch, so their ids are never taken for the
    // machine's own small numbers.
    if (!e || std::dynamic_pointer_cast<game::ClientEvent>(e)) return kq::vo::VOList::process(e);
    switch (e->getID()) {
        case EVENT_PICKED:
            onPicked();
            return true;
        case EVENT_PREPARED:
            // Only the end of a preparation (a client's balloon click never comes here).
            if (std::dynamic_pointer_cast<vo::Client>(sourceOf(e))) return false;
            onPrepared();
            return true;
        case EVENT_ARRIVED:
            onArrived(std::dynamic_pointer_cast<kq::vo::VObject>(sourceOf(e)));
            return true;
        case EVENT_DELETE:
            if (const auto vo = std::dynamic_pointer_cast<kq::vo::VObject>(sourceOf(e))) vo->deleteVO();
            return true;
        case EVENT_WAIT_OVER:
            if (const auto client = std::dynamic_pointer_cast<vo::Client>(sourceOf(e))) {
                // Only while the client still waits for its cocktail: a client served in the
                // meantime already shows its next wish.
                const std::string& id = client->getBaloonID();
                const std::string tail = "-drink";
                // The length test comes first because the subtraction is unsigned and would wrap
                // for an id shorter than the ending.
                if (id.size() >= tail.size() && id.compare(id.size() - tail.size(), tail.size(), tail) == 0) {
                    client->showBaloon("");
                    client->stopJoyTicker();
                }
            }
            return true;
        default:
            return kq::vo::VOList::process(e);
    }
}

}  // namespace game::vn::srv
