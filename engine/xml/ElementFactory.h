#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/xml/ElementRegistry.h"

namespace kq::xml {

// The static face of a process-wide element-name registry, shared by VOFactory (visual
// objects) and TaskFactory (effects and the timer animator): one table of `Base` creators,
// filled with `Factory::registerBuiltins` the first time it is used; names fold ASCII case and
// a later registration replaces an earlier one. Made for those two factories only
// (ElementFactory.cpp).
template <class Factory, class Base>
class ElementFactory {
public:
    using Ptr = std::shared_ptr<Base>;
    using DataResPtr = std::shared_ptr<kq::engine::DataRes>;
    using Registry = ElementRegistry<Base>;
    using Creator = typename Registry::Creator;

    // Registers the built-in names (once; later calls change nothing, so names that game
    // code has replaced stay replaced).
    static void Init() { registry(); }

    // Registers `creator` under `name`; replaces an earlier registration of the name.
    static void add(std::string_view name, Creator creator) { registry().add(name, std::move(creator)); }
    // Registers T (constructed without arguments, then `init(record, scope)` once).
    template <class T>
    static void add(std::string_view name) {
        add(name, Registry::template creatorOf<T>());
    }
    // The creator registered under `name`, or an empty function.
    static Creator get(std::string_view name) { return registry().get(name); }
    // The registered names, upper-cased, in no particular order.
    static std::vector<std::string> names() { return registry().names(); }

    // A new object of the type registered under `tag`, configured once with `init(a, res)`.
    // Null when the name is not registered (no log line), or when making or configuring the
    // object fails (logged as an error).
    static Ptr Create(std::string_view tag, const Attributes& a, const DataResPtr& res);
    // The same with the type named by the record's "class" value; null without one.
    static Ptr Create(const Attributes& a, const DataResPtr& res);
    // The same with the scope's reference definition `name` (matched without regard to
    // case) as the record; null when the scope has no such definition.
    static Ptr Create(std::string_view name, const DataResPtr& res);

protected:
    static Registry& registry();
};

}  // namespace kq::xml
