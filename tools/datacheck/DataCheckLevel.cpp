/*
 * Checks a level against what playing it reads, with checkLevel running the steps in order. It
 * starts with the scene's raw attributes, which can be read without a built scene, and stops if
 * there is no scene. Definitions, parameters and services follow; checkService returns the levels
 * found for each service, and checkFloor uses them to flood the grid with the services at full
 * size. The HUD, the bar's tray and the sounds come last. The steps share scene, hud, params and
 * screen, and report through problem without ending the run.
 */
#include "tools/datacheck/DataCheckRun.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

#include "engine/ivo/VListButton.h"
#include "engine/event/KQEvent.h"
#include "engine/util/Ascii.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VSlider.h"
#include "engine/xml/VOFactory.h"
#include "game/ClubSounds.h"
#include "game/grid/Grid.h"
#include "game/grid/SubGrid.h"
#include "game/stats/StatsManager.h"
#include "game/srv/Bar.h"
#include "game/srv/DrinkMachine.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"
#include "shell/screen/XMLScreen.h"
#include "tools/datacheck/HintCheck.h"
#include "tools/datacheck/LevelRangeCheck.h"
#include "tools/datacheck/PictureOverlapCheck.h"
#include "tools/datacheck/RecordLookup.h"

namespace datacheck {

using kq::xml::Attributes;
using game::vn::vo::Service;

namespace {

// Definitions every level needs: made by the scene, the clients, the HUD and the play screen.
constexpr std::array<const char*, 21> kLevelDefinitions{
    "hud",      "baloon",    "cash",     "cash-sign",   "tips",      "tips-sign",   "fly-sign",
    "joy-sign", "click-anim", "effect-2s", "effect-1s",  "play-sign", "hud-sign",    "trail_fx",
    "gear-alarm1", "gear-alarm2", "gear-alarm3", "sfx_blue", "prt_blue", "sfx_green", "prt_green"};
// Endings of the walk definitions, joined to the walker's name with a hyphen, as in cashier-RU.
constexpr std::array<const char*, 5> kWalks{"RU", "LU", "RD", "LD", "W"};
// Where the tips boy waits: the level rules keep that cell free.
constexpr int32_t kTipsboyX = 16;
// The problem texts in checkFloor spell out (16, 5), so they have to change together with these
// two constants.
constexpr int32_t kTipsboyY = 5;

}  // namespace

// The clients, the cashier and the tips boy are all walkers and go through the same tests, so the
// two staff names are added to a copy of the client list.
void DataCheck::Run::checkTemplates() {
    std::vector<std::string> walkers(game::vn::vo::Scene::client_name.begin(), game::vn::vo::Scene::client_name.end());
    walkers.emplace_back("cashier");
    walkers.emplace_back("tipsboy");
    for (const auto& t : walkers) {
        const auto d = need(t, t == "cashier" ? "the cash desk's cashier" : t == "tipsboy" ? "the tips boy" : "client template");
        if (!d) continue;
        if (d->get("name", "") != t) problem("template " + t + " names itself \"" + d->get("name", "") + "\"");
        // A missing move.t or cols reads as 0 and is reported here like a value that is too low. A
        // move.t of exactly 10 passes.
        if (d->get("move.t", int32_t{0}) < 10) problem("template " + t + ": move.t below 10");
        if (d->get("cols", int32_t{0}) <= 0) problem("template " + t + ": cols must be above 0");
        for (const char* w : kWalks) need(t + "-" + w, "walk of " + t);
    }
    // Asked for apart from the loop, because it is a pose of the cashier alone and no walk.
    need("cashier-C", "the cashier charging");
}

// Lays the services out at their largest level, floods the free cells from the spawn cell, then
// asks whether the kill cell, the cash desk and the places of the services were reached. Each pair
// holds a service and its levels in rising order, as checkService filled them, so back() is the
// largest.
void DataCheck::Run::checkFloor(const std::vector<std::pair<ServicePtr, std::vector<int32_t>>>& all) {
    const auto floor = scene->getGrid();
    if (!floor) return;
    const int32_t w = floor->width(), h = floor->height();
    // The floor as it is when every service has grown to its largest level.
    game::vn::grid::Grid full(w, h);
    std::vector<std::pair<std::string, game::vn::grid::Cell>> targets;
    for (const auto& [s, levels] : all) {
        if (levels.empty()) continue;
        const auto d = def(s->getAnimationName() + "-" + std::to_string(levels.back()));
        if (!d) continue;
        game::vn::grid::SubGrid fp(static_cast<int32_t>(s->cell().x), static_cast<int32_t>(s->cell().y), *d);
        // checkService has already reported a missing footprint or one outside the grid. Leaving
        // it out keeps cells beyond the grid from being entered into full, and its places are not
        // tested for reach.
        if (!fp.grid() || fp.cell().x < 0 || fp.cell().y < 0 || fp.cell().x + fp.grid()->width() > w ||
            fp.cell().y + fp.grid()->height() > h) {
            continue;
        }
        full.addObject(fp);
        // A decoration blocks its cells but has no place a client must get to. The queue counts as
        // a decoration too, yet guests wait in it, so its places stay among the targets.
        if (s->isDecor() && s->getName() != "line") continue;
        for (int32_t i = 0; i < fp.getPoints().size(); ++i) {
            const auto p = fp.getPoints().get(i);
            // A place's coordinates are relative to the footprint: place 1,2 of a service at 4,3
            // is grid cell 5,5.
            targets.emplace_back(s->getName() + " place " + std::string(1, p->getState()) + " (level " +
                                     std::to_string(levels.back()) + ")",
                                 game::vn::grid::Cell(fp.cell().x + p->x, fp.cell().y + p->y));
        }
    }
    const auto inside = [&](const game::vn::grid::Cell& c) { return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h; };
    const game::vn::grid::Cell spawn = scene->getSpawnCell(), kill = scene->getKillCell(), desk = scene->getCashdeskCell();
    if (!inside(spawn)) problem("the spawn cell lies outside the grid");
    if (!inside(kill)) problem("the kill cell lies outside the grid");
    // The bounds come first, so the grid is asked about this cell only when it has one there.
    if (!inside({static_cast<float>(kTipsboyX), static_cast<float>(kTipsboyY)})) {
        problem("the tips boy's cell (16, 5) lies outside the grid");
    } else if (full.get(kTipsboyX, kTipsboyY)) {
        problem("the tips boy's cell (16, 5) is taken by a service");
    }
    // The spawn cell becomes an index into seen, so one outside the grid cannot start the flood.
    // No reach problems are given in that case, since nothing can be said about reach without a
    // start.
    if (!inside(spawn)) return;
    // One flag per cell, row after row: on a grid 20 wide, cell 3,2 is at 2 * 20 + 3 = 43.
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    std::deque<std::pair<int32_t, int32_t>> todo{{static_cast<int32_t>(spawn.x), static_cast<int32_t>(spawn.y)}};
    // The start is marked without asking whether it is free, so the flood spreads even from a
    // spawn cell that a service covers.
    seen[static_cast<std::size_t>(todo.front().second * w + todo.front().first)] = 1;
    while (!todo.empty()) {
        const auto [cx, cy] = todo.front();
        todo.pop_front();
        // Steps go to the four side neighbours, so two free cells that touch just at a corner are
        // not joined.
        for (const auto& [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            const int32_t nx = cx + dx, ny = cy + dy;
            // The order matters: the bounds must be tested before seen and full are asked about
            // the cell.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<std::size_t>(ny * w + nx)] || full.get(nx, ny)) continue;
            // Marked on entering the queue and not on leaving it, so a cell is queued once even
            // when several neighbours lead to it.
            seen[static_cast<std::size_t>(ny * w + nx)] = 1;
            todo.emplace_back(nx, ny);
        }
    }
    // A taken target is reached from a free neighbour, as the walkers stop in front of it.
    const auto reached = [&](const game::vn::grid::Cell& c) {
        const int32_t x = static_cast<int32_t>(c.x), y = static_cast<int32_t>(c.y);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && seen[static_cast<std::size_t>(ny * w + nx)]) {
                // The flood enters free cells only, so a cell both seen and taken can only be the
                // spawn cell. Being the target itself does not make it reached; a seen neighbour
                // does.
                if (dx == 0 && dy == 0 && full.get(nx, ny)) continue;
                return true;
            }
        }
        return false;
    };
    // A kill cell outside the grid has its own problem above, so it gets no second one for being
    // out of reach.
    if (inside(kill) && !reached(kill)) problem("the kill cell cannot be reached from the spawn cell");
    if (inside(desk) && !reached(desk)) problem("the cash desk's cell cannot be reached from the spawn cell");
    for (const auto& [what, cell] : targets) {
        if (!reached(cell)) problem(what + " cannot be reached from the spawn cell");
    }
}

