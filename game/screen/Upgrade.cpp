/*
 * Offers the kinds whose available level is above the owned one and records the one taken.
 * AddUpgrades fills the available levels in the statistics; the constructor queues and sorts the
 * differences, init lays them out, process notes the pick and take stores it and starts the level.
 * A queue holding a new kind sets isOnly while sorting, and from then on both init and process
 * work with that single present instead of the cards. The owned levels live in the profile
 * storage, separate from the available ones.
 */
#include "game/screen/Upgrade.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/engine/Storage.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/KQEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOInt.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/xml/VOFactory.h"
#include "game/screen/FrontEnd.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Play.h"
#include "game/screen/ScreenSounds.h"
#include "game/screen/StyleSelect.h"
#include "game/screen/XMLLevelPreParse.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Service.h"

namespace game::vn::screen {

using kq::core::Log;
using kq::engine::Storage;
using kq::util::Ascii;
using ::game::vn::stats::StatsManager;

namespace {

// AddUpgrades writes this set; isUpgradesThere and loadQueue read it, so all of them must use the
// same name.
constexpr const char* UPGRADE_SET = "stats_upgrade";
constexpr int32_t kLastUpgradeLevel = Upgrade::LAST_UPGRADE_LEVEL;
constexpr int32_t kMostUpgradeSteps = Upgrade::MOST_UPGRADE_STEPS;

void dumpUpgrades() {
    if (const auto set = StatsManager::getStats(UPGRADE_SET)) {
        set->dump(false);
    }
}

}  // namespace

void Upgrade::AddUpgrades(const std::vector<std::string>& list) {
    dumpUpgrades();
    for (const auto& item : list) {
        if (item.empty()) {
            continue;
        }
        // Splits at the first colon: "bar:3" makes level 3 available for bar, while "bar:x:3"
        // leaves "x:3", which is not a number and is skipped.
        const auto colon = item.find(':');
        if (colon == std::string::npos) {
            Log::warning("upgrade item without a colon: " + item);
            continue;
        }
        const std::string name = item.substr(0, colon);
        const std::string value = item.substr(colon + 1);
        if (name.empty()) {
            // No kind is named "": such a value would only become an offer of nothing.
            Log::warning("upgrade item without a name: " + item);
            continue;
        }
        // Tested before the number, since "r" would otherwise be logged as a bad value.
        if (Ascii::equalsIgnoreCase(value, "r")) {
            Storage::set("service", "recommended", name);
            continue;
        }
        const auto level = kq::util::Numbers::tryParseFloat(value);
        if (!level) {
            Log::warning("upgrade item with a value that is not a number: " + item);
            continue;
        }
        StatsManager::set(UPGRADE_SET, name, *level);
    }
    dumpUpgrades();
}

bool Upgrade::IsUpgradesApply(int32_t n) {
    if (n >= 55) {
        return true;
    }
    // With nothing stored the level counts as 1, so level 1 is already complete in a new profile.
    // A stored 7 answers true for 7 and false for 8.
    return Storage::get("upgradesapply", "level", int32_t{1}, 1, kLastUpgradeLevel) >= n;
}

// The starting level is only the default, so a stored value wins over it. A starting kind without
// an entry is at 1, any other at 0.
int32_t Upgrade::getCurrentUpgrade(const std::string& name) {
    int32_t def = 0;
    for (const auto kind : Upgrade::STARTING_KINDS) {
        if (Ascii::equalsIgnoreCase(kind, name)) {
            def = 1;
        }
    }
    return Storage::get("upgrades", name, def, 0, kMostUpgradeSteps);
}

// Applies the same test as loadQueue, so a true answer means that a shop built now would have at
// least one offer.
bool Upgrade::isUpgradesThere() {
    const auto set = StatsManager::getStats(UPGRADE_SET);
    if (!set) {
        return false;
    }
    for (const auto& v : set->getValues()) {
        if (v->value > static_cast<float>(getCurrentUpgrade(v->getName()))) {
            return true;
        }
    }
    return false;
}

Upgrade::Upgrade(std::string fileName, int32_t level) : XMLScreen(std::move(fileName)), level(level) {
    // Sorting has to follow loading, as it also decides isOnly. The queue is not rebuilt later, so
    // it shows the levels owned at construction.
    loadQueue();
    sortQueue();
}

bool Upgrade::isNewKind(const std::string& name) {
    // A starting kind defaults to level 1 and is therefore not new unless the profile stores 0 for
    // it.
    return getCurrentUpgrade(name) == 0 && !vo::Service::isDecor(name);
}

void Upgrade::loadQueue() {
    qUpgrades.clear();
    if (const auto set = StatsManager::getStats(UPGRADE_SET)) {
        for (const auto& v : set->getValues()) {
            if (v->value > static_cast<float>(getCurrentUpgrade(v->getName()))) {
                qUpgrades.push_back(v);
            }
        }
    }
}

void Upgrade::sortQueue() {
    const std::string rec = Storage::get("service", "recommended", "");
    const auto pending = [](const kq::game::stats::ValuePtr& v) {
        return v->value - static_cast<float>(getCurrentUpgrade(v->getName()));
    };
    const auto recommended = [&rec](const kq::game::stats::ValuePtr& v) {
        return !rec.empty() && Ascii::equalsIgnoreCase(v->getName(), rec);
    };
    // An exchange sort: the recommended kind first, then the most pending levels first.
    for (size_t i = 0; i < qUpgrades.size(); ++i) {
        for (size_t j = i + 1; j < qUpgrades.size(); ++j) {
            if (isNewKind(qUpgrades[j]->getName())) {
                isOnly = true;
            }
            // Once the recommended kind is at position i nothing displaces it, however many levels
            // another has pending.
            if (!recommended(qUpgrades[i]) &&
                (recommended(qUpgrades[j]) || pending(qUpgrades[j]) > pending(qUpgrades[i]))) {
                std::swap(qUpgrades[i], qUpgrades[j]);
            }
        }
        // Covers the last entry and a queue of one, for which the inner loop does not run.
        if (isNewKind(qUpgrades[i]->getName())) {
            isOnly = true;
        }
    }
}

// Searches in sorted order, so a recommended new kind is found before other new ones. init and
// process both call it and must agree on the present shown and the one taken.
int32_t Upgrade::findOnly() const {
    for (size_t i = 0; i < qUpgrades.size(); ++i) {
        if (isNewKind(qUpgrades[i]->getName())) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

std::vector<std::string> Upgrade::queueNames() const {
    std::vector<std::string> names;
    for (const auto& v : qUpgrades) {
        names.push_back(v->getName());
    }
    return names;
}

// Expects all three cards to be present still, because the pitch and the centre are measured from
// them; init therefore calls it before deleting the unused ones.
void Upgrade::centreOffers(int32_t shown) {
    const auto first = getByName("upgrade.1");
    const auto second = getByName("upgrade.2");
    const auto last = getByName("upgrade.3");
    if (!first || !second || !last) {
        return;
    }
    // The cards keep their pitch; the row of those shown is centred on the panel the three fill.
    const int32_t pitch = second->x - first->x;
    const int32_t width = first->getWidth();
    const int32_t centre = (first->x + last->x + last->getWidth()) / 2;
    // With cards 180 wide at 100, 300 and 500, the pitch is 200 and the centre 390. Two cards then
    // start at 390 - (200 + 180) / 2 = 200 and stand at 200 and 400.
    const int32_t start = centre - ((shown - 1) * pitch + width) / 2;
    // Taken before the loop moves the first card; afterwards the difference would be zero and the
    // tag would stay behind.
    const int32_t shift = start - first->x;
    for (int32_t i = 1; i <= shown; ++i) {
        if (const auto card = getByName("upgrade." + std::to_string(i))) {
            card->setX(start + (i - 1) * pitch);
        }
    }
    // The recommendation's tag rides on the first card.
    if (const auto tag = getByName("recommended")) {
        tag->setX(tag->x + shift);
    }
}

void Upgrade::init() {
    XMLScreen::init();
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(qUpgrades.size()), 3);
    const std::string rec = Storage::get("service", "recommended", "");
    int32_t next = 1;
    const int32_t only = findOnly();
    // A present takes over the screen even when other offers are queued; those are left out of
    // this visit.
    if (isOnly && only >= 0) {
        const std::string name = qUpgrades[only]->getName();
        FrontEnd::setVisible(*this, "upgrade.1", false);
        if (const auto button = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("present_btn"))) {
            if (const auto picture = kq::xml::VOFactory::Create("icon_" + name, res_)) {
                button->add(picture);
                // Centres the picture by its own width, so it can be placed only once it has been
                // created.
                picture->setX(button->getWidth() / 2 - picture->getWidth() / 2);
            }
            if (const auto title = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(button->getByName("service_name"))) {
                title->setName("present." + name);
                title->setX(button->getWidth() / 2);
                title->setY(title->y + 200);
            }
            button->setVisible(true);
        }
        FrontEnd::setKey(*this, "present_dsc", "upgrades." + name + "_up1");
        FrontEnd::setVisible(*this, "present_dsc", true);
        // The first card is hidden rather than deleted, so the deletion below begins at the
        // second.
        next = 2;
    } else {
        for (int32_t i = 1; i <= n; ++i) {
            const std::string name = qUpgrades[i - 1]->getName();
            const int32_t c = getCurrentUpgrade(name);
            const std::string slot = std::to_string(i);
            // Shows the next step, not the highest available one, as take raises a kind by a
            // single level. An unowned bar uses "bar_up1" and the title "purchase.bar"; at level 2
            // it uses "bar_up3" and "upgrades.bar".
            const std::string up = name + "_up" + std::to_string(c + 1);
            if (const auto button = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("upgrade." + slot))) {
                if (const auto picture = kq::xml::VOFactory::Create(up, res_)) {
                    button->add(picture);
                }
            }
            FrontEnd::setKey(*this, "up" + slot, (c > 0 ? "upgrades." : "purchase.") + name);
            FrontEnd::setKey(*this, "val" + slot, "upgrades." + up);
        }
        if (n > 0) {
            if (const auto first = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("upgrade.1"))) {
                first->activate();
            }
        }
        next = n + 1;
    }
    // The tag needs a recommendation and at least two cards to choose between: one offer gives
    // next = 2 and hides it, as does a present.
    if (next <= 2 || rec.empty()) {
        FrontEnd::setVisible(*this, "recommended", false);
    }
    // One or two offers give next 2 or 3 and are centred. Three offers already fill the row, and a
    // present has no visible card to move.
    if (next > 1 && next < 4 && !(isOnly && only >= 0)) {
        centreOffers(next - 1);
    }
    // Removes the slots without an offer; with two offers next is 3 and just the third card goes.
    for (int32_t k = next; k <= 3; ++k) {
        if (const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("upgrade." + std::to_string(k)))) {
            button->deleteVO();
        }
    }
    if (const auto bar = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("info_bar"))) {
        if (const auto name = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(
                kq::xml::VOFactory::Create("name_of_level", res_))) {
            name->setName("map.level." + std::to_string(level));
            bar->add(name);
        }
    }
    if (const auto left = std::dynamic_pointer_cast<kq::vo::VOInt>(getByName("upgrades.left"))) {
        // Counts down with the total that take increases: after 10 purchases it shows 41.
        const float remaining = 51.0f - StatsManager::getValue("stats", "upgrades_purchased");
        left->set(kq::util::Numbers::toInt(remaining));
    }
}

