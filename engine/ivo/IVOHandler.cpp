/*
 * Tracks the interaction state of an object and drives it from mouse, key and focus events. The
 * `process` overloads decide which state an event asks for, and `set` is the gate for these
 * requests: it checks the table of permitted changes, applies the optional state map, stores the
 * result and tells the object. Mouse events must first pass `hitSpot`, and an object that handles
 * mouse or key events itself goes before the rules here. `init` loads the tables before it applies
 * the configured state, since that goes through `set` as well.
 */
#include "engine/ivo/IVOHandler.h"

#include "engine/screen/Screen.h"
#include "engine/vo/VObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/engine/CursorManager.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/KeyHandler.h"
#include "engine/event/MouseEvent.h"
#include "engine/event/MouseHandler.h"
#include "engine/geom/Rectangle.h"
#include "engine/ivo/IVObject.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"

namespace kq::ivo {

using event::FocusEvent;
using event::KeyEvent;
using event::MouseEvent;
using util::Numbers;

namespace {
bool validState(int32_t s) { return s >= 0 && s <= 3; }
}  // namespace

int32_t IVOHandler::getDefaultMapping(int32_t frames, int32_t s) {
    // No looks at all gives -1 without a log line, unlike a count above 4 or a bad state.
    if (frames <= 0) {
        return -1;
    }
    if (frames > 4 || !validState(s)) {
        core::Log::error("IVOHandler", "no default look for state " + std::to_string(s) +
                                           " with " + std::to_string(frames) + " looks");
        return -1;
    }
    // The row is the look count less one: 2 looks and state 3 read row 1, column 3.
    return stateDefaultMapping[static_cast<std::size_t>(frames - 1)][static_cast<std::size_t>(s)];
}

const IVOHandler::Map& IVOHandler::getDefaultMap(int32_t n) {
    if (n < 1 || n > 4) {
        core::Log::error("IVOHandler", "no default state map for " + std::to_string(n) + " looks");
        return stateDefaultMapping[3];
    }
    return stateDefaultMapping[static_cast<std::size_t>(n - 1)];
}

const IVOHandler::Map& IVOHandler::getStateMap() const {
    return stateMap ? *stateMap : stateDefaultMapping[3];
}

int32_t IVOHandler::getStateMapping(int32_t s) const {
    if (!validState(s)) {
        core::Log::error(this, "no state mapping for state " + std::to_string(s));
        return -1;
    }
    return getStateMap()[static_cast<std::size_t>(s)];
}

bool IVOHandler::canChange(int32_t from, int32_t to) const {
    // The range tests come first because both values index the table, with the current state as
    // the row.
    return validState(from) && validState(to) &&
           stateChangeMap[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
}

bool IVOHandler::set(int32_t s, IVObject* object) {
    if (!validState(s)) {
        core::Log::error(this, "state " + std::to_string(s) + " is not a state");
        return false;
    }
    // The table is asked about the requested state, before the map replaces it, and the mapped
    // state is not checked against it again. With the map 0, 1, 1, 3 a request for 2 needs the
    // change to 2 permitted and then stores 1.
    if (!canChange(state, s)) {
        return false;
    }
    if (stateMap) {
        s = (*stateMap)[static_cast<std::size_t>(s)];
        if (!validState(s)) {
            core::Log::error(this, "state map gives " + std::to_string(s) + ", not a state");
            return false;
        }
    }
    // Being there already counts as success, but the object is not told. A change from a state to
    // itself must still be permitted by the table to get this far.
    if (s == state) {
        return true;
    }
    // Stored before the object is told, so code run by its `setState` that reads this handler
    // finds the new value. Without an object only the stored state changes.
    state = s;
    return object != nullptr ? object->setState(s) : true;
}

void IVOHandler::setSpot(float sx, float sy, float sw, float sh) { spot.setRect(sx, sy, sw, sh); }

void IVOHandler::setSpot(const geom::Rectangle2D::Float& r) { setSpot(r.x, r.y, r.width, r.height); }

void IVOHandler::setStateMap(int32_t a, int32_t b, int32_t c, int32_t d) {
    const Map values{a, b, c, d};
    setStateMap(values.data(), values.size());
}

void IVOHandler::setStateMap(const int32_t* values, std::size_t count) {
    if (!stateMap) {
        // The first map is the given values; entries it does not give stay the identity.
        stateMap = stateDefaultMapping[3];
    }
    // Values beyond the fourth are ignored, and entries past `count` keep what they held. Nothing
    // is checked here; `set` refuses a mapped value outside 0 to 3 when a request meets it.
    std::copy_n(values, std::min<std::size_t>(count, 4), stateMap->begin());
}

bool IVOHandler::hitSpot(const std::shared_ptr<MouseEvent>& e, IVObject* object) const {
    if (!e || object == nullptr) {
        return false;
    }
    const geom::Rectangle r = object->getRect(nullptr);
    const auto rx = static_cast<float>(r.x);
    const auto ry = static_cast<float>(r.y);
    const auto rw = static_cast<float>(r.width);
    const auto rh = static_cast<float>(r.height);
    // The spot is in fractions of the object's rectangle: for (100, 50, 200, 40), a spot with x
    // 0.25, y 0, width 0.5 and height 1 covers x 150 to 250 over the full height.
    const geom::Rectangle area(Numbers::toInt(rx + rw * spot.x), Numbers::toInt(ry + rh * spot.y),
                               Numbers::toInt(rw * spot.width), Numbers::toInt(rh * spot.height));
    const geom::Rectangle s = e->getSpot();
    // The area test counts an empty area as missed: a spot of width 0 never reacts.
    if (!area.intersects(static_cast<double>(s.x), static_cast<double>(s.y),
                         static_cast<double>(s.width), static_cast<double>(s.height))) {
        return false;
    }
    // For a list the area is only the first test, and each finer test that is switched on must
    // pass too. A negative `hitAlpha` switches off the alpha test.
    if (auto* list = dynamic_cast<vo::VOList*>(object)) {
        if (hitAlpha >= 0 && !list->hitAlpha(s.x, s.y, s.width, s.height, hitAlpha)) {
            return false;
        }
        if (hitChilds && !list->hit(s.x, s.y, s.width, s.height)) {
            return false;
        }
    }
    return true;
}

bool IVOHandler::hitSpot(int32_t px, int32_t py, IVObject* object) const {
    if (object == nullptr) {
        return false;
    }
    const int32_t w = object->getWidth();
    const int32_t h = object->getHeight();
    // The sizes are divisors below, so 0 has to be turned away first.
    if (w <= 0 || h <= 0) {
        return false;
    }
    const geom::Rectangle r = object->getRect(nullptr);
    // Goes the other way round from the event overload: the point becomes a fraction, so px = 150
    // on an object at 100 with width 200 gives 0.25. The finer list tests are not made here.
    const float fx = static_cast<float>(Numbers::wrapSub(px, r.x)) / static_cast<float>(w);
    const float fy = static_cast<float>(Numbers::wrapSub(py, r.y)) / static_cast<float>(h);
    return spot.contains(static_cast<double>(fx), static_cast<double>(fy));
}

bool IVOHandler::process(const std::shared_ptr<event::Event>& e, IVObject* object) {
    // Null fails both casts, so it returns false like an event that is neither mouse nor key.
    if (auto mouse = std::dynamic_pointer_cast<MouseEvent>(e)) {
        return process(mouse, object);
    }
    if (auto key = std::dynamic_pointer_cast<KeyEvent>(e)) {
        return process(key, object);
    }
    return false;
}

bool IVOHandler::process(const std::shared_ptr<FocusEvent>& e, IVObject* object) {
    if (!e) {
        return false;
    }
    switch (e->getID()) {
        case FocusEvent::TYPE::LOST:
            // A disabled object answers true and keeps its state, so losing the focus does not
            // enable it.
            return state == State::DISABLED ? true : set(State::ACTIVE, object);
        case FocusEvent::TYPE::GET:
            if (state == State::DISABLED) {
                return false;
            }
            set(State::SELECTED, object);
            // True even if `set` refused the change; only a disabled object turns the focus down.
            return true;
        case FocusEvent::TYPE::CHECK:
            return state != State::DISABLED;
        default:
            return false;
    }
}

bool IVOHandler::process(const std::shared_ptr<KeyEvent>& e, IVObject* object) {
    if (!e) {
        return false;
    }
    if (auto* keys = dynamic_cast<event::KeyHandler*>(object)) {
        if (keys->process(e)) {
            return true;
        }
    }
    // Acting on the release means that the repeated presses of a held key activate nothing here.
    // The event is consumed even when there is no object to activate.
    if (e->getID() == KeyEvent::KEY_RELEASED && e->getKeyCode() == KeyEvent::VK_ENTER) {
        e->consume();
        return object != nullptr && object->activate();
    }
    return false;
}

bool IVOHandler::process(const std::shared_ptr<MouseEvent>& e, IVObject* object) {
    if (!e || object == nullptr) {
        return false;
    }
    const int32_t id = e->getID();
    if (!hitSpot(e, object)) {
        // The pointer left the object.
        if (state == State::HIGHLIGHTED && id == MouseEvent::MOUSE_MOVED) {
            // A focused object falls back to SELECTED, so moving the pointer away does not hide
            // that it has the focus.
            return set(object->focused() ? State::SELECTED : State::ACTIVE, object);
        }
        return false;
    }
    // The object's own handler sees only events that hit, and a true answer from it skips the
    // state changes below.
    if (auto* mouse = dynamic_cast<event::MouseHandler*>(object)) {
        if (mouse->process(e)) {
            return true;
        }
    }
    switch (id) {
        case MouseEvent::MOUSE_MOVED:
            switch (state) {
                case State::ACTIVE:
                    // Testing for a consumed event first leaves the state alone when the move is
                    // already taken; a refused change leaves the event unconsumed for others.
                    if (e->isConsumed() || !set(State::HIGHLIGHTED, object)) {
                        return false;
                    }
                    e->consume();
                    showCursor(*object);
                    return true;
                case State::HIGHLIGHTED:
                    if (e->isConsumed()) {
                        // Another object above took the pointer.
                        return object->focused() ? false : set(State::ACTIVE, object);
                    }
                    // Consumed on each further move as well, so objects that get the same event
                    // later see it as taken, although the state does not change.
                    e->consume();
                    return false;
                case State::SELECTED:
                    e->consume();
                    set(State::HIGHLIGHTED, object);
                    showCursor(*object);
                    return false;
                default:
                    return false;
            }
        case MouseEvent::MOUSE_PRESSED:
            if (e->isConsumed()) {
                return false;
            }
            e->consume();
            // A press only selects; activation waits for the release.
            return set(State::SELECTED, object);
        case MouseEvent::MOUSE_RELEASED:
            if (e->isConsumed()) {
                return false;
            }
            e->consume();
            set(State::SELECTED, object);
            // The answer is the object's own, whatever `set` returned just before.
            return object->activate();
        default:
            return false;
    }
}

void IVOHandler::showCursor(IVObject& object) const {
    if (!cursor) {
        return;
    }
    // The cursor is looked up in the scope of the object's screen (its reference definitions);
    // an object not on a screen uses the cursor service's own scope.
    if (const auto* vo = dynamic_cast<const vo::VObject*>(&object)) {
        if (const auto screen = std::dynamic_pointer_cast<screen::Screen>(vo->getScreen())) {
            if (const auto res = screen->getDataRes()) {
                engine::CursorManager::SetCursor(*cursor, res);
                return;
            }
        }
    }
    engine::CursorManager::SetCursor(*cursor);
}

void IVOHandler::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>&) {
    if (const auto states = a.getValue("states")) {
        if (states->size() == 1) {
            // One digit picks a ready-made map by number of looks, while a longer value holds one
            // digit per state. So `2` takes the two-look map, and `0113` maps state 2 to 1 and
            // leaves the others as they are.
            const int32_t n = (*states)[0] - '0';
            if (n >= 1 && n <= 4) {
                stateMap = stateDefaultMapping[static_cast<std::size_t>(n - 1)];
            } else {
                core::Log::error(this, "states \"" + *states + "\" names no state mapping");
            }
        } else {
            Map map = stateDefaultMapping[3];
            const std::size_t count = std::min<std::size_t>(states->size(), 4);
            for (std::size_t i = 0; i < count; ++i) {
                const int32_t s = (*states)[i] - '0';
                // A character outside 0 to 3 is logged and its entry stays the identity, as do the
                // entries past the end of a short value.
                if (validState(s)) {
                    map[i] = s;
                } else {
                    core::Log::error(this, "states \"" + *states + "\" maps to no state");
                }
            }
            setStateMap(map.data(), map.size());
        }
    }
    // A row that is given replaces all four flags of its state: `states.1` with the value 023
    // permits 1 to 0, 2 and 3 and forbids 1 to 1. These rows must be read before the `set` calls
    // below, which obey them.
    for (std::size_t from = 0; from < 4; ++from) {
        if (const auto row = a.getValue("states." + std::to_string(from))) {
            for (std::size_t to = 0; to < 4; ++to) {
                stateChangeMap[from][to] = row->find(static_cast<char>('0' + to)) != std::string::npos;
            }
        }
    }
    set(a.get("enabled", state != State::DISABLED) ? State::ACTIVE : State::DISABLED);
    set(a.get("state", state));
    followMouse = a.get("followmouse", followMouse);
    // Each part falls back on its current value, so a record may move the spot without giving its
    // size.
    spot.x = a.get("spotx", spot.x);
    spot.y = a.get("spoty", spot.y);
    spot.width = a.get("spotw", spot.width);
    spot.height = a.get("spoth", spot.height);
    hitAlpha = a.get("hit.alpha", hitAlpha);
    hitChilds = a.get("hit.childs", hitChilds);
    // Unlike the lines above, no current value is passed as a fallback, so a record without
    // `cursor` clears an earlier one.
    cursor = a.getValue("cursor");
}

}  // namespace kq::ivo
