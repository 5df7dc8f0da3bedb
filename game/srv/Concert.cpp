#include "game/srv/Concert.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/util/Numbers.h"
#include "engine/event/MouseEvent.h"
#include "engine/xml/Attributes.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/ServiceKit.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

namespace {

// The style (index into Concert::style) that the part `id` belongs to; -1 for the parts all
// styles share.
int32_t styleOf(std::string_view id) {
    for (int32_t i = 0; i < static_cast<int32_t>(Concert::style.size()); ++i) {
        for (const auto& part : Concert::partsOf(Concert::style[static_cast<std::size_t>(i)])) {
            if (id == part) return i;
        }
    }
    return -1;
}

// The child records of `a` that are shared or belong to the style `shown`, with its values.
kq::xml::Attributes withStyle(const kq::xml::Attributes& a, int32_t shown) {
    kq::xml::Attributes kept;
    kept.putAll(a.values());
    for (const auto& child : a.getChilds()) {
        const auto id = child ? child->getValue("id") : std::nullopt;
        const int32_t of = id ? styleOf(*id) : -1;
        if (of == -1 || of == shown) kept.addChild(child);
    }
    return kept;
}

}  // namespace

int32_t Concert::styleIndex() {
    const int32_t i = kq::util::Numbers::toInt(stats::StatsManager::getValue("stats", "cur_style")) - 1;
    // No style chosen shows the first one.
    return i == -1 ? 0 : i;
}

void Concert::set_style() {
    const int32_t current = styleIndex();
    if (current < 0 || current >= static_cast<int32_t>(style.size())) {
        kq::core::Log::warning(this, "no music style " + std::to_string(current + 1) + "; the stage shows none");
    } else if (const auto record = res ? res->getRefData(name() + "-" + std::to_string(level)) : nullptr) {
        // A style chosen after the building: its parts are built now, as the building would.
        kq::xml::Attributes missing;
        for (const auto& child : record->getChilds()) {
            const auto id = child ? child->getValue("id") : std::nullopt;
            if (id && styleOf(*id) == current && !kit::child(*this, *id)) missing.addChild(child);
        }
        if (missing.hasChilds()) vo::Service::init(missing, res);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(style.size()); ++i) {
        for (const auto& part : partsOf(style[static_cast<std::size_t>(i)])) {
            if (const auto vo = kit::child(*this, part)) vo->setVisible(i == current);
        }
    }
}

std::array<std::string, 4> Concert::partsOf(std::string_view name) {
    const std::string s(name);
    return {"stage-" + s, "anim-" + s + "1", "anim-" + s + "2", "anim-" + s + "3"};
}

DataNeeds Concert::dataNeeds(int32_t, const kq::xml::Attributes&) const {
    DataNeeds needs;
    for (const auto s : style) {
        for (const auto& part : partsOf(s)) needs.parts.emplace_back(part, "the " + std::string(s) + " stage");
    }
    return needs;
}

void Concert::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& scope) {
    // Only the shown style's parts are built, so only their pictures are decoded: the band
    // sheets of the nine animations are large, and the style changes between levels only.
    vo::Service::init(withStyle(a, styleIndex()), scope);
    set_style();
}

void Concert::init(const std::string& ref) {
    vo::Service::init(ref);
    set_style();
}

bool Concert::dispatch(const std::shared_ptr<kq::event::Event>& e) {
    if (const auto mouse = std::dynamic_pointer_cast<kq::event::MouseEvent>(e)) {
        const auto sc = scene();
        const auto darts = sc ? std::dynamic_pointer_cast<vo::Service>(sc->getByName("darts")) : nullptr;
        if (darts && darts->getLevel() >= 5 && darts->getLevel() <= 7 && darts->getNumOfSrvPoints() > 0) {
            const auto point = darts->getPoints().get(0);
            const auto client = point ? point->getClient() : nullptr;
            const auto& balloon = client ? client->getBaloon() : nullptr;
            // The darts stand behind the stage: their balloon is drawn on top and must get
            // its clicks.
            if (balloon && balloon->visible() && client->hasParent(darts.get()) &&
                balloon->hit(mouse->getX(), mouse->getY())) {
                return false;
            }
        }
    }
    return vo::Service::dispatch(e);
}

}  // namespace game::vn::srv
