/*
 * Follows the manager's top screen frame by frame and logs the points where it and its buttons
 * take a click. install() puts the report among the manager's tasks, and update() then does the
 * work. When the top screen changes, update() drops the old state and collect() gathers the new
 * screen's buttons by the ids in its description files. After that reportButton() runs a small
 * state machine per button: seen, resting, looked at, said. Buttons are held weakly, so the report
 * keeps no screen or button alive.
 */
#include "game/screen/ButtonReport.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/ScreenManager.h"
#include "engine/ivo/IVObject.h"
#include "engine/ivo/VListButton.h"
#include "engine/screen/Screen.h"
#include "engine/vo/VButton.h"
#include "engine/vo/VObject.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"
#include "game/vo/ClickPoint.h"
#include "game/vo/ClickReport.h"
#include "game/vo/Service.h"

namespace game::vn::screen {

using kq::core::Log;

namespace {

// The ids a description file and the files it includes give, in order, each once.
class IdReader : public kq::xml::SAXHandler {
public:
    explicit IdReader(kq::engine::DataResPtr res) : res(std::move(res)) {}

    void startElement(const std::string&, kq::xml::Attributes& attributes) override {
        // insert() tells whether the id is new, so an id met twice keeps its first place in the
        // list.
        if (const auto id = attributes.getValue("id"); id && !id->empty() && seen.insert(*id).second) {
            ids.push_back(*id);
        }
    }
    std::optional<kq::xml::InputSource> getResource(const std::string& name) override {
        // Included files come from the same resource scope as the file that names them; one that
        // is not found gives no source.
        const auto resource = res ? res->getResource(name) : nullptr;
        if (!resource) {
            return std::nullopt;
        }
        return kq::xml::InputSource{resource->takeStream(), resource->getSize(), resource->getPath().value_or(name)};
    }

