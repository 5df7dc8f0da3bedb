#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/ElementFactory.h"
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
// `VOFactory::registerBuiltins` in VOFactory.cpp (`table.add(name, creatorOf<T>())`, plus the
// type's include), in the order of BUILTIN_NAMES; `Init` (ElementFactory) runs it once. A type is registered from there, not from a
// static initialiser of its own source: the linker drops unreferenced objects of a static
// library, so such self-registration would silently not happen.
class VOFactory : public IVOFactory, public ElementFactory<VOFactory, kq::vo::VObject> {
public:
    using VObjectPtr = Ptr;

    // The built-in element names, in registration order.
    static constexpr std::array<std::string_view, 26> BUILTIN_NAMES{
        "button",    "listbutton",     "rectbutton", "slider",      "checkbox",   "image",
        "list",      "string",         "animation",  "int",         "timer",      "rect",
        "text",      "localestring",   "localetext", "animatedbutton", "tiles",   "tiledbutton",
        "tiledframe", "animator",      "stateimage", "progressrect", "editbox",   "particles",
        "radio",     "colorstateimage"};

    // Init, add, get, names and Create: ElementFactory.

    VObjectPtr create(std::string_view tag, const Attributes& a, const DataResPtr& res) override;
    VObjectPtr create(const Attributes& a, const DataResPtr& res);

private:
    friend class ElementFactory<VOFactory, kq::vo::VObject>;
    static constexpr std::string_view SOURCE = "VOFactory";
    static void registerBuiltins(Registry& table);
};

}  // namespace kq::xml
