#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/ElementRegistry.h"
#include "engine/xml/IVOFactory.h"

namespace kq::vo {
class VObject;
}

namespace kq::xml {

// The element-name registry of visual objects: the screen builder, lists and game code make
// the objects of data-file elements through it. One process-wide table, filled with the
// built-in element names the first time it is used; game code adds its own names with
// `add`, and a later registration under a name replaces the earlier one for every later
// lookup. Names fold ASCII letters only ("Button" and "BUTTON" are one name; "straße" and
// "STRASSE" are not).
//
// Built-in types: each built-in type joins the table through one line in
// `VOFactory::Init`'s registration list in VOFactory.cpp (`add<T>(name)`, plus the type's
// include), in the order of BUILTIN_NAMES. A type is registered from there, not from a
// static initialiser of its own source: the linker drops unreferenced objects of a static
// library, so such self-registration would silently not happen.
class VOFactory : public IVOFactory {
public:
    using VObjectPtr = std::shared_ptr<kq::vo::VObject>;
    using DataResPtr = std::shared_ptr<kq::engine::DataRes>;
    using Registry = ElementRegistry<kq::vo::VObject>;
    using Creator = Registry::Creator;

    // The built-in element names, in registration order.
    static constexpr std::array<std::string_view, 26> BUILTIN_NAMES{
        "button",    "listbutton",     "rectbutton", "slider",      "checkbox",   "image",
        "list",      "string",         "animation",  "int",         "timer",      "rect",
        "text",      "localestring",   "localetext", "animatedbutton", "tiles",   "tiledbutton",
        "tiledframe", "animator",      "stateimage", "progressrect", "editbox",   "particles",
        "radio",     "colorstateimage"};

    // Registers the built-in names (once; later calls change nothing, so names that game
    // code has replaced stay replaced).
    static void Init();

    // Registers `creator` under `name`; replaces an earlier registration of the name.
    static void add(std::string_view name, Creator creator);
    // Registers T (constructed without arguments, then `init(record, scope)` once).
    template <class T>
    static void add(std::string_view name) {
        add(name, Registry::template creatorOf<T>());
    }
    // The creator registered under `name`, or an empty function.
    static Creator get(std::string_view name);
    // The registered names, upper-cased, in no particular order.
    static std::vector<std::string> names();

    // A new object of the type registered under `tag`, configured once with `init(a, res)`.
    // Null when the name is not registered (no log line), or when making or configuring the
    // object fails (logged as an error).
    static VObjectPtr Create(std::string_view tag, const Attributes& a, const DataResPtr& res);
    // The same with the type named by the record's "class" value; null without one.
    static VObjectPtr Create(const Attributes& a, const DataResPtr& res);
    // The same with the scope's reference definition `name` (matched without regard to
    // case) as the record; null when the scope has no such definition.
    static VObjectPtr Create(std::string_view name, const DataResPtr& res);

    VObjectPtr create(std::string_view tag, const Attributes& a, const DataResPtr& res) override;
    VObjectPtr create(const Attributes& a, const DataResPtr& res);

private:
    static Registry& registry();
};

}  // namespace kq::xml
