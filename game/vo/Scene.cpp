// The scene's class-wide state, its building and the lookups its other sources share; the
// projection, spawning, money, bills, clicks, swaps and drawing have sources of their own
// (Scene<Section>.cpp).

#include "game/vo/Scene.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/screen/Screen.h"
#include "engine/util/Numbers.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/grid/Grid.h"
#include "game/grid/SubGrid.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Service.h"

namespace game::vn::vo {

using kq::core::Exception;
using kq::core::Log;
using kq::util::Numbers;
using kq::vo::VObject;
using kq::vo::VObjectPtr;
using kq::vo::ZPoint;

namespace {

int64_t steadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// ---- class-wide state ----

kq::geom::AffineTransform Scene::matrix;
kq::geom::AffineTransform Scene::matrixZ;
int32_t Scene::SoundI = 1;
int32_t Scene::SoundFailI = 1;
std::unordered_map<int32_t, int64_t> Scene::PlayingSound;
Scene::Clock Scene::clock = &steadyMillis;

void Scene::resetSounds() {
    SoundI = 1;
    SoundFailI = 1;
    PlayingSound.clear();
}

void Scene::setClock(Clock c) { clock = c != nullptr ? c : &steadyMillis; }

// ---- GridElement ----

void Scene::GridElement::set(const VObjectPtr& o, int32_t px, int32_t py, float pz) {
    src = o;
    x = px;
    y = py;
    z = pz;
}

int32_t Scene::GridElement::compareTo(const kq::core::Object& other) const {
    const auto* e = dynamic_cast<const GridElement*>(&other);
    if (e == nullptr) {
        return 0;
    }
    return Numbers::toInt(z - e->z);
}
// ---- construction and building ----

Scene::Scene() = default;

int64_t Scene::nextSpawnDelay() {
    if (spawnDTTime <= 0) {
        throw Exception("spawn.dt must be positive (the spawn pause draws a random time below it), got " +
                        std::to_string(spawnDTTime));
    }
    return int64_t{spawnMinTime} + rnd.nextInt(spawnDTTime);
}

void Scene::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& r) {
    res = r;
    grid = std::make_shared<grid::Grid>(a.get("grid.w", 0), a.get("grid.h", 0));
    spawn.move(a.get("spawn.x", spawn.x), a.get("spawn.y", spawn.y));
    kill.move(a.get("kill.x", kill.x), a.get("kill.y", kill.y));
    spawnMinTime = a.get("spawn.min", 1000);
    spawnDTTime = a.get("spawn.dt", spawnDTTime);
    auto self = std::static_pointer_cast<Scene>(shared_from_this());
    auto spawnEvent = std::make_shared<game::ClientEvent>(self, self, game::ClientEvent::SPAWN);
    spawner = schedule(nextSpawnDelay(), spawnEvent);
    // The spawner restarts after every spawn: it stays on the task list.
    spawner->setAutokill(false);
    initMatrix(a);
    VOList::init(a, r);
    // Children given as records of the element itself are all built now; a screen file's
    // reader adds them after init, and the play screen finishes the level when it is read.
    if (a.hasChilds()) {
        finishBuilding();
    }
    schedule(100, std::make_shared<game::ClientEvent>(self, self, game::ClientEvent::STARTGAME));
}

void Scene::finishBuilding() {
    if (!building) {
        return;
    }
    building = false;
    // The services meet the scene once it holds all the level's elements (a queue looks up
    // the club sign, which may come later in the file).
    auto self = std::static_pointer_cast<Scene>(shared_from_this());
    const auto joined = services;
    for (const auto& s : joined) {
        s->addServiceToSceneCallback(self);
    }
    // The wish string is read once every service met the scene: a rental takes clients only
    // once its machine has its places, which come with the machine's item pane.
    servicesString.clear();
    for (const auto& s : services) {
        addToServicesString(*s);
    }
    checkServicesString();
}

bool Scene::ensureBuilt() {
    if (!building) {
        return true;
    }
    try {
        finishBuilding();
        return true;
    } catch (const std::exception& e) {
        Log::error(e);
        return false;
    }
}

void Scene::checkServicesString() {
    if (servicesString.empty()) {
        throw Exception(toString() + ": string of services is NIL");
    }
}

namespace {

// Kinds that the wish string leaves out.
bool entersWishString(const Service& s) {
    const std::string& n = s.getName();
    // The rental's exit and machine take the clients the rental sends them, not wishes.
    return n != "line" && n != "guard" && n != "service" && n != "cashdesk" && !Scene::isRentalExit(s) &&
           !Scene::isRentalMachine(s);
}

}  // namespace

void Scene::addToServicesString(const Service& s) {
    if (!s.getFreePoint() || !entersWishString(s)) {
        return;
    }
    if (!servicesString.empty()) {
        servicesString += ' ';
    }
    servicesString += s.getName();
}

bool Scene::isRentalExit(const Service& s) { return dynamic_cast<const srv::Rent::Exit*>(&s) != nullptr; }

bool Scene::isRentalMachine(const Service& s) { return dynamic_cast<const srv::Rent::Machine*>(&s) != nullptr; }

bool Scene::isRentalKind(const Service& s) {
    return dynamic_cast<const srv::Rent*>(&s) != nullptr || isRentalExit(s) || isRentalMachine(s);
}

bool Scene::add(const VObjectPtr& vo) {
    if (!vo) {
        return false;
    }
    ZPoint p;
    if (auto client = std::dynamic_pointer_cast<Client>(vo)) {
        // Guests, the cashier and the tips boy join the floor before they draw their step time.
        if (clientSeeds) client->random().setSeed(clientSeeds->next32() | static_cast<uint64_t>(clientSeeds->next32()) << 32);
        toScreen(client->cell(), p);
        // (Client's own move walks a path.)
        ZPoint& position = *client;
        position.move(p.x, p.y, p.z);
    } else if (auto service = std::dynamic_pointer_cast<Service>(vo)) {
        if (const auto& sub = service->getSubGrid()) {
            updateGrid(*sub);
        }
        toScreen(service->cell(), p);
        service->move(p.x, p.y, p.z);
        if (listedServices.insert(service.get()).second) {
            services.push_back(service);
            if (!building) {
                service->addServiceToSceneCallback(std::static_pointer_cast<Scene>(shared_from_this()));
            }
            if (!building) {
                addToServicesString(*service);
            }
        }
    }
    return VOList::add(vo);
}

void Scene::updateGrid(const grid::SubGrid& sub) {
    if (grid) {
        grid->addObject(sub);
    }
}

std::shared_ptr<grid::Grid> Scene::getGrid() { return grid; }

Scene::PathPtr Scene::getPath(const grid::Cell& from, const grid::Cell& to) {
    if (!grid) {
        return nullptr;
    }
    auto path = std::make_shared<grid::CellList>();
    if (!grid->findPath(from, to, *path)) {
        return nullptr;
    }
    return path;
}

const std::vector<Scene::ServicePtr>& Scene::getServices() { return services; }
std::string Scene::getServicesString() { return servicesString; }

void Scene::setCashdeskCell(const grid::Cell& c) { cashdesk.move(c.x, c.y); }

void Scene::release() {
    Client::Clear();
    services.clear();
    listedServices.clear();
    swaps.clear();
    focusClient.reset();
}

void Scene::stopSpawner() {
    spawnerStopped = true;
    if (spawner) {
        spawner->stop();
    }
    // A club that is already empty at the end of the level time has nobody left whose
    // leaving would run the check.
    checkLevelFinished();
}

// ---- helpers ----

VObjectPtr Scene::child(std::string_view id) {
    if (VObjectPtr found = getByName(id)) {
        return found;
    }
    // The HUD and the score sign may hang on the screen rather than on the scene.
    if (auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        return screen->getByName(id);
    }
    return nullptr;
}

void Scene::playSound(const std::string& name) {
    if (auto screen = std::dynamic_pointer_cast<kq::screen::Screen>(getScreen())) {
        if (const auto& player = screen->player()) {
            player->play(name);
        }
    }
}

void Scene::incStat(const std::string& name) { stats::StatsManager::inc("stats", name, 1.0f); }

std::shared_ptr<Hud> Scene::hud() {
    if (auto h = std::dynamic_pointer_cast<Hud>(child("hud"))) {
        return h;
    }
    // A HUD added without its id.
    for (int32_t i = 0; i < size(); ++i) {
        if (auto h = std::dynamic_pointer_cast<Hud>(get(i))) {
            return h;
        }
    }
    return nullptr;
}

std::shared_ptr<srv::Line> Scene::line() { return std::dynamic_pointer_cast<srv::Line>(getByName("line")); }

std::shared_ptr<srv::Cashdesk> Scene::desk() {
    return std::dynamic_pointer_cast<srv::Cashdesk>(getByName("cashdesk"));
}

// ---- level end ----

void Scene::checkLevelFinished() {
    if (clientCount > 0 || costCount > 0 || tipsCount > 0) {
        return;
    }
    // Between two spawns the floor may be empty: the level ends only after the level time.
    if (!spawnerStopped || levelEnded || levelEndScheduled) {
        return;
    }
    auto h = hud();
    auto self = shared_from_this();
    // A completed chain whose tips are still flying belongs to this night too.
    if (!h || (h->isScoreIncremented() && h->getChainsInFlight() == 0)) {
        levelEndScheduled = true;
        spawnsAtEndCheck = spawns;
        schedule(2000, std::make_shared<kq::event::KQEvent>(self, EVENT_END_LEVEL));
    } else {
        schedule(1000, std::make_shared<kq::event::KQEvent>(self, EVENT_CHECK_FINISHED));
    }
}
// ---- input and update ----

bool Scene::dispatch(const std::shared_ptr<kq::event::Event>& e) {
    if (auto mouse = std::dynamic_pointer_cast<kq::event::MouseEvent>(e)) {
        if (mouse->getID() == kq::event::MouseEvent::MOUSE_RELEASED) {
            return false;
        }
        if (mouse->getID() == kq::event::MouseEvent::MOUSE_PRESSED) {
            // Clients and services act on the press.
            auto release = std::make_shared<kq::event::MouseEvent>(
                mouse->getSource(), kq::event::MouseEvent::MOUSE_RELEASED, mouse->getWhen(), mouse->getModifiers(),
                mouse->getX(), mouse->getY(), mouse->getClickCount(), mouse->getButton());
            return balloonTakes(release) || VOList::dispatch(release);
        }
        if (mouse->getID() != kq::event::MouseEvent::MOUSE_MOVED && balloonTakes(e)) {
            return true;
        }
    }
    if (std::dynamic_pointer_cast<kq::event::KeyEvent>(e)) {
        dump();
    }
    return VOList::dispatch(e);
}

bool Scene::balloonTakes(const std::shared_ptr<kq::event::Event>& e) {
    if (!enabled()) {
        return false;
    }
    // The balloons are drawn above everything, the last one drawn on top: a click on one
    // goes to it before anything drawn under it, as the player sees it.
    const auto clients = floorClients();
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        const ClientPtr& client = it->first;
        const auto& balloon = client->getBaloon();
        auto* target = dynamic_cast<kq::ivo::IVObject*>(balloon.get());
        if (target == nullptr || !target->enabled() || !balloon->visible() || !client->enabled()) {
            continue;
        }
        if (const auto service = client->getService(); service && !service->enabled()) {
            continue;
        }
        if (target->dispatch(e)) {
            return true;
        }
    }
    return false;
}

void Scene::update(int64_t dt) {
    VOList::update(dt);
    layoutBalloons();
    clickReport.update(*this);
    if (auto f = focusClient.lock()) {
        if (f->deleted()) {
            focusClient.reset();
        } else if (getFocus() != f) {
            setFocus(f);
        }
    }
}

void Scene::dump() {
    std::ostringstream out;
    out << toString();
    for (int32_t i = 0;; ++i) {
        const VObjectPtr c = childAt(i);
        if (!c) {
            break;
        }
        const auto& r = c->getRect(this);
        out << "\n  " << c->toString() << " rect=[" << r.x << "," << r.y << "," << r.width << "," << r.height
            << "]";
    }
    Log::debug(out.str());
}

Scene::ClientPtr Scene::getFocusClient() { return focusClient.lock(); }

}  // namespace game::vn::vo
