#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/ElementFactory.h"

#include "engine/core/Object.h"

namespace kq::xml {

// The element-name registry of tasks (the effects and the timer animator), shaped like
// VOFactory: one process-wide table, ASCII case-insensitive names, later registrations
// replace earlier ones. The table holds tasks as plain objects because "animate" names an
// animator, not an effect; callers cast to the role they need. Nothing in the engine creates
// tasks by name: effects need the object they act on at construction, so an effect type
// joins only with a creator that supplies one.
class TaskFactory : public ElementFactory<TaskFactory, kq::core::Object> {
public:
    using TaskPtr = Ptr;

    // The effect names, in registration order: the effects' own thirteen, then "animate".
    static constexpr std::array<std::string_view, 14> BUILTIN_NAMES{
        "blink", "burst", "enable", "fade",   "fly",        "hide",   "kill",
        "move",  "path",  "rotate", "shift",  "state",      "subanimate", "animate"};

    // Init (registers the built-in names that have a creator, once), add, get, names and
    // Create: ElementFactory.

    TaskPtr create(std::string_view tag, const Attributes& a, const DataResPtr& res);
    TaskPtr create(const Attributes& a, const DataResPtr& res);

private:
    friend class ElementFactory<TaskFactory, kq::core::Object>;
    static constexpr std::string_view SOURCE = "TaskFactory";
    static void registerBuiltins(Registry& table);
};

}  // namespace kq::xml