// Tests the built HUD for the elements the game looks up by name, then the texts and signs that go
// with it. Without a definition or a built HUD there is nothing to look into, and the later sign
// checks are left out as well.
void DataCheck::Run::checkHud() {
    const auto d = need("hud", "the HUD");
    if (!d || !hud) return;
    // The casts below give null both for an element that is absent and for one of another kind, so
    // one wording covers both cases.
    const auto typed = [&](const std::string& id, bool ok) {
        if (!ok) problem("the HUD has no " + id + " of the kind the game reads");
    };
    typed("score.value", std::dynamic_pointer_cast<kq::vo::VOInt>(hud->getByName("score.value")) != nullptr);
    typed("progress.tips", std::dynamic_pointer_cast<kq::vo::VOInt>(hud->getByName("progress.tips")) != nullptr);
    typed("progress.bar", std::dynamic_pointer_cast<kq::vo::VSlider>(hud->getByName("progress.bar")) != nullptr);
    typed("goal.value", std::dynamic_pointer_cast<kq::vo::VOInt>(hud->getByName("goal.value")) != nullptr);
    typed("goal.label", std::dynamic_pointer_cast<kq::vo::VOLocaleString>(hud->getByName("goal.label")) != nullptr);
    const auto chain = std::dynamic_pointer_cast<kq::vo::VOList>(hud->getByName("chain"));
    typed("chain", chain != nullptr);
    // The two counters live inside the chain, so they can be asked for only when the chain is
    // there and is a list.
    if (chain) {
        typed("chain.gained", chain->getByName("gained") != nullptr);
        typed("chain.failed", chain->getByName("failed") != nullptr);
    }
    typed("swap", hud->getByName("swap") != nullptr);
    // Looked up in the definition's record, unlike its neighbours, which are looked up in the
    // built HUD.
    typed("swap.anim", RecordLookup::part(*d, "swap.anim") != nullptr);
    for (const char* id : {"clock", "arrow", "goal-blinker-complete", "goal-blinker-silver", "goal-blinker-gold"}) {
        typed(id, hud->getByName(id) != nullptr);
    }
    // The buttons the HUD needs: the swap (1008 to the HUD) and the pause (3001 to the play screen).
    for (const auto& [id, event] : {std::pair<const char*, int32_t>{"swap", 1008}, {"pause", 3001}}) {
        const auto b = std::dynamic_pointer_cast<kq::ivo::VListButton>(hud->getByName(id));
        // An absent button, an element of another kind, a button without an event and one raising
        // another number all end in the same problem.
        if (!b || !b->getEvent() || b->getEvent()->getID() != event) {
            problem(std::string("the HUD has no button \"") + id + "\" raising " + std::to_string(event));
        }
    }
    for (const char* key : {"hud.goal", "hud.expert", "hud.master"}) checkKey(key, "the HUD's target label");
    // Bounded as the game bounds it: a longer chain is reported by the range check.
    int32_t longest = 1;
    for (const auto& r : game::vn::screen::LevelLimits::ranges()) {
        if (r.key == "progression.length") longest = static_cast<int32_t>(r.highest);
    }
    // A chain of n steps needs n - 1 signs: a length of 4 within the range asks for hud.sign1 to
    // hud.sign3, and a length of 1 asks for none. The upper bound keeps a wildly large number in
    // the file from turning into as many locale lookups.
    const int32_t n = std::min(params ? params->get("progression.length", int32_t{1}) : 1, longest);
    for (int32_t i = 1; i < n; ++i) checkKey("hud.sign" + std::to_string(i), "the chain bonus sign");
    needPart("hud-sign", "text", "the chain bonus sign's text");
    // The HUD finds its sign on the screen by that name, to replace it and to send it away.
    if (const auto sign = kq::xml::VOFactory::Create("hud-sign", res);
        sign && sign->getID() != kq::util::Utf16::hash("hud-sign")) {
        problem("the chain bonus sign HUD-SIGN is not made with the id \"hud-sign\" the HUD finds it by");
    }
    needPart("fly-sign", "text", "the flying money sign");
    needPart("cash-sign", "value", "the cash amount");
    needPart("tips-sign", "value", "the tips amount");
}

