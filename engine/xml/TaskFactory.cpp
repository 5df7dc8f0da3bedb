#include "engine/xml/TaskFactory.h"

#include <mutex>

#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/vo/effect/Effect.h"
#include "engine/xml/Attributes.h"

namespace kq::xml {

namespace {

constexpr std::string_view kTaskFactorySource = "TaskFactory";

// The effects' creators, in the order of BUILTIN_NAMES, once the effect types supply them.
void registerBuiltins(TaskFactory::Registry& table) {
    kq::vo::effect::Effect::InitXML(table);
    table.add("animate", TaskFactory::Registry::creatorOf<kq::core::TimerAnimator>());
}

}  // namespace

TaskFactory::Registry& TaskFactory::registry() {
    static Registry table;
    static std::once_flag builtins;
    std::call_once(builtins, [] { registerBuiltins(table); });
    return table;
}

void TaskFactory::Init() { registry(); }

void TaskFactory::add(std::string_view name, Creator creator) { registry().add(name, std::move(creator)); }

TaskFactory::Creator TaskFactory::get(std::string_view name) { return registry().get(name); }

std::vector<std::string> TaskFactory::names() { return registry().names(); }

TaskFactory::TaskPtr TaskFactory::Create(std::string_view tag, const Attributes& a, const DataResPtr& res) {
    return registry().create(tag, a, res, kTaskFactorySource);
}

TaskFactory::TaskPtr TaskFactory::Create(const Attributes& a, const DataResPtr& res) {
    const auto type = a.getValue("class");
    if (!type) return nullptr;
    return Create(*type, a, res);
}

TaskFactory::TaskPtr TaskFactory::Create(std::string_view name, const DataResPtr& res) {
    if (!res) return nullptr;
    const auto definition = res->getRefData(std::string(name));
    if (!definition) return nullptr;
    return Create(*definition, res);
}

TaskFactory::TaskPtr TaskFactory::create(std::string_view tag, const Attributes& a, const DataResPtr& res) {
    return Create(tag, a, res);
}

TaskFactory::TaskPtr TaskFactory::create(const Attributes& a, const DataResPtr& res) { return Create(a, res); }

}  // namespace kq::xml
