/*
 * Holds what effects share, the target and the autokill setting, and registers a creator for each
 * effect name. A creator builds an effect with no target and neutral values, and those made
 * through effectCreator then read their settings from the record.
 */
#include "engine/vo/effect/Effect.h"

#include "engine/core/Animated.h"
#include "engine/geom/Dimension.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VObject.h"
#include "engine/vo/effect/Blink.h"
#include "engine/vo/effect/Burst.h"
#include "engine/vo/effect/Enabler.h"
#include "engine/vo/effect/Fade.h"
#include "engine/vo/effect/Fly.h"
#include "engine/vo/effect/Hider.h"
#include "engine/vo/effect/Killer.h"
#include "engine/vo/effect/Move.h"
#include "engine/vo/effect/MovePath.h"
#include "engine/vo/effect/Rotate.h"
#include "engine/vo/effect/Shift.h"
#include "engine/vo/effect/Stater.h"
#include "engine/vo/effect/SubAnimator.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/TaskFactory.h"

namespace kq::vo::effect {

// A virtual call in a constructor runs this class's setSource(), so a subclass that overrides it
// must set up its own members itself.
Effect::Effect(const Target& target) { setSource(target); }

void Effect::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>&) {
    setAutokill(a.get("autokill", autokill_));
}

void Effect::setSource(const Target& target) { src = target; }

void Effect::InitXML() { xml::TaskFactory::Init(); }

namespace {

using Registry = xml::ElementRegistry<core::Object>;
using DataResPtr = Registry::DataResPtr;

// An effect made by name has no object to act on yet: it is made without a target and with
// neutral values, configured from the record, and the caller gives it its target.
template <class T, class... Args>
Registry::Creator effectCreator(Args... args) {
    // The arguments are captured by value, so the creator can be called repeatedly after InitXML()
    // has returned, with a new effect made each time.
    return [=](const xml::Attributes& a, const DataResPtr& res) -> Registry::Ptr {
        auto effect = std::make_shared<T>(args...);
        effect->init(a, res);
        return effect;
    };
}

}  // namespace

void Effect::InitXML(Registry& table) {
    const Target none;
    table.add("blink", effectCreator<Blink>(none));
    table.add("burst", effectCreator<Burst>(none, 1, 1, 1, 1));
    // Enabler takes an interactive object, hence the typed null pointer in place of none.
    table.add("enable", effectCreator<Enabler>(std::shared_ptr<ivo::IVObject>(), true));
    table.add("fade", effectCreator<Fade>(none, 1.0f, 1.0f));
    table.add("fly", effectCreator<Fly>(none, ZPoint(), ZPoint()));
    table.add("hide", effectCreator<Hider>(none, true, false));
    table.add("kill", effectCreator<Killer>(none));
    table.add("move", effectCreator<Move>(none, 0, 0, 0));
    // One point is given because MovePath logs an error for an empty path.
    table.add("path", effectCreator<MovePath>(none, std::vector<ZPoint>{ZPoint()}));
    table.add("rotate", effectCreator<Rotate>(none, 0.0f, 0.5f, 0.5f));
    table.add("shift", effectCreator<Shift>(none, 0, 0, 0));
    table.add("state", effectCreator<Stater>(none, 0, 0));
    // Bypasses effectCreator: the record is not read, and the object starts with a null Animated
    // and the values 0 and 1.
    table.add("subanimate", [](const xml::Attributes&, const DataResPtr&) -> Registry::Ptr {
        return std::make_shared<SubAnimator>(std::shared_ptr<core::Animated>(), 0.0f, 1.0f);
    });
}

}  // namespace kq::vo::effect
