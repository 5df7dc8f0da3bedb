#include "game/vo/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/core/TimerAnimator.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/ivo/VListButton.h"
#include "engine/screen/Screen.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VButton.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VOString.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Killer.h"
#include "engine/vo/effect/Shift.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/game/ClientEvent.h"
#include "game/grid/Grid.h"
#include "game/grid/SubGrid.h"
#include "game/srv/Bar.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/srv/Rent.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Blink2.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"
#include "game/vo/Tipsboy.h"

namespace game::vn::vo {

using kq::core::Exception;
using kq::core::Log;
using kq::util::Numbers;
using kq::vo::VObject;
using kq::vo::VObjectPtr;
using kq::vo::ZPoint;

namespace {

// Depth added to a tips bill: more than the depths of the floor reach.
constexpr int32_t kOverTheFloor = 100000;


using BillPair = Scene::BillPair;

std::shared_ptr<BillPair> pairOf(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (auto p = std::dynamic_pointer_cast<BillPair>(e->getData())) {
        return p;
    }
    return std::dynamic_pointer_cast<BillPair>(e->getSource());
}

std::shared_ptr<kq::event::KQEvent> pairEvent(const std::shared_ptr<BillPair>& pair, int32_t id) {
    auto e = std::make_shared<kq::event::KQEvent>(pair, id);
    e->setData(pair);
    return e;
}

// The bill's own click event names the pair without holding it (the pair holds the bill):
// the pending expiry keeps the pair alive as long as the bill can be clicked.
std::shared_ptr<kq::event::KQEvent> clickEvent(const std::shared_ptr<BillPair>& pair, int32_t id) {
    return std::make_shared<kq::event::KQEvent>(pair, id);
}

std::shared_ptr<Client> clientOf(const std::shared_ptr<kq::event::Event>& e) {
    if (auto c = std::dynamic_pointer_cast<Client>(e->getSource())) {
        return c;
    }
    return std::dynamic_pointer_cast<Client>(e->getData());
}

// The first letter of the client's name chooses its voice ("M" or "W").
std::string voice(const Client& client) {
    const std::string& n = client.name();
    return n.empty() ? std::string() : n.substr(0, 1);
}

// Sets the number shown by a sign's "value" part (an int text, or any text).
void setSignValue(const VObjectPtr& sign, int32_t value, const std::string& prefix) {
    auto* list = dynamic_cast<kq::vo::VOList*>(sign.get());
    VObjectPtr part = list != nullptr ? list->getByName("value") : nullptr;
    if (auto number = std::dynamic_pointer_cast<kq::vo::VOInt>(part)) {
        number->set(value);
    } else if (auto text = std::dynamic_pointer_cast<kq::vo::VOString>(part)) {
        text->set(kq::vo::VOString::Text(prefix + std::to_string(value)));
    }
}

// The click event of a bill: lists and plain buttons carry one.
bool setClickEvent(const VObjectPtr& bill, std::shared_ptr<kq::event::KQEvent> e) {
    if (auto lb = std::dynamic_pointer_cast<kq::ivo::VListButton>(bill)) {
        lb->setEvent(std::move(e));
        return true;
    }
    if (auto b = std::dynamic_pointer_cast<kq::vo::VButton>(bill)) {
        b->setEvent(std::move(e));
        return true;
    }
    Log::warning("scene: a bill of kind " + bill->toString() + " cannot be clicked (not a button)");
    return false;
}

void disableObject(const VObjectPtr& o) {
    if (auto* i = dynamic_cast<kq::ivo::IVObject*>(o.get())) {
        i->disable();
    }
}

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

// ---- projection ----

void Scene::initMatrix(const kq::xml::Attributes& a) {
    const float scale = a.get("grid.scale", 1.0f);
    const float scaleX = a.get("grid.scale.x", scale);
    const float scaleY = a.get("grid.scale.y", scale);
    const float rotate = a.get("grid.rotate", 0.0f);
    const float cell = a.get("grid.cell", 1.0f);
    const float shearX = a.get("grid.shear.x", 0.0f);
    const float shearY = a.get("grid.shear.y", 0.0f);
    const float translateX = a.get("grid.translate.x", 0.0f);
    const float translateY = a.get("grid.translate.y", 0.0f);
    matrix.setToIdentity();
    matrix.scale(scaleX, scaleY);
    matrix.rotate(rotate);
    matrix.scale(cell, cell);
    matrix.shear(shearX, shearY);
    matrix.translate(translateX, translateY);
    matrixZ.setToIdentity();
    matrixZ.rotate(rotate);
    matrixZ.shear(shearX, shearY);
}

const kq::geom::AffineTransform& Scene::getMatrix() { return matrix; }
const kq::geom::AffineTransform& Scene::getMatrixZ() { return matrixZ; }

void Scene::toScreen(float x, float y, ZPoint& out) {
    // The transforms take (row, column).
    const auto p = matrix.transform(static_cast<double>(y), static_cast<double>(x));
    out.move(Numbers::toInt(p.x), Numbers::toInt(p.y), toScreenZ(x, y));
}

void Scene::toScreen(const grid::Cell& cell, ZPoint& out) { toScreen(cell.x, cell.y, out); }
void Scene::toScreen(const kq::geom::Point2D::Float& p, ZPoint& out) { toScreen(p.x, p.y, out); }
void Scene::toScreen(const kq::geom::Point& p, ZPoint& out) {
    toScreen(static_cast<float>(p.x), static_cast<float>(p.y), out);
}

int32_t Scene::toScreenZ(float x, float y) {
    const auto p = matrixZ.transform(static_cast<double>(y), static_cast<double>(x));
    return Numbers::toInt(10.0 * p.y);
}

int32_t Scene::toScreenZ(const grid::Cell& cell) { return toScreenZ(cell.x, cell.y); }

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
bool wishable(const Service& s) {
    const std::string& n = s.getName();
    // The rental's exit and machine take the clients the rental sends them, not wishes.
    return n != "line" && n != "guard" && n != "service" && n != "cashdesk" && !Scene::isRentalExit(s) &&
           !Scene::isRentalMachine(s);
}

}  // namespace

void Scene::addToServicesString(const Service& s) {
    if (!s.getFreePoint() || !wishable(s)) {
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
        if (std::find(services.begin(), services.end(), service) == services.end()) {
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

namespace {

// Seeds every generator of the floor's bars, cocktail machines and rentals from `from`, in the
// order they stand in the lists.
void seedFloorGenerators(const kq::vo::VOList& list, kq::util::Random& from) {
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
    if (!e) {
        return false;
    }
    switch (e->getID()) {
        case game::ClientEvent::SPAWN:
            if (spawnerStopped || !ensureBuilt()) {
                return true;
            }
            spawnClient();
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
            if (auto client = clientOf(e); client && !client->deleted()) {
                onPay(client);
            }
            return true;
        case game::ClientEvent::KILL:
            if (auto client = clientOf(e)) {
                if (!client->deleted()) {
                    killClient(client);
                }
                checkLevelFinished();
            }
            return true;
        case game::ClientEvent::LOST:
            if (auto client = clientOf(e); client && !client->deleted()) {
                onLost(client);
            }
            return true;
        default:
            return false;
    }
}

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
            const std::string name = "cash-machine-up" + std::to_string(d->getLevel());
            if (auto machine = res ? kq::xml::VOFactory::Create(name, res) : nullptr) {
                d->add(machine);
            } else {
                Log::error("scene: there is no reference " + name);
            }
        }
    }
}

void Scene::spawnClient() {
    auto queue = line();
    if (!queue || !queue->getFreePoint()) {
        return;
    }
    auto client = createClient();
    if (!client) {
        return;
    }
    client->setCell(spawn);
    queue->assign(client);
    const int32_t listed = Client::CountClients();
    if (statsClientsSpawned == 0) {
        statsClientsSpawned = listed;
    } else {
        ++statsClientsSpawned;
    }
    clientCount = listed;
    ++spawns;
}

void Scene::out(const ClientPtr& client) {
    auto other = removeClientFromSwaps(client);
    client->releaseService();
    if (other) {
        checkClientForSwaps(other);
    }
    client->stopJoyTicker();
    walkTo(client, cashdesk, game::ClientEvent::PAY);
}

int32_t Scene::payment(const Client& client) {
    // The product in single precision, then the ceiling.
    const float product = static_cast<float>(client.getTotalCost()) * (client.joy() * client.getTips() + 1.0f);
    return Numbers::ceilToInt(product);
}

int32_t Scene::moodOf(float joy) {
    const float j = std::isnan(joy) ? 0.0f : std::clamp(joy, -1.0f, 1.0f);
    return std::clamp(static_cast<int32_t>((j + 1.0f) * 2.5f) + 1, 1, 5);
}

void Scene::onPay(const ClientPtr& client) {
    ++statsMoods[static_cast<size_t>(moodOf(client->joy()) - 1)];
    auto leave = std::make_shared<kq::event::KQEvent>(client, EVENT_CLIENT_OUT);
    leave->setData(client);
    if (client->getTotalCost() <= 0) {
        ++statsClientsLost;
        schedule(0, leave);
        return;
    }
    auto d = desk();
    if (d && d->isAutomatic()) {
        d->launchCashierChargingCash();
        const int32_t amount = payment(*client);
        if (auto h = hud()) {
            h->incScore(amount);
        }
        statsCashReceived += amount;
        incStat("cash_machine");
        playSound("sound.Payment");
        spawnCashSign(client);
    } else {
        incStat("cash");
        spawnCash(client);
    }
    schedule(500, leave);
}

void Scene::spawnCashSign(const ClientPtr& client) {
    auto sign = res ? kq::xml::VOFactory::Create("cash-sign", res) : nullptr;
    if (!sign) {
        throw Exception("there is no reference for cost sign animation");
    }
    setSignValue(sign, payment(*client), "$");
    const ZPoint& at = client->getAbsPos(this);
    sign->move(at.x, at.y, at.z + 1);
    VOList::add(sign);
    sign->setAlpha(1.0f);
    animate(1000, {std::make_shared<kq::vo::effect::Shift>(sign, 0, -180, 0),
                   std::make_shared<kq::vo::effect::Fade>(sign, 1.0f, 0.1f),
                   std::make_shared<kq::vo::effect::Killer>(sign)});
}

void Scene::spawnCash(const ClientPtr& client) {
    const auto def = res ? res->getRefData("cash") : nullptr;
    auto bill = def ? kq::xml::VOFactory::Create(*def, res) : nullptr;
    if (!bill) {
        throw Exception("there is no ref for cost animation");
    }
    auto sign = res ? kq::xml::VOFactory::Create("cash-sign", res) : nullptr;
    if (!sign) {
        throw Exception("there is no reference for cost sign animation");
    }
    const int32_t killtime = def->get("killtime", 1000);
    auto d = desk();
    ZPoint base;
    if (d) {
        base = d->getPos();
    }
    const int32_t r1 = rnd.nextInt(50);
    const int32_t r2 = rnd.nextInt(50);
    // In front of the desk (and its value in front of the bill): at the desk's own depth the
    // two have no order, and the desk, drawn over the bill, took the clicks meant for it.
    bill->move(base.x + 125 - r1, base.y - 65 - r2, base.z + 1);
    VOList::add(bill);
    const int32_t value = payment(*client);
    setSignValue(sign, value, "");
    sign->move(base.x + 110, base.y - 140, base.z + 2);
    VOList::add(sign);
    auto pair = std::make_shared<BillPair>(bill, sign, value);
    expire(bill, killtime);
    setClickEvent(bill, clickEvent(pair, EVENT_CASH_CHARGED));
    schedule(killtime, pairEvent(pair, EVENT_CASH_NOT_CHARGED));
    ++costCount;
}

void Scene::expire(const VObjectPtr& bill, int32_t killtime) {
    const auto time = Numbers::toLong(0.4 * killtime);
    const auto delay = Numbers::toLong(0.6 * killtime);
    animate(time, delay, {std::make_shared<Blink2>(bill, 25)});
}

void Scene::spawnTips(const ServicePtr& /*service*/, const ClientPtr& client) {
    const auto def = res ? res->getRefData("tips") : nullptr;
    auto bill = def ? kq::xml::VOFactory::Create(*def, res) : nullptr;
    if (!bill) {
        throw Exception("there is no ref for tips animation");
    }
    auto sign = res ? kq::xml::VOFactory::Create("tips-sign", res) : nullptr;
    if (!sign) {
        throw Exception("there is no ref for tips sign");
    }
    // Where the client who left it stands, but over everything on the floor: the client walks
    // on and others pass, and one drawn in front of the bill took the click meant for it.
    const ZPoint at = client->getAbsPos(this);
    bill->move(at.x, at.y, at.z + kOverTheFloor);
    VOList::add(bill);
    const int32_t value = client->getLocalTips();
    setSignValue(sign, value, "");
    sign->move(at.x, at.y, at.z + kOverTheFloor + 1);
    VOList::add(sign);
    auto pair = std::make_shared<BillPair>(bill, sign, value);
    if (auto boy = std::dynamic_pointer_cast<Tipsboy>(getByName("tipsboy"))) {
        // The tips boy collects it: he books the value himself (his hint waits for his first).
        incStat("tipsboy_tips");
        disableObject(bill);
        boy->addTarget(client->cell(), pair);
        return;
    }
    setClickEvent(bill, clickEvent(pair, EVENT_TIPS_CHARGED));
    incStat("tips");
    expire(bill, def->get("killtime", 1000));
    schedule(def->get("killtime", 1000), pairEvent(pair, EVENT_TIPS_NOT_CHARGED));
    ++tipsCount;
}

void Scene::spawnTipsboy() {
    // Made from the "tipsboy" definition at his home cell; refused (logged) when that cell
    // lies outside the floor.
    if (Tipsboy::spawn(std::static_pointer_cast<Scene>(shared_from_this()))) incStat("tipsboy");
}

void Scene::onLost(const ClientPtr& client) {
    incStat("night.lost");
    client->setLoathPay(true);
    playSound("sound." + voice(*client) + ".TimeOut");
    auto other = removeClientFromSwaps(client);
    client->releaseService();
    if (other) {
        checkClientForSwaps(other);
    }
    walkTo(client, kill, game::ClientEvent::KILL);
    ++statsClientsLost;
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
    if (living.size() == 1) {
        const auto& last = living.front();
        auto at = last->getService();
        if (at && !isRentalKind(*at) && at->getPoint(last.get())) {
            // The service's own end for this client would book the outcome a second time.
            const auto& pending = at->getTasks();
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
    if (!h || h->isScoreIncremented()) {
        levelEndScheduled = true;
        spawnsAtEndCheck = spawns;
        schedule(2000, std::make_shared<kq::event::KQEvent>(self, EVENT_END_LEVEL));
    } else {
        schedule(1000, std::make_shared<kq::event::KQEvent>(self, EVENT_CHECK_FINISHED));
    }
}

// ---- engine events ----

bool Scene::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) {
        return false;
    }
    if (auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) {
        return process(ce);
    }
    const int32_t id = e->getID();
    const auto source = e->getSource();
    if (id == EVENT_END_LEVEL && source.get() == this) {
        levelEndScheduled = false;
        // Dropped when a client came in since it was scheduled, or the level already ended;
        // otherwise it goes on to the play screen.
        if (levelEnded || spawns != spawnsAtEndCheck || clientCount > 0 || costCount > 0 || tipsCount > 0) {
            return true;
        }
        levelEnded = true;
        return false;
    }
    switch (id) {
        case EVENT_CASH_CHARGED:
        case EVENT_TIPS_CHARGED:
            if (auto pair = pairOf(e)) {
                onBillClicked(pair, id == EVENT_CASH_CHARGED);
                return true;
            }
            break;
        case EVENT_CASH_NOT_CHARGED:
        case EVENT_TIPS_NOT_CHARGED:
            if (auto pair = pairOf(e)) {
                onBillExpired(pair, id == EVENT_CASH_NOT_CHARGED);
                return true;
            }
            break;
        case EVENT_CASH_RECEIVED:
        case EVENT_TIPS_RECEIVED:
            if (auto pair = pairOf(e)) {
                onBillReceived(pair, id == EVENT_CASH_RECEIVED);
                return true;
            }
            break;
        case EVENT_CLIENT_OUT:
            if (auto client = clientOf(e)) {
                if (!client->deleted()) {
                    walkTo(client, kill, game::ClientEvent::KILL);
                }
                return true;
            }
            break;
        case EVENT_CHECK_FINISHED:
            if (source.get() == this) {
                checkLevelFinished();
                return true;
            }
            break;
        case EVENT_SWAPS_CHANGED:
            if (source.get() == this) {
                if (auto h = hud()) {
                    h->setSwapLevel(static_cast<int32_t>(swaps.size()));
                }
                return true;
            }
            break;
        default:
            break;
    }
    return onClick(e);
}

void Scene::onBillClicked(const std::shared_ptr<BillPair>& base, bool cash) {
    const auto& pair = base;
    if (pair->clicked) {
        return;
    }
    pair->clicked = true;
    incStat("mouse_clicks");
    disableObject(pair->bill);
    playSound(cash ? "sound.Payment" : "sound.Money");
    ZPoint delta(0, 0, 100);
    if (auto score = child("score")) {
        const ZPoint target = score->getAbsCenter();
        const ZPoint from = pair->bill->getAbsCenter();
        delta.move(target.x - from.x, target.y - from.y, 100);
    }
    animate(1000, pairEvent(pair, cash ? EVENT_CASH_RECEIVED : EVENT_TIPS_RECEIVED),
            {std::make_shared<kq::vo::effect::Shift>(pair->bill, delta),
             std::make_shared<kq::vo::effect::Fade>(pair->bill, 1.0f, 0.1f)});
    animate(1000, {std::make_shared<kq::vo::effect::Shift>(pair->sign, 0, -90, 0),
                   std::make_shared<kq::vo::effect::Fade>(pair->sign, 0.0f),
                   std::make_shared<kq::vo::effect::Killer>(pair->sign)});
    if (auto h = hud()) {
        statsChainBonus += h->advanceProgress();
    }
}

void Scene::onBillReceived(const std::shared_ptr<BillPair>& base, bool cash) {
    const auto& pair = base;
    if (pair->booked) {
        return;
    }
    pair->booked = true;
    if (auto h = hud()) {
        h->incScore(pair->value);
    }
    pair->bill->deleteVO();
    if (cash) {
        statsCashReceived += pair->value;
        --costCount;
    } else {
        statsTipsReceived += pair->value;
        --tipsCount;
    }
    // A tips bill can be the last thing on the floor: the last guest walked out while it flew
    // to the score, and without a check here the night would never end.
    checkLevelFinished();
}

void Scene::onBillExpired(const std::shared_ptr<BillPair>& base, bool cash) {
    const auto& pair = base;
    // A clicked bill is on its way to the score (and counted there).
    if (pair->clicked || pair->booked || pair->bill->deleted()) {
        return;
    }
    pair->booked = true;
    if (cash) {
        statsCashLost += pair->value;
        --costCount;
    } else {
        statsTipsLost += pair->value;
        --tipsCount;
    }
    pair->bill->deleteVO();
    pair->sign->deleteVO();
    checkLevelFinished();
}

// ---- clicks ----

bool Scene::isServiceClick(const Service& s) {
    return !dynamic_cast<const srv::Guard*>(&s) && !dynamic_cast<const srv::Cashdesk*>(&s) && !isRentalExit(s) &&
           !isRentalMachine(s);
}

bool Scene::onClick(const std::shared_ptr<kq::event::KQEvent>& e) {
    const auto source = e->getSource();
    auto service = std::dynamic_pointer_cast<Service>(source);
    // Only a service's click event is a click on it: its state event (the pointer over it)
    // climbs the same way and must not send the selected client there.
    if (service && e == service->getStateEvent()) {
        service = nullptr;
    }
    auto focused = focusClient.lock();
    auto d = desk();
    if (service && focused && isServiceClick(*service)) {
        incStat("mouse_clicks");
        navigateClient(service, focused);
        focusClient.reset();
        return false;
    }
    if (service && d && d->isAvailable()) {
        if (service->getNumOfFreePoints() < service->getNumOfSrvPoints()) {
            d->sendCashierToService(service);
        } else {
            d->setCurPresent(nullptr);
        }
    } else if (service && !focused) {
        const std::string name = "sound." + service->getName() + ".click";
        const int32_t key = kq::util::Utf16::hash(name);
        const int64_t now = clock();
        auto it = PlayingSound.find(key);
        if (it == PlayingSound.end() || now - it->second > CLICK_SOUND_INTERVAL) {
            playSound(name);
            PlayingSound[key] = now;
        }
    }
    const int32_t id = e->getID();
    if (id == 1) {
        if (auto client = std::dynamic_pointer_cast<Client>(source)) {
            incStat("mouse_clicks");
            if (kq::util::Ascii::equalsIgnoreCase(client->getWill(), "pay")) {
                if (auto h = hud()) {
                    statsChainBonus += h->advanceProgress();
                }
                client->hideBaloon();
                out(client);
                if (auto still = focusClient.lock()) {
                    still->setFocus();
                }
            } else {
                client->animateBalloon();
                focusClient = client;
            }
            playSound("sound.BalloonClick");
            if (d) {
                d->setCurPresent(nullptr);
            }
            return true;
        }
        if (auto present = std::dynamic_pointer_cast<kq::ivo::VListButton>(source);
            present && !service && d && d->isWaiting()) {
            d->setCurPresent(present);
            playSound("sound.ButtonClick");
            focusClient.reset();
            return true;
        }
    }
    if (id == 7001) {
        if (auto rent = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("rent"))) {
            return rent->process(e);
        }
    }
    return false;
}

void Scene::navigateClient(const ServicePtr& service, const ClientPtr& client) {
    auto prev = client->getService();
    auto guard = std::dynamic_pointer_cast<srv::Guard>(getByName("guard"));
    auto h = hud();
    const std::string letter = voice(*client);
    if (service->canAssign(client)) {
        if (service->getName() == client->getWill()) {
            playSound("sound." + letter + ".ok" + std::to_string(SoundI));
            SoundI = SoundI % 3 + 1;
            if (h) {
                statsChainBonus += h->advanceProgress();
            }
        } else {
            playSound("sound." + letter + ".Fail" + std::to_string(SoundFailI));
            SoundFailI = SoundFailI % 2 + 1;
            if (h) {
                h->dropProgress();
            }
            client->incJoy(-0.2f);
            incStat("service_wrong");
        }
        auto other = removeClientFromSwaps(client);
        service->assign(client);
        if (other) {
            checkClientForSwaps(other);
        }
        if (guard && prev && std::dynamic_pointer_cast<srv::Line>(prev)) {
            guard->startCheckAnimation();
        }
    } else {
        playSound("sound." + letter + ".No");
        if (h) {
            h->dropProgress();
        }
        incStat("service_busy");
    }
}

// ---- swaps ----

Scene::ServicePtr Scene::checkClientEligible(const ClientPtr& client) {
    if (!client) {
        return nullptr;
    }
    auto s = client->getService();
    if (!s || checkClientInSwaps(client)) {
        return nullptr;
    }
    const std::string& will = client->getWill();
    if (will.empty() || kq::util::Ascii::equalsIgnoreCase(will, "pay")) {
        return nullptr;
    }
    if (s->getName() == "line" || std::dynamic_pointer_cast<srv::Line>(s) || isRentalExit(*s) || isRentalMachine(*s)) {
        return nullptr;
    }
    return s;
}

bool Scene::checkClientInSwaps(const ClientPtr& client) {
    return std::any_of(swaps.begin(), swaps.end(),
                       [&](const SwapPtr& s) { return s->client1 == client || s->client2 == client; });
}

void Scene::scheduleSwapsChanged() {
    schedule(1, std::make_shared<kq::event::KQEvent>(shared_from_this(), EVENT_SWAPS_CHANGED));
}

void Scene::checkClientForSwaps(const ClientPtr& a) {
    auto h = hud();
    if (h && h->isSwapHidden()) {
        return;
    }
    auto s1 = checkClientEligible(a);
    if (!s1) {
        return;
    }
    for (const auto& b : Client::GetClients()) {
        if (b == a) {
            continue;
        }
        auto s2 = checkClientEligible(b);
        if (!s2) {
            continue;
        }
        if (a->getWill() == s2->getName() && b->getWill() == s1->getName()) {
            swaps.push_back(std::make_shared<Swap>(a, b, s1, s2));
            scheduleSwapsChanged();
            return;
        }
    }
}

Scene::ClientPtr Scene::removeClientFromSwaps(const ClientPtr& client) {
    for (auto it = swaps.begin(); it != swaps.end(); ++it) {
        const auto s = *it;
        if (s->client1 == client || s->client2 == client) {
            swaps.erase(it);
            scheduleSwapsChanged();
            return s->client1 == client ? s->client2 : s->client1;
        }
    }
    return nullptr;
}

void Scene::launchSwaps() {
    playSound("sound.SwapSound2");
    const auto pending = swaps;
    swaps.clear();
    for (const auto& s : pending) {
        s->swap(*this);
    }
    scheduleSwapsChanged();
}

Scene::Swap::Swap(ClientPtr c1, ClientPtr c2, ServicePtr s1, ServicePtr s2)
    : client1(std::move(c1)), client2(std::move(c2)), srv1(std::move(s1)), srv2(std::move(s2)) {}

void Scene::Swap::swap(Scene& scene) {
    if (auto p = srv1->getPoint(client1.get())) {
        p->popClient();
    }
    if (auto p = srv2->getPoint(client2.get())) {
        p->popClient();
    }
    srv2->assign(client1);
    srv1->assign(client2);
    scene.focusClient.reset();
    for (const auto& s : {srv1, srv2}) {
        if (!s->getFreePoint()) {
            s->setAnimation("C");
        }
    }
    const ZPoint a = client1->getAbsPos(&scene);
    const ZPoint b = client2->getAbsPos(&scene);
    scene.flyMarker("sfx_blue", "prt_blue", a, b);
    scene.flyMarker("sfx_green", "prt_green", b, a);
}

void Scene::flyMarker(const std::string& markerRef, const std::string& particlesRef, const ZPoint& from,
                      const ZPoint& to) {
    auto marker = res ? kq::xml::VOFactory::Create(markerRef, res) : nullptr;
    auto particles = res ? kq::xml::VOFactory::Create(particlesRef, res) : nullptr;
    if (!marker || !particles) {
        Log::warning("scene: no swap flight without \"" + markerRef + "\" and \"" + particlesRef + "\"");
        return;
    }
    marker->setSize(5, 5);
    marker->move(from.x, from.y, from.z + 1);
    particles->move(from.x, from.y, from.z + 1);
    VOList::add(marker);
    VOList::add(particles);
    animate(350, {std::make_shared<Swap::Fly0>(marker, from, to, particles)});
    animate(1900, 350, {std::make_shared<Swap::Fly0>(marker, to, from, particles),
                        std::make_shared<kq::vo::effect::Killer>(marker),
                        std::make_shared<kq::vo::effect::Killer>(particles)});
}

Scene::Swap::Fly0::Fly0(const Target& target, const ZPoint& from, const ZPoint& to, VObjectPtr e)
    : Fly(target, from, to), emitter(std::move(e)) {}

void Scene::Swap::Fly0::animate(float rate) {
    Fly::animate(rate);
    if (src && emitter) {
        emitter->move(src->x, src->y, src->z);
    }
}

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
            return VOList::dispatch(release);
        }
    }
    if (std::dynamic_pointer_cast<kq::event::KeyEvent>(e)) {
        dump();
    }
    return VOList::dispatch(e);
}

void Scene::update(int64_t dt) {
    VOList::update(dt);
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
