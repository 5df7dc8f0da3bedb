// Clients coming in, starting the night, going out to pay and leaving; the client events.

#include "game/vo/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/Storage.h"
#include "engine/screen/Screen.h"
#include "engine/util/Ascii.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/game/ClientEvent.h"
#include "game/srv/Bar.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/SceneEvents.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"
#include "game/vo/Tipsboy.h"

namespace game::vn::vo {

using kq::core::Log;

namespace {

// Seeds every generator of the floor's bars, cocktail machines and rentals from `from`, in the
// order they stand in the lists.
void seedFloorGenerators(const kq::vo::VOList& list, kq::util::Random& from) {
    // The walk goes depth first and draws a seed at each generator it meets, so the order of the
    // lists decides who gets which seed. Adding or moving one machine shifts the seeds of those
    // after it.
    for (int32_t i = 0; i < list.size(); ++i) {
        const auto child = list.get(i);
        const auto sub = std::dynamic_pointer_cast<kq::vo::VOList>(child);
        if (!sub) continue;
        if (const auto bar = std::dynamic_pointer_cast<srv::Bar>(sub)) bar->random().setSeed(from.next32());
        if (const auto drinks = std::dynamic_pointer_cast<srv::DrinkMachine>(sub)) drinks->random().setSeed(from.next32());
        if (const auto rent = std::dynamic_pointer_cast<srv::Rent>(sub)) rent->random().setSeed(from.next32());
        seedFloorGenerators(*sub, from);
    }
}

}  // namespace

// One seed starts three separate streams: the scene's own draws, the floor's generators and the
// client seeds. Drawing more from one does not shift the others, and the same seed on the same
// floor repeats the same numbers.
void Scene::seedNight(uint64_t seed) {
    rnd.setSeed(seed);
    kq::util::Random floor(seed ^ 0x5DEECE66Dull);
    seedFloorGenerators(*this, floor);
    clientSeeds.emplace(seed ^ 0xC13F7A0Bull);
    // The first arrival was drawn when the scene was made: it is drawn again from the seed.
    if (spawner && !spawnerStopped) spawner->setMaxTime(static_cast<float>(nextSpawnDelay()));
}

Scene::ClientPtr Scene::createClient() {
    const std::string templ(client_name[static_cast<size_t>(rnd.nextInt(static_cast<int32_t>(client_name.size())))]);
    const auto ref = res ? res->getRefData(kq::util::Ascii::toUpper(templ)) : nullptr;
    if (!ref) {
        // The play screen reports a level without its client templates when it loads.
        Log::error("scene: there is no client template " + templ);
        return nullptr;
    }
    // The client joins the scene's list before init runs. Callers must expect null from the branch
    // above and stop there.
    auto client = std::make_shared<Client>();
    add(client);
    client->init(*ref, res);
    return client;
}

void Scene::walkTo(const ClientPtr& client, const grid::Cell& to, int32_t closingId) {
    // The closing event lives in the client's own walker: it must not hold the client.
    client->move(getPath(client->cell(), to), std::make_shared<game::ClientEvent>(client, client, closingId));
}

// ---- client events ----

bool Scene::process(const std::shared_ptr<game::ClientEvent>& e) {
    // True means the event is used up, even when there was nothing left to do; false leaves a null
    // event or another id to the caller.
    if (!e) {
        return false;
    }
    switch (e->getID()) {
        case game::ClientEvent::SPAWN:
            if (spawnerStopped || !ensureBuilt()) {
                return true;
            }
            spawnClient();
            // The timer is armed again even when spawnClient found no room in the queue, so a full
            // queue delays arrivals but does not end them.
            if (spawner) {
                spawner->setMaxTime(static_cast<float>(nextSpawnDelay()));
                spawner->restart();
                addTask(spawner);
            }
            stats::StatsManager::inc("stats", "clients_spawned", 1.0f);
            incStat("night.spawned");
            return true;
        case game::ClientEvent::STARTGAME:
            if (ensureBuilt()) {
                startGame();
            }
            return true;
        case game::ClientEvent::PAY:
            // A client may have been deleted while walking to the desk; the event is then used up
            // without a payment.
            if (auto client = SceneEvents::clientOf(e); client && !client->deleted()) {
                onPay(client);
            }
            return true;
        case game::ClientEvent::KILL:
            // The level check runs even if the client is already deleted, since this may have been
            // the last event the level waited for. The inner test keeps one client from being
            // removed twice.
            if (auto client = SceneEvents::clientOf(e)) {
                if (!client->deleted()) {
                    killClient(client);
                }
                checkLevelFinished();
            }
            return true;
        case game::ClientEvent::LOST:
            if (auto client = SceneEvents::clientOf(e); client && !client->deleted()) {
                onLost(client);
            }
            return true;
        default:
            return false;
    }
}

// Fills the queue with the opening clients, then sets up the bought helpers if the level has an
// object named "concert". It needs the queue; the number of clients comes from the screen's
// parameters and is 1 when they do not give it.
void Scene::startGame() {
    auto queue = line();
    if (!queue) {
        Log::error("scene: the level has no queue \"line\"; no clients start");
        return;
    }
    int32_t n = 1;
    if (auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        if (const auto& params = screen->params()) {
            n = params->get("clientsAtStart", 1);
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        auto client = createClient();
        if (!client) {
            break;
        }
        if (!queue->assinClientAtStartLevel(client)) {
            // No place left: the client made for it goes again.
            client->deleteVO();
            break;
        }
        // These clients stand in the queue from the start, so serving begins by a direct call. One
        // who walks in is served when the ARRIVED event comes.
        queue->startServing(client);
        ++clientCount;
        ++spawns;
    }
    if (!getByName("concert")) {
        return;
    }
    if (kq::util::Ascii::equalsIgnoreCase(kq::engine::Storage::get("tipsboy", "", ""), "true")) {
        spawnTipsboy();
    }
    if (kq::util::Ascii::equalsIgnoreCase(kq::engine::Storage::get("cashdesk", "", ""), "true")) {
        if (auto d = desk()) {
            const std::string name = srv::Cashdesk::machineRef(d->getLevel());
            if (auto machine = res ? kq::xml::VOFactory::Create(name, res) : nullptr) {
                d->add(machine);
            } else {
                Log::error("scene: there is no reference " + name);
            }
        }
    }
}

// The free place is looked for before a client is made, so a full queue leaves no client without a
// point.
void Scene::spawnClient() {
    auto queue = line();
    if (!queue || !queue->getFreePoint()) {
        return;
    }
    auto client = createClient();
    if (!client) {
        return;
    }
    // Service::assign plans the walk from the client's current cell, so the entrance has to be set
    // first.
    client->setCell(spawn);
    queue->assign(client);
    const int32_t listed = Client::CountClients();
    // The first arrival takes over the whole listed number, which brings in the clients present
    // from the start; later ones add one. If the list holds 4 at the first arrival, the figure
    // becomes 4 and the next arrival makes it 5, even if somebody has left meanwhile.
    if (statsClientsSpawned == 0) {
        statsClientsSpawned = listed;
    } else {
        ++statsClientsSpawned;
    }
    clientCount = listed;
    ++spawns;
}

// Sends a client to the desk. The walk closes with PAY, which process hands to onPay.
void Scene::out(const ClientPtr& client) {
    auto other = removeClientFromSwaps(client);
    // The service is let go before the former partner is checked again. A client still holding it
    // could be matched with that partner a second time.
    client->releaseService();
    if (other) {
        checkClientForSwaps(other);
    }
    client->stopJoyTicker();
    walkTo(client, cashdesk, game::ClientEvent::PAY);
}

void Scene::spawnTipsboy() {
    // Made from the "tipsboy" definition at his home cell; refused (logged) when that cell
    // lies outside the floor.
    if (Tipsboy::spawn(std::static_pointer_cast<Scene>(shared_from_this()))) incStat("tipsboy");
}

// Sends a client away without paying: the walk closes with KILL, not PAY, so onPay does not run
// for it and the loss and the mood are booked here.
void Scene::onLost(const ClientPtr& client) {
    incStat("night.lost");
    client->setLoathPay(true);
    playSound("sound." + SceneEvents::voice(*client) + ".TimeOut");
    auto other = removeClientFromSwaps(client);
    client->releaseService();
    if (other) {
        checkClientForSwaps(other);
    }
    walkTo(client, kill, game::ClientEvent::KILL);
    ++statsClientsLost;
    // moodOf gives 1 to 5, so the index runs from 0 to 4. Joy 0 gives 2.5, cut to 2, plus 1 is
    // mood 3 and index 2; joy 1 would give 6 and is held at 5, index 4.
    ++statsMoods[static_cast<size_t>(moodOf(client->joy()) - 1)];
}

void Scene::killClient(const ClientPtr& client) {
    removeClientFromSwaps(client);
    if (focusClient.lock() == client) {
        focusClient.reset();
    }
    client->deleteVO();
    const auto living = Client::GetClients();
    clientCount = static_cast<int32_t>(living.size());
    // When one client remains, a service other than a rental that has a point booked for that
    // client ends at once as served, without waiting for its timer.
    if (living.size() == 1) {
        const auto& last = living.front();
        auto at = last->getService();
        if (at && !isRentalKind(*at) && at->getPoint(last.get())) {
            // The service's own end for this client would book the outcome a second time.
            const auto& pending = at->getTasks();
            // The service's other timers go on: a timer is stopped only if its event is SERVED and
            // comes from this very client.
            for (int32_t i = 0; i < pending.size(); ++i) {
                auto timer = std::dynamic_pointer_cast<kq::core::TimerAnimator>(pending.get(i));
                auto end = timer ? std::dynamic_pointer_cast<game::ClientEvent>(timer->getEvent()) : nullptr;
                if (end && end->getID() == game::ClientEvent::SERVED && end->getSource() == last) {
                    timer->stop();
                }
            }
            at->stopServing(last, true);
        }
    }
}

}  // namespace game::vn::vo
