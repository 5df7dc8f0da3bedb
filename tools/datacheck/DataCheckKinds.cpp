/*
 * Checks a level's services and the definitions their kinds read. checkService walks a service's
 * levels from 1 up, testing states, footprint and client poses, and hands each definition with a
 * footprint to checkKinds, which asks the service itself what it needs from it. Those needs can
 * nest, so checkNeededPart and checkNeededShape call each other down the record. The levels found
 * go back to the caller through the levels argument. Whatever is missing becomes a problem line,
 * and the checks carry on with the next item.
 */
#include "tools/datacheck/DataCheckRun.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/util/Ascii.h"
#include "engine/util/Utf16.h"
#include "game/grid/Grid.h"
#include "game/grid/SubGrid.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/Rent.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "game/vo/ServicePoint.h"
#include "tools/datacheck/DataCheckFiles.h"
#include "tools/datacheck/RackCheck.h"
#include "tools/datacheck/RecordLookup.h"

namespace datacheck {

using kq::xml::Attributes;

namespace {

// The highest level a service kind's definitions are looked for.
constexpr int32_t kDataCheckTopServiceLevel = 9;
// The picture catalogue, which says what each frame of a picture shows, and its largest size.
const char* const kDataCheckCatalogue = "images/catalogue.txt";
// In bytes, 1048576; a catalogue of exactly this size is still read.
constexpr int64_t kDataCheckCatalogueMax = 1 << 20;

}  // namespace

// Parts are sought inside d, the service's own definition at this level, while the needed
// definitions are looked up by name on their own. need writes the problem line for a missing one,
// so the loop just moves on.
void DataCheck::Run::checkKinds(const ServicePtr& s, int32_t level, const Attributes& d) {
    const std::string ref = RecordLookup::upper(s->getAnimationName() + "-" + std::to_string(level));
    const auto needs = s->dataNeeds(level, d);
    for (const auto& p : needs.parts) checkNeededPart(p, d, ref);
    for (const auto& n : needs.definitions) {
        const auto found = need(n.name, n.why);
        if (!found) continue;
        if (n.made) make(n.name);
        checkNeededShape(n, *found, RecordLookup::upper(n.name), "definition " + RecordLookup::upper(n.name));
    }
    for (const auto& sound : needs.sounds) checkSound(sound, "the " + s->getName());
    // Just the rental has a rack of items to compare with a wish picture, hence the test of the
    // service's type.
    if (std::dynamic_pointer_cast<game::vn::srv::Rent>(s)) checkRack(level);
}

// Compares the pictures of the items in the rental's pane at this level with the items the
// catalogue names for the frames of the wish picture. def is used here instead of need, since a
// lookup that fails should add no second problem line.
void DataCheck::Run::checkRack(int32_t level) {
    const std::string ref = game::vn::srv::Rent::paneRef(level);
    const auto pane = def(ref);
    const auto balloon = def("rent-baloon");
    const auto wish = balloon ? RecordLookup::part(*balloon, "rent-wills.animation") : nullptr;
    // A missing pane or wish picture is a problem of the kind's needs already.
    if (!pane || !wish) return;
    std::vector<std::string> pictures;
    for (const auto& entry : pane->getChilds()) {
        if (!entry || !RecordLookup::isList(*entry)) continue;
        const auto pic = RecordLookup::part(*entry, "itm-img");
        // An item without a picture, or with no src, still adds an empty string, so pictures keeps
        // one entry per list of the pane, in the pane's order.
        pictures.push_back(pic ? pic->get("src", "") : "");
    }
    const std::string src = wish->get("src", "");
    std::string catalogue;
    // The size on disk first: the folder's reader reads a file whole.
    std::error_code ec;
    // The error_code form does not throw when the file is absent: ec is set, the size test is
    // passed over, and the resource lookup below decides whether there is a text to read.
    const auto onDisk = std::filesystem::file_size(owner.root_ / kDataCheckCatalogue, ec);
    const auto tooLarge = [this] {
        problem(std::string(kDataCheckCatalogue) + " is larger than " + std::to_string(kDataCheckCatalogueMax) + " bytes");
    };
    if (!ec && onDisk > static_cast<std::uintmax_t>(kDataCheckCatalogueMax)) {
        tooLarge();
        return;
    }
    if (const auto r = owner.files_->getResource(kDataCheckCatalogue)) {
        // Tested again on the resource, because a text served in place of the folder's file has a
        // size of its own that the file on disk says nothing about.
        if (r->getSize() > kDataCheckCatalogueMax) {
            tooLarge();
            return;
        }
        std::ostringstream text;
        text << r->takeStream()->rdbuf();
        catalogue = text.str();
    }
    // Without a resource the catalogue is an empty text here, so a missing catalogue and one that
    // does not describe the picture both end in the problem below.
    const auto frames = RackCheck::wishFrames(catalogue, src);
    if (frames.empty()) {
        problem(std::string(kDataCheckCatalogue) + " names no item for the frames of " + src +
                " (the rental's wish picture, \"one frame per item: ...\")");
        return;
    }
    for (const auto& p : RackCheck::problems(RecordLookup::upper(ref), pictures, frames)) problem(p);
}

// A missing part gives one problem and its own nested needs are left alone. ref stays the name of
// the outermost definition on the way down: if part "a" of X-1 lacks its part "b", the line reads
// that definition X-1 has no part "b".
void DataCheck::Run::checkNeededPart(const Need& p, const Attributes& holder, const std::string& ref) {
    const auto found = RecordLookup::part(holder, p.name);
    if (!found) {
        problem("definition " + ref + " has no part \"" + p.name + "\" (" + p.why + ")");
        return;
    }
    checkNeededShape(p, *found, ref, "the part \"" + p.name + "\" of " + ref);
}

// An empty field of the need asks for nothing, so a plain need passes through without a problem.
// The tests are independent of one another, and one record can give several lines. The class is
// compared without regard to case, the id exactly.
void DataCheck::Run::checkNeededShape(const Need& n, const Attributes& record, const std::string& ref,
                                      const std::string& what) {
    for (const auto& p : n.parts) checkNeededPart(p, record, ref);
    if (n.radio && kq::util::Ascii::toLower(record.get("class", "")) != "radio") problem(what + " must be a radio list");
    if (!n.id.empty() && record.get("id", "") != n.id) problem(what + " must have the id \"" + n.id + "\"");
    if (!n.filledWith.empty() && record.getChilds().empty()) problem(what + " holds no " + n.filledWith);
    // From here the record's lists are counted and tested. Children that are not lists are
    // skipped, so a record can have children enough for filledWith and still be reported as
    // holding no list.
    if (n.listOne.empty()) return;
    int32_t lists = 0;
    for (const auto& entry : record.getChilds()) {
        if (!entry || !RecordLookup::isList(*entry)) continue;
        ++lists;
        if (!RecordLookup::hasCheckBox(*entry)) problem(n.listOne + " of " + what + " has no check box to pick it");
        for (const auto& id : n.listParts) {
            if (!RecordLookup::part(*entry, id)) problem(n.listOne + " of " + what + " has no part \"" + id + "\"");
        }
    }
    if (lists == 0) problem(what + " holds no " + n.listMany);
}

// Fills levels with the levels that have a definition, in rising order; checkFloor relies on this
// when it takes the last one as the largest.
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
        // Built at cell 0,0 because just the width, the height and the number of places are
        // compared, none of which depend on where the service stands.
        game::vn::grid::SubGrid expected(0, 0, *own);
        const auto& g = s->getSubGrid()->grid();
        if (expected.grid() && g &&
            (g->width() != expected.grid()->width() || g->height() != expected.grid()->height() ||
             s->getSubGrid()->getPoints().size() != expected.getPoints().size())) {
            problem("service " + label + " stands on another footprint than " + RecordLookup::upper(anim + "-" + std::to_string(s->getLevel())));
        }
    }
    int32_t top = 0;
    // Does not stop at the first gap, so a hole between two levels is found: with definitions for
    // 1 and 3, top is 3, the loop below reports level 2, and levels becomes 1, 3. The service's
    // present level counts towards top even when it has no definition, so that is reported as
    // well.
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
        // Without a footprint there are no places to find poses for, so the rest of this level is
        // skipped. The level stays in levels all the same, and checkFloor has to allow for a
        // definition that gives no grid.
        if (!g) {
            problem("definition " + RecordLookup::upper(ref) + " gives no footprint (grid.w, grid.h, mask)");
            continue;
        }
        const int32_t x = static_cast<int32_t>(s->cell().x), y = static_cast<int32_t>(s->cell().y);
        // The right and lower edges may touch the grid's end: 3 cells wide at x 17 on a grid 20
        // wide gives 20 and fits, at x 18 it gives 21 and does not. The poses and needs are
        // checked either way.
        if (grid && (x < 0 || y < 0 || x + g->width() > grid->width() || y + g->height() > grid->height())) {
            problem(label + " at level " + std::to_string(n) + " (" + std::to_string(g->width()) + "x" +
                    std::to_string(g->height()) + " at " + std::to_string(x) + "," + std::to_string(y) +
                    ") lies outside the " + std::to_string(grid->width()) + "x" + std::to_string(grid->height()) + " grid");
        }
        if (!s->isDecor()) {
            // A pose is named by client, service and place letter, such as <client>-bar-B, without
            // the level. Larger levels that reuse a letter therefore ask for the same definition
            // again.
            for (int32_t i = 0; i < fp.getPoints().size(); ++i) {
                const std::string letter(1, fp.getPoints().get(i)->getState());
                for (const auto t : game::vn::vo::Scene::client_name) {
                    need(std::string(t) + "-" + anim + "-" + letter, "the pose at " + label + " place " + letter);
                }
            }
        }
        checkKinds(s, n, *d);
    }
    // Decorations and the queue take clicks too: the scene plays each one's click sound.
    checkSound("sound." + s->getName() + ".click", "click on " + label);
}

}  // namespace datacheck
