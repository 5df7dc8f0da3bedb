#include "engine/xml/TaskFactory.h"

#include "engine/core/TimerAnimator.h"
#include "engine/engine/DataRes.h"
#include "engine/vo/effect/Effect.h"
#include "engine/xml/Attributes.h"

namespace kq::xml {

// The effects' creators, in the order of BUILTIN_NAMES, once the effect types supply them.
void TaskFactory::registerBuiltins(Registry& table) {
    kq::vo::effect::Effect::InitXML(table);
    table.add("animate", Registry::creatorOf<kq::core::TimerAnimator>());
}

TaskFactory::TaskPtr TaskFactory::create(std::string_view tag, const Attributes& a, const DataResPtr& res) {
    return Create(tag, a, res);
}

TaskFactory::TaskPtr TaskFactory::create(const Attributes& a, const DataResPtr& res) { return Create(a, res); }

}  // namespace kq::xml
