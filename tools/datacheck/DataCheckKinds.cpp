#include "tools/datacheck/DataCheckRun.h"

#include <algorithm>
#include <set>

#include "engine/util/Ascii.h"
#include "engine/util/Utf16.h"
#include "game/ClubSounds.h"
#include "game/MusicStyles.h"
#include "game/grid/Grid.h"
#include "game/grid/SubGrid.h"
#include "game/srv/AHockey.h"
#include "game/srv/Bar.h"
#include "game/srv/Cafe.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Concert.h"
#include "game/srv/Darts.h"
#include "game/srv/MGolf.h"
#include "game/srv/Rent.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"
#include "tools/datacheck/RecordLookup.h"

namespace datacheck {

using kq::xml::Attributes;

namespace {

// The highest level a service kind's definitions are looked for.
constexpr int32_t kDataCheckTopServiceLevel = 9;

}  // namespace

void DataCheck::Run::checkKinds(const ServicePtr& s, int32_t level, const Attributes& d) {
    using namespace game::vn::srv;
    const std::string ref = s->getAnimationName() + "-" + std::to_string(level);
    const auto needChild = [&](const std::string& id, const std::string& why) {
        if (!RecordLookup::part(d, id)) problem("definition " + RecordLookup::upper(ref) + " has no part \"" + id + "\" (" + why + ")");
    };
    game::vn::grid::SubGrid fp(0, 0, d);
    std::vector<std::shared_ptr<game::vn::vo::ServicePoint>> points;
    for (int32_t i = 0; i < fp.getPoints().size(); ++i) points.push_back(fp.getPoints().get(i));
    if (std::dynamic_pointer_cast<Bar>(s)) {
        std::set<int32_t> rows;
        for (const auto& p : points) rows.insert(static_cast<int32_t>(p->y) + 1);
        for (int32_t r : rows) needChild("glass" + std::to_string(r), "the glass of a bar place");
        if (const auto drinks = RecordLookup::part(d, "drinks")) {
            const auto prep = RecordLookup::part(*drinks, "prep-drinks");
            if (!prep || prep->getChilds().empty()) {
                problem("the drink machine of " + RecordLookup::upper(ref) + " has no drinks \"prep-drinks\"");
            } else {
                int32_t drinks = 0;
                for (const auto& entry : prep->getChilds()) {
                    if (!entry || !RecordLookup::isList(*entry)) continue;
                    ++drinks;
                    if (!RecordLookup::part(*entry, "shaker")) problem("a drink of " + RecordLookup::upper(ref) + " has no slider \"shaker\"");
                    if (!RecordLookup::hasCheckBox(*entry)) problem("a drink of " + RecordLookup::upper(ref) + " has no check box to pick it");
                }
                if (drinks == 0) problem("the drink machine of " + RecordLookup::upper(ref) + " holds no drinks");
            }
            if (!RecordLookup::part(*drinks, "cocktail-ready")) problem("the drink machine of " + RecordLookup::upper(ref) + " has no \"cocktail-ready\"");
            if (need(s->getName() + "-drink", "the cocktail balloon")) {
                make(s->getName() + "-drink");
                needPart(s->getName() + "-drink", "drink-wills.animation", "the wished cocktail");
                needPart(s->getName() + "-drink", "cocktail-waiting", "the cocktail's waiting time");
            }
        }
    } else if (std::dynamic_pointer_cast<Cafe>(s)) {
        for (std::size_t i = 0; i < points.size() / 2; ++i) needChild("food" + std::to_string(i + 1), "a café table's plate");
    } else if (std::dynamic_pointer_cast<Darts>(s)) {
        int32_t k = 1;
        for (std::size_t i = 0; i < points.size(); ++k) {
            needChild("dart" + std::to_string(k), "a dart board");
            i += (i + 1 < points.size() && points[i]->getState() == points[i + 1]->getState()) ? 2 : 1;
        }
    } else if (std::dynamic_pointer_cast<Concert>(s)) {
        for (const auto st : game::vn::MusicStyles::NAMES) {
            const std::string sn(st);
            for (const std::string& id : {"stage-" + sn, "anim-" + sn + "1", "anim-" + sn + "2", "anim-" + sn + "3"}) {
                needChild(id, "the " + sn + " stage");
            }
        }
    } else if (std::dynamic_pointer_cast<MGolf>(s)) {
        const int32_t balls = level == 1 ? 1 : level <= 4 ? 2 : level <= 7 ? 3 : 0;
        if (balls > 0 && need("ball", "the mini golf's balls")) make("ball");
        for (int32_t k = 1; k <= balls; ++k) need("ball-anchor-" + std::to_string(k), "where ball " + std::to_string(k) + " rolls");
    } else if (std::dynamic_pointer_cast<AHockey>(s)) {
        if (need("washer", "the air hockey's puck")) make("washer");
        need("washer-anchor-r" + std::to_string(level), "where the first puck slides");
        if (level > 2) need("washer-anchor-u" + std::to_string(level), "where the second puck slides");
    } else if (std::dynamic_pointer_cast<Rent>(s)) {
        need("exit", "the rental's exit");
        need("machine", "the rental's machine");
        const std::string pane = "pane-" + std::to_string(level);
        if (const auto p = need(pane, "the rental's item pane")) {
            make(pane);
            if (kq::util::Ascii::toLower(p->get("class", "")) != "radio") problem("definition " + RecordLookup::upper(pane) + " must be a radio list");
            int32_t items = 0;
            for (const auto& item : p->getChilds()) {
                if (!item || !RecordLookup::isList(*item)) continue;
                ++items;
                if (!RecordLookup::hasCheckBox(*item)) problem("an item of " + RecordLookup::upper(pane) + " has no check box to pick it");
                for (const char* id : {"itm-img", "item-clicked", "shaker"}) {
                    if (!RecordLookup::part(*item, id)) problem("an item of " + RecordLookup::upper(pane) + " has no part \"" + id + "\"");
                }
            }
            if (items < 1) problem("definition " + RecordLookup::upper(pane) + " holds no items");
        }
        if (need("rent-baloon", "the rental client's balloon")) {
            make("rent-baloon");
            needPart("rent-baloon", "rent-wills.animation", "the wished item");
            needPart("rent-baloon", "item-waiting", "the rental client's waiting time");
        }
    } else if (std::dynamic_pointer_cast<Cashdesk>(s)) {
        const std::string pane = "present-pane-" + std::to_string(level);
        if (const auto p = need(pane, "the cash desk's presents")) {
            if (p->getChilds().empty()) problem("definition " + RecordLookup::upper(pane) + " holds no presents");
            make(pane);
        }
        const std::string machine = "cash-machine-up" + std::to_string(level);
        if (const auto m = need(machine, "the automatic cash desk")) {
            make(machine);
            if (m->get("id", "") != "cash-machine") problem("definition " + RecordLookup::upper(machine) + " must have the id \"cash-machine\"");
        }
    }
}

void DataCheck::Run::checkService(const ServicePtr& s, std::vector<int32_t>& levels) {
    const std::string anim = s->getAnimationName();
    const std::string label = s->getName() + (anim != s->getName() ? " (" + anim + ")" : "");
    // Every service of the level's elements that clients are sent to is found by its id and
    // wished for by its name: the two must be equal.
    if (!s->isDecor() && !rentalPart(s) && kq::util::Utf16::hash(s->getName()) != s->getID()) {
        problem("service " + s->getName() + " has an id other than its name");
    }
    if (s->getLevel() <= 0 && !rentalPart(s)) {
        problem("service " + label + " is not owned when the level starts: no earlier level offers it");
    }
    // The footprint the service stands on is the one of its own definition at its level.
    if (const auto own = def(anim + "-" + std::to_string(s->getLevel())); own && s->getSubGrid()) {
        game::vn::grid::SubGrid expected(0, 0, *own);
        const auto& g = s->getSubGrid()->grid();
        if (expected.grid() && g &&
            (g->width() != expected.grid()->width() || g->height() != expected.grid()->height() ||
             s->getSubGrid()->getPoints().size() != expected.getPoints().size())) {
            problem("service " + label + " stands on another footprint than " + RecordLookup::upper(anim + "-" + std::to_string(s->getLevel())));
        }
    }
    int32_t top = 0;
    for (int32_t n = 1; n <= kDataCheckTopServiceLevel; ++n) {
        if (def(anim + "-" + std::to_string(n))) top = n;
    }
    top = std::max(top, s->getLevel());
    const auto* grid = scene->getGrid().get();
    for (int32_t n = 1; n <= top; ++n) {
        const std::string ref = anim + "-" + std::to_string(n);
        const auto d = need(ref, "service " + label + " at level " + std::to_string(n));
        if (!d) continue;
        levels.push_back(n);
        for (const char* st : {"A", "B", "C"}) need(ref + "-" + st, "a state of " + label);
        game::vn::grid::SubGrid fp(0, 0, *d);
        const auto& g = fp.grid();
        if (!g) {
            problem("definition " + RecordLookup::upper(ref) + " gives no footprint (grid.w, grid.h, mask)");
            continue;
        }
        const int32_t x = static_cast<int32_t>(s->cell().x), y = static_cast<int32_t>(s->cell().y);
        if (grid && (x < 0 || y < 0 || x + g->width() > grid->width() || y + g->height() > grid->height())) {
            problem(label + " at level " + std::to_string(n) + " (" + std::to_string(g->width()) + "x" +
                    std::to_string(g->height()) + " at " + std::to_string(x) + "," + std::to_string(y) +
                    ") lies outside the " + std::to_string(grid->width()) + "x" + std::to_string(grid->height()) + " grid");
        }
        if (!s->isDecor()) {
            for (int32_t i = 0; i < fp.getPoints().size(); ++i) {
                const std::string letter(1, fp.getPoints().get(i)->getState());
                for (const auto t : game::vn::vo::Scene::client_name) {
                    need(std::string(t) + "-" + anim + "-" + letter, "the pose at " + label + " place " + letter);
                }
            }
        }
        if (std::dynamic_pointer_cast<game::vn::srv::Bar>(s)) {
            for (const auto snd : game::vn::ClubSounds::BAR) checkSound(std::string(snd), "the bar");
        }
        checkKinds(s, n, *d);
    }
    // Decorations and the queue take clicks too: the scene plays each one's click sound.
    checkSound("sound." + s->getName() + ".click", "click on " + label);
}

}  // namespace datacheck
