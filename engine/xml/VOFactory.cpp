#include "engine/xml/VOFactory.h"

#include <mutex>

#include "engine/xml/Attributes.h"

// The built-in types' headers, one line each (kept apart so that types built at the same
// time merge without touching each other's lines).

namespace kq::xml {

namespace {

constexpr std::string_view kSource = "VOFactory";

// The built-in names, in the order of BUILTIN_NAMES. A type not yet part of the engine has
// no line; its line joins here, apart from its neighbours, when it is built.
void registerBuiltins(VOFactory::Registry& table) {
    (void)table;
}

}  // namespace

VOFactory::Registry& VOFactory::registry() {
    static Registry table;
    static std::once_flag builtins;
    std::call_once(builtins, [] { registerBuiltins(table); });
    return table;
}

void VOFactory::Init() { registry(); }

void VOFactory::add(std::string_view name, Creator creator) { registry().add(name, std::move(creator)); }

VOFactory::Creator VOFactory::get(std::string_view name) { return registry().get(name); }

std::vector<std::string> VOFactory::names() { return registry().names(); }

VOFactory::VObjectPtr VOFactory::Create(std::string_view tag, const Attributes& a, const DataResPtr& res) {
    return registry().create(tag, a, res, kSource);
}

VOFactory::VObjectPtr VOFactory::Create(const Attributes& a, const DataResPtr& res) {
    const auto type = a.getValue("class");
    if (!type) return nullptr;
    return Create(*type, a, res);
}

VOFactory::VObjectPtr VOFactory::create(std::string_view tag, const Attributes& a, const DataResPtr& res) {
    return Create(tag, a, res);
}

VOFactory::VObjectPtr VOFactory::create(const Attributes& a, const DataResPtr& res) { return Create(a, res); }

}  // namespace kq::xml