// Raises the kind by one level, even if several are pending; the rest can be offered again by a
// later shop. Everything is recorded and saved before the screen changes.
void Upgrade::take(const kq::game::stats::ValuePtr& entry) {
    const std::string& name = entry->getName();
    if (name == "woofer") {
        // The woofer's other pieces grow with it.
        for (const char* piece : {"woofer-right", "woofer-s", "woofer-s-right"}) {
            // Each piece advances from its own owned level, so pieces that differ keep their
            // difference.
            Storage::set("upgrades", piece, getCurrentUpgrade(piece) + 1);
        }
    }
    Storage::set("upgrades", name, getCurrentUpgrade(name) + 1);
    // Cleared whichever kind was taken, so a recommendation does not carry over to the next shop.
    Storage::set("service", "recommended", "");
    // Stored before the next screen opens, since StyleSelect reads this value in its init to
    // decide on a switch.
    Storage::set("play", "level", level);
    StatsManager::inc("stats", "upgrades_purchased", 1.0f);
    StatsManager::save();
    if (const auto storage = Storage::getInstance()) {
        storage->save();
    }
    // A concert level needs its style chosen first, so the shop is merely hidden under that
    // screen. Any other level closes all screens and goes straight to play.
    if (XMLLevelPreParse::levelHas("concert", level)) {
        hide();
        open(std::make_shared<StyleSelect>(), true, false);
    } else {
        closeAll();
        switchTo(std::make_shared<Play>());
    }
}

