#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/geom/Rectangle2D.h"
#include "engine/ivo/Stateable.h"
#include "engine/xml/XMLObject.h"

namespace kq::engine {
class DataRes;
}
namespace kq::event {
class Event;
class FocusEvent;
class KeyEvent;
class MouseEvent;
}  // namespace kq::event

namespace kq::ivo {

class IVObject;

// The interaction state machine of an interactive object: four states (0 disabled, 1 active,
// 2 highlighted, 3 selected) driven by mouse, key and focus events, plus the hot spot that
// limits where the pointer counts, the alpha and child hit tests of lists, an optional hover
// cursor and the per-object state mapping.
//
// Every change goes through set(), so the change table (`stateChangeMap`) and the state map
// apply to all of them. States outside 0..3 (from a data file's "state" or "states" values, or
// from a caller) have no entry in those tables: they are logged as errors and refused.
class IVOHandler : public core::Object, public xml::XMLObject {
public:
    using State = Stateable::State;
    using Map = std::array<int32_t, 4>;

    // Row n-1 maps the four states to the look (frame, font, colour) to use when n looks
    // exist: one look serves all states; with two, 0 and 1 share look 0 and 2 and 3 look 1;
    // with three, 0 -> 0, 1 and 2 -> 1, 3 -> 2; with four, state i uses look i.
    static constexpr std::array<Map, 4> stateDefaultMapping{
        {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 2}, {0, 1, 2, 3}}};

    IVOHandler() = default;
    ~IVOHandler() override = default;

    // The look for `state` with `frames` looks: -1 when frames <= 0; an error (logged, -1)
    // when frames > 4 or the state is outside 0..3.
    static int32_t getDefaultMapping(int32_t frames, int32_t state);
    // Row n-1 of the default mapping; an n outside 1..4 is logged and gives the identity row.
    static const Map& getDefaultMap(int32_t n);

    virtual int32_t getState() const { return state; }
    // The state map, or the identity row when none is set.
    virtual const Map& getStateMap() const;
    // Entry `s` of getStateMap(); an s outside 0..3 is logged and gives -1.
    virtual int32_t getStateMapping(int32_t s) const;
    // Whether the event's spot meets the active part of the object's screen rectangle (and,
    // for a list, the alpha and child tests).
    virtual bool hitSpot(const std::shared_ptr<event::MouseEvent>& e, IVObject* object) const;
    // Whether (x, y) lies in the hot spot of the object's screen rectangle.
    virtual bool hitSpot(int32_t x, int32_t y, IVObject* object) const;
    // states, states.0..3, enabled, state, followmouse, spotx/y/w/h, hit.alpha, hit.childs,
    // cursor.
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    virtual bool is(int32_t s) const { return state == s; }
    virtual bool isFollowMouse() const { return followMouse; }
    // Mouse and key events to their forms; anything else is not taken.
    virtual bool process(const std::shared_ptr<event::Event>& e, IVObject* object);
    virtual bool process(const std::shared_ptr<event::FocusEvent>& e, IVObject* object);
    virtual bool process(const std::shared_ptr<event::KeyEvent>& e, IVObject* object);
    virtual bool process(const std::shared_ptr<event::MouseEvent>& e, IVObject* object);
    virtual bool set(int32_t s) { return set(s, nullptr); }
    // Refused (false) when the change table forbids from -> s; then mapped; an unchanged state
    // answers true; otherwise stored, and the answer is the object's setState (true without
    // an object).
    virtual bool set(int32_t s, IVObject* object);
    virtual void setFollowMouse(bool b) { followMouse = b; }
    // A list takes the pointer only over one of its children (as "hit.childs" sets).
    virtual void setHitChilds(bool b) { hitChilds = b; }
    virtual void setSpot(float sx, float sy, float sw, float sh);
    virtual void setSpot(const geom::Rectangle2D::Float& r);
    virtual void setStateMap(int32_t a, int32_t b, int32_t c, int32_t d);
    // The first map becomes a copy of `values`; later ones copy the first values over it.
    virtual void setStateMap(const int32_t* values, std::size_t count);

    // Read access for the owners and tests.
    bool hasStateMap() const { return stateMap.has_value(); }
    bool canChange(int32_t from, int32_t to) const;
    const geom::Rectangle2D::Float& getSpot() const { return spot; }
    int32_t getHitAlpha() const { return hitAlpha; }
    bool isHitChilds() const { return hitChilds; }
    const std::optional<std::string>& getCursor() const { return cursor; }

protected:
    // Shows the hover cursor (when one is named) through the cursor service, in the resource
    // scope of the object's screen.
    virtual void showCursor(IVObject& object) const;

    int32_t state = State::ACTIVE;
    std::optional<Map> stateMap;
    std::array<std::array<bool, 4>, 4> stateChangeMap{
        {{true, true, true, true}, {true, true, true, true}, {true, true, true, true},
         {true, true, true, true}}};
    geom::Rectangle2D::Float spot{0.0f, 0.0f, 1.0f, 1.0f};
    int32_t hitAlpha = -1;
    std::optional<std::string> cursor;
    bool followMouse = false;
    bool hitChilds = false;
};

}  // namespace kq::ivo