    std::vector<std::string> ids;

private:
    kq::engine::DataResPtr res;
    std::set<std::string> seen;
};

bool isButton(const kq::vo::VObject& object) {
    return dynamic_cast<const kq::ivo::VListButton*>(&object) != nullptr ||
           dynamic_cast<const kq::vo::VButton*>(&object) != nullptr;
}

// Visible and enabled, and so is every list that holds it.
bool shown(const std::shared_ptr<kq::vo::VObject>& object) {
    if (!object || object->deleted()) {
        return false;
    }
    // The walk ends at the first parent that is not a VObject. A node that is no IVObject has no
    // enabled state and is tested for visibility alone.
    for (auto node = object; node; node = std::dynamic_pointer_cast<kq::vo::VObject>(node->getParent())) {
        if (!node->visible()) {
            return false;
        }
        if (const auto ivo = std::dynamic_pointer_cast<kq::ivo::IVObject>(node); ivo && !ivo->enabled()) {
            return false;
        }
    }
    return true;
}

std::string buttonPoint(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

bool ButtonReport::install() {
    const auto manager = kq::engine::ScreenManager::getInstance();
    if (!manager || !vo::ClickReport::debugMode()) {
        return false;
    }
    const auto& tasks = manager->getTasks();
    for (int32_t i = 0; i < tasks.size(); ++i) {
        // A second install() finds the first report and adds none, so no line is logged twice.
        if (std::dynamic_pointer_cast<ButtonReport>(tasks.get(i))) {
            return true;
        }
    }
    return manager->addTask(std::make_shared<ButtonReport>());
}

void ButtonReport::collect(kq::screen::Screen& screen) {
    buttons.clear();
    const auto& res = screen.getDataRes();
    if (!res) {
        return;
    }
    // One reader serves all the files, so an id that two of them share still gives one button.
    IdReader reader(res);
    for (const auto& file : screen.getLoadedFiles()) {
        const auto resource = res->getResource(file);
        kq::xml::SAXParser parser;
        if (resource) {
            parser.parse(kq::xml::InputSource{resource->takeStream(), resource->getSize(), file}, reader);
        }
    }
    for (const auto& id : reader.ids) {
        // An id may belong to something that is no button, or that the screen does not hold; both
        // are passed over.
        const auto object = screen.getByName(id);
        // The club floor's services have a report of their own (vo::ClickReport).
        if (object && isButton(*object) && !std::dynamic_pointer_cast<vo::Service>(object)) {
            Button button;
            button.name = id;
            button.object = object;
            buttons.push_back(std::move(button));
        }
    }
}

bool ButtonReport::uncovered(const kq::vo::VObject* except, int32_t x, int32_t y) const {
    return std::none_of(buttons.begin(), buttons.end(), [&](const Button& b) {
        // A button that has been destroyed locks to null and covers nothing.
        const auto o = b.object.lock();
        return o && o.get() != except && shown(o) && o->hit(x, y);
    });
}

void ButtonReport::reportScreen(kq::screen::Screen& screen) {
    const kq::geom::Rectangle r = screen.getRect();
    // At least 1, because std::clamp needs its upper bound not to lie below the lower one. With a
    // width of 800, a screen at x 700 that is 400 wide has its middle at 900 and is reported at
    // 799.
    const int32_t w = std::max(1, kq::engine::ScreenManager::getScreenWidth());
    const int32_t h = std::max(1, kq::engine::ScreenManager::getScreenHeight());
    const int32_t x = std::clamp(r.x + r.width / 2, 0, w - 1);
    const int32_t y = std::clamp(r.y + r.height / 2, 0, h - 1);
    Log::debug(this, "clickable screen " + screenName + " " + buttonPoint(x, y));
}

void ButtonReport::reportButton(Button& button, int64_t dt) {
    const auto object = button.object.lock();
    if (!shown(object)) {
        // Forgetting the place makes a button that comes back rest for the full time again. "none"
        // is logged only for a button whose point was logged before.
        button.placed = false;
        if (!button.said.empty() && button.said != "none") {
            button.said = "none";
            Log::debug(this, "clickable button " + screenName + " " + button.name + " none");
        }
        return;
    }
    const kq::geom::Rectangle r = object->getAbsRect();
    // The first sight of a button and every change of its place or size restart the wait, so a
    // sliding button is not reported on its way.
    if (!button.placed || r.x != button.rect.x || r.y != button.rect.y || r.width != button.rect.width ||
        r.height != button.rect.height) {
        button.placed = true;
        button.rect = r;
        button.rested = 0;
        button.looked = false;
        return;
    }
    // Time counts from the frame after the place was noted: at 16 ms a frame, the 13th such frame
    // reaches 208 and passes REST.
    button.rested += dt;
    if (button.looked || button.rested < REST) {
        return;
    }
    // Set before the search, so that the search runs once per resting place and not in every
    // frame.
    button.looked = true;
    auto* ivo = dynamic_cast<kq::ivo::IVObject*>(object.get());
    const auto* handler = ivo ? ivo->getHandler() : nullptr;
    // A point counts only if the button's own handler, where it has one, accepts it and no other
    // shown button of the list lies there.
    const auto p = vo::ClickPoint::find(*object, 0.5f, 0.5f, [&](int32_t x, int32_t y) {
        return (!handler || handler->hitSpot(x, y, ivo)) && uncovered(object.get(), x, y);
    });
    // A button no point of which takes the pointer is not clickable: said as gone.
    const std::string said = p ? buttonPoint(p->x, p->y) : "none";
    // An unchanged point is not repeated, and a button that never had one is not announced as
    // gone. After "none" the old point differs again and is logged anew.
    if (said != button.said && !(said == "none" && button.said.empty())) {
        Log::debug(this, "clickable button " + screenName + " " + button.name + " " + said);
    }
    button.said = said;
}

void ButtonReport::update(int64_t dt) {
    if (!Log::getStream(Log::DEBUG)) {
        return;
    }
    const auto manager = kq::engine::ScreenManager::getInstance();
    const auto screen = manager ? manager->top() : nullptr;
    // The weak pointer of a destroyed screen locks to null, so a new screen at the same address
    // still counts as a change.
    if (screen != top.lock()) {
        top = screen;
        screenName = screen ? screen->shortName() : "";
        screenRested = 0;
        screenSaid = false;
        buttons.clear();
        if (screen) {
            collect(*screen);
        }
    }
    if (!screen) {
        return;
    }
    screenRested += dt;
    if (!screenSaid && screenRested >= REST) {
        screenSaid = true;
        reportScreen(*screen);
    }
    for (auto& button : buttons) {
        reportButton(button, dt);
    }
}

}  // namespace game::vn::screen