bool Upgrade::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    return Map::backKeyToMap(*this, event) || XMLScreen::dispatch(event);
}

bool Upgrade::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    const int32_t id = event->getID();
    if (id == 100) {
        ScreenSounds::hoverIfHighlighted(this, event);
        return true;
    }
    if (id >= 1001 && id <= 1003) {
        // The first pick is silent because checked is still 0; later ones click.
        if (checked != 0) {
            ScreenSounds::click(this);
        }
        // Numbered from 1 so that 0 can mean no pick: event 1002 gives 2, which is queue index 1.
        checked = id - 1000;
        if (const auto play = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("upgrades.play"))) {
            play->enable();
        }
        return true;
    }
    switch (id) {
        case 2: {
            // A present needs no pick and ignores checked. Without a pick the index is -1, which
            // the range test below turns away.
            const int32_t index = isOnly ? findOnly() : checked - 1;
            if (index < 0 || index >= static_cast<int32_t>(qUpgrades.size())) {
                // Nothing picked (or nothing to take): the shop stays.
                Log::warning(this, "no upgrade picked");
                return true;
            }
            // Written only after the index has passed, so an empty pick does not mark the level as
            // completed for IsUpgradesApply. The save inside take covers this value as well, so it
            // has to be set first.
            Storage::set("upgradesapply", "level", level);
            ScreenSounds::click(this);
            take(qUpgrades[index]);
            return true;
        }
        case 1: {
            ScreenSounds::click(this);
            Map::backToMap(*this);
            return true;
        }
        case 3:
            ScreenSounds::click(this);
            // Going back closes every screen above a menu on the stack (all of them when
            // there is none); closing all first would always build a new menu.
            Menu::backToMenu(nullptr, false);
            return true;
        default:
            return XMLScreen::process(event);
    }
}

}  // namespace game::vn::screen
