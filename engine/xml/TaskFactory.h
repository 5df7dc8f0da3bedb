#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/ElementRegistry.h"

#include "engine/core/Object.h"

namespace kq::xml {

// The element-name registry of tasks (the effects and the timer animator), shaped like
// VOFactory: one process-wide table, ASCII case-insensitive names, later registrations
// replace earlier ones. The table holds tasks as plain objects because "animate" names an
// animator, not an effect; callers cast to the role they need. Nothing in the engine creates
// tasks by name: effects need the object they act on at construction, so an effect type
// joins only with a creator that supplies one.
class TaskFactory {
public:
    using TaskPtr = kq::core::ObjectPtr;
    using DataResPtr = std::shared_ptr<kq::engine::DataRes>;
    using Registry = ElementRegistry<kq::core::Object>;
    using Creator = Registry::Creator;

    // The effect names, in registration order: the effects' own thirteen, then "animate".
    static constexpr std::array<std::string_view, 14> BUILTIN_NAMES{
        "blink", "burst", "enable", "fade",   "fly",        "hide",   "kill",
        "move",  "path",  "rotate", "shift",  "state",      "subanimate", "animate"};

    // Registers the built-in names that have a creator (once).
    static void Init();

    static void add(std::string_view name, Creator creator);
    template <class T>
    static void add(std::string_view name) {
        add(name, Registry::template creatorOf<T>());
    }
    static Creator get(std::string_view name);
    static std::vector<std::string> names();

    // A new task of the type registered under `tag`, configured once; null when the name
    // is not registered (no log line) or making or configuring fails (logged as an error).
    static TaskPtr Create(std::string_view tag, const Attributes& a, const DataResPtr& res);
    // The same with the type named by the record's "class" value; null without one.
    static TaskPtr Create(const Attributes& a, const DataResPtr& res);
    // The same with the scope's reference definition `name` (matched without regard to
    // case) as the record; null when the scope has no such definition.
    static TaskPtr Create(std::string_view name, const DataResPtr& res);

    TaskPtr create(std::string_view tag, const Attributes& a, const DataResPtr& res);
    TaskPtr create(const Attributes& a, const DataResPtr& res);

private:
    static Registry& registry();
};

}  // namespace kq::xml