// Looks for HUD pictures that lie over the bar's tray or over the rows its ready sign can stand
// in. All rectangles are taken relative to the scene, so that parts of the floor and parts of the
// HUD can be compared. A level without a bar that mixes drinks passes through without a problem.
void DataCheck::Run::checkTray() {
    const auto bar = scene ? std::dynamic_pointer_cast<game::vn::srv::Bar>(scene->getByName("bar")) : nullptr;
    const auto drinks = bar ? bar->drinks() : nullptr;
    if (!drinks || !hud) return;
    // The HUD is drawn over the floor: a cocktail under one of its pictures cannot be seen or
    // picked. The ready sign stands beside the row of the drink being mixed, the lowest at most.
    std::vector<std::pair<std::string, kq::geom::Rectangle>> tray;
    const auto pane = game::vn::srv::kit::child(*drinks, "prep-drinks");
    // The pane also gives the row the ready sign starts from, so without it neither rectangle is
    // made and no overlap can be found.
    if (pane) tray.emplace_back("tray", pane->getRect(scene.get()));
    if (const auto ready = game::vn::srv::kit::child(*drinks, "cocktail-ready"); ready && pane) {
        // From the first drink's row to the last, wherever the night left it.
        auto r = ready->getRect(scene.get());
        // Moves the sign from its present row to the top of the pane. If the sign stands at y 80
        // and the pane at 20, the rectangle goes up by 60.
        r.y += pane->y - ready->y;
        // Stretches it by one row step for each drink after the first: three mixes add two steps,
        // one adds none. The max keeps a count of zero from shrinking the rectangle.
        r.height += game::vn::srv::DrinkMachine::READY_ROW_STEP * std::max(drinks->getMixes() - 1, 0);
        tray.emplace_back("ready sign", r);
    }
    for (int32_t i = 0; i < hud->size(); ++i) {
        const auto& part = hud->get(i);
        // The HUD's own pictures, named in its definition; the effects it plays come and go.
        if (!part->visible() || !part->hasTextID()) continue;
        const auto p = part->getRect(scene.get());
        // A part without any area covers nothing.
        if (p.width <= 0 || p.height <= 0) continue;
        // The tray and the sign are tested separately, so one HUD picture can give two problems.
        for (const auto& [what, r] : tray) {
            if (!r.intersects(p)) continue;
            problem("floor: the bar's cocktail " + what + " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                    " reaches under the HUD's picture at " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                    std::to_string(p.width) + "x" + std::to_string(p.height));
        }
    }
}

// The club's own sounds, voices and music are checked whatever the file says; the sounds named in
// the parameters follow if there are any parameters.
void DataCheck::Run::checkSounds() {
    for (const auto snd : game::vn::ClubSounds::LEVEL) checkSound(std::string(snd), "played by the club");
    for (const auto& snd : game::vn::ClubSounds::voices()) checkSound(snd, "a client's voice");
    for (const auto& track : game::vn::ClubSounds::gameMusic()) checkSound(track, "music of a style");
    if (!params) return;
    // Every sound or music the file names exists.
    for (const auto& [key, value] : params->values()) {
        // rfind from position 0 can match at the start of the key only, so "sound.x" is taken and
        // "my.sound.x" is not. The value is tested as a file name as it stands.
        if ((key.rfind("sound.", 0) == 0 || key.rfind("music.", 0) == 0) && !fileExists(value)) {
            problem("sound file " + value + " of " + key + " missing");
        }
    }
}

// Runs every check of a level. The scene's attributes come before the test for a scene, so a level
// whose scene was not built still says which value is wrong.
void DataCheck::Run::checkLevel() {
    // Read from the file itself: a scene with such values is not built at all.
    if (sceneAttributes.get("spawn.dt", int32_t{0}) <= 0) problem("spawn.dt must be above 0");
    // The defaults differ on purpose of the test: a missing spawn.dt reads as 0 and is reported, a
    // missing spawn.min reads as 1000 and passes.
    if (sceneAttributes.get("spawn.min", int32_t{1000}) <= 0) problem("spawn.min must be above 0");
    if (!scene) {
        problem("no element \"scene\"");
        return;
    }
    // The game plays the first scene and refuses a level that holds more.
    std::vector<std::shared_ptr<game::vn::vo::Scene>> scenes;
    kq::vo::VOList::lookUp<game::vn::vo::Scene>(screen->getVOList(), scenes);
    if (scenes.size() > 1) problem(std::to_string(scenes.size()) + " elements \"scene\" (the game plays one)");
    checkTemplates();
    for (const char* ref : kLevelDefinitions) {
        // The HUD is just looked up at this point; checkHud examines the built one.
        if (need(ref, "made while the level runs") && std::string(ref) != "hud") make(ref);
    }
    // The balloons' clicks: 1 to the scene (select or pay); 2 to the rental or the bar.
    for (const auto& [ref, event] : {std::pair<std::string, int32_t>{"baloon", 1}, {"rent-baloon", 2}, {"bar-drink", 2}}) {
        // A definition without an eventid reads as -1 and is reported. One that does not exist is
        // passed over by this loop, which judges the number alone.
        if (const auto d = def(ref); d && d->get("eventid", int32_t{-1}) != event) {
            problem("definition " + RecordLookup::upper(ref) + " must raise " + std::to_string(event) + " (eventid)");
        }
    }
    // Must come before def("baloon") is dereferenced below: once need has found the definition,
    // that pointer is not null.
    if (need("baloon", "the wish balloon")) {
        needPart("baloon", "wills.animation", "the wish picture");
        const auto wills = RecordLookup::words(def("baloon")->get("wills.template", ""));
        for (const auto& s : scene->getServices()) {
            // The balloon finds room for a wish by the service's name, so each service that can be
            // wished for must be a word of wills.template. Paying is shown the same way and needs
            // the word "pay".
            if (wishable(s) && std::find(wills.begin(), wills.end(), s->getName()) == wills.end()) {
                problem("the balloon's wills.template lacks " + s->getName());
            }
        }
        if (std::find(wills.begin(), wills.end(), "pay") == wills.end()) problem("the balloon's wills.template lacks pay");
    }
    // Parameters the HUD, the clients and the screen read.
    for (const char* key : {"services", "min.client.service.count", "max.client.service.count", "clientsAtStart",
                            "level.time", "level.goal", "level.expert", "level.master", "level.name",
                            "progression.clicks.b1", "progression.clicks.q", "progression.tips.a1",
                            "progression.tips.d", "progression.length"}) {
        // With no parameters at all, every key of the list is reported as missing.
        if (!params || !params->hasValue(key)) problem("parameter " + std::string(key) + " missing");
    }
    if (params) {
        // Read with a default of 0, so an absent key gives this problem in addition to the missing
        // parameter above.
        if (params->get("progression.clicks.b1", 0.0f) <= 0.0f) problem("progression.clicks.b1 must be above 0");
        if (params->get("level.time", int32_t{0}) <= 2) problem("level.time must be above 2 seconds");
        const int32_t goal = params->get("level.goal", int32_t{0}), expert = params->get("level.expert", int32_t{0}),
                      master = params->get("level.master", int32_t{0});
        // Strictly rising: 100, 200, 300 passes, while 100, 100, 200 fails because two targets are
        // equal. Any target left out reads as 0 and fails too.
        if (!(0 < goal && goal < expert && expert < master)) problem("level.goal < level.expert < level.master must hold");
        if (params->hasValue("level.name")) checkKey(params->get("level.name", ""), "the level's name");
        const auto listed = RecordLookup::words(params->get("services", ""));
        // The wish counts must fit this number. With 4 services listed, a minimum of 2 and a
        // maximum of 4 pass, a maximum of 5 is one too many, and a minimum of 0 is allowed.
        const auto count = static_cast<int32_t>(listed.size());
        const int32_t mn = params->get("min.client.service.count", int32_t{0});
        const int32_t mx = params->get("max.client.service.count", int32_t{0});
        if (mn < 0 || mn > count) problem("min.client.service.count " + std::to_string(mn) + " does not fit the " + std::to_string(count) + " services listed");
        if (mx < mn) problem("max.client.service.count is below min.client.service.count");
        if (mx > count) problem("max.client.service.count " + std::to_string(mx) + " exceeds the " + std::to_string(count) + " services listed");
        // The list and the scene are compared both ways, so a name present on one side only is
        // reported from whichever side has it. The set joins services that share a name into one
        // entry.
        std::set<std::string> wishedFor;
        for (const auto& s : scene->getServices()) {
            if (wishable(s)) {
                wishedFor.insert(s->getName());
            }
        }
        for (const auto& l : listed) {
            if (!wishedFor.count(l)) problem("services lists " + l + ", which the scene does not hold");
        }
        for (const auto& w : wishedFor) {
            if (std::find(listed.begin(), listed.end(), w) == listed.end()) problem("service " + w + " is in the scene but not in services");
        }
        const std::string hints = params->get("level.hints", "");
        for (const auto& p : HintCheck::problems(hints, game::vn::stats::StatsManager::getRoot())) problem(p);
        for (const auto& h : HintCheck::named(hints)) checkKey(h, "the hint " + h);
    }
    if (params) for (const auto& p : LevelRangeCheck::problems(*params, *res, *scene)) problem(p);
    if (!scene->getByName("line")) problem("no queue \"line\"");
    if (!screen->getByName("play-sign")) problem("no element \"play-sign\" (the opening sign the play screen slides in)");
    if (!scene->getByName("cashdesk")) problem("no cash desk \"cashdesk\"");
    std::vector<std::pair<ServicePtr, std::vector<int32_t>>> all;
    // Gathered while the services are walked, because the stage light and the tree depend on the
    // whole set: a concert asks for the light, and the tree is asked for when neither mgolf nor
    // darts is there.
    bool concert = false, table = false;
    for (const auto& s : scene->getServices()) {
        std::vector<int32_t> levels;
        checkService(s, levels);
        all.emplace_back(s, levels);
        concert = concert || kq::util::Ascii::equalsIgnoreCase(s->getName(), "concert");
        table = table || s->getName() == "mgolf" || s->getName() == "darts";
    }
    if (concert && need("stagelight", "the concert's stage light")) {
        for (int32_t i = 1; i <= 6; ++i) needPart("stagelight", "stage-light" + std::to_string(i), "a light beam");
    }
    if (!table && need("tree", "the tree of a level without a game table")) {
        for (const char* st : {"A", "B", "C"}) need("tree-1-" + std::string(st), "a state of the tree");
    }
    // Has to wait for the loop above, since the floor is laid out from the levels found for all
    // services together.
    checkFloor(all);
    // Pieces that hide one another (woofers stand by their stage; the queue's picture holds its
    // waiting guests): a player cannot see or click what another's picture covers. Each piece
    // goes by its picture's name, so the rental's return counter is not taken for its kiosk.
    std::vector<PictureOverlapCheck::Piece> pieces;
    for (const auto& s : scene->getServices()) {
        // Uses the level the service stands at now, whereas checkFloor takes the largest one. A
        // definition without a picture has nothing to hide another piece with and is skipped.
        const auto d = def(s->getAnimationName() + "-" + std::to_string(s->getLevel()));
        if (!d || !RecordLookup::part(*d, "pic")) continue;
        const std::string ref = s->getAnimationName() + "-" + std::to_string(s->getLevel());
        const auto extent = d->getValue("pic.extent");
        auto piece = extent ? PictureOverlapCheck::read(s->getAnimationName(), static_cast<int32_t>(s->cell().x),
                                                        static_cast<int32_t>(s->cell().y), *extent)
                            : std::nullopt;
        // An absent extent and one that cannot be read both leave piece empty. The piece is then
        // left out of the comparison, so its overlaps stay unknown until the extent is given.
        if (!piece) {
            problem("floor: definition " + kq::util::Ascii::toUpper(ref) + " does not say what its picture draws (pic.extent)");
            continue;
        }
        pieces.push_back(std::move(*piece));
    }
    for (const auto& p : PictureOverlapCheck::problems(pieces, {{"concert", "woofer"}, {"concert", "woofer-right"}})) {
        problem("floor: " + p);
    }
    checkHud();
    checkTray();
    checkSounds();
}

}  // namespace datacheck
